// The PCBoard 14.5(a) file index (.IDX), byte by byte. All numbers are
// little-endian; text is code page 437; names are upper case.
//
//   offset              size            region
//   0                   128             header
//   128                 13 * count      file records, in ascending byte order
//   128 + 13 * count    64 * pathCount  path table
//
// Header:
//   0    2   count: number of file records, unsigned
//   2    52  letter starts: 26 unsigned words for A..Z; the word for letter
//            i (A = 1) is the number of records whose letter group is < i
//   54   74  reserved, zero in every index the tools create
//
// File record:
//   0    11  packed name: base name blank-padded to 8, extension to 3, no dot
//   11   2   path number, counted from 0
//
// Path record:
//   0    64  "C:\PCB\UPLOADS\" and NUL bytes; a 64-character path has none.
//            Byte 0 is the drive letter.
//
// No field holds the path count: it is what the file length leaves after
// the records, in whole 64-byte records.
#ifndef VORLA_CORE_INDEX_FORMAT_H_
#define VORLA_CORE_INDEX_FORMAT_H_

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorla {

constexpr int kHeaderSize = 128;
constexpr int kHeaderUsedSize = 54;  // count and letter starts
constexpr int kLetterCount = 26;
constexpr int kGroupCount = 27;  // group 0 (before A), A..Y, Z and after
constexpr int kFileEntrySize = 13;
constexpr int kPackedNameSize = 11;
constexpr int kPathEntrySize = 64;
constexpr uint32_t kMaxFileCount = 65535;
constexpr int32_t kMaxPathCount = 32768;  // path numbers are signed 16-bit

// What the tools call each letter group: "<" (before A), "A" to "Y", "Z+".
extern const char* const kGroupLabels[kGroupCount];

using PackedName = std::array<uint8_t, kPackedNameSize>;

struct FileEntry {
  PackedName name{};
  uint16_t pathNumber = 0;

  bool operator==(const FileEntry&) const = default;
};

struct PathEntry {
  std::array<uint8_t, kPathEntrySize> bytes{};
};

struct IndexHeader {
  uint16_t count = 0;
  std::array<uint16_t, kLetterCount> letterStarts{};  // A..Z
};

// 0, the 26 letter starts, count: group g is records bounds[g] to
// bounds[g + 1] - 1.
using LetterBounds = std::array<uint32_t, kGroupCount + 1>;

// Letter group of a name's first byte: b - 64, limited to 0..26. Inline:
// a tag counts in the group of its entry.
inline int letterIndex(uint8_t firstByte) {
  int g = static_cast<int>(firstByte) - 64;
  return g < 0 ? 0 : (g > kLetterCount ? kLetterCount : g);
}
LetterBounds makeLetterBounds(const IndexHeader& header);

// Starts derived from records in order: the word for letter i counts the
// records of groups 0 to i - 1.
std::array<uint16_t, kLetterCount> letterStartsFromGroupSizes(
    const std::array<uint32_t, kGroupCount>& groupSizes);

// The header of these records in this order (any range of FileEntry):
// their count and the starts their letter groups give.
template <typename Records>
IndexHeader headerForRecords(const Records& records) {
  std::array<uint32_t, kGroupCount> sizes{};
  for (const FileEntry& r : records) ++sizes[letterIndex(r.name[0])];
  IndexHeader header;
  header.count = static_cast<uint16_t>(std::size(records));
  header.letterStarts = letterStartsFromGroupSizes(sizes);
  return header;
}

IndexHeader decodeHeader(const uint8_t* bytes);  // 54 bytes
void encodeHeader(const IndexHeader& header, uint8_t* bytes);  // 54 bytes
// The path number of a stored record, read where it lies.
inline uint16_t pathNumberAt(const uint8_t* stored) {
  return static_cast<uint16_t>(stored[kPackedNameSize] | stored[kPackedNameSize + 1] << 8);
}
// Inline: the scans of whole indexes decode every record.
inline FileEntry decodeFileEntry(const uint8_t* bytes) {
  FileEntry entry;
  memcpy(entry.name.data(), bytes, kPackedNameSize);
  entry.pathNumber = pathNumberAt(bytes);
  return entry;
}
void encodeFileEntry(const FileEntry& entry, uint8_t* bytes);

// "FOO     .TXT": the first 8 bytes, a dot, the last 3.
std::string displayName(const PackedName& name);
PackedName packedNameFrom(const std::string& elevenBytes);
// The path as shown and compared: trailing bytes 0 to 32 and 127 dropped.
std::string pathText(const PathEntry& path);
// Its length: the bytes before the trailing ones pathText drops. Inline:
// a reader of a path table works it out for every path.
inline size_t pathTextLength(const PathEntry& path) {
#if defined(__SSE2__)
  // The last byte that is not NUL, from masks of the NUL bytes: most of a
  // path record is NUL padding, and most paths end in its first half.
  const __m128i zero = _mm_setzero_si128();
  auto nulBits = [&](int quarter) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(path.bytes.data() + 16 * quarter));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
  };
  uint32_t high = nulBits(2) | nulBits(3) << 16;
  size_t end = high == 0xFFFFFFFFu
                   ? static_cast<size_t>(32 - std::countl_one(nulBits(0) | nulBits(1) << 16))
                   : static_cast<size_t>(64 - std::countl_one(high));
#else
  size_t end = path.bytes.size();
  // Most of a path record is NUL padding: skip it eight bytes at a time.
  uint64_t word = 0;
  while (end >= 8 && (memcpy(&word, path.bytes.data() + end - 8, 8), word == 0)) end -= 8;
  // The NULs at the end of the last word that is not all NULs, counted at
  // once: on a little-endian machine the last byte is the high one.
  if constexpr (std::endian::native == std::endian::little)
    if (end >= 8) end -= static_cast<size_t>(std::countl_zero(word)) / 8;
#endif
  while (end > 0 && (path.bytes[end - 1] <= 32 || path.bytes[end - 1] == 127))
    --end;
  return end;
}

std::string_view pathView(const PathEntry& path);  // the same bytes, in place
PathEntry pathEntryFrom(const std::string& text);  // NUL-filled, cut at 64
// A path's drive is its first byte ("C" of "C:\FILES\"); this sets it in
// `count` encoded path entries that follow one another from `entries`.
void stampDriveLetters(uint8_t* entries, size_t count, char letter);

// Whole path records after the file records, as a reader computes them:
// (length - 128 - 13 * count) / 64, truncated toward zero. Zero or less
// when the count claims more records than the file holds.
int32_t pathCountFor(uint64_t fileLength, uint32_t count);
inline uint64_t recordOffset(uint32_t record) {
  return kHeaderSize + uint64_t{kFileEntrySize} * record;
}
inline uint64_t pathTableOffset(uint32_t count) { return recordOffset(count); }

// A whole index file: header with the letter starts derived from the
// records as given (sort them first for a well-formed index), the records,
// the path table.
std::string encodeIndexFile(const std::vector<FileEntry>& records,
                            const std::vector<PathEntry>& paths);

// A path number is signed 16-bit: a negative one names no path, nor does
// one not below the path count.
inline int32_t signedPathNumber(uint16_t pathNumber) { return static_cast<int16_t>(pathNumber); }
inline bool namesPath(uint16_t pathNumber, uint64_t pathCount) {
  int32_t n = signedPathNumber(pathNumber);
  return n >= 0 && static_cast<uint64_t>(n) < pathCount;
}

// Order of records: the 13 bytes compared as unsigned bytes, so equal
// names order by the low byte of the path number first.
bool recordLess(const FileEntry& a, const FileEntry& b);

// The same order as two numbers, bytes 0 to 7 and bytes 8 to 12 of the
// record as stored, each read big-endian: comparing keys compares the
// bytes, two integers a record.
struct RecordKey {
  uint64_t high;  // name bytes 0 to 7
  uint64_t low;   // name bytes 8 to 10, path number low byte, high byte

  bool operator<(const RecordKey& other) const {
    return high != other.high ? high < other.high : low < other.low;
  }
  bool operator==(const RecordKey&) const = default;
};

// One instruction where the compiler offers it by name (GCC 12 does not
// see it in the shifts); the shifts elsewhere.
inline uint64_t reversedBytes(uint64_t v) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_bswap64(v);
#else
  v = (v & 0x00000000FFFFFFFFull) << 32 | (v & 0xFFFFFFFF00000000ull) >> 32;
  v = (v & 0x0000FFFF0000FFFFull) << 16 | (v & 0xFFFF0000FFFF0000ull) >> 16;
  return (v & 0x00FF00FF00FF00FFull) << 8 | (v & 0xFF00FF00FF00FF00ull) >> 8;
#endif
}
inline uint64_t bigEndian64(const uint8_t* bytes) {
  uint64_t v;
  memcpy(&v, bytes, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = reversedBytes(v);
  return v;
}

inline RecordKey recordKey(const FileEntry& r) {
  const uint8_t* n = r.name.data();
  uint64_t low = uint64_t{n[8]} << 32 | uint64_t{n[9]} << 24 | uint64_t{n[10]} << 16 |
                 uint64_t{r.pathNumber & 0xffu} << 8 | static_cast<uint64_t>(r.pathNumber >> 8);
  return {bigEndian64(n), low};
}
// A name alone as two integers that order and compare as its bytes do
// (PackedName's own < and ==), for searches that compare a name many
// times: two integer compares in place of a call to memcmp.
struct NameKey {
  uint64_t head;  // bytes 0 to 7
  uint32_t tail;  // bytes 8 to 10
  auto operator<=>(const NameKey&) const = default;
};
inline NameKey nameKey(const PackedName& name) {
  const uint8_t* n = name.data();
  return {bigEndian64(n), uint32_t{n[8]} << 16 | uint32_t{n[9]} << 8 | n[10]};
}
// The key of a stored record's name, read where it lies: a search over
// records as read from the file decodes none of them.
inline NameKey nameKeyAt(const uint8_t* stored) {
  // Bytes 5 to 12, of which 8 to 10 are the rest of the name.
  return {bigEndian64(stored), static_cast<uint32_t>(bigEndian64(stored + 5) >> 16) & 0xFFFFFFu};
}
// Whether two stored records hold the same name: bytes 0 to 7 and 3 to
// 10, compared as they lie (equal names need no byte swap).
inline bool sameStoredName(const uint8_t* a, const uint8_t* b) {
  uint64_t a0, a1, b0, b1;
  memcpy(&a0, a, 8);
  memcpy(&a1, a + 3, 8);
  memcpy(&b0, b, 8);
  memcpy(&b1, b + 3, 8);
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}
// The key of the 13 bytes of a stored record, read where they lie: the
// streamed check of VORLA-CHEK orders a whole index this way.
inline RecordKey recordKeyAt(const uint8_t* stored) {
  // Bytes 5 to 12, of which 8 to 12 count.
  uint64_t low = bigEndian64(stored + kFileEntrySize - 8) & ((uint64_t{1} << 40) - 1);
  return {bigEndian64(stored), low};
}

// Puts records in that order, as stable_sort with recordLess would: records
// that compare equal are equal in every byte. Sorted as stored
// (record_sort.h).
void sortRecords(FileEntry* first, FileEntry* last);

}  // namespace vorla

#endif  // VORLA_CORE_INDEX_FORMAT_H_
