// The tavrel program itself: its usage text names every command, an unknown
// command fails, and version prints the project's version.
#include <gtest/gtest.h>

#include <string>

#include "tavrel_run.h"

namespace {

using tavrel::test::RunResult;
using tavrel::test::Tavrel;

TEST(TavrelHostTest, UsageListsEveryCommand) {
  const RunResult help = Tavrel("--help");
  ASSERT_EQ(help.status, 0) << help.out;
  for (const char* command :
       {"info", "convert", "trim", "analyse", "task", "datum", "map", "version"}) {
    EXPECT_NE(help.out.find("\n  " + std::string(command) + " "), std::string::npos) << command;
  }
  EXPECT_EQ(Tavrel("").status, 2);
  const RunResult unknown = Tavrel("frobnicate");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.out.find("tavrel: unknown command 'frobnicate'"), std::string::npos);
}

TEST(TavrelHostTest, VersionPrintsTheProjectVersion) {
  const RunResult r = Tavrel("version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("tavrel ") + TAVREL_VERSION + "\n");
}

}  // namespace
