#pragma once

#include <QString>
#include <QStringList>

namespace kestrava {

// What the program's arguments ask for. Only an unattended conversion is understood; any other
// command line is ignored.
struct StartRequest {
  bool autoConvert = false;  // "/auto" was given
  QString aviPath;           // absolute, or empty when no path followed "/auto"
};

// An argument that equals "/auto" (any case) asks for the unattended conversion; the other
// arguments, joined by one blank, trimmed and freed of one pair of surrounding quotes, are the
// AVI path, made absolute against `currentDir`. Arguments are compared whole, so a path such
// as "/media/Autos/film.avi" or a word like "/automatic" neither turns the mode on nor loses
// any of its letters.
StartRequest parseCommandLine(const QStringList& arguments, const QString& currentDir);

}  // namespace kestrava
