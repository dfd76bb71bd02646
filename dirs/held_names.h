// Looking up the names of a listing's file lines in indexes. Each index is
// opened once per run: its letter bounds and its records are kept, and each
// probe of the bisection reads a record from that copy, not from the disk.
#ifndef VORLA_DIRS_INDEX_SEARCH_H_
#define VORLA_DIRS_INDEX_SEARCH_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "platform/host.h"

namespace vorla {

struct SearchIndex {
  std::string name;  // with the default extension, as opened
  LetterBounds bounds{};
  // The records the file really holds (the count may claim more), 13 bytes
  // each, as stored.
  std::vector<uint8_t> records;
  uint32_t recordCount() const {
    return static_cast<uint32_t>(records.size() / kFileEntrySize);
  }
};

enum class IndexOpen { kOpened, kNotFound, kFailed };

// Gives the name the extension "IDX" and, when a file of that name exists,
// reads its bounds and records. kFailed (with the reason) when it exists
// but cannot be read.
IndexOpen openIndexForSearch(Host& host, const std::string& name,
                             SearchIndex* index, std::string* err);

// The bisection over the key's letter group. It reads about log2(n) + 2
// records and none outside the group. A group may hold up to 65,535
// records. A record the file does not hold (a damaged header) compares
// above every key. Each record number read is added to *probes when given.
bool searchIndex(const SearchIndex& index, const PackedName& key,
                 std::vector<uint32_t>* probes = nullptr);

// The indexes of a run in list order; an index that could not be found is
// simply not among them.
bool isInIndexes(const std::vector<SearchIndex>& indexes,
                 const PackedName& key);

}  // namespace vorla

#endif  // VORLA_DIRS_INDEX_SEARCH_H_
