// The registry file: a tree of keys (paths separated by backslashes,
// compared without regard to ASCII case) holding named string values, saved
// as text:
//
//   tavrel component registry 1
//
//   [CLSID\{...}\InprocServer32]
//   @="/usr/lib/libloggerlink.so"
//   "ThreadingModel"="Apartment"
//
// "@" is a key's default value. Quotes, backslashes and line feeds inside a
// quoted text are written \" \\ \n.
#ifndef COMPONENT_REGISTRY_FILE_H
#define COMPONENT_REGISTRY_FILE_H

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tv::component {

class RegistryFile {
 public:
  // Reads the file at path; an absent file gives an empty registry. False,
  // with a description in error(), for a file that cannot be read whole or
  // is not a registry file (the registry is then empty). Throws
  // std::bad_alloc when memory runs out; no part of a file is ever taken
  // for the whole.
  bool Load(const std::string& path);
  // Writes the registry to a file beside path, syncs it and renames it over
  // path, creating the folders on the way; false (path unchanged) when any
  // step fails. Throws std::bad_alloc, path unchanged, when memory runs out.
  bool Save(const std::string& path);
  const std::string& error() const { return error_; }

  // Creates the key and every key above it.
  void CreateKey(const std::string& key);
  // Sets a value of a key (name "" is the default value), creating the key.
  void SetValue(const std::string& key, const std::string& name, const std::string& value);
  bool HasKey(const std::string& key) const;
  // The value, or null when the key or the value is absent.
  const std::string* Value(const std::string& key, const std::string& name = "") const;
  // Removes the key and every key below it.
  void DeleteTree(const std::string& key);
  // Names (last path element, as written) of the keys right below key.
  std::vector<std::string> SubKeys(const std::string& key) const;

 private:
  struct Key {
    std::string path;                                         // as first written
    std::vector<std::pair<std::string, std::string>> values;  // (name, value), "" first
  };
  bool Parse(const std::string& text);
  Key& Create(const std::string& key);

  std::map<std::string, Key> keys_;  // by lower-case path
  std::string error_;
};

// Holds an exclusive lock on a registry file (on "<path>.lock") while it
// lives, so that two processes registering at once lose no record.
class RegistryLock {
 public:
  explicit RegistryLock(const std::string& path);
  ~RegistryLock();
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace tv::component

#endif
