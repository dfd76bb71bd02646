#include "edit/index_model.h"

#include "core/index_file.h"

namespace vorla {

bool readIndexHeader(IndexModel& model, File& file, SystemError* err) {
  IndexInfo info;
  if (!readIndexInfo(file, &info, err)) return false;
  model.fileLength = info.fileLength;
  model.bounds = info.bounds;
  model.fileCount = info.header.count;
  // A count that claims more records than the file holds leaves no paths.
  if (!readPathTable(file, info, &model.paths, err)) return false;
  model.pathCount = static_cast<int32_t>(model.paths.size());
  model.pathTagCounts.assign(model.paths.size(), 0);
  return true;
}

void splitIndexName(IndexModel& model) {
  const std::string& name = model.indexName;
  size_t start = 0;
  model.indexDrive.clear();
  if (name.size() >= 2 && name[1] == ':') {
    model.indexDrive = name.substr(0, 2);
    start = 2;
  }
  size_t slash = name.find_last_of("\\/");
  size_t baseStart = (slash == std::string::npos || slash < start) ? start : slash + 1;
  model.indexDir = name.substr(start, baseStart - start);
  std::string file = name.substr(baseStart);
  size_t dot = file.rfind('.');
  model.indexBase = dot == std::string::npos ? file : file.substr(0, dot);
  model.indexExt = dot == std::string::npos ? std::string() : file.substr(dot);
}

void resetTags(IndexModel& model) {
  model.tags.reset(model.fileCount);
  model.taggedCount = 0;
  model.taggedBounds.fill(0);
  model.pathTagCounts.assign(model.pathTagCounts.size(), 0);
}

void tagEntry(IndexModel& model, uint8_t firstByte, int32_t pathNo, uint32_t entryNo,
              TagChange change) {
  if (entryNo >= model.fileCount) return;  // no such entry: nothing to count
  bool wasTagged = model.tags.test(entryNo);
  if (wasTagged && change == TagChange::kSet) return;
  int d = wasTagged ? -1 : 1;
  model.taggedCount += d;
  // A path number beyond the table (a damaged index) counts in no path.
  if (pathNo >= 0 && pathNo < static_cast<int32_t>(model.pathTagCounts.size()))
    model.pathTagCounts[pathNo] += d;
  for (int g = letterIndex(firstByte) + 1; g <= kGroupCount; ++g) model.taggedBounds[g] += d;
  model.tags.set(entryNo, !wasTagged);
}

void TagBatch::flush() {
  if (pending_ == 0) return;
  // A path number beyond the table (a damaged index), or a negative one,
  // counts in no path: one compare of the number as unsigned tells both.
  const uint32_t paths = static_cast<uint32_t>(model_.pathTagCounts.size());
  int32_t* const counts = model_.pathTagCounts.data();
  for (size_t n = 0; n < pending_; ++n) {
    const uint32_t path = static_cast<uint32_t>(paths_[n]);
    if (path < paths) ++counts[path];
  }
  int32_t below = 0;
  for (int g = 0; g < kGroupCount; ++g) {
    below += added_[static_cast<size_t>(g)];
    model_.taggedBounds[static_cast<size_t>(g) + 1] += below;
  }
  added_.fill(0);
  pending_ = 0;
}

}  // namespace vorla
