#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "lang/LangDoc.h"

namespace kestrava {

// One node of a language file's tree: the root element, a section, or an item (one
// attribute of a section).
struct LanguageTreeNode {
  enum class Kind { Root, Section, Item };
  Kind kind = Kind::Root;
  QString section;    // root: the element's name; section: its name; item: its section's name
  QString attribute;  // item: the key
  QString value;      // item: the text
  int parent = 0;     // the parent's number; 0 for the root

  // What the tree shows: the element's or section's name, or "key = value".
  QString text() const;
};

// The tree of one language file as the editor shows it. Nodes are numbered from 1 in the
// order they were added (the root, then each section followed by its items); removing a node
// renumbers the ones after it. A section is found by its name and an item by its section and
// key together, never by the two joined into one text, where "Form1_" with "DesignX" and
// "Form1_Design" with "X" would meet.
class LanguageTree {
 public:
  void clear();
  int count() const { return static_cast<int>(nodes_.size()); }
  // Number 1 to count().
  const LanguageTreeNode& node(int number) const { return nodes_[number - 1]; }

  int addRoot(const QString& name);
  int addSection(const QString& name);  // under the root, as its last child
  int addItem(int sectionNumber, const QString& attribute, const QString& value);
  void setValue(int itemNumber, const QString& value);
  // Removes the node with everything under it.
  void remove(int number);

  int findSection(const QString& name) const;                       // 0: none
  int findItem(const QString& section, const QString& attribute) const;  // 0: none
  // The node of the other tree's counterpart: same kind, same section and key.
  int findLike(const LanguageTreeNode& other) const;
  int childCount(int number) const;
  // The nodes under `number` in the order the tree shows them.
  std::vector<int> children(int number) const;

  // Raised by clear(): a view that shows the tree rebuilds it when this changes.
  int generation() const { return generation_; }

  // The chosen node, 0 for none.
  int chosen = 0;

 private:
  int add(LanguageTreeNode node);
  std::vector<LanguageTreeNode> nodes_;
  int generation_ = 0;
};

// Why the editor cannot show or edit a document, or nullopt when it can: one root element
// whose children are sections of distinct names holding only attributes. Two sections of one
// name are refused, since every edit would land in the first of them.
std::optional<QString> languageTreeFault(const LanguageDocument& doc);

// Fills an empty tree with a document that languageTreeFault accepts. Text between sections
// has no name and is left out.
void fillLanguageTree(LanguageTree& tree, const LanguageDocument& doc);

}  // namespace kestrava
