// The language document and the language-file editor's tree. Any bytes load or leave the
// document without a root; a loaded document saves as a file that loads as the same sections
// and texts, and (holding no text outside attributes) saving that again gives the same bytes.
// A document the editor accepts makes a tree with one node per root, section and text, each
// found again by its names.

#include "FuzzSupport.h"
#include "lang/LangDoc.h"
#include "lang/LanguageTree.h"

using namespace kestrava;

namespace {

// Elements and attributes in document order (text between them left out), with the depth.
QStringList outline(const LanguageDocument& doc) {
  QStringList out;
  struct Walker : pugi::xml_tree_walker {
    QStringList* out;
    bool for_each(pugi::xml_node& node) override {
      if (node.type() != pugi::node_element) return true;
      QString line = QString::number(depth()) + u' ' + QString::fromUtf8(node.name());
      for (const pugi::xml_attribute& a : node.attributes()) {
        line += u' ' + QString::fromUtf8(a.name()) + u'=' + QString::fromUtf8(a.value());
      }
      *out << line;
      return true;
    }
  } walker;
  walker.out = &out;
  const_cast<pugi::xml_document&>(doc.xml()).traverse(walker);
  return out;
}

// Whether any element holds text of its own (not an attribute): a language file has none, and
// no reader reads it; saving keeps it but lays it out anew (a "&#13;" in it is written as a
// line break, which the next load reads as layout), so such files are not byte-stable.
bool holdsText(const LanguageDocument& doc) {
  struct Walker : pugi::xml_tree_walker {
    bool found = false;
    bool for_each(pugi::xml_node& node) override {
      found = found || node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
      return !found;
    }
  } walker;
  const_cast<pugi::xml_document&>(doc.xml()).traverse(walker);
  return walker.found;
}

void checkTree(const LanguageDocument& doc) {
  if (languageTreeFault(doc)) return;
  LanguageTree tree;
  fillLanguageTree(tree, doc);
  const pugi::xml_node root = doc.xml().document_element();
  int sections = 0, items = 0;
  for (const pugi::xml_node& section : root.children()) {
    if (section.type() != pugi::node_element) continue;
    ++sections;
    const QString name = QString::fromUtf8(section.name());
    const int number = tree.findSection(name);
    FUZZ_CHECK(number > 0 && tree.node(number).kind == LanguageTreeNode::Kind::Section && tree.node(number).section == name,
               name);
    int own = 0;
    for (const pugi::xml_attribute& a : section.attributes()) {
      ++items;
      ++own;
      const QString key = QString::fromUtf8(a.name());
      // The first text of that key counts: a later one of the same name is never read.
      if (QByteArray(section.attribute(a.name()).value()) != QByteArray(a.value())) continue;
      const int item = tree.findItem(name, key);
      FUZZ_CHECK(item > 0 && tree.node(item).parent == number && tree.node(item).value == QString::fromUtf8(a.value()),
                 name + u'.' + key);
      FUZZ_CHECK(doc.text(name, key) == QString::fromUtf8(a.value()), name + u'.' + key);
    }
    FUZZ_CHECK(tree.childCount(number) == own, name);
  }
  FUZZ_CHECK(tree.count() == 1 + sections + items, QString::number(tree.count()));
  FUZZ_CHECK(static_cast<int>(tree.children(1).size()) == sections, QString::number(sections));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LanguageDocument doc;
  if (!doc.loadBytes(fuzz::bytesOf(data, size))) {
    FUZZ_CHECK(!doc.hasRoot(), QStringLiteral("a file refused left a root"));
    FUZZ_CHECK(doc.toBytes().isEmpty(), QStringLiteral("a file refused would be saved"));
    return 0;
  }
  FUZZ_CHECK(doc.hasRoot(), QStringLiteral("a file loaded has no root"));
  checkTree(doc);

  const QByteArray saved = doc.toBytes();
  LanguageDocument again;
  FUZZ_CHECK(again.loadBytes(saved), QString::fromUtf8(saved));
  FUZZ_CHECK(outline(again) == outline(doc),
             outline(doc).join(u'\n') + QStringLiteral("\n---- saved and loaded again:\n") + outline(again).join(u'\n'));
  if (holdsText(doc)) return 0;
  FUZZ_CHECK(again.toBytes() == saved, QString::fromUtf8(saved) + QStringLiteral("\n---- saved again:\n") +
                                           QString::fromUtf8(again.toBytes()));
  return 0;
}
