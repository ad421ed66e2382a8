// flytec_sim: a Flytec flight instrument on a pseudo-terminal, for flight
// and waypoint transfers without the instrument. Prints the terminal's
// device path on one line, then serves until killed or until standard
// input, when it is a pipe or a socket, closes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "flytec_sim/flytec_sim.h"
#include "flytec_sim/sim_options.h"

namespace {

// Standard input ends the simulator only when it is a pipe or a socket: a
// terminal or /dev/null (a job started in the background) does not.
int WatchedInput() {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) != 0) return -1;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ? STDIN_FILENO : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(flytec_sim::kUsage, stdout);
      return 0;
    }
  }
  flytec_sim::SimConfig config;
  std::string error;
  if (!flytec_sim::ParseOptions(args, &config, &error)) {
    std::fprintf(stderr, "flytec_sim: %s\n%s", error.c_str(), flytec_sim::kUsage);
    return 2;
  }
  flytec_sim::FlytecSim sim(std::move(config));
  if (!sim.Open(&error)) {
    std::fprintf(stderr, "flytec_sim: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", sim.device().c_str());
  std::fflush(stdout);
  sim.Serve(WatchedInput());
  return 0;
}
