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

// Bytes that packing a name treats apart from the others, that end a
// line's path or its padding, or that end a line, and the other control
// bytes with them: a name holding one is not walked (its lines are looked
// up), as it might not be read back as itself from the text compared.
[[maybe_unused]] constexpr std::array<bool, 256> kApart = [] {
  std::array<bool, 256> apart{};
  for (unsigned char c : {'*', '.', '?', '\\'}) apart[c] = true;
  for (size_t c = 0; c < 32; ++c) apart[c] = true;
  return apart;
}();

#if defined(__SSE2__)
// A bit for each byte apart of the 16, byte 0 in bit 0.
[[gnu::always_inline]] inline unsigned apartBits(__m128i v) {
  auto is = [](__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
  // Below 32: what the smaller of it and 31 leaves as it is. "*" and "."
  // differ in one bit, which set makes both ".".
  const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v);
  const __m128i starOrDot = is(_mm_or_si128(v, _mm_set1_epi8(4)), '.');
  const __m128i hit =
      _mm_or_si128(_mm_or_si128(control, starOrDot), _mm_or_si128(is(v, '?'), is(v, '\\')));
  return static_cast<unsigned>(_mm_movemask_epi8(hit));
}
#endif

// Whether no byte of a stored name is apart; 16 bytes from s are read.
[[gnu::always_inline]] inline bool plainName(const uint8_t* s) {
#if defined(__SSE2__)
  return (apartBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))) & 0x7FF) == 0;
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

// A stored name as a file list writes it, the base and the extension
// without their trailing blanks and a dot between: the length of that
// base and of the whole. Both 0 for a name that a line ending in it is
// not read back as, but as another name or as a mask: a name with a byte
// apart, or with no extension (the list writes no dot). 16 bytes from
// `stored` are read.
struct ListName {
  size_t base = 0, length = 0;
  // The base's bytes and the extension's as they lie in a word.
  uint64_t baseMask = 0;
  uint32_t extMask = 0;
};

// The first n bytes of a word as they lie, n from 0 to 8.
constexpr std::array<uint64_t, 9> kFirstBytes = [] {
  std::array<uint64_t, 9> first{};
  for (size_t n = 1; n <= 8; ++n)
    first[n] = std::endian::native == std::endian::little ? ~uint64_t{0} >> (64 - 8 * n)
                                                          : ~uint64_t{0} << (64 - 8 * n);
  return first;
}();

[[gnu::always_inline]] inline ListName listNameOf(const uint8_t* stored) {
#if defined(__SSE2__)
  // The name's blanks and its bytes apart, each a bit, byte 0 in bit 0.
  const __m128i name = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored));
  const unsigned kept =
      ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(name, _mm_set1_epi8(' '))));
  if ((kept & 0x700u) == 0 || (apartBits(name) & 0x7FFu) != 0) return {};
  // The base's length and the extension's: the place of the last byte of
  // each that is not blank, counted from 1.
  const size_t base = static_cast<size_t>(std::bit_width(kept & 0xFFu));
  const size_t ext = static_cast<size_t>(std::bit_width(kept >> 8 & 7u));
#else
  constexpr bool kLittle = std::endian::native == std::endian::little;
  // The trailing blanks become zero bytes, the high ones on a
  // little-endian machine; byte 11 (of the path number) is dropped.
  const uint64_t baseBytes = load64(stored) ^ 0x2020202020202020ull;
  const uint32_t extBytes =
      (load32(stored + 8) ^ 0x20202020u) & (kLittle ? 0xFFFFFFu : 0xFFFFFF00u);
  if (extBytes == 0 || !plainName(stored)) return {};
  const int baseZeros = kLittle ? std::countl_zero(baseBytes) : std::countr_zero(baseBytes);
  const int extZeros = kLittle ? std::countl_zero(extBytes) : std::countr_zero(extBytes);
  const size_t base = 8 - static_cast<size_t>(baseZeros) / 8;
  const size_t ext = 4 - static_cast<size_t>(extZeros) / 8;
#endif
  const uint32_t extMask = std::endian::native == std::endian::little
                               ? static_cast<uint32_t>(kFirstBytes[ext])
                               : static_cast<uint32_t>(kFirstBytes[ext] >> 32);
  return {base, base + 1 + ext, kFirstBytes[base], extMask};
}

// Whether the name.length bytes at `text` are that stored name as a file
// list writes it (name.length not 0). Up to 16 bytes from `text` are read:
// the base and the extension are each compared as one word, the bytes
// past them masked off.
[[gnu::always_inline]] inline bool isListName(const char* text, const uint8_t* stored,
                                              const ListName& name) {
  return text[name.base] == '.' &&
         (((load64(text) ^ load64(stored)) & name.baseMask) |
          ((load32(text + name.base + 1) ^ load32(stored + 8)) & name.extMask)) == 0;
}

// Whether the 12 bytes at `text` are a stored name as a report writes it,
// "FOO     .TXT", and read back as that name.
[[gnu::always_inline]] inline bool isReportName(const char* text, const uint8_t* stored) {
  return load64(text) == load64(reinterpret_cast<const char*>(stored)) && text[8] == '.' &&
         sameSmall(text + 9, stored + 8, 3) && plainName(stored);
}

// The hash of the n bytes of a path text at `text`: four words that
// cover its first 32 bytes, the last two of them ending where the text
// does (no byte past it is read), each multiplied apart, and then the
// words past them. Always inline: the lookup table hashes every path, most
// of them 16 to 32 bytes long.
[[gnu::always_inline]] inline uint32_t hashText(const uint8_t* text, size_t n) {
  uint64_t w0 = 0, w1 = 0, w2 = 0, w3 = 0;
  if (n >= 16) {
    w0 = load64(text);
    w1 = load64(text + 8);
    const size_t tail = std::min<size_t>(n, 32);
    w2 = load64(text + tail - 16);
    w3 = load64(text + tail - 8);
  } else if (n >= 8) {
    w0 = load64(text);
    w1 = load64(text + n - 8);
  } else if (n > 0) {
    memcpy(&w0, text, n);
  }
  uint64_t h = n ^ w0 * 0x9E3779B97F4A7C15ull ^ w1 * 0xC2B2AE3D27D4EB4Full ^
               w2 * 0x165667B19E3779F9ull ^ w3 * 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;  // a word's last bytes reach only the product's high half
  // Each step folds the product's high half back: a product's low bits
  // see only the low bits of what was multiplied.
  auto step = [](uint64_t x, uint64_t w) {
    x = (x ^ w) * 0x9E3779B97F4A7C15ull;
    return x ^ (x >> 32);
  };
  if (n > 32) {
    size_t at = 32;
    for (; at + 8 < n; at += 8) h = step(h, load64(text + at));
    h = step(h, load64(text + n - 8));  // the last word overlaps the one before
  }
  return static_cast<uint32_t>(step(h, 0));
}

// Asks for what a walk at entry entryNo of `total` will need some lines
// on. The path: in name order the paths are scattered over a table of up
// to 2 MiB, and a line waits for its path's text otherwise; a text of up
// to 32 characters is on one or two cache lines. And the records a few
// cache lines on (a line holds about five): they were read at the start,
// and the paths and lines since have pushed them out of the cache.
[[gnu::always_inline]] inline void fetchAhead(const uint8_t* records, uint32_t total,
                                              const uint8_t* stepLengths,
                                              const PathEntry* paths, uint32_t entryNo) {
  constexpr uint32_t kAhead = 16;
  if (entryNo + kAhead < total) {
    const uint16_t ahead = pathNumberAt(records + size_t{kFileEntrySize} * (entryNo + kAhead));
    if (stepLengths[ahead] != 0) {
      const uint8_t* text = paths[ahead].bytes.data();
      prefetchBytes(text);
      prefetchBytes(text + 31);
    }
  }
  if (entryNo % 4 == 0 && entryNo + 64 < total)
    prefetchBytes(records + size_t{kFileEntrySize} * (entryNo + 64));
}

// Polls the screen after a line of a pass: pollKeyEachLine() with the
// title drawn when the screen is due. A walk counts itself the lines at
// which that would only count them, and hands them over before it asks.
template <class Draw>
class LinePoll {
 public:
  LinePoll(Screen& screen, Draw& draw) : screen_(screen), draw_(draw) {}
  // Whether Esc stops the pass.
  bool operator()() { return screen_.pollKeyEachLine(draw_) == kKeyEsc; }
  unsigned quietLines() const { return screen_.quietLines(); }
  void passQuietLines(unsigned lines) { screen_.passQuietLines(lines); }

 private:
  Screen& screen_;
  Draw& draw_;
};

// Whether the first n bytes of a path's record hold a CR or a LF. Most
// texts lie within the first 32 bytes; the others are looked at whole.
inline bool holdsLineEnd(const PathEntry& path, size_t n) {
  const uint8_t* bytes = path.bytes.data();
#if defined(__SSE2__)
  static_assert(kPathEntrySize == 64);
  auto ends = [bytes](int k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))));
  };
  if (n <= 32)
    return ((ends(0) | ends(1) << 16) & static_cast<uint32_t>((uint64_t{1} << n) - 1)) != 0;
#endif
  return memchr(bytes, '\r', n) != nullptr || memchr(bytes, '\n', n) != nullptr;
}

}  // namespace

uint32_t ImportLookup::hashOf(std::string_view path) {
  return hashText(reinterpret_cast<const uint8_t*>(path.data()), path.size());
}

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
  const size_t mask = slotMask_ = size - 1;
  slots_ = std::make_unique<Slot[]>(size);  // all empty
  lengths_.resize(paths_.size());
  // By the stored path number: a negative one, or one beyond the table,
  // has no path to match.
  stepLengths_.assign(size_t{UINT16_MAX} + 1, 0);
  // The tables are reached through plain pointers: a store of a byte
  // might alias a vector's own pointers, which would be read again after
  // each.
  const PathEntry* const paths = paths_.data();
  const size_t count = paths_.size();
  uint8_t* const lengths = lengths_.data();
  uint8_t* const stepLengths = stepLengths_.data();
  Slot* const slots = slots_.get();
  // Every path's length and hash first, then the slots: each path's slot
  // is asked for some paths before it goes in, as the slots are too many
  // for the cache and a path would wait for its slot otherwise.
  // The walk's lengths are set with them, and taken back from a path that
  // turns out not to be the first of its text.
  auto hashes = std::make_unique_for_overwrite<uint32_t[]>(count);
  for (size_t n = 0; n < count; ++n) {
    const uint8_t* const bytes = paths[n].bytes.data();
    const size_t length = pathTextLength(paths[n]);
    lengths[n] = static_cast<uint8_t>(length);
    hashes[n] = hashText(bytes, length);
    // A line's path ends at its last "\\": only a text ending in one is
    // read back whole. No line holds a line end.
    if (length > 0 && bytes[length - 1] == '\\' && n < size_t{kMaxPathCount} &&
        !holdsLineEnd(paths[n], length))
      stepLengths[n] = static_cast<uint8_t>(length);
  }
  constexpr size_t kAhead = 16;
  for (size_t n = 0; n < count; ++n) {
    if (n + kAhead < count) prefetchBytes(&slots[hashes[n + kAhead] & mask]);
    const uint32_t hash = hashes[n];
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots[at];
      if (slot.path == 0) {
        slot = {hash, static_cast<uint32_t>(n + 1)};
        break;
      }
      if (slot.hash == hash &&
          sameText(slot.path - 1, {reinterpret_cast<const char*>(paths[n].bytes.data()),
                                   lengths[n]})) {
        if (n < size_t{kMaxPathCount}) stepLengths[n] = 0;  // the first of the text wins
        break;
      }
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

void ImportLookup::startWalk() {
  const uint32_t total = records_.size();  // none until the records are read
  if (total == 0 || rangesKnown_) return;
  for (int g = 0; g < kGroupCount; ++g) {
    groupRange(state_, g, &groupStart_[g], &groupEnd_[g]);
    groupEnd_[g] = std::min(groupEnd_[g], total);
  }
  rangesKnown_ = true;
}

template <bool kReport, class Poll>
[[gnu::always_inline]] inline size_t ImportLookup::tagWalked(size_t named, uint64_t passed,
                                                             TagBatch& batch, Poll&& poll,
                                                             bool* stopped) {
  const uint8_t* const records0 = records_.storedAt(0);
  auto at = [records0](uint32_t n) { return records0 + size_t{kFileEntrySize} * n; };
  // The tags of those lines' entries, each as tagNamed sets them, and a
  // poll after each line.
  TagBatch::Writer tagger(batch);
  uint32_t cursor = cursor_, runStart = runStart_, runEnd = runEnd_;
  // The letter group of the last entry tagged and its range, an empty
  // one when the group is out of name order (a search of it might find
  // another entry of the name).
  int group = 0;
  int groupByte = -1;  // the first byte of the group's last entry
  uint32_t start = 0, end = 0;
  unsigned quiet = 0, counted = 0;
  size_t n = 0;
  for (; n < named; ++n) {
    if (!kReport || !(passed >> n & 1)) {
      const uint8_t* const stored = at(cursor);
      // The entry must be where a search of its group finds its name. The
      // group is looked up again only when the first byte changes: the
      // cursor moves on within it, and is checked against its end.
      if (stored[0] != groupByte) {
        const int g = letterIndex(stored[0]);
        groupByte = stored[0];
        group = g;
        start = groupStart_[static_cast<size_t>(g)];
        end = groupEnd_[static_cast<size_t>(g)];
        if (cursor < start || !records_.sortedIn(g, start, end)) break;
      }
      if (cursor >= end) break;
      // In order, the search of the group finds the first of the name, and
      // the entries of the name follow one another from there; a list
      // names them one after another, and an entry at runEnd starts a name.
      if (cursor < runStart || cursor >= runEnd) {
        uint32_t first = cursor, last = cursor + 1;
        if (cursor != runEnd)
          while (first > start && sameStoredName(at(first - 1), stored)) --first;
        while (last < end && sameStoredName(at(last), stored)) ++last;
        runStart = first;
        runEnd = last;
      }
      // Every entry of that name in that path, as tagExactName tags them.
      const uint16_t pathNumber = pathNumberAt(stored);
      const int32_t pathNo = signedPathNumber(pathNumber);
      if (runEnd - runStart == 1) {
        tagger.set(group, pathNo, cursor);  // a name of one entry, the most
      } else {
        for (uint32_t k = runStart; k < runEnd; ++k)
          if (pathNumberAt(at(k)) == pathNumber) tagger.set(group, pathNo, k);
      }
      ++cursor;
    }
    // The lines at which the screen would only count them are counted
    // here, and handed over before it is asked again.
    if (quiet > 0) {
      --quiet;
      ++counted;
      continue;
    }
    poll.passQuietLines(counted);
    counted = 0;
    // The screen may be drawn: the title is that of the last entry tagged.
    if (cursor != cursor_) titleEntry_ = cursor - 1;
    if (poll()) {
      *stopped = true;
      ++n;
      break;
    }
    quiet = poll.quietLines();
  }
  poll.passQuietLines(counted);
  if (cursor != cursor_) titleEntry_ = cursor - 1;
  cursor_ = cursor;
  runStart_ = runStart;
  runEnd_ = runEnd;
  return n;
}

// Each walk is not inlined into runImport, so that its locals stay in
// registers. It goes over its lines twice, each time with fewer of them:
// which lines name the entries from the cursor on, then the tags of those.
template <bool kReport, class Poll>
[[gnu::noinline]] size_t ImportLookup::walk(const std::string_view* lines, size_t count,
                                            TagBatch& batch, Poll&& poll, bool* stopped) {
  startWalk();
  const uint32_t total = records_.size();
  // The tables are reached through plain pointers: a tag is a byte
  // written, after which whatever lies in memory would be read again.
  const uint8_t* const records0 = records_.storedAt(0);
  const uint8_t* const stepLengths = stepLengths_.data();
  const PathEntry* const paths = paths_.data();
  // The lines that name the entries from the cursor on, one after
  // another; with kReport, a line of another index is passed over (a bit
  // in `passed`) and names nothing.
  count = std::min(count, kWalkLines);
  uint64_t passed = 0;
  size_t named = 0;
  uint32_t entry = cursor_;
  for (; named < count; ++named) {
    const std::string_view line = lines[named];
    if constexpr (kReport) {
      if (!labelsIndex(line)) {
        passed |= uint64_t{1} << named;
        continue;
      }
    }
    if (entry >= total) break;
    fetchAhead(records0, total, stepLengths, paths, entry);
    const uint8_t* const stored = records0 + size_t{kFileEntrySize} * entry;
    const uint16_t pathNumber = pathNumberAt(stored);
    const size_t pathLength = stepLengths[pathNumber];
    if (pathLength == 0) break;
    const char* const path = reinterpret_cast<const char*>(paths[pathNumber].bytes.data());
    if constexpr (kReport) {
      // The path to the end of the line, not cut by the importer's width.
      constexpr size_t kPathAt = kLabelledPathColumn - 1;
      if (pathLength > kReportPathWidth || line.size() != kPathAt + pathLength ||
          !isReportName(line.data() + kLabelledNameColumn - 1, stored) ||
          !sameBytes(path, line.substr(kPathAt)))
        break;
    } else {
      const ListName name = listNameOf(stored);
      if (name.length == 0 || line.size() != pathLength + name.length ||
          !isListName(line.data() + pathLength, stored, name) ||
          !sameBytes(path, line.substr(0, pathLength)))
        break;
    }
    ++entry;
  }
  return tagWalked<kReport>(named, passed, batch, poll, stopped);
}

template <class Poll>
[[gnu::noinline]] size_t ImportLookup::walkHeld(std::string_view held, bool heldToEnd,
                                                TagBatch& batch, Poll&& poll, bool* stopped,
                                                size_t* taken) {
  startWalk();
  const uint32_t total = records_.size();
  const uint8_t* const records0 = records_.storedAt(0);
  const uint8_t* const stepLengths = stepLengths_.data();
  const PathEntry* const paths = paths_.data();
  // Each line as a file list writes the entry at the cursor: a path that
  // holds no line end, the name, then the line's end, which must be held
  // (a CR last only where the data ends, else it may be half a CR LF).
  // Where each line ends, its end taken, from the start of `held`.
  uint32_t after[kWalkLines];
  const char* const bytes = held.data();
  const size_t size = held.size();
  size_t named = 0, at = 0;
  uint32_t entry = cursor_;
  for (; named < kWalkLines; ++named) {
    if (entry >= total) break;
    fetchAhead(records0, total, stepLengths, paths, entry);
    const uint8_t* const stored = records0 + size_t{kFileEntrySize} * entry;
    const uint16_t pathNumber = pathNumberAt(stored);
    const size_t pathLength = stepLengths[pathNumber];
    const ListName name = listNameOf(stored);
    const size_t endAt = at + pathLength + name.length;
    if (pathLength == 0 || name.length == 0 || endAt >= size) break;
    const char end = bytes[endAt];
    if (end != '\r' && end != '\n') break;
    const char* const line = bytes + at;
    const char* const path = reinterpret_cast<const char*>(paths[pathNumber].bytes.data());
    if (!isListName(line + pathLength, stored, name) || !sameBytes(path, {line, pathLength}))
      break;
    size_t next = endAt + 1;
    if (end == '\r') {
      if (next == size && !heldToEnd) break;
      if (next < size && bytes[next] == '\n') ++next;
    }
    after[named] = static_cast<uint32_t>(next);
    at = next;
    ++entry;
  }
  const size_t walked = tagWalked<false>(named, 0, batch, poll, stopped);
  *taken = walked > 0 ? after[walked - 1] : 0;
  return walked;
}


bool ImportLookup::sameText(uint32_t n, std::string_view text) const {
  return lengths_[n] == text.size() &&
         sameBytes(reinterpret_cast<const char*>(paths_[n].bytes.data()), text);
}

int32_t ImportLookup::findPath(std::string_view path) const {
  return findPath(path, hashOf(path));
}

int32_t ImportLookup::findPath(std::string_view path, uint32_t hash) const {
  const size_t mask = slotMask_;
  for (size_t at = hash & mask; slots_[at].path != 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hash == hash && sameText(slot.path - 1, path))
      return static_cast<int32_t>(slot.path - 1);
  }
  return -1;
}

void ImportLookup::touch(const std::vector<uint32_t>& hashes) {
  // Loads summed in a register, so that no load waits for another: the
  // slots first, then the texts they name, the slots come in by then. (A
  // prefetch instruction is dropped when too many are in flight.)
  unsigned sum = 0;
  const size_t mask = slotMask_;
  for (uint32_t hash : hashes) sum += slots_[hash & mask].hash;
  for (uint32_t hash : hashes) {
    // The slot of the same hash, as findPath will probe for it.
    size_t at = hash & mask;
    while (slots_[at].path != 0 && slots_[at].hash != hash) at = (at + 1) & mask;
    const Slot& slot = slots_[at];
    if (slot.path == 0) continue;
    size_t n = slot.path - 1;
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
  constexpr size_t kRun = ImportLookup::kWalkLines;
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
  LinePoll poll(screen, showTitle);
  for (;;) {
    // A file list's lines are walked as they lie while they name the
    // entries from the walk's cursor on; the rest a run at a time.
    for (bool more = kind == ImportKind::kFileList; more && !stopped;) {
      size_t taken = 0;
      more = lookup.walkHeld(lines.held(), lines.heldToEnd(), tags, poll, &stopped, &taken) ==
             ImportLookup::kWalkLines;
      lines.skipHeld(taken);
    }
    // Where the walk stopped short of the bytes held, the line there is
    // looked up with a run after it; where it ran out of them, that line
    // alone (it may lie across two reads) before the walk goes on.
    const bool edge = kind == ImportKind::kFileList && !lines.heldToEnd() &&
                      lines.held().size() < kPathEntrySize + kRun;
    if (stopped || !lines.nextLines(&batch, edge ? 1 : kRun)) break;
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
      for (size_t n = from; n < to && !stopped; ++n) {
        // The walk takes the lines that name the entry at its cursor; the
        // first it does not take is looked up.
        n += kind == ImportKind::kDupsReport
                 ? lookup.walk<true>(&batch[n], to - n, tags, poll, &stopped)
                 : lookup.walk<false>(&batch[n], to - n, tags, poll, &stopped);
        if (stopped || n == to) break;
        ++missed;
        NamedFile parsed;
        if (!ahead) parse(batch[n], &parsed);
        if (!tagNamed(editor, lookup, ahead ? named[n - from] : parsed, tags, &failure)) {
          showTitle();
          return failure;
        }
        stopped = poll();
      }
      if (!edge) ahead = missed > kRun / 4;
    }
  }
  showTitle();
  if (!lines.ok()) return Failure::of("read", name, lines.error());
  return {};
}

}  // namespace vorla
