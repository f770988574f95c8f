#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <pugixml.hpp>

namespace kestrava {

// A file holds some hundreds of short texts (the English one some ten kilobytes); anything
// larger than this is no language file and is not read into memory.
inline constexpr qint64 kMaxLanguageFileBytes = 1 << 20;

// A language file in memory. The root element may have any name; its child elements are the
// sections ("Form3_Design", "Form1_Module", "Private", ...), each holding its texts as
// attributes: the attribute's name is the key, its value the text. Element and attribute
// order are kept as the file has them, since the language-file editor shows and saves them
// in that order.
class LanguageDocument {
 public:
  // Replaces what the document held with the file at `path`. A missing, unreadable or
  // not well-formed file, and one that is not a regular file of at most kMaxLanguageFileBytes,
  // leaves the document without a root element; nothing is reported,
  // because every reader then falls back to the texts it already has. Returns whether the
  // file was read and parsed.
  bool load(const QString& path);
  // Same, from bytes already in memory.
  bool loadBytes(const QByteArray& bytes);
  // Empties the document: no root element.
  void clear();

  bool hasRoot() const;
  // The first child element of the root with exactly this name (case counts); a null node
  // when the document has no root or no such section.
  pugi::xml_node section(QStringView name) const;
  // The text of `key` in `section`; nullopt when the root, the section or the key is
  // missing. A key present with an empty value gives an empty text, not nullopt.
  std::optional<QString> text(QStringView section, QStringView key) const;

  // The file as the language-file editor writes it: an XML declaration naming UTF-8, one
  // element per line indented by tabs and each attribute on a line of its own, as the
  // shipped English file is laid out; element and attribute order as the document holds
  // them. Empty when the document has no root element.
  QByteArray toBytes() const;
  // Writes toBytes() to `path` so that a failure never leaves half a file there: the old
  // file stays as it was. A document without a root element is not written, since it would
  // replace a language file with nothing. On failure returns false and sets `error`.
  bool save(const QString& path, QString* error = nullptr) const;

  // The document itself, for the language-file editor that walks and changes it.
  pugi::xml_document& xml() { return doc_; }
  const pugi::xml_document& xml() const { return doc_; }

 private:
  pugi::xml_document doc_;
};

// Whether `text` holds a character that XML 1.0 cannot carry, not even as a character
// reference (control characters other than tab, line feed and carriage return, U+FFFE,
// U+FFFF, a lone surrogate). Written into a file, such a text makes it unreadable.
bool holdsForbiddenXmlCharacter(QStringView text);

// The language document that every window and message reads: one for the whole run,
// created on first use and loaded again in place whenever the language changes.
LanguageDocument& LangDoc();

// The current language's base name, "<Language>.Kestrava.exe": its file is this name with
// ".xml" (or ".xml.New") in the program folder. "English.Kestrava.exe" until a language
// is loaded.
extern QString LangFile;

}  // namespace kestrava
