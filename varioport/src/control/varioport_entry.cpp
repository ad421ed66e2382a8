// The four server entry points of libvarioport.so, as the component server
// provides them.
#include "component/server_entry.h"
#include "control/varioport_ctrl.h"
#include "varioport/varioport.h"

TV_SERVER_ENTRY_POINTS(tv::varioport::VarioportModule)
