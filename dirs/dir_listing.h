// A PCBoard DIR listing, line by line. Columns are 1-based; a column past
// the end of a line holds nothing.
//
//   columns  1-12   file name, "FOO.ZIP", left-justified
//   columns 14-21   size, right-justified
//   columns 24-31   date MM-DD-YY: the hyphens sit in columns 26 and 29
//   columns 34-     description
//
//   "FOO.ZIP        12345  01-27-94  A file"      file line
//   "                              | more text"   continuation line
//
// Every other line (titles, headers, rules, names without a date) is kept
// as it stands. Lines are tested in this order: continuation, blank, file,
// other.
#ifndef VORLA_DIRS_DIR_LISTING_H_
#define VORLA_DIRS_DIR_LISTING_H_

#include <string_view>

#include "core/index_format.h"

namespace vorla {

constexpr size_t kListingNameColumns = 12;
constexpr size_t kDateHyphen1 = 26;
constexpr size_t kDateHyphen2 = 29;

enum class LineKind {
  kContinuationLine,  // "|" first after blanks and NUL bytes (not tabs)
  kBlankLine,         // nothing but blanks and NUL bytes, or empty
  kFileLine,          // a "." in columns 1-12, "-" in columns 26 and 29
  kOtherLine,
};

LineKind classifyLine(std::string_view line);
// The same, and for a file line the nameKey of its fileLineKey in *key:
// most lines are decided by their first bytes, without a search.
LineKind classifyLine(std::string_view line, NameKey* key);

// The search key of a file line, from columns 1 to 12 only, letter case
// kept: the dot moved to column 9 by blanks inserted before it (characters
// pushed past column 12 are lost), then column 9 dropped. FOO.ZIP gives
// "FOO     ZIP"; a dot after column 9 stays in the key and matches nothing.
PackedName fileLineKey(std::string_view line);

}  // namespace vorla

#endif  // VORLA_DIRS_DIR_LISTING_H_
