#include "host/files/trackfiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "host/files/gpx_reader.h"
#include "host/files/gpx_writer.h"
#include "host/files/output_file.h"
#include "trackvault/trackvault.h"
#include "tvigcline/igc_fix_line.h"
#include "tvtext/if_txt_file.h"

namespace tavrel {
namespace {

// One format: its extension (lower case, with the dot), a reader that adds
// the file's contents to the store and a writer of one kind of the store's
// data (null when the format is not read or not written). Both return true on
// success; on failure they may say what went wrong in *fault.
struct TrackFormat {
  const char* extension;
  const char* name;
  bool (*read)(const std::string& path, std::string* fault);
  bool (*write)(const std::string& path, TvtkDataKind kind, std::string* fault);
  bool tracksOnly;  // the format carries no waypoints or routes
};

// True once a file of a format that carries routes was read: the store's
// exports cannot tell whether it holds routes, and it keeps them for good.
bool g_routesMayBeStored = false;

bool ReadNative(const std::string& p, std::string*) {
  return Load_TVTK(p.c_str()) != 0;
}
// A native file holds the whole store, whatever the kind.
bool WriteNative(const std::string& p, TvtkDataKind, std::string*) {
  return Save_TVTK(p.c_str()) != 0;
}
// IGC fixes are UTC; the import places each date at the machine's local
// standard midnight and takes the store's offset off again, so the offset
// must be the machine's standard-time bias for the points to come out in UTC.
bool ReadIgc(const std::string& p, std::string*) {
  SetTimezoneOffset_TVTK(PlatformTimezoneBias());
  return ReadIGCFile_TVTK(p.c_str(), TVTK_KIND_TRACKS) != 0;
}
bool WriteIgc(const std::string& p, TvtkDataKind kind, std::string*) {
  return WriteIGCFile_TVTK(p.c_str(), kind, nullptr, nullptr) != 0;
}
// A POT file may hold any of the three kinds; it read when one of them was.
bool ReadPot(const std::string& p, std::string*) {
  bool any = false;
  for (TvtkDataKind kind : {TVTK_KIND_TRACKS, TVTK_KIND_WAYPOINTS, TVTK_KIND_ROUTES})
    any = ReadPOTFile_TVTK(p.c_str(), kind) || any;
  return any;
}
// In WGS 84, which needs no shift.
bool WritePot(const std::string& p, TvtkDataKind kind, std::string*) {
  return WritePOTFile_TVTK(p.c_str(), kind, "WGS 84", "WGS 84", 0, 0, 0, 0, 0) != 0;
}
bool WriteKml(const std::string& p, TvtkDataKind kind, std::string*) {
  return WriteKMLFile_TVTK(p.c_str(), kind) != 0;
}
bool ReadGpx(const std::string& p, std::string* fault) {
  return ReadGpxFile(p, fault);
}
// A GPX file holds the whole store, whatever the kind.
bool WriteGpx(const std::string& p, TvtkDataKind, std::string* fault) {
  return WriteGpxFile(p, g_routesMayBeStored, fault);
}

const TrackFormat kFormats[] = {
    {".tvk", "native track", ReadNative, WriteNative, false},
    {".igc", "IGC", ReadIgc, WriteIgc, true},
    {".pot", "POT", ReadPot, WritePot, false},
    {".kml", "KML", nullptr, WriteKml, false},
    {".gpx", "GPX", ReadGpx, WriteGpx, false},
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

const TrackFormat* FormatOf(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return nullptr;
  const std::string ext = Lower(path.substr(dot));
  for (const auto& f : kFormats) {
    if (ext == f.extension) return &f;
  }
  return nullptr;
}

// The validity of each fix of an IGC file, in the order the store's import
// takes its fixes (the store keeps no validity).
bool ReadFixValidity(const std::string& path, std::vector<uint8_t>* valid) {
  IFTxtFile file(10);
  if (!file.Open(path.c_str())) return false;
  std::string line(static_cast<size_t>(tv::igc::kLineBufferSize), '\0');
  for (;;) {
    const int32_t length = file.ReadLine(line.data(), tv::igc::kLineBufferSize);
    if (length < 0) break;
    const std::string_view text(line.data(), static_cast<size_t>(length));
    if (tv::igc::IsFixLine(text)) valid->push_back(tv::igc::IsValidFix(text) ? 1 : 0);
  }
  file.Close();
  return true;
}

// The format's name after "a" or "an", as it is spoken ("an IGC").
std::string WithArticle(const std::string& name) {
  const bool vowel = !name.empty() && std::strchr("AEIOUaeiou", name[0]) != nullptr;
  return (vowel ? "an " : "a ") + name;
}

}  // namespace

std::string KnownExtensions(bool reading) {
  std::string list;
  for (const auto& f : kFormats) {
    if (reading ? f.read == nullptr : f.write == nullptr) continue;
    list += (list.empty() ? "" : " ") + std::string(f.extension);
  }
  return list;
}

bool ReadTrackFile(const std::string& path, std::string* error) {
  const TrackFormat* f = FormatOf(path);
  if (!f || !f->read) {
    *error = "cannot read '" + path + "': not a track file this program reads (" +
             KnownExtensions(true) + ")";
    return false;
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool exists = ::stat(path.c_str(), &st) == 0;
    *error = "cannot open '" + path + "': " +
             (!exists               ? "no such file"
              : S_ISDIR(st.st_mode) ? "a folder"
                                    : "not a regular file");
    return false;
  }
  if (st.st_size == 0) {
    *error = "cannot read '" + path + "': the file is empty";
    return false;
  }
  DeleteTrackAll_TVTK();
  DeleteWaypointAll_TVTK();
  // Times are shown in UTC: text formats take no local-time shift (a native
  // file sets its own offset).
  SetTimezoneOffset_TVTK(0);
  g_routesMayBeStored = g_routesMayBeStored || !f->tracksOnly;
  std::string fault;
  if (!f->read(path, &fault)) {
    *error = "cannot read '" + path +
             "': " + (fault.empty() ? "not a valid " + std::string(f->name) + " file" : fault);
    return false;
  }
  return true;
}

bool ReadFlight(const std::string& path, int32_t track, int32_t segment,
                std::vector<FlightPoint>* points, std::string* error) {
  if (!ReadTrackFile(path, error)) return false;
  if (track >= GetTrackCount_TVTK()) {
    *error = "'" + path + "' has no track " + std::to_string(track);
    return false;
  }
  int32_t first = 0, last = GetTrackDataCount_TVTK(track) - 1;
  if (segment > 0 && (segment > GetTrackSegmentCount_TVTK(track) ||
                      !GetTrackSegment_TVTK(track, segment, &first, &last) || first < 0)) {
    *error = "track " + std::to_string(track) + " of '" + path + "' has no segment " +
             std::to_string(segment);
    return false;
  }
  *points = StoredPoints(track, first, last);
  if (points->empty()) {
    *error = "track " + std::to_string(track) + " of '" + path + "' has no points";
    return false;
  }
  if (FormatOf(path)->read == ReadIgc) {
    std::vector<uint8_t> valid;
    if (!ReadFixValidity(path, &valid) ||
        valid.size() != static_cast<size_t>(GetTrackDataCount_TVTK(track)) ||
        points->size() != static_cast<size_t>(last - first + 1)) {
      *error = "cannot read '" + path + "': it changed while it was read";
      return false;
    }
    for (size_t k = 0; k < points->size(); ++k) {
      (*points)[k].valid = valid[static_cast<size_t>(first) + k] != 0;
    }
  }
  return true;
}

std::vector<FlightPoint> StoredPoints(int32_t track, int32_t first, int32_t last) {
  std::vector<FlightPoint> points;
  if (last >= first) points.reserve(static_cast<size_t>(last - first) + 1);
  for (int32_t i = first; i <= last; ++i) {
    FlightPoint p{};
    p.segment = GetTrackPosition_TVTK(track, i, &p.lat, &p.lon, &p.alt);
    if (p.segment == 0) continue;
    p.time = GetTrackUnixUTC_TVTK(track, i);
    points.push_back(p);
  }
  return points;
}

bool FlightSpanOf(int32_t track, int32_t segment, FlightSpan* span) {
  return GetInAirFromTo_TVTK(track, segment, kInAirSpeedKmh, &span->takeoff, &span->landing) != 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

namespace {

// A new file can be made at `path`: its folder exists and takes new files.
// Else false with errno saying why.
bool FolderTakesNewFile(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

bool IsWritable(const std::string& path, std::string* error) {
  const TrackFormat* f = FormatOf(path);
  struct stat st;  // what stands at path now, following links: only a file is replaced
  errno = 0;
  if (f && f->write && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *error =
        "cannot write '" + path + "': " + (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
    return false;
  }
  if (f && f->write && errno == ENOENT && !FolderTakesNewFile(path)) {
    *error = "cannot write '" + path + "': " + WriteFailureReason(errno);
    return false;
  }
  if (f && f->write) return true;
  *error = "cannot write '" + path + "': not a track file this program writes (" +
           KnownExtensions(false) + ")";
  return false;
}

bool WriteTrackFile(const std::string& path, TvtkDataKind kind, std::string* error) {
  if (!IsWritable(path, error)) return false;
  const TrackFormat* f = FormatOf(path);
  if (f->tracksOnly && kind != TVTK_KIND_TRACKS) {
    *error = "cannot write '" + path + "': this format carries no " +
             (kind == TVTK_KIND_WAYPOINTS ? "waypoints" : "routes");
    return false;
  }
  if (f->tracksOnly && GetTrackCount_TVTK() == 0) {
    *error = "cannot write '" + path + "': there is no track to write as " + f->name;
    return false;
  }
  std::string fault;
  errno = 0;
  if (!f->write(path, kind, &fault)) {
    // The store's writers say no more than failure: the system's error
    // number they leave behind names the reason.
    if (fault.empty() && errno != 0) fault = WriteFailureReason(errno);
    *error = fault.empty() ? "cannot write '" + path + "' as " + WithArticle(f->name) + " file"
                           : "cannot write '" + path + "': " + fault;
    return false;
  }
  return true;
}

}  // namespace tavrel
