#include "core/console_format.h"

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"

namespace vorla {
namespace {

TEST(FormatCountTest, Cases) {
  struct Case {
    int64_t value;
    int width;
    const char* text;
  } cases[] = {
      {0, 6, "     0"},      {1234, 6, " 1,234"},   {65535, 6, "65,535"},
      {123456, 6, "%3,456"}, {-1234, 6, "-1,234"},  {-5, 6, "    -5"},
      {851955, 8, " 851,955"}, {1000000, 8, "%000,000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, formatCount(c.value, c.width)) << c.value;
}

TEST(PrintZonedTest, SixItemsFillALine) {
  MemoryFileSystem fs;
  BufferConsole console;
  Host host(fs, console);
  for (int i = 0; i < 6; ++i) printZoned(host, "123456789");
  std::string item = "123456789" + std::string(5, ' ');
  EXPECT_EQ(item + item + item + item + item + "123456789\r\n", console.out);
  EXPECT_EQ(0, host.column());
  host.print(std::string(14, 'x'));
  printZoned(host, "");  // already on a zone: a full 14 blanks
  EXPECT_EQ(28, host.column());
}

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
