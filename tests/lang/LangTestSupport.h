#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <vector>

#include "lang/LangDoc.h"
#include "lang/LanguageFiles.h"

namespace kestrava::test {

// One text of a language-file fixture, in file order.
struct LangRow {
  const char* section;
  const char* key;
  const char* value;
};

// A language file with the rows' sections in order of first appearance (a section name that
// comes back after another section starts a second element of that name).
inline QByteArray languageXml(const std::vector<LangRow>& rows, const char* root = "Language") {
  auto escaped = [](const char* text) { return QString::fromUtf8(text).toHtmlEscaped().toUtf8(); };
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
  xml += root;
  xml += ">\n";
  QByteArray open;
  for (const LangRow& row : rows) {
    if (open != row.section) {
      if (!open.isEmpty()) xml += "/>\n";
      open = row.section;
      xml += "  <" + open;
    }
    if (row.key) xml += " " + QByteArray(row.key) + "=\"" + escaped(row.value) + "\"";
  }
  if (!open.isEmpty()) xml += "/>\n";
  xml += "</" + QByteArray(root) + ">\n";
  return xml;
}

// Every test starts and ends with no language loaded.
class LangTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    LangDoc().clear();
    LangFile = QString::fromLatin1(kDefaultLangFile);
  }
  static void loadRows(const std::vector<LangRow>& rows) {
    ASSERT_TRUE(LangDoc().loadBytes(languageXml(rows)));
  }
};

}  // namespace kestrava::test
