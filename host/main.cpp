// The host stand-in: loads the plug-in and runs one night through it.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <plug-in> <night folder> [export folder]\n", argv[0]);
    return 2;
  }
  return 0;
}
