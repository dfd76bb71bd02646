#include "core/text_file.h"

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"

namespace vorla {
namespace {

using Lines = std::vector<std::string>;

TEST(TextLinesTest, EveryLineEndAndCtrlZ) {
  EXPECT_EQ((Lines{"a", "b", "c", "", "d"}), splitTextLines("a\r\nb\rc\n\r\nd"));
  EXPECT_EQ((Lines{"a", "b"}), splitTextLines("a\r\nb\x1a\r\nignored"));
  EXPECT_EQ((Lines{"a", ""}), splitTextLines("a\n\n"));
  EXPECT_EQ(Lines{}, splitTextLines(""));
  EXPECT_EQ(Lines{}, splitTextLines("\x1a" "a"));
}

TEST(TextLinesTest, ReaderGivesTheLinesOfSplitTextLines) {
  // Read in 64 KiB pieces: a CR LF, a lone CR and a Ctrl-Z at a piece's
  // edge, and a last line without an end.
  std::string big(65535, 'x');
  // Lines of every length up to 40 with every kind of end, over several
  // pieces, so ends fall at every place of a 16-byte search step.
  std::string mixed;
  const char* const ends[] = {"\r\n", "\r", "\n", "\n\r"};
  for (int k = 0; mixed.size() < 200000; ++k)
    mixed += std::string(static_cast<size_t>(k % 41), static_cast<char>('a' + k % 26)) + ends[k % 4];
  const std::string cases[] = {
      mixed, mixed.substr(0, 65537),
      "a\r\nb\rc\n\r\nd", "a\r\nb\x1a\r\nignored", "a\n\n", "", "\x1a" "a",
      big + "\r\nnext\r\n", big + "\rnext", big + "\x1a" + "gone",
      big + "x\nlast" + std::string(70000, 'y')};
  for (const std::string& bytes : cases) {
    MemoryFileSystem fs;
    fs.addFile("/t", bytes);
    SystemError err;
    std::unique_ptr<File> file = fs.open("/t", OpenMode::kRead, &err);
    ASSERT_TRUE(file);
    TextLineReader reader(*file);
    Lines lines;
    std::string_view line;
    while (reader.next(&line)) lines.emplace_back(line);
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(splitTextLines(bytes), lines) << bytes.size();

    // The same lines a buffer at a time.
    std::unique_ptr<File> again = fs.open("/t", OpenMode::kRead, &err);
    TextLineReader batches(*again);
    Lines batched;
    std::vector<std::string_view> some;
    while (batches.nextLines(&some)) {
      EXPECT_FALSE(some.empty());
      batched.insert(batched.end(), some.begin(), some.end());
    }
    EXPECT_TRUE(batches.ok());
    EXPECT_EQ(lines, batched) << bytes.size();

    // A few lines at a time, and between them whole lines taken in place
    // from the bytes held, as a caller that finds their ends itself.
    std::unique_ptr<File> third = fs.open("/t", OpenMode::kRead, &err);
    TextLineReader mixedReads(*third);
    Lines taken;
    for (;;) {
      for (int k = 0; k < 2; ++k) {
        std::string_view held = mixedReads.held();
        size_t end = held.find_first_of("\r\n");
        // An end not held, or a CR that may be half of a CR LF, is left.
        if (end == std::string_view::npos ||
            (held[end] == '\r' && end + 1 == held.size() && !mixedReads.heldToEnd()))
          break;
        taken.emplace_back(held.substr(0, end));
        size_t after = end + 1;
        if (held[end] == '\r' && after < held.size() && held[after] == '\n') ++after;
        mixedReads.skipHeld(after);
      }
      if (!mixedReads.nextLines(&some, 3)) break;
      EXPECT_GE(3u, some.size());
      taken.insert(taken.end(), some.begin(), some.end());
    }
    EXPECT_TRUE(mixedReads.ok());
    EXPECT_EQ(lines, taken) << bytes.size();
  }
}

TEST(ItemReaderTest, DiscListItems) {
  ItemReader r("3, DEFG\r\n\"Disc, One\" ,D1.IDX ,PROBE\nTwo,  b c ,\r\n\x1azz");
  EXPECT_EQ(3, r.nextNumber());
  EXPECT_EQ("DEFG", r.nextItem());
  EXPECT_EQ("Disc, One", r.nextItem());
  EXPECT_EQ("D1.IDX ", r.nextItem());  // blanks before the comma stay
  EXPECT_EQ("PROBE", r.nextItem());
  EXPECT_EQ("Two", r.nextItem());
  EXPECT_EQ("b c ", r.nextItem());
  EXPECT_EQ("", r.nextItem());
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ("", r.nextItem());  // past the end, and Ctrl-Z ended the data
  EXPECT_EQ(0, r.nextNumber());
}

TEST(ItemReaderTest, UnclosedQuoteAndNumberEndingAtBlank) {
  ItemReader r("-12 x\r\"open");
  EXPECT_EQ(-12, r.nextNumber());
  EXPECT_EQ("x", r.nextItem());
  EXPECT_EQ("open", r.nextItem());
  EXPECT_TRUE(r.atEnd());
}

TEST(ItemReaderTest, QuotedNumberLosesItsQuotesFirst) {
  ItemReader r("\"2\", DHEEE\r\n\" 7 x\" ,\"\"\n\"-3\"");
  EXPECT_EQ(2, r.nextNumber());
  EXPECT_EQ("DHEEE", r.nextItem());
  EXPECT_EQ(7, r.nextNumber());  // numeric rule on " 7 x"
  EXPECT_EQ(0, r.nextNumber());  // "" holds no digits
  EXPECT_EQ(-3, r.nextNumber());
  EXPECT_TRUE(r.atEnd());
}

TEST(ItemReaderTest, SkipLineDropsTheRestOfTheLine) {
  ItemReader r("2,DE\r\nskip, me\rand me\nA,B\r\n");
  EXPECT_EQ(2, r.nextNumber());
  EXPECT_EQ("DE", r.nextItem());  // its line end is consumed with it
  r.skipLine();                   // "skip, me" and the lone CR
  EXPECT_EQ("and me", r.nextItem());
  EXPECT_EQ("A", r.nextItem());
  r.skipLine();  // "B" and its CR LF
  r.skipLine();  // past the end
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ("", r.nextItem());
}

}  // namespace
}  // namespace vorla
