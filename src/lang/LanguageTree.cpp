/*
 * Keeps a language document as one flat vector of nodes that point to their parents by number:
 * node n sits at index n - 1, and 0 stands for no node. Nodes are added at the end, so a parent
 * comes before everything under it, and remove relies on that order. A document is first checked
 * by languageTreeFault and then copied in by fillLanguageTree; later changes to the tree do not
 * reach the document.
 */
#include "lang/LanguageTree.h"

#include <QSet>

namespace kestrava {

QString LanguageTreeNode::text() const {
  if (kind != Kind::Item) return section;
  return attribute + QStringLiteral(" = ") + value;
}

void LanguageTree::clear() {
  nodes_.clear();
  chosen = 0;
  ++generation_;
}

int LanguageTree::add(LanguageTreeNode node) {
  nodes_.push_back(std::move(node));
  return count();
}

int LanguageTree::addRoot(const QString& name) {
  return add({LanguageTreeNode::Kind::Root, name, {}, {}, 0});
}

// The parent is fixed at 1, so the root must have been added first.
int LanguageTree::addSection(const QString& name) {
  return add({LanguageTreeNode::Kind::Section, name, {}, {}, 1});
}

// The item carries its own copy of the section's name, which lets findItem match section and key
// without going to the parent.
int LanguageTree::addItem(int sectionNumber, const QString& attribute, const QString& value) {
  return add({LanguageTreeNode::Kind::Item, node(sectionNumber).section, attribute, value,
              sectionNumber});
}

void LanguageTree::setValue(int itemNumber, const QString& value) {
  nodes_[itemNumber - 1].value = value;
}

// With root 1, section 2 and its item 3, section 4 and its item 5, removing 2 also marks 3.
// Section 4 becomes 2, and item 5 becomes 3 with parent 2. A chosen 5 follows to 3, while a chosen
// 3 becomes 0.
void LanguageTree::remove(int number) {
  // A node's descendants come after it, so one pass marks them all.
  std::vector<bool> gone(nodes_.size(), false);
  gone[number - 1] = true;
  for (int i = number; i < count(); ++i) {
    const int parent = nodes_[i].parent;
    if (parent > 0 && gone[parent - 1]) gone[i] = true;
  }
  // One slot more than there are nodes, so it is indexed by number. Slot 0 stays 0, which keeps
  // the root's parent and an empty choice as they are, and removed nodes map to 0 too.
  std::vector<int> renumbered(nodes_.size() + 1, 0);
  std::vector<LanguageTreeNode> kept;
  for (int i = 0; i < count(); ++i) {
    if (gone[i]) continue;
    kept.push_back(nodes_[i]);
    renumbered[i + 1] = static_cast<int>(kept.size());
  }
  for (LanguageTreeNode& n : kept) n.parent = renumbered[n.parent];
  chosen = renumbered[chosen];
  nodes_ = std::move(kept);
}

int LanguageTree::findSection(const QString& name) const {
  for (int i = 0; i < count(); ++i) {
    if (nodes_[i].kind == LanguageTreeNode::Kind::Section && nodes_[i].section == name) return i + 1;
  }
  return 0;
}

int LanguageTree::findItem(const QString& section, const QString& attribute) const {
  for (int i = 0; i < count(); ++i) {
    const LanguageTreeNode& n = nodes_[i];
    if (n.kind == LanguageTreeNode::Kind::Item && n.section == section && n.attribute == attribute) {
      return i + 1;
    }
  }
  return 0;
}

int LanguageTree::findLike(const LanguageTreeNode& other) const {
  switch (other.kind) {
    // Roots match by position, whatever their names, since a tree has its root as node 1.
    case LanguageTreeNode::Kind::Root: return count() > 0 ? 1 : 0;
    case LanguageTreeNode::Kind::Section: return findSection(other.section);
    case LanguageTreeNode::Kind::Item: return findItem(other.section, other.attribute);
  }
  return 0;
}

int LanguageTree::childCount(int number) const {
  int n = 0;
  for (const LanguageTreeNode& node : nodes_) n += node.parent == number ? 1 : 0;
  return n;
}

std::vector<int> LanguageTree::children(int number) const {
  std::vector<int> result;
  for (int i = 0; i < count(); ++i) {
    if (nodes_[i].parent == number) result.push_back(i + 1);
  }
  return result;
}

std::optional<QString> languageTreeFault(const LanguageDocument& doc) {
  const pugi::xml_node root = doc.xml().document_element();
  if (!root) return QStringLiteral("The file holds no language document.");
  QSet<QByteArray> names;
  for (const pugi::xml_node& section : root.children()) {
    if (section.type() != pugi::node_element) continue;
    const QByteArray name(section.name());
    if (names.contains(name)) {
      return QStringLiteral("It holds two sections named \"%1\"; edits would reach only the first.")
          .arg(QString::fromUtf8(name));
    }
    names.insert(name);
    for (const pugi::xml_node& child : section.children()) {
      // Only a child element is refused; a comment or plain text inside a section passes and gets
      // no node.
      if (child.type() == pugi::node_element) {
        return QStringLiteral("Its section \"%1\" holds an element; a section holds only texts.")
            .arg(QString::fromUtf8(name));
      }
    }
  }
  return std::nullopt;
}

void fillLanguageTree(LanguageTree& tree, const LanguageDocument& doc) {
  const pugi::xml_node root = doc.xml().document_element();
  if (!root) return;
  tree.addRoot(QString::fromUtf8(root.name()));
  for (const pugi::xml_node& section : root.children()) {
    if (section.type() != pugi::node_element) continue;
    // The number is kept for the items, which are added right after their section in the
    // document's order.
    const int number = tree.addSection(QString::fromUtf8(section.name()));
    for (const pugi::xml_attribute& attribute : section.attributes()) {
      tree.addItem(number, QString::fromUtf8(attribute.name()),
                   QString::fromUtf8(attribute.value()));
    }
  }
}

}  // namespace kestrava
