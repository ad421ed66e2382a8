// Commands of the tavrel host register themselves by name.
#ifndef TAVREL_COMMAND_H
#define TAVREL_COMMAND_H

#include <stdexcept>
#include <string>
#include <vector>

namespace tavrel {

using Args = std::vector<std::string>;
// Runs a command with the arguments after its name; returns the exit status.
using CommandFn = int (*)(const Args& args);

struct Command {
  const char* name;
  const char* synopsis;  // one line shown by the usage text
  CommandFn run;
};

// Adds a command; used through TAVREL_COMMAND at namespace scope.
bool RegisterCommand(const Command& cmd);
const std::vector<Command>& Commands();

// Prints "tavrel: message" to standard error and returns 1.
int Fail(const std::string& message);

// True when args holds the flag; removes it.
bool TakeFlag(Args& args, const std::string& flag);
// A command line the command cannot take; main reports it as the command's
// one-line failure.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Value of "--name VALUE" (or "--name=VALUE"), removed from args; fallback if
// absent. Throws UsageError when the option has no value or an empty one.
std::string TakeOption(Args& args, const std::string& name, const std::string& fallback = "");

}  // namespace tavrel

#define TAVREL_COMMAND(ident, name, synopsis, fn) \
  static const bool ident##_registered = ::tavrel::RegisterCommand({name, synopsis, fn})

#endif
