#include "dups/dups_scan.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "core/close_match.h"
#include "core/summary.h"

namespace vorla {
namespace {

// The scans work on records as stored, 13 bytes each: name, then path
// number. Decoding each into a struct and copying it on cost more than the
// comparisons (stores of 11 and 2 bytes read back as 8 and 8).
using Stored = const uint8_t*;
using StoredCopy = std::array<uint8_t, kFileEntrySize>;

Stored storedAt(const uint8_t* records, size_t k) {
  return records + kFileEntrySize * k;
}

// Report lines built in place in one 256 KB buffer that goes to standard
// output whole: a line is copied once, from its fields to the buffer.
class ReportPrinter {
 public:
  ReportPrinter(Host& host, const DupsSettings& settings)
      : host_(host), kill_(settings.kill),
        buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}
  ~ReportPrinter() { flush(); }
  // Inline: it is most of the work of a report line.
  [[gnu::always_inline]] void print(const EntryLineWriter& form, uint32_t fileNumber, Stored record,
             const DupsIndex& index) {
    if (kill_) return;  // kill blocks take the place of report lines
    makeRoom(kEntryLineRoom);
    std::string_view path = index.paths.text(pathNumberAt(record));
    char* end = form.put(buffer_.get() + used_, fileNumber, record, path.data(), path.size());
    used_ = static_cast<size_t>(end - buffer_.get());
  }
  void blankLine() {
    makeRoom(2);
    memcpy(buffer_.get() + used_, "\r\n", 2);
    used_ += 2;
  }
  void flush() {
    if (used_ > 0) host_.printLines(std::string_view(buffer_.get(), used_));
    used_ = 0;
  }

 private:
  // Fewer, larger writes: part of a write's cost in the file system is per call.
  static constexpr size_t kBufferSize = 1 << 18;
  void makeRoom(size_t n) {
    if (used_ + n > kBufferSize) flush();
  }
  Host& host_;
  bool kill_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

// A report names its paths in no order, and each line would wait for its
// text to come from memory: the text of a record this many ahead is asked
// for early.
constexpr uint32_t kAhead = 32;

Failure readFailure(const IndexSlot& slot, const SystemError& error) {
  return Failure::of("read", slot.fileName, error);
}

// Records of letter group g by the letter bounds; none where they decrease.
void groupRange(const LetterBounds& bounds, int g, uint32_t* first,
                uint32_t* count) {
  *first = bounds[g];
  *count = bounds[g + 1] > bounds[g] ? bounds[g + 1] - bounds[g] : 0;
}

bool storedNamesMatch(const DupsSettings& settings, Stored x, Stored y) {
  return settings.closeMatch ? isCloseMatch(x, y) : sameStoredName(x, y);
}

// The records of one letter group of index 2, as stored; fewer where the
// file ends early.
bool readGroup(File& file, uint32_t first, uint32_t count, std::vector<uint8_t>* group,
               SystemError* err) {
  group->clear();
  return readRecordPieces(
      file, first, count,
      [&](const uint8_t* records, uint32_t n) {
        group->insert(group->end(), records, records + size_t{kFileEntrySize} * n);
        return true;
      },
      err);
}

}  // namespace

bool namesMatch(const DupsSettings& settings, const PackedName& x,
                const PackedName& y) {
  return storedNamesMatch(settings, x.data(), y.data());
}

Failure scanOneIndex(Host& host, const DupsSettings& settings,
                        const DupsIndex& index1, CommonIndex& common) {
  const IndexSlot& slot = index1.slot;
  ReportPrinter report(host, settings);
  const EntryLineWriter plain({});
  // No group-first entry before the first record: nothing matches it.
  bool haveFirst = false;
  StoredCopy first;
  uint32_t pending = 1;
  uint32_t u = 1;
  SystemError err;
  bool read = readRecordPieces(
      *index1.file, 0, slot.info.header.count,
      [&](const uint8_t* records, uint32_t count) {
        for (uint32_t k = 0; k < count; ++k, ++u) {
          if (k + kAhead < count) index1.paths.prefetch(pathNumberAt(storedAt(records, k + kAhead)));
          Stored current = storedAt(records, k);
          noteGroup(common, letterIndex(current[0]));
          if (haveFirst && storedNamesMatch(settings, current, first.data())) {
            if (pending != 0) {
              report.blankLine();
              report.print(plain, pending, first.data(), index1);
              writeCommon(common, first.data());
              pending = 0;
            }
            report.print(plain, u, current, index1);
            writeCommon(common, current);
          } else {
            pending = u;
            memcpy(first.data(), current, kFileEntrySize);
            haveFirst = true;
          }
        }
        return true;
      },
      &err);
  if (!read) return readFailure(slot, err);
  return Failure::none();
}

Failure scanTwoIndexes(Host& host, const DupsSettings& settings,
                          const DupsIndex& index1, const DupsIndex& index2,
                          CommonIndex& common) {
  const IndexSlot& slot1 = index1.slot;
  const IndexSlot& slot2 = index2.slot;
  const EntryLineWriter label1(slot1.fileName);
  const EntryLineWriter label2(slot2.fileName);
  bool haveFirst = false;  // the group-first entry carries over groups
  StoredCopy first;
  std::vector<uint8_t> group2;
  ReportPrinter report(host, settings);
  bool stopped = false;  // Esc at a kill question

  for (int g = 0; g < kGroupCount; ++g) {
    noteGroup(common, g);
    uint32_t first2, count2, first1, count1;
    groupRange(slot2.info.bounds, g, &first2, &count2);
    groupRange(slot1.info.bounds, g, &first1, &count1);
    SystemError err;
    if (!readGroup(*index2.file, first2, count2, &group2, &err))
      return readFailure(slot2, err);
    const size_t size2 = group2.size() / kFileEntrySize;

    uint32_t pending = first1 + 1;
    size_t k0 = 0;  // where the search for the next record resumes
    uint32_t f = first1;
    auto examine = [&](Stored current) {
      if (k0 + kAhead < size2) index2.paths.prefetch(pathNumberAt(storedAt(group2.data(), k0 + kAhead)));
      if (haveFirst && storedNamesMatch(settings, current, first.data())) {
        // A duplicate inside index 1: reported, not searched in index 2.
        if (pending != 0) {
          if (!settings.kill) report.blankLine();
          report.print(label1, pending, first.data(), index1);
          pending = 0;
        }
        report.print(label1, f + 1, current, index1);
        return;
      }
      pending = f + 1;
      memcpy(first.data(), current, kFileEntrySize);
      haveFirst = true;
      bool found = false;
      for (size_t k = k0; k < size2; ++k) {
        Stored other = storedAt(group2.data(), k);
        if (storedNamesMatch(settings, current, other)) {
          // Close matches come in runs: ask for the texts of the run ahead.
          if (k + kAhead / 4 < size2)
            index2.paths.prefetch(pathNumberAt(storedAt(group2.data(), k + kAhead / 4)));
          if (!found && !settings.kill) report.blankLine();
          found = true;
          report.print(label2, first2 + static_cast<uint32_t>(k) + 1, other, index2);
          if (settings.kill &&
              killStep(host, settings.killMode, index1.paths.text(pathNumberAt(current)),
                       decodeFileEntry(current), index2.paths.text(pathNumberAt(other)),
                       decodeFileEntry(other)) == KillOutcome::kStop) {
            stopped = true;
            return;
          }
          writeCommon(common, other);
          k0 = k;
        } else if (nameKeyAt(current) < nameKeyAt(other)) {
          break;
        } else {
          k0 = k;
        }
      }
      if (found) {
        report.print(label1, pending, current, index1);
        pending = 0;
      }
    };
    bool read = readRecordPieces(
        *index1.file, first1, count1,
        [&](const uint8_t* records, uint32_t count) {
          for (uint32_t k = 0; k < count && !stopped; ++k, ++f) {
            if (k + kAhead < count) index1.paths.prefetch(pathNumberAt(storedAt(records, k + kAhead)));
            examine(storedAt(records, k));
          }
          return !stopped;
        },
        &err);
    if (stopped) return Failure::none();
    if (!read) return readFailure(slot1, err);
  }
  return Failure::none();
}

}  // namespace vorla
