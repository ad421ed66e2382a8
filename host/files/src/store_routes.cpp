/*
 * Moves routes into and out of the store through a temporary native file, since the store gives
 * routes here only by saving or loading whole files. StoredRoutes saves the whole store to a
 * temporary file, reads its bytes back and parses the route section at the header's routeOffset.
 * AddRoutes builds a file with a header and a route section only, then loads it. The route section
 * is an int32 count, then that many route headers, then all route points in route order. Every
 * count and offset read from the file is checked against the bytes that remain before it is used.
 */
#include "host/files/store_routes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "host/files/store_text.h"
#include "trackvault/native_layout.h"
#include "trackvault/trackvault.h"

namespace tavrel {
namespace {

// Routes travel through a native file of the published layout.
constexpr size_t kHeaderSize = sizeof(TvtkFileHeader);
// Record sizes come from the layout structs, so the parser and the writer agree on them.
constexpr size_t kRouteHeaderSize = sizeof(TvtkFileRouteHeader);
constexpr size_t kPointSize = sizeof(TvtkFileWaypoint);
constexpr char kTempPrefix[] = "tavrel-routes";

// The record at p (which need not be aligned).
template <typename T>
T Get(const unsigned char* p) {
  // memcpy reads the record from any byte position without an aligned access.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A file name for the store to write or read, removed when it goes.
class TempPath {
 public:
  TempPath() {
    char path[PATH_MAX];
    // The file is created and closed at once; only its name is kept for the store to open, and an
    // empty name means creation failed.
    const int fd = PlatformTempFile(nullptr, kTempPrefix, path, sizeof path);
    if (fd >= 0) {
      ::close(fd);
      path_ = path;
    }
  }
  ~TempPath() {
    // Removed when the TempPath goes out of scope, on every return path of its callers.
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool ReadAll(const std::string& path, std::vector<unsigned char>* bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The size comes from seeking to the end; one pread from offset 0 must return exactly that many
  // bytes, or the read fails.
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
  size_t at = Get<TvtkFileHeader>(f.data()).routeOffset;
  // The offset must lie within the file and leave room for the int32 route count.
  if (at > f.size() || f.size() - at < sizeof(int32_t)) return false;
  const int32_t count = Get<int32_t>(&f[at]);
  at += sizeof(int32_t);
  // Bounds count by the bytes left: with 100 bytes after the count and 40-byte headers, at most 2
  // routes are accepted, so assign cannot grow huge.
  if (count < 0 || static_cast<size_t>(count) > (f.size() - at) / kRouteHeaderSize) return false;
  // Point records begin right after the last route header.
  size_t pointAt = at + static_cast<size_t>(count) * kRouteHeaderSize;
  routes->assign(static_cast<size_t>(count), Route{});
  for (int32_t r = 0; r < count; ++r, at += kRouteHeaderSize) {
    Route& route = (*routes)[static_cast<size_t>(r)];
    const TvtkFileRouteHeader header = Get<TvtkFileRouteHeader>(&f[at]);
    route.name = Utf8FromAnsi(header.name, sizeof header.name);
    const int32_t n = header.pointCount;
    // Each route's point count is checked against the bytes left from pointAt; a failure returns
    // false with routes partly filled.
    if (n < 0 || static_cast<size_t>(n) > (f.size() - pointAt) / kPointSize) return false;
    for (int32_t i = 0; i < n; ++i, pointAt += kPointSize) {
      const TvtkFileWaypoint w = Get<TvtkFileWaypoint>(&f[pointAt]);
      RoutePoint rp;
      rp.latitude = w.latitude;
      rp.longitude = w.longitude;
      rp.altitude = w.altitude;
      rp.dst = w.dst;
      rp.symbol = w.symbol;
      rp.display = w.display;
      rp.id = Utf8FromAnsi(w.id, sizeof w.id);
      rp.comment = Utf8FromAnsi(w.comment, sizeof w.comment);
      route.points.push_back(std::move(rp));
    }
  }
  return true;
}

// The bytes of a record, appended to a file.
template <typename T>
void Append(std::vector<unsigned char>* f, const T& record) {
  // Copies the struct's raw bytes, padding included; callers zero-initialise records so the
  // padding bytes are zero.
  const auto* p = reinterpret_cast<const unsigned char*>(&record);
  f->insert(f->end(), p, p + sizeof record);
}

// A text as the store keeps it, zero-padded in a field of its size.
template <size_t N>
void PutText(char (&field)[N], const std::string& utf8, size_t storeBytes) {
  const std::string text = StoreText(utf8, storeBytes);
  // At most N bytes are copied; the field was zeroed beforehand, so shorter text stays zero-padded
  // and text of exactly N bytes has no terminator.
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

// A native file that holds the routes alone: no track or waypoint section,
// and the store's own timezone offset, which loading it sets.
std::vector<unsigned char> RouteFile(const std::vector<Route>& routes) {
  TvtkFileHeader header{};
  std::memcpy(header.magic, TVTK_FILE_MAGIC, sizeof TVTK_FILE_MAGIC);
  header.version = TVTK_FILE_VERSION;
  // The route section follows the header directly, because this file has no track or waypoint
  // sections.
  header.routeOffset = kHeaderSize;
  // The store's current offset is written, so loading the file leaves the offset unchanged.
  header.timezoneOffset = GetTimezoneOffset_TVTK();
  std::vector<unsigned char> f;
  Append(&f, header);
  Append(&f, static_cast<int32_t>(routes.size()));
  for (const Route& r : routes) {
    TvtkFileRouteHeader h{};
    h.pointCount = static_cast<int32_t>(r.points.size());
    PutText(h.name, r.name, kRouteNameBytes);
    Append(&f, h);
  }
  for (const Route& r : routes) {
    for (const RoutePoint& rp : r.points) {
      TvtkFileWaypoint w{};
      w.latitude = rp.latitude;
      w.longitude = rp.longitude;
      w.altitude = static_cast<float>(rp.altitude);
      w.dst = rp.dst;
      w.symbol = rp.symbol;
      w.display = rp.display;
      PutText(w.id, rp.id, kNameBytes);
      PutText(w.comment, rp.comment, kCommentBytes);
      Append(&f, w);
    }
  }
  return f;
}

bool WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
  // No O_CREAT: the file already exists because TempPath created it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // Stops on an error or a zero-byte write, which leaves done short and makes the result false.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The result of close is checked as well, since a write can fail only when the file is closed.
  return ::close(fd) == 0 && done == bytes.size();
}

}  // namespace

bool StoredRoutes(std::vector<Route>* routes, std::string* error) {
  TempPath temp;
  std::vector<unsigned char> bytes;
  // Each step runs only if the one before succeeded; any failure gives the same message.
  if (temp.path().empty() || !Save_TVTK(temp.path().c_str()) || !ReadAll(temp.path(), &bytes) ||
      !ParseRoutes(bytes, routes)) {
    *error = "cannot take the routes out of the store";
    return false;
  }
  return true;
}

bool AddRoutes(const std::vector<Route>& routes, std::string* error) {
  // An empty list succeeds without touching the store.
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
