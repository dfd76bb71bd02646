#include "chek/disk_check.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/command_line.h"
#include "core/dos_name.h"
#include "platform/dos_files.h"

namespace vorla {
namespace {

struct Folder {
  bool there = false;
  std::unordered_set<std::string> files;  // upper-cased names of regular files
};

// The folder a path text names, read once however many paths name it;
// nullptr when it is not there.
const Folder* readFolder(Host& host, const std::string& text, FolderListings* listings,
                         std::unordered_map<std::string, Folder>* byHostPath) {
  if (!hasDrive(text) || text[0] == '@') return nullptr;
  std::string hostPath;
  SystemError err;
  if (!resolveName(host, text, &hostPath, &err, listings)) return nullptr;
  auto [it, added] = byHostPath->try_emplace(hostPath);
  Folder& folder = it->second;
  if (added && host.fs().kindOf(hostPath) == EntryKind::kDirectory) {
    if (const std::vector<DirEntry>* entries = listFolder(host, hostPath, listings)) {
      folder.there = true;
      folder.files.reserve(entries->size());
      for (const DirEntry& e : *entries)
        if (e.kind == EntryKind::kFile) folder.files.insert(upperCaseAscii(e.name));
    }
  }
  return folder.there ? &folder : nullptr;
}

}  // namespace

DiskState scanDisk(Host& host, const IndexImage& image) {
  DiskState disk;
  disk.folderThere.assign(image.paths.size(), false);
  disk.fileMissing.assign(image.records.size(), false);

  // Entries by path, so that each folder's listing is needed only once.
  std::vector<std::vector<uint32_t>> entriesOf(image.paths.size());
  for (uint32_t k = 0; k < image.records.size(); ++k) {
    const FileEntry& r = image.records[k];
    const PathEntry* path = pathFor(image.paths, r.pathNumber);
    // A name no repair keeps is not looked for.
    if (path && storedNameFault(upperCaseName(r.name)) == NameFault::kNone)
      entriesOf[path - image.paths.data()].push_back(k);
  }
  FolderListings listings;
  std::unordered_map<std::string, Folder> byHostPath;
  for (size_t p = 0; p < image.paths.size(); ++p) {
    const Folder* folder = readFolder(host, pathText(image.paths[p]), &listings, &byHostPath);
    disk.folderThere[p] = folder != nullptr;
    if (!folder) continue;
    for (uint32_t k : entriesOf[p])
      disk.fileMissing[k] =
          !folder->files.count(dosNameText(upperCaseName(image.records[k].name)));
  }
  return disk;
}

}  // namespace vorla
