/*
 * Moves routes into and out of the Trackvault store through a temporary native track file.
 * StoredRoutes has the store save everything to that file and parses only its route section.
 * AddRoutes builds a file holding just the given routes and has the store load it. TempPath owns
 * the file's name and removes the file when it goes out of scope.
 */
#include "store_routes.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "store_text.h"
#include "trackvault/trackvault.h"

namespace tavrel {
namespace {

// The native track file's layout: a header with the section offsets, then
// (here) a route section of a count, the route headers and every route's
// points, little-endian.
constexpr size_t kHeaderSize = 108;
// The memcpy in RouteFile copies the six letters and the terminating zero.
constexpr char kMagic[] = "TAVREL";
constexpr int32_t kVersion = 8;
// Byte offsets into the header.
constexpr size_t kVersionAt = 16, kTrackOffsetAt = 20, kWaypointOffsetAt = 24, kRouteOffsetAt = 28,
                 kTimezoneAt = 104;
constexpr size_t kRouteHeaderSize = 72;  // point count, 64-byte name, 4 reserved
constexpr size_t kRouteNameAt = 4, kRouteNameSize = 64;
// A route point has the waypoint record's layout.
constexpr size_t kPointSize = 120;
// Byte offsets within one point record.
constexpr size_t kLatitudeAt = 0, kLongitudeAt = 8, kAltitudeAt = 16, kDstAt = 24, kSymbolAt = 28,
                 kDisplayAt = 30, kIdAt = 32, kIdSize = 24, kCommentAt = 56, kCommentSize = 64;
constexpr char kTempPrefix[] = "tavrel-routes";

// Get and Put copy through memcpy, so fields at any alignment are read and written in host byte
// order.
template <typename T>
T Get(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename T>
void Put(unsigned char* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// A file name for the store to write or read, removed when it goes.
class TempPath {
 public:
  // The file is created and closed here, and only its name is kept; an empty path means no file
  // could be made, and every caller checks for that.
  TempPath() {
    char path[PATH_MAX];
    const int fd = PlatformTempFile(nullptr, kTempPrefix, path, sizeof path);
    if (fd >= 0) {
      ::close(fd);
      path_ = path;
    }
  }
  ~TempPath() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool ReadAll(const std::string& path, std::vector<unsigned char>* bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The size is taken from the end offset, and the whole file is then read from offset 0.
  const off_t size = ::lseek(fd, 0, SEEK_END);
  bool ok = size >= 0;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    ok = ::pread(fd, bytes->data(), bytes->size(), 0) == size;
  }
  ::close(fd);
  return ok;
}

bool ParseRoutes(const std::vector<unsigned char>& f, std::vector<Route>* routes) {
  if (f.size() < kHeaderSize) return false;
  // The route section starts wherever the header says; both checks keep the 4-byte count inside
  // the file.
  size_t at = Get<uint32_t>(&f[kRouteOffsetAt]);
  if (at > f.size() || f.size() - at < 4) return false;
  const int32_t count = Get<int32_t>(&f[at]);
  at += 4;
  // The count is compared with the remaining bytes divided by 72, which cannot overflow: 144 bytes
  // after the count allow at most 2 routes.
  if (count < 0 || static_cast<size_t>(count) > (f.size() - at) / kRouteHeaderSize) return false;
  // All route headers come first, then the points of each route in turn, so pointAt runs across
  // routes.
  size_t pointAt = at + static_cast<size_t>(count) * kRouteHeaderSize;
  routes->assign(static_cast<size_t>(count), Route{});
  for (int32_t r = 0; r < count; ++r, at += kRouteHeaderSize) {
    Route& route = (*routes)[static_cast<size_t>(r)];
    route.name = Utf8FromAnsi(reinterpret_cast<const char*>(&f[at + kRouteNameAt]), kRouteNameSize);
    const int32_t n = Get<int32_t>(&f[at]);
    // Each route's point count is checked against the bytes still left after pointAt, so reading a
    // point never goes past the end of the file.
    if (n < 0 || static_cast<size_t>(n) > (f.size() - pointAt) / kPointSize) return false;
    for (int32_t i = 0; i < n; ++i, pointAt += kPointSize) {
      const unsigned char* p = &f[pointAt];
      RoutePoint rp;
      rp.latitude = Get<double>(p + kLatitudeAt);
      rp.longitude = Get<double>(p + kLongitudeAt);
      rp.altitude = Get<float>(p + kAltitudeAt);
      rp.dst = Get<float>(p + kDstAt);
      rp.symbol = Get<uint16_t>(p + kSymbolAt);
      rp.display = Get<uint16_t>(p + kDisplayAt);
      rp.id = Utf8FromAnsi(reinterpret_cast<const char*>(p + kIdAt), kIdSize);
      rp.comment = Utf8FromAnsi(reinterpret_cast<const char*>(p + kCommentAt), kCommentSize);
      route.points.push_back(std::move(rp));
    }
  }
  return true;
}

// A native file that holds the routes alone: no track or waypoint section,
// and the store's own timezone offset, which loading it sets.
std::vector<unsigned char> RouteFile(const std::vector<Route>& routes) {
  // One route with 3 points gives 108 + 4 + 72 + 3 × 120 = 544 bytes.
  size_t size = kHeaderSize + 4 + routes.size() * kRouteHeaderSize;
  for (const Route& r : routes) size += r.points.size() * kPointSize;
  // The buffer is zero-filled, so reserved bytes and unused parts of the text fields stay zero.
  std::vector<unsigned char> f(size, 0);
  std::memcpy(&f[0], kMagic, sizeof kMagic);
  Put<int32_t>(&f[kVersionAt], kVersion);
  // Zero offsets for tracks and waypoints leave those sections out.
  Put<uint32_t>(&f[kTrackOffsetAt], 0);
  Put<uint32_t>(&f[kWaypointOffsetAt], 0);
  Put<uint32_t>(&f[kRouteOffsetAt], kHeaderSize);
  // The store's current offset is written, so loading the file sets that same offset again.
  Put<int32_t>(&f[kTimezoneAt], GetTimezoneOffset_TVTK());
  size_t at = kHeaderSize;
  Put<int32_t>(&f[at], static_cast<int32_t>(routes.size()));
  at += 4;
  size_t pointAt = at + routes.size() * kRouteHeaderSize;
  for (const Route& r : routes) {
    Put<int32_t>(&f[at], static_cast<int32_t>(r.points.size()));
    const std::string name = StoreText(r.name, kRouteNameBytes);
    std::memcpy(&f[at + kRouteNameAt], name.data(), name.size());
    at += kRouteHeaderSize;
    for (const RoutePoint& rp : r.points) {
      unsigned char* p = &f[pointAt];
      Put<double>(p + kLatitudeAt, rp.latitude);
      Put<double>(p + kLongitudeAt, rp.longitude);
      Put<float>(p + kAltitudeAt, static_cast<float>(rp.altitude));
      Put<float>(p + kDstAt, rp.dst);
      Put<uint16_t>(p + kSymbolAt, rp.symbol);
      Put<uint16_t>(p + kDisplayAt, rp.display);
      const std::string id = StoreText(rp.id, kNameBytes);
      const std::string comment = StoreText(rp.comment, kCommentBytes);
      std::memcpy(p + kIdAt, id.data(), id.size());
      std::memcpy(p + kCommentAt, comment.data(), comment.size());
      pointAt += kPointSize;
    }
  }
  return f;
}

bool WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
  // There is no O_CREAT: the file must already exist, as TempPath makes it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return ::close(fd) == 0 && done == bytes.size();
}

}  // namespace

bool StoredRoutes(std::vector<Route>* routes, std::string* error) {
  TempPath temp;
  std::vector<unsigned char> bytes;
  // The store is saved whole into the temporary file, and only its route section is parsed from
  // it.
  if (temp.path().empty() || !Save_TVTK(temp.path().c_str()) || !ReadAll(temp.path(), &bytes) ||
      !ParseRoutes(bytes, routes)) {
    *error = "cannot take the routes out of the store";
    return false;
  }
  return true;
}

bool AddRoutes(const std::vector<Route>& routes, std::string* error) {
  // Without routes, the store is not touched.
  if (routes.empty()) return true;
  TempPath temp;
  if (temp.path().empty() || !WriteAll(temp.path(), RouteFile(routes)) ||
      !Load_TVTK(temp.path().c_str())) {
    *error = "cannot put the routes into the store";
    return false;
  }
  return true;
}

}  // namespace tavrel
