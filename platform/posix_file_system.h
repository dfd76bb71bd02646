// FileSystem on the real disk, through POSIX calls.
#ifndef VORLA_PLATFORM_POSIX_FILE_SYSTEM_H_
#define VORLA_PLATFORM_POSIX_FILE_SYSTEM_H_

#include "platform/file_system.h"

namespace vorla {

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<File> openWithCode(const std::string& path, OpenMode mode,
                                     std::string* err, int* code) override;
  std::unique_ptr<File> open(const std::string& path, OpenMode mode,
                             std::string* err) override;
  EntryKind kindOf(const std::string& path) override;
  bool listDirectory(const std::string& path, std::vector<DirEntry>* entries,
                     std::string* err) override;
  bool fileId(const std::string& path, FileId* id) override;
  bool remove(const std::string& path, std::string* err) override;
  bool rename(const std::string& from, const std::string& to,
              std::string* err) override;
  bool freeSpace(const std::string& folder, uint64_t* bytes) override;
  bool copyMode(const std::string& from, const std::string& to,
                std::string* err) override;
  bool sameFile(const std::string& a, const std::string& b) override;
  bool realPath(const std::string& path, std::string* real) override;
  bool readLink(const std::string& path, std::string* target) override;
  bool isReadOnly(const std::string& path, std::string* why) override;
  bool syncFolder(const std::string& folder, std::string* err) override;
  void holdTemporary(const std::string& path) override;
  void releaseTemporary(const std::string& path) override;
};

}  // namespace vorla

#endif  // VORLA_PLATFORM_POSIX_FILE_SYSTEM_H_
