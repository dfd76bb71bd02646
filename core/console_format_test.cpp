/*
 * Pins the console layout through a Host over an in-memory file system and a buffered console. It
 * covers comma placement and clipping across widths, alignment, padding trims and breakdown labels
 * at both ends. It also covers how zoned items pad and wrap.
 */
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
  // 1000000 at width 8 is "1,000,000", nine places, so its last seven follow the "%".
  for (const Case& c : cases)
    EXPECT_EQ(c.text, formatCount(c.value, c.width)) << c.value;
}

TEST(SmallTextTest, RightAlignedPaddingAndLabels) {
  EXPECT_EQ("   12", rightAligned(12, 5));
  EXPECT_EQ("123456", rightAligned(123456, 5));  // wider than asked: never cut
  EXPECT_EQ("   -3", rightAligned(-3, 5));

  EXPECT_EQ("DOOM.ZIP", trimPadding(std::string_view("DOOM.ZIP \0 \0", 12)));
  EXPECT_EQ("  A", trimPadding("  A  "));  // leading blanks stay
  EXPECT_EQ("", trimPadding(std::string_view("\0\0", 2)));

  EXPECT_EQ("<A:", breakdownLabel(0));
  EXPECT_EQ(" A:", breakdownLabel(1));
  EXPECT_EQ(" Y:", breakdownLabel(25));
  EXPECT_EQ("Z+:", breakdownLabel(kGroupCount - 1));
}

TEST(PrintZonedTest, SixItemsFillALine) {
  MemoryFileSystem fs;
  BufferConsole console;
  Host host(fs, console);
  // Each item pads 5 blanks to its zone; the sixth starts at 70, reaches 79 and ends the line
  // instead of padding.
  for (int i = 0; i < 6; ++i) printZoned(host, "123456789");
  std::string item = "123456789" + std::string(5, ' ');
  EXPECT_EQ(item + item + item + item + item + "123456789\r\n", console.out);
  // Ending the line brings the column back to 0.
  EXPECT_EQ(0, host.column());
  host.print(std::string(14, 'x'));
  printZoned(host, "");  // already on a zone: a full 14 blanks
  EXPECT_EQ(28, host.column());
}

}  // namespace
}  // namespace vorla
