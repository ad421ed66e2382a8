// tavrel: drives the engine's libraries from the command line the way a
// desktop host does.
#include <clocale>
#include <cstdio>
#include <cstring>

#include "command.h"

namespace tavrel {

// A function-local static is built on first use, so TAVREL_COMMAND registrations made during
// static initialization never reach an unconstructed vector.
static std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

bool RegisterCommand(const Command& cmd) {
  Registry().push_back(cmd);
  return true;
}

const std::vector<Command>& Commands() {
  return Registry();
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "tavrel: %s\n", message.c_str());
  return 1;
}

bool TakeFlag(Args& args, const std::string& flag) {
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it == flag) {
      args.erase(it);
      return true;
    }
  }
  return false;
}

// Takes only the first match, as '--name VALUE' or '--name=VALUE'; for example
// ['--rules','ffvl','a.igc'] is left as ['a.igc'] and the call answers 'ffvl'.
std::string TakeOption(Args& args, const std::string& name, const std::string& fallback) {
  for (auto it = args.begin(); it != args.end(); ++it) {
    std::string value;
    if (*it == name) {
      // The name is the last word, so no value follows it.
      if (it + 1 == args.end()) throw UsageError(name + " wants a value");
      value = *(it + 1);
      args.erase(it, it + 2);
    } else if (it->rfind(name + "=", 0) == 0) {
      value = it->substr(name.size() + 1);
      args.erase(it);
    } else {
      continue;
    }
    if (value.empty()) throw UsageError(name + " wants a value, not an empty one");
    return value;
  }
  return fallback;
}

static void Usage(FILE* out) {
  std::fprintf(out, "usage: tavrel COMMAND [ARGS...]\n\ncommands:\n");
  for (const auto& c : Commands()) std::fprintf(out, "  %s\n", c.synopsis);
  std::fprintf(out, "\n'tavrel COMMAND --help' shows a command's usage.\n");
}

}  // namespace tavrel

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // No command at all is an error, so the usage goes to stderr with status 2. An explicit help
  // request prints the usage to stdout with status 0.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
      std::strcmp(argv[1], "help") == 0) {
    tavrel::Usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  for (const auto& c : tavrel::Commands()) {
    if (std::strcmp(c.name, argv[1]) == 0) {
      tavrel::Args args(argv + 2, argv + argc);
      // --help or -h anywhere after the command name wins over running the command.
      if (tavrel::TakeFlag(args, "--help") || tavrel::TakeFlag(args, "-h")) {
        std::printf("usage: %s\n", c.synopsis);
        return 0;
      }
      // A UsageError thrown by TakeOption inside a command ends as a one-line failure with status
      // 1.
      try {
        return c.run(args);
      } catch (const tavrel::UsageError& e) {
        return tavrel::Fail(e.what());
      }
    }
  }
  // A name that matches no command prints the usage and then fails with status 1.
  tavrel::Usage(stderr);
  return tavrel::Fail(std::string("unknown command '") + argv[1] + "'");
}
