#include <gtest/gtest.h>

#include <QSet>

#include "LangTestSupport.h"
#include "lang/LangDoc.h"
#include "lang/Messages.h"

namespace kestrava {
namespace {

using test::LangTest;
using test::languageXml;
using enum MessageOwner;

QString describe(const DefaultMessage& m) {
  return ownerName(m.owner) + " s" + QString::number(m.index);
}

TEST_F(LangTest, TheTableHoldsEveryMessageOnce) {
  struct Expected {
    MessageOwner owner;
    std::vector<int> numbers;
  };
  const Expected expected[] = {
      {Form1, {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {Form2, {1, 2, 3, 4, 5}},
      {Form3, {1}},
      {frmSelectSubs, {1, 2}},
      {frmAskForDivXMux, {1, 2}},
      {frmAskForbmptoxsub, {1, 2}},
      {Module1, {1, 2, 3, 4}},
  };
  size_t total = 0;
  for (const Expected& e : expected) {
    SCOPED_TRACE(ownerName(e.owner).toStdString());
    std::vector<int> numbers;
    for (const DefaultMessage& m : defaultMessages()) {
      if (m.owner == e.owner) numbers.push_back(m.index);
    }
    EXPECT_EQ(numbers, e.numbers);
    total += numbers.size();
  }
  EXPECT_EQ(total, defaultMessages().size());
  EXPECT_EQ(defaultMessage(Form1, 9), "Error in batch at line ");
  EXPECT_EQ(defaultMessage(Form1, 5), "Error geting info for file");
  EXPECT_EQ(defaultMessage(Module1, 3), "Can not get frame of file '");
  EXPECT_EQ(defaultMessage(Form1, 6), "");
}

TEST_F(LangTest, WithoutLanguageEveryMessageIsItsDefault) {
  for (const DefaultMessage& m : defaultMessages()) {
    SCOPED_TRACE(describe(m).toStdString());
    EXPECT_EQ(GetModuleString(m.owner, m.index), QString::fromUtf8(m.text));
    EXPECT_EQ(GetModuleString(m.owner, m.index, "given default"), "given default");
  }
  EXPECT_FALSE(LangDoc().hasRoot());
}

TEST_F(LangTest, WithLanguageEveryMessageComesFromItsOwnSection) {
  // Each message gets a text that names its owner and number; the sections come in an order
  // unlike the table's, with a decoy whose name differs only in case.
  QByteArray xml = "<Lang><form1_module s1=\"wrong case\"/>";
  for (MessageOwner owner :
       {Module1, frmAskForbmptoxsub, frmAskForDivXMux, frmSelectSubs, Form3, Form2, Form1}) {
    xml += "<" + ownerName(owner).toUtf8() + "_Module";
    for (const DefaultMessage& m : defaultMessages()) {
      if (m.owner == owner)
        xml += " s" + QByteArray::number(m.index) + "=\"" + describe(m).toUtf8() + "\"";
    }
    xml += "/>";
  }
  xml += "</Lang>";
  ASSERT_TRUE(LangDoc().loadBytes(xml));
  for (const DefaultMessage& m : defaultMessages()) {
    SCOPED_TRACE(describe(m).toStdString());
    EXPECT_EQ(GetModuleString(m.owner, m.index), describe(m));
    EXPECT_EQ(GetModuleString(m.owner, m.index, "given default"), describe(m));
  }
}

TEST_F(LangTest, MessageLookupEdgeCases) {
  ASSERT_TRUE(LangDoc().loadBytes(
      "<L><Form1_Module s2=\"\" s9=\"Fehler in Zeile \" s012=\"leading zero\" s-1=\"minus\"/>"
      "<Form1_Module s1=\"second namesake\"/><Form3_Design s1=\"design section\"/></L>"));
  // An empty attribute is an empty message; the caller then shows only its number.
  EXPECT_EQ(GetModuleString(Form1, 2), "");
  // Used as the file gives it: the trailing blank stays.
  EXPECT_EQ(GetModuleString(Form1, 9), "Fehler in Zeile ");
  // Only the first namesake section is read, so message 1 keeps its default.
  EXPECT_EQ(GetModuleString(Form1, 1), "File not found");
  EXPECT_EQ(GetModuleString(Form1, 12), "Creation failed");
  EXPECT_EQ(GetModuleString(Form1, -1, "d"), "minus");
  EXPECT_EQ(GetModuleString(Form1, 12, "d"), "d");  // "s012" is never "s12"
  // A design section of the same owner holds no messages.
  EXPECT_EQ(GetModuleString(Form3, 1), "Select something to update");
}

TEST_F(LangTest, NextMessageReadsTheNewlyLoadedLanguage) {
  ASSERT_TRUE(LangDoc().loadBytes(languageXml({{"Form2_Module", "s1", "Nichts zu speichern"}})));
  EXPECT_EQ(GetModuleString(Form2, 1), "Nichts zu speichern");
  ASSERT_TRUE(
      LangDoc().loadBytes(languageXml({{"Form2_Module", "s1", "Rien \xC3\xA0 enregistrer"}})));
  EXPECT_EQ(GetModuleString(Form2, 1), QString::fromUtf8("Rien \xC3\xA0 enregistrer"));
  EXPECT_FALSE(LangDoc().loadBytes("<broken"));
  EXPECT_EQ(GetModuleString(Form2, 1), "Nothing to save");
}

}  // namespace
}  // namespace kestrava
