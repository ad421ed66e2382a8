// Saving to a file: the bytes go through the store's replacing file, which
// renames them over the target only when every write succeeded.
#include <string_view>

#include "nativefile/native_file.h"
#include "textout/replacing_file.h"

namespace tv::native {
namespace {

class FileSink : public ByteSink {
 public:
  explicit FileSink(ReplacingFile& file) : file_(file) {}
  bool Write(const void* data, size_t size) override {
    file_.Write(std::string_view(static_cast<const char*>(data), size));
    return file_.ok();
  }

 private:
  ReplacingFile& file_;
};

}  // namespace

int32_t SaveNativeFile(const TrackStore& store, const char* path) {
  ReplacingFile file;
  if (!file.Create(path)) return 0;
  FileSink sink(file);
  // No fsync: renaming only after every checked write keeps the old file whole.
  if (WriteNativeFile(store, sink) != 1) return 0;  // the file abandons itself
  return file.Commit() ? 1 : 0;
}

}  // namespace tv::native
