#include "lang/widgets/ApplyLanguage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>

#include "lang/widgets/PlainToolTip.h"

namespace kestrava {
namespace {

// One text of a window that a language can set: its key, and how to read and write it.
struct TextSlot {
  QString key;
  std::function<QString()> get;
  std::function<void(const QString&)> set;
};
using SlotVisitor = std::function<void(const TextSlot&)>;

const QString kToolTipSuffix = QStringLiteral("_ToolTipText");

QString numbered(const QString& prefix, int n) { return prefix + u'_' + QString::number(n); }

// The windows below a window (its dialogs) are translated by their own sections. Menus and
// toolbars are windows of their own to Qt (popups, floating bars) but belong to the window.
bool isOtherWindow(const QWidget* widget) {
  return widget->isWindow() && !qobject_cast<const QMenu*>(widget) &&
         !qobject_cast<const QToolBar*>(widget) && !qobject_cast<const QDockWidget*>(widget);
}

bool hasCaptionProperty(const QObject* control) {
  const QMetaObject* meta = control->metaObject();
  const int property = meta->indexOfProperty("caption");
  return property >= 0 && meta->property(property).isWritable();
}

// A control of ours made of parts declares itself one (the class info "UserControl").
bool isUserControl(const QWidget* widget) {
  return widget->metaObject()->indexOfClassInfo("UserControl") >= 0;
}

// Qt's own compound widgets name some of their parts (a tab bar's scroll buttons, a line
// edit's clear action), and a control with a caption of its own or made of parts is one
// whole: what lies inside them is no control of the window.
bool isWhole(const QWidget* widget) {
  return qobject_cast<const QTabBar*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
         qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
         qobject_cast<const QPlainTextEdit*>(widget) ||
         qobject_cast<const QAbstractSlider*>(widget) ||
         qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLabel*>(widget) ||
         hasCaptionProperty(widget) || isUserControl(widget);
}

// Qt names some of its own inner objects "qt_..." or "_q_...".
bool isControlName(const QString& name) {
  return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) &&
         !name.startsWith(QLatin1String("_q_"));
}

// The window's controls: every named object below it, and the actions of its widgets, which
// need not be children of the window (a menu's items are children of whatever made them).
class ControlList {
 public:
  explicit ControlList(QWidget* form) {
    seen_.insert(form);
    walkChildren(form);
    walkActions(form);
  }
  const QList<QObject*>& controls() const { return controls_; }

 private:
  void visit(QObject* object) {
    if (!object || seen_.contains(object)) return;
    seen_.insert(object);
    if (isControlName(object->objectName())) controls_.append(object);
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && isWhole(widget)) return;
    walkChildren(object);
    if (widget) walkActions(widget);
  }
  void walkChildren(QObject* parent) {
    for (QObject* child : parent->children()) {
      auto* widget = qobject_cast<QWidget*>(child);
      if (widget && isOtherWindow(widget)) continue;
      visit(child);
    }
  }
  void walkActions(QWidget* widget) {
    for (QAction* action : widget->actions()) {
      visit(action);
      visit(action->menu());
    }
  }

  QSet<QObject*> seen_;
  QList<QObject*> controls_;
};

template <typename Tabs>
void visitTabs(Tabs* tabs, const QString& prefix, const SlotVisitor& visit) {
  const int count = tabs->count();
  for (int i = 1; i <= count; ++i) {
    const int tab = i - 1;
    visit({numbered(prefix, i), [tabs, tab] { return tabs->tabText(tab); },
           [tabs, tab](const QString& text) { tabs->setTabText(tab, text); }});
    visit({numbered(prefix, i) + kToolTipSuffix,
           [tabs, tab] { return plainFromToolTip(tabs->tabToolTip(tab)); },
           [tabs, tab](const QString& text) { tabs->setTabToolTip(tab, toolTipFromPlain(text)); }});
  }
}

void visitHeaders(QTreeWidget* list, const QString& name, const SlotVisitor& visit) {
  const int count = list->columnCount();
  for (int i = 1; i <= count; ++i) {
    const int column = i - 1;
    visit({numbered(name, i), [list, column] { return list->headerItem()->text(column); },
           [list, column](const QString& text) { list->headerItem()->setText(column, text); }});
  }
}

void visitButtons(QToolBar* bar, const QString& name, const SlotVisitor& visit) {
  const QList<QAction*> buttons = bar->actions();
  for (int i = 1; i <= buttons.size(); ++i) {
    QAction* button = buttons[i - 1];
    visit({numbered(name, i), [button] { return button->text(); },
           [button](const QString& text) { button->setText(text); }});
    visit({numbered(name, i) + kToolTipSuffix,
           [button] { return plainFromToolTip(button->toolTip()); },
           [button](const QString& text) { button->setToolTip(toolTipFromPlain(text)); }});
  }
}

// A text read and written by a pair of member functions.
template <typename T>
TextSlot textSlot(const QString& key, T* object, QString (T::*get)() const,
                  void (T::*set)(const QString&)) {
  return {key, [object, get] { return (object->*get)(); },
          [object, set](const QString& text) { (object->*set)(text); }};
}

// The caption of an ordinary control, for the kinds that have one.
void visitCaption(QObject* control, const QString& key, const SlotVisitor& visit) {
  if (hasCaptionProperty(control)) {
    visit({key, [control] { return control->property("caption").toString(); },
           [control](const QString& text) { control->setProperty("caption", text); }});
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    visit({key, [label] { return label->text(); },
           [label](const QString& text) {
             label->setTextFormat(Qt::PlainText);
             label->setText(text);
           }});
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    visit(textSlot(key, button, &QAbstractButton::text, &QAbstractButton::setText));
  } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
    visit(textSlot(key, frame, &QGroupBox::title, &QGroupBox::setTitle));
  } else if (auto* menu = qobject_cast<QMenu*>(control)) {
    visit(textSlot(key, menu, &QMenu::title, &QMenu::setTitle));
  } else if (auto* item = qobject_cast<QAction*>(control)) {
    visit(textSlot(key, item, &QAction::text, &QAction::setText));
  }
}

// The tooltip of an ordinary control: every widget but a menu has one; menu items and
// objects that are not widgets have none.
void visitToolTip(QObject* control, const QString& key, const SlotVisitor& visit) {
  auto* widget = qobject_cast<QWidget*>(control);
  if (!widget || qobject_cast<QMenu*>(widget)) return;
  visit({key + kToolTipSuffix, [widget] { return plainFromToolTip(widget->toolTip()); },
         [widget](const QString& text) { widget->setToolTip(toolTipFromPlain(text)); }});
}

void visitControl(QObject* control, const SlotVisitor& visit) {
  const QString name = control->objectName();
  const std::optional<int> index = controlIndex(control);
  const QString key = index ? numbered(name, *index) : name;

  if (auto* tabs = qobject_cast<QTabBar*>(control)) return visitTabs(tabs, key, visit);
  if (auto* tabs = qobject_cast<QTabWidget*>(control)) return visitTabs(tabs, key, visit);
  if (!index) {
    if (auto* list = qobject_cast<QTreeWidget*>(control)) return visitHeaders(list, name, visit);
    if (auto* bar = qobject_cast<QToolBar*>(control)) return visitButtons(bar, name, visit);
  }
  visitCaption(control, key, visit);
  visitToolTip(control, key, visit);
}

void visitTexts(QWidget* form, const SlotVisitor& visit) {
  visit({form->objectName(), [form] { return form->windowTitle(); },
         [form](const QString& text) { form->setWindowTitle(text); }});
  const ControlList list(form);
  for (QObject* control : list.controls()) visitControl(control, visit);
}

}  // namespace

void ApplyLanguage(QWidget* form, const LanguageDocument& doc) {
  if (!form) return;
  const QString section = form->objectName() + QStringLiteral("_Design");
  visitTexts(form, [&](const TextSlot& slot) {
    if (const std::optional<QString> text = doc.text(section, slot.key)) slot.set(*text);
  });
}

QList<LanguageText> collectLanguageTexts(QWidget* form) {
  QList<LanguageText> texts;
  if (!form) return texts;
  visitTexts(form, [&](const TextSlot& slot) { texts.append({slot.key, slot.get()}); });
  return texts;
}

}  // namespace kestrava
