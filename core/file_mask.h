// The file mask a sysop types (VORLA-LIST's filemask, the editor's tag by
// name), matched against the stored names of an index.
#ifndef VORLA_CORE_FILE_MASK_H_
#define VORLA_CORE_FILE_MASK_H_

#include <string>
#include <string_view>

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

}  // namespace vorla

#endif  // VORLA_CORE_FILE_MASK_H_
