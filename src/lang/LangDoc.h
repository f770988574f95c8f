#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <pugixml.hpp>

namespace kestrava {

// A language file in memory. The root element may have any name; its child elements are the
// sections ("Form3_Design", "Form1_Module", "Private", ...), each holding its texts as
// attributes: the attribute's name is the key, its value the text. Element and attribute
// order are kept as the file has them, since the language-file editor shows and saves them
// in that order.
class LanguageDocument {
 public:
  // Replaces what the document held with the file at `path`. A missing, unreadable or
  // not well-formed file leaves the document without a root element; nothing is reported,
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

  // The document itself, for the language-file editor that walks and changes it.
  pugi::xml_document& xml() { return doc_; }
  const pugi::xml_document& xml() const { return doc_; }

 private:
  pugi::xml_document doc_;
};

// The language document that every window and message reads: one for the whole run,
// created on first use and loaded again in place whenever the language changes.
LanguageDocument& LangDoc();

// The current language's base name, "<Language>.Kestrava.exe": its file is this name with
// ".xml" (or ".xml.New") in the program folder. "English.Kestrava.exe" until a language
// is loaded.
extern QString LangFile;

}  // namespace kestrava
