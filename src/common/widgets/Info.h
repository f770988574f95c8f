#pragma once

#include <QFont>
#include <QLine>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QScrollBar;

namespace kestrava {

// The two-column information grid: a header with two titles over a canvas of rows that
// scrolls under it, one row selected at a time, and an in-place drop-down editor over the
// cells of one column. Rows are numbered from 1; all lengths are pixels. The parts have fixed
// names and a fixed geometry, so a host knows where everything lies:
// the canvas `Picture1` moves up and down to scroll, the header `Picture2` covers its top,
// the cells are the labels `lblInfo1` and `lblInfo2` (element r is row r), the editor is
// `Combo1` and the scroll bar `VScroll1`. The stream panel's host sets it up with
// SetUpStreamPanel and hides it on LostFocus.
class Info : public QWidget {
  Q_OBJECT
  // One control to the window it sits on: its parts are no controls of that window.
  Q_CLASSINFO("UserControl", "Info")

 public:
  explicit Info(QWidget* parent = nullptr);
  ~Info() override;

  // The divider's x. Writing lays the columns out again.
  std::int32_t MiddleWidth() const;
  void setMiddleWidth(std::int32_t value);
  // A cell's font; writing does not place the cell again. A bad row or column gives the
  // control's font.
  QFont Font(std::int32_t Index, std::int32_t Col);
  void setFont(std::int32_t Index, std::int32_t Col, const QFont& NewFont);
  using QWidget::setFont;
  // The column the editor serves (1 or 2); 0, the start, means no click opens it.
  std::int32_t ColumnForCombo() const { return columnForCombo_; }
  void setColumnForCombo(std::int32_t value) { columnForCombo_ = value; }
  void ComboClear();
  void ComboAddItem(const QString& item);
  // A cell's placement in its row: 0 the full row, 2 centred, anything else at the bottom.
  std::int32_t VerticalAlingment(std::int32_t Index, std::int32_t Col);
  void setVerticalAlingment(std::int32_t Index, std::int32_t Col, std::int32_t code);
  // A cell's horizontal alignment: 0 left, 1 right, 2 centred; held as a 16-bit number.
  std::int32_t Alingment(std::int32_t Index, std::int32_t Col);
  void setAlingment(std::int32_t Index, std::int32_t Col, std::int32_t value);
  // A cell's full text (CR LF breaks its lines); writing places the cell again.
  QString Caption(std::int32_t Index, std::int32_t Col);
  void setCaption(std::int32_t Index, std::int32_t Col, const QString& text);
  std::int32_t LineCount() const { return static_cast<std::int32_t>(rows_.size()); }
  // Rows that exist keep their places; later rows use the new height.
  std::int32_t LineHeight() const { return lineHeight_; }
  void setLineHeight(std::int32_t value) { lineHeight_ = value; }
  void Clear();
  void RemoveLine(std::int32_t Index);
  // Appends a row: Captions[0] in column 1, Captions[1] in column 2 (a missing element
  // leaves the cell's "Label7"), both with the given alignment and placement.
  void AddLine(const QStringList& Captions, std::int32_t LineAlingment,
               std::int32_t VerticalAlingment);
  QString Title1() const;
  void setTitle1(const QString& title);
  QString Title2() const;
  void setTitle2(const QString& title);

  // The selected row, 0 for none.
  std::int32_t SelectedRow() const { return selected_; }

  // The parts, for hosts and tests, laid out for the control's current size.
  QWidget* Picture1() const;
  QWidget* Picture2() const;
  QLabel* lblInfoTop1() const;
  QLabel* lblInfoTop2() const;
  QScrollBar* VScroll1() const;
  QComboBox* Combo1() const;
  // The cell of column 1 or 2 in `row` (0: the template), or nullptr.
  QLabel* lblInfo1(std::int32_t row) const;
  QLabel* lblInfo2(std::int32_t row) const;
  // Separator r (0 along the canvas top) and the divider, as their two end points.
  QLine Line2(std::int32_t r) const;
  QLine Line1() const;

  QSize sizeHint() const override;

 signals:
  // The keyboard focus went from the control (any of its parts) to a widget outside it.
  void LostFocus();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Cell {
    QLabel* label = nullptr;
    QString caption;
    std::int32_t code = 0;  // the placement code (VerticalAlingment)
    std::int16_t alignment = 0;
  };
  struct Row {
    std::array<Cell, 2> cells;
    QLine separator;
  };
  // A fill painted onto the canvas and kept there until it is painted over or cleared, as
  // the selection highlight is.
  struct Paint {
    QRect rect;
    bool highlight;
  };

  void UserControl_Initialize();
  void UserControl_Resize();
  void ensureLaidOut();
  const Info* laidOut() const;
  QLabel* cellLabel(std::int32_t Col, std::int32_t row) const;
  void UpdateScrollBar();
  void VScroll1_Change(int value);
  bool checkIndex(std::int32_t Index, std::int32_t Col);
  Cell& cell(std::int32_t Index, std::int32_t Col) { return rows_[Index - 1].cells[Col - 1]; }
  void placeCell(std::int32_t Index, Cell& c, std::int32_t code);
  int captionHeight(const Cell& c) const;
  void showCaption(Cell& c);
  void applyAlignment(Cell& c);
  QLabel* newCell(std::int32_t Col, std::int32_t row);

  void SelectRow(std::int32_t s);
  void MoveSelection(std::int32_t delta);
  void SetComboText(const QString& text);
  void paintOntoCanvas(const QRect& rect, bool highlight);
  void lblInfo1_Click(std::int32_t row);
  void lblInfo2_Click(std::int32_t row);
  void lblInfo_MouseDown();
  void Picture1_MouseUp(Qt::MouseButton button, QPoint pos);
  void openEditor(std::int32_t row);
  void hideEditor();
  void Combo1_LostFocus();
  void onFocusChanged(QWidget* old, QWidget* now);
  static bool isInside(const QWidget* w, const QWidget* ancestor);
  void paintCanvas(QPainter& painter);
  void paintHeader(QPainter& painter);

  QWidget* canvas_;
  QWidget* header_;
  QLabel* top1_;
  QLabel* top2_;
  QScrollBar* bar_;
  QComboBox* combo_;
  std::array<QLabel*, 2> templates_{};

  std::vector<Row> rows_;
  QLine separator0_;
  QLine divider_;
  int headerRuleRight_ = 0;
  QSize laidOutSize_;
  std::int32_t lineHeight_ = 15;
  std::int32_t selected_ = 0;
  std::int32_t columnForCombo_ = 0;
  std::int32_t editorRow_ = 0;  // the row the open editor was opened on
  bool editorOpen_ = false;
  std::vector<Paint> painted_;
};

// The main window's stream panel: rows 37 pixels high, the stream kinds "Video", "Audio",
// "Subtitle" and "Unknown" in the editor over column 1, the divider at 72.
void SetUpStreamPanel(Info& panel);

}  // namespace kestrava
