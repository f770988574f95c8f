/*
 * Builds a small modal form around one text line and keeps it open until the caller's callback
 * accepts what was typed. The constructor lays out the widgets from the request and ties OK to
 * whether the line holds more than blanks. OK leads to tryRun, which passes the text to the stored
 * callback; Browse writes a picked file into the same line, quoted by commandWord, so both ways of
 * entry end in the same check.
 */
#include "platform/widgets/RunDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace kestrava {

QString commandWord(const QString& path) {
  const bool plain = std::none_of(path.begin(), path.end(), [](QChar c) { return c.isSpace() || c == u'"'; });
  // An empty path also passes the test above, so it is sent on to be quoted: it becomes a pair of
  // quotes, still one word.
  if (plain && !path.isEmpty()) return path;
  QString quoted = path;
  // Inner quotes are tripled before the outer pair is added, or the outer pair would be tripled
  // too: a"b becomes "a"""b".
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\"\""));
  return u'"' + quoted + u'"';
}

RunDialog::RunDialog(const RunDialogRequest& request, QWidget* parent) : QDialog(parent), run_(request.run) {
  setObjectName(QStringLiteral("RunDialog"));
  setWindowTitle(request.title.isEmpty() ? QStringLiteral("Run") : request.title);

  // A variant without an icon gives a null one, which the style's computer icon replaces.
  QIcon icon = qvariant_cast<QIcon>(request.icon);
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  auto* picIcon = new QLabel(this);
  picIcon->setObjectName(QStringLiteral("picIcon"));
  picIcon->setPixmap(icon.pixmap(32, 32));
  picIcon->setAlignment(Qt::AlignTop | Qt::AlignLeft);

  // A caller's text is shown as it is, never as rich text.
  auto* lblDescription = new QLabel(this);
  lblDescription->setObjectName(QStringLiteral("lblDescription"));
  lblDescription->setTextFormat(Qt::PlainText);
  lblDescription->setWordWrap(true);
  lblDescription->setText(request.description.isEmpty()
                              ? QStringLiteral("Type the name of a program, folder, document or Internet "
                                               "address, and it will be opened for you.")
                              : request.description);

  auto* lblOpen = new QLabel(QStringLiteral("&Open:"), this);
  lblOpen->setObjectName(QStringLiteral("lblOpen"));
  txtOpen_ = new QLineEdit(request.text, this);
  txtOpen_->setObjectName(QStringLiteral("txtOpen"));
  txtOpen_->selectAll();
  lblOpen->setBuddy(txtOpen_);
  lblOpen->setVisible(request.label);

  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* cmdBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
  cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
  cmdBrowse->setVisible(request.browse);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->addWidget(picIcon, 0, 0);
  grid->addWidget(lblDescription, 0, 1);
  if (request.label) {
    grid->addWidget(lblOpen, 1, 0);
    grid->addWidget(txtOpen_, 1, 1);
  } else {
    // Without the label the line takes both columns, so no gap is left where the label would be.
    grid->addWidget(txtOpen_, 1, 0, 1, 2);
  }
  grid->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel);
  if (request.browse) buttons->addWidget(cmdBrowse);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  setMinimumWidth(420);

  connect(cmdOK_, &QPushButton::clicked, this, &RunDialog::tryRun);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdBrowse, &QPushButton::clicked, this, &RunDialog::browse);
  const auto updateOk = [this] { cmdOK_->setEnabled(!txtOpen_->text().trimmed().isEmpty()); };
  connect(txtOpen_, &QLineEdit::textChanged, this, updateOk);
  // The line got its text before the connection was made, so the first state of OK is set by hand.
  updateOk();
}

void RunDialog::tryRun() {
  const QString text = txtOpen_->text();
  if (text.trimmed().isEmpty()) return;
  // The text goes out untrimmed. A missing callback counts as a failed run, so the dialog stays
  // open.
  if (run_ && run_(text)) {
    accept();
    return;
  }
  txtOpen_->selectAll();
  txtOpen_->setFocus();
}

void RunDialog::browse() {
  QFileDialog dialog(this, QStringLiteral("Browse"), QDir::homePath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The pick replaces the whole line, arguments included; nothing runs until OK is pressed.
  txtOpen_->setText(commandWord(dialog.selectedFiles().first()));
  txtOpen_->setFocus();
}

}  // namespace kestrava
