#include "dirs/held_names.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/command_line.h"
#include "core/index_file.h"
#include "platform/buffered_io.h"
#include "platform/dos_files.h"

namespace vorla {

namespace {

// Byte order, as two numbers taken big end first: the first 8 bytes and
// the last 3. Building the set spends its time here.
uint64_t headOf(const PackedName& n) {
  uint64_t v;
  std::memcpy(&v, n.data(), sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

uint32_t tailOf(const PackedName& n) {
  return uint32_t{n[8]} << 16 | uint32_t{n[9]} << 8 | n[10];
}

struct NameLess {
  bool operator()(const PackedName& a, const PackedName& b) const {
    uint64_t x = headOf(a), y = headOf(b);
    return x != y ? x < y : tailOf(a) < tailOf(b);
  }
};

struct NameEqual {
  bool operator()(const PackedName& a, const PackedName& b) const {
    return headOf(a) == headOf(b) && tailOf(a) == tailOf(b);
  }
};

}  // namespace

bool HeldNames::addIndex(File& file, SystemError* err) {
  IndexInfo info;
  if (!readIndexInfo(file, &info, err)) return false;
  std::vector<PackedName> run(recordsInFile(info));
  BufferedReader reader(file, recordOffset(0));
  size_t got = 0;
  for (uint8_t record[kFileEntrySize]; got < run.size(); ++got) {
    if (reader.read(record, sizeof record) != sizeof record) break;
    std::memcpy(run[got].data(), record, kPackedNameSize);
  }
  if (!reader.ok()) {
    *err = reader.error();
    return false;
  }
  run.resize(got);
  // An index is nearly always in order already: each is a sorted run of
  // its own, and seal() only merges the runs.
  if (!std::is_sorted(run.begin(), run.end(), NameLess()))
    std::sort(run.begin(), run.end(), NameLess());
  if (!run.empty()) runs_.push_back(std::move(run));
  return true;
}

void HeldNames::seal() {
  if (!names_.empty()) runs_.push_back(std::move(names_));
  names_.clear();
  if (runs_.size() == 1) {
    names_ = std::move(runs_[0]);
  } else {
    size_t total = 0;
    for (const std::vector<PackedName>& run : runs_) total += run.size();
    // Room for every name; the pages past those kept are never touched.
    names_.reserve(total);
    // The runs merged in one pass through a heap of their fronts, smallest
    // on top, each front's name held as two numbers; a run goes as soon as
    // it is used up.
    struct Front {
      uint64_t head;
      uint32_t tail;
      const PackedName* at;
      const PackedName* end;
      size_t run;
      void load() { head = headOf(*at), tail = tailOf(*at); }
      bool operator<(const Front& o) const {
        return head != o.head ? head < o.head : tail < o.tail;
      }
    };
    std::vector<Front> heap;
    for (size_t r = 0; r < runs_.size(); ++r) {
      heap.push_back({0, 0, runs_[r].data(), runs_[r].data() + runs_[r].size(), r});
      heap.back().load();
    }
    auto siftDown = [&heap](size_t i) {
      for (size_t child; (child = 2 * i + 1) < heap.size(); i = child) {
        if (child + 1 < heap.size() && heap[child + 1] < heap[child]) ++child;
        if (!(heap[child] < heap[i])) break;
        std::swap(heap[i], heap[child]);
      }
    };
    for (size_t i = heap.size() / 2; i-- > 0;) siftDown(i);
    while (!heap.empty()) {
      Front& top = heap.front();
      names_.push_back(*top.at);
      if (++top.at != top.end) {
        top.load();
      } else {
        std::vector<PackedName>().swap(runs_[top.run]);
        top = heap.back();
        heap.pop_back();
      }
      siftDown(0);
    }
  }
  runs_.clear();
  names_.erase(std::unique(names_.begin(), names_.end(), NameEqual()), names_.end());
}

bool HeldNames::holds(const PackedName& key) const {
  return std::binary_search(names_.begin(), names_.end(), key, NameLess());
}

bool addIndexByName(Host& host, const std::string& name, HeldNames* held,
                    std::string* indexName, Failure* failure) {
  *indexName = addDefaultExtension(name, "IDX");
  std::string path;
  SystemError err;
  if (!resolveName(host, *indexName, &path, &err) ||
      host.fs().kindOf(path) != EntryKind::kFile)
    return false;
  std::unique_ptr<File> file = host.fs().open(path, OpenMode::kRead, &err);
  if (!file || !held->addIndex(*file, &err)) {
    *failure = Failure::of("read", *indexName, err);
    return false;
  }
  return true;
}

}  // namespace vorla
