// Test stand-in for a renamed program: prints the title of batch conversion's results, which
// names the running executable.
#include <QCoreApplication>
#include <cstdio>

#include "authoring/BatchConversion.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::printf("%s\n", kestrava::batchResultTitle().toUtf8().constData());
  return 0;
}
