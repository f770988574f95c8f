/*
 * Holds the program's English messages and swaps in a translation where the loaded language has
 * one. A message is known by its owner and index together, so the same index can appear under
 * several owners. GetModuleString turns that pair into a section and a key, asks LangDoc for the
 * text and falls back to the default. Nothing is cached, so calls made after another language is
 * loaded give that language's texts.
 */
#include "lang/Messages.h"

#include <array>

#include "lang/LangDoc.h"

namespace kestrava {
namespace {

using enum MessageOwner;

// One place for every English default, so the program reads the same with and without a
// language file. Form1 numbers 6 and 7 are not used.
constexpr std::array kMessages = {
    DefaultMessage{Form1, 1, "File not found"},
    DefaultMessage{Form1, 2,
                   " subtitle(s) are outside safe viewing area, but program will fit these "
                   "subtitles by decreasing font size."},
    DefaultMessage{Form1, 3, "Load a valid avi file"},
    DefaultMessage{Form1, 4, "Load a subtitle file"},
    DefaultMessage{Form1, 5, "Error geting info for file"},
    DefaultMessage{Form1, 8, "Creation Finished!"},
    DefaultMessage{Form1, 9, "Error in batch at line "},
    DefaultMessage{Form1, 10,
                   "There are unknown streams at loaded avi file. You want to remove them?"},
    DefaultMessage{Form1, 11,
                   " subtitle(s) are outside safe viewing area and program will NOT fit these "
                   "subtitles by decreasing font size."},
    DefaultMessage{Form1, 12, "Creation failed"},
    // Why a subtitle file is not taken; each follows the file's name on a line of its own.
    DefaultMessage{Form1, 13, "Not a time line at line "},
    DefaultMessage{Form1, 14,
                   "A time line reads HH:MM:SS,mmm --> HH:MM:SS,mmm, such as 00:01:02,500 --> "
                   "00:01:04,000."},
    DefaultMessage{Form1, 15, "Not a subtitle file: it holds NUL bytes, so it is no text."},
    DefaultMessage{Form1, 16, "Not a subtitle file: none of its lines is a time line."},
    DefaultMessage{Form1, 17, "Not a subtitle file: it is larger than 32 MB."},
    DefaultMessage{Form1, 18, "The file can not be read."},
    DefaultMessage{Form1, 19, "The file ends inside a cue, at line "},
    DefaultMessage{Module1, 1, "No suitable decompressor found for this video stream!"},
    DefaultMessage{Module1, 2, "Frame not found"},
    DefaultMessage{Module1, 3, "Can not get frame of file '"},
    DefaultMessage{Module1, 4, "There was an error working with the file:"},
    DefaultMessage{Form2, 1, "Nothing to save"},
    // Follows the script's path: the name the editor adds ".kvx" to was not the one the save
    // dialog asked about.
    DefaultMessage{Form2, 2, " already exists. Do you want to replace it?"},
    // Each follows the quoted caption of the field whose number OK refuses.
    DefaultMessage{Form2, 3, " must be a number from 1 to 8."},
    DefaultMessage{Form2, 4, " must be a number from -1 (the first frame) to 2147483647."},
    DefaultMessage{Form2, 5, " must be a number from 1 to 2147483647."},
    DefaultMessage{Form3, 1, "Select something to update"},
    DefaultMessage{frmSelectSubs, 1, "Please set something"},
    DefaultMessage{frmSelectSubs, 2, " subtitles selected"},
    DefaultMessage{frmAskForDivXMux, 1, "Please set a path"},
    DefaultMessage{frmAskForDivXMux, 2, "Please set a valid path"},
    DefaultMessage{frmAskForbmptoxsub, 1, "Please set a path"},
    DefaultMessage{frmAskForbmptoxsub, 2, "Please set a valid path"},
};

}  // namespace

// These names are the first part of the section names in language files, so changing one here
// would cut its messages off from the existing translations. They are written out because an
// enumerator's name is not available at run time.
QString ownerName(MessageOwner owner) {
  switch (owner) {
    case Form1:
      return QStringLiteral("Form1");
    case Form2:
      return QStringLiteral("Form2");
    case Form3:
      return QStringLiteral("Form3");
    case frmSelectSubs:
      return QStringLiteral("frmSelectSubs");
    case frmAskForDivXMux:
      return QStringLiteral("frmAskForDivXMux");
    case frmAskForbmptoxsub:
      return QStringLiteral("frmAskForbmptoxsub");
    case Module1:
      return QStringLiteral("Module1");
  }
  // Reached only for a value that is none of the enumerators; the result is then a null string.
  return {};
}

// The span refers to the constant table itself, which lives as long as the program, so callers may
// keep it.
std::span<const DefaultMessage> defaultMessages() { return kMessages; }

// The table is searched from the top, so of two entries with the same owner and index only the
// first would be found. The text comes back exactly as listed, including the blank at the start or
// end of those that are joined to a number or a name, such as " subtitles selected". A pair that
// is not listed, such as Form1 with 6, gives a null string.
QString defaultMessage(MessageOwner owner, qint32 index) {
  for (const DefaultMessage& message : kMessages) {
    if (message.owner == owner && message.index == index) return QString::fromUtf8(message.text);
  }
  return {};
}

// Form1 with 8 looks up key "s8" in section "Form1_Module". The default is used only when LangDoc
// gives no value at all; a value it does give is returned as it is, even an empty one.
QString GetModuleString(MessageOwner owner, qint32 index, const QString& defaultText) {
  const QString section = ownerName(owner) + QStringLiteral("_Module");
  const QString key = QStringLiteral("s") + QString::number(index);
  return LangDoc().text(section, key).value_or(defaultText);
}

// Takes the default from the table, so a pair that is neither listed there nor translated gives an
// empty message. A new message therefore needs its entry in kMessages.
QString GetModuleString(MessageOwner owner, qint32 index) {
  return GetModuleString(owner, index, defaultMessage(owner, index));
}

}  // namespace kestrava
