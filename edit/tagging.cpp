// Tag menu items 1 to 4 (duplicates, duplicates in a second index, file
// filespec, path numbers), tagging by a filespec, and the progress line.
#include "edit/tagging.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/close_match.h"
#include "core/command_line.h"
#include "core/console_format.h"
#include "core/dos_name.h"
#include "core/file_mask.h"
#include "core/index_file.h"
#include "edit/edit_field.h"
#include "edit/index_chooser.h"
#include "edit/keys.h"
#include "edit/tag_imports.h"
#include "platform/dos_files.h"

namespace vorla {
namespace {

constexpr int kFieldRow = 9;
constexpr int kTitleRow = 11;
constexpr int kProgressRow = 12;
// How often a long pass shows the screen (and looks for Esc): the screen
// is only cells in memory until it is shown.
constexpr uint32_t kShowEvery = 64;

bool sameNames(const EditorState& state, const FileEntry& current, const FileEntry& other) {
  return state.closeMatch ? isCloseMatch(current.name, other.name) : current.name == other.name;
}

// A pass tags through a batch: a tag set one by one brings the counts of
// every letter group above its own in step, which cost more than the pass.
void tag(TagBatch& batch, const FileEntry& entry, uint32_t entryNo) {
  batch.set(entry.name[0], signedPathNumber(entry.pathNumber), entryNo);
}
// The same for a record as stored.
void tag(TagBatch& batch, const uint8_t* stored, uint32_t entryNo) {
  batch.set(stored[0], signedPathNumber(pathNumberAt(stored)), entryNo);
}

// The progress line of a pass over the index. Drawing it costs more than
// looking at an entry, so it is drawn only when the screen is due to be
// shown (the clock is looked at every kShowEvery entries), and by finish()
// when the pass ends, so that it is left with the last entry seen.
class PassProgress {
 public:
  explicit PassProgress(Editor& editor) : editor_(editor) {}
  void finish() {
    if (seen_) showTagProgress(editor_, last_);
  }
  void note(uint32_t entryNo) {
    last_ = entryNo;
    if (seen_++ % kShowEvery == 0 && editor_.screen.progressDue()) {
      showTagProgress(editor_, entryNo);
      editor_.screen.show();
    }
  }

 private:
  Editor& editor_;
  uint32_t seen_ = 0;
  uint32_t last_ = 0;
};

// A failed pass over the edited index, or none.
Failure readFailure(const Editor& editor, const RecordReader& reader) {
  if (reader.ok()) return {};
  return Failure::of("read", editor.state.model.indexName, reader.error());
}

// Whether entries start..*end - 1 are there to look at: the records loaded
// (else *failure says why) and *end cut to the entries the file holds, as
// a count beyond its end leaves fewer.
bool entriesInRange(EditorState& state, IndexRecords& records, uint32_t start, uint32_t* end,
                    Failure* failure) {
  if (*end <= start) return false;
  SystemError err;
  if (!records.load(state.model.fileCount, &err)) {
    *failure = Failure::of("read", state.model.indexName, err);
    return false;
  }
  *end = std::min(*end, records.size());
  return start < *end;
}

// Item 1: every member of a group of equal names but the first; with
// tagFirst the first too; with close match every member but the last.
// The records are looked at as stored, read at once.
Failure tagDuplicates(Editor& editor, File& index) {
  EditorState& state = editor.state;
  editor.screen.printAt(kTitleRow, 1, "Tagging Duplicate Files", kLightGreen);
  IndexRecords records(index);
  uint32_t end = state.model.fileCount;
  Failure failure;
  if (!entriesInRange(state, records, 0, &end, &failure)) return failure;
  const bool close = state.closeMatch;
  const bool tagFirst = state.tagFirst || close;
  auto untag = [&](uint32_t n) {
    const uint8_t* stored = records.storedAt(n);
    tagEntry(state.model, stored[0], signedPathNumber(pathNumberAt(stored)), n,
             TagChange::kToggle);
  };
  PassProgress progress(editor);
  // The untagging of a close group's last entry goes past the batch: the
  // counts it changes at once and those the batch holds add up alike.
  TagBatch batch(state.model);
  const uint8_t* first = nullptr;  // the group's first entry; none starts no group
  int64_t pending = 0;             // the group's first entry while untagged, else -1
  uint32_t c = 0;
  for (; c < end; ++c) {
    const uint8_t* current = records.storedAt(c);
    if (first && (close ? isCloseMatch(current, first) : sameStoredName(current, first))) {
      if (pending >= 0 && tagFirst) {
        tag(batch, first, static_cast<uint32_t>(pending));
        pending = -1;
      }
      tag(batch, current, c);
    } else {
      if (pending == -1 && close) untag(c - 1);
      first = current;
      pending = c;
    }
    progress.note(c);
  }
  progress.finish();
  if (pending == -1 && close) untag(c - 1);
  return {};
}

// Item 2: entries that also occur in a second index of the same folder.
// One letter group of the second index is held at a time; each of its
// entries serves at most one entry of the edited index.
Failure tagDuplicatesByIndex(Editor& editor, File& index) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  std::string name;
  ChooseResult chosen = chooseIndex(editor, state.model.indexDrive + state.model.indexDir, name);
  // The chooser's legend goes; the file list draws its own on return.
  screen.clearBox(23, 4, 24, 77, kLightGrey);
  if (chosen != ChooseResult::kChosen || name.empty()) return {};

  screen.printAt(kTitleRow, 1, "Tagging Duplicate Files in " + name, kLightGreen);
  SystemError err;
  std::unique_ptr<File> second = openFile(editor.host, name, OpenMode::kRead, &err);
  if (!second) return Failure::of("open", name, err);
  IndexInfo info;
  if (!readIndexInfo(*second, &info, &err)) return Failure::of("read", name, err);
  state.secondBounds = info.bounds;
  const LetterBounds& column2 = state.secondBounds;
  std::vector<FileEntry> bucket;
  PassProgress progress(editor);
  TagBatch batch(state.model);
  for (int g = 0; g < kGroupCount; ++g) {
    int64_t c2 = int64_t{column2[g + 1]} - column2[g];
    if (c2 <= 0) continue;
    if (!readRecords(*second, static_cast<uint32_t>(column2[g]), static_cast<uint32_t>(c2),
                     &bucket, &err))
      return Failure::of("read", name, err);
    uint32_t start, end;
    groupRange(state, g, &start, &end);
    size_t k0 = 0;
    RecordReader reader(index, start);
    FileEntry current;
    for (uint32_t f = start; f < end && reader.next(&current); ++f) {
      for (size_t i = k0; i < bucket.size(); ++i) {
        if (sameNames(state, current, bucket[i])) {
          tag(batch, current, f);
          k0 = i + 1;
          break;
        }
        if (current.name < bucket[i].name) break;
        k0 = i;
      }
      progress.note(f);
    }
    if (Failure failure = readFailure(editor, reader); failure.failed()) return failure;
  }
  progress.finish();
  return {};
}

// Item 3.
Failure tagByFileSpec(Editor& editor, File& index) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  screen.printAt(kFieldRow, 1, "Enter FileSpec: ", kLightGreen);
  FieldResult field =
      editField(screen, state.typed.specText, 12, kFieldRow, 17, kPromptKeys, kPromptKeys, true);
  state.typed.specText = field.value;
  if (field.lastKey == kKeyEsc) return {};
  Failure failure = tagMatching(editor, index, field.value, kAnyPath);
  // The Esc that stopped a scan is left at the keyboard for the imports;
  // here it would go on to leave the file list as well.
  if (screen.keyWaiting() == kKeyEsc) screen.pollKey();
  return failure;
}

// A path number typed counting from 1, asked until it names a path;
// false on Esc.
bool askPathNumber(Editor& editor, std::string& text, int col, int64_t* number) {
  for (;;) {
    // Five places: an index holds up to 32,768 paths.
    FieldResult field = editField(editor.screen, text, 5, kFieldRow, col, kPromptKeys,
                                  kPromptKeys, true);
    text = field.value;
    if (field.lastKey == kKeyEsc) return false;
    *number = int64_t{numericValue(text)} - 1;
    if (*number >= 0 && *number <= editor.state.model.pathCount - 1) return true;
    editor.screen.beep(4096, 10);
  }
}

// Item 4: every entry in the paths from .. to.
Failure tagByPathNumber(Editor& editor, File& index) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  screen.printAt(kFieldRow, 1, "From Path Number:       to Path Number: ", kLightGreen);
  int64_t from, to;
  if (!askPathNumber(editor, state.typed.fromPathText, 19, &from)) return {};
  if (!askPathNumber(editor, state.typed.toPathText, 41, &to)) return {};
  screen.printAt(kTitleRow, 1,
                 "Tagging Files in Paths: " + std::to_string(from + 1) + " - " +
                     std::to_string(to + 1),
                 kLightGreen);
  IndexRecords records(index);
  uint32_t end = state.model.fileCount;
  Failure failure;
  if (!entriesInRange(state, records, 0, &end, &failure)) return failure;
  PassProgress progress(editor);
  TagBatch batch(state.model);
  for (uint32_t n = 0; n < end; ++n) {
    const uint8_t* stored = records.storedAt(n);
    const int32_t p = signedPathNumber(pathNumberAt(stored));
    if (from <= p && p <= to) batch.set(stored[0], p, n);
    progress.note(n);
  }
  progress.finish();
  return {};
}

}  // namespace

void groupRange(const EditorState& state, int g, uint32_t* start, uint32_t* end) {
  const LetterBounds& column = state.model.bounds;
  int64_t count = state.model.fileCount;
  *start = static_cast<uint32_t>(std::clamp<int64_t>(column[g], 0, count));
  *end = static_cast<uint32_t>(std::clamp<int64_t>(column[g + 1], 0, count));
}

void showTagProgress(Editor& editor, uint32_t entryNo) {
  editor.screen.printAt(
      kProgressRow, 1,
      formatCount(int64_t{entryNo} + 1, 7) + "  " + formatCount(editor.state.model.taggedCount, 7),
      kYellow);
}

bool IndexRecords::load(uint32_t fileCount, SystemError* err) {
  if (loaded_) return true;
  // One read: the records are a few hundred kilobytes at most.
  size_t bytes = size_t{kFileEntrySize} * fileCount;
  stored_ = std::make_unique_for_overwrite<uint8_t[]>(bytes + kReadable);
  size_t got = 0;
  if (bytes > 0 && !index_.readAt(recordOffset(0), stored_.get(), bytes, &got, err)) return false;
  count_ = static_cast<uint32_t>(got / kFileEntrySize);
  memset(stored_.get() + size_t{kFileEntrySize} * count_, 0, kReadable);
  loaded_ = true;
  return true;
}

bool IndexRecords::checkOrder(int group, uint32_t start, uint32_t end) {
  // Without a branch a record: names that share their first eight bytes
  // come and go with no pattern, and a branch on them would be guessed
  // wrong every few records. A name is one 128-bit number, its bytes 0 to
  // 7 and then 3 to 10 read big-endian: where the first eight agree,
  // bytes 8 to 10 decide.
#if defined(__SIZEOF_INT128__)
  __extension__ typedef unsigned __int128 Key;
  auto keyAt = [this](uint32_t n) {
    const uint8_t* stored = storedAt(n);
    return Key{bigEndian64(stored)} << 64 | bigEndian64(stored + 3);
  };
  auto less = [](const Key& a, const Key& b) { return a < b; };
#else
  using Key = NameKey;
  auto keyAt = [this](uint32_t n) { return nameKeyAt(n); };
  auto less = [](const Key& a, const Key& b) {
    return (a.head < b.head) | ((a.head == b.head) & (a.tail < b.tail));
  };
#endif
  bool below = false;
  if (start < end) {
    Key previous = keyAt(start);
    for (uint32_t n = start + 1; n < end; ++n) {
      const Key key = keyAt(n);
      below |= less(key, previous);
      previous = key;
    }
  }
  groupSorted_[static_cast<size_t>(group)] = below ? 0 : 1;
  return !below;
}

uint32_t IndexRecords::lowerBound(int group, uint32_t start, uint32_t end,
                                  const PackedName& name) {
  // The key: an import looks up a name a line, each in a dozen compares.
  const NameKey key = nameKey(name);
  auto below = [&](uint32_t n) { return nameKeyAt(n) < key; };
  auto bisect = [&](uint32_t from, uint32_t to) {
    while (from < to) {
      uint32_t middle = from + (to - from) / 2;
      if (below(middle))
        from = middle + 1;
      else
        to = middle;
    }
    return from;
  };
  // In name order the answer is the same wherever the search starts; out
  // of order only the bisection of the whole range gives the same answer.
  bool onward = last_ >= start && last_ < end && sortedIn(group, start, end) &&
                (last_ == start || below(last_ - 1));
  if (!onward) return last_ = bisect(start, end);
  // A list in index order names the entry found last or one a few after
  // it (past the other paths of the name before).
  for (uint32_t n = last_; n < end && n < last_ + 8; ++n)
    if (!below(n)) return last_ = n;
  uint32_t from = last_, step = 1;
  while (from + step < end && below(from + step - 1)) {
    from += step;
    step *= 2;
  }
  return last_ = bisect(from, std::min(end, from + step));
}

Failure tagMatching(Editor& editor, File& index, const std::string& fileSpec,
                    int32_t pathFilter) {
  IndexRecords records(index);
  return tagMatching(editor, records, fileSpec, pathFilter);
}

void showMatchingTitle(Screen& screen, const std::string& maskDisplay) {
  screen.printAt(kTitleRow, 1, "Tagging Files matching: ", kLightGreen);
  screen.printAt(kTitleRow, 25, maskDisplay, kLightGreen);
}

Failure tagMatching(Editor& editor, IndexRecords& records, std::string_view fileSpec,
                    int32_t pathFilter, std::string* titleLater) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  FileMask mask = packFileMask(fileSpec);
  bool exact = std::find(mask.packed.begin(), mask.packed.end(), '?') == mask.packed.end();
  if (exact && titleLater) {
    *titleLater = mask.display;
  } else {
    // A scan shows its screen as it goes, with its own title.
    if (titleLater) titleLater->clear();
    showMatchingTitle(screen, mask.display);
  }

  if (exact) {
    TagBatch batch(state.model);
    Failure failure;
    tagExactName(editor, records, mask.packed, pathFilter, batch, &failure);
    return failure;
  }

  uint32_t start = 0, end = state.model.fileCount;
  if (mask.packed[0] != '?') groupRange(state, letterIndex(mask.packed[0]), &start, &end);
  Failure failure;
  if (!entriesInRange(state, records, start, &end, &failure)) return failure;
  TagBatch batch(state.model);
  const MaskWords words = maskWords(mask.packed);
  for (uint32_t n = start; n < end; ++n) {
    const uint8_t* stored = records.storedAt(n);
    const int32_t pathNo = signedPathNumber(pathNumberAt(stored));
    if (matchesMask(words, stored) && (pathFilter < 0 || pathNo == pathFilter))
      batch.set(stored[0], pathNo, n);
    // The progress line is only seen when the screen is shown, which
    // looking for Esc does.
    bool last = n + 1 == end;
    if ((n - start) % kShowEvery == 0 || last) showTagProgress(editor, n);
    if ((n - start) % kShowEvery == 0 && screen.keyWaiting() == kKeyEsc) break;
  }
  return {};
}

bool tagExactName(Editor& editor, IndexRecords& records, const PackedName& name,
                  int32_t pathFilter, TagBatch& batch, Failure* failure, uint32_t* next) {
  EditorState& state = editor.state;
  const int group = letterIndex(name[0]);
  uint32_t start, end;
  groupRange(state, group, &start, &end);
  if (!entriesInRange(state, records, start, &end, failure)) return !failure->failed();
  // In one path every entry of the name in it is tagged, since a report
  // or a file list names each of them; in any path the first only.
  const NameKey key = nameKey(name);
  for (uint32_t n = records.lowerBound(group, start, end, name); n < end; ++n) {
    if (records.nameKeyAt(n) != key) break;
    int32_t pathNo = signedPathNumber(records.pathNumberAt(n));
    if (pathFilter >= 0 && pathNo != pathFilter) continue;
    batch.set(name[0], pathNo, n);
    if (next) *next = n + 1;
    if (pathFilter < 0) break;
  }
  return true;
}

Failure runTagOperation(Editor& editor, int item) {
  EditorState& state = editor.state;
  SystemError err;
  std::unique_ptr<File> index = openFile(editor.host, state.model.indexName, OpenMode::kRead, &err);
  if (!index) return Failure::of("open", state.model.indexName, err);
  Failure failure;
  switch (item) {
    case 1: failure = tagDuplicates(editor, *index); break;
    case 2: failure = tagDuplicatesByIndex(editor, *index); break;
    case 3: failure = tagByFileSpec(editor, *index); break;
    case 4: failure = tagByPathNumber(editor, *index); break;
    case 5: failure = runImport(editor, *index, ImportKind::kFileList); break;
    case 6: failure = runImport(editor, *index, ImportKind::kDupsReport); break;
    default: break;
  }
  state.taggedText = countText(state.model.taggedCount, 6);
  return failure;
}

}  // namespace vorla
