// The component exports and the controls' methods while one allocation is
// refused: the N-th of the call, for every N up to the number the call makes.
// Each call either reports failure and leaves the registry file byte for
// byte as it was, or succeeds and leaves the file complete: what the same
// call writes when nothing is refused.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "component/component.h"
#include "component/host.h"
#include "loggerlink/loggerlink.h"
#include "tv/failing_allocator.h"
#include "tv/testsupport.h"
#include "varioport/varioport.h"

namespace {

using tv::component::Variant;
using tv::test::AllocationRefused;
using tv::test::StartCounting;
using tv::test::StopCounting;

// The type and value of a method's result.
std::string Describe(const Variant& v) {
  return std::to_string(v.type()) + ":" +
         (v.type() == TV_VT_BSTR ? v.AsText() : std::to_string(v.AsLong()));
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A control library, loaded for the whole test, and its entry points.
struct Server {
  explicit Server(const char* path) : path(path), handle(dlopen(path, RTLD_NOW)) {
    EXPECT_NE(handle, nullptr) << dlerror();
    registerServer = reinterpret_cast<TvDllRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
    unregisterServer =
        reinterpret_cast<TvDllRegisterServerFn>(dlsym(handle, "DllUnregisterServer"));
  }
  const char* path;
  void* handle;
  TvDllRegisterServerFn registerServer = nullptr;
  TvDllRegisterServerFn unregisterServer = nullptr;
};

class RegistryAllocTest : public ::testing::Test {
 protected:
  RegistryAllocTest() {
    ComponentSetRegistryPath(registry.c_str());
    EXPECT_EQ(loggerlink.registerServer(), TV_S_OK);
    loggerlinkOnly = ReadAll(registry);
    EXPECT_EQ(varioport.registerServer(), TV_S_OK);
    both = ReadAll(registry);
  }
  ~RegistryAllocTest() override { ComponentSetRegistryPath(nullptr); }

  // Runs `call` from the file `before` with each allocation refused in
  // turn; `after` is the file a successful call leaves.
  // `checkSuccess` runs after each successful call, outside the counting.
  // Returns how many of the calls failed.
  long ExpectWholeOrUntouched(const std::string& before, const std::string& after,
                              const std::function<bool()>& call,
                              const std::function<void()>& checkSuccess = {}) {
    long failures = 0;
    for (long n = 1;; ++n) {
      WriteAll(registry, before);
      StartCounting(n);
      const bool ok = call();
      const bool refused = AllocationRefused();
      StopCounting();
      if (ok && checkSuccess) checkSuccess();
      if (!refused) {
        EXPECT_TRUE(ok) << "nothing refused, and yet it failed";
        EXPECT_EQ(ReadAll(registry), after);
        break;
      }
      failures += ok ? 0 : 1;
      const std::string now = ReadAll(registry);
      // The files are long: only their sizes are shown.
      if (ok) {
        EXPECT_TRUE(now == after) << "allocation " << n << " refused: success, but " << now.size()
                                  << " of " << after.size() << " bytes";
      } else {
        EXPECT_TRUE(now == before) << "allocation " << n << " refused: failure, but " << now.size()
                                   << " bytes where " << before.size() << " were";
      }
      if (now != (ok ? after : before)) break;
    }
    return failures;
  }

  tv::test::TempDir dir;
  std::string registry = dir.file("components.reg");
  Server loggerlink{LOGGERLINK_LIBRARY};
  Server varioport{VARIOPORT_LIBRARY};
  std::string loggerlinkOnly;
  std::string both;
};

TEST_F(RegistryAllocTest, RegistrationLeavesTheFileWholeOrAsItWas) {
  struct Case {
    const char* name;
    const std::string& before;
    const std::string& after;
    std::function<bool()> call;
  } cases[] = {
      {"register beside the other control", loggerlinkOnly, both,
       [&] { return varioport.registerServer() == TV_S_OK; }},
      {"register by library path", loggerlinkOnly, both,
       [&] { return ComponentRegisterLibrary(varioport.path) == TV_S_OK; }},
      {"register again", both, both, [&] { return varioport.registerServer() == TV_S_OK; }},
      {"unregister", both, loggerlinkOnly, [&] { return varioport.unregisterServer() == TV_S_OK; }},
      {"unregister by library path", both, loggerlinkOnly,
       [&] { return ComponentUnregisterLibrary(varioport.path) == TV_S_OK; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(ExpectWholeOrUntouched(c.before, c.after, c.call), 0);
  }
}

TEST_F(RegistryAllocTest, CreatingAControlNeverChangesTheFile) {
  for (const char* progId : {VARIOPORT_PROGID, LOGGERLINK_PROGID}) {
    SCOPED_TRACE(progId);
    ExpectWholeOrUntouched(both, both, [&] {
      TvControl* control = nullptr;
      const TvResult r = CreateControl(progId, &control);
      if (control) ControlRelease(control);
      return r == TV_S_OK && control != nullptr;
    });
  }
  ComponentFreeUnusedLibraries();
}

// Methods that make strings or read the closed port: each fails or gives
// the answer it gives when nothing is refused.
TEST_F(RegistryAllocTest, ControlMethodsFailOrAnswerAsUsual) {
  const std::vector<TvVariant> none;
  const std::vector<TvVariant> first = {Variant(int32_t{0}).value()};
  struct Case {
    const char* progId;
    const char* method;
    const std::vector<TvVariant>& args;
  } cases[] = {
      {VARIOPORT_PROGID, "getTrackNameStr", none},   {VARIOPORT_PROGID, "downloadFlightList", none},
      {VARIOPORT_PROGID, "downloadWaypoint", none},  {VARIOPORT_PROGID, "getAnswerState", none},
      {LOGGERLINK_PROGID, "getTrackNameStr", first}, {LOGGERLINK_PROGID, "getPoiNameStr", first},
      {LOGGERLINK_PROGID, "GetDeviceID", none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.progId) + " " + c.method);
    TvControl* control = nullptr;
    ASSERT_EQ(CreateControl(c.progId, &control), TV_S_OK);
    int32_t dispid = 0;
    ASSERT_EQ(ControlGetIDOfName(control, c.method, &dispid), TV_S_OK);
    Variant good;
    ASSERT_EQ(ControlInvoke(control, dispid, c.args.data(), static_cast<int32_t>(c.args.size()),
                            good.get(), nullptr),
              TV_S_OK);
    Variant last;
    ExpectWholeOrUntouched(
        both, both,
        [&] {
          VariantClear(last.get());
          return ControlInvoke(control, dispid, c.args.data(), static_cast<int32_t>(c.args.size()),
                               last.get(), nullptr) == TV_S_OK;
        },
        [&] { EXPECT_EQ(Describe(last), Describe(good)); });
    ControlRelease(control);
  }
  ComponentFreeUnusedLibraries();
}

}  // namespace
