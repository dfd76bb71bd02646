#include "core/dos_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vorla {
namespace {

TEST(DosNameTest, WhatDosAccepts) {
  struct Case {
    std::string name;
    bool accepted;
  } cases[] = {
      {"README", true},
      {"FOO.ZIP", true},
      {"ABCDEFGH.TXT", true},
      {"A.B", true},
      {"_TOOL64.DOC", true},
      {"!#$%&'()", true},
      {"-@^_`{}~.X", true},
      {"\x80\xff.\xe9", true},
      {"ABCDEFGHI", false},     // base of 9
      {"ABCDEFGHI.TXT", false},
      {"FOO.TEXT", false},      // extension of 4
      {"A.B.C", false},         // two dots
      {".PROFILE", false},      // hidden dot file: no base
      {"README.", false},       // DOS would drop the dot
      {"", false},
      {"READ ME", false},
      {"readme.txt", false},    // not upper-cased
      {"A+B", false},
      {"A,B", false},
      {"A;B", false},
      {"A=B", false},
      {"A[1]", false},
      {"A*", false},
      {"A?", false},
      {"A\\B", false},
      {"A/B", false},
      {"A\tB", false},
      {std::string("A\0B", 3), false},
      {"A\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.accepted, isDosName(c.name)) << c.name;
}

TEST(DosNameTest, StoredForm) {
  struct Case {
    std::string name;
    std::string packed;
  } cases[] = {
      {"FOO.ZIP", "FOO     ZIP"},
      {"README", "README     "},
      {"ABCDEFGH.TXT", "ABCDEFGHTXT"},
      {"A.B", "A       B  "},
      {"", "           "},
      {"foo.zip", "foo     zip"},     // case kept
      {"FOO.ZIP    12345", "FOO     ZIP"},  // columns past 12 ignored
      {"A.B.C", "A       B.C"},
      {"ABCDEFGHIJ.X", "ABCDEFGHJ.X"},  // column 9 dropped
  };
  for (const Case& c : cases) {
    PackedName p = packDosName(c.name);
    EXPECT_EQ(c.packed, std::string(p.begin(), p.end())) << c.name;
  }
}

}  // namespace
}  // namespace vorla
