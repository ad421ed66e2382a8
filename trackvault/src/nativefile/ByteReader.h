// A cursor over a file image that never reads past it: what the image lacks
// reads as zero bytes.
#ifndef TRACKVAULT_NATIVEFILE_BYTEREADER_H
#define TRACKVAULT_NATIVEFILE_BYTEREADER_H

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tv::native {

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void Seek(uint64_t offset) { pos_ = offset; }
  uint64_t Left() const { return pos_ < size_ ? size_ - pos_ : 0; }

  // Copies n bytes to out, zero-filling the part past the end of the image;
  // returns the bytes the image supplied.
  size_t Read(void* out, size_t n) {
    const size_t have = static_cast<size_t>(std::min<uint64_t>(n, Left()));
    if (have > 0) std::memcpy(out, data_ + pos_, have);
    if (have < n) std::memset(static_cast<uint8_t*>(out) + have, 0, n - have);
    pos_ += n;
    return have;
  }
  bool ReadInt(int32_t* value) { return Read(value, sizeof *value) == sizeof *value; }

  // count limited to the records of recordSize bytes of which at least one
  // byte is left: no record is made that the image holds nothing of.
  int32_t Bound(int32_t count, size_t recordSize) const {
    const uint64_t fit = (Left() + recordSize - 1) / recordSize;
    return static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(count), fit));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  uint64_t pos_ = 0;
};

}  // namespace tv::native

#endif
