/*
 * Supplies the fixed choices for a tab's language and subtitle type as two string lists. Both are
 * function-local statics, built on the first call and handed out by const reference, so later
 * calls copy nothing and callers share one list. Position carries meaning in the type list, while
 * a language is kept as its whole text.
 */
#include "documents/SubtitleLists.h"

namespace kestrava {

// The item text doubles as the stored value, so respelling an item would leave a tab holding the
// old text without a match; the default style's "en ENGLISH" depends on this too. Names may hold
// blanks and commas, so only the first blank parts code from name: "om AFAN (OROMO)" gives "om".
const QStringList& subtitleLanguages() {
  // Alphabetical by name, except that "ms MS" stands after "mg MALAGASY" and "ko KOREAN" after
  // "rn KURUNDI": files made by earlier versions store these texts, so the order stays.
  static const QStringList items{
      "ab ABKHAZIAN", "om AFAN (OROMO)", "aa AFAR AA", "af AFRIKAANS", "sq ALBANIAN", "am AMHARIC",
      "ar ARABIC", "hy ARMENIAN", "as ASSAMESE", "ay AYMARA", "az AZERBAIJANI", "ba BASHKIR",
      "eu BASQUE", "bn BENGALI,BANGLA", "bz BHUTANI", "bh BIHARI", "bi BISLAMA", "br BRETON",
      "bg BULGARIAN", "my BURMESE", "be BYELORUSSIAN", "km CAMBODIAN", "ca CATALAN", "zh CHINESE",
      "co CORSICAN", "hr CROATIAN", "cs CZECH", "da DANISH", "nl DUTCH", "en ENGLISH",
      "eo ESPERANTO", "et ESTONIAN", "fo FAROESE", "fj FIJI FJ", "fi FINNISH", "fr FRENCH",
      "fy FRISIAN", "mk FUROM", "gl GALICIAN", "ka GEORGIAN", "de GERMAN", "el GREEK",
      "kl GREENLANDIC", "gn GUARANI", "gu GUJARATI", "ha HAUSA", "iw HEBREW", "hi HINDI",
      "hu HUNGARIAN", "is ICELANDIC", "in INDONESIAN", "ia INTERLINGUA", "ie INTERLINGUE",
      "ik INUPIAK", "ga IRISH", "it ITALIAN", "ja JAPANESE", "jv JAVANESE", "kn KANNADA",
      "ks KASHMIRI", "kk KAZAKH", "rw KINYARWANDA", "ky KIRGHIZ", "rn KURUNDI", "ko KOREAN",
      "ku KURDISH", "lo LAOTHIAN", "la LATIN", "lv LATVIAN,LETTISH", "ln LINGALA", "lt LITHUANIAN",
      "mg MALAGASY", "ms MS", "ml MALAYALAM", "mt MALTESE", "mi MAORI", "mr MARATHI",
      "mo MOLDAVIAN", "mn MONGOLIAN", "na NAURU", "ne NEPALI", "no NORWEGIAN", "oc OCCITAN",
      "or ORIYA", "ps PASHTO,PUSHTO", "fa PERSIAN (farsi)", "pl POLISH", "pt PORTUGUESE",
      "pa PUNJABI", "qu QUECHUA", "rm RHAETO-ROMANCE", "ro ROMANIAN", "ru RUSSIAN", "sm SAMOAN",
      "sg SANGHO", "sa SANSKRIT", "gb SCOTS", "sr SERBIAN", "sh SERBO-CROATIAN", "st SESOTHO",
      "tn SETSWANA", "sn SHONA", "sd SINDHI", "si SINGHALESE", "ss SISWATI", "sk SLOVAK",
      "sl SLOVENIAN", "so SOMALI", "es SPANISH", "su SUNDANESE", "sw SWAHILI", "sv SWEDISH",
      "tl TAGALOG", "tg TAJIK", "ta TAMIL", "tt TATAR", "te TELUGU", "th THAI TH", "bo TIBETAN",
      "ti TIGRINYA", "to TONGA", "ts TSONGA", "tr TURKISH", "tk TURKMEN", "tw TWI", "uk UKRAINIAN",
      "ur URDU", "uz UZBEK", "vi VIETNAMESE", "vo VOLAPUK", "cy WELSH", "wo WOLOF", "xh XHOSA",
      "yi YIDDISH", "yo YORUBA", "zu ZULU",
  };
  return items;
}

// The two-digit prefix repeats the type number, which is the index plus one: the default SubType 2
// is item 1, "02 Normal". Inserting or reordering items would shift what the numbers held by tabs
// stand for.
const QStringList& subtitleTypes() {
  static const QStringList items{
      "01 Other",
      "02 Normal",
      "03 Letterbox",
      "04 Wide Screen",
      "05 Full Screen",
      "06 Closed Captioned",
      "07 Forced",
      "08 Karaoke",
      "09 Not Specified",
      "10 Large",
      "11 Children",
      "12 Director Commentary",
      "13 Large Director Commentary",
      "14 Director Commentary for Children",
      "15 Normal Captions",
      "16 Large Captions",
      "17 Children's Captions",
  };
  return items;
}

}  // namespace kestrava
