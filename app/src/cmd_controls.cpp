// tavrel controls register|unregister|list: the controls in the registry
// file of the component layer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "host/devices/controls_host.h"

namespace {

constexpr const char* kUsage = "usage: tavrel controls register|unregister [LIBRARY...] | list";

// Each library reported as done is printed even when a later one fails. The registry path is
// printed only on success.
int Register(const tavrel::Args& libraries, bool unregister) {
  std::vector<std::string> done;
  std::string error;
  const bool ok = tavrel::RegisterControls(libraries, unregister, &done, &error);
  for (const std::string& library : done) {
    std::printf("%s %s\n", unregister ? "unregistered" : "registered", library.c_str());
  }
  if (!ok) return tavrel::Fail(error);
  std::printf("registry: %s\n", tavrel::RegistryFile().c_str());
  return 0;
}

int List() {
  std::printf("registry: %s\n", tavrel::RegistryFile().c_str());
  std::vector<TvClassRecord> records;
  // Classes that ComponentGetClass does not return TV_S_OK for are left out of the list.
  for (int32_t i = 0; i < ComponentClassCount(); ++i) {
    TvClassRecord r{};
    if (ComponentGetClass(i, &r) == TV_S_OK) records.push_back(r);
  }
  // This message is printed before the empty sort and the empty table that follow.
  if (records.empty()) std::printf("no controls registered\n");
  // Sorting by progId with strcmp keeps the list in the same order from run to run.
  std::sort(records.begin(), records.end(), [](const TvClassRecord& a, const TvClassRecord& b) {
    return std::strcmp(a.progId, b.progId) < 0;
  });
  for (const TvClassRecord& r : records) {
    std::printf("%-34s %-14s %-26s %s\n", r.progId, r.isControl ? "control" : "property page",
                r.typeName, r.library);
  }
  return 0;
}

// The first word chooses the subcommand. List takes no further words, and anything else prints the
// usage and fails.
int Controls(const tavrel::Args& given) {
  if (given.empty()) return tavrel::Fail(kUsage);
  const tavrel::Args rest(given.begin() + 1, given.end());
  if (given[0] == "register") return Register(rest, false);
  if (given[0] == "unregister") return Register(rest, true);
  if (given[0] == "list" && rest.empty()) return List();
  return tavrel::Fail(kUsage);
}

}  // namespace

TAVREL_COMMAND(controls, "controls",
               "controls register|unregister [LIBRARY...] | list  the controls in the registry "
               "file (register and unregister take the shipped controls unless libraries are "
               "named)",
               Controls);
