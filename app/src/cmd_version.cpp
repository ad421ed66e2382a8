// tavrel version: the version of the project the program was built from.
#include <cstdio>

#include "command.h"

namespace {
int Version(const tavrel::Args&) {
  std::printf("tavrel %s\n", TAVREL_VERSION);
  return 0;
}
}  // namespace

TAVREL_COMMAND(version, "version", "version              print the version", Version);
