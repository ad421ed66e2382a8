// The controls tavrel ships with, and their creation by ProgID as a script
// host does it: a ProgID that is not registered yet gets the shipped
// controls registered first, as an installer would.
#ifndef TAVREL_CONTROLS_HOST_H
#define TAVREL_CONTROLS_HOST_H

#include <string>
#include <vector>

#include "component/host.h"

namespace tavrel {

// Paths of the shipped control libraries that exist beside this program
// (in the library folder of its build or installation).
std::vector<std::string> ShippedControlLibraries();

// Registers each library (the shipped ones when `libraries` is empty), or
// unregisters it; false with a one-line reason in *error at the first that
// fails. *done receives the libraries handled.
bool RegisterControls(const std::vector<std::string>& libraries, bool unregister,
                      std::vector<std::string>* done, std::string* error);

// Creates a control by ProgID; when the ProgID is not registered (or its
// library is gone), registers the shipped controls and tries once more.
// An empty handle with a one-line reason in *error when it cannot.
tv::component::ControlRef CreateShippedControl(const char* progId, std::string* error);

// The registry file in force.
std::string RegistryFile();

}  // namespace tavrel

#endif
