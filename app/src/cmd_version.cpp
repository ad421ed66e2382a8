#include <cstdio>

#include "command.h"

namespace {
int Version(const tavrel::Args&) {
  std::printf("tavrel 0.1.0\n");
  return 0;
}
}  // namespace

TAVREL_COMMAND(version, "version", "version              print the version", Version);
