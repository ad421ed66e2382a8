/* A host of the Loggerlink control written in C: it registers the control's
 * library in a registry file of its own, creates the control by its ProgID,
 * checks its answers and their types, and downloads the log of the
 * simulated logger (started as a program on a pseudo-terminal) while it
 * counts the Receiving events. Prints "N passed, N failed".
 *
 * usage: loggerlink_c_host LIBRARY SIMULATOR */
#define _POSIX_C_SOURCE 200809L
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "loggerlink/loggerlink.h"

enum { kPort = 9 }; /* the port number the simulator's terminal is mapped to */

static int passed, failed;

static void Check(int ok, const char* what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    fprintf(stderr, "FAILED: %s (%s)\n", what, ComponentLastError());
  }
}

struct Progress {
  int events;
  int32_t last;
  int32_t total;
  int inOrder;
};

static void OnEvent(void* user, int32_t dispid, const TvVariant* args, int32_t argCount) {
  struct Progress* p = (struct Progress*)user;
  if (dispid != LOGGERLINK_DISPID_Receiving || argCount != 2 || args[0].vt != TV_VT_I4) return;
  p->inOrder = p->inOrder && args[0].lVal >= p->last;
  p->last = args[0].lVal;
  p->total = args[1].lVal;
  ++p->events;
}

/* Calls a method by name; the result is left in *result (may be NULL). */
static TvResult Call(TvControl* c, const char* name, const TvVariant* args, int32_t n,
                     TvVariant* result) {
  int32_t dispid = 0;
  TvResult r = ControlGetIDOfName(c, name, &dispid);
  if (result) VariantInit(result);
  return r != TV_S_OK ? r : ControlInvoke(c, dispid, args, n, result, NULL);
}

static TvVariant Long(int32_t v) {
  TvVariant x;
  x.vt = TV_VT_I4;
  x.lVal = v;
  return x;
}

static TvVariant Short(int16_t v) {
  TvVariant x;
  x.vt = TV_VT_I2;
  x.iVal = v;
  return x;
}

static int32_t CallLong(TvControl* c, const char* name) {
  TvVariant r;
  return Call(c, name, NULL, 0, &r) == TV_S_OK && r.vt == TV_VT_I4 ? r.lVal : -12345;
}

/* Writes a flight of kFixes fixes as an IGC file: one a second from
 * 10:00:00 UTC on 2026-07-14, moving north-east and climbing. */
enum { kFixes = 30 };
static int WriteFlight(const char* path) {
  FILE* f = fopen(path, "w");
  int i;
  if (!f) return 0;
  fputs("AXXX001\r\nHFDTE140726\r\n", f);
  for (i = 0; i < kFixes; ++i) {
    fprintf(f, "B1000%02d4712%03dN00812%03dEA%05d%05d\r\n", i, 100 + i, 200 + 2 * i, 1000 + i,
            1000 + i);
  }
  return fclose(f) == 0;
}

/* Starts the simulator with its input on a pipe (closing it ends the
 * simulator) and reads the device path it prints. */
static pid_t StartSimulator(const char* program, const char* igc, char* device, size_t cap,
                            int* input) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[1]);
    close(out[0]);
    execl(program, program, "--igc", igc, (char*)NULL);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  *input = in[1];
  FILE* lines = fdopen(out[0], "r");
  if (!lines || !fgets(device, (int)cap, lines)) return -1;
  device[strcspn(device, "\n")] = '\0';
  fclose(lines);
  return pid;
}

static void Exercise(TvControl* c) {
  const TvClassInfo* info = ControlGetClassInfo(c);
  TvVariant args[5], r;
  double lat = 1, lon = 1, alt = 1;
  int32_t ts = 1;
  char text[64];
  struct Progress progress = {0, 0, 0, 1};
  uint32_t cookie = 0;

  Check(info && info->dispatch->methodCount == LOGGERLINK_DISPID_getSectorsWhole &&
            !strcmp(info->progId, LOGGERLINK_PROGID),
        "class information");

  /* Before any download: zeros, empty names, -1 on the closed port. */
  Check(LOGGERLINK_NO_FRAME == -1 && LOGGERLINK_NAK == -2 && LOGGERLINK_NO_REPLY == -3,
        "published result codes");
  Check(CallLong(c, "GetDeviceID") == LOGGERLINK_NO_FRAME, "GetDeviceID on a closed port");
  args[0] = Long(-1);
  args[1].vt = TV_VT_R8 | TV_VT_BYREF;
  args[1].pdblVal = &lat;
  args[2].vt = TV_VT_R8 | TV_VT_BYREF;
  args[2].pdblVal = &lon;
  args[3].vt = TV_VT_R8 | TV_VT_BYREF;
  args[3].pdblVal = &alt;
  args[4].vt = TV_VT_I4 | TV_VT_BYREF;
  args[4].plVal = &ts;
  Check(Call(c, "getTrackData", args, 5, &r) == TV_S_OK && r.vt == TV_VT_EMPTY && lat == 0 &&
            lon == 0 && alt == 0 && ts == 0,
        "getTrackData(-1) gives zeros");
  args[0] = Long(0);
  Check(Call(c, "getTrackNameStr", args, 1, &r) == TV_S_OK && r.vt == TV_VT_BSTR &&
            OleStrLen(r.bstrVal) == 0,
        "getTrackNameStr before a download is empty");
  VariantClear(&r);
  Check(Call(c, "getTrackData", args, 1, &r) == TV_DISP_E_BADPARAMCOUNT, "wrong count");

  /* A download from the simulator, at one of the published download speeds. */
  static const long kDownloadBauds[] = LOGGERLINK_DOWNLOAD_BAUDS;
  Check(sizeof kDownloadBauds / sizeof kDownloadBauds[0] == 7 && kDownloadBauds[5] == 115200 &&
            kDownloadBauds[3] == LOGGERLINK_COMMAND_BAUD,
        "published download speeds");
  Check(ControlAdvise(c, OnEvent, &progress, &cookie) == TV_S_OK, "advise");
  args[0] = Short(kPort);
  args[1] = Long(115200); /* downloads switch to this speed and back */
  Check(Call(c, "OpenPort", args, 2, &r) == TV_S_OK && r.vt == TV_VT_BOOL &&
            r.boolVal == TV_VARIANT_TRUE,
        "OpenPort");
  Check(CallLong(c, "GetDeviceID") == 128, "GetDeviceID");
  const int32_t points = CallLong(c, "download");
  Check(points == kFixes && CallLong(c, "getTrackCount") == points, "download");
  Check(CallLong(c, "getSectorsAsked") > 0 &&
            CallLong(c, "getSectorsWhole") == CallLong(c, "getSectorsAsked"),
        "every sector asked for arrived whole");
  Check(progress.events > 0 && progress.inOrder && progress.last == progress.total &&
            progress.total % LOGGERLINK_POINTS_PER_SECTOR == 0,
        "Receiving per block, up to the total");
  args[0] = Long(0);
  args[1].vt = TV_VT_R8 | TV_VT_BYREF;
  args[1].pdblVal = &lat;
  Check(Call(c, "getTrackData", args, 5, NULL) == TV_S_OK && lat > -90 && lat < 90 && lat != 0 &&
            ts > 0,
        "first point");
  Check(Call(c, "getTrackNameStr", args, 1, &r) == TV_S_OK &&
            OleStrToUtf8(r.bstrVal, text, sizeof text) == 25 && text[24] == '\n',
        "time text of the first point");
  VariantClear(&r);
  Check(Call(c, "ClosePort", NULL, 0, &r) == TV_S_OK && r.boolVal == TV_VARIANT_TRUE, "ClosePort");
  Check(ControlUnadvise(c, cookie) == TV_S_OK, "unadvise");
}

int main(int argc, char** argv) {
  char folder[] = "/tmp/loggerlink_c_hostXXXXXX";
  char registry[64], flight[64], device[256];
  TvControl* control = NULL;
  int input = -1;
  pid_t simulator;

  if (argc != 3 || !mkdtemp(folder)) return 2;
  snprintf(registry, sizeof registry, "%s/components.reg", folder);
  snprintf(flight, sizeof flight, "%s/flight.igc", folder);
  ComponentSetRegistryPath(registry);
  if (!WriteFlight(flight)) return 2;
  simulator = StartSimulator(argv[2], flight, device, sizeof device, &input);
  if (simulator <= 0) return 2;
  PlatformSetSerialDevice(kPort, device);

  Check(ComponentRegisterLibrary(argv[1]) == TV_S_OK, "register");
  Check(CreateControl(LOGGERLINK_PROGID, &control) == TV_S_OK, "create by ProgID");
  if (control) {
    Exercise(control);
    Check(ControlRelease(control) == 0, "release");
  }
  Check(ComponentUnregisterLibrary(argv[1]) == TV_S_OK, "unregister");

  close(input); /* ends the simulator */
  waitpid(simulator, NULL, 0);
  unlink(flight);
  unlink(registry);
  strcat(registry, ".lock");
  unlink(registry);
  rmdir(folder);
  printf("%d passed, %d failed\n", passed, failed);
  return failed ? 1 : 0;
}
