// The track file formats tavrel reads and writes, chosen by file extension,
// each reached through Trackvault's exports.
#ifndef TAVREL_TRACKFILES_H
#define TAVREL_TRACKFILES_H

#include <cstdint>
#include <string>

namespace tavrel {

// One format: its extension (lower case, with the dot), a reader that adds
// the file's contents to the store and a writer of the store (null when the
// format is not read or not written). Both return true on success.
struct TrackFormat {
  const char* extension;
  const char* name;
  bool (*read)(const std::string& path);
  bool (*write)(const std::string& path);
};

// The format of a path by its extension (case-blind), or null.
const TrackFormat* FormatOf(const std::string& path);
// The extensions read (or written), space-separated, for messages.
std::string KnownExtensions(bool reading);

// Empties the store's tracks and waypoints, then reads path into it. On
// failure returns false with a one-line reason in *error.
bool ReadTrackFile(const std::string& path, std::string* error);
// Writes the store to path in the format of its extension.
bool WriteTrackFile(const std::string& path, std::string* error);
// Writes one kind of the store's data (1 tracks, 2 waypoints, 3 routes) to
// path: POT and KML files hold one kind, a native file holds everything and
// IGC only tracks (another kind fails with a reason in *error).
bool WriteTrackFileKind(const std::string& path, int32_t kind, std::string* error);

}  // namespace tavrel

#endif
