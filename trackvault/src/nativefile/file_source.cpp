#include "nativefile/file_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tv::native {
namespace {

// Window of the small reads (headers, counts, waypoint and route records);
// reads at least this long bypass it.
constexpr size_t kWindowSize = 16 * 1024;

// Reads n bytes at offset into out; returns the bytes read (fewer at the end
// of the file or on a read error, which ends the data as a truncation does).
size_t ReadAt(int fd, uint64_t offset, uint8_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, out + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

}  // namespace

FileSource::FileSource(int fd, uint64_t size)
    : ByteSource(size), fd_(fd), fileSize_(size), window_(new uint8_t[kWindowSize]) {}

size_t FileSource::FromWindow(uint64_t offset, uint8_t* out, size_t n) const {
  if (offset < windowStart_ || offset >= windowStart_ + windowLength_) return 0;
  const size_t at = static_cast<size_t>(offset - windowStart_);
  const size_t take = std::min(n, windowLength_ - at);
  std::memcpy(out, window_.get() + at, take);
  return take;
}

bool FileSource::Refill(uint64_t offset) {
  const size_t want = static_cast<size_t>(std::min<uint64_t>(kWindowSize, fileSize_ - offset));
  windowStart_ = offset;
  windowLength_ = ReadAt(fd_, offset, window_.get(), want);
  return windowLength_ > 0;
}

size_t FileSource::Fetch(uint64_t offset, void* out, size_t n) {
  uint8_t* dst = static_cast<uint8_t*>(out);
  size_t done = FromWindow(offset, dst, n);
  if (done == n) return n;
  if (n - done >= kWindowSize) return done + ReadAt(fd_, offset + done, dst + done, n - done);
  if (!Refill(offset + done)) return done;
  return done + FromWindow(offset + done, dst + done, n - done);
}

}  // namespace tv::native
