// tavrel controls register|unregister|list on a registry of the test's own.
#include <gtest/gtest.h>

#include <string>

#include "sim_process.h"
#include "tv/testsupport.h"

namespace tavrel::test {
namespace {

// Every run is given the test's own data directory, so the registry lives under it. Each step then
// checks the state the previous step left.
TEST(Controls, RegisterListUnregister) {
  tv::test::TempDir dir;
  const std::string data = dir.file("data");
  // Every list output starts with the registry path.
  const std::string registry = "registry: " + data + "/tavrel/components.reg\n";

  RunResult r = Tavrel("controls list", data);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, registry + "no controls registered\n");

  // With no library named, register reports an absolute path that includes libloggerlink.so.
  r = Tavrel("controls register", data);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("registered /", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("libloggerlink.so"), std::string::npos) << r.out;

  r = Tavrel("controls list", data);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("LOGGERLINK.LoggerlinkCtrl.1        control        Loggerlink Control"),
            std::string::npos)
      << r.out;
  EXPECT_NE(
      r.out.find("LOGGERLINK.LoggerlinkPropPage.1    property page  Loggerlink Property Page"),
      std::string::npos)
      << r.out;

  r = Tavrel("controls unregister", data);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Tavrel("controls list", data).out, registry + "no controls registered\n");

  // A second unregister of what is already gone fails, with its reason on standard error.
  r = Tavrel("controls unregister", data);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("tavrel: cannot unregister '", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("type library registration failed"), std::string::npos) << r.err;

  // A text file named .so is refused because it cannot be loaded.
  r = Tavrel("controls register " + dir.write("not_a_library.so", "text"), data);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("server library cannot be loaded"), std::string::npos) << r.err;
  // Bare "controls" prints only the usage line.
  EXPECT_EQ(Tavrel("controls", data).err,
            "tavrel: usage: tavrel controls register|unregister [LIBRARY...] | list\n");
}

}  // namespace
}  // namespace tavrel::test
