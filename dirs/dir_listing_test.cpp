/*
 * Checks classifyLine and fileLineKey against the column rules in dir_listing.h, and that the
 * two-argument classifyLine, which decides most lines from their first bytes, gives the same kind
 * as the one-argument rules, and for file lines the same key, on a wide set of lines. fileLine
 * builds a sample file line whose columns follow the layout, so a name of up to 12 characters puts
 * the date hyphens in columns 26 and 29.
 */
#include "dirs/dir_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorla {
namespace {

// Name in columns 1-12, size ending in column 21, date from column 24.
std::string fileLine(const std::string& name, const std::string& date = "01-27-94") {
  // Padding to 12 columns puts the size's last digit in column 21 and the date in columns 24 to
  // 31; a longer name shifts everything right, so "ABCDEFGHIJKL.X" starts its date in column 26,
  // not 24.
  std::string line = name;
  line.resize(std::max<size_t>(line.size(), 12), ' ');
  return line + "    12345  " + date + "  A file";
}

// The packed key as text, for readable comparisons.
std::string keyText(std::string_view line) {
  PackedName key = fileLineKey(line);
  return std::string(key.begin(), key.end());
}

TEST(DirListingTest, LineKindsInOrder) {
  // Each line with the kind the one-argument rules must give. The cases cover the rule order (a
  // "|" mark wins over a date), NUL bytes skipped but tabs not, blank runs crossing the 16- and
  // 8-byte steps of the search, and lines exactly 28 or 29 columns long.
  struct Case {
    std::string line;
    LineKind kind;
  } cases[] = {
      {fileLine("FOO.ZIP"), LineKind::kFileLine},
      {"README.TXT     123183  01-27-94  ", LineKind::kFileLine},
      {fileLine("CRCK4.COM", "07-23-102"), LineKind::kFileLine},
      {fileLine("foo.zip"), LineKind::kFileLine},
      {"                              | more text", LineKind::kContinuationLine},
      {std::string("\0 \0|x", 5), LineKind::kContinuationLine},
      {"|", LineKind::kContinuationLine},
      // A continuation mark wins over a date in the columns.
      {" |.           xxxxxxxxxxx-xx-", LineKind::kContinuationLine},
      {"\t| tab is not skipped", LineKind::kOtherLine},
      {"", LineKind::kBlankLine},
      {std::string("  \0  ", 5), LineKind::kBlankLine},
      {"\t", LineKind::kOtherLine},
      // Blanks and NULs longer than a step of the search, across its edges.
      {std::string(17, ' ') + std::string("\0\0|", 3), LineKind::kContinuationLine},
      {std::string(8, ' ') + "|", LineKind::kContinuationLine},
      {std::string(16, ' ') + "\t|", LineKind::kOtherLine},
      {std::string(9, ' ') + "x" + std::string(20, ' ') + "|", LineKind::kOtherLine},
      {std::string(24, '\0'), LineKind::kBlankLine},
      {std::string(31, ' '), LineKind::kBlankLine},
      {fileLine("RS232TS2"), LineKind::kOtherLine},
      {fileLine("FOO.ZIP", "1-27-94"), LineKind::kOtherLine},
      {fileLine("FOO.ZIP", "1/27/94"), LineKind::kOtherLine},
      {fileLine("FOO.ZIP").substr(0, 28), LineKind::kOtherLine},  // no col 29
      {"FOO.ZIP      xxxxxxxxxxxx-xx-", LineKind::kFileLine},  // exactly 29
      {"Name           Size      Date    Description", LineKind::kOtherLine},
      {"============ ========  ========  =====", LineKind::kOtherLine},
      {fileLine("ABCDEFGHIJKL.X"), LineKind::kOtherLine},  // dot in column 13
  };
  // The line is printed in brackets so leading and trailing blanks show on failure.
  for (const Case& c : cases)
    EXPECT_EQ(c.kind, classifyLine(c.line)) << "[" << c.line << "]";
}

// Keys from the first 12 columns: the dot moves to column 9, so "FOO.ZIP" gives "FOO     ZIP",
// while "ABCDEFGHI.TXT" keeps its dot and loses the last extension letter.
TEST(DirListingTest, KeyFromColumnsOneToTwelve) {
  struct Case {
    std::string line;
    std::string key;
  } cases[] = {
      {"FOO.ZIP", "FOO     ZIP"},
      {"README.C", "README  C  "},
      {"ABCDEFGH.TXT", "ABCDEFGHTXT"},
      {"foo.zip", "foo     zip"},  // case kept
      {"A.B.C", "A       B.C"},
      {".PROFILE", "        PRO"},  // dot in column 1
      {"ABCDEFGHI.TXT", "ABCDEFGH.TX"},  // the dot stays in the key
      {"LONGNAME.EXTENSION", "LONGNAMEEXT"},
      {"1ST.ZIP", "1ST     ZIP"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.key, keyText(fileLine(c.line))) << c.line;
}

TEST(DirListingTest, KindAndKeyAtOnceAgreeWithTheRules) {
  // Lines whose first byte is a blank, NUL, tab or "|", or that are shorter than 29 columns, take
  // the general rules; the others take the fast test on their first bytes.
  std::vector<std::string> lines = {
      "", "|", "\t", std::string(31, ' '), std::string(24, '\0'),
      "                              | more text",
      "|.           xxxxxxxxxxx-xx-  a file line but for its mark",
      " |.           xxxxxxxxxxx-xx-",
      std::string("\0OO.ZIP      xxxxxxxxxxx-xx-", 29),
      "\tOO.ZIP      xxxxxxxxxxx-xx-",
      "FOO.ZIP      xxxxxxxxxxxx-xx-", "FOO.ZIP      xxxxxxxxxxxx-xx",
      "FOOZIP       xxxxxxxxxxxx-xx-", "FOO.ZIP      xxxxxxxxxxxx+xx-",
      "FOO.ZIP      xxxxxxxxxxxx-xx+",
      "Name           Size      Date    Description",
      "============ ========  ========  =====",
      fileLine(" LEADING.ZIP"), fileLine("   .X"), fileLine("RS232TS2"),
      fileLine("foo.zip"), fileLine("FOO.ZIP", "1-27-94"),
      fileLine("ABCDEFGHIJKL.X"), fileLine("ABCDEFGHIJK.X"), fileLine("A.B.C"),
      fileLine(std::string("N\xe9\0M.\x01X", 7)),
  };
  // A dot in each of the first 13 columns.
  for (size_t dot = 0; dot < 13; ++dot) {
    // Thirteen names, each 13 characters long, with the dot moved through columns 1 to 13.
    std::string name = "ABCDEFGHIJKLM";
    name[dot] = '.';
    lines.push_back(fileLine(name));
  }
  for (const std::string& line : lines) {
    // The key is zeroed and compared only when the line is a file line.
    NameKey key{};
    LineKind kind = classifyLine(line, &key);
    EXPECT_EQ(classifyLine(line), kind) << "[" << line << "]";
    if (kind == LineKind::kFileLine) {
      // The fast key must match the nameKey of the full key built from columns 1 to 12.
      EXPECT_EQ(nameKey(fileLineKey(line)), key) << "[" << line << "]";
    }
  }
}

}  // namespace
}  // namespace vorla
