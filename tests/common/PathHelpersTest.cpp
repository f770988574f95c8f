/*
 * Runs the path helpers over a table of Windows, Unix and mixed paths, then checks joining, where
 * an empty folder adds no separator.
 */
#include <gtest/gtest.h>

#include "common/PathHelpers.h"

using namespace kestrava;

TEST(PathHelpers, SplitOnEitherSeparator) {
  const struct {
    const char* path;
    const char* fileName;
    const char* folder;
    const char* withoutExt;
  } cases[] = {
      {"C:\\a\\b.c.srt", "b.c.srt", "C:\\a", "C:\\a\\b.c"},
      {"C:\\a.b\\c", "c", "C:\\a.b", "C:\\a"},
      {"file", "file", "file", "file"},
      {"/home/u/film.avi", "film.avi", "/home/u", "/home/u/film"},
      {"/media/a.b/c", "c", "/media/a.b", "/media/a"},
      {"dir/sub\\x.srt", "x.srt", "dir/sub", "dir/sub\\x"},
      {"/film.avi", "film.avi", "", "/film"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(GetFileNameOnly(path), QString::fromUtf8(c.fileName));
    // With no separator the folder is the whole input, so "file" gives "file", while "/film.avi"
    // gives an empty folder.
    EXPECT_EQ(GetPathOnly(path), QString::fromUtf8(c.folder));
    // The cut is at the last dot of the whole path, so "C:\\a.b\\c" loses its folder's tail and
    // gives "C:\\a".
    EXPECT_EQ(RemoveExt(path), QString::fromUtf8(c.withoutExt));
  }
}

TEST(JoinPath, DoesNotDoubleTheSeparator) {
  EXPECT_EQ(joinPath("/a", "b"), "/a/b");
  EXPECT_EQ(joinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(joinPath("", "b"), "b");
}
