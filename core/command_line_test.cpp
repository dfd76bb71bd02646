/*
 * Checks the command-line helpers. It covers blank and tab handling with the cursor, switch
 * removal with its returned position and padding, and default extensions on paths whose folders
 * hold dots. It also covers when a word counts as a file name, and numeric parsing with signs and
 * wraparound.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

TEST(CommandLineTest, UpperCasesAndSplitsAtBlanks) {
  // The leading blank and tab go; the double blank after MAIN is later skipped by nextWord.
  CommandLine line = makeCommandLine(" \t main  a*.zip\tx /q");
  EXPECT_EQ("MAIN  A*.ZIP\tX /Q", line.text);
  EXPECT_NE(0u, removeSwitch(line, "/Q"));
  EXPECT_EQ("MAIN", nextWord(line));
  EXPECT_EQ("A*.ZIP\tX", nextWord(line));  // a tab stays inside a word
  EXPECT_EQ("", nextWord(line));
  // A second call at the end is still empty, since the cursor never moves past size.
  EXPECT_EQ("", nextWord(line));
}

TEST(CommandLineTest, RemoveSwitchClosesUpAndKeepsLength) {
  CommandLine line = makeCommandLine("main/qx /q");
  // Only the first /Q goes, found at index 4 and reported 1-based as 5; the later /Q stays in the
  // text.
  EXPECT_EQ(5u, removeSwitch(line, "/Q"));
  EXPECT_EQ("MAINX /Q  ", line.text);
  EXPECT_EQ("MAINX", nextWord(line));
  EXPECT_EQ(0u, removeSwitch(line, "/L"));
}

TEST(CommandLineTest, AddDefaultExtension) {
  struct Case {
    const char* name;
    const char* result;
  } cases[] = {
      {"MAIN", "MAIN.IDX"},
      {"MAIN.BAK", "MAIN.IDX"},
      {"MAIN.", "MAIN.IDX"},
      {"", ".IDX"},
      {"C:\\PCB.2\\MAIN", "C:\\PCB.2\\MAIN.IDX"},
      {"..\\MAIN", "..\\MAIN.IDX"},
      {"C:MAIN.X.Y", "C:MAIN.IDX"},
      {"./dir.d/main", "./dir.d/main.IDX"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result, addDefaultExtension(c.name, "IDX")) << c.name;
}

// A word with no name before its dot names no file, as an empty word.
TEST(CommandLineTest, TakeIndexNameSaysWhenNoneIsGiven) {
  struct Case {
    const char* tail;
    bool named;
    const char* name;
  } cases[] = {
      {"", false, ".IDX"},       {".", false, ".IDX"},     {".BAK", false, ".IDX"},
      {"MAIN", true, "MAIN.IDX"}, {"A.", true, "A.IDX"},   {"C:", true, "C:.IDX"},
      {"\\.", true, "\\.IDX"},   {"..\\X", true, "..\\X.IDX"},
  };
  // The name is checked even when the result is false, since takeFileName writes it in every case.
  for (const Case& c : cases) {
    CommandLine line = makeCommandLine(c.tail);
    std::string name;
    EXPECT_EQ(c.named, takeIndexName(line, &name)) << c.tail;
    EXPECT_EQ(c.name, name) << c.tail;
  }
}

TEST(CommandLineTest, NumericValue) {
  EXPECT_EQ(35, numericValue("35"));
  EXPECT_EQ(-5, numericValue("  -5x"));
  // Parsing stops at the second sign, giving 7.
  EXPECT_EQ(7, numericValue("+7-9"));
  EXPECT_EQ(0, numericValue("x1"));
  EXPECT_EQ(0, numericValue(""));
  // 40000 - 65536 = -25536 once narrowed to 16 bits.
  EXPECT_EQ(-25536, static_cast<int16_t>(numericValue("40000")));
}

}  // namespace
}  // namespace vorla
