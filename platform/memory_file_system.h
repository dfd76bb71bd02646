// FileSystem held in memory, for tests and fuzz targets: nothing touches the
// disk, and a test can set the free space, make files read-only or make
// writes fail after a number of bytes.
#ifndef VORLA_PLATFORM_MEMORY_FILE_SYSTEM_H_
#define VORLA_PLATFORM_MEMORY_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace vorla {

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();

  // Test set-up. Folders above a file are created as needed.
  void addFile(const std::string& path, const std::string& bytes);
  void addDirectory(const std::string& path);
  void setReadOnly(const std::string& path, bool readOnly);
  bool exists(const std::string& path) const;
  std::string contents(const std::string& path) const;
  std::set<std::string> fileNames() const;  // every file, normalised

  uint64_t freeBytes = 1ull << 40;
  // Writes fail with "No space left on device" once this many bytes were
  // written through this file system; -1 never fails.
  int64_t failWritesAfter = -1;
  bool failRenames = false;

  std::unique_ptr<File> open(const std::string& path, OpenMode mode,
                             std::string* err) override;
  EntryKind kindOf(const std::string& path) override;
  bool listDirectory(const std::string& path, std::vector<DirEntry>* entries,
                     std::string* err) override;
  bool remove(const std::string& path, std::string* err) override;
  bool rename(const std::string& from, const std::string& to,
              std::string* err) override;
  bool freeSpace(const std::string& folder, uint64_t* bytes) override;
  bool copyMode(const std::string& from, const std::string& to,
                std::string* err) override;
  bool sameFile(const std::string& a, const std::string& b) override;

  struct Node {
    std::string bytes;
    bool readOnly = false;
  };

 private:
  friend class MemoryFile;
  static std::string normalise(const std::string& path);
  static std::string parentOf(const std::string& normalised);
  bool chargeWrite(size_t n);

  std::map<std::string, std::shared_ptr<Node>> files_;
  std::set<std::string> directories_;
  int64_t written_ = 0;
};

}  // namespace vorla

#endif  // VORLA_PLATFORM_MEMORY_FILE_SYSTEM_H_
