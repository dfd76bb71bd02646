#include "core/record_sort.h"

#include <array>
#include <cstring>
#include <utility>


namespace vorla {

namespace {

uint64_t load64(const uint8_t* at) {
  uint64_t v;
  memcpy(&v, at, sizeof v);
  return v;
}

// The byte positions whose byte is not the same in every record, in
// ascending order; returns how many. Two 8-byte words cover the 13 bytes.
int varyingBytes(const uint8_t* records, uint32_t count, int positions[kFileEntrySize]) {
  const uint64_t head = load64(records), tail = load64(records + 5);
  uint64_t headDiff = 0, tailDiff = 0;
  for (uint32_t k = 1; k < count; ++k) {
    const uint8_t* r = records + storedRecordBytes(k);
    headDiff |= load64(r) ^ head;
    tailDiff |= load64(r + 5) ^ tail;
  }
  // Back to bytes in memory order, whatever the machine's byte order.
  uint8_t diff[kFileEntrySize];
  memcpy(diff, &headDiff, 8);
  uint8_t tailBytes[8];
  memcpy(tailBytes, &tailDiff, 8);
  for (int i = 8; i < kFileEntrySize; ++i) diff[i] = tailBytes[i - 5];
  int n = 0;
  for (int i = 0; i < kFileEntrySize; ++i)
    if (diff[i] != 0) positions[n++] = i;
  return n;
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

void sortStoredRecords(uint8_t* records, uint32_t count, uint8_t* scratch) {
  if (count < 2) return;
  int positions[kFileEntrySize];
  const int passes = varyingBytes(records, count, positions);
  if (passes == 0) return;

  // Every pass's counts in one read of the records.
  std::array<std::array<uint32_t, 256>, kFileEntrySize> counts{};
  for (uint32_t k = 0; k < count; ++k) {
    const uint8_t* r = records + storedRecordBytes(k);
    for (int p = 0; p < passes; ++p) ++counts[p][r[positions[p]]];
  }

  uint8_t* from = records;
  uint8_t* to = scratch;
  for (int p = passes - 1; p >= 0; --p) {
    std::array<uint32_t, 256>& at = counts[p];
    uint32_t sum = 0;
    for (uint32_t& c : at) sum += std::exchange(c, sum);
    const int byte = positions[p];
    for (uint32_t k = 0; k < count; ++k) {
      const uint8_t* r = from + storedRecordBytes(k);
      memcpy(to + storedRecordBytes(at[r[byte]]++), r, kFileEntrySize);
    }
    std::swap(from, to);
  }
  if (from != records) memcpy(records, from, storedRecordBytes(count));
}

}  // namespace vorla
