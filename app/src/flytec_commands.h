// tavrel download flytec, reached through the download command.
#ifndef TAVREL_FLYTEC_COMMANDS_H
#define TAVREL_FLYTEC_COMMANDS_H

#include "command.h"

namespace tavrel {

// Runs "download flytec" with the arguments after "flytec"; the exit status.
int DownloadFlytec(Args args);

}  // namespace tavrel

#endif
