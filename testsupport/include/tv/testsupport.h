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

// Real-world test files live in two folders: the repository's testdata/
// ($TV_TEST_DATA) holds those that may be redistributed, the shared data
// folder beside the checkout ($TV_SHARED_DATA) the rest. Both have the same
// layout (igc/, png/, ...), and a file is taken from testdata/ first.

// Path of a test data file, "" when it is in neither folder (tests skip on "").
std::string SharedData(const std::string& relative);
// The files of a data subfolder with the given extension (case-blind), from
// both folders, one per file name, sorted by name; empty when there is none.
std::vector<std::string> SharedDataFiles(const std::string& folder, const std::string& ext);
// Why a test data file is missing, for a skip message.
std::string MissingDataReason(const std::string& relative);

// The data files of a test that goes through a list of them: it checks the
// files that are there, then skips (TV_SKIP_IF_ANY_MISSING) naming the others.
class DataFiles {
 public:
  // Path as SharedData finds it; "" (and the name kept) when it is missing.
  std::string Find(const std::string& relative);
  // "" when every file was found, else how many were checked, which were
  // missing and why.
  std::string Missing() const;

 private:
  int found_ = 0;
  std::vector<std::string> missing_;
};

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
  if ((path).empty()) GTEST_SKIP() << tv::test::MissingDataReason("a file it needs")

#define TV_SKIP_IF_ANY_MISSING(files) \
  if (!(files).Missing().empty()) GTEST_SKIP() << (files).Missing()

#endif
