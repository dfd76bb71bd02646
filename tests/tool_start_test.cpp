// Every command-line tool starts the same way, from its ToolInfo: the
// banner unless /Q, and the help text with status 2 when the command line
// names no file. One table over all of them.
#include <gtest/gtest.h>

#include "cdrom/rset_tool.h"
#include "cdrom/status_tool.h"
#include "chek/chek_tool.h"
#include "dirs/dirs_tool.h"
#include "driv/driv_tool.h"
#include "dups/dups_tool.h"
#include "list/list_tool.h"
#include "make/make_tool.h"
#include "merge/merge_tool.h"
#include "sort/sort_tool.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

// Joins the lines, ending each one with CRLF, the last included.
std::string linesOf(std::span<const std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

// The expected banner, built from the tool's title and description.
std::string bannerOf(const ToolInfo& tool) {
  return "\r\n" + std::string(tool.title) + "\r\n" + std::string(tool.description) +
         "\r\n   Free software under the MIT licence; no warranty.\r\n"
         "   Copyright (c) 2026 the vorla developers\r\n\r\n";
}

TEST(ToolStartTest, BannerAndHelpOfEveryTool) {
  struct Case {
    const ToolInfo& tool;
    ToolFunction run;
    // Arguments that name no file; the extensions and switches among them must still lead to the
    // help text.
    const char* tail;       // names no file
    const char* headline;   // what the output starts with after the banner
    size_t helpLines;
  } cases[] = {
      {kListTool, runList, "", "VORLA-LIST - No Index File Specified!", 8},
      {kSortTool, runSort, ".IDX", "VORLA-SORT - No Index File Specified!", 7},
      {kMergTool, runMerg, ". /L", "VORLA-MERG - No Index File Specified!", 17},
      {kDupsTool, runDups, "/C /I", "VORLA-DUPS - No Index File Specified!", 22},
      {kDrivTool, runDriv, ".BAK C", "VORLA-DRIV - No Index File Specified!", 12},
      {kRsetTool, runRset, "", "VORLA-RSET - no configuration file specified!", 8},
      {kStatusTool, runStatus, ".CFG OUT.TXT", "VORLA-TEST - no configuration file specified!", 10},
      {kDirsTool, runDirs, "", "VORLA-DIRS - No Index File Specified!\r\n"
                               "VORLA-DIRS - No Dir File Specified!\r\n", 12},
      {kMakeTool, runMake, "/S", "VORLA-MAKE - No Path List Specified!", 8},
      {kChekTool, runChek, "/F /R", "VORLA-CHEK - No Index File Specified!", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool.name));
    // helpLines pins the length of each help table, so a line added to or dropped from a tool's
    // help fails here.
    EXPECT_EQ(c.helpLines, c.tool.help.size());
    std::string help = linesOf(c.tool.help);
    // The help text of VORLA-DIRS does not start with its two-line headline, so both lines are put
    // in front. Every other tool's help must begin with its own headline.
    if (c.tool.name == "VORLA-DIRS") help = c.headline + help;
    EXPECT_EQ(0u, help.find(c.headline));

    testing::MemoryHost loud;
    // Without /Q, the banner comes before the help.
    EXPECT_EQ(kExitUsage, loud.run(c.run, c.tail));
    EXPECT_EQ(bannerOf(c.tool) + help, loud.console.out);

    testing::MemoryHost quiet;
    // /Q after the tail removes only the banner.
    EXPECT_EQ(kExitUsage, quiet.run(c.run, std::string(c.tail) + " /Q"));
    EXPECT_EQ(help, quiet.console.out);
    EXPECT_EQ("", loud.console.err + quiet.console.err);
    // Running without a file name must create no files.
    EXPECT_TRUE(loud.fs.fileNames().empty());
  }
}

}  // namespace
}  // namespace vorla
