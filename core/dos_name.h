// DOS 8.3 file names and DOS folders: which names DOS accepts, the 11-byte
// form an index stores them in (index_format.h: upper case, blank-padded,
// without a dot), what makes a stored name faulty, and what makes a path of
// the path table a DOS folder: "C:\PCB\UPLOADS\", a drive, a colon and a
// closing backslash. VORLA-RSET stamps "@" as the drive of a disc that is
// not mounted, so "@:" is a drive too.
#ifndef VORLA_CORE_DOS_NAME_H_
#define VORLA_CORE_DOS_NAME_H_

#include <string>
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
// nameKey(packDosName(name)), by whole words where the name has its 12
// bytes, as a listing's file line has: one for each file line of a
// listing.
NameKey dosNameKey(std::string_view name);

enum class NameFault {
  kNone,
  kEmpty,        // the base name is all blanks
  kBlankInside,  // a blank before another byte of the base or extension
  kControlByte,  // a byte 0 to 31 or 127
  kLowerCase,    // a letter a to z
};

// The first fault of a stored name, in the order above.
NameFault storedNameFault(const PackedName& name);
// Whether no name of `count` stored records (13 bytes each, one after
// another, as in the index) has a fault: storedNameFault of every one is
// kNone. Sixteen bytes at a time where the machine offers it: VORLA-CHEK
// asks it of every name of a sound index.
bool storedNamesSound(const uint8_t* records, size_t count);
// Letters a to z made upper case, every other byte as it is.
PackedName upperCaseName(const PackedName& name);
// "FOO.TXT", "README": the name as DOS spells it, blanks dropped.
std::string dosNameText(const PackedName& name);

// A drive letter (or "@") and a colon at the start of a path text. Inline:
// VORLA-CHEK asks it of every path of an index.
inline bool hasDrive(std::string_view pathText) {
  if (pathText.size() < 2 || pathText[1] != ':') return false;
  char d = pathText[0];
  return (d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z') || d == '@';
}
inline bool isDosFolder(std::string_view pathText) {
  return hasDrive(pathText) && pathText.back() == '\\';
}

}  // namespace vorla

#endif  // VORLA_CORE_DOS_NAME_H_
