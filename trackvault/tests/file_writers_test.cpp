// What the four file writers (native, IGC, POT, KML) do to the file they
// replace: a file the user may not write stays as it is, a symbolic link
// leads to the file that is replaced and stays a link, the mode is kept,
// and only a regular file is ever replaced.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "tv/testsupport.h"

namespace {

namespace fs = std::filesystem;
using tv::test::ReadFile;
using tv::test::TempDir;

struct Writer {
  const char* name;
  int32_t (*write)(const char* path);
};
const Writer kWriters[] = {
    {"native", [](const char* path) { return Save_TVTK(path); }},
    {"IGC",
     [](const char* path) { return WriteIGCFile_TVTK(path, TVTK_KIND_TRACKS, "ID", "WGS-1984"); }},
    {"POT",
     [](const char* path) {
       return WritePOTFile_TVTK(path, TVTK_KIND_TRACKS, "WGS 84", "WGS 84", 0, 0, 0, 0, 0);
     }},
    {"KML", [](const char* path) { return WriteKMLFile_TVTK(path, TVTK_KIND_TRACKS); }},
};

constexpr char kOld[] = "the old file, which must survive";
// The user and group without privileges that a root test process drops to.
constexpr uid_t kNobody = 65534;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Names in a folder, sorted.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs body as a user who may not write a file of mode 0444 in a folder it
// may write: this process when it is not root, else a child process that
// drops to nobody. Gives body's results; nullopt when the child could not
// drop its privileges.
std::optional<std::vector<int32_t>> AsUnprivilegedUser(
    const std::function<std::vector<int32_t>()>& body) {
  if (::geteuid() != 0) return body();
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(fds[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(2);
    }
    const std::vector<int32_t> results = body();
    const size_t bytes = results.size() * sizeof(int32_t);
    const bool sent = ::write(fds[1], results.data(), bytes) == static_cast<ssize_t>(bytes);
    ::_exit(sent ? 0 : 3);  // no destructors, no test teardown in the child
  }
  ::close(fds[1]);
  std::vector<int32_t> results;
  int32_t value;
  while (::read(fds[0], &value, sizeof value) == sizeof value) results.push_back(value);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return results;
}

class FileWritersTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    MakeTrack({1, 1, 2});
    UpdateDistance_TVTK(0, 0.0);
  }
};

TEST_F(FileWritersTest, AFileTheUserMayNotWriteStaysAsItIs) {
  TempDir dir;
  // The folder takes new files from anyone; the files in it are read-only.
  fs::permissions(dir.path(), fs::perms::all);
  std::vector<std::string> paths;
  for (const Writer& w : kWriters) {
    const std::string path = dir.write(std::string(w.name) + ".old", kOld);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    paths.push_back(path);
  }
  // Through a link as well: the file the link leads to is judged.
  ASSERT_EQ(::symlink("native.old", dir.file("link").c_str()), 0);
  const auto results = AsUnprivilegedUser([&] {
    std::vector<int32_t> r;
    for (size_t k = 0; k < std::size(kWriters); ++k)
      r.push_back(kWriters[k].write(paths[k].c_str()));
    for (const Writer& w : kWriters) r.push_back(w.write(dir.file("link").c_str()));
    return r;
  });
  if (!results) GTEST_SKIP() << "cannot run as a user without privileges (setuid to 65534 failed)";
  ASSERT_EQ(results->size(), 2 * std::size(kWriters));
  for (size_t k = 0; k < std::size(kWriters); ++k) {
    SCOPED_TRACE(kWriters[k].name);
    EXPECT_EQ((*results)[k], 0);
    EXPECT_EQ((*results)[std::size(kWriters) + k], 0) << "through the link";
    EXPECT_EQ(ReadFile(paths[k]), kOld);
    EXPECT_EQ(ModeOf(paths[k]), 0444u);
  }
  EXPECT_TRUE(fs::is_symlink(dir.file("link")));
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{"IGC.old", "KML.old", "POT.old", "link", "native.old"}));
}

// Links of every shape: the file at the end of the chain is replaced (or
// made, for a link to nothing) with the mode it had, in its own folder, and
// every link stays as it was.
TEST_F(FileWritersTest, SavingThroughALinkReplacesTheFileItLeadsTo) {
  struct Shape {
    const char* what;
    bool targetExists;
    // Makes the links in `links` that lead to `target`; gives the path saved to.
    std::string (*make)(const fs::path& links, const fs::path& target);
  } shapes[] = {
      {"absolute link", true,
       [](const fs::path& links, const fs::path& target) {
         fs::create_symlink(target, links / "a");
         return (links / "a").string();
       }},
      {"relative chain of two links", true,
       [](const fs::path& links, const fs::path& target) {
         fs::create_symlink(fs::relative(target, links), links / "b1");
         fs::create_symlink("b1", links / "b2");
         return (links / "b2").string();
       }},
      {"link to a file not there yet", false,
       [](const fs::path& links, const fs::path& target) {
         fs::create_symlink(target, links / "c");
         return (links / "c").string();
       }},
  };
  for (const Writer& w : kWriters) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(std::string(w.name) + ", " + shape.what);
      TempDir dir;
      fs::create_directory(dir.path() / "links");
      fs::create_directory(dir.path() / "files");
      const fs::path target = dir.path() / "files" / "flight";
      if (shape.targetExists) {
        tv::test::WriteFile(target.string(), kOld);
        fs::permissions(target,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
      }
      const std::string saved = shape.make(dir.path() / "links", target);
      const std::vector<std::string> links = Names(dir.path() / "links");
      std::vector<std::string> linkTexts;
      for (const auto& l : links) linkTexts.push_back(fs::read_symlink(dir.path() / "links" / l));

      ASSERT_EQ(w.write(saved.c_str()), 1);
      const std::string written = ReadFile(target.string());
      EXPECT_FALSE(written.empty());
      EXPECT_NE(written, kOld);
      if (shape.targetExists) {
        EXPECT_EQ(ModeOf(target.string()), 0640u);
      }
      EXPECT_EQ(Names(dir.path() / "files"), std::vector<std::string>{"flight"});
      ASSERT_EQ(Names(dir.path() / "links"), links);
      for (size_t k = 0; k < links.size(); ++k) {
        const fs::path link = dir.path() / "links" / links[k];
        EXPECT_TRUE(fs::is_symlink(link)) << links[k];
        EXPECT_EQ(fs::read_symlink(link), linkTexts[k]) << links[k];
      }
    }
  }
}

TEST_F(FileWritersTest, ALoopOfLinksIsNotWritten) {
  TempDir dir;
  fs::create_symlink("loop2", dir.path() / "loop1");
  fs::create_symlink("loop1", dir.path() / "loop2");
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(w.write(dir.file("loop1").c_str()), 0);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"loop1", "loop2"}));
  }
}

TEST_F(FileWritersTest, AnythingButARegularFileIsNotReplaced) {
  // A rename over a FIFO, a folder or a link to one would put a plain file
  // where the user's special file was.
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
  fs::create_directory(dir.path() / "folder");
  fs::create_symlink("fifo", dir.path() / "link");
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    for (const char* name : {"fifo", "folder", "link"})
      EXPECT_EQ(w.write(dir.file(name).c_str()), 0);
    EXPECT_EQ(fs::status(dir.path() / "fifo").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"fifo", "folder", "link"}));
  }
}

}  // namespace
