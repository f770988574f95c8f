#pragma once

#include <QList>
#include <QString>

#include "lang/ControlArray.h"
#include "lang/LangDoc.h"

class QWidget;

namespace kestrava {

// Gives a window the texts of the current language: the section "<Form>_Design" of the
// language document, <Form> being the window's objectName ("Form1", "Form3", ...). Each text
// is keyed by control name; a key the section lacks leaves the text as it is at that moment
// (design text, a text set while running, or the previous language's), a key present with an
// empty value blanks it. Nothing is cached and nothing is reported.
//
// Keys (numbers in plain decimal, <i> counting from 1):
//   "<Form>"                      the window title
//   "<Ctl>", "<Ctl>_ToolTipText"  caption and tooltip of a single control
//   "<Ctl>_<i>"[ "_ToolTipText"]  tab i of a tab strip (QTabBar, QTabWidget), column header i of
//                                 a list view (QTreeWidget, no tooltip), button i of a toolbar
//                                 (QToolBar: its i-th action, separators and widgets included)
//   "<Ctl>_<Index>"[ "_ToolTipText"]    member <Index> of a control array (kControlIndexProperty)
//                                       of any kind but tab strips; its headers or buttons are
//                                       not translated
//   "<Ctl>_<Index>_<i>"[ "_ToolTipText"] tab i of member <Index> of an array of tab strips
//
// Controls are the named objects of the window's object tree and the actions of its widgets
// (menus and menu items included); dialogs and other windows below it are left to their own
// translation. The parts of a control with a caption of its own, and of a control of ours that
// declares Q_CLASSINFO("UserControl", ...) (the information grid), are not controls of the
// window. A caption is: a label's text (set as plain text), a button's text, a group
// box's title, a menu's title, an action's text, or the Q_PROPERTY "caption" of a control that
// declares one (the engraved label). Text boxes, combo boxes, list views, sliders and other
// widgets take a tooltip only; menu items (QMenu, QAction by name) take no tooltip; objects
// that are not widgets (timers) take neither. Tooltips are always shown as plain text.
//
// A translated window calls this from its load (and the main window again after a change of
// language): `void ApplyLanguage() { kestrava::ApplyLanguage(this); }`.
void ApplyLanguage(QWidget* form, const LanguageDocument& doc = LangDoc());

// Every text ApplyLanguage can set on a window, in the order it sets them, with its key and
// the text it has now. A window's section in a language file holds a subset of these keys;
// the English file's section should give each key the text the window already has.
struct LanguageText {
  QString key;
  QString text;
};
QList<LanguageText> collectLanguageTexts(QWidget* form);

}  // namespace kestrava
