// Loading a native track file image: the header, then each section from the
// offset the header gives. Every count read is bounded by the bytes left.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "nativefile/ByteReader.h"
#include "nativefile/NativeFile.h"
#include "nativefile/NativeFormat.h"
#include "nativefile/NativeSections.h"

namespace tv::native {

// Maps a header version to the layout the section readers use; false for version 1 and for
// versions newer than kVersionWritten, so such a file loads nothing.
bool LayoutOf(int32_t version, VersionLayout* layout) {
  if (version == 1 || version > kVersionWritten) return false;
  if (version <= 2) *layout = {false, false, 24, 32};
  else if (version == 3) *layout = {true, false, 24, 32};
  else if (version == 4) *layout = {true, false, 24, 76};
  else if (version == 5) *layout = {true, false, 32, 116};
  else if (version <= 7) *layout = {true, true, sizeof(TrackData), 116};
  else *layout = {true, true, sizeof(TrackData), sizeof(Waypoint)};
  return true;
}

// Returns 1 once the magic and version pass, whatever the sections hold. Each 0 comes before the
// first change to the store, so a rejected image leaves it as it was.
int32_t LoadNativeBytes(TrackStore& store, const uint8_t* data, size_t size) {
  TrackFileHeader header;
  if (!data || size < sizeof header) return 0;
  // Copied out because the image need not be aligned for the header type.
  std::memcpy(&header, data, sizeof header);
  VersionLayout layout;
  if (std::memcmp(header.magic, kMagic, kMagicLength) != 0) return 0;
  if (!LayoutOf(header.version, &layout)) return 0;
  if (layout.readsTimezone) store.SetTimezoneOffset(header.timezoneOffset);
  // The reader spans the whole image, header included, so section offsets count from the start of
  // the file.
  ByteReader in(data, size);
  ReadTrackSection(store, in, header.trackOffset, layout);
  ReadWaypointSection(store, in, header.waypointOffset, layout);
  ReadRouteSection(store, in, header.routeOffset, layout);
  return 1;
}

namespace {

// The whole file in memory; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::unique_ptr<uint8_t[]>* data, size_t* size) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 0;
  const size_t want = ok ? static_cast<size_t>(st.st_size) : 0;
  if (ok) data->reset(new (std::nothrow) uint8_t[want + 1]);
  ok = ok && *data;
  size_t got = 0;
  // A read that returns 0 ends the loop early. size is then the bytes actually got, so a file that
  // shrank after fstat loads as a shorter image whose missing bytes read as zeros.
  while (ok && got < want) {
    const ssize_t n = ::read(fd, data->get() + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  *size = got;
  return ok;
}

}  // namespace

// 0 for a null path or a file that cannot be read, else what LoadNativeBytes returns.
int32_t LoadNativeFile(TrackStore& store, const char* path) {
  if (!path) return 0;
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  if (!ReadWholeFile(path, &data, &size)) return 0;
  return LoadNativeBytes(store, data.get(), size);
}

}  // namespace tv::native
