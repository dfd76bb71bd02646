/*
 * Walks the listed folders and their subfolders into a ScanResult. Each folder is read once and
 * its entries are sorted by bytes. Names that are no DOS names, or that clash with another only in
 * case, are skipped. A folder's files become records under one new path number, and its subfolders
 * are then scanned depth first in upper-case order. firstVisit stops a folder from being scanned
 * twice, keyed by file id where the file system gives one and by host path where it does not.
 */
#include "make/folder_scan.h"

#include <algorithm>

#include "core/command_line.h"
#include "core/dos_name.h"

namespace vorla {
namespace {

// Sorting by DOS name puts case twins next to each other, and the host-name tie-break puts the
// first in byte order at the front.
struct Named {
  std::string dosName;   // upper-cased
  std::string hostName;  // as the folder holds it
  bool operator<(const Named& other) const {
    if (dosName != other.dosName) return dosName < other.dosName;
    return hostName < other.hostName;
  }
};

// Every component of "C:\A\B\" a DOS name.
bool isDosPath(const std::string& dosPath) {
  // Index 3 is just past "C:\". The path ends in a backslash, so each find stops at the end of a
  // component: "C:\A\B\" checks "A", then "B", and start then reaches the size.
  size_t start = 3;
  while (start < dosPath.size()) {
    size_t end = dosPath.find('\\', start);
    if (!isDosName(std::string_view(dosPath).substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

void FolderScan::skip(std::string name, std::string reason) {
  // The count grows even when names are not kept, so the total is right without /listing.
  ++result_.skippedCount;
  if (listSkipped_) result_.skipped.push_back({std::move(name), std::move(reason)});
}

bool FolderScan::firstVisit(const std::string& hostPath) {
  FileId id;
  // With no id, the path text is the key, and insert reports false on a repeat.
  if (!host_.fs().fileId(hostPath, &id)) return visitedPaths_.insert(hostPath).second;
  auto less = [](const FileId& a, const FileId& b) {
    return a.device != b.device ? a.device < b.device : a.inode < b.inode;
  };
  // visitedIds_ is a sorted prefix of visitedSorted_ ids followed by an unsorted tail. A lookup
  // binary-searches the prefix and scans the tail one by one.
  auto sortedEnd = visitedIds_.begin() + static_cast<long>(visitedSorted_);
  if (std::binary_search(visitedIds_.begin(), sortedEnd, id, less) ||
      std::find(sortedEnd, visitedIds_.end(), id) != visitedIds_.end())
    return false;
  visitedIds_.push_back(id);
  // Once the tail reaches 256 ids, it is sorted and merged into the prefix, so a linear scan never
  // covers more than 255 ids.
  if (visitedIds_.size() - visitedSorted_ >= 256) {
    sortedEnd = visitedIds_.begin() + static_cast<long>(visitedSorted_);
    std::sort(sortedEnd, visitedIds_.end(), less);
    std::inplace_merge(visitedIds_.begin(), sortedEnd, visitedIds_.end(), less);
    visitedSorted_ = visitedIds_.size();
  }
  return true;
}

void FolderScan::scanListed(const ListedFolder& folder) {
  // A listed path with a component that is no DOS name is skipped with no reason, since the name
  // itself shows why.
  if (!isDosPath(folder.dosPath)) {
    skip(folder.dosPath);
  } else if (folder.dosPath.size() > kMaxPathText) {
    skip(folder.dosPath, "path longer than 63 characters");
  } else {
    scan(folder.dosPath, folder.hostPath);
  }
}

void FolderScan::scan(const std::string& dosPath, const std::string& hostPath) {
  // A folder reached again returns here before any directory read, whether through a link or as
  // the subfolder of a folder listed earlier.
  if (!firstVisit(hostPath)) return;
  std::vector<DirEntry> entries;
  SystemError err;
  if (!host_.fs().listDirectory(hostPath, &entries, &err)) {
    // A folder that cannot be read is recorded, and the walk goes on with the other folders.
    addFailure(dosPath, err.text);
    return;
  }
  // Byte order, so that the skipped names come out the same on every run.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  std::vector<Named> files, folders;
  for (DirEntry& e : entries) {
    // Only files are kept, plus directories when subfolders were asked for. Other kinds are
    // dropped without being counted as skipped.
    if (e.kind != EntryKind::kFile && (e.kind != EntryKind::kDirectory || !subfolders_))
      continue;
    std::string upper = upperCaseAscii(e.name);
    if (!isDosName(upper)) {
      skip(dosPath + e.name + (e.kind == EntryKind::kDirectory ? "\\" : ""));
      continue;
    }
    (e.kind == EntryKind::kFile ? files : folders).push_back({upper, std::move(e.name)});
  }
  std::vector<DirEntry>().swap(entries);  // not held while the subfolders are scanned

  // Names that differ only in case are one DOS name: the first in byte
  // order stands for it.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  auto dropTwins = [&](std::vector<Named>& names, const char* suffix) {
    size_t kept = 0;
    for (size_t k = 0; k < names.size(); ++k) {
      // The comparison is with the last name kept, so three names that share one DOS name all
      // point at the first.
      if (kept > 0 && names[k].dosName == names[kept - 1].dosName) {
        skip(dosPath + names[k].hostName + suffix,
             "same DOS name as " + names[kept - 1].hostName + suffix);
        continue;
      }
      if (kept != k) names[kept] = std::move(names[k]);
      ++kept;
    }
    names.resize(kept);
  };
  dropTwins(files, "");
  dropTwins(folders, "\\");

  if (!files.empty()) {
    // The number is the count before the increment, so the first folder with files gets 0. Folders
    // without files take no number, and the count keeps climbing past the table limit.
    uint64_t pathNumber = result_.pathCount++;
    if (result_.paths.size() < static_cast<size_t>(kMaxPathCount))
      result_.paths.push_back(pathEntryFrom(dosPath));
    for (const Named& f : files) {
      ++result_.fileCount;
      if (result_.records.size() < kMaxFileCount)
        result_.records.push_back({packDosName(f.dosName), static_cast<uint16_t>(pathNumber)});
    }
  }
  std::vector<Named>().swap(files);

  for (const Named& f : folders) {
    // The child's DOS path uses the upper-case name, while its host path keeps the name as held,
    // which the next directory read needs.
    std::string child = dosPath + f.dosName + "\\";
    // The length is checked before going down, so nothing below an overlong folder is visited.
    if (child.size() > kMaxPathText) {
      skip(child, "path longer than 63 characters");
      continue;
    }
    scan(child, hostPath + "/" + f.hostName);
  }
}

}  // namespace vorla
