// FileSystem on the real disk, through POSIX calls.
#ifndef VORLA_PLATFORM_POSIX_FILE_SYSTEM_H_
#define VORLA_PLATFORM_POSIX_FILE_SYSTEM_H_

#include <sys/types.h>
#include <unistd.h>

#include "platform/file_system.h"

namespace vorla {

// n bytes written at offset, again after a short write or EINTR; a write
// that moves nothing fails with ENOSPC. `write` has pwrite's shape, so a
// test can stand in for the device.
using PositionedWrite = ssize_t (*)(int fd, const void* buffer, size_t n, off_t offset);
bool writeAllAt(int fd, uint64_t offset, const void* buffer, size_t n,
                SystemError* err, PositionedWrite write = ::pwrite);

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<File> open(const std::string& path, OpenMode mode,
                             SystemError* err) override;
  EntryKind kindOf(const std::string& path) override;
  bool listDirectory(const std::string& path, std::vector<DirEntry>* entries,
                     SystemError* err) override;
  bool fileId(const std::string& path, FileId* id) override;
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
};

}  // namespace vorla

#endif  // VORLA_PLATFORM_POSIX_FILE_SYSTEM_H_
