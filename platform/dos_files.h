// Files by DOS-style names. A name is an optional drive "X:" and a path with
// "\" or "/" separators. A mapped drive's paths start at the folder it maps
// to and never climb out of it; an unmapped drive does not exist; a name
// without a drive is a host path. Each component is found as written, or
// else ignoring ASCII letter case, so "main" finds "MAIN.IDX" on disk.
#ifndef VORLA_PLATFORM_DOS_FILES_H_
#define VORLA_PLATFORM_DOS_FILES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host.h"

namespace vorla {

// The host path of a DOS name, or false with the reason in *err.
bool resolveName(Host& host, const std::string& name, std::string* path,
                 std::string* err);

// Folders already listed, by host path, so that a run that resolves many
// names in the same folders (every path of an index) reads each folder
// once instead of once per name.
struct FolderListings {
  std::unordered_map<std::string, std::vector<DirEntry>> byFolder;
};
bool resolveName(Host& host, const std::string& name, std::string* path,
                 std::string* err, FolderListings* listings);
// The folder's entries, read on first use; nullptr when it cannot be read.
const std::vector<DirEntry>* listFolder(Host& host, const std::string& hostPath,
                                        FolderListings* listings);

std::unique_ptr<File> openFile(Host& host, const std::string& name,
                               OpenMode mode, std::string* err);
// True when the name is a regular file that opens for reading.
bool fileExists(Host& host, const std::string& name);
bool deleteFile(Host& host, const std::string& name, std::string* err);
bool renameFile(Host& host, const std::string& from, const std::string& to,
                std::string* err);
// Whether two names reach the same file; names of files that do not exist
// yet compare by their resolved paths.
bool sameFile(Host& host, const std::string& a, const std::string& b);

// Free bytes where the name would lie: its drive's folder, or its own
// folder for a name without a drive. An unmapped drive has 0.
uint64_t freeSpaceFor(Host& host, const std::string& name);

// Regular files matching the DOS wildcards of the last component ("*", "?",
// without letter case), each returned as its name in upper case, sorted.
std::vector<std::string> findFiles(Host& host, const std::string& pattern);
bool matchWildcard(const std::string& pattern, const std::string& name);

// A file written whole under a temporary name in the folder of its final
// name, then flushed and renamed over it. Until commit() succeeds the old
// file is untouched; an uncommitted temporary file is removed.
class ReplacementFile {
 public:
  explicit ReplacementFile(Host& host) : host_(host) {}
  ~ReplacementFile();
  bool begin(const std::string& finalName, std::string* err);
  File& file() { return *file_; }
  bool commit(std::string* err);
  void abandon();

 private:
  Host& host_;
  std::unique_ptr<File> file_;
  std::string finalPath_;
  std::string tempPath_;
};

}  // namespace vorla

#endif  // VORLA_PLATFORM_DOS_FILES_H_
