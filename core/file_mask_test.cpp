#include "core/file_mask.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

TEST(PackFileMaskTest, Cases) {
  struct Case {
    const char* word;
    const char* display;
    const char* packed;
  } cases[] = {
      {"", "????????.???", "???????????"},
      {"*.ZIP", "????????.ZIP", "????????ZIP"},
      {"A*", "A???????.???", "A??????????"},
      {"FOO", "FOO     .???", "FOO     ???"},
      {"README", "README  .???", "README  ???"},
      {"*.*", "????????.???", "???????????"},
      {"ABCDEFGH.TXT", "ABCDEFGH.TXT", "ABCDEFGHTXT"},
      {"A.B.C", "A       .B.C", "A       B.C"},
      {"ABCDEFGHIJ.TXT", "ABCDEFGHIJ.T", "ABCDEFGHJ.T"},
      {"A?C.T*", "A?C     .T??", "A?C     T??"},
  };
  for (const Case& c : cases) {
    FileMask mask = packFileMask(c.word);
    EXPECT_EQ(c.display, mask.display) << c.word;
    EXPECT_EQ(c.packed, std::string(mask.packed.begin(), mask.packed.end())) << c.word;
  }
}

TEST(MatchPackedNameTest, QuestionMarksMatchAnyByteBlanksOnlyBlanks) {
  PackedName name = packedNameFrom("FOO     TXT");
  EXPECT_TRUE(matchPackedName(packFileMask("*.TXT").packed, name));
  EXPECT_TRUE(matchPackedName(packFileMask("FOO").packed, name));
  EXPECT_FALSE(matchPackedName(packFileMask("FOOX").packed, name));
  EXPECT_FALSE(matchPackedName(packFileMask("FO.TXT").packed, name));
}

}  // namespace
}  // namespace vorla
