// Saving the whole store into the native track file and appending the
// contents of such a file to the store.
#ifndef TRACKVAULT_NATIVEFILE_NATIVE_FILE_H
#define TRACKVAULT_NATIVEFILE_NATIVE_FILE_H

#include <cstddef>
#include <cstdint>

#include "store/track_store.h"

namespace tv::native {

// Destination of the file's bytes; Write returns false when it failed.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Write(const void* data, size_t size) = 0;
};

// Writes the store as a version-8 file into the sink; 1, or 0 when a write
// failed (the sink then holds a partial file).
int32_t WriteNativeFile(const TrackStore& store, ByteSink& sink);

// Saves the store to path through a temporary file beside it that replaces
// the old file only when every write succeeded. 1 written, 0 failed (an
// existing file is then untouched).
int32_t SaveNativeFile(const TrackStore& store, const char* path);

// Appends the contents of a file image to the store. 1 when the header is
// valid (whatever the sections held), 0 otherwise with the store unchanged.
// When the store has no memory for a record, std::bad_alloc leaves it and
// the store is as it was before the load.
int32_t LoadNativeBytes(TrackStore& store, const uint8_t* data, size_t size);

// Loads the regular file at path as LoadNativeBytes loads an image, reading
// each track's points straight into its array; 0 when it cannot be opened.
// A read error ends the file's data as a truncation there would.
int32_t LoadNativeFile(TrackStore& store, const char* path);

}  // namespace tv::native

#endif
