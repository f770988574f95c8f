#include "lang/LangDoc.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <cstring>

#include "platform/TextFile.h"

namespace kestrava {

QString LangFile = QStringLiteral("English.Kestrava.exe");

namespace {

bool isValidUtf8(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoder decodes only when its result is taken as a QString.
  const QString decoded = utf8(bytes);
  return !utf8.hasError();
}

// pugixml is more lenient than the XML standard in two ways that change which text a reader
// finds: it accepts an element with two attributes of one name, and more than one element at
// the top. Such a file is not well-formed, so it loads as an empty document.
bool hasDuplicateAttributes(const pugi::xml_node& node) {
  QSet<QByteArray> names;
  for (const pugi::xml_attribute& attribute : node.attributes()) {
    const QByteArray name(attribute.name());
    if (names.contains(name)) return true;
    names.insert(name);
  }
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_element && hasDuplicateAttributes(child)) return true;
  }
  return false;
}

bool isWellFormed(const pugi::xml_document& doc) {
  int elements = 0;
  for (const pugi::xml_node& child : doc.children()) {
    if (child.type() == pugi::node_element) ++elements;
  }
  return elements == 1 && !hasDuplicateAttributes(doc.document_element());
}

}  // namespace

bool LanguageDocument::load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    clear();
    return false;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  return loadBytes(bytes);
}

bool LanguageDocument::loadBytes(const QByteArray& bytes) {
  pugi::xml_parse_result result =
      doc_.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
  // The parser takes the encoding from the file's BOM or declaration. Files saved by older
  // tools may declare windows-1252, which the parser does not know and reads as UTF-8: bytes
  // that are not UTF-8 are then read as Windows-1252, as every other text file of ours.
  if (result.encoding == pugi::encoding_utf8 && !isValidUtf8(bytes)) {
    const QByteArray utf8 = decodeText(bytes).toUtf8();
    result = doc_.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                              pugi::parse_default, pugi::encoding_utf8);
  }
  // A failed parse leaves the fragment read so far; a broken file must give no texts at all.
  if (!result || !isWellFormed(doc_)) {
    clear();
    return false;
  }
  return true;
}

void LanguageDocument::clear() { doc_.reset(); }

bool LanguageDocument::hasRoot() const { return static_cast<bool>(doc_.document_element()); }

pugi::xml_node LanguageDocument::section(QStringView name) const {
  const pugi::xml_node root = doc_.document_element();
  if (!root) return {};
  const QByteArray wanted = name.toUtf8();
  // Only elements are sections: a processing instruction may carry the same name.
  for (const pugi::xml_node& child : root.children()) {
    if (child.type() == pugi::node_element && std::strcmp(child.name(), wanted.constData()) == 0) {
      return child;
    }
  }
  return {};
}

std::optional<QString> LanguageDocument::text(QStringView sectionName, QStringView key) const {
  const pugi::xml_node element = section(sectionName);
  if (!element) return std::nullopt;
  const pugi::xml_attribute attribute = element.attribute(key.toUtf8().constData());
  if (!attribute) return std::nullopt;
  return QString::fromUtf8(attribute.value());
}

LanguageDocument& LangDoc() {
  static LanguageDocument document;
  return document;
}

}  // namespace kestrava
