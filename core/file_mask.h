// The file mask a sysop types (VORLA-LIST's filemask, the editor's tag by
// name), matched against the stored names of an index.
#ifndef VORLA_CORE_FILE_MASK_H_
#define VORLA_CORE_FILE_MASK_H_

#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/index_format.h"

namespace vorla {

struct FileMask {
  std::string display;  // 12 characters, "????????.???"
  PackedName packed{};  // the stored-name form; "?" matches any byte
};

// A DOS file name with "*" and "?" as a mask: FOO gives "FOO     .???",
// *.ZIP gives "????????.ZIP", the empty word matches everything.
FileMask packFileMask(std::string_view word);
// The same mask without a string, for the imports that pack one a line:
// the display's 12 characters in place, and whether it holds a "?".
struct MaskChars {
  char display[12];
  PackedName packed;
  bool wild;
};
MaskChars packMaskChars(std::string_view word);
bool matchPackedName(const PackedName& mask, const PackedName& name);

// The same rule as two words, for a scan that tests every name of an
// index: bytes 0 to 7 and 3 to 10 of a name, compared where the mask is
// not "?". A byte loop a name cost more than the rest of the scan.
struct MaskWords {
  uint64_t head, headCare, tail, tailCare;
};
MaskWords maskWords(const PackedName& mask);
// Whether the 11 bytes at `name` (a stored record's) match the mask.
inline bool matchesMask(const MaskWords& mask, const uint8_t* name) {
  return ((load64(name) ^ mask.head) & mask.headCare) == 0 &&
         ((load64(name + 3) ^ mask.tail) & mask.tailCare) == 0;
}

}  // namespace vorla

#endif  // VORLA_CORE_FILE_MASK_H_
