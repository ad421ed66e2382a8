// The program around a device simulator: --help, its options, the
// pseudo-terminal's device path printed on one line, then serving until
// killed or until standard input, when it is a pipe or a socket, closes.
#ifndef SIM_PTY_SIM_MAIN_H
#define SIM_PTY_SIM_MAIN_H

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// Standard input when it is a pipe or a socket, else -1: a terminal or
// /dev/null (a job started in the background) does not end the simulator.
int WatchedInput();

// Runs simulator `Sim`, made from the `Config` that `parse` reads from the
// arguments; `name` prefixes its messages. Exit status 2 for bad options,
// 1 when the terminal cannot be opened.
template <typename Sim, typename Config>
int SimulatorMain(int argc, char** argv, const char* name, const char* usage,
                  bool (*parse)(const std::vector<std::string>&, Config*, std::string*)) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    }
  }
  Config config;
  std::string error;
  if (!parse(args, &config, &error)) {
    std::fprintf(stderr, "%s: %s\n%s", name, error.c_str(), usage);
    return 2;
  }
  Sim sim(std::move(config));
  if (!sim.Open(&error)) {
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 1;
  }
  std::printf("%s\n", sim.device().c_str());
  std::fflush(stdout);
  sim.Serve(WatchedInput());
  return 0;
}

}  // namespace sim

#endif
