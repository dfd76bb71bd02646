#include "dirs/held_names.h"

#include <algorithm>
#include <cstring>

#include "core/command_line.h"
#include "core/index_file.h"
#include "platform/dos_files.h"

namespace vorla {

namespace {

bool nameLess(const PackedName& a, const PackedName& b) {
  return std::memcmp(a.data(), b.data(), kPackedNameSize) < 0;
}

}  // namespace

bool HeldNames::addIndex(File& file, std::string* err) {
  IndexInfo info;
  if (!readIndexInfo(file, &info, err)) return false;
  uint32_t n = recordsInFile(info);
  // Room for exactly these names: the set of a whole run may be large, and
  // a doubling vector would hold half as much again unused.
  names_.reserve(names_.size() + n);
  RecordReader reader(file, 0);
  FileEntry entry;
  for (uint32_t k = 0; k < n && reader.next(&entry); ++k) names_.push_back(entry.name);
  if (!reader.ok()) {
    *err = reader.error();
    return false;
  }
  return true;
}

void HeldNames::seal() {
  std::sort(names_.begin(), names_.end(), nameLess);
  names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
}

bool HeldNames::holds(const PackedName& key) const {
  return std::binary_search(names_.begin(), names_.end(), key, nameLess);
}

IndexOpen addIndexByName(Host& host, const std::string& name, HeldNames* held,
                         std::string* indexName, std::string* err) {
  *indexName = addDefaultExtension(name, "IDX");
  std::string path;
  if (!resolveName(host, *indexName, &path, err) ||
      host.fs().kindOf(path) != EntryKind::kFile)
    return IndexOpen::kNotFound;
  std::unique_ptr<File> file = host.fs().open(path, OpenMode::kRead, err);
  if (!file || !held->addIndex(*file, err)) return IndexOpen::kFailed;
  return IndexOpen::kOpened;
}

}  // namespace vorla
