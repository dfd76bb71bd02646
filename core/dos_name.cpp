#include "core/dos_name.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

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

bool hasDrive(std::string_view pathText) {
  if (pathText.size() < 2 || pathText[1] != ':') return false;
  char d = pathText[0];
  return (d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z') || d == '@';
}

bool isDosFolder(std::string_view pathText) {
  return hasDrive(pathText) && pathText.back() == '\\';
}

}  // namespace vorla
