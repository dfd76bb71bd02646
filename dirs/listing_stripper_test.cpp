/*
 * Tests the listing stripper in memory and through files on a memory host. The in-memory tests
 * cover how the keep flag carries across line kinds, how line ends and odd bytes are read, and
 * that random input loses no line. The file tests compare the streamed file path against
 * stripListing, then check the derived DEL and BAK files, refused derived names, write and rename
 * failures, and a read-only or absent listing. Each file test gets a fresh MemoryHost, so the file
 * names left after a run are exactly what the strip left.
 */
#include "dirs/listing_stripper.h"

#include <gtest/gtest.h>

#include <set>

#include "core/command_line.h"
#include "core/text_file.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;
using testing::entry;

// Pads the name to 12 columns, then puts the size and date where a file line needs them; the "date
// off the columns" line in the tests shows that moving the date makes it an other line.
std::string fileLine(const std::string& name, const std::string& text) {
  std::string line = name;
  line.resize(12, ' ');
  return line + "    12345  01-27-94  " + text;
}

// Thirty blanks and a bar, used throughout as a continuation line.
const std::string kMore = "                              | more";

// The "group 0", "group 26" and "short extension" texts below name what each of these five held
// names is there to test.
std::string mainIndex() {
  return testing::buildSortedIndex(
      {entry("HELD.ZIP", 0), entry("1ST.ZIP", 0), entry("_UNDER.ZIP", 0),
       entry("ZED.ZIP", 0), entry("README.C", 0)},
      {"C:\\FILES\\"});
}

// A failure to add the index is reported through EXPECT_TRUE, but whatever was held is still
// returned, so later checks still run.
HeldNames indexesOf(const std::string& bytes) {
  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX", bytes);
  HeldNames held;
  std::string indexName;
  Failure failure;
  EXPECT_TRUE(addIndexByName(m.host, "MAIN", &held, &indexName, &failure));
  return held;
}

// Traced: the first continuation is kept because the flag starts true; the blank line and header
// after GONE.ZIP are kept, but the next continuation is still GONE's and is dropped; lower-case
// held.zip is not held; NODOT and the off-column line are other lines, so the last continuation
// follows README.C and is kept.
TEST(StripListingTest, KeepFlagAcrossLineKinds) {
  std::string listing = crlf({
      "Title of the area",
      kMore + " before any file line",
      fileLine("HELD.ZIP", "kept"),
      kMore + " of HELD",
      fileLine("GONE.ZIP", "dropped"),
      "",
      "A header between",
      kMore + " still GONE's",
      fileLine("held.zip", "lower case is not HELD"),
      kMore + " of held",
      fileLine("1ST.ZIP", "group 0"),
      fileLine("_UNDER.ZIP", "group 26"),
      fileLine("ZED.ZIP", "group 26"),
      fileLine("README.C", "short extension"),
      fileLine("NODOT", "no dot: other line"),
      "GONE2.ZIP       12345  1-27-94  date off the columns",
      kMore + " of 1-27-94 line follows README.C",
  });
  StrippedListing out = stripListing(listing, indexesOf(mainIndex()));
  EXPECT_EQ(crlf({"Title of the area", kMore + " before any file line",
                  fileLine("HELD.ZIP", "kept"), kMore + " of HELD", "",
                  "A header between", fileLine("1ST.ZIP", "group 0"),
                  fileLine("_UNDER.ZIP", "group 26"), fileLine("ZED.ZIP", "group 26"),
                  fileLine("README.C", "short extension"),
                  fileLine("NODOT", "no dot: other line"),
                  "GONE2.ZIP       12345  1-27-94  date off the columns",
                  kMore + " of 1-27-94 line follows README.C"}),
            out.kept);
  // The missing text is exactly the dropped lines in their listing order, each re-ended with CR
  // LF.
  EXPECT_EQ(crlf({fileLine("GONE.ZIP", "dropped"), kMore + " still GONE's",
                  fileLine("held.zip", "lower case is not HELD"), kMore + " of held"}),
            out.missing);
}

// Traced: LF and a lone CR each end a line; the Ctrl-Z ends the data, so the last GONE.ZIP line is
// never read, and the continuation after GONE.ZIP goes to missing with it.
TEST(StripListingTest, LineEndsAndBytesAsRead) {
  HeldNames indexes = indexesOf(mainIndex());
  std::string held = fileLine("HELD.ZIP", "x\x01\xe9");
  std::string gone = fileLine("GONE.ZIP", "y");
  // LF-only, lone CR and a last line without an end; Ctrl-Z ends the data.
  StrippedListing out = stripListing(
      held + "\n" + gone + "\r" + kMore + "\n" + held + "\x1a" + gone, indexes);
  EXPECT_EQ(crlf({held, held}), out.kept);
  EXPECT_EQ(crlf({gone, kMore}), out.missing);
  // Empty input has no lines at all, so not even a lone CR LF is written.
  EXPECT_EQ("", stripListing("", indexes).kept);
  // No index at all: every file line goes.
  EXPECT_EQ(crlf({"T"}), stripListing(crlf({"T", held}), {}).kept);
}

// Three hundred rounds of 400 bytes drawn from the characters that matter to classification; the
// only check is that kept plus missing is exactly as long as every line re-ended with CR LF, so no
// line is lost or doubled.
TEST(StripListingTest, RandomBytesLoseNoLine) {
  HeldNames indexes = indexesOf(mainIndex());
  const char alphabet[] = " .|-\0HELDZIPhz\t\r\n\x1a";
  uint32_t seed = 7;
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    for (int i = 0; i < 400; ++i) {
      // uint32_t arithmetic wraps modulo 2^32, and the index comes from bit 16 and above.
      seed = seed * 1103515245 + 12345;
      // sizeof counts the embedded NUL as well as the terminator; subtracting one drops only the
      // terminator, so the NUL stays a possible byte.
      bytes += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    StrippedListing out = stripListing(bytes, indexes);
    std::string all;
    for (const std::string& line : splitTextLines(bytes)) all += line + "\r\n";
    EXPECT_EQ(all.size(), out.kept.size() + out.missing.size());
  }
}

// The file is stripped in blocks of the lines that follow one another, a
// buffer at a time: the same lines as the whole listing split in memory,
// whatever their ends and wherever the buffer's edges fall.
TEST(StripListingTest, FileStrippedAsInMemory) {
  HeldNames indexes = indexesOf(mainIndex());
  const std::string pieces[] = {fileLine("HELD.ZIP", "x"), fileLine("GONE.ZIP", "y"), kMore,
                                "", "Area", std::string(" \0| odd", 7)};
  const char* const ends[] = {"\r\n", "\r\n", "\r", "\n", "\n\r"};
  uint32_t seed = 5;
  auto next = [&seed] { return seed = seed * 1103515245 + 12345, seed >> 16; };
  for (int round = 0; round < 8; ++round) {
    std::string bytes;
    while (bytes.size() < 150000) bytes += pieces[next() % 6] + ends[next() % 5];
    if (round % 2) bytes += pieces[0];  // a last line without an end
    testing::MemoryHost m;
    m.fs.addFile("pcb/files.dir", bytes);
    StripOptions options;
    options.writeMissing = true;
    // The DOS-style name resolves to the stored lower-case path; the DEL file is then written
    // beside it as pcb/FILES.DEL.
    ASSERT_FALSE(stripListingFile(m.host, "PCB\\FILES.DIR", options, indexes).failed());
    StrippedListing expected = stripListing(bytes, indexes);
    EXPECT_EQ(expected.kept, m.fs.contents("pcb/files.dir")) << round;
    EXPECT_EQ(expected.missing, m.fs.contents("pcb/FILES.DEL")) << round;
  }
}

// Each test gets one listing with a header, one held file, one gone file and its continuation;
// kept and missing are the two halves it must split into.
class StripFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.fs.addFile("pcb/files.dir", listing);
    indexes = indexesOf(mainIndex());
  }
  Failure strip(const std::string& name, bool missing, bool backup) {
    StripOptions options;
    options.writeMissing = missing;
    options.keepBackup = backup;
    return stripListingFile(m.host, name, options, indexes);
  }

  testing::MemoryHost m;
  HeldNames indexes;
  std::string listing =
      crlf({"Area", fileLine("HELD.ZIP", "a"), fileLine("GONE.ZIP", "b"), kMore});
  std::string kept = crlf({"Area", fileLine("HELD.ZIP", "a")});
  std::string missing = crlf({fileLine("GONE.ZIP", "b"), kMore});
};

// A run without switches leaves no working, DEL or BAK file behind and prints nothing.
TEST_F(StripFileTest, PlainRunLeavesOnlyTheListing) {
  EXPECT_FALSE(strip("PCB\\FILES.DIR", false, false).failed());
  EXPECT_EQ(kept, m.fs.contents("pcb/files.dir"));
  EXPECT_EQ((std::set<std::string>{"pcb/files.dir"}), m.fs.fileNames());
  EXPECT_EQ("", m.console.out + m.console.err);
}

TEST_F(StripFileTest, MissingFilesAndBackup) {
  EXPECT_FALSE(strip("PCB\\FILES.DIR", true, true).failed());
  EXPECT_EQ(kept, m.fs.contents("pcb/files.dir"));
  EXPECT_EQ(missing, m.fs.contents("pcb/FILES.DEL"));
  EXPECT_EQ(listing, m.fs.contents("pcb/FILES.BAK"));
  // Exactly the listing, its DEL file and its BAK file.
  EXPECT_EQ(3u, m.fs.fileNames().size());

  // Again: nothing missing now gives an empty DEL file; the old backup is
  // replaced by the listing as it was before this run.
  EXPECT_FALSE(strip("pcb/FILES.DIR", true, true).failed());
  EXPECT_EQ("", m.fs.contents("pcb/FILES.DEL"));
  EXPECT_EQ(kept, m.fs.contents("pcb/FILES.BAK"));
  EXPECT_EQ(kept, m.fs.contents("pcb/files.dir"));
}

// With no extension, the derived names get theirs added: DIR1.DEL and DIR1.BAK.
TEST_F(StripFileTest, ListingWithoutExtension) {
  m.fs.addFile("DIR1", listing);
  EXPECT_FALSE(strip("DIR1", true, true).failed());
  EXPECT_EQ(missing, m.fs.contents("DIR1.DEL"));
  EXPECT_EQ(listing, m.fs.contents("DIR1.BAK"));
  EXPECT_EQ(kept, m.fs.contents("DIR1"));
}

// Each case stores the listing under a name that its own derived name resolves to; "files.del"
// shows that the match ignores case.
TEST_F(StripFileTest, DerivedNameThatIsTheListingIsRefused) {
  struct Case {
    std::string file;
    bool missing, backup;
    std::string reason;
  } cases[] = {
      {"FILES.$$$", false, false, "its working name FILES.$$$"},
      {"files.del", true, false, "its missing-files name FILES.DEL"},
      {"FILES.BAK", false, true, "its backup name FILES.BAK"},
  };
  for (const Case& c : cases) {
    testing::MemoryHost h;
    h.fs.addFile(c.file, listing);
    StripOptions options{c.missing, c.backup};
    std::string name = upperCaseAscii(c.file);
    EXPECT_EQ("cannot strip " + name + ": " + c.reason + " is the listing itself",
              stripListingFile(h.host, name, options, indexes).text());
    // A refused listing is not touched and nothing else is created.
    EXPECT_EQ(listing, h.fs.contents(c.file));
    EXPECT_EQ(1u, h.fs.fileNames().size());
  }
  // The same names without the switch that derives them are stripped.
  m.fs.addFile("FILES.DEL", listing);
  // Without /M, FILES.DEL derives no DEL name, and its backup name FILES.BAK is a different file,
  // so it is stripped.
  EXPECT_FALSE(strip("FILES.DEL", false, true).failed());
  EXPECT_EQ(kept, m.fs.contents("FILES.DEL"));
}

TEST_F(StripFileTest, FailuresLeaveTheListingWhole) {
  // The backup is begun and filled first, so it is the first file whose write fails.
  m.fs.failWritesAfter = 10;
  EXPECT_EQ("cannot write PCB\\FILES.BAK: No space left on device",
            strip("PCB\\FILES.DIR", true, true).text());
  EXPECT_EQ(listing, m.fs.contents("pcb/files.dir"));
  EXPECT_EQ((std::set<std::string>{"pcb/files.dir"}), m.fs.fileNames());

  m.fs.failWritesAfter = -1;
  m.fs.failRenames = true;
  // With no backup, the DEL file is the first committed, so its rename fails first; the listing is
  // committed last and stays whole, and no temporary file remains.
  EXPECT_EQ(0u, strip("PCB\\FILES.DIR", true, false).text().find("cannot replace PCB\\FILES.DEL: "));
  EXPECT_EQ(listing, m.fs.contents("pcb/files.dir"));
  EXPECT_EQ((std::set<std::string>{"pcb/files.dir"}), m.fs.fileNames());
}

TEST_F(StripFileTest, ReadOnlyListingIsLeftAlone) {
  // The read-write open test fails before any file is begun, so nothing is created.
  m.fs.setReadOnly("pcb/files.dir", true);
  EXPECT_EQ("cannot write PCB\\FILES.DIR: Permission denied",
            strip("PCB\\FILES.DIR", true, true).text());
  EXPECT_EQ(listing, m.fs.contents("pcb/files.dir"));
  EXPECT_EQ((std::set<std::string>{"pcb/files.dir"}), m.fs.fileNames());
}

TEST_F(StripFileTest, ListingThatIsNotThere) {
  // shown means the "not found!" line is already on the console.
  EXPECT_TRUE(strip("PCB\\NONE.DIR", true, true).shown);
  EXPECT_EQ("\"PCB\\NONE.DIR\" not found!\r\n", m.console.out);
  EXPECT_EQ((std::set<std::string>{"pcb/files.dir"}), m.fs.fileNames());
}

}  // namespace
}  // namespace vorla
