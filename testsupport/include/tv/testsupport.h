// Helpers shared by the test programs: temporary folders, files written in
// place, the shared data folder and a recorder of user messages.
#ifndef TV_TESTSUPPORT_H
#define TV_TESTSUPPORT_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tv::test {

// A fresh folder under the temporary directory, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Path of a file in the folder (not created).
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes bytes to a file in the folder and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Path of a file of the shared data folder (../shared/data, or the folder in
// $TV_SHARED_DATA), or "" when it is absent; tests skip on "".
std::string SharedData(const std::string& relative);
// All files of a shared data subfolder with the given extension (case-blind),
// sorted; empty when the folder is absent.
std::vector<std::string> SharedDataFiles(const std::string& folder, const std::string& ext);

// Records the messages shown through the platform while it lives.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;
  // (caption, text) pairs in the order they were shown.
  const std::vector<std::pair<std::string, std::string>>& messages() const { return messages_; }

 private:
  static void Record(const char* caption, const char* text, void* self);
  std::vector<std::pair<std::string, std::string>> messages_;
};

}  // namespace tv::test

#define TV_SKIP_IF_EMPTY(path) \
  if ((path).empty()) GTEST_SKIP() << "shared data absent"

#endif
