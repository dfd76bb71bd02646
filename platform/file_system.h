// The host's file services, at the level of host paths. Every tool reaches
// files only through this interface, so tests and fuzz targets can swap the
// disk for memory (memory_file_system.h) and make a write fail on purpose.
#ifndef VORLA_PLATFORM_FILE_SYSTEM_H_
#define VORLA_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/system_error.h"

namespace vorla {

enum class OpenMode {
  kRead,       // existing file, read only
  kReadWrite,  // existing file, read and write
  kCreate,     // create or truncate, read and write
  kCreateNew,  // create; fails when the name exists
};

enum class EntryKind { kNone, kFile, kDirectory, kOther };

struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::kNone;  // links followed
};

// Which file or folder a path reaches, links followed.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// An open file. Errors come back as false plus the system's error in *err.
class File {
 public:
  virtual ~File() = default;
  // Reads up to n bytes at offset; *got < n only at the end of the file.
  virtual bool readAt(uint64_t offset, void* buffer, size_t n, size_t* got,
                      SystemError* err) = 0;
  virtual bool writeAt(uint64_t offset, const void* buffer, size_t n,
                       SystemError* err) = 0;
  virtual bool size(uint64_t* bytes, SystemError* err) = 0;
  // Pushes written data to the device, so that a rename after it is safe.
  virtual bool sync(SystemError* err) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // kCreateNew on a name taken fails with EEXIST.
  virtual std::unique_ptr<File> open(const std::string& path, OpenMode mode,
                                     SystemError* err) = 0;
  virtual EntryKind kindOf(const std::string& path) = 0;
  // One read of the folder; an entry's kind costs no lookup of its own
  // where the system tells it with the name (links are looked up).
  virtual bool listDirectory(const std::string& path,
                             std::vector<DirEntry>* entries,
                             SystemError* err) = 0;
  // False where the system cannot tell; callers then compare paths.
  virtual bool fileId(const std::string& path, FileId* id) {
    (void)path;
    (void)id;
    return false;
  }
  virtual bool remove(const std::string& path, SystemError* err) = 0;
  // Replaces `to` when it exists.
  virtual bool rename(const std::string& from, const std::string& to,
                      SystemError* err) = 0;
  // Bytes free to an ordinary user on the file system that holds `folder`.
  virtual bool freeSpace(const std::string& folder, uint64_t* bytes,
                         SystemError* err) = 0;
  // Gives `to` the permission bits of `from`, and its owner and group where
  // the system allows (a replaced file keeps them).
  virtual bool copyMode(const std::string& from, const std::string& to,
                        SystemError* err) = 0;
  // True when both names exist and are the same file (hard links included).
  virtual bool sameFile(const std::string& a, const std::string& b) = 0;

  // The rest has defaults, for hosts that lack the notion.

  // The absolute path of an existing entry with every link followed.
  virtual bool realPath(const std::string& path, std::string* real) {
    *real = path;
    return kindOf(path) != EntryKind::kNone;
  }
  // True when `path` itself is a symbolic link; *target is its text.
  virtual bool readLink(const std::string&, std::string*) { return false; }
  // True, with the reason, when the file may not be changed: no write
  // permission bit at all (the DOS read-only attribute, honoured for root
  // too), or a file this user may not write. open() for writing, remove()
  // and rename() over it refuse such a file with that reason.
  virtual bool isReadOnly(const std::string&, SystemError*) { return false; }
  // Makes a rename in `folder` survive a power loss.
  virtual bool syncFolder(const std::string&, SystemError*) { return true; }
  // A temporary file that the process removes when a signal ends it.
  virtual void holdTemporary(const std::string&) {}
  virtual void releaseTemporary(const std::string&) {}
};

}  // namespace vorla

#endif  // VORLA_PLATFORM_FILE_SYSTEM_H_
