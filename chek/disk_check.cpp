#include "chek/disk_check.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/command_line.h"
#include "core/dos_name.h"
#include "platform/dos_files.h"

namespace vorla {
namespace {

// The upper-cased names of a folder's regular files, sorted for lookup.
void fileNames(const std::vector<DirEntry>& entries, std::vector<std::string>* names) {
  names->clear();
  for (const DirEntry& e : entries)
    if (e.kind == EntryKind::kFile) names->push_back(upperCaseAscii(e.name));
  std::sort(names->begin(), names->end());
}

}  // namespace

DiskState scanDisk(Host& host, const IndexImage& image) {
  DiskState disk;
  disk.folderThere.assign(image.paths.size(), false);
  disk.fileMissing.assign(image.records.size(), false);

  // Record numbers grouped by path (entries of path p from start[p] to
  // start[p + 1]); a name no repair keeps is not looked for.
  std::vector<uint32_t> start(image.paths.size() + 1, 0);
  std::vector<int32_t> pathOf(image.records.size(), -1);
  for (uint32_t k = 0; k < image.records.size(); ++k) {
    const FileEntry& r = image.records[k];
    const PathEntry* path = pathFor(image.paths, r.pathNumber);
    if (path && storedNameFault(upperCaseName(r.name)) == NameFault::kNone) {
      pathOf[k] = static_cast<int32_t>(path - image.paths.data());
      ++start[pathOf[k] + 1];
    }
  }
  for (size_t p = 0; p < image.paths.size(); ++p) start[p + 1] += start[p];
  std::vector<uint32_t> byPath(start.back());
  {
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (uint32_t k = 0; k < image.records.size(); ++k)
      if (pathOf[k] >= 0) byPath[next[pathOf[k]]++] = k;
  }

  // Every path's folder on the host first, so that the paths naming one
  // folder are checked together; then each folder is listed once and let
  // go, and only the folders the lookups climbed through stay listed.
  FolderListings listings;
  std::unordered_map<std::string, std::vector<uint32_t>> pathsOf;
  for (size_t p = 0; p < image.paths.size(); ++p) {
    std::string text = pathText(image.paths[p]);
    // A path with no drive or a disc that is not mounted is not there.
    if (!hasDrive(text) || text[0] == '@') continue;
    std::string hostPath;
    SystemError err;
    if (resolveName(host, text, &hostPath, &err, &listings))
      pathsOf[hostPath].push_back(static_cast<uint32_t>(p));
  }
  std::vector<DirEntry> own;
  std::vector<std::string> names;
  for (const auto& [hostPath, paths] : pathsOf) {
    if (host.fs().kindOf(hostPath) != EntryKind::kDirectory) continue;
    const std::vector<DirEntry>* entries = &own;
    SystemError err;
    if (auto listed = listings.byFolder.find(hostPath); listed != listings.byFolder.end())
      entries = &listed->second;
    else if (!host.fs().listDirectory(hostPath, &own, &err))
      continue;
    fileNames(*entries, &names);
    for (uint32_t p : paths) {
      disk.folderThere[p] = true;
      for (uint32_t i = start[p]; i < start[p + 1]; ++i) {
        uint32_t k = byPath[i];
        disk.fileMissing[k] = !std::binary_search(
            names.begin(), names.end(), dosNameText(upperCaseName(image.records[k].name)));
      }
    }
  }
  return disk;
}

}  // namespace vorla
