// The common index of VORLA-DUPS (/I): the records that matched, written to
// a new index under a temporary name and renamed into place when complete,
// so that no half-written file and no byte of an older one is ever left
// under the real name. Every step does nothing when /I was not given.
#ifndef VORLA_DUPS_COMMON_INDEX_H_
#define VORLA_DUPS_COMMON_INDEX_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/index_file.h"
#include "core/tool_frame.h"

namespace vorla {

struct CommonIndex {
  bool enabled = false;
  std::string name;  // "COMMON.IDX" or the third word
  std::unique_ptr<IndexWriter> writer;
  uint32_t written = 0;
  // The number written when each letter group was first seen; -1 unseen.
  std::array<int64_t, kGroupCount> starts;
  CommonIndex() { starts.fill(-1); }
};

// One-index mode: the overwrite question for an existing common index.
Overwrite prepareCommon(Host& host, CommonIndex& common, Failure* failure);

// The disk-space check with index 1's length as the estimate, then the new
// file with its 128 NUL bytes. Too little space is shown by the check.
Failure checkSpaceAndCreate(Host& host, CommonIndex& common, uint64_t required);

void noteGroup(CommonIndex& common, int group);
void writeCommon(CommonIndex& common, const FileEntry& record);
void writeCommon(CommonIndex& common, const uint8_t* stored);  // 13 bytes as stored

// The whole path table of the source index, the count and letter starts,
// then the rename into place. False with the reason when the file could
// not be written or holds more records than an index can count.
bool finishCommon(CommonIndex& common, const std::vector<PathEntry>& paths,
                  SystemError* err);
// The same with the source index's path table copied from its file as it
// stands there, in large blocks; *sourceFailed tells a failed read of the
// source from a failed write.
bool finishCommon(CommonIndex& common, File& source, const IndexInfo& info,
                  SystemError* err, bool* sourceFailed);
// Drops the temporary file (a scan that failed to read its input).
void abandonCommon(CommonIndex& common);

// Letter starts from the group starts: a group never seen takes the start
// of the next seen group, or `written` when none follows.
std::array<uint16_t, kLetterCount> commonLetterStarts(
    const std::array<int64_t, kGroupCount>& starts, uint32_t written);

}  // namespace vorla

#endif  // VORLA_DUPS_COMMON_INDEX_H_
