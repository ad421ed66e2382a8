// Platform services the libraries stand on: owned UTF-16 strings, the message
// handler, code pages, the time zone and the calendar, temporary files,
// serial device names, the cancel request.
// One shared library (libtvplatform.so), so every library of a process shares
// the message handler and the code page choice.
// No function lets an exception out: one that cannot finish (memory running
// out) gives its failure result, as each says.
#ifndef TV_PLATFORM_H
#define TV_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

#define TV_PLATFORM_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// ---- Owned UTF-16 strings -------------------------------------------------
// The pointer points at the first UTF-16 code unit; the 32-bit byte length
// sits in the four bytes before it and a zero code unit follows the text.
// Allocated by the library that returns it, released by the caller.
typedef uint16_t* OleStr;

// New string of `count` code units copied from `units` (zeros when null).
// Returns null only when memory runs out.
TV_PLATFORM_API OleStr OleStrAlloc(const uint16_t* units, uint32_t count);
// Number of code units (byte length / 2); 0 for null.
TV_PLATFORM_API uint32_t OleStrLen(OleStr s);
// Releases a string of OleStrAlloc; null is ignored.
TV_PLATFORM_API void OleStrFree(OleStr s);
// New string holding the ANSI text `text` (up to its NUL, at most `maxBytes`
// bytes) converted through the ANSI code page; null text gives "". Returns
// null only when memory runs out.
TV_PLATFORM_API OleStr OleStrFromAnsi(const char* text, uint32_t maxBytes);
// Writes the string as NUL-terminated UTF-8 into out[cap]; returns the bytes
// written without the NUL, or -1 when it does not fit or cap is 0.
TV_PLATFORM_API int32_t OleStrToUtf8(OleStr s, char* out, size_t cap);

// ---- Messages to the user -------------------------------------------------
typedef void (*TvMessageHandler)(const char* caption, const char* text, void* user);
// Installs the handler that shows a message; null restores the default,
// which writes "caption: text" and a line feed to standard error.
TV_PLATFORM_API void PlatformSetMessageHandler(TvMessageHandler handler, void* user);
// Shows a modal message with an OK button through the installed handler.
TV_PLATFORM_API void PlatformMessageBox(const char* caption, const char* text);

// ---- Code pages -----------------------------------------------------------
enum { TV_CP_ANSI = 0, TV_CP_OEM = 1 };
// Names the code page (an iconv name such as "CP932") used for the ANSI or
// OEM text of the libraries; null or "" goes back to the LC_CTYPE locale's
// (UTF-8 in the C/POSIX locale). Returns 1, or 0 for a name iconv lacks.
TV_PLATFORM_API int32_t PlatformSetCodePage(int32_t which, const char* name);
// The iconv name of the code page in force ("" when it cannot be told).
TV_PLATFORM_API const char* PlatformCodePage(int32_t which);
// Bytes of the character that starts at p (1 for a single byte, 2 for a
// legal double-byte pair, up to 4 in UTF-8), looking at no more than avail
// bytes; an illegal or cut sequence counts as 1.
TV_PLATFORM_API int32_t PlatformCharLength(int32_t which, const char* p, size_t avail);
// Converts n bytes of text to UTF-16 (out[cap] units) or UTF-8 (out[cap]
// bytes). Bytes the code page cannot map become U+FFFD. Returns the units or
// bytes written (no terminator added), or -1 when out is too small.
TV_PLATFORM_API int32_t PlatformToUtf16(int32_t which, const char* in, size_t n, uint16_t* out,
                                        size_t cap);
TV_PLATFORM_API int32_t PlatformToUtf8(int32_t which, const char* in, size_t n, char* out,
                                       size_t cap);

// ---- Time zone and calendar ----------------------------------------------
// The machine's standard-time bias: seconds that, added to local time, give
// UTC (east of Greenwich negative; UTC+9 gives -32400). Reads TZ anew.
TV_PLATFORM_API int32_t PlatformTimezoneBias(void);

// Calendar fields as the platform's system time carries them.
typedef struct TvSystemTime {
  uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
} TvSystemTime;

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12; other
// months and days are carried over arithmetically).
TV_PLATFORM_API int64_t PlatformDaysFromCivil(int64_t year, int32_t month, int32_t day);
// Date of a day count since 1970-01-01.
TV_PLATFORM_API void PlatformCivilFromDays(int64_t days, int32_t* year, int32_t* month,
                                           int32_t* day);
// 100-nanosecond ticks since 1601-01-01 00:00:00 of the fields, no zone applied.
TV_PLATFORM_API int64_t PlatformSystemTimeToFileTime(const TvSystemTime* st);
// Fields of a tick count since 1601-01-01 (dayOfWeek 0 = Sunday).
TV_PLATFORM_API void PlatformFileTimeToSystemTime(int64_t ticks, TvSystemTime* st);
// The 24 characters and line feed of asctime for a UTC time, NUL-terminated
// in out[26] ("Thu Jan  1 00:00:00 1970\n"). Returns 1, or 0 if it cannot.
TV_PLATFORM_API int32_t PlatformUtcText(int64_t unixSeconds, char out[26]);

// ---- Temporary files ------------------------------------------------------
// Creates and opens a new file named dir/prefixXXXXXX (dir null: $TMPDIR,
// else /tmp). Writes its path into path[cap]; returns the open descriptor,
// or -1 on failure.
TV_PLATFORM_API int PlatformTempFile(const char* dir, const char* prefix, char* path, size_t cap);

// Starts the file that will replace `path` when renamed over it: follows the
// chain of symbolic links from path to the file it ends at (a link to nothing
// names the file to make) and writes that file's path into target[targetCap];
// creates a temporary file named prefixXXXXXX beside it, with the mode of the
// file it replaces (else 0666 less the umask), and writes its path into
// temp[tempCap]. Returns the temporary file's open descriptor, or -1 with
// errno: ELOOP for a loop of links or an unreadable link, EACCES when the
// file exists and the process may not write it, EINVAL when it exists and is
// not a regular file (a directory, device, FIFO or socket, which a rename
// would destroy), else the reason the temporary file could not be made.
TV_PLATFORM_API int PlatformOpenReplacement(const char* path, const char* prefix, char* target,
                                            size_t targetCap, char* temp, size_t tempCap);
// Writes all `size` bytes of data to fd, through interrupted and partial
// writes. Returns 0, or the errno of the failure (ENOSPC when the system
// took no byte).
TV_PLATFORM_API int PlatformWriteAll(int fd, const void* data, size_t size);
// Ends a replacement PlatformOpenReplacement started: closes fd and, when
// `failure` (an errno) is 0 and the close succeeds, renames temp over target;
// otherwise removes temp and leaves target as it was. Returns 0, or the errno
// of the first failure.
TV_PLATFORM_API int PlatformCommitReplacement(int fd, const char* temp, const char* target,
                                              int failure);
// Drops a replacement that will not be committed: closes fd, removes temp.
TV_PLATFORM_API void PlatformAbandonReplacement(int fd, const char* temp);

// ---- Serial ports ---------------------------------------------------------
// Port numbers (1 and up) name serial devices. The host may map a number to a
// device path (a USB adapter, a pseudo-terminal); an unmapped number N names
// /dev/ttyS<N-1>.
// Maps port number `port` to the device at `path`; null or "" removes the
// mapping. Returns 1, or 0 for a port number below 1.
TV_PLATFORM_API int32_t PlatformSetSerialDevice(int32_t port, const char* path);
// Writes the device path of port number `port`, NUL-terminated, into
// out[cap]. Returns its length, or -1 for a port number below 1 or when it
// does not fit.
TV_PLATFORM_API int32_t PlatformSerialDevice(int32_t port, char* out, size_t cap);

// ---- Cancel request ---------------------------------------------------------
// One process-wide request to give up the device call in progress. A host's
// SIGINT handler may call PlatformRequestCancel (it is async-signal-safe).
// While the request stands, every wait of a serial port ends at once with
// failure (a read gets nothing, a write stops, a pause is cut short), so a
// download ends within a fraction of a second. The host clears the request
// before it talks to the device again.
TV_PLATFORM_API void PlatformRequestCancel(void);
// 1 while a cancel is requested, else 0.
TV_PLATFORM_API int32_t PlatformCancelRequested(void);
TV_PLATFORM_API void PlatformClearCancel(void);

#ifdef __cplusplus
}
#endif

#endif
