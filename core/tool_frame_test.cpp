/*
 * Tests the tool frame against an in-memory host, each test building its own files and, where a
 * question is asked, its typed keys, then reading back what was written to the console's output
 * and error streams.
 */
#include "core/tool_frame.h"

#include <gtest/gtest.h>

#include "tests/fixtures.h"

namespace vorla {
namespace {

// No help text: the span stays empty.
const ToolInfo kTool = {"VORLA-TEST", "Title", "   Description"};

TEST(ToolFrameTest, BannerLayout) {
  testing::MemoryHost m;
  printBanner(m.host, kTool);
  std::string& out = m.console.out;
  // Banner: a line end, the title, the description, the licence lines, and a final empty line, six
  // line ends in all.
  EXPECT_EQ(0u, out.find("\r\nTitle\r\n   Description\r\n   "));
  EXPECT_EQ(out.size() - 4, out.rfind("\r\n\r\n"));
  EXPECT_EQ(6, std::count(out.begin(), out.end(), '\n'));
}

TEST(ToolFrameTest, OpenForReadingTest) {
  testing::MemoryHost m;
  m.fs.addFile("/b/main.idx", "");
  m.fs.addDirectory("/b/DIR.IDX");
  // The file was added in lower case and is found by an upper-case name; a directory, an empty
  // name and a wildcard all fail.
  EXPECT_TRUE(openForReadingTest(m.host, "/B/MAIN.IDX"));
  EXPECT_FALSE(openForReadingTest(m.host, "/B/DIR.IDX"));
  EXPECT_FALSE(openForReadingTest(m.host, ""));
  EXPECT_FALSE(openForReadingTest(m.host, "/B/*.IDX"));
}

TEST(ConfirmOverwriteTest, KeysAndOutcomes) {
  struct Case {
    const char* keys;
    Overwrite result;
    const char* answer;
    bool fileLeft;
  } cases[] = {
      // Y deletes nothing: the writer replaces the file once the new one is whole.
      {"\r\x1bxy", Overwrite::kProceed, "Y", true},  // Enter and Esc ignored
      {"Q\x1bN", Overwrite::kDeclined, "N", true},
      {"n", Overwrite::kDeclined, "N", true},
      {"", Overwrite::kDeclined, "N", true},  // input ended: change nothing
  };
  for (const Case& c : cases) {
    // The second argument is the keys the console hands out in order; an empty string means input
    // ends at once.
    testing::MemoryHost m({}, c.keys);
    m.fs.addFile("/OUT.IDX", "x");
    Failure failure;
    EXPECT_EQ(c.result, confirmOverwrite(m.host, "/OUT.IDX", &failure)) << c.keys;
    EXPECT_FALSE(failure.failed());
    EXPECT_EQ(std::string("\"/OUT.IDX\" exists!  Overwrite it (Y/N) ? ") +
                  c.answer + "\r\n",
              m.console.out);
    // Every answer leaves the old file in place.
    EXPECT_EQ(c.fileLeft, m.fs.exists("/OUT.IDX"));
  }
  // A read-only file is refused at the question, before any work.
  testing::MemoryHost ro({}, "y");
  ro.fs.addFile("/OUT.IDX", "x");
  ro.fs.setReadOnly("/OUT.IDX", true);
  Failure failure;
  EXPECT_EQ(Overwrite::kFailed, confirmOverwrite(ro.host, "/OUT.IDX", &failure));
  EXPECT_EQ("x", ro.fs.contents("/OUT.IDX"));
  // The failure only carries its text; nothing reaches standard error until the caller reports it.
  EXPECT_EQ("cannot replace /OUT.IDX: Permission denied", failure.text());
  EXPECT_EQ("", ro.console.err);
  testing::MemoryHost none;
  // With no file there is no question: proceed, nothing printed.
  EXPECT_EQ(Overwrite::kProceed, confirmOverwrite(none.host, "/NEW.IDX", &failure));
  EXPECT_EQ("", none.console.out);
}

TEST(ReportFailureTest, OnceAndOnlyWhenNotShown) {
  testing::MemoryHost m;
  EXPECT_EQ(kExitFailure,
            reportFailure(m.host, kTool, Failure::of("write", "A.IDX", "Disk full", 28)));
  // An already-shown failure still gives status 1 but prints nothing, so only the first message
  // appears.
  EXPECT_EQ(kExitFailure, reportFailure(m.host, kTool, Failure::alreadyShown()));
  EXPECT_EQ("VORLA-TEST: cannot write A.IDX: Disk full\n", m.console.err);
  EXPECT_FALSE(Failure::none().failed());
  EXPECT_TRUE(Failure::alreadyShown().failed());
}

TEST(CheckDiskSpaceTest, EqualIsEnoughAndMessageLayout) {
  testing::MemoryHost m;
  m.fs.freeBytes = 1000;
  EXPECT_TRUE(checkDiskSpace(m.host, "/OUT.IDX", 1000, " required,"));
  EXPECT_EQ("", m.console.out);
  m.fs.freeBytes = 999;
  EXPECT_FALSE(checkDiskSpace(m.host, "/OUT.IDX", 1234567, " required,"));
  EXPECT_EQ(testing::crlf({"Not enough Disk Space to create /OUT.IDX!",
                           "%234,567 required,     999 free."}),
            m.console.out);
}

}  // namespace
}  // namespace vorla
