/*
 * Finds the shipped control libraries beside the running program, registers or unregisters them
 * through the component layer, and creates controls by ProgID. When a ProgID is unknown or its
 * library is missing, CreateShippedControl registers the shipped libraries and retries once.
 * Failures become one-line reasons, which Why builds from the component layer's error text and its
 * last detail.
 */
#include "host/devices/controls_host.h"

#include <unistd.h>

#include <filesystem>

namespace tavrel {
namespace {

namespace fs = std::filesystem;

// The control libraries built and installed with tavrel.
constexpr const char* kShippedLibraries[] = {"libloggerlink.so", "libvarioport.so"};

// Folders where the shipped libraries lie, relative to this program's: the
// installation's library folder, then the build tree's.
std::vector<fs::path> ControlFolders() {
  std::error_code ec;
  // The executable's path is read from /proc/self/exe; when that fails, no folder is searched and
  // no shipped library is found.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path bin = exe.parent_path();
  // The order counts: ShippedControlLibraries stops at the first folder in which it finds any
  // library, so the installation's folder wins over the build tree's.
  return {bin / TAVREL_CONTROLS_DIR, bin / ".." / "lib"};
}

std::string Why(TvResult code) {
  const std::string detail = ComponentLastError();
  return std::string(ComponentErrorText(code)) + (detail.empty() ? "" : " (" + detail + ")");
}

}  // namespace

std::vector<std::string> ShippedControlLibraries() {
  std::vector<std::string> found;
  for (const fs::path& folder : ControlFolders()) {
    for (const char* name : kShippedLibraries) {
      std::error_code ec;
      const fs::path library = fs::weakly_canonical(folder / name, ec);
      // A library is left out when its path cannot be resolved or the file does not exist.
      if (ec || !fs::exists(library, ec)) continue;
      bool known = false;
      for (const std::string& f : found) known = known || f == library.string();
      if (!known) found.push_back(library.string());
    }
    if (!found.empty()) break;  // the first folder that has them
  }
  return found;
}

bool RegisterControls(const std::vector<std::string>& libraries, bool unregister,
                      std::vector<std::string>* done, std::string* error) {
  // An empty list means the shipped libraries, so registering them and registering an explicit
  // list share this loop.
  const std::vector<std::string> list = libraries.empty() ? ShippedControlLibraries() : libraries;
  if (list.empty()) {
    *error = "no control libraries found beside this program";
    return false;
  }
  for (const std::string& library : list) {
    const TvResult r = unregister ? ComponentUnregisterLibrary(library.c_str())
                                  : ComponentRegisterLibrary(library.c_str());
    if (r != TV_S_OK) {
      *error = std::string("cannot ") + (unregister ? "unregister '" : "register '") + library +
               "': " + Why(r);
      return false;
    }
    // When a later library fails, *done keeps those already handled before it.
    if (done) done->push_back(library);
  }
  return true;
}

tv::component::ControlRef CreateShippedControl(const char* progId, std::string* error) {
  TvResult r = TV_E_FAIL;
  tv::component::ControlRef control = tv::component::Create(progId, &r);
  // Only these two results lead to registration; any other failure of the first Create is reported
  // at once below.
  if (r == TV_REGDB_E_CLASSNOTREG || r == TV_CO_E_DLLNOTFOUND) {
    std::string why;
    if (!RegisterControls({}, false, nullptr, &why)) {
      *error = std::string("cannot create ") + progId + ": it is not registered and " + why;
      return {};
    }
    control = tv::component::Create(progId, &r);
  }
  // After a retry, the result reported here is the second Create's.
  if (r != TV_S_OK) *error = std::string("cannot create ") + progId + ": " + Why(r);
  return control;
}

std::string RegistryFile() {
  char path[4096];
  // A negative answer from ComponentGetRegistryPath gives an empty string.
  return ComponentGetRegistryPath(path, sizeof path) >= 0 ? path : "";
}

}  // namespace tavrel
