// Reading, editing and saving the registry file.
#include "registry_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace tv::component {
namespace {

constexpr char kHeader[] = "tavrel component registry 1";
// Largest registry file read, in bytes: far above what the controls of a
// system write, and a bound on what a damaged file can make us hold.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Reads a quoted text starting at line[pos] (the opening quote); advances
// pos past the closing quote. False for a text without its closing quote or
// with an unknown escape.
bool Unquote(const std::string& line, size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++pos >= line.size()) return false;
    const char e = line[pos];
    if (e == 'n') {
      out += '\n';
    } else if (e == '"' || e == '\\') {
      out += e;
    } else {
      return false;
    }
  }
  return false;
}

// Closes a descriptor when it goes out of scope.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

// A temporary file beside the registry file; removed unless it took the
// registry file's place.
struct TempBeside {
  std::string path;
  int fd = -1;
  bool placed = false;
  ~TempBeside() {
    if (fd >= 0) close(fd);
    if (!placed && !path.empty()) unlink(path.c_str());
  }
};

bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes a rename in `folder` survive a crash; a folder that cannot be
// synced does not fail the save, whose file is complete. Allocates nothing.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool RegistryFile::Load(const std::string& path) {
  keys_.clear();
  error_.clear();
  // The whole text is read before it is parsed: a read that fails or stops
  // early fails the load rather than giving part of the registry. Running
  // out of memory throws, and the caller's guard fails the call.
  FdCloser file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0 && errno == ENOENT) return true;  // no file yet: an empty registry
  struct stat st {};
  if (file.fd < 0 || fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
    error_ = "registry file " + path + " cannot be read";
    return false;
  }
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = read(file.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (done != text.size()) {
    error_ = "registry file " + path + " cannot be read";
    return false;
  }
  if (!Parse(text)) {
    keys_.clear();
    error_ = "registry file " + path + " is damaged (" + error_ + ")";
    return false;
  }
  return true;
}

bool RegistryFile::Parse(const std::string& text) {
  size_t next = 0;  // where the next line starts
  std::string line;
  // The next line without its line feed; false at the end of the text.
  auto nextLine = [&] {
    if (next >= text.size()) return false;
    size_t end = text.find('\n', next);
    if (end == std::string::npos) end = text.size();
    line.assign(text, next, end - next);
    next = end + 1;
    return true;
  };
  if (!nextLine() || line != kHeader) {
    error_ = "no registry header";
    return false;
  }
  Key* current = nullptr;
  int number = 1;
  auto damaged = [&] {
    error_ = "line " + std::to_string(number);
    return false;
  };
  while (nextLine()) {
    ++number;
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) return damaged();
      current = &Create(line.substr(1, line.size() - 2));
      continue;
    }
    if (!current) return damaged();
    size_t pos = 0;
    std::string name;
    if (line[0] == '@') {
      pos = 1;
    } else if (!Unquote(line, pos, name) || name.empty()) {
      return damaged();
    }
    std::string value;
    if (pos >= line.size() || line[pos] != '=') return damaged();
    ++pos;
    if (!Unquote(line, pos, value) || pos != line.size()) return damaged();
    SetValue(current->path, name, value);
  }
  return true;
}

bool RegistryFile::Save(const std::string& path) {
  // The text is made whole before anything is written; running out of
  // memory throws here and leaves the file as it was.
  std::string text = kHeader;
  text += '\n';
  for (const auto& [lower, key] : keys_) {
    text += "\n[" + key.path + "]\n";
    for (const auto& [name, value] : key.values) {
      text += (name.empty() ? std::string("@") : Quote(name)) + "=" + Quote(value) + "\n";
    }
  }

  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Written beside the file and put in its place only once it is complete
  // and on the disk.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  TempBeside temp{path + ".XXXXXX"};
  temp.fd = mkstemp(temp.path.data());
  if (temp.fd < 0) {
    temp.path.clear();
    error_ = "cannot write beside " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(temp.fd, text) && fchmod(temp.fd, 0644) == 0 && fsync(temp.fd) == 0;
  ok = close(std::exchange(temp.fd, -1)) == 0 && ok;
  if (!ok || std::rename(temp.path.c_str(), path.c_str()) != 0) {
    error_ = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  temp.placed = true;
  SyncFolder(folder);
  return true;
}

RegistryFile::Key& RegistryFile::Create(const std::string& key) {
  // Every key above it exists too, as in a registry.
  for (size_t cut = key.find('\\'); cut != std::string::npos; cut = key.find('\\', cut + 1)) {
    const std::string parent = key.substr(0, cut);
    keys_.try_emplace(Lower(parent), Key{parent, {}});
  }
  return keys_.try_emplace(Lower(key), Key{key, {}}).first->second;
}

void RegistryFile::CreateKey(const std::string& key) {
  Create(key);
}

void RegistryFile::SetValue(const std::string& key, const std::string& name,
                            const std::string& value) {
  Key& k = Create(key);
  const std::string lower = Lower(name);
  for (auto& [n, v] : k.values) {
    if (Lower(n) == lower) {
      v = value;
      return;
    }
  }
  if (name.empty()) {
    k.values.insert(k.values.begin(), {name, value});
  } else {
    k.values.emplace_back(name, value);
  }
}

bool RegistryFile::HasKey(const std::string& key) const {
  return keys_.count(Lower(key)) > 0;
}

const std::string* RegistryFile::Value(const std::string& key, const std::string& name) const {
  const auto it = keys_.find(Lower(key));
  if (it == keys_.end()) return nullptr;
  const std::string lower = Lower(name);
  for (const auto& [n, v] : it->second.values) {
    if (Lower(n) == lower) return &v;
  }
  return nullptr;
}

void RegistryFile::DeleteTree(const std::string& key) {
  const std::string lower = Lower(key);
  keys_.erase(lower);
  const std::string prefix = lower + "\\";
  for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.starts_with(prefix);) {
    it = keys_.erase(it);
  }
}

std::vector<std::string> RegistryFile::SubKeys(const std::string& key) const {
  std::vector<std::string> out;
  const std::string prefix = Lower(key) + "\\";
  for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.starts_with(prefix);
       ++it) {
    const std::string rest = it->second.path.substr(prefix.size());
    if (rest.find('\\') == std::string::npos) out.push_back(rest);
  }
  return out;
}

RegistryLock::RegistryLock(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ >= 0) {
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
}

RegistryLock::~RegistryLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace tv::component
