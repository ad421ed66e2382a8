// A file that holds the current fuzz input, for the readers that take a path.
#ifndef FUZZ_TRACKVAULT_FUZZ_INPUT_FILE_H
#define FUZZ_TRACKVAULT_FUZZ_INPUT_FILE_H

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tv/platform.h"

namespace fuzz {

// A private folder made once per process, with the input written to a file in it.
class InputFile {
 public:
  InputFile() {
    char templ[] = "/tmp/tvfuzzXXXXXX";
    const char* made = ::mkdtemp(templ);
    if (!made) std::abort();
    dir_ = made;
  }
  // Writes the input and returns the file's path.
  const std::string& Write(const uint8_t* data, size_t size) {
    path_ = dir_ + "/input";
    FILE* f = std::fopen(path_.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path_;
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
  std::string path_;
};

}  // namespace fuzz

#endif
