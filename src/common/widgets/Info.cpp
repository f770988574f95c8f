#include "common/widgets/Info.h"

#include "common/widgets/WidgetLook.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <functional>

namespace kestrava {
namespace {

constexpr int kBarWidth = 19;
constexpr int kTitleWidth = 91;
constexpr int kTitleHeight = 17;
// The arrows of the scroll bar move the rows by this many pixels.
constexpr int kScrollStep = 15;
// The editor's selection field is LineHeight - 7 tall inside a frame of 3 pixels a side.
constexpr int kEditorFieldInset = 7;
constexpr int kEditorFrame = 3;

constexpr char kRowProperty[] = "infoRow";
constexpr char kColumnProperty[] = "infoColumn";

int clampTo16Bit(int value) { return std::clamp(value, -32768, 32767); }

// A borderless child window whose owner paints it: the canvas and the header strip.
class Surface : public QWidget {
 public:
  Surface(QWidget* parent, const char* name, std::function<void(QPainter&)> paint)
      : QWidget(parent), paint_(std::move(paint)) {
    setObjectName(QString::fromLatin1(name));
  }
  std::function<void(Qt::MouseButton, QPoint)> mouseUp;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_(painter);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (mouseUp) event->accept();
    else QWidget::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!mouseUp) return QWidget::mouseReleaseEvent(event);
    event->accept();
    mouseUp(event->button(), event->position().toPoint());
  }

 private:
  std::function<void(QPainter&)> paint_;
};

// A line runs from its first point up to, not including, its second, as GDI draws lines.
void drawLine(QPainter& painter, const QLine& line, const QColor& color) {
  if (line.y1() == line.y2()) {
    const int left = std::min(line.x1(), line.x2());
    const int width = std::abs(line.x2() - line.x1());
    if (width > 0) painter.fillRect(QRect(left, line.y1(), width, 1), color);
  } else if (line.x1() == line.x2()) {
    const int top = std::min(line.y1(), line.y2());
    const int height = std::abs(line.y2() - line.y1());
    if (height > 0) painter.fillRect(QRect(line.x1(), top, 1, height), color);
  }
}

// Shown text: CR LF, a lone CR and a lone LF each break a line.
QString displayText(const QString& caption) {
  QString text = caption;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

}  // namespace

Info::Info(QWidget* parent) : QWidget(parent) {
  QWidget::setFont(designFont());
  auto* canvas = new Surface(this, "Picture1", [this](QPainter& p) { paintCanvas(p); });
  canvas->mouseUp = [this](Qt::MouseButton button, QPoint pos) { Picture1_MouseUp(button, pos); };
  canvas_ = canvas;
  canvas_->setFocusPolicy(Qt::ClickFocus);
  header_ = new Surface(this, "Picture2", [this](QPainter& p) { paintHeader(p); });

  const auto makeTitle = [this](const char* name, const QString& caption) {
    auto* title = new QLabel(caption, header_);
    title->setObjectName(QString::fromLatin1(name));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(labelAlignment(2));
    title->setFont(designFont(8.25, true));
    title->resize(kTitleWidth, kTitleHeight);
    return title;
  };
  top1_ = makeTitle("lblInfoTop1", QStringLiteral("Type"));
  top2_ = makeTitle("lblInfoTop2", QStringLiteral("Info"));

  templates_ = {newCell(1, 0), newCell(2, 0)};
  for (QLabel* t : templates_) {
    t->setText(QStringLiteral("Label7"));
    t->hide();
  }

  combo_ = new QComboBox(canvas_);
  combo_->setObjectName(QStringLiteral("Combo1"));
  combo_->setEditable(false);
  combo_->hide();
  combo_->installEventFilter(this);
  canvas_->installEventFilter(this);

  bar_ = new QScrollBar(Qt::Vertical, this);
  bar_->setObjectName(QStringLiteral("VScroll1"));
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->setSingleStep(kScrollStep);
  bar_->setRange(0, 0);
  bar_->setEnabled(false);
  bar_->hide();
  // A changed value and a dragged thumb both move the canvas.
  connect(bar_, &QScrollBar::valueChanged, this, &Info::VScroll1_Change);

  // The header lies above the canvas, the scroll bar above both.
  header_->raise();
  bar_->raise();
  setFocusProxy(canvas_);
  connect(qApp, &QApplication::focusChanged, this, &Info::onFocusChanged);

  resize(sizeHint());
  UserControl_Initialize();
  UserControl_Resize();
}

Info::~Info() {
  disconnect(qApp, &QApplication::focusChanged, this, &Info::onFocusChanged);
}

QSize Info::sizeHint() const { return QSize(320, 160); }

QLabel* Info::newCell(std::int32_t Col, std::int32_t row) {
  QLabel* templ = row == 0 ? nullptr : templates_[Col - 1];
  auto* label = new QLabel(canvas_);
  label->setObjectName(Col == 1 ? QStringLiteral("lblInfo1") : QStringLiteral("lblInfo2"));
  label->setProperty(kRowProperty, row);
  label->setProperty(kColumnProperty, Col);
  // Stream names and details come from the files: never rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFocusPolicy(Qt::NoFocus);
  label->setFont(templ ? templ->font() : font());
  label->setAlignment(templ ? templ->alignment() : labelAlignment(0));
  label->setText(templ ? templ->text() : QString());
  label->setGeometry(templ ? templ->geometry() : QRect(0, -lineHeight_, kTitleWidth, lineHeight_));
  setShownColor(label, QPalette::WindowText, kButtonText);
  label->installEventFilter(this);
  return label;
}

void Info::UserControl_Initialize() {
  const int HH = top1_->height();
  bar_->move(bar_->x(), 0);
  canvas_->move(0, canvas_->y());
  header_->setGeometry(0, 0, header_->width(), HH);
  top1_->move(0, 0);
  top2_->move(top2_->x(), 0);
  for (QLabel* t : templates_) t->move(t->x(), -t->height());
  separator0_ = QLine(0, 0, width(), 0);
  lineHeight_ = 15;
  divider_ = QLine(top1_->width() - 2, 0, top1_->width() - 2, height());
  headerRuleRight_ = 0;
  // The system's combo box had its extended keyboard interface switched on here; the keys
  // Up and Down are taken by the grid before the editor sees them (eventFilter).
}

void Info::UserControl_Resize() {
  const int SW = width();
  const int SH = height();
  const int HH = top1_->height();
  laidOutSize_ = size();
  separator0_.setP2(QPoint(SW, 0));
  header_->resize(SW, HH);
  headerRuleRight_ = SW;
  UpdateScrollBar();
  const int BAR = bar_->isEnabled() ? kBarWidth : 0;
  bar_->setGeometry(SW - kBarWidth, 0, kBarWidth, SH);
  top2_->setGeometry(top1_->width(), 0, SW - top1_->width() - BAR, top2_->height());
  // The canvas keeps following the scroll value, so the rows and the bar never disagree.
  canvas_->setGeometry(0, HH - bar_->value(), SW - BAR,
                       std::max(SH, LineCount() * lineHeight_));
  update();
}

// The grid is laid out the moment its size changes; Qt delivers the resize of a hidden
// widget only when it is shown, so every member that reads the layout catches up first.
void Info::ensureLaidOut() {
  if (laidOutSize_ != size()) UserControl_Resize();
}

void Info::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ensureLaidOut();
}

void Info::UpdateScrollBar() {
  const int HH = top1_->height();
  const int visible = height() - HH;
  const bool enable = LineCount() * lineHeight_ > visible;
  bar_->setEnabled(enable);
  bar_->setVisible(enable);
  if (enable) {
    bar_->setMaximum(std::max(0, clampTo16Bit(canvas_->height() - height() + HH)));
    bar_->setPageStep(clampTo16Bit(visible));
  } else if (bar_->value() != 0) {
    // Nothing left to scroll: the rows go back under the header.
    bar_->setValue(0);
  }
}

void Info::VScroll1_Change(int value) { canvas_->move(canvas_->x(), top1_->height() - value); }

bool Info::checkIndex(std::int32_t Index, std::int32_t Col) {
  const QString title = QString::fromUtf8(kAppTitle);
  if (Index < 1 || Index > LineCount()) {
    msgBox(QStringLiteral("Index out of bounds"), title, MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  if (Col != 1 && Col != 2) {
    msgBox(QStringLiteral("Error in column"), title, MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  return true;
}

int Info::captionHeight(const Cell& c) const {
  const int lines = int(displayText(c.caption).count(u'\n')) + 1;
  return lines * QFontMetrics(c.label->font()).height();
}

void Info::placeCell(std::int32_t Index, Cell& c, std::int32_t code) {
  const int LH = lineHeight_;
  c.code = code;
  int top = 0;
  int height = LH;
  if (code == 0) {
    top = (Index - 1) * LH;
  } else {
    height = std::min(captionHeight(c), LH);
    top = code == 2 ? (Index - 1) * LH + (LH - height) / 2 + 1 : Index * LH - height;
  }
  c.label->setGeometry(c.label->x(), top, c.label->width(), height);
}

void Info::showCaption(Cell& c) { c.label->setText(displayText(c.caption)); }

void Info::applyAlignment(Cell& c) { c.label->setAlignment(labelAlignment(c.alignment)); }

std::int32_t Info::MiddleWidth() const { return divider_.x1(); }

void Info::setMiddleWidth(std::int32_t value) {
  ensureLaidOut();
  const int BAR = bar_->isEnabled() ? kBarWidth : 0;
  divider_ = QLine(value, divider_.y1(), value, divider_.y2());
  top1_->resize(value + 2, top1_->height());
  top2_->setGeometry(value + 2, top2_->y(), width() - (value + 2) - BAR, top2_->height());
  for (Row& row : rows_) {
    QLabel* first = row.cells[0].label;
    QLabel* second = row.cells[1].label;
    first->resize(top1_->width(), first->height());
    second->setGeometry(first->width(), second->y(), top2_->width(), second->height());
  }
  canvas_->update();
  header_->update();
}

QFont Info::Font(std::int32_t Index, std::int32_t Col) {
  if (!checkIndex(Index, Col)) return font();
  return cell(Index, Col).label->font();
}

void Info::setFont(std::int32_t Index, std::int32_t Col, const QFont& NewFont) {
  if (!checkIndex(Index, Col)) return;
  cell(Index, Col).label->setFont(NewFont);
}

void Info::ComboClear() { combo_->clear(); }

void Info::ComboAddItem(const QString& item) { combo_->addItem(item); }

std::int32_t Info::VerticalAlingment(std::int32_t Index, std::int32_t Col) {
  if (!checkIndex(Index, Col)) return 0;
  return cell(Index, Col).code;
}

void Info::setVerticalAlingment(std::int32_t Index, std::int32_t Col, std::int32_t code) {
  if (!checkIndex(Index, Col)) return;
  placeCell(Index, cell(Index, Col), code);
}

std::int32_t Info::Alingment(std::int32_t Index, std::int32_t Col) {
  if (!checkIndex(Index, Col)) return 0;
  return cell(Index, Col).alignment;
}

void Info::setAlingment(std::int32_t Index, std::int32_t Col, std::int32_t value) {
  if (!checkIndex(Index, Col)) return;
  Cell& c = cell(Index, Col);
  c.alignment = static_cast<std::int16_t>(value);
  applyAlignment(c);
}

QString Info::Caption(std::int32_t Index, std::int32_t Col) {
  if (!checkIndex(Index, Col)) return QString();
  return cell(Index, Col).caption;
}

void Info::setCaption(std::int32_t Index, std::int32_t Col, const QString& text) {
  if (!checkIndex(Index, Col)) return;
  Cell& c = cell(Index, Col);
  c.caption = text;
  showCaption(c);
  setVerticalAlingment(Index, Col, c.code);
}

void Info::AddLine(const QStringList& Captions, std::int32_t LineAlingment,
                   std::int32_t VerticalAlingment) {
  ensureLaidOut();
  const int LH = lineHeight_;
  const int r = LineCount() + 1;
  Row row;
  for (int col = 1; col <= 2; ++col) {
    Cell& c = row.cells[col - 1];
    c.label = newCell(col, r);
    c.caption = templates_[col - 1]->text();
    c.alignment = static_cast<std::int16_t>(LineAlingment);
    applyAlignment(c);
  }
  QLabel* first = row.cells[0].label;
  QLabel* second = row.cells[1].label;
  first->setGeometry(0, first->y(), top1_->width(), first->height());
  second->setGeometry(first->width(), second->y(), top2_->width(), second->height());
  // A caption the list does not hold leaves the template's text.
  for (int col = 0; col < 2 && col < Captions.size(); ++col)
    row.cells[col].caption = Captions[col];
  row.separator = QLine(0, r * LH - 1, width(), r * LH - 1);
  rows_.push_back(row);
  for (int col = 1; col <= 2; ++col) {
    Cell& c = cell(r, col);
    showCaption(c);
    placeCell(r, c, VerticalAlingment);
    c.label->show();
  }
  canvas_->resize(canvas_->width(), r * LH);
  UpdateScrollBar();
  divider_ = QLine(divider_.x1(), 0, divider_.x1(), canvas_->height());
  canvas_->update();
}

void Info::RemoveLine(std::int32_t Index) {
  ensureLaidOut();
  if (!checkIndex(Index, 1)) return;
  const int LH = lineHeight_;
  const int n = LineCount();
  // The contents move up one row; a cell's text colour and the highlight painted on the
  // canvas stay with their position.
  for (int i = Index; i < n; ++i) {
    for (int col = 1; col <= 2; ++col) {
      Cell& dst = cell(i, col);
      const Cell& src = cell(i + 1, col);
      dst.label->setGeometry(dst.label->x(), src.label->y() - LH, dst.label->width(),
                             src.label->height());
      dst.caption = src.caption;
      dst.code = src.code;
      dst.alignment = src.alignment;
      dst.label->setFont(src.label->font());
      showCaption(dst);
      applyAlignment(dst);
    }
  }
  for (Cell& c : rows_.back().cells) delete c.label;
  rows_.pop_back();
  canvas_->resize(canvas_->width(), (n - 1) * LH);
  UpdateScrollBar();
  divider_ = QLine(divider_.x1(), divider_.y1(), divider_.x1(), canvas_->height());
  if (selected_ > LineCount()) selected_ = LineCount();
  canvas_->update();
}

void Info::Clear() {
  ensureLaidOut();
  for (Row& row : rows_)
    for (Cell& c : row.cells) delete c.label;
  rows_.clear();
  canvas_->resize(canvas_->width(), std::max(0, height() - top1_->height() - 10));
  UpdateScrollBar();
  selected_ = 0;
  painted_.clear();
  canvas_->update();
}

QString Info::Title1() const { return top1_->text(); }
void Info::setTitle1(const QString& title) { top1_->setText(title); }
QString Info::Title2() const { return top2_->text(); }
void Info::setTitle2(const QString& title) { top2_->setText(title); }

QWidget* Info::Picture1() const { return laidOut()->canvas_; }
QWidget* Info::Picture2() const { return laidOut()->header_; }
QLabel* Info::lblInfoTop1() const { return laidOut()->top1_; }
QLabel* Info::lblInfoTop2() const { return laidOut()->top2_; }
QScrollBar* Info::VScroll1() const { return laidOut()->bar_; }
QComboBox* Info::Combo1() const { return laidOut()->combo_; }
QLabel* Info::lblInfo1(std::int32_t row) const { return laidOut()->cellLabel(1, row); }
QLabel* Info::lblInfo2(std::int32_t row) const { return laidOut()->cellLabel(2, row); }
QLine Info::Line1() const { return laidOut()->divider_; }

QLine Info::Line2(std::int32_t r) const {
  const Info* info = laidOut();
  if (r == 0) return info->separator0_;
  if (r < 1 || r > LineCount()) return QLine();
  return info->rows_[r - 1].separator;
}

const Info* Info::laidOut() const {
  const_cast<Info*>(this)->ensureLaidOut();
  return this;
}

QLabel* Info::cellLabel(std::int32_t Col, std::int32_t row) const {
  if (row == 0) return templates_[Col - 1];
  if (row < 1 || row > LineCount()) return nullptr;
  return rows_[row - 1].cells[Col - 1].label;
}

// ---- selection, keys, mouse and the editor ----

// Keeps the canvas's painted fills: a fill in the background colour drops what it covers
// entirely, so the list stays as short as what can still be seen.
void Info::paintOntoCanvas(const QRect& rect, bool highlight) {
  if (!highlight) {
    painted_.erase(std::remove_if(painted_.begin(), painted_.end(),
                                  [&](const Paint& p) { return rect.contains(p.rect); }),
                   painted_.end());
    const bool covers = std::any_of(painted_.begin(), painted_.end(),
                                    [&](const Paint& p) { return rect.intersects(p.rect); });
    if (!covers) {
      canvas_->update();
      return;
    }
  }
  painted_.push_back({rect, highlight});
  canvas_->update();
}

void Info::SelectRow(std::int32_t s) {
  ensureLaidOut();
  const int LH = lineHeight_;
  const int SW = width();
  const int p = selected_;
  if (p > 0) {
    paintOntoCanvas(QRect(QPoint(0, (p - 1) * LH), QPoint(SW, p * LH)), false);
    if (p <= LineCount())
      for (Cell& c : rows_[p - 1].cells) setShownColor(c.label, QPalette::WindowText, kButtonText);
  }
  const QLabel* first = cell(s, 1).label;
  const QLabel* second = cell(s, 2).label;
  const int L1 = first->x(), W1 = first->width(), L2 = second->x(), W2 = second->width();
  // A gap stays around the divider, and the row's last lines, where its separator runs,
  // stay unpainted.
  paintOntoCanvas(QRect(QPoint(L1, (s - 1) * LH), QPoint(L1 + W1 - 4, s * LH - 3)), true);
  paintOntoCanvas(QRect(QPoint(L2 - 1, (s - 1) * LH), QPoint(L2 + W2 - 1, s * LH - 3)), true);
  for (Cell& c : rows_[s - 1].cells) setShownColor(c.label, QPalette::WindowText, kHighlightText);
  selected_ = s;

  const int V = height() - top1_->height();
  if (s * LH - bar_->value() > V) bar_->setValue(s * LH - V);
  if ((s - 1) * LH - bar_->value() <= 0) bar_->setValue((s - 1) * LH);
}

void Info::MoveSelection(std::int32_t delta) {
  const int s = selected_;
  if (delta < 0 && (s <= 1)) return;
  if (delta > 0 && (LineCount() == 0 || s >= LineCount())) return;
  SelectRow(s + delta);
}

void Info::SetComboText(const QString& text) {
  combo_->setCurrentIndex(combo_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void Info::openEditor(std::int32_t row) {
  const int LH = lineHeight_;
  const QLabel* target = cell(row, 1).label;
  const int fieldHeight = LH - kEditorFieldInset;
  combo_->setGeometry(target->x(), (row - 1) * LH, target->width() - 2,
                      fieldHeight + 2 * kEditorFrame);
  SetComboText(cell(row, 1).caption);
  editorRow_ = row;
  editorOpen_ = true;
  combo_->show();
  combo_->raise();
  combo_->setFocus(Qt::OtherFocusReason);
}

// Closes an open editor and commits it. The focus goes to the canvas first, so hiding the
// editor never sends it out of the control.
void Info::hideEditor() {
  if (!editorOpen_) return;
  if (combo_->hasFocus()) canvas_->setFocus(Qt::OtherFocusReason);
  Combo1_LostFocus();
}

// The choice goes into the row the editor was opened on: Up and Down may have moved the
// selection to another row while it was open.
void Info::Combo1_LostFocus() {
  if (!editorOpen_) return;
  editorOpen_ = false;
  combo_->hide();
  const int index = combo_->currentIndex();
  if (index == -1 || (columnForCombo_ != 1 && columnForCombo_ != 2)) return;
  if (editorRow_ < 1 || editorRow_ > LineCount()) return;
  Cell& c = cell(editorRow_, columnForCombo_);
  c.caption = combo_->itemText(index);
  showCaption(c);  // written directly: the cell is not placed again
}

void Info::lblInfo_MouseDown() { hideEditor(); }

void Info::lblInfo1_Click(std::int32_t row) {
  hideEditor();
  canvas_->setFocus(Qt::MouseFocusReason);
  SelectRow(row);
  if (columnForCombo_ == 1) openEditor(row);
}

void Info::lblInfo2_Click(std::int32_t row) {
  hideEditor();
  canvas_->setFocus(Qt::MouseFocusReason);
  SelectRow(row);
}

void Info::Picture1_MouseUp(Qt::MouseButton button, QPoint pos) {
  // The row is found by dividing by the row height, which a host could have set to 0.
  if (button != Qt::LeftButton || lineHeight_ < 1) return;
  const int n = LineCount();
  if (pos.y() < 0 || pos.y() >= n * lineHeight_) return;
  const int row = pos.y() / lineHeight_ + 1;
  if (row < 1 || row > n) return;
  if (pos.x() < top1_->width())
    lblInfo1_Click(row);
  else
    lblInfo2_Click(row);
}

void Info::mouseReleaseEvent(QMouseEvent* event) {
  // A click on the control's own surface, outside its parts.
  canvas_->setFocus(Qt::MouseFocusReason);
  event->accept();
}

bool Info::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((watched == canvas_ || watched == combo_) && type == QEvent::KeyPress) {
    // The control sees Up and Down before its parts do.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      MoveSelection(key == Qt::Key_Up ? -1 : 1);
      return true;
    }
    // Enter closes the editor with its choice, Esc closes it leaving the cell as it was. With
    // its list dropped down the list has the keys, and Esc closes only the list.
    if (watched == combo_ && editorOpen_ &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
      if (key == Qt::Key_Escape && editorRow_ >= 1 && editorRow_ <= LineCount())
        SetComboText(cell(editorRow_, 1).caption);
      hideEditor();
      return true;
    }
    return false;
  }
  if (watched == combo_ && type == QEvent::FocusOut) {
    // Its own drop-down list (a window of its own whose parent is the editor), and another
    // application coming to the front, leave it open.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool toItsList = isInside(QApplication::focusWidget(), combo_);
    if (!toItsList && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
      Combo1_LostFocus();
    return false;
  }
  if (auto* label = qobject_cast<QLabel*>(watched); label && label->property(kRowProperty).isValid()) {
    const int row = label->property(kRowProperty).toInt();
    const int col = label->property(kColumnProperty).toInt();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
      lblInfo_MouseDown();
      return true;
    }
    if (type == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint()) &&
          row >= 1 && row <= LineCount()) {
        if (col == 1)
          lblInfo1_Click(row);
        else
          lblInfo2_Click(row);
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Parents are followed across windows, so a drop-down list counts as part of its editor.
bool Info::isInside(const QWidget* w, const QWidget* ancestor) {
  for (; w; w = w->parentWidget())
    if (w == ancestor) return true;
  return false;
}

void Info::onFocusChanged(QWidget* old, QWidget* now) {
  if (old && now && isInside(old, this) && !isInside(now, this)) emit LostFocus();
}

// ---- painting ----

void Info::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), shownColor(kButtonFace));
  // The border lies under the child windows and shows where they leave it free.
  const QColor border = shownColor(kWindowText);
  const int SW = width(), SH = height();
  painter.fillRect(QRect(0, 0, SW, 1), border);
  painter.fillRect(QRect(0, SH - 1, SW, 1), border);
  painter.fillRect(QRect(0, 0, 1, SH), border);
  painter.fillRect(QRect(SW - 1, 0, 1, SH), border);
}

void Info::paintCanvas(QPainter& painter) {
  const QColor background = shownColor(k3dLight);
  const QColor highlight = shownColor(kHighlight);
  const QColor lines = shownColor(kWindowText);
  painter.fillRect(canvas_->rect(), background);
  for (const Paint& p : painted_) painter.fillRect(p.rect, p.highlight ? highlight : background);
  drawLine(painter, separator0_, lines);
  for (const Row& row : rows_) drawLine(painter, row.separator, lines);
  drawLine(painter, divider_, lines);
}

void Info::paintHeader(QPainter& painter) {
  painter.fillRect(header_->rect(), shownColor(k3dHighlight));
  const int HH = top1_->height();
  drawLine(painter, QLine(0, HH - 1, headerRuleRight_, HH - 1), shownColor(kWindowText));
}

void SetUpStreamPanel(Info& panel) {
  panel.setLineHeight(37);
  for (const char* kind : {"Video", "Audio", "Subtitle", "Unknown"})
    panel.ComboAddItem(QString::fromLatin1(kind));
  panel.setColumnForCombo(1);
  panel.setMiddleWidth(72);
}

}  // namespace kestrava
