#include "trackfiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "trackvault/trackvault.h"

namespace tavrel {
namespace {

// Data kinds of the text file exports.
constexpr int32_t kTracks = 1, kWaypoints = 2, kRoutes = 3;

bool ReadNative(const std::string& p) {
  return Load_TVTK(p.c_str()) != 0;
}
bool WriteNative(const std::string& p) {
  return Save_TVTK(p.c_str()) != 0;
}
// IGC fixes are UTC; the import places each date at the machine's local
// standard midnight and takes the store's offset off again, so the offset
// must be the machine's standard-time bias for the points to come out in UTC.
bool ReadIgc(const std::string& p) {
  SetTimezoneOffset_TVTK(PlatformTimezoneBias());
  return ReadIGCFile_TVTK(p.c_str(), kTracks) != 0;
}
bool WriteIgc(const std::string& p) {
  return WriteIGCFile_TVTK(p.c_str(), kTracks, nullptr, nullptr) != 0;
}
// A POT file may hold any of the three kinds; it read when one of them was.
bool ReadPot(const std::string& p) {
  bool any = false;
  for (int32_t kind : {kTracks, kWaypoints, kRoutes})
    any = ReadPOTFile_TVTK(p.c_str(), kind) || any;
  return any;
}
// Tracks in WGS 84, which needs no shift.
bool WritePot(const std::string& p) {
  return WritePOTFile_TVTK(p.c_str(), kTracks, "WGS 84", "WGS 84", 0, 0, 0, 0, 0) != 0;
}
bool WriteKml(const std::string& p) {
  return WriteKMLFile_TVTK(p.c_str(), kTracks) != 0;
}

const TrackFormat kFormats[] = {
    {".tvk", "native track", ReadNative, WriteNative},
    {".igc", "IGC", ReadIgc, WriteIgc},
    {".pot", "POT", ReadPot, WritePot},
    {".kml", "KML", nullptr, WriteKml},
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

const TrackFormat* FormatOf(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return nullptr;
  const std::string ext = Lower(path.substr(dot));
  for (const auto& f : kFormats) {
    if (*f.extension && ext == f.extension) return &f;
  }
  return nullptr;
}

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
    *error = "cannot open '" + path + "': no such file";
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
  if (!f->read(path)) {
    *error = "cannot read '" + path + "': not a valid " + f->name + " file";
    return false;
  }
  return true;
}

bool WriteTrackFile(const std::string& path, std::string* error) {
  const TrackFormat* f = FormatOf(path);
  if (!f || !f->write) {
    *error = "cannot write '" + path + "': not a track file this program writes (" +
             KnownExtensions(false) + ")";
    return false;
  }
  if (!f->write(path)) {
    *error = "cannot write '" + path + "' as a " + f->name + " file";
    return false;
  }
  return true;
}

bool WriteTrackFileKind(const std::string& path, int32_t kind, std::string* error) {
  const TrackFormat* f = FormatOf(path);
  const std::string ext = f ? f->extension : "";
  if (kind == 1 || ext == ".tvk") return WriteTrackFile(path, error);
  bool ok = false;
  if (ext == ".pot")
    ok = WritePOTFile_TVTK(path.c_str(), kind, "WGS 84", "WGS 84", 0, 0, 0, 0, 0) != 0;
  if (ext == ".kml") ok = WriteKMLFile_TVTK(path.c_str(), kind) != 0;
  if (ok) return true;
  *error = "cannot write '" + path + "': " +
           (ext == ".pot" || ext == ".kml"
                ? "write failed"
                : "this format carries no " + std::string(kind == 2 ? "waypoints" : "routes"));
  return false;
}

}  // namespace tavrel
