// Files by DOS-style names. A name is an optional drive "X:" and a path with
// "\" or "/" separators. A mapped drive's paths start at the folder it maps
// to and never climb out of it; an unmapped drive does not exist; a name
// typed without a drive is a host path, while a name read from a file goes
// through resolveDataName first and so stays on the drives. Each component
// is found as written, or else ignoring ASCII letter case, so "main" finds
// "MAIN.IDX" on disk.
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
                 SystemError* err);

// A DOS name resolved once, for a tool that does several things with one
// name (tests it, compares it, opens it, asks its free space, replaces
// it): each component is looked up once instead of once per operation.
// The kind is what the lookup saw; after the tool itself creates or
// removes the file, resolve the name again.
struct ResolvedName {
  std::string name;   // as given
  bool resolved = false;
  std::string path;   // the host path, when resolved
  SystemError error;  // why not, when not
  EntryKind kind = EntryKind::kNone;  // what the path reached, links followed
};
ResolvedName resolveDosName(Host& host, const std::string& name);
// The same, each folder read at most once through `listings` (declared
// below); only while the tool has made or removed nothing in them.
struct FolderListings;
ResolvedName resolveDosName(Host& host, const std::string& name,
                            FolderListings* listings);

// The drive whose mapped folder holds the working folder (the deepest
// mapping when several do), or 0 when the working folder is on no drive.
char currentDrive(Host& host);

// A name read from a data file (configuration line, disc list, path list,
// template, index or listing list), which is data and not a command, so it
// never reaches a host path: with a drive it stays inside that drive; without
// one it lies on the current drive, a leading "\" starting at the drive's
// root and anything else at the working folder, ".." stopping at the root.
// Off every drive, the working folder stands as that root.
struct DataName {
  // What to open: the name as written when it already lands where the rule
  // says (so messages keep it), else `full`.
  std::string name;
  // The full DOS path text: "C:\PCB\MAIN.IDX"; without a current drive,
  // the path from the working folder ("PCB\MAIN.IDX", "." for the folder).
  std::string full;
  char drive = 0;  // the drive it lies on, 0 for none
};
DataName resolveDataName(Host& host, const std::string& name);
// The name to open for a name read from a file: resolveDataName(...).name.
std::string dataFileName(Host& host, const std::string& name);

// Folders already listed, by host path, so that a run that resolves many
// names in the same folders (every path of an index) reads each folder
// once instead of once per name.
struct FolderListings {
  std::unordered_map<std::string, std::vector<DirEntry>> byFolder;
};
bool resolveName(Host& host, const std::string& name, std::string* path,
                 SystemError* err, FolderListings* listings);
// The folder's entries, read on first use; nullptr when it cannot be read.
const std::vector<DirEntry>* listFolder(Host& host, const std::string& hostPath,
                                        FolderListings* listings);

// Each operation on a name comes in two forms: by its text, resolved for
// that one call, and by a ResolvedName.
std::unique_ptr<File> openFile(Host& host, const std::string& name,
                               OpenMode mode, SystemError* err);
std::unique_ptr<File> openFile(Host& host, const ResolvedName& name,
                               OpenMode mode, SystemError* err);
// True when the name is a regular file that opens for reading.
bool fileExists(Host& host, const std::string& name);
bool fileExists(Host& host, const ResolvedName& name);
bool deleteFile(Host& host, const std::string& name, SystemError* err);
bool renameFile(Host& host, const std::string& from, const std::string& to,
                SystemError* err);
// Whether two names reach the same file, links followed; names of files
// that do not exist yet compare by their resolved paths.
bool sameFile(Host& host, const std::string& a, const std::string& b);
bool sameFile(Host& host, const ResolvedName& a, const ResolvedName& b);
// True, with the system's reason, when the name is a regular file that
// exists but does not open for reading (a "not found!" that is not one).
bool unreadableFile(Host& host, const std::string& name, SystemError* reason);
bool unreadableFile(Host& host, const ResolvedName& name, SystemError* reason);

// Free bytes where the name would lie: its drive's folder, or its own
// folder for a name without a drive. An unmapped drive has 0.
uint64_t freeSpaceFor(Host& host, const std::string& name);
uint64_t freeSpaceFor(Host& host, const ResolvedName& name);

// Regular files matching the DOS wildcards of the last component ("*", "?",
// without letter case), each returned as its name in upper case, sorted.
std::vector<std::string> findFiles(Host& host, const std::string& pattern);
bool matchWildcard(const std::string& pattern, const std::string& name);

// The one way a file is written whole: under a temporary name in the folder
// of the file it replaces, flushed, renamed over it, and the folder synced.
// Until commit() succeeds the old file is untouched; an uncommitted
// temporary file is removed, also when SIGINT, SIGTERM or SIGHUP ends the
// process. A final name that is a symbolic link is written through: the
// file it leads to is replaced in its own folder and the link stays. The
// replaced file keeps its mode, owner and group; a read-only one is refused
// by begin().
class ReplacementFile {
 public:
  explicit ReplacementFile(Host& host) : host_(host) {}
  ~ReplacementFile();
  // The temporary file takes the final file's name with this extension
  // ("BAK") instead of a name of its own; an existing one is overwritten.
  void setWorkingExtension(std::string extension) { extension_ = std::move(extension); }
  bool begin(const std::string& finalName, SystemError* err);
  bool begin(const ResolvedName& finalName, SystemError* err);
  File& file() { return *file_; }
  bool commit(SystemError* err);
  void abandon();
  // The host path that commit() replaces (links followed).
  const std::string& finalPath() const { return finalPath_; }

 private:
  Host& host_;
  std::unique_ptr<File> file_;
  std::string extension_;
  std::string finalPath_;
  std::string tempPath_;
};

}  // namespace vorla

#endif  // VORLA_PLATFORM_DOS_FILES_H_
