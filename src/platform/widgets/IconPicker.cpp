/*
 * Lets the user pick one picture out of an image file in a dialog. A file name, whether given by
 * the caller, typed or browsed for, goes through load(), which reads the pictures and refills the
 * list. A list row number is also the picture's position in reading order, and that number is what
 * index() reports. OK is enabled only while a row is current.
 */
#include "platform/widgets/IconPicker.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {
namespace {

// An animated picture can hold thousands of frames; a list of icons needs no more than these.
constexpr int kMostIcons = 256;
// Used both for the list's icon size and for the squares made for it, so the view shows them
// unscaled.
constexpr int kShownIconSize = 32;

// With the suffixes ico and png this gives "Images (*.ico *.png)"; the file dialog splits the
// patterns at the spaces.
QString imageFilesFilter() {
  QStringList patterns;
  for (const QByteArray& suffix : QImageReader::supportedImageFormats())
    patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
  return QStringLiteral("Images (%1)").arg(patterns.join(u' '));
}

}  // namespace

// Returns an empty vector for an empty name, a missing file or a directory. If a later picture
// fails to decode, those read before it are kept.
std::vector<QImage> iconImages(const QString& file) {
  std::vector<QImage> images;
  if (file.isEmpty() || !QFileInfo(file).isFile()) return images;
  QImageReader reader(file);
  // Without this a PNG named .ico could be judged by its suffix.
  reader.setDecideFormatFromContent(true);
  while (int(images.size()) < kMostIcons) {
    const QImage image = reader.read();
    if (image.isNull()) break;
    images.push_back(image);
    if (!reader.jumpToNextImage()) break;
  }
  return images;
}

// Fits the picture into a transparent square without distorting it: 64×32 at size 32 becomes
// 32×16, drawn at (0, 8). Smaller pictures are enlarged.
QIcon iconOfSize(const QImage& image, int size) {
  if (image.isNull() || size < 1) return QIcon();
  const QImage scaled = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, which would show in the margins.
  square.fill(Qt::transparent);
  QPainter painter(&square);
  painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
  painter.end();
  return QIcon(QPixmap::fromImage(square));
}

IconPicker::IconPicker(const QString& file, int index, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("IconPicker"));
  setWindowTitle(QStringLiteral("Change Icon"));

  auto* lblFile = new QLabel(QStringLiteral("Look for icons in this file:"), this);
  txtFile_ = new QLineEdit(this);
  txtFile_->setObjectName(QStringLiteral("txtFile"));
  lblFile->setBuddy(txtFile_);
  auto* cmdBrowse = new QPushButton(QStringLiteral("Browse..."), this);
  cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
  // Push buttons in a dialog are auto-default, so Enter could otherwise press Browse.
  cmdBrowse->setAutoDefault(false);

  auto* lblIcons = new QLabel(QStringLiteral("Select an icon from the list below:"), this);
  lstIcons_ = new QListWidget(this);
  lstIcons_->setObjectName(QStringLiteral("lstIcons"));
  lstIcons_->setViewMode(QListView::IconMode);
  lstIcons_->setIconSize(QSize(kShownIconSize, kShownIconSize));
  lstIcons_->setMovement(QListView::Static);
  lstIcons_->setResizeMode(QListView::Adjust);
  lstIcons_->setWrapping(true);
  lstIcons_->setSpacing(6);
  lstIcons_->setUniformItemSizes(true);
  lstIcons_->setMinimumSize(360, 150);
  lblIcons->setBuddy(lstIcons_);
  // A file's name is shown as it is, never as rich text.
  lblNoIcons_ = new QLabel(this);
  lblNoIcons_->setObjectName(QStringLiteral("lblNoIcons"));
  lblNoIcons_->setTextFormat(Qt::PlainText);
  lblNoIcons_->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Must be set before load() runs, since that ends in updateOk().
  cmdOK_ = buttons->button(QDialogButtonBox::Ok);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(txtFile_, 1);
  fileRow->addWidget(cmdBrowse);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblFile);
  layout->addLayout(fileRow);
  layout->addSpacing(6);
  layout->addWidget(lblIcons);
  layout->addWidget(lstIcons_, 1);
  layout->addWidget(lblNoIcons_);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(cmdBrowse, &QPushButton::clicked, this, &IconPicker::browse);
  // A typed name is looked in when the user leaves the line or presses Enter there.
  connect(txtFile_, &QLineEdit::editingFinished, this, [this] {
    // Reloading an unchanged name would move the selection back to the first row.
    if (txtFile_->text() != loaded_) load(txtFile_->text());
  });
  connect(lstIcons_, &QListWidget::currentRowChanged, this, &IconPicker::updateOk);
  connect(lstIcons_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  load(file);
  // Comes after load(), which selects row 0; an index of 5 with three pictures leaves that row
  // selected.
  if (index >= 0 && index < lstIcons_->count()) lstIcons_->setCurrentRow(index);
  updateOk();
}

// -1 when no row is current, as with an empty list.
int IconPicker::index() const { return lstIcons_->currentRow(); }

void IconPicker::load(const QString& file) {
  // Recorded even if the file yields nothing, so leaving the line does not try the same name
  // again.
  loaded_ = file;
  txtFile_->setText(file);
  lstIcons_->clear();
  const std::vector<QImage> images = iconImages(file);
  for (const QImage& image : images) {
    // Passing the list as parent appends the item and gives the list ownership; the caption is the
    // picture's original size.
    auto* item = new QListWidgetItem(iconOfSize(image, kShownIconSize),
                                     QStringLiteral("%1×%2").arg(image.width()).arg(image.height()), lstIcons_);
    item->setTextAlignment(Qt::AlignHCenter);
  }
  if (!images.empty()) lstIcons_->setCurrentRow(0);
  lblNoIcons_->setText(QStringLiteral("\"%1\" holds no icons. Choose another file.").arg(QFileInfo(file).fileName()));
  lblNoIcons_->setVisible(images.empty() && !file.isEmpty());
  // An empty list that stays empty changes no row and sends no signal, so OK is updated here
  // directly.
  updateOk();
}

void IconPicker::browse() {
  QFileDialog dialog(this, QStringLiteral("Change Icon"), QFileInfo(loaded_).absolutePath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("Icon files (*.ico)"), imageFilesFilter(), QStringLiteral("All files (*)")});
  // Cancelling leaves the current list and selection untouched.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  load(dialog.selectedFiles().first());
}

void IconPicker::updateOk() { cmdOK_->setEnabled(lstIcons_->currentRow() >= 0); }

}  // namespace kestrava
