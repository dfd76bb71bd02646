#include "dirs/index_search.h"

#include <algorithm>
#include <cstring>

#include "core/command_line.h"
#include "core/index_file.h"
#include "platform/dos_files.h"

namespace vorla {

IndexOpen openIndexForSearch(Host& host, const std::string& name,
                             SearchIndex* index, std::string* err) {
  index->name = addDefaultExtension(name, "IDX");
  index->bounds = LetterBounds{};
  index->records.clear();
  std::string path;
  if (!resolveName(host, index->name, &path, err) ||
      host.fs().kindOf(path) != EntryKind::kFile)
    return IndexOpen::kNotFound;
  std::unique_ptr<File> file = host.fs().open(path, OpenMode::kRead, err);
  IndexInfo info;
  if (!file || !readIndexInfo(*file, &info, err)) return IndexOpen::kFailed;
  index->bounds = info.bounds;
  index->records.resize(size_t{kFileEntrySize} * recordsInFile(info));
  if (index->records.empty()) return IndexOpen::kOpened;
  size_t got = 0;
  if (!file->readAt(recordOffset(0), index->records.data(),
                    index->records.size(), &got, err))
    return IndexOpen::kFailed;
  index->records.resize(got - got % kFileEntrySize);
  return IndexOpen::kOpened;
}

bool searchIndex(const SearchIndex& index, const PackedName& key,
                 std::vector<uint32_t>* probes) {
  int g = letterIndex(key[0]);
  int64_t d = index.bounds[g];
  int64_t n = int64_t{index.bounds[g + 1]} - d;
  if (n <= 0) return false;
  int64_t step = n / 2 + n % 2;
  int64_t pos = step;
  int k = 0;
  uint32_t held = index.recordCount();
  for (;;) {
    if (step == 1) ++k;
    step = step / 2 + step % 2;
    pos = std::clamp<int64_t>(pos, 1, n);
    uint32_t record = static_cast<uint32_t>(d + pos - 1);
    if (probes) probes->push_back(record);
    int order = 1;  // a record the file does not hold sorts last
    if (record < held)
      order = std::memcmp(index.records.data() + size_t{kFileEntrySize} * record,
                          key.data(), kPackedNameSize);
    if (order == 0) return true;
    pos = order > 0 ? pos - step : pos + step;
    if (k > 1) return false;
  }
}

bool isInIndexes(const std::vector<SearchIndex>& indexes,
                 const PackedName& key) {
  for (const SearchIndex& index : indexes)
    if (searchIndex(index, key)) return true;
  return false;
}

}  // namespace vorla
