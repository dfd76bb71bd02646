// Records put in order as they are stored: 13 bytes each (index_format.h),
// compared as unsigned bytes, the order of recordLess. The sorter and the
// merger work on the bytes they read and write, never decoding a record.
#ifndef VORLA_CORE_RECORD_SORT_H_
#define VORLA_CORE_RECORD_SORT_H_

#include <cstddef>
#include <cstdint>

#include "core/index_format.h"

namespace vorla {

// The bytes `count` stored records take.
inline size_t storedRecordBytes(uint32_t count) { return size_t{kFileEntrySize} * count; }

bool storedRecordsInOrder(const uint8_t* records, uint32_t count);

// Sorts `count` stored records with `scratch`, which holds as many bytes,
// and gives where the sorted records lie: at `records` or at `scratch`.
// Least significant byte first, one stable pass for each of the 13 bytes
// that is not the same in every record, so records are moved a few times
// and never compared; equal records are equal in every byte.
uint8_t* sortStoredRecords(uint8_t* records, uint32_t count, uint8_t* scratch);
// The same, the sorted records left at `records`.
void sortStoredRecordsInPlace(uint8_t* records, uint32_t count, uint8_t* scratch);

}  // namespace vorla

#endif  // VORLA_CORE_RECORD_SORT_H_
