// The four server entry points of libloggerlink.so.
#include "component/server_entry.h"
#include "control/loggerlink_ctrl.h"
#include "loggerlink/loggerlink.h"

TV_SERVER_ENTRY_POINTS(tv::loggerlink::LoggerlinkModule)
