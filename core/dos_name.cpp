#include "core/dos_name.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorla {
namespace {

bool isNameByte(unsigned char c) {
  if (c >= 128) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

}  // namespace

bool isDosName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  // "README." is not a name of its own: DOS would drop the dot.
  if (dot != std::string_view::npos && ext.empty()) return false;
  auto valid = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return isNameByte(static_cast<unsigned char>(c)); });
  };
  return valid(base) && valid(ext);
}

PackedName packDosName(std::string_view name) {
  // The first 12 bytes, blank-padded, by copies of fixed length where the
  // name is long enough (a listing's file line always is).
  char text[12];
  if (name.size() >= sizeof text) {
    memcpy(text, name.data(), sizeof text);
  } else {
    memset(text, ' ', sizeof text);
    if (!name.empty()) memcpy(text, name.data(), name.size());
  }
  const void* dot = memchr(text, '.', sizeof text);
  size_t at = dot ? static_cast<size_t>(static_cast<const char*>(dot) - text) : sizeof text;
  PackedName packed;
  memcpy(packed.data(), text, 8);
  if (at < 8) {
    // Blanks from the dot to column 8, the 3 bytes after the dot.
    memset(packed.data() + at, ' ', 8 - at);
    memcpy(packed.data() + 8, text + at + 1, 3);
  } else {
    memcpy(packed.data() + 8, text + 9, 3);  // byte 9 dropped
  }
  return packed;
}

namespace {

constexpr int kBaseSize = 8;

constexpr uint64_t kEvery(uint8_t b) { return 0x0101010101010101ull * b; }
constexpr uint64_t kHigh = kEvery(0x80);
constexpr uint64_t kLow7 = kEvery(0x7f);

// Bit 7 of each byte of the result is set where `word` has that byte
// (exact, no carries between bytes).
uint64_t bytesEqual(uint64_t word, uint8_t b) {
  uint64_t t = word ^ kEvery(b);
  return ~(((t & kLow7) + kLow7) | t | kLow7);
}

// Blanks only at the end of a field: no byte that is not a blank above the
// lowest blank (byte 0 in the lowest bits).
bool blanksTrail(uint64_t blanks, uint64_t usedBytes) {
  uint64_t others = ~blanks & usedBytes;
  uint64_t firstBlank = blanks & (~blanks + 1);
  return blanks == 0 || (others & ~(firstBlank - 1)) == 0;
}

// Bytes 0 to 31 and 127.
uint64_t controlBytes(uint64_t word) {
  uint64_t low7 = word & kLow7;
  return (~(low7 + kEvery(0x60)) | (low7 + kEvery(0x01))) & ~word & kHigh;
}

// Bytes 'a' to 'z'.
uint64_t lowerCaseBytes(uint64_t word) {
  uint64_t high = word | kHigh;
  return (high - kEvery('a')) & ~(high - kEvery('z' + 1)) & ~word & kHigh;
}

}  // namespace

// Eight bytes at a time: each index holds thousands of names.
NameFault storedNameFault(const PackedName& name) {
  // Byte i of a field in bits 8i to 8i + 7.
  uint64_t base = 0, ext = 0;
  memcpy(&base, name.data(), kBaseSize);
  memcpy(&ext, name.data() + kBaseSize, kPackedNameSize - kBaseSize);
  if constexpr (std::endian::native == std::endian::big) {
    base = reversedBytes(base);
    ext = reversedBytes(ext);
  }
  const uint64_t extBytes = kHigh & 0xffffff;
  uint64_t baseBlanks = bytesEqual(base, ' ') & kHigh;
  if (baseBlanks & 0x80) {  // empty, or a blank before the rest of the base
    return baseBlanks == kHigh ? NameFault::kEmpty : NameFault::kBlankInside;
  }
  if (!blanksTrail(baseBlanks, kHigh) || !blanksTrail(bytesEqual(ext, ' ') & extBytes, extBytes))
    return NameFault::kBlankInside;
  if ((controlBytes(base) & kHigh) | (controlBytes(ext) & extBytes))
    return NameFault::kControlByte;
  if (lowerCaseBytes(base) | lowerCaseBytes(ext)) return NameFault::kLowerCase;
  return NameFault::kNone;
}

namespace {

#if defined(__SSE2__)
// Sixteen records are thirteen blocks of sixteen bytes. For each byte of
// those blocks: whether it is a byte of a name, the first byte of a base
// (no blank there), or a byte followed by another of its field (no blank
// before a byte that is not one).
struct RecordMasks {
  alignas(16) uint8_t name[kFileEntrySize][16];
  alignas(16) uint8_t first[kFileEntrySize][16];
  alignas(16) uint8_t followed[kFileEntrySize][16];
};
constexpr RecordMasks makeRecordMasks() {
  RecordMasks m{};
  for (int block = 0; block < kFileEntrySize; ++block)
    for (int i = 0; i < 16; ++i) {
      int at = (16 * block + i) % kFileEntrySize;
      m.name[block][i] = at < kPackedNameSize ? 0xff : 0;
      m.first[block][i] = at == 0 ? 0xff : 0;
      m.followed[block][i] = (at < kBaseSize - 1 || at == 8 || at == 9) ? 0xff : 0;
    }
  return m;
}
constexpr RecordMasks kRecordMasks = makeRecordMasks();

__m128i maskOf(const uint8_t (&bytes)[16]) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

// The faults of the 16 bytes at `at`, block `block` of their sixteen
// records; the byte after them is read too.
inline __m128i blockFaults(const uint8_t* at, int block) {
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
  const __m128i badBlanks = _mm_and_si128(
      _mm_cmpeq_epi8(b, blank),
      _mm_or_si128(maskOf(kRecordMasks.first[block]),
                   _mm_andnot_si128(_mm_cmpeq_epi8(next, blank),
                                    maskOf(kRecordMasks.followed[block]))));
  const __m128i control =
      _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8(31)), b),
                   _mm_cmpeq_epi8(b, _mm_set1_epi8(127)));
  const __m128i fromA = _mm_sub_epi8(b, _mm_set1_epi8('a'));
  const __m128i lower = _mm_cmpeq_epi8(_mm_min_epu8(fromA, _mm_set1_epi8('z' - 'a')), fromA);
  return _mm_or_si128(badBlanks, _mm_and_si128(_mm_or_si128(control, lower),
                                               maskOf(kRecordMasks.name[block])));
}
#endif

}  // namespace

// A blank after which its field goes on, a blank first byte, a control
// byte, a letter a to z: storedNameFault's faults, each byte tested once.
// The bytes before `checked` are tested by blocks, the records from the
// one that holds it by storedNameFault.
bool storedNamesSound(const uint8_t* records, size_t count) {
  size_t checked = 0;
#if defined(__SSE2__)
  const size_t bytes = count * kFileEntrySize;
  constexpr size_t kSixteenRecords = 16 * kFileEntrySize;
  __m128i fault = _mm_setzero_si128();
  // Each block also reads the byte after it.
  for (; checked + kSixteenRecords + 1 <= bytes; checked += kSixteenRecords) {
#pragma GCC unroll 13
    for (int block = 0; block < kFileEntrySize; ++block)
      fault = _mm_or_si128(fault, blockFaults(records + checked + 16 * block, block));
  }
  for (int block = 0; checked + 17 <= bytes; checked += 16, ++block)
    fault = _mm_or_si128(fault, blockFaults(records + checked, block));
  if (_mm_movemask_epi8(fault) != 0) return false;
#endif
  for (size_t k = checked / kFileEntrySize; k < count; ++k) {
    PackedName name;
    memcpy(name.data(), records + kFileEntrySize * k, kPackedNameSize);
    if (storedNameFault(name) != NameFault::kNone) return false;
  }
  return true;
}

PackedName upperCaseName(const PackedName& name) {
  PackedName upper = name;
  for (uint8_t& b : upper)
    if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
  return upper;
}

std::string dosNameText(const PackedName& name) {
  std::string text;
  for (int i = 0; i < kBaseSize && name[i] != ' '; ++i) text += static_cast<char>(name[i]);
  if (name[kBaseSize] != ' ') {
    text += '.';
    for (int i = kBaseSize; i < kPackedNameSize && name[i] != ' '; ++i)
      text += static_cast<char>(name[i]);
  }
  return text;
}

NameKey dosNameKey(std::string_view name) {
  if (name.size() < 12 || std::endian::native != std::endian::little)
    return nameKey(packDosName(name));
  uint64_t base = 0;
  memcpy(&base, name.data(), kBaseSize);
  auto bigEndian32 = [](const char* p) {
    uint32_t w;
    memcpy(&w, p, sizeof w);
    return static_cast<uint32_t>(reversedBytes(w) >> 32);
  };
  uint64_t dots = bytesEqual(base, '.');
  if (dots == 0) {
    // No dot in the base: bytes 0 to 7, then 9 to 11 (byte 8 dropped).
    return {reversedBytes(base), bigEndian32(name.data() + 8) & 0xffffff};
  }
  // Blanks from the dot to byte 7, the 3 bytes after the dot.
  size_t at = static_cast<size_t>(std::countr_zero(dots)) / 8;
  uint64_t kept = at == 0 ? 0 : ~uint64_t{0} >> (64 - 8 * at);
  uint64_t head = (base & kept) | (kEvery(' ') & ~kept);
  return {reversedBytes(head), bigEndian32(name.data() + at + 1) >> 8};
}

}  // namespace vorla
