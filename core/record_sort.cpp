/*
 * Checks and sorts records as their 13 stored bytes, never decoding one. The order check compares
 * each record's RecordKey with the one before it. The sort is a radix sort, least significant byte
 * first, that moves the records between them and scratch on each pass, so it returns where they
 * end up.
 */
#include "core/record_sort.h"

#include <array>
#include <cstring>
#include <utility>


namespace vorla {

namespace {

// One record's 13 bytes counted, written out byte by byte.
template <int... I>
void countBytes(std::array<std::array<uint32_t, 256>, kFileEntrySize>& counts, const uint8_t* r,
                std::integer_sequence<int, I...>) {
  (++counts[I][r[I]], ...);
}

}  // namespace

bool storedRecordsInOrder(const uint8_t* records, uint32_t count) {
  if (count < 2) return true;
  RecordKey before = recordKeyAt(records);
  for (uint32_t k = 1; k < count; ++k) {
    RecordKey key = recordKeyAt(records + storedRecordBytes(k));
    if (key < before) return false;
    before = key;
  }
  return true;
}

uint8_t* sortStoredRecords(uint8_t* records, uint32_t count, uint8_t* scratch) {
  if (count < 2) return records;
  // Every byte's counts in one read of the records; a byte that is the same
  // in every record gets no pass.
  std::array<std::array<uint32_t, 256>, kFileEntrySize> counts{};
  for (uint32_t k = 0; k < count; ++k)
    countBytes(counts, records + storedRecordBytes(k),
               std::make_integer_sequence<int, kFileEntrySize>());
  uint8_t* from = records;
  uint8_t* to = scratch;
  for (int i = kFileEntrySize - 1; i >= 0; --i) {
    std::array<uint32_t, 256>& at = counts[i];
    // Every record shares this byte when the first record's value is counted in all of them, and a
    // pass would leave the order as it is.
    if (at[from[i]] == count) continue;
    uint32_t sum = 0;
    // Counts become starts: counts {2, 3} for two values give starts {0, 2}.
    for (uint32_t& c : at) sum += std::exchange(c, sum);
    for (uint32_t k = 0; k < count; ++k) {
      const uint8_t* r = from + storedRecordBytes(k);
      memcpy(to + storedRecordBytes(at[r[i]]++), r, kFileEntrySize);
    }
    std::swap(from, to);
  }
  return from;
}

void sortStoredRecordsInPlace(uint8_t* records, uint32_t count, uint8_t* scratch) {
  const uint8_t* sorted = sortStoredRecords(records, count, scratch);
  // An odd number of passes leaves the sorted records in scratch.
  if (sorted != records) memcpy(records, sorted, storedRecordBytes(count));
}

}  // namespace vorla
