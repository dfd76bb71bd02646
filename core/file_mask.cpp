#include "core/file_mask.h"

#include <algorithm>
#include <cstring>

namespace vorla {

FileMask packFileMask(const std::string& word) {
  std::string m = word.substr(0, std::min<size_t>(word.size(), 12));
  m.resize(12, ' ');
  if (m == std::string(12, ' ')) {
    m = "????????.???";
  } else {
    size_t dot = m.find('.');
    if (dot == std::string::npos) {
      m.replace(8, 4, ".???");
    } else if (dot < 8) {
      m.insert(dot, 8 - dot, ' ');
      m.resize(12);
    }
    for (size_t star = m.find('*'); star != std::string::npos;
         star = m.find('*')) {
      size_t last = star < 8 ? 7 : 11;
      std::fill(m.begin() + static_cast<long>(star),
                m.begin() + static_cast<long>(last) + 1, '?');
    }
  }
  FileMask mask;
  mask.display = m;
  std::string packed = m.substr(0, 8) + m.substr(9) + " ";
  memcpy(mask.packed.data(), packed.data(), kPackedNameSize);
  return mask;
}

bool matchPackedName(const PackedName& mask, const PackedName& name) {
  for (int i = 0; i < kPackedNameSize; ++i)
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  return true;
}

}  // namespace vorla
