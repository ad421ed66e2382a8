/*
 * Test helpers: a temporary folder removed with its contents on destruction, whole-file reads and
 * writes, lookup of data files in two roots, and capture of platform message boxes. Lookup tries
 * the repository's test data folder before the shared folder, each replaceable by a non-empty
 * environment variable. DataFiles records each lookup that failed so a test can give one skip
 * reason at the end. MessageRecorder is the platform's message handler for its lifetime and keeps
 * every caption and text pair.
 */
#include "tv/testsupport.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tv/platform.h"

namespace tv::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tvtestXXXXXX").string();
  // mkdtemp overwrites the trailing XXXXXX in place, so tmpl then names the created folder.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps the destructor from throwing when removal fails.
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
  // A file that cannot be opened gives an empty string.
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

std::filesystem::path Folder(const char* variable, const char* builtIn) {
  const char* env = std::getenv(variable);
  // An empty variable counts as unset.
  return env && *env ? env : builtIn;
}

// The repository's folder of redistributable test files.
std::filesystem::path TestDataFolder() {
  return Folder("TV_TEST_DATA", TV_TEST_DATA_DIR);
}
// The shared folder beside the checkout with the other real-world files.
std::filesystem::path SharedDataFolder() {
  return Folder("TV_SHARED_DATA", TV_SHARED_DATA_DIR);
}

bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

std::string SharedData(const std::string& relative) {
  // The repository copy shadows a shared one of the same name; when neither root has the file the
  // result is empty.
  for (const std::filesystem::path& root : {TestDataFolder(), SharedDataFolder()}) {
    if (IsFile(root / relative)) return (root / relative).string();
  }
  return std::string();
}

std::vector<std::string> SharedDataFiles(const std::string& folder, const std::string& ext) {
  std::map<std::string, std::string> byName;  // the first folder's file wins
  for (const std::filesystem::path& root : {TestDataFolder(), SharedDataFolder()}) {
    std::error_code ec;
    // With error_code a missing folder yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(root / folder, ec)) {
      // Extensions are compared without regard to case and include the dot, so ext must be given
      // as ".png", not "png".
      if (IsFile(entry.path()) && Lower(entry.path().extension().string()) == Lower(ext)) {
        byName.emplace(entry.path().filename().string(), entry.path().string());
      }
    }
  }
  std::vector<std::string> out;
  // The map keeps the names sorted, so the paths come out in file-name order.
  for (const auto& [name, path] : byName) out.push_back(path);
  return out;
}

std::string MissingDataReason(const std::string& relative) {
  std::error_code ec;
  const std::filesystem::path shared = SharedDataFolder();
  const std::string where = std::filesystem::is_directory(shared, ec)
                                ? "the shared data folder " + shared.string() + " lacks it too"
                                : "the shared data folder " + shared.string() + " is absent";
  return relative + ": not in " + TestDataFolder().string() + ", and " + where;
}

std::string DataFiles::Find(const std::string& relative) {
  std::string path = SharedData(relative);
  if (path.empty()) {
    missing_.push_back(relative);
  } else {
    ++found_;
  }
  return path;
}

std::string DataFiles::Missing() const {
  if (missing_.empty()) return std::string();
  std::string names;
  for (const std::string& name : missing_) names += (names.empty() ? "" : ", ") + name;
  // With 3 found and "a.dat", "b.dat" missing this reads "checked 3 of 5 files; a.dat, b.dat: not
  // in ...".
  return "checked " + std::to_string(found_) + " of " +
         std::to_string(found_ + static_cast<int>(missing_.size())) + " files; " +
         MissingDataReason(names);
}

MessageRecorder::MessageRecorder() {
  // The destructor sets no handler back, so a recorder created inside another leaves none once the
  // inner one ends.
  PlatformSetMessageHandler(&MessageRecorder::Record, this);
}
MessageRecorder::~MessageRecorder() {
  PlatformSetMessageHandler(nullptr, nullptr);
}

void MessageRecorder::Record(const char* caption, const char* text, void* self) {
  static_cast<MessageRecorder*>(self)->messages_.emplace_back(caption, text);
}

}  // namespace tv::test
