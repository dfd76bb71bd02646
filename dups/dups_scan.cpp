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
// output whole: a line is copied once, from its fields to the buffer. A
// scan keeps the place of its next line in a local, which it takes with
// `start` and gives back with `end`: a member would be loaded again after
// every byte a line stores through a char pointer.
class ReportPrinter {
 public:
  // Room a record may need at most: a blank line and two entry lines.
  static constexpr size_t kRecordRoom = 2 + 2 * kEntryLineRoom;

  explicit ReportPrinter(Host& host)
      : host_(host), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}
  ~ReportPrinter() { flush(); }
  char* start() const { return buffer_.get() + used_; }
  void end(char* at) { used_ = static_cast<size_t>(at - buffer_.get()); }
  // Where the lines of the next record go: `at`, or the start of the
  // buffer once what it holds is written.
  [[gnu::always_inline]] char* room(char* at) {
    return at <= buffer_.get() + (kBufferSize - kRecordRoom) ? at : flushAt(at);
  }
  void flush() {
    if (used_ > 0) host_.printLines(std::string_view(buffer_.get(), used_));
    used_ = 0;
  }

 private:
  // Fewer, larger writes: part of a write's cost in the file system is per call.
  static constexpr size_t kBufferSize = 1 << 18;
  [[gnu::noinline]] char* flushAt(char* at) {
    end(at);
    flush();
    return buffer_.get();
  }
  Host& host_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

[[gnu::always_inline]] inline char* putLine(char* at, const EntryLineWriter& form,
                                            uint32_t fileNumber, Stored record,
                                            const PathTextsView& paths) {
  std::string_view path = paths.text(pathNumberAt(record));
  return form.put(at, fileNumber, record, path.data(), path.size());
}

char* putBlank(char* at) {
  memcpy(at, "\r\n", 2);
  return at + 2;
}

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

bool storedNamesMatch(bool close, Stored x, Stored y) {
  return close ? isCloseMatch(x, y) : sameStoredName(x, y);
}

// The records of one letter group of index 2, as stored, read at once into
// `group` (kept from group to group); fewer where the file ends early.
bool readGroup(File& file, uint32_t first, uint32_t count, std::vector<uint8_t>* group,
               size_t* records, SystemError* err) {
  const size_t bytes = size_t{kFileEntrySize} * count;
  // Grown, never shrunk; the bytes are read over, so a new size is not filled.
  if (group->size() < bytes) group->resize(bytes);
  size_t got = 0;
  *records = 0;
  if (count == 0) return true;
  if (!file.readAt(recordOffset(first), group->data(), bytes, &got, err)) return false;
  *records = got / kFileEntrySize;
  return true;
}

}  // namespace

bool namesMatch(const DupsSettings& settings, const PackedName& x,
                const PackedName& y) {
  return storedNamesMatch(settings.closeMatch, x.data(), y.data());
}

Failure scanOneIndex(Host& host, const DupsSettings& settings,
                        const DupsIndex& index1, CommonIndex& common) {
  const IndexSlot& slot = index1.slot;
  ReportPrinter report(host);
  const EntryLineWriter plain({});
  const bool lines = !settings.kill;  // kill blocks take the place of report lines
  const bool close = settings.closeMatch;
  const PathTextsView paths = index1.paths.view();
  // No group-first entry before the first record: nothing matches it.
  bool haveFirst = false;
  StoredCopy first;
  uint32_t pending = 1;
  uint32_t u = 1;
  SystemError err;
  bool read = readRecordPieces(
      *index1.file, 0, slot.info.header.count,
      [&](const uint8_t* records, uint32_t count) {
        // The scan's state in locals while the piece lasts (see ReportPrinter).
        bool have = haveFirst;
        StoredCopy group = first;
        uint32_t waiting = pending;
        uint32_t number = u;
        char* at = report.start();
        for (uint32_t k = 0; k < count; ++k, ++number) {
          if (k + kAhead < count) paths.prefetch(pathNumberAt(storedAt(records, k + kAhead)));
          Stored current = storedAt(records, k);
          noteGroup(common, letterIndex(current[0]));
          if (have && storedNamesMatch(close, current, group.data())) {
            at = report.room(at);
            if (waiting != 0) {
              at = putBlank(at);
              if (lines) at = putLine(at, plain, waiting, group.data(), paths);
              writeCommon(common, group.data());
              waiting = 0;
            }
            if (lines) at = putLine(at, plain, number, current, paths);
            writeCommon(common, current);
          } else {
            waiting = number;
            memcpy(group.data(), current, kFileEntrySize);
            have = true;
          }
        }
        report.end(at);
        haveFirst = have;
        first = group;
        pending = waiting;
        u = number;
        return true;
      },
      &err);
  if (!read) return readFailure(slot, err);
  return Failure::none();
}

namespace {

// One letter group of the two-index scan: index 2's records of the group,
// and what the scan carries from record to record of index 1.
struct GroupScan {
  Host& host;
  const DupsSettings& settings;
  const DupsIndex& index1;
  const DupsIndex& index2;
  const EntryLineWriter& label1;
  const EntryLineWriter& label2;
  CommonIndex& common;
  ReportPrinter& report;
  const uint8_t* group2;  // the group's records of index 2, as stored
  size_t size2;
  uint32_t first2;  // the record number of group2[0]
  // Carried over: the group-first entry over groups, the rest in a group.
  bool& haveFirst;
  StoredCopy& first;
  uint32_t pending;
  size_t k0 = 0;  // where the search for the next record resumes
  uint32_t f;     // record number of the current record of index 1
  bool stopped = false;  // Esc at a kill question

  // Examines one piece of index 1's records; false after Esc.
  bool scan(const uint8_t* records, uint32_t count);
};

bool GroupScan::scan(const uint8_t* records, uint32_t count) {
  // Everything a record changes in locals while the piece lasts (see
  // ReportPrinter); written back at its end.
  const bool lines = !settings.kill;
  const bool close = settings.closeMatch;
  const PathTextsView paths1 = index1.paths.view();
  const PathTextsView paths2 = index2.paths.view();
  bool have = haveFirst;
  StoredCopy group = first;
  uint32_t waiting = pending;
  size_t resume = k0;
  uint32_t number = f;
  char* at = report.start();
  const uint8_t* const others = group2;
  const size_t size = size2;
  for (uint32_t r = 0; r < count; ++r, ++number) {
    if (r + kAhead < count) paths1.prefetch(pathNumberAt(storedAt(records, r + kAhead)));
    if (resume + kAhead < size) paths2.prefetch(pathNumberAt(storedAt(others, resume + kAhead)));
    Stored current = storedAt(records, r);
    at = report.room(at);
    if (have && storedNamesMatch(close, current, group.data())) {
      // A duplicate inside index 1: reported, not searched in index 2.
      if (waiting != 0) {
        if (lines) {
          at = putBlank(at);
          at = putLine(at, label1, waiting, group.data(), paths1);
        }
        waiting = 0;
      }
      if (lines) at = putLine(at, label1, number + 1, current, paths1);
      continue;
    }
    waiting = number + 1;
    memcpy(group.data(), current, kFileEntrySize);
    have = true;
    bool found = false;
    for (size_t k = resume; k < size; ++k) {
      Stored other = storedAt(others, k);
      if (storedNamesMatch(close, current, other)) {
        // Close matches come in runs: ask for the texts of the run ahead.
        if (k + kAhead / 4 < size) paths2.prefetch(pathNumberAt(storedAt(others, k + kAhead / 4)));
        if (lines) {
          at = report.room(at);
          if (!found) at = putBlank(at);
          at = putLine(at, label2, first2 + static_cast<uint32_t>(k) + 1, other, paths2);
        }
        found = true;
        if (!lines && killStep(host, settings.killMode, index1.paths.text(pathNumberAt(current)),
                               decodeFileEntry(current), index2.paths.text(pathNumberAt(other)),
                               decodeFileEntry(other)) == KillOutcome::kStop) {
          stopped = true;
          break;
        }
        writeCommon(common, other);
        resume = k;
      } else if (nameKeyAt(current) < nameKeyAt(other)) {
        break;
      } else {
        resume = k;
      }
    }
    if (stopped) break;
    if (found) {
      if (lines) at = putLine(at, label1, waiting, current, paths1);
      waiting = 0;
    }
  }
  report.end(at);
  haveFirst = have;
  first = group;
  pending = waiting;
  k0 = resume;
  f = number;
  return !stopped;
}

}  // namespace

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
  ReportPrinter report(host);

  for (int g = 0; g < kGroupCount; ++g) {
    noteGroup(common, g);
    uint32_t first2, count2, first1, count1;
    groupRange(slot2.info.bounds, g, &first2, &count2);
    groupRange(slot1.info.bounds, g, &first1, &count1);
    SystemError err;
    size_t size2 = 0;
    if (!readGroup(*index2.file, first2, count2, &group2, &size2, &err))
      return readFailure(slot2, err);
    GroupScan scan{.host = host,
                   .settings = settings,
                   .index1 = index1,
                   .index2 = index2,
                   .label1 = label1,
                   .label2 = label2,
                   .common = common,
                   .report = report,
                   .group2 = group2.data(),
                   .size2 = size2,
                   .first2 = first2,
                   .haveFirst = haveFirst,
                   .first = first,
                   .pending = first1 + 1,
                   .f = first1};
    bool read = readRecordPieces(
        *index1.file, first1, count1,
        [&](const uint8_t* records, uint32_t count) { return scan.scan(records, count); },
        &err);
    if (scan.stopped) return Failure::none();
    if (!read) return readFailure(slot1, err);
  }
  return Failure::none();
}

}  // namespace vorla
