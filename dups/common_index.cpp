/*
 * Manages an optional common index that is written while records are matched. The order is
 * prepareCommon to confirm an overwrite, checkSpaceAndCreate to check disk space and begin the
 * writer, noteGroup and writeCommon for each record, then finishCommon to add the paths and header
 * and rename the file into place, or abandonCommon to drop it. When the index is disabled, or its
 * writer has been reset, the later steps do nothing, so callers need not test for that themselves.
 */
#include "dups/common_index.h"

namespace vorla {

Overwrite prepareCommon(Host& host, CommonIndex& common, Failure* failure) {
  // A disabled index asks nothing and lets the run proceed.
  if (!common.enabled) return Overwrite::kProceed;
  return confirmOverwrite(host, common.name, failure);
}

Failure checkSpaceAndCreate(Host& host, CommonIndex& common, uint64_t required) {
  if (!common.enabled) return Failure::none();
  if (!checkDiskSpace(host, common.name, required, " maybe required,"))
    return Failure::alreadyShown();
  common.writer = std::make_unique<IndexWriter>(host);
  SystemError err;
  if (!common.writer->begin(common.name, &err)) {
    // The writer is dropped so that the note and write steps after a failed begin do nothing.
    common.writer.reset();
    return Failure::of("create", common.name, err);
  }
  return Failure::none();
}

void noteGroup(CommonIndex& common, int group) {
  // Groups out of range are ignored; a negative start marks a group not yet seen, so only its
  // first record's position is kept.
  if (!common.writer || group < 0 || group >= kGroupCount) return;
  if (common.starts[group] < 0) common.starts[group] = common.written;
}

void writeCommon(CommonIndex& common, const uint8_t* stored) {
  if (!common.writer) return;
  // Past 65,535 the count no longer fits; finishCommon refuses the file.
  if (common.written <= kMaxFileCount) common.writer->addStoredRecord(stored);
  ++common.written;
}

void writeCommon(CommonIndex& common, const FileEntry& record) {
  uint8_t stored[kFileEntrySize];
  encodeFileEntry(record, stored);
  writeCommon(common, stored);
}

namespace {

// The count and letter starts, then the rename into place; the paths are
// written by `addPaths`, which returns false when it could not read them.
template <typename AddPaths>
bool finishWith(CommonIndex& common, AddPaths&& addPaths, SystemError* err) {
  if (!common.writer) return true;
  // Refused before any paths are added; the error code is 0 because this is not a system error.
  if (common.written > kMaxFileCount) {
    *err = {0, "more than 65,535 matching records"};
    abandonCommon(common);
    return false;
  }
  if (!addPaths(*common.writer)) {
    abandonCommon(common);
    return false;
  }
  IndexHeader header;
  header.count = static_cast<uint16_t>(common.written);
  header.letterStarts = commonLetterStarts(common.starts, common.written);
  bool done = common.writer->finish(header, err);
  common.writer.reset();
  return done;
}

}  // namespace

bool finishCommon(CommonIndex& common, const std::vector<PathEntry>& paths,
                  SystemError* err) {
  // Paths already in memory cannot fail to be read, so only the writer's finish can fail.
  return finishWith(
      common,
      [&](IndexWriter& writer) {
        writer.addPaths(paths.data(), paths.size());
        return true;
      },
      err);
}

bool finishCommon(CommonIndex& common, File& source, const IndexInfo& info,
                  SystemError* err, bool* sourceFailed) {
  *sourceFailed = false;
  // Streams the source's path table in pieces; sourceFailed tells a read failure of the source
  // apart from a failure to write, since both return false.
  return finishWith(
      common,
      [&](IndexWriter& writer) {
        bool read = readPathPieces(
            source, info,
            [&](const PathEntry* paths, uint32_t count) {
              writer.addPaths(paths, count);
              return true;
            },
            err);
        *sourceFailed = !read;
        return read;
      },
      err);
}

void abandonCommon(CommonIndex& common) {
  // Destroying the writer removes its temporary file. (IndexWriter::abandon
  // would drop the file under a writer that still holds buffered records.)
  common.writer.reset();
}

// Walks from the last letter down, so a letter with no records takes the start of the next letter
// that has one, or written if none follows. Example: with written = 10, starts[26] = -1 and
// starts[25] = 7, words[25] becomes 10 and words[24] becomes 7. Group 0 is never read here.
std::array<uint16_t, kLetterCount> commonLetterStarts(
    const std::array<int64_t, kGroupCount>& starts, uint32_t written) {
  std::array<uint16_t, kLetterCount> words{};
  int64_t next = written;
  for (int letter = kLetterCount; letter >= 1; --letter) {
    if (starts[letter] >= 0) next = starts[letter];
    words[letter - 1] = static_cast<uint16_t>(next);
  }
  return words;
}

}  // namespace vorla
