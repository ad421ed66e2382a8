// Where the loader takes a native file's bytes from: a cursor over a source
// of known size that never reads past it; what the source lacks reads as
// zero bytes. Memory images (the fuzz target, tests) and open files share it,
// so that a file's point blocks go straight into the track arrays.
#ifndef TRACKVAULT_NATIVEFILE_BYTE_SOURCE_H
#define TRACKVAULT_NATIVEFILE_BYTE_SOURCE_H

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tv::native {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  void Seek(uint64_t offset) { pos_ = offset; }
  void Skip(uint64_t n) { pos_ += n; }
  uint64_t Left() const { return pos_ < size_ ? size_ - pos_ : 0; }

  // Copies n bytes to out, zero-filling the part the source cannot supply;
  // returns the bytes it supplied.
  size_t Read(void* out, size_t n) {
    size_t have = static_cast<size_t>(std::min<uint64_t>(n, Left()));
    if (have > 0) have = Fetch(pos_, out, have);
    if (have < n) std::memset(static_cast<uint8_t*>(out) + have, 0, n - have);
    pos_ += n;
    return have;
  }
  bool ReadInt(int32_t* value) { return Read(value, sizeof *value) == sizeof *value; }

  // count limited to the records of recordSize bytes of which at least one
  // byte is left: no record is made that the source holds nothing of.
  int32_t Bound(int32_t count, size_t recordSize) const {
    const uint64_t fit = (Left() + recordSize - 1) / recordSize;
    return static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(count), fit));
  }

 protected:
  explicit ByteSource(uint64_t size) : size_(size) {}
  // Copies up to n bytes at offset (all within the size) to out; returns the
  // bytes copied, fewer only when the source failed or shrank.
  virtual size_t Fetch(uint64_t offset, void* out, size_t n) = 0;

 private:
  uint64_t size_;
  uint64_t pos_ = 0;
};

// A file image in memory.
class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : ByteSource(size), data_(data) {}

 protected:
  size_t Fetch(uint64_t offset, void* out, size_t n) override {
    std::memcpy(out, data_ + offset, n);
    return n;
  }

 private:
  const uint8_t* data_;
};

}  // namespace tv::native

#endif
