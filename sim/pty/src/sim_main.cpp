/*
 * Returns stdin for watching only when it is a pipe or socket, otherwise -1.
 */
#include "sim_pty/sim_main.h"

#include <sys/stat.h>
#include <unistd.h>

namespace sim {

int WatchedInput() {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) != 0) return -1;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ? STDIN_FILENO : -1;
}

}  // namespace sim
