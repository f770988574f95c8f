#include "lang/LangDoc.h"

#include <QSet>
#include <QStringDecoder>
#include <cstring>

#include "platform/RegularFile.h"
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

// No language file nests deeper than its sections' texts; one that does is refused before
// anything walks it (a file of a few megabytes can nest elements by the hundred thousand).
constexpr int kMaxElementDepth = 64;

// pugixml is more lenient than the XML standard in two ways that change which text a reader
// finds: it accepts an element with two attributes of one name, and more than one element at
// the top. Such a file is not well-formed, so it loads as an empty document.
bool hasDuplicateAttributes(const pugi::xml_node& element) {
  QSet<QByteArray> names;
  for (const pugi::xml_attribute& attribute : element.attributes()) {
    const QByteArray name(attribute.name());
    if (names.contains(name)) return true;
    names.insert(name);
  }
  return false;
}

// pugixml writes a character reference to no character ("&#6666666;", "&#xD800;") as bytes
// that are no UTF-8. Saved by the editor, they would make the whole file read as Windows-1252,
// every other text garbled; the reference is not well-formed XML either.
bool isUtf8Text(const char* text) {
  return isValidUtf8(QByteArray::fromRawData(text, static_cast<qsizetype>(std::strlen(text))));
}

bool holdsOnlyCharacters(const pugi::xml_node& node) {
  if (!isUtf8Text(node.name()) || !isUtf8Text(node.value())) return false;
  for (const pugi::xml_attribute& attribute : node.attributes()) {
    if (!isUtf8Text(attribute.name()) || !isUtf8Text(attribute.value())) return false;
  }
  return true;
}

// Walks the nodes under the root in document order without recursion, so that no nesting
// can exhaust the stack. The root element is level 1.
bool isSoundTree(const pugi::xml_node& root) {
  pugi::xml_node node = root;
  int depth = 1;
  while (node) {
    if (!holdsOnlyCharacters(node)) return false;
    if (node.type() == pugi::node_element) {
      if (depth > kMaxElementDepth || hasDuplicateAttributes(node)) return false;
      if (pugi::xml_node child = node.first_child()) {
        node = child;
        ++depth;
        continue;
      }
    }
    // Next sibling, or the sibling of the nearest ancestor that has one, never above the root.
    while (node != root && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    if (node == root) break;
    node = node.next_sibling();
  }
  return true;
}

// A document type declaration may declare entities, which the standard says to expand: a few
// hundred bytes of them expand to gigabytes, and an external one names a file to read in.
// pugixml expands none and would hand the references on as text. No language file has one.
bool isWellFormed(const pugi::xml_document& doc) {
  int elements = 0;
  for (const pugi::xml_node& child : doc.children()) {
    if (child.type() == pugi::node_doctype) return false;
    if (child.type() == pugi::node_element) ++elements;
  }
  return elements == 1 && isSoundTree(doc.document_element());
}

// XML has no NUL character, but pugixml ends the document at one and ignores the rest of the
// file: a NUL in the code units of the file's encoding.
bool holdsNul(const QByteArray& bytes, pugi::xml_encoding encoding) {
  qsizetype unit = 1;
  if (encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf16_be) unit = 2;
  if (encoding == pugi::encoding_utf32_le || encoding == pugi::encoding_utf32_be) unit = 4;
  for (qsizetype at = 0; at + unit <= bytes.size(); at += unit) {
    bool zero = true;
    for (qsizetype k = 0; k < unit; ++k) zero = zero && bytes[at + k] == '\0';
    if (zero) return true;
  }
  return false;
}

}  // namespace

bool LanguageDocument::load(const QString& path) {
  const RegularFileRead read = readRegularFile(path, kMaxLanguageFileBytes);
  if (!read.bytes) {
    clear();
    return false;
  }
  return loadBytes(*read.bytes);
}

bool LanguageDocument::loadBytes(const QByteArray& bytes) {
  constexpr unsigned kOptions = pugi::parse_default | pugi::parse_doctype;
  pugi::xml_parse_result result = doc_.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kOptions);
  // The parser takes the encoding from the file's BOM or declaration. Files saved by older
  // tools may declare windows-1252, which the parser does not know and reads as UTF-8: bytes
  // that are not UTF-8 are then read as Windows-1252, as every other text file of ours.
  if (result.encoding == pugi::encoding_utf8 && !isValidUtf8(bytes)) {
    const QByteArray utf8 = decodeText(bytes).toUtf8();
    result = doc_.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), kOptions,
                              pugi::encoding_utf8);
  }
  // A failed parse leaves the fragment read so far; a broken file must give no texts at all.
  if (!result || holdsNul(bytes, result.encoding) || !isWellFormed(doc_)) {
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

QByteArray LanguageDocument::toBytes() const {
  if (!hasRoot()) return {};
  struct Writer : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override {
      bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
  } writer;
  // The declaration is written by hand: the loaded document does not keep the file's own, and
  // pugixml's would not name the encoding.
  writer.bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  doc_.save(writer, "\t",
            pugi::format_indent | pugi::format_indent_attributes | pugi::format_no_declaration,
            pugi::encoding_utf8);
  // pugixml ends an empty element with " />"; the shipped files end it right after the last
  // attribute's quote. A quote inside a value is always written as "&quot;", so this
  // sequence only ever closes a tag.
  writer.bytes.replace("\" />\n", "\"/>\n");
  return writer.bytes;
}

bool LanguageDocument::save(const QString& path, QString* error) const {
  if (!hasRoot()) {
    if (error) *error = QStringLiteral("The language file holds no root element.");
    return false;
  }
  return writeFileAtomically(path, toBytes(), error);
}

bool holdsForbiddenXmlCharacter(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return true;
    if (c == 0xFFFE || c == 0xFFFF) return true;
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) return true;
      // U+nFFFE and U+nFFFF of the other planes are allowed by XML 1.0.
      ++i;
    } else if (QChar::isLowSurrogate(c)) {
      return true;
    }
  }
  return false;
}

LanguageDocument& LangDoc() {
  static LanguageDocument document;
  return document;
}

}  // namespace kestrava
