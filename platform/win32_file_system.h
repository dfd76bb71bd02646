// FileSystem on the real disk, through the Win32 wide-character API. Host
// paths are bytes on our side and UTF-16 on the system's: UTF-8 where the
// bytes are valid UTF-8, else code page 437 (a name as stored in an index).
#ifndef VORLA_PLATFORM_WIN32_FILE_SYSTEM_H_
#define VORLA_PLATFORM_WIN32_FILE_SYSTEM_H_

#include <string>

#include "platform/file_system.h"

namespace vorla {

class Win32FileSystem : public FileSystem {
 public:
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
  // "Z:/BBS/PCB/MAIN.IDX": forward slashes, so that it compares with the
  // POSIX form dos_files.cpp expects; a drive's root is "Z:", as "/" is
  // the empty prefix of every absolute POSIX path.
  bool realPath(const std::string& path, std::string* real) override;
  bool isReadOnly(const std::string& path, SystemError* why) override;
  bool syncFolder(const std::string& folder, SystemError* err) override;
  void holdTemporary(const std::string& path) override;
  void releaseTemporary(const std::string& path) override;
};

// Removes every held temporary file; the console's Ctrl-C, Ctrl-Break and
// close events call it before the process ends.
void removeHeldTemporaryFiles();

// The conversions of host paths, and the system's reason for an error code
// in the words and errno numbers the POSIX build uses where one fits (0 for
// a code with no counterpart).
std::wstring hostPathToWide(const std::string& path);
std::string wideToHostPath(const std::wstring& path);
std::string win32Reason(unsigned long error);
int win32Code(unsigned long error);
SystemError win32Error(unsigned long error);

}  // namespace vorla

#endif  // VORLA_PLATFORM_WIN32_FILE_SYSTEM_H_
