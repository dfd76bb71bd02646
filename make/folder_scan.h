// The walk through a board's folders that an index is built from: one
// directory read per folder, files first, then the subfolders in the order
// of their upper-cased names, depth first. A folder reached a second time
// (listed twice, under a folder listed before, or through a link) is not
// scanned again.
#ifndef VORLA_MAKE_FOLDER_SCAN_H_
#define VORLA_MAKE_FOLDER_SCAN_H_

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "make/listed_folder.h"
#include "platform/host.h"

namespace vorla {

// Longest path text an index path record holds before its NUL.
constexpr size_t kMaxPathText = kPathEntrySize - 1;

// A host name that is not indexed, with the reason where it is not plain
// that it is no DOS name.
struct SkippedName {
  std::string name;  // its folder's DOS path and the host name
  std::string reason;
};

// A folder that could not be read; the tool reports it.
struct ScanFailure {
  std::string folder;
  std::string reason;
};

struct ScanResult {
  // Records and paths stop growing at the format's limits; the counts go
  // on, so that a refusal can say how many there are.
  // Deques, so that growing never holds two copies of the table.
  std::deque<FileEntry> records;
  std::deque<PathEntry> paths;
  uint64_t fileCount = 0;
  uint64_t pathCount = 0;
  uint64_t skippedCount = 0;
  std::vector<SkippedName> skipped;  // only when asked to list them
  std::vector<ScanFailure> failures;
};

class FolderScan {
 public:
  FolderScan(Host& host, bool subfolders, bool listSkipped)
      : host_(host), subfolders_(subfolders), listSkipped_(listSkipped) {}

  void scanListed(const ListedFolder& folder);
  void addFailure(const std::string& folder, const std::string& reason) {
    result_.failures.push_back({folder, reason});
  }
  ScanResult& result() { return result_; }

 private:
  void scan(const std::string& dosPath, const std::string& hostPath);
  bool firstVisit(const std::string& hostPath);
  void skip(std::string name, std::string reason = {});

  Host& host_;
  bool subfolders_;
  bool listSkipped_;
  ScanResult result_;
  // Every folder seen, in 16 bytes each: a sorted run and a short unsorted
  // one merged into it now and then.
  std::vector<FileId> visitedIds_;
  size_t visitedSorted_ = 0;
  std::set<std::string> visitedPaths_;  // where the system gives no ids
};

}  // namespace vorla

#endif  // VORLA_MAKE_FOLDER_SCAN_H_
