// The three sections of the native track file, read into the store.
#ifndef TRACKVAULT_NATIVEFILE_NATIVE_SECTIONS_H
#define TRACKVAULT_NATIVEFILE_NATIVE_SECTIONS_H

#include <cstdint>

#include "nativefile/byte_source.h"
#include "nativefile/native_format.h"
#include "store/track_store.h"

namespace tv::native {

// Each does nothing for an offset of 0, and adds only what the image holds.
// The track section ends by recomputing distances and directions of every
// track of the store and putting tracks without segments into segment 1.
void ReadTrackSection(TrackStore& store, ByteSource& in, uint32_t offset, const VersionLayout& v);
void ReadWaypointSection(TrackStore& store, ByteSource& in, uint32_t offset,
                         const VersionLayout& v);
void ReadRouteSection(TrackStore& store, ByteSource& in, uint32_t offset, const VersionLayout& v);

}  // namespace tv::native

#endif
