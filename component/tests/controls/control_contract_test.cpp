// What every control library promises a host that knows only its ProgID,
// checked for both controls from one table: its registration in the
// registry file and back, its server entry points and class factories, its
// face, and its property page.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "component/component.h"
#include "component/host.h"
#include "loggerlink/loggerlink.h"
#include "tv/painted_surface.h"
#include "tv/testsupport.h"
#include "varioport/varioport.h"

namespace {

using tv::test::kHostColour;
using Surface = tv::test::PaintedSurface;

// A pixel of a control's face: its place in the 31 x 31 bitmap and colour.
struct Landmark {
  // A position inside the 31 x 31 face, each coordinate from 0 to 30, and the colour in the 32-bit
  // form that Surface::At returns.
  int x, y;
  uint32_t colour;
};

// One row per control library. The strings are the exact texts registration is expected to write
// and read back, so a change to a control's records must be mirrored here.
struct ControlCase {
  const char* name;  // as it stands in its registry records
  const char* library;
  const char* progId;
  const char* pageProgId;
  const char* clsid;
  const char* pageClsid;
  const char* libid;
  const char* version;
  const char* typeName;
  const char* pageTypeName;
  const char* typeLibHelp;
  const char* miscStatus;  // decimal, as recorded
  const char* dispatchName;
  const char* eventsName;
  std::vector<Landmark> face;
};

// The table is a function-local static, built once on first use and shared by every test.
const std::vector<ControlCase>& Controls() {
  static const std::vector<ControlCase> controls = {
      {"Loggerlink",
       LOGGERLINK_LIBRARY,
       LOGGERLINK_PROGID,
       LOGGERLINK_PROPPAGE_PROGID,
       "{4B6B1E95-C6B7-4380-A014-C7DCE6FCA173}",
       "{A79A6BCC-278B-4ECB-96C4-28BB4676B817}",
       "{6EF0E877-B7CB-447E-B72B-0F80D9947BA8}",
       "1.0",
       "Loggerlink Control",
       "Loggerlink Property Page",
       "Loggerlink ActiveX Control module",
       "131217",  // 0x20091
       "_DLoggerlink",
       "_DLoggerlinkEvents",
       // Background corner, antenna tip, screen, track, outline.
       {{0, 0, 0xFFC0C0C0u},
        {21, 0, 0xFFF0C020u},
        {9, 11, 0xFFF4F4F4u},
        {9, 19, 0xFF1E9E3Cu},
        {5, 7, 0xFF202020u}}},
      {"Varioport",
       VARIOPORT_LIBRARY,
       VARIOPORT_PROGID,
       VARIOPORT_PROPPAGE_PROGID,
       "{99DE78F5-4BC6-4EF6-B7DD-1A80FA35A78B}",
       "{1FDCC411-3860-4D75-BAE1-590258537D67}",
       "{1940359D-A684-4988-9028-73654AAC87EA}",
       "1.1",
       "Varioport Control",
       "Varioport Property Page",
       "Varioport ActiveX Control module",
       "132497",  // 0x20591
       "_DVarioport",
       "_DVarioportEvents",
       // Background corner, display, the climb arrow's tip, a button, outline.
       {{0, 0, 0xFFC0C0C0u},
        {9, 6, 0xFFB8D8A8u},
        {15, 7, 0xFF101010u},
        {9, 21, 0xFFF0C020u},
        {5, 5, 0xFF202020u}}},
  };
  return controls;
}

// Registration records the library under its resolved absolute path. This helper gives that path,
// or "" when realpath fails, so the comparisons that use it then fail.
std::string RealPath(const char* path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) ? resolved : "";
}

class ControlContract : public ::testing::Test {
 protected:
  // Each test gets a registry file of its own in a temporary folder. TearDown unloads unused
  // libraries before restoring the default path (nullptr).
  void SetUp() override { ComponentSetRegistryPath(registry_.c_str()); }
  void TearDown() override {
    ComponentFreeUnusedLibraries();
    ComponentSetRegistryPath(nullptr);
  }
  // A new object of the class registered under progId.
  tv::component::ControlRef Create(const char* progId) {
    // The code starts as a failure, so the expectation also fails if Create leaves it untouched.
    TvResult code = TV_E_FAIL;
    tv::component::ControlRef object = tv::component::Create(progId, &code);
    EXPECT_EQ(code, TV_S_OK) << ComponentLastError();
    return object;
  }
  tv::test::TempDir dir_;
  std::string registry_ = dir_.file("components.reg");
};

TEST_F(ControlContract, RegistrationRoundTripsThroughTheRegistryFile) {
  for (const ControlCase& c : Controls()) {
    SCOPED_TRACE(c.name);
    // Compared below with the class record's library and with the ToolboxBitmap32 and 409\linux
    // records written in the file.
    const std::string library = RealPath(c.library);
    ASSERT_EQ(ComponentRegisterLibrary(c.library), TV_S_OK) << ComponentLastError();
    TvClassRecord r{};
    // The control's record must have isControl 1, and its property page's record below must have
    // 0.
    ASSERT_EQ(ComponentFindClass(c.progId, &r), TV_S_OK);
    EXPECT_STREQ(r.clsid, c.clsid);
    EXPECT_STREQ(r.typeName, c.typeName);
    EXPECT_STREQ(r.threadingModel, "Apartment");
    EXPECT_STREQ(r.typeLib, c.libid);
    EXPECT_STREQ(r.version, c.version);
    EXPECT_EQ(r.isControl, 1);
    EXPECT_EQ(r.library, library);
    ASSERT_EQ(ComponentFindClass(c.pageProgId, &r), TV_S_OK);
    EXPECT_STREQ(r.clsid, c.pageClsid);
    EXPECT_STREQ(r.typeName, c.pageTypeName);
    EXPECT_STREQ(r.threadingModel, "Apartment");
    EXPECT_EQ(r.isControl, 0);

    // Records are searched as substrings of the saved text, so the section header, the @="..."
    // form and the line feeds must all match exactly.
    const std::string text = tv::test::ReadFile(registry_);
    const std::string cls = std::string("[CLSID\\") + c.clsid;
    const std::string lib = std::string("[TypeLib\\") + c.libid + "\\" + c.version;
    // The dispatch and events interface names are checked only as default-value lines somewhere in
    // the file, not under a particular key.
    for (const std::string& record : {
             cls + "\\MiscStatus\\1]\n@=\"" + c.miscStatus + "\"\n",
             cls + "\\ToolboxBitmap32]\n@=\"" + library + ", 1\"\n",
             cls + "\\Control]\n",
             lib + "]\n@=\"" + c.typeLibHelp + "\"\n",
             lib + "\\409\\linux]\n@=\"" + library + "\"\n",
             lib + "\\HELPDIR]\n",
             "@=\"" + std::string(c.dispatchName) + "\"\n",
             "@=\"" + std::string(c.eventsName) + "\"\n",
         }) {
      EXPECT_NE(text.find(record), std::string::npos) << record;
    }

    ASSERT_EQ(ComponentUnregisterLibrary(c.library), TV_S_OK);
    // The file held only this control's classes, so none may remain after unregistering.
    EXPECT_EQ(ComponentClassCount(), 0);
    // Not even the control's name may remain anywhere in the file, for example in a type name or
    // help text.
    EXPECT_EQ(tv::test::ReadFile(registry_).find(c.name), std::string::npos);
    TvControl* control = nullptr;
    EXPECT_EQ(CreateControl(c.progId, &control), TV_REGDB_E_CLASSNOTREG);
    EXPECT_EQ(control, nullptr);
    // A second unregister finds nothing to remove and fails at the type library.
    EXPECT_EQ(ComponentUnregisterLibrary(c.library), TV_SELFREG_E_TYPELIB);
    // Registering again writes the same records.
    ASSERT_EQ(ComponentRegisterLibrary(c.library), TV_S_OK);
    // Byte for byte the same file as the first registration wrote.
    EXPECT_EQ(tv::test::ReadFile(registry_), text);
    ASSERT_EQ(ComponentUnregisterLibrary(c.library), TV_S_OK);
  }
}

TEST_F(ControlContract, RegistrationFailsAtTheTypeLibraryWhereNothingCanBeWritten) {
  // With a folder where the file should be, the registry can be neither read nor written. Both
  // directions must then fail with the type-library error.
  ASSERT_EQ(mkdir(registry_.c_str(), 0755), 0);  // a folder in the file's place
  for (const ControlCase& c : Controls()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ComponentRegisterLibrary(c.library), TV_SELFREG_E_TYPELIB);
    EXPECT_EQ(ComponentUnregisterLibrary(c.library), TV_SELFREG_E_TYPELIB);
  }
}

TEST_F(ControlContract, ServerServesBothClassesAndUnloadsWhenUnused) {
  for (const ControlCase& c : Controls()) {
    SCOPED_TRACE(c.name);
    // Loads the library directly and calls its entry points without going through the registry.
    void* library = dlopen(c.library, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto canUnload = reinterpret_cast<TvDllCanUnloadNowFn>(dlsym(library, "DllCanUnloadNow"));
    const auto getClassObject =
        reinterpret_cast<TvDllGetClassObjectFn>(dlsym(library, "DllGetClassObject"));
    ASSERT_TRUE(canUnload && getClassObject);
    // No factory or object exists yet, so the library reports that it can be unloaded.
    EXPECT_EQ(canUnload(), TV_S_OK);
    const std::pair<const char*, const char*> classes[] = {{c.clsid, c.progId},
                                                           {c.pageClsid, c.pageProgId}};
    for (const auto& [clsidText, progId] : classes) {
      TvGuid clsid{};
      ASSERT_TRUE(GuidFromText(clsidText, &clsid));
      void* object = nullptr;
      ASSERT_EQ(getClassObject(&clsid, &TV_IID_IClassFactory, &object), TV_S_OK);
      auto* factory = static_cast<TvClassFactory*>(object);
      EXPECT_EQ(canUnload(), TV_S_FALSE);  // the factory keeps it
      TvControl* created = nullptr;
      ASSERT_EQ(factory->vtbl->CreateInstance(factory, &created), TV_S_OK);
      factory->vtbl->Release(factory);
      EXPECT_STREQ(ControlGetClassInfo(created)->progId, progId);
      EXPECT_EQ(canUnload(), TV_S_FALSE);  // the object keeps it
      ControlRelease(created);
      EXPECT_EQ(canUnload(), TV_S_OK);
    }
    // This GUID matches neither of the library's classes; the factory pointer must stay null for
    // it.
    const TvGuid other = {1, 2, 3, {4}};
    void* object = nullptr;
    EXPECT_EQ(getClassObject(&other, &TV_IID_IClassFactory, &object), TV_CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    dlclose(library);
  }
}

TEST_F(ControlContract, FaceIsA31PixelBitmapCopiedToTheTopLeftOfTheArea) {
  constexpr int kFace = 31;
  for (const ControlCase& c : Controls()) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ComponentRegisterLibrary(c.library), TV_S_OK);
    {
      tv::component::ControlRef control = Create(c.progId);
      ASSERT_TRUE(control);
      Surface alone(kFace, kFace);
      // Drawing into a surface exactly the face's size gives the reference pixels for the larger
      // area below.
      ASSERT_EQ(ControlDraw(control.get(), alone.cr(), 0, 0, kFace, kFace), TV_S_OK);
      for (const Landmark& l : c.face) {
        EXPECT_EQ(alone.At(l.x, l.y), l.colour) << l.x << "," << l.y;
      }
      // An area larger than the face: only its top-left 31 x 31 pixels
      // change, to those of the face.
      Surface s(60, 50);
      // The area starts at (10, 5) and reaches past column 40 and row 35. Only columns 10 to 40
      // and rows 5 to 35 may change, so a pixel such as (41, 5) must keep the host colour.
      ASSERT_EQ(ControlDraw(control.get(), s.cr(), 10, 5, 45, 40), TV_S_OK);
      for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
          const bool inFace = x >= 10 && x < 10 + kFace && y >= 5 && y < 5 + kFace;
          // Subtracting the area's origin maps a pixel back onto the same pixel of the reference
          // face.
          const uint32_t expected = inFace ? alone.At(x - 10, y - 5) : kHostColour;
          // ASSERT ends the test at the first wrong pixel instead of reporting every one of the
          // 3000.
          ASSERT_EQ(s.At(x, y), expected) << x << "," << y;
        }
      }
    }
    ASSERT_EQ(ComponentUnregisterLibrary(c.library), TV_S_OK);
  }
}

TEST_F(ControlContract, PropertyPageShowsItsPlaceholderTextInsideItsArea) {
  for (const ControlCase& c : Controls()) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ComponentRegisterLibrary(c.library), TV_S_OK);
    {
      tv::component::ControlRef page = Create(c.pageProgId);
      ASSERT_TRUE(page);
      // Both controls' pages must report the caption "General".
      EXPECT_STREQ(ControlGetClassInfo(page.get())->caption, "General");
      Surface s(400, 60);
      cairo_set_source_rgb(s.cr(), 0, 0, 0);
      // The page's area begins at row 20, so rows 0 to 19 must stay the host colour.
      ASSERT_EQ(ControlDraw(page.get(), s.cr(), 0, 20, 400, 40), TV_S_OK);
      int inked = 0;
      for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 400; ++x) {
          // Any pixel that differs from the host colour counts as ink.
          if (s.At(x, y) == kHostColour) continue;
          ++inked;
          EXPECT_GE(y, 20) << "ink above the page's area";
        }
      }
      // More than 100 inked pixels shows that text was drawn and not just a stray mark.
      EXPECT_GT(inked, 100);
    }
    ASSERT_EQ(ComponentUnregisterLibrary(c.library), TV_S_OK);
  }
}

}  // namespace
