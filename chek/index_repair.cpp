/*
 * Builds the repaired index from an image. Each path is first mended and keyed by its mended text,
 * so twins point to the lowest-numbered path with that key. Records are then dropped or kept, and
 * each kept record is pointed at that first twin. Only paths that some kept record uses survive,
 * renumbered in their old order. Last, records are sorted, adjacent equals are removed and the
 * header is rebuilt.
 */
#include "chek/index_repair.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/command_line.h"
#include "core/dos_name.h"

namespace vorla {
namespace {

struct MendedPath {
  PathEntry entry;
  std::string key;  // twins share it
  bool upperCased = false;
  bool closed = false;
};

// A path with no drive keeps its exact bytes and uses its raw text as key, so it joins only
// identical texts. Other paths are upper-cased and closed, e.g. "c:\files" becomes "C:\FILES\"
// with both flags set; a 64-byte text gets no backslash because it has no room.
MendedPath mendPath(const PathEntry& path) {
  MendedPath mended;
  std::string text = pathText(path);
  if (!hasDrive(text)) {  // nothing to go by: kept byte for byte
    mended.entry = path;
    mended.key = text;
    return mended;
  }
  std::string upper = upperCaseAscii(text);
  mended.upperCased = upper != text;
  if (upper.back() != '\\' && upper.size() < kPathEntrySize) {
    upper += '\\';
    mended.closed = true;
  }
  mended.entry = pathEntryFrom(upper);
  mended.key = upper;
  return mended;
}

}  // namespace

bool repairIndex(const IndexImage& image, const DiskState* disk, RepairedIndex* out) {
  *out = RepairedIndex();
  if (!image.hasLayout) return false;
  RepairCounts& counts = out->counts;

  // Each path's first twin, which takes the entries of all of them.
  std::vector<MendedPath> mended(image.paths.size());
  std::vector<uint32_t> first(image.paths.size());
  std::unordered_map<std::string, uint32_t> firstOf;
  for (uint32_t p = 0; p < mended.size(); ++p) {
    mended[p] = mendPath(image.paths[p]);
    // emplace keeps an existing key, so first[p] is the lowest path number sharing p's mended
    // text, or p itself.
    first[p] = firstOf.emplace(mended[p].key, p).first->second;
  }

  std::vector<FileEntry> kept;
  kept.reserve(image.records.size());
  for (uint32_t k = 0; k < image.records.size(); ++k) {
    const FileEntry& r = image.records[k];
    const PathEntry* path = pathFor(image.paths, r.pathNumber);
    // The drops run in this order, so a record with both a bad path number and a bad name counts
    // only as a dropped path number.
    if (!path) {
      ++counts.droppedPathNumbers;
      continue;
    }
    FileEntry entry{upperCaseName(r.name), 0};
    if (storedNameFault(entry.name) != NameFault::kNone) {
      ++counts.droppedNames;
      continue;
    }
    if (disk && disk->fileMissing[k]) {
      ++counts.droppedMissing;
      continue;
    }
    if (entry.name != r.name) ++counts.namesUpperCased;
    entry.pathNumber = static_cast<uint16_t>(first[path - image.paths.data()]);
    kept.push_back(entry);
  }

  std::vector<bool> used(image.paths.size(), false);
  for (const FileEntry& e : kept) used[e.pathNumber] = true;
  std::vector<uint16_t> renumbered(image.paths.size(), 0);
  for (uint32_t p = 0; p < mended.size(); ++p) {
    if (first[p] != p) {
      if (used[first[p]]) ++counts.twinPathsJoined;
      else ++counts.pathsDropped;
      continue;
    }
    if (!used[p]) {
      ++counts.pathsDropped;
      continue;
    }
    renumbered[p] = static_cast<uint16_t>(out->paths.size());
    out->paths.push_back(mended[p].entry);
    out->sourcePath.push_back(p);
    counts.pathsUpperCased += mended[p].upperCased;
    counts.pathsClosed += mended[p].closed;
  }
  for (FileEntry& e : kept) e.pathNumber = renumbered[e.pathNumber];

  // Sorting puts equal records side by side, which std::unique needs. After pointing twins to one
  // path, records from joined twins can now be equal.
  std::sort(kept.begin(), kept.end(), recordLess);
  auto end = std::unique(kept.begin(), kept.end());
  counts.droppedTwins = static_cast<uint32_t>(kept.end() - end);
  kept.erase(end, kept.end());

  out->header = headerForRecords(kept);
  out->records = std::move(kept);
  return true;
}

DiskState repairedDiskState(const RepairedIndex& repaired, const DiskState& old) {
  DiskState disk;
  // No flag is set because the repair dropped every record whose file was missing.
  disk.fileMissing.assign(repaired.records.size(), false);
  for (uint32_t source : repaired.sourcePath) disk.folderThere.push_back(old.folderThere[source]);
  return disk;
}

}  // namespace vorla
