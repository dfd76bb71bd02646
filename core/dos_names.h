// What makes a stored name a DOS file name, and a path of the path table a
// DOS folder. The index keeps names upper case, blank-padded, without a dot
// (index_format.h); a path is "C:\PCB\UPLOADS\": a drive, a colon, and a
// closing backslash. VORLA-RSET stamps "@" as the drive of a disc that is
// not mounted, so "@:" is a drive too.
#ifndef VORLA_CORE_DOS_NAMES_H_
#define VORLA_CORE_DOS_NAMES_H_

#include <string>
#include <string_view>

#include "core/index_format.h"

namespace vorla {

enum class NameFault {
  kNone,
  kEmpty,        // the base name is all blanks
  kBlankInside,  // a blank before another byte of the base or extension
  kControlByte,  // a byte 0 to 31 or 127
  kLowerCase,    // a letter a to z
};

// The first fault of a stored name, in the order above.
NameFault storedNameFault(const PackedName& name);
// Letters a to z made upper case, every other byte as it is.
PackedName upperCaseName(const PackedName& name);
// "FOO.TXT", "README": the name as DOS spells it, blanks dropped.
std::string dosNameText(const PackedName& name);

// A drive letter (or "@") and a colon at the start of a path text.
bool hasDrive(std::string_view pathText);
bool isDosFolder(std::string_view pathText);

}  // namespace vorla

#endif  // VORLA_CORE_DOS_NAMES_H_
