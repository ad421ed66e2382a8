// The probe control library's four server entry points, as the component
// server provides them.
#include "component/server_entry.h"
#include "probe_control.h"

TV_SERVER_ENTRY_POINTS(probe::TheModule)
