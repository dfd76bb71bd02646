// FileSystem held in memory, for tests and fuzz targets: nothing touches the
// disk, and a test can set the free space, make files read-only or
// unreadable, add symbolic links, set a working folder, or make writes,
// renames or folder syncs fail.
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
  // Opening it for reading fails with "Permission denied".
  void setUnreadable(const std::string& path);
  // A symbolic link; a relative target counts from the link's folder.
  void addLink(const std::string& path, const std::string& target);
  // Links followed: the file's bytes and whether it exists.
  bool exists(const std::string& path) const;
  std::string contents(const std::string& path) const;
  std::set<std::string> fileNames() const;  // every file, normalised
  bool isLink(const std::string& path) const;
  // Temporary files held for removal on a signal, right now.
  const std::set<std::string>& heldTemporaries() const { return held_; }

  // Relative paths count from here when it is set (an absolute path);
  // otherwise they form a tree of their own beside "/".
  std::string workingDir;

  uint64_t freeBytes = 1ull << 40;
  // Writes fail with "No space left on device" once this many bytes were
  // written through this file system; -1 never fails.
  int64_t failWritesAfter = -1;
  bool failRenames = false;
  bool failFolderSync = false;
  int folderSyncs = 0;  // folder syncs done so far

  std::unique_ptr<File> open(const std::string& path, OpenMode mode,
                             SystemError* err) override;
  EntryKind kindOf(const std::string& path) override;
  bool listDirectory(const std::string& path, std::vector<DirEntry>* entries,
                     SystemError* err) override;
  bool remove(const std::string& path, SystemError* err) override;
  bool rename(const std::string& from, const std::string& to,
              SystemError* err) override;
  bool freeSpace(const std::string& folder, uint64_t* bytes,
                 SystemError* err) override;
  bool copyMode(const std::string& from, const std::string& to,
                SystemError* err) override;
  bool sameFile(const std::string& a, const std::string& b) override;
  bool realPath(const std::string& path, std::string* real) override;
  bool readLink(const std::string& path, std::string* target) override;
  bool isReadOnly(const std::string& path, SystemError* why) override;
  bool syncFolder(const std::string& folder, SystemError* err) override;
  void holdTemporary(const std::string& path) override;
  void releaseTemporary(const std::string& path) override;

  struct Node {
    std::string bytes;
    bool readOnly = false;
    bool unreadable = false;
  };

 private:
  friend class MemoryFile;
  static std::string normalise(const std::string& path);
  static std::string parentOf(const std::string& normalised);
  // Normalised, from the working folder, with links followed in every
  // component but the last; followed() follows the last one too.
  std::string plain(const std::string& path) const;
  std::string followed(const std::string& path) const;
  std::string followFrom(std::string path, bool last) const;
  bool chargeWrite(size_t n);

  std::map<std::string, std::shared_ptr<Node>> files_;
  std::set<std::string> directories_;
  std::map<std::string, std::string> links_;
  std::set<std::string> held_;
  int64_t written_ = 0;
};

}  // namespace vorla

#endif  // VORLA_PLATFORM_MEMORY_FILE_SYSTEM_H_
