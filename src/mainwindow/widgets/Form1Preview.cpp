// The preview of the main window: the selected line over a frame of the video, the preview
// switch, the video-standard list and the tab's position sliders.

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTreeWidget>

#include "authoring/AuthoringState.h"
#include "common/NumberText.h"
#include "documents/LineTag.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "mainwindow/widgets/ControlValues.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Form1Client.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "platform/UiService.h"
#include "render/FrameGrab.h"
#include "render/Preview.h"
#include "settings/Options.h"

namespace kestrava {

namespace {

// The row an item of a line list shows: items stand in the order of the tab's rows.
const SubtitleRow* rowOf(const QTreeWidget* list, const std::vector<SubtitleRow>& rows, QTreeWidgetItem* item) {
  const int r = item ? list->indexOfTopLevelItem(item) : -1;
  return r >= 0 && r < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(r)] : nullptr;
}

// A right-button press on the horizontal slider goes to the window; the slider itself only
// knows the left button.
class SliderRightClick : public QObject {
 public:
  explicit SliderRightClick(Form1& form) : QObject(&form), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        form_.Slider2_MouseDown(mouse->button());
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Form1& form_;
};

}  // namespace

void Form1::connectPreview() {
  Picture2.setBackColor(TranslateColor(kSystemColorFlag | 15));
  connect(Slider1, &QSlider::sliderMoved, this, [this] { Slider1_Scroll(); });
  connect(Slider2, &QSlider::sliderMoved, this, [this] { Slider2_Scroll(); });
  Slider2->installEventFilter(new SliderRightClick(*this));
}

void Form1::ListView1_ItemClick(int Index, QTreeWidgetItem* Item) {
  previewRow(Index, rowOf(ListView1[Index], Subtitles.tab(Index).rows, Item), ListView1[Index]);
}

void Form1::ListView2_ItemClick(int Index, QTreeWidgetItem* Item) {
  previewRow(Index, rowOf(ListView2[Index], Subtitles.tab(Index).outside, Item), ListView2[Index]);
}

void Form1::previewRow(int Index, const SubtitleRow* row, QTreeWidget* list) {
  if (!row) {
    // No line: the frame alone, shown at the next repaint.
    PaintFrame(Picture2, FrameDib);
    return;
  }
  // An idx tab's placeholder row is no subtitle; the other tabs' lists are hidden.
  if (Subtitles.tab(Index).isIdx() || Index != Subtitles.CurIdx) return;
  const int t = Subtitles.CurIdx;
  const std::int32_t lines = previewLineCount(row->text);
  lblStatus3->setText(selectedCountText(list));

  const LineTag tag = readLineTag(row->tag);
  const float fraction = verticalFraction(tag.ownPosition.value_or(Slider1->value()), Slider1->maximum());
  PreviewLineStyle style;
  style.outlineWidth = readInt32(Combo1->currentText());
  style.shadowOffset = Subtitles.ShadowBevel(t);
  style.alignment = tag.ownAlignment.value_or(Subtitles.InAlign(t));
  style.rightToLeft = Subtitles.UseRightToLeftLang[static_cast<std::size_t>(t)];
  if (Subtitles.FitFont(t)) style.fittedSize = tag.fittedSize;
  RenderPreviewLine(*this, Picture1->surface(), SubDib, ProgramOptions.BitmapWidth, row->text, lines, style);

  ComposePreview(Picture2, FrameDib, SubDib,
                 overlayRect(Picture2.Width(), Picture2.Height(), FrameHeight, ProgramOptions.BitmapWidth,
                             SubDib.Width(), SubDib.Height(), fraction, Slider2->value()),
                 Picture1->surface().BackColor());
  RepaintPicture();

  // The render surface is centred under the preview and shows the new bitmap.
  Picture1->showSurface();
  geom_.picture1.left = (client_->width() - Picture1->width()) / 2 * kTwipsPerPixel;
  Picture1->move(twipsToPixels(geom_.picture1.left), twipsToPixels(geom_.picture1.top));
}

void Form1::recompose() {
  ComposePreview(Picture2, FrameDib, SubDib,
                 overlayRect(Picture2.Width(), Picture2.Height(), FrameHeight, ProgramOptions.BitmapWidth,
                             SubDib.Width(), SubDib.Height(), verticalFraction(Slider1->value(), Slider1->maximum()),
                             Slider2->value()),
                 Picture1->surface().BackColor());
  RepaintPicture();
}

void Form1::RepaintPicture() {
  if (!picPreview || !client_) return;
  // The window's geometry is in twips; the frame is given in twips as well, so the margins of
  // the band stay those of the layout and the frame's own size still bounds the preview.
  const auto twips = [](std::int32_t pixels) { return static_cast<std::int32_t>(pixels * kTwipsPerPixel); };
  const PreviewBox box = previewBox(twips(FrameWidth), twips(FrameHeight),
                                    static_cast<float>(client_->width() * kTwipsPerPixel),
                                    static_cast<float>(geom_.preview.height), static_cast<float>(geom_.splitter.top),
                                    static_cast<float>(geom_.splitter.height), static_cast<float>(geom_.line4.y1));
  geom_.preview.top = box.top;
  if (!box.hasFrame) {
    // No frame has been read yet: the preview only takes its place under the splitter bar.
    picPreview->setGeometry(toPixels(geom_.preview));
    picPreview->update();
    return;
  }
  Picture2.setWidth(FrameWidth);
  Picture2.setHeight(FrameHeight);
  geom_.preview.left = box.left;
  geom_.preview.height = box.height;
  picPreview->setGeometry(toPixels(geom_.preview));
  picPreview->showPicture(Picture2.image(), QSize(twipsToPixels(box.width), twipsToPixels(box.height)));
}

void Form1::Combo3_Click() {
  if (Combo3->currentIndex() == 0) {
    VideoLines = 480;
    VideoSystem = QStringLiteral("NTSC");
    Combo3->setCurrentIndex(0);
  } else {
    VideoLines = 576;
    VideoSystem = QStringLiteral("PAL");
    Combo3->setCurrentIndex(1);
  }
  RepaintPicture();
}

void Form1::mnuPreview_Click() {
  mnuPreview->setChecked(!mnuPreview->isChecked());
  if (AviFile.isEmpty()) return;
  if (mnuPreview->isChecked()) {
    std::int32_t start = 0, length = 0;
    float fps = 0;
    GetAviStreamInfo(AviFile, QStringLiteral("video"), start, length, fps, FrameWidth, FrameHeight);
    FrameDib.Destroy();
    GrabAviFrame(AviFile, Picture2, ProgramOptions.FrameForPreview, &FrameDib, BatchRunning);
  } else {
    Picture2.Cls();
    FrameDib.Cls(TranslateColor(Picture2.BackColor()));
  }
  RepaintPicture();
}

const SubtitleRow* Form1::selectedRow() const {
  const int t = Subtitles.CurIdx;
  if (t >= static_cast<int>(ListView1.size()) || t >= static_cast<int>(ListView2.size())) return nullptr;
  const SubtitleTab& tab = Subtitles.tab(t);
  if (!ListView1[t]->isHidden()) return rowOf(ListView1[t], tab.rows, ListView1[t]->currentItem());
  return rowOf(ListView2[t], tab.outside, ListView2[t]->currentItem());
}

void Form1::noticeOwn(const QLabel* caption) {
  ui().beep();
  postStatus(caption->text());
}

void Form1::Slider1_Scroll() {
  const QString value = QString::number(Slider1->value());
  Slider1->setToolTip(value);
  Label5->setText(value);
}

void Form1::Slider2_Scroll() {
  const QString value = QString::number(Slider2->value());
  Slider2->setToolTip(value);
  Label6->setText(value);
}

void Form1::recomposeUnlessOwnPosition() {
  const SubtitleRow* row = selectedRow();
  if (row && readLineTag(row->tag).ownPosition) {
    noticeOwn(lblOwnPos);
  } else {
    recompose();
  }
}

void Form1::Slider1_Change() {
  recomposeUnlessOwnPosition();
  Slider1_Scroll();
  Subtitles.VertPos(Subtitles.CurIdx) = Slider1->value();
}

void Form1::Slider2_Change() {
  // The line is drawn anew first: the horizontal offset also moves a line with its own height.
  RefreshSelectedLine();
  recomposeUnlessOwnPosition();
  Slider2_Scroll();
  Subtitles.HorPos(Subtitles.CurIdx) = Slider2->value();
}

void Form1::Slider2_MouseDown(Qt::MouseButton Button) {
  if (Button != Qt::RightButton) return;
  setValueRunningHandler(Slider2, 0, [this] { Slider2_Change(); });
}

void Form1::CheckForOwnAlignment() {
  if (LoadingValues) return;
  const SubtitleRow* row = selectedRow();
  const LineTag tag = row ? readLineTag(row->tag) : LineTag{};
  if (tag.ownAlignment) {
    noticeOwn(lblOwnAlign);
  } else if (!tag.ownPosition) {
    recompose();
  }
  Slider1_Scroll();
  Subtitles.VertPos(Subtitles.CurIdx) = Slider1->value();
}

}  // namespace kestrava
