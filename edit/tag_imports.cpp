// Tag menu items 5 and 6: tagging the entries that a file list or a
// VORLA-DUPS report names. A file list holds one file per line, as a full
// path (drive and directory exactly as the index holds them, then the
// name) or as a bare name or filespec; blank lines name nothing. Of a
// report only the labelled lines of a two-index run whose label is the
// edited index's file name count.
#include "edit/tag_imports.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/console_format.h"
#include "core/file_mask.h"
#include "core/report_line.h"
#include "core/text_file.h"
#include "core/tool_frame.h"
#include "edit/edit_field.h"
#include "edit/keys.h"
#include "edit/tagging.h"
#include "platform/dos_files.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorla {
namespace {

// A text of eight bytes or more as words, the last one overlapping the one
// before: no call, no byte loop.
template <class Word>
void forEachWord(std::string_view text, Word&& word) {
  size_t at = 0;
  for (; at + 8 < text.size(); at += 8) word(load64(text.data() + at));
  word(load64(text.data() + text.size() - 8));
}

[[gnu::always_inline]] inline bool sameBytes(const char* a, std::string_view b) {
  if (b.size() < 8) return b.empty() || memcmp(a, b.data(), b.size()) == 0;
  const size_t n = b.size();
  if (n <= 24) {
    // Most paths: two or three words, the last overlapping, and no loop.
    uint64_t differ =
        (load64(a) ^ load64(b.data())) | (load64(a + n - 8) ^ load64(b.data() + n - 8));
    if (n > 16) differ |= load64(a + 8) ^ load64(b.data() + 8);
    return differ == 0;
  }
  uint64_t differ = 0;
  size_t at = 0;
  for (; at + 8 < b.size(); at += 8) differ |= load64(a + at) ^ load64(b.data() + at);
  size_t last = b.size() - 8;
  return (differ | (load64(a + last) ^ load64(b.data() + last))) == 0;
}

// Bytes that packing a name treats apart from the others, or that end a
// line's path or its padding: a name holding one is not read back as
// itself from the text the walk compares.
[[maybe_unused]] constexpr std::array<bool, 256> kApart = [] {
  std::array<bool, 256> apart{};
  for (unsigned char c : {'\0', '*', '.', '?', '\\'}) apart[c] = true;
  return apart;
}();

// Whether no byte of a stored name is apart; 16 bytes from s are read.
[[gnu::always_inline]] inline bool plainName(const uint8_t* s) {
#if defined(__SSE2__)
  // All eleven at once, a compare for each byte apart.
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  auto is = [&v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
  __m128i hit = _mm_or_si128(_mm_or_si128(is('\0'), is('*')),
                             _mm_or_si128(_mm_or_si128(is('.'), is('?')), is('\\')));
  return (_mm_movemask_epi8(hit) & 0x7FF) == 0;
#else
  // Written out: the loop is not unrolled, and this is done a line.
  return !(kApart[s[0]] | kApart[s[1]] | kApart[s[2]] | kApart[s[3]] | kApart[s[4]] |
           kApart[s[5]] | kApart[s[6]] | kApart[s[7]] | kApart[s[8]] | kApart[s[9]] |
           kApart[s[10]]);
#endif
}

// n bytes, up to 8, compared in two loads each, the second overlapping.
// Both sides are read where they lie: a text put together in a buffer
// just before is read back slowly (its bytes were stored one by one).
[[gnu::always_inline]] inline bool sameSmall(const void* a, const void* b, size_t n) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  if (n >= 4) return load32(x) == load32(y) && load32(x + n - 4) == load32(y + n - 4);
  if (n >= 2) return load16(x) == load16(y) && x[n - 1] == y[n - 1];
  return n == 0 || x[0] == y[0];
}

// Whether `text` is a stored name as a file list writes it: the base and
// the extension without their trailing blanks, a dot between. Never for a
// name that a line ending in it is read back as another name or as a
// mask: a name with a byte apart, or no extension (the list writes no dot).
[[gnu::always_inline]] inline bool isListName(std::string_view text, const uint8_t* stored) {
  uint64_t base = load64(reinterpret_cast<const char*>(stored)) ^ 0x2020202020202020ull;
  // Bytes 8 to 10 in the low three places, as one load finds them on a
  // little-endian machine.
  uint32_t ext = std::endian::native == std::endian::little
                     ? load32(stored + 7) >> 8
                     : uint32_t{stored[8]} | uint32_t{stored[9]} << 8 | uint32_t{stored[10]} << 16;
  ext ^= 0x202020u;
  // The trailing blanks are the zero bytes at the end, the high ones on a
  // little-endian machine.
  size_t baseLength = 8 - static_cast<size_t>(std::endian::native == std::endian::little
                                                  ? std::countl_zero(base)
                                                  : std::countr_zero(base)) / 8;
  size_t extLength = (32 - static_cast<size_t>(std::countl_zero(ext)) + 7) / 8;
  return ext != 0 && text.size() == baseLength + 1 + extLength && text[baseLength] == '.' &&
         sameSmall(text.data(), stored, baseLength) &&
         sameSmall(text.data() + baseLength + 1, stored + 8, extLength) && plainName(stored);
}

// Whether the 12 bytes at `text` are a stored name as a report writes it,
// "FOO     .TXT", and read back as that name.
[[gnu::always_inline]] inline bool isReportName(const char* text, const uint8_t* stored) {
  return load64(text) == load64(reinterpret_cast<const char*>(stored)) && text[8] == '.' &&
         sameSmall(text + 9, stored + 8, 3) && plainName(stored);
}

// Eight bytes at a step: a path is some twenty characters, and a line's
// path is hashed once. Always inline: the lookup table hashes every path.
[[gnu::always_inline]] inline uint32_t hashText(std::string_view path) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  // Each step folds the product's high half back: a product's low bits see
  // only the low bits of what was multiplied.
  auto step = [](uint64_t h, uint64_t word) {
    h = (h ^ word) * kMul;
    return h ^ (h >> 32);
  };
  uint64_t h = path.size();
  if (path.size() >= 8) {
    forEachWord(path, [&](uint64_t word) { h = step(h, word); });
  } else {
    uint64_t word = 0;
    // An empty view may have no bytes at all to point at.
    if (!path.empty()) memcpy(&word, path.data(), path.size());
    h = step(h, word);
  }
  return static_cast<uint32_t>(step(h, 0));
}

}  // namespace

uint32_t ImportLookup::hashOf(std::string_view path) { return hashText(path); }

ImportLookup::ImportLookup(const EditorState& state, File& index)
    : state_(state),
      records_(index),
      paths_(state.model.paths),
      label_(state.model.indexBase + state.model.indexExt) {
  if (label_.size() <= kReportLabelWidth) {
    char padded[kReportLabelWidth], mask[8] = {};
    memset(padded, ' ', sizeof padded);
    memcpy(padded, label_.data(), label_.size());
    memset(mask, 0xFF, std::min<size_t>(label_.size(), 8));
    labelHead_ = load64(padded);
    labelTail_ = load32(padded + 8);
    labelMask_ = load64(mask);
  }
  // The path table does not change during an import.
  size_t size = 1;
  while (size < 2 * paths_.size()) size *= 2;
  const size_t mask = size - 1;
  slots_.assign(size, Slot{});
  lengths_.resize(paths_.size());
  // By the stored path number: a negative one, or one beyond the table,
  // has no path to match.
  stepLengths_.assign(size_t{UINT16_MAX} + 1, 0);
  // Each path's hash is worked out some paths before it goes in, and its
  // slot asked for then: the slots are too many for the cache, and a path
  // would wait for its slot otherwise. The tables are reached through
  // plain pointers: a store of a byte might alias a vector's own pointers,
  // which would be read again after each.
  const PathEntry* paths = paths_.data();
  const size_t count = paths_.size();
  uint8_t* lengths = lengths_.data();
  uint8_t* stepLengths = stepLengths_.data();
  Slot* slots = slots_.data();
  constexpr size_t kAhead = 16;
  uint32_t hashes[kAhead];
  auto hashAhead = [&](size_t n) {
    size_t length = pathTextLength(paths[n]);
    lengths[n] = static_cast<uint8_t>(length);
    uint32_t hash = hashText({reinterpret_cast<const char*>(paths[n].bytes.data()), length});
    hashes[n % kAhead] = hash;
    prefetchBytes(&slots[hash & mask]);
  };
  for (size_t n = 0; n < std::min(kAhead, count); ++n) hashAhead(n);
  for (size_t n = 0; n < count; ++n) {
    uint32_t hash = hashes[n % kAhead];
    if (n + kAhead < count) hashAhead(n + kAhead);
    std::string_view text(reinterpret_cast<const char*>(paths[n].bytes.data()), lengths[n]);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots[at];
      if (slot.pathNo < 0) {
        slot = {hash, static_cast<int32_t>(n)};
        // A line's path ends at its last "\\": only a text ending in one
        // is read back whole.
        if (!text.empty() && text.back() == '\\' && n < size_t{kMaxPathCount})
          stepLengths[n] = static_cast<uint8_t>(text.size());
        break;
      }
      if (slot.hash == hash && sameText(slot.pathNo, text)) break;  // the first wins
    }
  }
}

bool ImportLookup::labelsIndex(std::string_view line) const {
  // readLabelledLine's test and label, without its other fields.
  if (line.size() < static_cast<size_t>(kReportColonColumn) ||
      line[kReportColonColumn - 1] != ':')
    return false;
  // A field of 12 holds no longer label. Most lines are told by their
  // first eight bytes: the label with blanks, or another whose first bytes
  // differ from the label's.
  if (label_.size() > kReportLabelWidth) return false;
  uint64_t head = load64(line.data());
  if (head == labelHead_ && load32(line.data() + 8) == labelTail_) return true;
  if (((head ^ labelHead_) & labelMask_) != 0) return false;
  return paddingTrimmed(line.substr(0, kReportLabelWidth)) == label_;
}

[[gnu::always_inline]] inline bool ImportLookup::tagStep(TagBatch& batch) {
  if (!rangesKnown_) {
    // The records are read by now: the cursor is on one.
    for (int g = 0; g < kGroupCount; ++g) {
      groupRange(state_, g, &groupStart_[g], &groupEnd_[g]);
      groupEnd_[g] = std::min(groupEnd_[g], records_.size());
    }
    rangesKnown_ = true;
  }
  // First what the lines ahead will need, while nothing is written: a tag
  // is a byte written, after which every table's place is read again.
  // The path of an entry some lines on: in name order the paths are
  // scattered over a table of up to 2 MiB, and a line waits for its path's
  // text otherwise. Its length is read now too, and a text of up to 32
  // characters is on one or two cache lines.
  constexpr uint32_t kAhead = 16;
  const uint32_t entryNo = cursor_, count = records_.size();
  if (entryNo + 1 + kAhead < count) {
    uint16_t pathNumber = records_.pathNumberAt(entryNo + 1 + kAhead);
    if (stepLengths_[pathNumber] != 0) {
      const uint8_t* text = paths_[pathNumber].bytes.data();
      prefetchBytes(text);
      prefetchBytes(text + 31);
    }
  }
  // And the records a few cache lines on (a line holds about five): they
  // were read at the start, and the paths and lines since have pushed
  // them out of the cache.
  if (entryNo % 4 == 0 && entryNo + 65 < count) prefetchBytes(records_.storedAt(entryNo + 65));
  const int group = letterIndex(records_.storedAt(entryNo)[0]);
  if (!tagNameInPathAt(records_, group, groupStart_[group], groupEnd_[group], entryNo, batch,
                       &runStart_, &runEnd_))
    return false;
  titleEntry_ = entryNo;
  cursor_ = entryNo + 1;
  return true;
}

bool ImportLookup::tagListStep(std::string_view line, TagBatch& batch) {
  if (cursor_ >= records_.size()) return false;  // none left, or not read yet
  const uint8_t* stored = records_.storedAt(cursor_);
  const uint16_t pathNumber = pathNumberAt(stored);
  const size_t pathLength = stepLengths_[pathNumber];
  if (pathLength == 0 || line.size() <= pathLength) return false;
  const char* path = reinterpret_cast<const char*>(paths_[pathNumber].bytes.data());
  if (!isListName(line.substr(pathLength), stored)) return false;
  if (!sameBytes(path, line.substr(0, pathLength))) return false;
  return tagStep(batch);
}

bool ImportLookup::tagReportStep(std::string_view line, TagBatch& batch) {
  if (cursor_ >= records_.size()) return false;
  const uint8_t* stored = records_.storedAt(cursor_);
  // The path to the end of the line, not cut by the importer's width.
  const uint16_t pathNumber = pathNumberAt(stored);
  const size_t pathLength = stepLengths_[pathNumber];
  constexpr size_t kPathAt = kLabelledPathColumn - 1;
  if (pathLength == 0 || pathLength > kReportPathWidth || line.size() != kPathAt + pathLength)
    return false;
  const char* path = reinterpret_cast<const char*>(paths_[pathNumber].bytes.data());
  if (!isReportName(line.data() + kLabelledNameColumn - 1, stored)) return false;
  if (!sameBytes(path, line.substr(kPathAt))) return false;
  return tagStep(batch);
}

bool ImportLookup::sameText(int32_t pathNo, std::string_view text) const {
  size_t n = static_cast<size_t>(pathNo);
  return lengths_[n] == text.size() &&
         sameBytes(reinterpret_cast<const char*>(paths_[n].bytes.data()), text);
}

int32_t ImportLookup::findPath(std::string_view path) const {
  return findPath(path, hashOf(path));
}

int32_t ImportLookup::findPath(std::string_view path, uint32_t hash) const {
  size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask; slots_[at].pathNo >= 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hash == hash && sameText(slot.pathNo, path)) return slot.pathNo;
  }
  return -1;
}

void ImportLookup::touch(const std::vector<uint32_t>& hashes) {
  // Loads summed in a register, so that no load waits for another: the
  // slots first, then the texts they name, the slots come in by then. (A
  // prefetch instruction is dropped when too many are in flight.)
  unsigned sum = 0;
  size_t mask = slots_.size() - 1;
  for (uint32_t hash : hashes) sum += slots_[hash & mask].hash;
  for (uint32_t hash : hashes) {
    // The slot of the same hash, as findPath will probe for it.
    size_t at = hash & mask;
    while (slots_[at].pathNo >= 0 && slots_[at].hash != hash) at = (at + 1) & mask;
    const Slot& slot = slots_[at];
    if (slot.pathNo < 0) continue;
    size_t n = static_cast<size_t>(slot.pathNo);
    const uint8_t* text = paths_[n].bytes.data();
    sum += text[0] + text[lengths_[n] > 0 ? lengths_[n] - 1 : 0];
  }
  touched_ += sum;
}

namespace {

// What one line names: nothing, a filespec for every path, or a name in
// the path of the given text (and its hash).
struct NamedFile {
  enum Kind { kNothing, kAnyPath, kInPath } kind = kNothing;
  std::string_view name, path;
  uint32_t hash = 0;
};

// Each written in place into *named, which starts as nothing: a returned
// entry would be copied once more, through memory.
void fileListEntry(std::string_view line, NamedFile* named) {
  // An empty filespec would match every entry: a blank line names no file.
  if (paddingTrimmed(line).empty()) return;
  size_t slash = line.rfind('\\');
  if (slash == std::string_view::npos) {
    named->kind = NamedFile::kAnyPath;
    named->name = line;
    return;
  }
  named->kind = NamedFile::kInPath;
  named->path = paddingTrimmed(line.substr(0, slash + 1));
  named->name = paddingTrimmed(line.substr(slash + 1, 12));
  named->hash = ImportLookup::hashOf(named->path);
}

void reportEntry(const ImportLookup& lookup, std::string_view line, NamedFile* named) {
  // The label is the name VORLA-DUPS was given, which seldom carries the
  // drive and folder the editor was started with: the file name decides.
  ReportLineViews fields;
  if (!readLabelledLine(line, &fields) || fields.label != lookup.label()) return;
  named->kind = NamedFile::kInPath;
  named->name = fields.name;
  named->path = fields.path;
  named->hash = ImportLookup::hashOf(fields.path);
}

// False when the index cannot be read (*failure says why).
bool tagNamed(Editor& editor, ImportLookup& lookup, const NamedFile& named, TagBatch& batch,
              Failure* failure) {
  int32_t pathNo = kAnyPath;
  switch (named.kind) {
    case NamedFile::kNothing:
      return true;
    case NamedFile::kAnyPath:
      break;
    case NamedFile::kInPath:
      // A path the index does not hold tags nothing.
      pathNo = lookup.findPath(named.path, named.hash);
      if (pathNo < 0) return true;
      break;
  }
  // Most lines name one file: packed in place and looked up without
  // tagMatching's strings. A mask goes the general way, its counts in step.
  MaskChars mask = packMaskChars(named.name);
  if (mask.wild) {
    batch.flush();
    *failure = tagMatching(editor, lookup.records(), named.name, pathNo, lookup.lookupTitle());
    return !failure->failed();
  }
  lookup.lookupTitle()->assign(mask.display, sizeof mask.display);
  uint32_t next = 0;
  if (!tagExactName(editor, lookup.records(), mask.packed, pathNo, batch, failure, &next))
    return false;
  // The walk goes on after the entry found.
  if (next > 0) lookup.walkTo(next);
  return true;
}

}  // namespace

Failure tagFileListLine(Editor& editor, ImportLookup& lookup, std::string_view line) {
  TagBatch batch(editor.state.model);
  Failure failure;
  NamedFile named;
  fileListEntry(line, &named);
  tagNamed(editor, lookup, named, batch, &failure);
  return failure;
}

Failure tagReportLine(Editor& editor, ImportLookup& lookup, std::string_view line) {
  TagBatch batch(editor.state.model);
  Failure failure;
  NamedFile named;
  reportEntry(lookup, line, &named);
  tagNamed(editor, lookup, named, batch, &failure);
  return failure;
}

Failure runImport(Editor& editor, File& index, ImportKind kind) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  std::string name;
  for (;;) {
    screen.printAt(9, 1, "Enter FileName: ", kLightGreen);
    FieldResult field =
        editField(screen, state.typed.importName, 60, 9, 17, kPromptKeys, kPromptKeys, true);
    state.typed.importName = field.value;
    if (field.lastKey == kKeyEsc) return {};
    name = trimPadding(field.value);
    if (openForReadingTest(editor.host, name)) break;
    screen.printAt(11, 1, "File Not Found!", kLightRed);
    if (screen.readKey() == kKeyEsc) return {};
    screen.printAt(11, 1, std::string(15, ' '), kKeepColour);
  }

  SystemError err;
  std::unique_ptr<File> file = openFile(editor.host, name, OpenMode::kRead, &err);
  if (!file) return Failure::of("read", name, err);
  ImportLookup lookup(state, index);
  TagBatch tags(state.model);
  TextLineReader lines(*file);
  std::vector<std::string_view> batch;
  // The title of the last name looked up goes on the screen whenever the
  // screen is shown, and at the end.
  auto showTitle = [&] {
    if (std::string& title = lookup.title(); !title.empty()) showMatchingTitle(screen, title);
    lookup.title().clear();
  };
  // A line that names the entry at the walk's cursor is tagged at once.
  // Others are looked up, a run at a time: while the walk misses, their
  // paths' slots are touched before any is looked up, so that the misses
  // of the cache overlap. A run's texts (two cache lines a path) stay
  // within the first-level cache.
  constexpr size_t kRun = 64;
  std::vector<NamedFile> named;
  std::vector<uint32_t> hashes;
  named.reserve(kRun);
  hashes.reserve(kRun);
  bool ahead = false;
  bool stopped = false;
  Failure failure;
  auto parse = [&](std::string_view line, NamedFile* entry) {
    if (kind == ImportKind::kDupsReport)
      reportEntry(lookup, line, entry);
    else
      fileListEntry(line, entry);
  };
  while (!stopped && lines.nextLines(&batch)) {
    for (size_t from = 0; !stopped && from < batch.size(); from += kRun) {
      size_t to = std::min(batch.size(), from + kRun);
      named.clear();
      hashes.clear();
      if (ahead) {
        for (size_t n = from; n < to; ++n) {
          NamedFile& entry = named.emplace_back();
          parse(batch[n], &entry);
          if (entry.kind == NamedFile::kInPath) hashes.push_back(entry.hash);
        }
        lookup.touch(hashes);
      }
      size_t missed = 0;
      for (size_t n = from; n < to; ++n) {
        std::string_view line = batch[n];
        bool stepped;
        if (kind == ImportKind::kDupsReport) {
          // A line of another index names nothing, and is no miss.
          stepped = !lookup.labelsIndex(line) || lookup.tagReportStep(line, tags);
        } else {
          stepped = lookup.tagListStep(line, tags);
        }
        if (!stepped) {
          ++missed;
          NamedFile parsed;
          if (!ahead) parse(line, &parsed);
          if (!tagNamed(editor, lookup, ahead ? named[n - from] : parsed, tags, &failure)) {
            showTitle();
            return failure;
          }
        }
        if (screen.pollKeyEachLine(showTitle) == kKeyEsc) {
          stopped = true;
          break;
        }
      }
      ahead = missed > kRun / 4;
    }
  }
  showTitle();
  if (!lines.ok()) return Failure::of("read", name, lines.error());
  return {};
}

}  // namespace vorla
