#include "tv/testsupport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>

#include "tv/platform.h"

namespace tv::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tvtestXXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  std::string p = file(name);
  WriteFile(p, bytes);
  return p;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

static std::filesystem::path DataRoot() {
  const char* env = std::getenv("TV_SHARED_DATA");
  if (env && *env) return env;
#ifdef TV_SHARED_DATA_DIR
  return TV_SHARED_DATA_DIR;
#else
  return "../shared/data";
#endif
}

std::string SharedData(const std::string& relative) {
  std::filesystem::path p = DataRoot() / relative;
  std::error_code ec;
  return std::filesystem::exists(p, ec) ? p.string() : std::string();
}

std::vector<std::string> SharedDataFiles(const std::string& folder, const std::string& ext) {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::path dir = DataRoot() / folder;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file() && lower(entry.path().extension().string()) == lower(ext)) {
      out.push_back(entry.path().string());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

MessageRecorder::MessageRecorder() { PlatformSetMessageHandler(&MessageRecorder::Record, this); }
MessageRecorder::~MessageRecorder() { PlatformSetMessageHandler(nullptr, nullptr); }

void MessageRecorder::Record(const char* caption, const char* text, void* self) {
  static_cast<MessageRecorder*>(self)->messages_.emplace_back(caption, text);
}

}  // namespace tv::test
