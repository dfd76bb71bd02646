// The names that the indexes of a run hold, for the file lines of the
// listings. A name is held when it stands among an index's records 0 to
// count - 1 that lie whole in the file, wherever it stands: neither the
// letter starts nor the record order are trusted, since a rename in place
// in the editor leaves an index out of order and a bisection would miss
// names it holds, and strip their lines. On a sound index the answer is the
// bisection's.
//
// The names of every index of the run go into one hash set, 11 bytes a
// name and a 4-byte slot for each two thirds of a name, so a file line
// costs one lookup however many indexes there are, and no order is needed.
// The names lie in blocks of a few thousand, so that no growth copies them
// and no more memory is touched than they fill: a page the process
// touches costs more than the work on it.
#ifndef VORLA_DIRS_HELD_NAMES_H_
#define VORLA_DIRS_HELD_NAMES_H_

#include <memory>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "core/failure.h"
#include "platform/dos_files.h"
#include "platform/host.h"

namespace vorla {

class HeldNames {
 public:
  // Adds the names of an index file: records 0 to count - 1, as far as the
  // file holds them whole. False with the reason when a read fails.
  bool addIndex(File& file, SystemError* err);
  // Call after the last addIndex and before holds().
  void seal();
  bool holds(const PackedName& key) const;
  // Different names held.
  size_t size() const { return count_; }

 private:
  static constexpr size_t kBlockNames = 4096;
  PackedName& name(size_t k) { return blocks_[k / kBlockNames][k % kBlockNames]; }
  const PackedName& name(size_t k) const { return blocks_[k / kBlockNames][k % kBlockNames]; }
  std::vector<std::unique_ptr<PackedName[]>> blocks_;
  size_t count_ = 0;             // every index's names until seal(), then each once
  std::vector<uint32_t> slots_;  // 1 + a name's number, or 0 for none
};

// Gives the name the extension "IDX" (the result goes to *indexName) and,
// when a file of that name exists, adds its names. False when there is no
// such file, or, with *failure set, when it exists but cannot be read.
bool addIndexByName(Host& host, const std::string& name, HeldNames* held,
                    std::string* indexName, Failure* failure);
// The same, the folders read through `listings` (a run reads all its
// indexes before it writes anything); *index is the name as looked up.
bool addIndexByName(Host& host, const std::string& name, HeldNames* held,
                    FolderListings* listings, ResolvedName* index, Failure* failure);

}  // namespace vorla

#endif  // VORLA_DIRS_HELD_NAMES_H_
