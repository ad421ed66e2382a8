/* A host written in C: registers the probe control's library in a registry
 * file of its own, creates the control by its ProgID, calls it by name with
 * variants and receives its events. Prints "N passed, N failed". */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "component/component.h"

/* Running tallies of Check outcomes; main prints them at the end and exits with 1 when any check
   failed. */
static int passed, failed;

/* On failure, prints the check's label and ComponentLastError to stderr, so a broken step shows
   the component's own explanation. */
static void Check(int ok, const char* what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    fprintf(stderr, "FAILED: %s (%s)\n", what, ComponentLastError());
  }
}

/* Event sink given to ControlAdvise, with user pointing at main's tick counter. It counts an event
   only when it has dispid 1, two arguments and a first argument that is a long one above the count
   so far. Count(5) therefore reaches 5 only if ticks 1 to 5 arrive in order. */
static void CountTicks(void* user, int32_t dispid, const TvVariant* args, int32_t argCount) {
  int* ticks = (int*)user;
  if (dispid == 1 && argCount == 2 && args[0].vt == TV_VT_I4 && args[0].lVal == *ticks + 1) {
    ++*ticks;
  }
}

/* Looks the name up and invokes the DISPID it gives. A failed lookup's code is returned without
   invoking, and no argument-error index is asked for. */
static TvResult CallByName(TvControl* c, const char* name, const TvVariant* args, int32_t n,
                           TvVariant* result) {
  int32_t dispid = 0;
  TvResult r = ControlGetIDOfName(c, name, &dispid);
  return r != TV_S_OK ? r : ControlInvoke(c, dispid, args, n, result, NULL);
}

int main(int argc, char** argv) {
  /* mkdtemp overwrites the XXXXXX in place, so the name must be a writable array rather than a
     string literal pointer. */
  char folder[] = "/tmp/probe_c_hostXXXXXX";
  /* The folder name is 23 characters, "/components.reg" adds 15 and ".lock" later adds 5. That
     makes 43 plus the terminator, well inside 64. */
  char registry[64];
  TvControl* control = NULL;
  TvVariant args[2], result;
  int ticks = 0;
  uint32_t cookie = 0;
  char text[64];

  /* Exits with 2 for a missing library argument or an unmade folder, apart from the 1 that failed
     checks give. */
  if (argc != 2 || !mkdtemp(folder)) return 2;
  snprintf(registry, sizeof registry, "%s/components.reg", folder);
  ComponentSetRegistryPath(registry);

  Check(ComponentRegisterLibrary(argv[1]) == TV_S_OK, "register");
  Check(CreateControl("PROBE.ProbeCtrl.1", &control) == TV_S_OK, "create by ProgID");
  if (control) {
    VariantInit(&result);
    args[0].vt = TV_VT_I4;
    args[0].lVal = 40;
    /* Add's second parameter is a short, so 40 + 2 must come back as the long 42. */
    args[1].vt = TV_VT_I2;
    args[1].iVal = 2;
    Check(CallByName(control, "Add", args, 2, &result) == TV_S_OK && result.vt == TV_VT_I4 &&
              result.lVal == 42,
          "Add");
    /* The same array is passed with a count of 1, and the call must fail on the count alone. */
    Check(CallByName(control, "Add", args, 1, &result) == TV_DISP_E_BADPARAMCOUNT, "wrong count");

    args[0].vt = TV_VT_BSTR;
    /* This string belongs to the host and is freed by the VariantClear below, after Greet has read
       it. */
    args[0].bstrVal = OleStrFromAnsi("C", 1);
    Check(CallByName(control, "Greet", args, 1, &result) == TV_S_OK && result.vt == TV_VT_BSTR &&
              OleStrToUtf8(result.bstrVal, text, sizeof text) > 0 && !strcmp(text, "Hello, C"),
          "Greet");
    VariantClear(&result);
    VariantClear(&args[0]);

    Check(ControlAdvise(control, CountTicks, &ticks, &cookie) == TV_S_OK, "advise");
    args[0].vt = TV_VT_I4;
    args[0].lVal = 5;
    /* ticks is read as soon as Count returns, so the five events must have been delivered during
       the call. */
    Check(CallByName(control, "Count", args, 1, NULL) == TV_S_OK && ticks == 5, "events");
    Check(ControlUnadvise(control, cookie) == TV_S_OK, "unadvise");
    /* ControlRelease returns the references left, and 0 means this host held the last one. */
    Check(ControlRelease(control) == 0, "release");
  }
  Check(ComponentUnregisterLibrary(argv[1]) == TV_S_OK, "unregister");
  Check(CreateControl("PROBE.ProbeCtrl.1", &control) == TV_REGDB_E_CLASSNOTREG,
        "not registered after unregister");

  /* Removes the registry file and then the lock file made beside it. The same buffer is reused
     with ".lock" appended, so that rmdir finds the folder empty. */
  unlink(registry);
  strcat(registry, ".lock");
  unlink(registry);
  rmdir(folder);
  printf("%d passed, %d failed\n", passed, failed);
  return failed ? 1 : 0;
}
