// A native file read in place: small records through a window buffer, large
// blocks (the points of a track) straight into the caller's memory.
#ifndef TRACKVAULT_NATIVEFILE_FILE_SOURCE_H
#define TRACKVAULT_NATIVEFILE_FILE_SOURCE_H

#include <cstdint>
#include <memory>

#include "nativefile/byte_source.h"

namespace tv::native {

class FileSource : public ByteSource {
 public:
  // fd stays owned by the caller; size is the file's size in bytes.
  FileSource(int fd, uint64_t size);

 protected:
  size_t Fetch(uint64_t offset, void* out, size_t n) override;

 private:
  size_t FromWindow(uint64_t offset, uint8_t* out, size_t n) const;
  bool Refill(uint64_t offset);

  int fd_;
  uint64_t fileSize_;
  std::unique_ptr<uint8_t[]> window_;
  uint64_t windowStart_ = 0;
  size_t windowLength_ = 0;
};

}  // namespace tv::native

#endif
