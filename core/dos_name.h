// DOS 8.3 file names: which names DOS accepts, and the 11-byte form an
// index stores them in.
#ifndef VORLA_CORE_DOS_NAME_H_
#define VORLA_CORE_DOS_NAME_H_

#include <string_view>

#include "core/index_format.h"

namespace vorla {

// True when the name, as given, is one DOS accepts: a base of 1 to 8 and an
// extension of 0 to 3 characters, at most one dot and not at the end, and
// only upper-case letters, digits, ! # $ % & ' ( ) - @ ^ _ ` { } ~ and bytes
// 128 to 255. Upper-case a host name first (upperCaseAscii).
bool isDosName(std::string_view name);

// The stored form of a name in its first 12 columns: the dot moved to
// column 9 by blanks inserted before it (characters pushed past column 12
// are lost), then column 9 dropped. FOO.ZIP gives "FOO     ZIP", README
// gives "README     ". Letter case is kept.
PackedName packDosName(std::string_view name);

}  // namespace vorla

#endif  // VORLA_CORE_DOS_NAME_H_
