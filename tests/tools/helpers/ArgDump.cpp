// Test stand-in for a tool called from a batch file. Appends one line per call to the file
// named by ARGDUMP_OUT: the current folder, then each argument, separated by a 0x1F byte.
// With the single argument "--sleep" it writes its process id instead and sleeps a minute.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  const char* out = std::getenv("ARGDUMP_OUT");
  if (!out) return 3;
  FILE* f = std::fopen(out, "a");
  if (!f) return 4;
  if (argc == 2 && std::string(argv[1]) == "--sleep") {
    std::fprintf(f, "%ld\n", long(getpid()));
    std::fclose(f);
    sleep(60);
    return 0;
  }
  char cwd[4096] = {};
  if (!getcwd(cwd, sizeof cwd)) return 5;
  std::string line = cwd;
  for (int i = 1; i < argc; ++i) line += std::string("\x1f") + argv[i];
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
  return argc > 1 && std::string(argv[1]) == "--fail" ? 7 : 0;
}
