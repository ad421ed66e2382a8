// Loading a native track file image: the header, then each section from the
// offset the header gives. Every count read is bounded by the bytes left.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "nativefile/byte_source.h"
#include "nativefile/file_source.h"
#include "nativefile/native_file.h"
#include "nativefile/native_format.h"
#include "nativefile/native_sections.h"

namespace tv::native {

bool LayoutOf(int32_t version, VersionLayout* layout) {
  if (version == 1 || version > kVersionWritten) return false;
  if (version <= 2)
    *layout = {false, false, 24, 32};
  else if (version == 3)
    *layout = {true, false, 24, 32};
  else if (version == 4)
    *layout = {true, false, 24, 76};
  else if (version == 5)
    *layout = {true, false, 32, 116};
  else if (version <= 7)
    *layout = {true, true, sizeof(TrackData), 116};
  else
    *layout = {true, true, sizeof(TrackData), sizeof(Waypoint)};
  return true;
}

namespace {

// Appends what the source holds; 1 when its header is valid. Records the
// store has no memory for end the load with std::bad_alloc, the store as it
// was.
int32_t LoadNative(TrackStore& store, ByteSource& in) {
  TrackFileHeader header;
  if (in.Read(&header, sizeof header) != sizeof header) return 0;
  VersionLayout layout;
  if (std::memcmp(header.magic, kMagic, kMagicLength) != 0) return 0;
  if (!LayoutOf(header.version, &layout)) return 0;
  UndoUnlessKept undo(store);  // memory running out half way
  if (layout.readsTimezone) store.SetTimezoneOffset(header.timezoneOffset);
  ReadTrackSection(store, in, header.trackOffset, layout);
  ReadWaypointSection(store, in, header.waypointOffset, layout);
  ReadRouteSection(store, in, header.routeOffset, layout);
  undo.Keep();
  return 1;
}

// Closes the file when the load ends, also by an exception.
struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

int32_t LoadNativeBytes(TrackStore& store, const uint8_t* data, size_t size) {
  if (!data) return 0;
  MemorySource in(data, size);
  return LoadNative(store, in);
}

int32_t LoadNativeFile(TrackStore& store, const char* path) {
  if (!path) return 0;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  FileCloser closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  FileSource in(fd, static_cast<uint64_t>(st.st_size));
  return LoadNative(store, in);
}

}  // namespace tv::native
