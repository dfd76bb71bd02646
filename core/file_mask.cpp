#include "core/file_mask.h"

#include <algorithm>
#include <cstring>

namespace vorla {

FileMask packFileMask(std::string_view word) {
  // Built in place: the importers pack one mask a line.
  char m[12];
  size_t n = std::min<size_t>(word.size(), 12);
  memcpy(m, word.data(), n);
  memset(m + n, ' ', 12 - n);
  if (memcmp(m, "            ", 12) == 0) {
    memcpy(m, "????????.???", 12);
  } else {
    const char* found = static_cast<const char*>(memchr(m, '.', 12));
    if (!found) {
      memcpy(m + 8, ".???", 4);
    } else if (size_t dot = static_cast<size_t>(found - m); dot < 8) {
      char ext[4];
      memcpy(ext, m + dot, 4);
      memset(m + dot, ' ', 8 - dot);
      memcpy(m + 8, ext, 4);
    }
    // A star fills the rest of its part, the name's or the extension's.
    for (char* star = static_cast<char*>(memchr(m, '*', 12)); star;
         star = static_cast<char*>(memchr(star, '*', static_cast<size_t>(m + 12 - star))))
      std::fill(star, m + (star < m + 8 ? 8 : 12), '?');
  }
  FileMask mask;
  mask.display.assign(m, 12);
  memcpy(mask.packed.data(), m, 8);
  memcpy(mask.packed.data() + 8, m + 9, 3);
  return mask;
}

bool matchPackedName(const PackedName& mask, const PackedName& name) {
  for (int i = 0; i < kPackedNameSize; ++i)
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  return true;
}

}  // namespace vorla
