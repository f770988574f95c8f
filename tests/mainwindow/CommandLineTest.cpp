/*
 * Runs a table of argument lists through parseCommandLine and checks, row by row, the auto-convert
 * flag and the film path that come back.
 */
#include <gtest/gtest.h>

#include "mainwindow/CommandLine.h"

namespace kestrava {
namespace {

TEST(CommandLine, AutoArgumentAndPath) {
  struct Case {
    const char* name;
    // Without the program's own name; a path split at its blanks arrives as several entries, and
    // "/my", "videos/a.avi" must come back as "/my videos/a.avi".
    QStringList args;
    bool autoConvert;
    // Empty whenever the switch is missing, even if a film is named.
    QString path;
  };
  // Only the relative row depends on it: "film.avi" becomes "/home/user/videos/film.avi".
  const QString cwd = "/home/user/videos";
  const Case cases[] = {
      {"plain", {"/auto", "/video/a.avi"}, true, "/video/a.avi"},
      {"upper case, blanks around", {"/AUTO", "  /video/a.avi  "}, true, "/video/a.avi"},
      {"switch after the path", {"/video/a.avi", "/Auto"}, true, "/video/a.avi"},
      {"switch alone", {"/auto"}, true, ""},
      {"path with a folder named Autos", {"/auto", "/media/Autos/x.avi"}, true, "/media/Autos/x.avi"},
      {"Autos without the switch", {"/media/Autos/x.avi"}, false, ""},
      {"a longer word is no switch", {"/automatic", "/video/a.avi"}, false, ""},
      {"quoted path with blanks", {"/auto", "\"/my videos/a b.avi\""}, true, "/my videos/a b.avi"},
      {"path split at its blanks", {"/auto", "/my", "videos/a.avi"}, true, "/my videos/a.avi"},
      {"relative path", {"/auto", "film.avi"}, true, "/home/user/videos/film.avi"},
      {"no arguments", {}, false, ""},
      {"other arguments only", {"film.avi", "-x"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StartRequest r = parseCommandLine(c.args, cwd);
    EXPECT_EQ(r.autoConvert, c.autoConvert);
    // Compared as std::string so that a mismatch prints as readable text.
    EXPECT_EQ(r.aviPath.toStdString(), c.path.toStdString());
  }
}

}  // namespace
}  // namespace kestrava
