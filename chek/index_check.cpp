#include "chek/index_check.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>

#include "core/command_line.h"
#include "core/dos_name.h"
#include "core/index_check.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorla {
namespace {

void add(std::vector<Finding>* out, FindingKind kind, uint32_t number, int fault = 0,
         int64_t value = 0, int64_t expected = 0) {
  out->push_back({kind, number, fault, value, expected});
}

void checkSize(const IndexImage& image, std::vector<Finding>* out) {
  const IndexInfo& info = image.info;
  if (tooShortForHeader(info)) {
    add(out, FindingKind::kSize, 0, static_cast<int>(SizeFault::kTooShort),
        static_cast<int64_t>(info.fileLength), kHeaderSize);
    return;
  }
  if (shortOfRecords(info))
    add(out, FindingKind::kSize, 0, static_cast<int>(SizeFault::kShortOfRecords),
        image.recordsInFile, info.header.count);
  if (image.trailingBytes != 0)
    add(out, FindingKind::kSize, 0, static_cast<int>(SizeFault::kTrailingBytes),
        static_cast<int64_t>(image.trailingBytes));
}

// What one pass over the records learns.
struct RecordScan {
  std::array<uint32_t, kGroupCount> groupSizes{};
  std::vector<uint8_t> pathUsed;  // bytes, not bits: set once per record
  std::vector<uint32_t> outOfOrder, noPath, twins;
  std::vector<std::pair<uint32_t, NameFault>> badNames;
};

RecordScan scanRecords(const IndexImage& image) {
  const std::vector<FileEntry>& records = image.records;
  RecordScan scan;
  scan.pathUsed.assign(image.paths.size(), 0);
  RecordKey before{};
  for (uint32_t k = 0; k < records.size(); ++k) {
    const FileEntry& r = records[k];
    ++scan.groupSizes[letterIndex(r.name[0])];
    RecordKey key = recordKey(r);
    if (k > 0 && !(before < key)) {
      if (key < before) scan.outOfOrder.push_back(k);
      else scan.twins.push_back(k);
    }
    before = key;
    NameFault fault = storedNameFault(r.name);
    if (fault != NameFault::kNone) scan.badNames.emplace_back(k, fault);
    if (const PathEntry* path = pathFor(image.paths, r.pathNumber))
      scan.pathUsed[path - image.paths.data()] = 1;
    else
      scan.noPath.push_back(k);
  }
  if (!scan.outOfOrder.empty()) {
    // Out of order, a copy need not follow its first: an ordered list of
    // record numbers finds them, and the later numbers are the copies.
    scan.twins.clear();
    std::vector<uint32_t> byRecord(records.size());
    for (uint32_t k = 0; k < byRecord.size(); ++k) byRecord[k] = k;
    std::stable_sort(byRecord.begin(), byRecord.end(), [&](uint32_t a, uint32_t b) {
      return recordLess(records[a], records[b]);
    });
    for (size_t i = 1; i < byRecord.size(); ++i)
      if (records[byRecord[i]] == records[byRecord[i - 1]])
        scan.twins.push_back(byRecord[i]);
    std::sort(scan.twins.begin(), scan.twins.end());
  }
  return scan;
}

// A start in order that is not where the records put it is misplaced.
void checkLetterStarts(const LetterBounds& b, const std::array<uint32_t, kGroupCount>& groupSizes,
                       std::vector<Finding>* out) {
  const std::array<uint16_t, kLetterCount> expected = letterStartsFromGroupSizes(groupSizes);
  for (int i = 1; i <= kLetterCount; ++i) {
    switch (letterStartFault(b, i)) {
      case LetterStartFault::kDecreasing:
        add(out, FindingKind::kLetterStart, i, static_cast<int>(StartFault::kDecreasing), b[i],
            b[i - 1]);
        break;
      case LetterStartFault::kBeyondCount:
        add(out, FindingKind::kLetterStart, i, static_cast<int>(StartFault::kBeyondCount), b[i],
            b[kGroupCount]);
        break;
      case LetterStartFault::kNone:
        if (b[i] != expected[i - 1])
          add(out, FindingKind::kLetterStart, i, static_cast<int>(StartFault::kMisplaced), b[i],
              expected[i - 1]);
        break;
    }
  }
}

void checkRecords(const RecordScan& scan, std::vector<Finding>* out) {
  for (uint32_t k : scan.outOfOrder) add(out, FindingKind::kOrder, k);
  for (auto [k, fault] : scan.badNames) add(out, FindingKind::kName, k, static_cast<int>(fault));
  for (uint32_t k : scan.noPath) add(out, FindingKind::kPathNumber, k);
  for (uint32_t k : scan.twins) add(out, FindingKind::kTwinEntry, k);
}

// Compared only when two hashes agree.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upperCaseAscii(a) == upperCaseAscii(b);
}

constexpr uint64_t kEveryByte(uint8_t b) { return 0x0101010101010101ull * b; }

// A path text's hash that ignores letter case (bit 5 of every byte is left
// out), and whether it holds a letter a to z, eight bytes at a time.
struct TextSums {
  uint64_t hash;
  bool lower;
};
TextSums sumText(const PathEntry& path, size_t length) {
  TextSums sums{14695981039346656037ull ^ length, false};
  uint64_t lowerBits = 0;
  for (size_t at = 0; at < length; at += 8) {
    uint64_t word = 0;
    memcpy(&word, path.bytes.data() + at, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    if (length - at < 8) word &= (uint64_t{1} << (8 * (length - at))) - 1;
    uint64_t high = word | kEveryByte(0x80);
    lowerBits |= (high - kEveryByte('a')) & ~(high - kEveryByte('z' + 1)) & ~word &
                 kEveryByte(0x80);
    sums.hash = (sums.hash ^ (word & kEveryByte(0xdf))) * 0x9e3779b97f4a7c15ull;
    sums.hash ^= sums.hash >> 32;
  }
  sums.hash ^= sums.hash >> 33;  // every byte reaches the low bits
  sums.hash *= 0xff51afd7ed558ccdull;
  sums.hash ^= sums.hash >> 33;
  sums.lower = lowerBits != 0;
  return sums;
}

// Paths whose text, ignoring letter case, an earlier path has: an
// open-addressing table of path numbers, as the largest table has 32,768
// paths to place.
class TwinFinder {
 public:
  TwinFinder(const std::vector<PathEntry>& paths, const std::vector<uint8_t>& lengths)
      : paths_(paths), lengths_(lengths) {
    size_t size = 16;
    while (size < 2 * paths.size()) size *= 2;
    slots_.assign(size, 0);
  }
  // Each slot holds 32 bits of the hash over the path number + 1, so that
  // texts are compared only when their hashes agree.
  bool seenBefore(uint32_t p, uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    const uint64_t tag = hash >> 32 << 32;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      uint64_t held = slots_[slot];
      if (held == 0) {
        slots_[slot] = tag | (p + 1);
        return false;
      }
      if ((held >> 32 << 32) == tag &&
          sameIgnoringCase(text(static_cast<uint32_t>(held) - 1), text(p)))
        return true;
    }
  }

 private:
  std::string_view text(uint32_t p) const {
    return std::string_view(reinterpret_cast<const char*>(paths_[p].bytes.data()), lengths_[p]);
  }
  const std::vector<PathEntry>& paths_;
  const std::vector<uint8_t>& lengths_;
  std::vector<uint64_t> slots_;
};

void checkPaths(const IndexImage& image, const RecordScan& scan, std::vector<Finding>* out) {
  const std::vector<PathEntry>& paths = image.paths;
  const uint32_t n = static_cast<uint32_t>(paths.size());
  enum : uint8_t { kNotFolder = 1, kLower = 2, kTwin = 4 };
  std::vector<uint8_t> lengths(n), faults(n, 0);
  for (uint32_t p = 0; p < n; ++p) lengths[p] = static_cast<uint8_t>(pathTextLength(paths[p]));
  TwinFinder twins(paths, lengths);
  for (uint32_t p = 0; p < n; ++p) {
    std::string_view text(reinterpret_cast<const char*>(paths[p].bytes.data()), lengths[p]);
    TextSums sums = sumText(paths[p], lengths[p]);
    faults[p] = static_cast<uint8_t>((isDosFolder(text) ? 0 : kNotFolder) |
                                     (sums.lower ? kLower : 0) |
                                     (twins.seenBefore(p, sums.hash) ? kTwin : 0));
  }
  for (uint32_t p = 0; p < n; ++p)
    if (faults[p] & kNotFolder) add(out, FindingKind::kNotFolder, p);
  for (uint32_t p = 0; p < n; ++p)
    if (faults[p] & kLower) add(out, FindingKind::kLowerCasePath, p);
  for (uint32_t p = 0; p < n; ++p)
    if (faults[p] & kTwin) add(out, FindingKind::kTwinPath, p);

  for (uint32_t p = 0; p < n; ++p)
    if (!scan.pathUsed[p]) add(out, FindingKind::kUnusedPath, p);
}

void checkDisk(const IndexImage& image, const DiskState& disk, std::vector<Finding>* out) {
  std::vector<int64_t> held(image.paths.size(), 0);
  for (const FileEntry& r : image.records)
    if (const PathEntry* path = pathFor(image.paths, r.pathNumber)) ++held[path - image.paths.data()];
  for (uint32_t p = 0; p < disk.folderThere.size(); ++p)
    if (!disk.folderThere[p]) add(out, FindingKind::kFolderNotThere, p, 0, held[p]);
  for (uint32_t k = 0; k < disk.fileMissing.size(); ++k)
    if (disk.fileMissing[k]) add(out, FindingKind::kMissingFile, k);
}

// Whether the paths hold no twin, folder or letter-case fault, read in
// pieces. A sound index has no letter a to z in its paths, so twins are
// the same text: they are looked for by the hash alone, 32 bits of it kept
// in a slot that 32 others choose, in a table at most half full. Two paths
// whose hashes agree there count as a fault here, and the full check
// settles it.
bool pathsClean(File& file, const IndexInfo& info, uint32_t pathCount, SystemError* err,
                bool* clean) {
  size_t size = 16;
  while (size < 2 * size_t{pathCount}) size *= 2;
  std::vector<uint32_t> slots(size, 0);
  std::vector<uint64_t> hashes;
  uint32_t seen = 0;
  // Each piece's paths, or false at the first fault: the sums of the piece
  // first, so that the slots are looked at in a short loop that waits for
  // several at once.
  auto scan = [&](const PathEntry* paths, uint32_t n) {
    hashes.resize(n);
    for (uint32_t p = 0; p < n; ++p) {
      PathSums sums = soundPathSums(paths[p]);
      if (!sums.sound) return false;
      hashes[p] = sums.hash;
    }
    for (uint32_t p = 0; p < n; ++p, ++seen) {
      const uint32_t tag = static_cast<uint32_t>(hashes[p]) | 1;  // 0 marks a free slot
      size_t slot = static_cast<size_t>(hashes[p] >> 32) & (size - 1);
      for (; slots[slot] != 0; slot = (slot + 1) & (size - 1))
        if (slots[slot] == tag) return false;
      slots[slot] = tag;
    }
    return true;
  };
  if (!readPathPieces(file, info, scan, err)) return false;
  // Stopped at a fault, or the file became shorter than it was.
  *clean = seen == pathCount;
  return true;
}

// Two chains of multiplies over the words of a text NUL-padded to 64
// bytes, and its length: the last four words only where the text reaches
// them, as few paths do.
uint64_t hashPathWords(const uint64_t (&w)[8], size_t length) {
  constexpr uint64_t kEven = 0xff51afd7ed558ccdull, kOdd = 0xc4ceb9fe1a85ec53ull;
  uint64_t even = 0x9e3779b97f4a7c15ull ^ length, odd = 0xc2b2ae3d27d4eb4full;
  even = (even ^ w[0]) * kEven, odd = (odd ^ w[1]) * kOdd;
  even = (even ^ (even >> 32) ^ w[2]) * kEven, odd = (odd ^ (odd >> 29) ^ w[3]) * kOdd;
  if (length > 32) {
    even = (even ^ (even >> 32) ^ w[4]) * kEven, odd = (odd ^ (odd >> 29) ^ w[5]) * kOdd;
    even = (even ^ (even >> 32) ^ w[6]) * kEven, odd = (odd ^ (odd >> 29) ^ w[7]) * kOdd;
  }
  uint64_t h = (even ^ (even >> 32) ^ odd ^ (odd >> 29)) * 0x9e3779b97f4a7c15ull;
  return h ^ h >> 31;
}

// A record key as one number where the compiler has 128-bit ones, so that
// comparing costs no branch.
#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 WholeKey;
WholeKey wholeKey(const RecordKey& key) { return WholeKey{key.high} << 40 | key.low; }
#else
using WholeKey = RecordKey;
WholeKey wholeKey(const RecordKey& key) { return key; }
#endif

}  // namespace

// As the full check finds nothing, but streamed through the file: records
// and paths in pieces, nothing of the index held whole.
bool indexIsClean(File& file, const IndexInfo& info, bool* clean, SystemError* err) {
  *clean = false;
  const uint32_t count = info.header.count;
  // A whole path table after every record counted; paths beyond those a
  // path number can name would be unused.
  if (!wholePathTable(info.fileLength, count) || info.pathCount > kMaxPathCount) return true;
  const uint32_t pathCount = static_cast<uint32_t>(info.pathCount);

  std::array<uint32_t, 256> firstBytes{};  // records by their first byte
  std::vector<uint8_t> pathUsed(pathCount, 0);
  uint32_t seen = 0;
  WholeKey before{};
  // Each piece's records, or false at the first finding: the names of the
  // piece at once, then the order and the path of each record. The loop
  // works on locals (nothing it stores can change them), and compares
  // keys without a branch where it can: neighbours often share their first
  // 8 bytes.
  auto scan = [&](const uint8_t* stored, uint32_t n) {
    if (!storedNamesSound(stored, n)) return false;
    uint32_t* byFirstByte = firstBytes.data();
    uint8_t* used = pathUsed.data();
    const uint32_t paths = pathCount;
    WholeKey last = before;
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* at = stored + size_t{kFileEntrySize} * i;
      // A twin of the record before is a finding too: each must rise.
      const WholeKey key = wholeKey(recordKeyAt(at));
      if (!(last < key) && (seen != 0 || i != 0)) return false;
      last = key;
      ++byFirstByte[at[0]];
      const uint16_t number = pathNumberAt(at);
      if (!namesPath(number, paths)) return false;
      used[number] = 1;
    }
    before = last;
    seen += n;
    return true;
  };
  if (!readRecordPieces(file, 0, count, scan, err)) return false;
  // Stopped at a finding, or the file became shorter than it was.
  if (seen != count || std::find(pathUsed.begin(), pathUsed.end(), 0) != pathUsed.end())
    return true;
  std::array<uint32_t, kGroupCount> groupSizes{};
  for (int b = 0; b < 256; ++b) groupSizes[letterIndex(static_cast<uint8_t>(b))] += firstBytes[b];
  std::vector<Finding> starts;
  checkLetterStarts(info.bounds, groupSizes, &starts);
  if (!starts.empty()) return true;
  return pathsClean(file, info, pathCount, err, clean);
}

#if defined(__SSE2__)
namespace {

// Bits of the bytes that are not 0 to 32 or 127.
uint64_t textBytes(__m128i b) {
  const __m128i dropped = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8(32)), b),
                                       _mm_cmpeq_epi8(b, _mm_set1_epi8(127)));
  return static_cast<uint16_t>(~_mm_movemask_epi8(dropped));
}

__m128i lowerCase(__m128i b) {
  const __m128i fromA = _mm_sub_epi8(b, _mm_set1_epi8('a'));
  return _mm_cmpeq_epi8(_mm_min_epu8(fromA, _mm_set1_epi8('z' - 'a')), fromA);
}

// 64 bytes of 0xff, then 64 NULs: the 64 from 64 - n keep n bytes.
constexpr std::array<uint8_t, 128> kTextMasks = [] {
  std::array<uint8_t, 128> bytes{};
  for (int i = 0; i < 64; ++i) bytes[i] = 0xff;
  return bytes;
}();

}  // namespace
#endif

// The text ends at the last byte above 32 other than 127 (pathTextLength);
// a letter a to z is such a byte, so one anywhere in the record is in the
// text.
PathSums soundPathSums(const PathEntry& path) {
  alignas(16) uint64_t words[8];
  bool lower = false;
  size_t length = 0;
#if defined(__SSE2__)
  const __m128i* stored = reinterpret_cast<const __m128i*>(path.bytes.data());
  const __m128i b0 = _mm_loadu_si128(stored), b1 = _mm_loadu_si128(stored + 1),
                b2 = _mm_loadu_si128(stored + 2), b3 = _mm_loadu_si128(stored + 3);
  const uint64_t inText =
      textBytes(b0) | textBytes(b1) << 16 | textBytes(b2) << 32 | textBytes(b3) << 48;
  length = static_cast<size_t>(64 - std::countl_zero(inText));
  lower = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(lowerCase(b0), lowerCase(b1)),
                                         _mm_or_si128(lowerCase(b2), lowerCase(b3)))) != 0;
  // The bytes from the length on made NUL.
  const __m128i* keep = reinterpret_cast<const __m128i*>(kTextMasks.data() + 64 - length);
  __m128i* out = reinterpret_cast<__m128i*>(words);
  _mm_store_si128(out, _mm_and_si128(b0, _mm_loadu_si128(keep)));
  _mm_store_si128(out + 1, _mm_and_si128(b1, _mm_loadu_si128(keep + 1)));
  _mm_store_si128(out + 2, _mm_and_si128(b2, _mm_loadu_si128(keep + 2)));
  _mm_store_si128(out + 3, _mm_and_si128(b3, _mm_loadu_si128(keep + 3)));
#else
  length = pathTextLength(path);
  for (size_t i = 0; i < length; ++i)
    lower = lower || (path.bytes[i] >= 'a' && path.bytes[i] <= 'z');
  uint8_t padded[kPathEntrySize] = {};
  memcpy(padded, path.bytes.data(), length);
  memcpy(words, padded, sizeof padded);
#endif
  const std::string_view text(reinterpret_cast<const char*>(path.bytes.data()), length);
  return {!lower && isDosFolder(text), hashPathWords(words, length)};
}

std::vector<Finding> checkIndex(const IndexImage& image, const DiskState* disk) {
  std::vector<Finding> findings;
  checkSize(image, &findings);
  if (!image.hasLayout) return findings;
  RecordScan scan = scanRecords(image);
  checkLetterStarts(image.info.bounds, scan.groupSizes, &findings);
  checkRecords(scan, &findings);
  checkPaths(image, scan, &findings);
  if (disk) checkDisk(image, *disk, &findings);
  return findings;
}

FindingCounts countFindings(const std::vector<Finding>& findings) {
  FindingCounts counts{};
  for (const Finding& f : findings) ++counts[static_cast<int>(f.kind)];
  return counts;
}

}  // namespace vorla
