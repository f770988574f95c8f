#pragma once

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrava {

// The pictures a file holds as icons: each picture of an icon file (one per size it holds),
// else the picture (or the frames) of an image file Qt reads; none when it reads none.
std::vector<QImage> iconImages(const QString& file);

// `image` as a square icon of `size` pixels: scaled whole to fit and centred on a
// transparent ground.
QIcon iconOfSize(const QImage& image, int size);

// The icon picker: the icons of one file in a list, the file's name above it to type another,
// and Browse to pick one. OK needs a chosen icon.
class IconPicker : public QDialog {
  Q_OBJECT

 public:
  IconPicker(const QString& file, int index, QWidget* parent = nullptr);

  // The file the list shows and the chosen icon in it (-1: none).
  QString file() const { return loaded_; }
  int index() const;

 private:
  void load(const QString& file);
  void browse();
  void updateOk();

  QLineEdit* txtFile_;
  QListWidget* lstIcons_;
  QLabel* lblNoIcons_;
  QPushButton* cmdOK_;
  QString loaded_;
};

}  // namespace kestrava
