#include "core/file_mask.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorla {

namespace {

// Bit i set where byte i of the 12 equals c.
unsigned bytesEqual(const char* m, char c) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c)))) & 0xfffu;
#else
  unsigned bits = 0;
  for (unsigned i = 0; i < 12; ++i) bits |= unsigned{m[i] == c} << i;
  return bits;
#endif
}

}  // namespace

MaskChars packMaskChars(std::string_view word) {
  // In a 16-byte buffer, each test one compare of all 12 characters.
  char m[16];
  memset(m, ' ', sizeof m);
  if (!word.empty()) memcpy(m, word.data(), std::min<size_t>(word.size(), 12));
  if (bytesEqual(m, ' ') == 0xfffu) {
    memcpy(m, "????????.???", 12);
  } else {
    if (unsigned dots = bytesEqual(m, '.'); dots == 0) {
      memcpy(m + 8, ".???", 4);
    } else if (int dot = std::countr_zero(dots); dot < 8) {
      char ext[4];
      memcpy(ext, m + dot, 4);
      for (int i = dot; i < 8; ++i) m[i] = ' ';
      memcpy(m + 8, ext, 4);
    }
    // A star fills the rest of its part, the name's or the extension's.
    if (bytesEqual(m, '*') != 0)
      for (int i = 0; i < 12; ++i)
        if (m[i] == '*') std::fill(m + i, m + (i < 8 ? 8 : 12), '?');
  }
  MaskChars out;
  memcpy(out.display, m, 12);
  memcpy(out.packed.data(), m, 8);
  memcpy(out.packed.data() + 8, m + 9, 3);
  out.wild = (bytesEqual(m, '?') & ~(1u << 8)) != 0;  // the dot's place is not packed
  return out;
}

FileMask packFileMask(std::string_view word) {
  MaskChars chars = packMaskChars(word);
  FileMask mask;
  mask.display.assign(chars.display, 12);
  mask.packed = chars.packed;
  return mask;
}

bool matchPackedName(const PackedName& mask, const PackedName& name) {
  for (int i = 0; i < kPackedNameSize; ++i)
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  return true;
}

MaskWords maskWords(const PackedName& mask) {
  uint8_t care[kPackedNameSize];
  for (int i = 0; i < kPackedNameSize; ++i) care[i] = mask[i] == '?' ? 0 : 0xFF;
  return {load64(mask.data()), load64(care), load64(mask.data() + 3), load64(care + 3)};
}

}  // namespace vorla
