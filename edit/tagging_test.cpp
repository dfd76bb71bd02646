// The tag menu's six operations on small indexes in memory: which entries
// end up tagged, the counts kept with them, and the screen they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/console_format.h"
#include "core/report_line.h"
#include "core/text_file.h"
#include "edit/editor_test_fixture.h"
#include "edit/tag_imports.h"
#include "edit/tagging.h"
#include "core/index_file.h"

namespace vorla {
namespace {

using testing::EditorOnIndex;
using testing::entry;
using testing::packName;
using Tags = std::vector<uint32_t>;

const std::vector<std::string> kThreePaths = {"C:\\FILES\\", "C:\\CDROM\\", "D:\\GAMES\\"};

TEST(TagDuplicatesTest, GroupsByExactAndCloseMatch) {
  // Sorted: 0 AAA, 1-3 FOO.ZIP in paths 0, 1, 2, 4 ZAP.
  std::string foo = testing::buildSortedIndex(
      {entry("AAA.ZIP", 0), entry("FOO.ZIP", 1), entry("FOO.ZIP", 0), entry("FOO.ZIP", 2),
       entry("ZAP.ZIP", 0)},
      kThreePaths);
  // DOOM11, DOOM12, DOOM13 at the end of the index.
  std::string doom = testing::buildSortedIndex(
      {entry("ABC.ZIP", 0), entry("DOOM11.ZIP", 0), entry("DOOM12.ZIP", 1),
       entry("DOOM13.ZIP", 0)},
      kThreePaths);
  // A close-match group ended by a name of the same stem that is no match.
  std::string middle = testing::buildSortedIndex(
      {entry("DOOM11.ZIP", 0), entry("DOOM12.ZIP", 1), entry("DOOMX.ZIP", 0),
       entry("ZZZ.ZIP", 2), entry("ZZZ.ARJ", 2)},
      kThreePaths);
  struct Case {
    const char* what;
    const std::string& index;
    bool tagFirst, closeMatch;
    Tags tags;
    std::vector<int32_t> perPath;
  };
  const Case cases[] = {
      {"exact", foo, false, false, {2, 3}, {0, 1, 1}},
      {"exact, tag first", foo, true, false, {1, 2, 3}, {1, 1, 1}},
      {"close", doom, false, true, {1, 2}, {1, 1, 0}},
      {"close, tag first", doom, true, true, {1, 2}, {1, 1, 0}},
      {"close, group in the middle", middle, false, true, {0, 3}, {1, 0, 1}},
      {"exact, nothing twice", doom, true, false, {}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorOnIndex e(c.index);
    e.editor.state.tagFirst = c.tagFirst;
    e.editor.state.closeMatch = c.closeMatch;
    e.operation(1);
    EXPECT_EQ(c.tags, e.tagged());
    EXPECT_EQ(c.perPath, e.editor.state.model.pathTagCounts);
    e.expectCountsInStep();
    EXPECT_EQ("Tagging Duplicate Files", rowText(e.now(), 11));
    EXPECT_EQ(std::string(23, 'g'), rowColours(e.now(), 11));
    EXPECT_EQ(std::string(16, 'y'), rowColours(e.now(), 12));
    EXPECT_FALSE(e.failure.failed());
  }

  // The progress line: entries seen and tagged; tags set before stay.
  EditorOnIndex e(foo);
  e.tag(4);
  e.operation(1);
  EXPECT_EQ("      5        3", rowText(e.now(), 12));
  EXPECT_EQ((Tags{2, 3, 4}), e.tagged());
  EXPECT_EQ("3     ", e.editor.state.taggedText);
}

// A long pass shows its screen about 30 times a second, and the progress
// line it shows is that of the entry it has reached.
TEST(TagDuplicatesTest, ALongPassShowsItsProgressAsItGoes) {
  struct ProgressBackend : ScriptBackend {
    void show(const ScreenImage& image) override {
      ScriptBackend::show(image);
      rows.push_back(rowText(image, 12));
    }
    std::vector<std::string> rows;
  };
  std::vector<FileEntry> records;
  for (int n = 0; n < 20000; ++n) records.push_back(entry("F" + std::to_string(n / 2), 0));
  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX", testing::buildSortedIndex(records, kThreePaths));
  ProgressBackend backend;
  Screen screen(backend);
  int64_t now = 0;
  screen.setClock([&now] { return now += 1; });  // a millisecond a look
  Editor editor(m.host, screen);
  editor.state.model.indexName = "MAIN.IDX";
  ASSERT_FALSE(loadIndex(editor).failed());
  ASSERT_FALSE(runTagOperation(editor, 1).failed());
  EXPECT_EQ(10000, editor.state.model.taggedCount);

  // Each name twice: after entry n (from 1) n / 2 are tagged.
  auto progress = [](int64_t seen) {
    return formatCount(seen, 7) + "  " + formatCount(seen / 2, 7);
  };
  EXPECT_GT(backend.rows.size(), 3u);
  EXPECT_LT(backend.rows.size(), 100u);
  int64_t last = 0;
  for (const std::string& row : backend.rows) {
    std::string digits;
    for (char c : row.substr(0, 7))
      if (c >= '0' && c <= '9') digits += c;
    int64_t seen = std::stoll(digits);
    EXPECT_GT(seen, last);
    EXPECT_EQ(progress(seen), row);
    last = seen;
  }
  EXPECT_EQ(progress(20000), rowText(screen.image(), 12));
}

TEST(TagDuplicatesByIndexTest, EachEntryOfTheSecondIndexServesOnce) {
  // MAIN: 0 A, 1 B (path 0), 2 B (path 1), 3 DOOM12, 4 Z.
  std::string main = testing::buildSortedIndex(
      {entry("A.ZIP", 0), entry("B.ZIP", 0), entry("B.ZIP", 1), entry("DOOM12.ZIP", 0),
       entry("Z.ZIP", 1)},
      kThreePaths);
  std::string second = testing::buildSortedIndex(
      {entry("B.ZIP", 0), entry("DOOM13.ZIP", 0), entry("Q.ZIP", 0), entry("Z.ZIP", 0)},
      {"E:\\"});
  for (bool close : {false, true}) {
    SCOPED_TRACE(close ? "close" : "exact");
    EditorOnIndex e(main);
    e.m.fs.addFile("SECOND.IDX", second);
    e.editor.state.closeMatch = close;
    e.codes({kKeyDown, kKeyEnter});
    e.operation(2);
    EXPECT_EQ(close ? Tags({1, 3, 4}) : Tags({1, 4}), e.tagged());
    e.expectCountsInStep();
    EXPECT_EQ("      2 file(s) found", rowText(e.script.atKey(0), 7));
    EXPECT_EQ("Tagging Duplicate Files in SECOND.IDX", rowText(e.now(), 11));
    EXPECT_EQ("", rowText(e.now(), 24));  // the chooser's legend is gone
    // Its header went to column 1 of the letter table.
    EXPECT_EQ(4, e.editor.state.secondBounds[27]);
  }

  // Esc in the chooser tags nothing.
  EditorOnIndex e(main);
  e.m.fs.addFile("SECOND.IDX", second);
  e.codes({kKeyEsc});
  e.operation(2);
  EXPECT_EQ(Tags{}, e.tagged());
  EXPECT_FALSE(e.failure.failed());
}

std::string specIndex() {
  // 0 BAR.ZIP, 1 FOO (no extension), 2 FOO.TXT, 3 FOO.ZIP path 0,
  // 4 FOO.ZIP path 1, 5 ZED.ZIP path 2.
  return testing::buildSortedIndex({entry("FOO.ZIP", 1), entry("FOO.ZIP", 0), entry("FOO", 0),
                                    entry("FOO.TXT", 2), entry("BAR.ZIP", 0),
                                    entry("ZED.ZIP", 2)},
                                   kThreePaths);
}

TEST(TagByFileSpecTest, SpecsExactAndWild) {
  struct Case {
    const char* typed;
    const char* shown;
    Tags tags;
  };
  const Case cases[] = {
      {"\r", "Tagging Files matching: ????????.???", {0, 1, 2, 3, 4, 5}},
      {"foo\r", "Tagging Files matching: FOO     .???", {1, 2, 3, 4}},
      {"*.ZIP\r", "Tagging Files matching: ????????.ZIP", {0, 3, 4, 5}},
      {"FOO.ZIP\r", "Tagging Files matching: FOO     .ZIP", {3}},  // listed twice: one
      {"FOO.\r", "Tagging Files matching: FOO     .", {1}},
      {"NONE.ZIP\r", "Tagging Files matching: NONE    .ZIP", {}},
      {"?ED.*\r", "Tagging Files matching: ?ED     .???", {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EditorOnIndex e(specIndex());
    e.keys(c.typed);
    e.operation(3);
    EXPECT_EQ(c.tags, e.tagged());
    e.expectCountsInStep();
    EXPECT_EQ(c.shown, rowText(e.now(), 11));
    EXPECT_EQ("Enter FileSpec: ░░░░░░░░░░░░", rowText(e.script.atKey(0), 9));
    EXPECT_EQ(std::string(16, 'g'), rowColours(e.script.atKey(0), 9).substr(0, 16));
  }

  // Esc abandons; the text typed is offered again next time.
  EditorOnIndex e(specIndex());
  e.keys("ZED.ZIP\x1b");
  e.operation(3);
  EXPECT_EQ(Tags{}, e.tagged());
  e.keys("\r");
  e.operation(3);
  EXPECT_EQ(Tags{5}, e.tagged());
  EXPECT_EQ("Enter FileSpec: ZED.ZIP░░░░░", rowText(e.script.atKey(8), 9));
}

TEST(TagByFileSpecTest, EscStopsAScanAndIsTaken) {
  std::vector<FileEntry> records;
  for (int n = 0; n < 300; ++n) records.push_back(entry("F" + std::to_string(1000 + n), 0));
  EditorOnIndex e(testing::buildSortedIndex(records, {"C:\\"}));
  e.keys("*.*\r\x1b");
  e.operation(3);
  EXPECT_EQ(Tags{0}, e.tagged());
  EXPECT_EQ(0u, e.script.keysLeft());  // the file list will not see it
}

TEST(TagMatchingTest, BisectionFindsEveryNameAndOnlyInItsPath) {
  std::vector<FileEntry> records;
  for (int n = 0; n < 97; ++n) {
    std::string name = std::string(1, static_cast<char>('A' + n % 26)) + std::to_string(n);
    records.push_back(entry(name + ".ZIP", static_cast<uint16_t>(n % 3)));
  }
  std::string bytes = testing::buildSortedIndex(records, kThreePaths);
  EditorOnIndex e(bytes);
  SystemError err;
  auto index = e.m.fs.open("MAIN.IDX", OpenMode::kRead, &err);
  ASSERT_TRUE(index);
  std::vector<FileEntry> sorted;
  ASSERT_TRUE(readRecords(*index, 0, 97, &sorted, &err));
  for (uint32_t n = 0; n < sorted.size(); ++n) {
    std::string fileSpec = displayName(sorted[n].name);
    int32_t path = sorted[n].pathNumber;
    ASSERT_FALSE(tagMatching(e.editor, *index, fileSpec, (path + 1) % 3).failed());
    EXPECT_FALSE(e.editor.state.model.tags.test(n)) << fileSpec;
    ASSERT_FALSE(tagMatching(e.editor, *index, fileSpec, path).failed());
    EXPECT_TRUE(e.editor.state.model.tags.test(n)) << fileSpec;
  }
  EXPECT_EQ(97, e.editor.state.model.taggedCount);
  e.expectCountsInStep();
}

TEST(TagByPathNumberTest, RangesChecksAndBeeps) {
  // 0 A path 0, 1 B path 1, 2 C path 2, 3 D path 0, 4 E path 2.
  std::string index = testing::buildSortedIndex(
      {entry("A", 0), entry("B", 1), entry("C", 2), entry("D", 0), entry("E", 2)}, kThreePaths);
  struct Case {
    const char* typed;
    const char* shown;
    Tags tags;
    size_t beeps;
  };
  const Case cases[] = {
      {"1\r1\r", "Tagging Files in Paths: 1 - 1", {0, 3}, 0},
      {"2\r3\r", "Tagging Files in Paths: 2 - 3", {1, 2, 4}, 0},
      {"3\r1\r", "Tagging Files in Paths: 3 - 1", {}, 0},
      {"0\r4\rX\r3\r9\r\r2\r", "Tagging Files in Paths: 3 - 2", {}, 5},
      {"\x1b", "", {}, 0},
      {"1\r\x1b", "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EditorOnIndex e(index);
    e.keys(c.typed);
    e.operation(4);
    EXPECT_EQ(c.tags, e.tagged());
    EXPECT_EQ(c.shown, rowText(e.now(), 11));
    EXPECT_EQ(c.beeps, e.script.beeps.size());
    EXPECT_EQ("From Path Number: ░░░░░ to Path Number:", rowText(e.script.atKey(0), 9));
    e.expectCountsInStep();
  }
}

// Path numbers up to the 32,768 paths an index can hold can be typed.
TEST(TagByPathNumberTest, FiveDigitPathNumbers) {
  std::vector<std::string> paths;
  for (int i = 0; i < 10001; ++i) paths.push_back("C:\\P" + std::to_string(i) + "\\");
  EditorOnIndex e(testing::buildSortedIndex({entry("A", 0), entry("B", 10000)}, paths));
  e.keys("10001\r10001\r");
  e.operation(4);
  EXPECT_EQ(Tags{1}, e.tagged());
  EXPECT_EQ("Tagging Files in Paths: 10001 - 10001", rowText(e.now(), 11));
  EXPECT_EQ("From Path Number: 10001 to Path Number: 10001", rowText(e.now(), 9));
  EXPECT_TRUE(e.script.beeps.empty());
}

// A long import shows its screen about 30 times a second, not at every line.
TEST(TagByFileListTest, ALongImportShowsTheScreenSeldom) {
  EditorOnIndex e(specIndex());
  std::string list;
  for (int i = 0; i < 5000; ++i) list += (i % 2 ? "ZED.ZIP\r\n" : "F*.ZIP\r\n");
  e.m.fs.addFile("LIST.TXT", list);
  int64_t now = 0;
  e.screen.setClock([&now] { return now += 1; });  // a millisecond a look
  e.keys("LIST.TXT\r");
  e.operation(5);
  EXPECT_EQ((Tags{3, 4, 5}), e.tagged());
  // The clock moves a millisecond whenever the screen looks at it.
  EXPECT_LT(e.script.shows, 400u);
  EXPECT_GT(e.script.shows, 10u);
}

TEST(TagByFileListTest, LinesOfAFileList) {
  struct Case {
    const char* what;
    std::string list;
    Tags tags;
  };
  const Case cases[] = {
      {"full path", "C:\\FILES\\BAR.ZIP\r\n", {0}},
      {"full path, second of a name", "C:\\CDROM\\FOO.ZIP\r\n", {4}},
      {"a path of the index alone", "C:\\FILES\\\r\n", {0, 1, 3}},
      {"a path the index lacks", "C:\\NOWHERE\\FOO.ZIP\r\n", {}},
      {"bare name, text after it", "ZED.ZIP  a game\n", {5}},
      {"lower case", "foo.zip\r\n", {}},
      {"empty and blank lines name nothing", "FOO.TXT\r\n\r\n   \r\n\n", {2}},
      {"LF ends, end-of-file byte", "FOO.TXT\nBAR.ZIP\x1aZED.ZIP\n", {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorOnIndex e(specIndex());
    e.m.fs.addFile("list.txt", c.list);
    e.keys("list.txt\r");
    e.operation(5);
    EXPECT_EQ(c.tags, e.tagged());
    e.expectCountsInStep();
    EXPECT_FALSE(e.failure.failed());
  }
}

// The lines as one list imported by item 5 (a file list) or item 6 (a
// report).
void importWhole(EditorOnIndex& whole, const std::vector<std::string>& lines, bool report) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  whole.m.fs.addFile("LIST.TXT", text);
  whole.keys("LIST.TXT\r");
  whole.operation(report ? 6 : 5);
}

// Each line looked up alone, as an import is held to; the title of each
// shown as the import shows it.
void tagEachAlone(EditorOnIndex& alone, const std::vector<std::string>& lines, bool report) {
  SystemError err;
  auto index = alone.m.fs.open("MAIN.IDX", OpenMode::kRead, &err);
  ASSERT_TRUE(index);
  for (const std::string& line : lines) {
    ImportLookup lookup(alone.editor.state, *index);
    Failure failure = report ? tagReportLine(alone.editor, lookup, line)
                             : tagFileListLine(alone.editor, lookup, line);
    ASSERT_FALSE(failure.failed());
    if (!lookup.title().empty()) showMatchingTitle(alone.editor.screen, lookup.title());
  }
}

// An import keeps the index's records and its paths for all its lines and
// goes on from the name found last: whatever the order of the lines, in a
// sorted index and in one out of order, it tags what each line tags alone.
TEST(TagByFileListTest, AnImportTagsWhatEachLineTagsAlone) {
  std::minstd_rand random(7);
  // Path 2 repeats path 0: lines naming it mean path 0.
  const std::vector<std::string> paths = {"C:\\A\\", "C:\\B\\", "C:\\A\\", "D:\\"};
  for (bool sorted : {true, false}) {
    std::vector<FileEntry> records;
    for (int n = 0; n < 300; ++n) {
      std::string name = std::string(1, "ABZ_0"[random() % 5]) + std::to_string(random() % 30);
      records.push_back(entry(name + ".ZIP", static_cast<uint16_t>(random() % paths.size())));
    }
    std::stable_sort(records.begin(), records.end(), recordLess);
    if (!sorted)
      for (int n = 0; n < 40; ++n) std::swap(records[random() % 300], records[random() % 300]);
    std::string bytes = testing::buildIndex(records, paths);

    std::vector<std::string> lines;
    for (const FileEntry& r : records) {
      std::string name = displayName(r.name);
      name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
      lines.push_back(paths[r.pathNumber] + name);
      lines.push_back(name);
    }
    lines.push_back("C:\\A\\NOSUCH.ZIP");
    lines.push_back("E:\\B1.ZIP");
    for (int order = 0; order < 3; ++order) {
      SCOPED_TRACE(std::string(sorted ? "sorted" : "out of order") + ", order " +
                   std::to_string(order));
      if (order == 1) std::reverse(lines.begin(), lines.end());
      if (order == 2) std::shuffle(lines.begin(), lines.end(), random);
      EditorOnIndex whole(bytes);
      importWhole(whole, lines, false);
      whole.expectCountsInStep();
      EditorOnIndex alone(bytes);
      ASSERT_NO_FATAL_FAILURE(tagEachAlone(alone, lines, false));
      EXPECT_EQ(alone.tagged(), whole.tagged());
      EXPECT_LT(100u, whole.tagged().size());
    }
  }
}

// An import walks the index in step with a list that follows it; whatever
// the list, it tags what each of its lines tags alone, and leaves the same
// title and progress on the screen. The traps: a path text held twice (a
// line names the first), a path without a "\" at its end or longer than a
// report's field, an entry listed twice in one path, a name without an
// extension (the list writes a mask), names holding bytes that packing
// treats apart, path numbers beyond the table, a letter group whose start
// is off, bare names and masks, lines out of order, an index out of order.
TEST(TagImportTest, TheWalkTagsWhatEachLineTagsAlone) {
  const std::string longPath = "C:\\" + std::string(58, 'P') + "\\";
  const std::vector<std::string> paths = {
      "C:\\A\\", "C:\\B\\", "C:\\A\\", "D:\\", "C:\\NOEND", std::string("C:\\B\\ \0", 7),
      longPath};
  auto odd = [](const char* elevenBytes, uint16_t pathNo) {
    return FileEntry{packedNameFrom(std::string(elevenBytes, kPackedNameSize)), pathNo};
  };
  std::vector<FileEntry> records = {
      entry("FOO.ZIP", 0), entry("FOO.ZIP", 0), entry("FOO.ZIP", 1), entry("FOO.ZIP", 2),
      entry("FOO.ZIP", 5), entry("FOO.ZIP", 3), entry("BAR.TXT", 2), entry("BAR.TXT", 3),
      entry("README", 0), entry("README.1ST", 0), entry("README.1ST", 1), entry("ZED.ZIP", 4),
      entry("LONG.ZIP", 6), entry("LONGER.ZIP", 6), entry("NOPATH.ZIP", 40),
      entry("NEG.ZIP", 0xFFFF), entry("_UNDER.ZIP", 1), entry("0DIGIT.A", 3),
      entry("~TILDE.ZIP", 0), entry("FULLNAME.EXT", 1), entry("F.Z", 1), entry("low.zip", 0),
      odd("W?LD    ZIP", 1), odd("ST*R    ZIP", 1), odd("A.B     ZIP", 0),
      odd("NUL\0    ZI\0", 0), odd("        ZIP", 0), odd("SP CE   Z P", 1),
      odd("BACK\\   ZIP", 0), odd("DOT     Z.P", 0), odd("CTL\x01    ZIP", 1),
      odd("TAB\t    ZIP", 0)};
  for (int n = 0; n < 40; ++n)
    records.push_back(entry("G" + std::to_string(n % 13) + ".ZIP", static_cast<uint16_t>(n % 4)));
  for (int n = 0; n < 3; ++n) records.push_back(entry("DUP.ZIP", 0));
  std::stable_sort(records.begin(), records.end(), recordLess);
  // In name order, but not in path order: the same name and path twice
  // with another path between.
  auto dup = std::find(records.begin(), records.end(), entry("DUP.ZIP", 0));
  dup[1].pathNumber = 1;

  std::string sorted = testing::buildIndex(records, paths);
  std::string groupOff = sorted;
  ++groupOff[2 + 2 * ('F' - 'A')];  // the first entry of F lies in group E
  std::vector<FileEntry> shuffled = records;
  std::minstd_rand random(11);
  for (int n = 0; n < 6; ++n) std::swap(shuffled[random() % 73], shuffled[random() % 73]);
  const std::pair<const char*, std::string> indexes[] = {
      {"sorted", sorted}, {"a group's start off", groupOff},
      {"out of order", testing::buildIndex(shuffled, paths)}};

  // The entries of an index as a file list and as a report write them.
  auto listLine = [&](const FileEntry& r) {
    std::string name(r.name.begin(), r.name.end());
    std::string base = name.substr(0, 8), ext = name.substr(8);
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    uint32_t p = static_cast<uint16_t>(r.pathNumber);
    return (p < paths.size() ? pathText(pathEntryFrom(paths[p])) : "") + base +
           (ext.empty() ? "" : "." + ext);
  };
  auto reportOf = [&](const FileEntry& r, uint32_t n, const std::string& label) {
    uint32_t p = static_cast<uint16_t>(r.pathNumber);
    std::string path = p < paths.size() ? pathText(pathEntryFrom(paths[p])) : "";
    return reportLine(label, n + 1, r.name, path);
  };

  for (const auto& [what, bytes] : indexes) {
    std::vector<FileEntry> stored;
    for (uint32_t n = 0; n < records.size(); ++n)
      stored.push_back(decodeFileEntry(reinterpret_cast<const uint8_t*>(bytes.data()) +
                                       recordOffset(n)));
    for (bool report : {false, true}) {
      auto lineOf = [&](uint32_t n) {
        return report ? reportOf(stored[n], n, "MAIN.IDX") : listLine(stored[n]);
      };
      // The second DUP first: the walk then meets the third before the
      // first entry of its path is tagged.
      uint32_t dupAt = static_cast<uint32_t>(dup - records.begin());
      const std::vector<std::string> dupLines = {lineOf(dupAt + 1), lineOf(dupAt)};
      std::vector<std::string> inOrder, twice, mixed = dupLines;
      for (uint32_t n = 0; n < stored.size(); ++n) {
        std::string line = lineOf(n);
        inOrder.push_back(line);
        twice.insert(twice.end(), {line, line});
        mixed.push_back(line);
        if (n % 3 == 0 && report) {
          mixed.push_back(reportOf(stored[n], n, "OTHER.IDX"));
          mixed.push_back(std::string("MAIN.IDX\0\0\0\0", 12) + line.substr(12));
          mixed.push_back(line + " ");
        } else if (n % 3 == 0) {
          std::string name = line.substr(line.rfind('\\') + 1);
          mixed.insert(mixed.end(), {name, "", "   ", line + " ", "C:\\A\\F*.*", "*.ZIP"});
        }
      }
      std::vector<std::string> reversed(inOrder.rbegin(), inOrder.rend());
      std::vector<std::string> scrambled = inOrder;
      std::shuffle(scrambled.begin(), scrambled.end(), random);
      const std::pair<const char*, const std::vector<std::string>&> lists[] = {
          {"in order", inOrder}, {"each twice", twice}, {"with others between", mixed},
          {"reversed", reversed}, {"shuffled", scrambled}, {"DUP in two paths", dupLines}};
      for (const auto& [order, lines] : lists) {
        SCOPED_TRACE(std::string(what) + (report ? ", report " : ", file list ") + order);
        EditorOnIndex whole(bytes);
        importWhole(whole, lines, report);
        EXPECT_FALSE(whole.failure.failed());
        EditorOnIndex alone(bytes);
        ASSERT_NO_FATAL_FAILURE(tagEachAlone(alone, lines, report));
        EXPECT_EQ(alone.tagged(), whole.tagged());
        EXPECT_LE(lines.size() == 2 ? 2u : 9u, whole.tagged().size());
        EXPECT_EQ(alone.editor.state.model.pathTagCounts, whole.editor.state.model.pathTagCounts);
        EXPECT_EQ(alone.editor.state.model.taggedBounds, whole.editor.state.model.taggedBounds);
        EXPECT_EQ(rowText(alone.now(), 11), rowText(whole.now(), 11));
        EXPECT_EQ(rowText(alone.now(), 12), rowText(whole.now(), 12));
      }
    }
  }
}

// A list longer than the reader's buffer, its lines walked as they lie in
// it: whatever their ends (a CR LF split between two reads, a lone CR or
// LF, a Ctrl-Z), it tags what each line tags alone. The traps: a path and
// a name holding a line end, whose line the list splits in two.
TEST(TagImportTest, AListWalkedWhereItLiesTagsWhatEachLineTagsAlone) {
  const std::vector<std::string> paths = {"C:\\FILES\\", "C:\\UPLOADS\\GAMES\\",
                                          "D:\\CR\rLF\\", "D:\\LF\n\\", "E:\\"};
  std::vector<FileEntry> records;
  // A few entries in the paths holding line ends, the others in the rest.
  for (int n = 0; n < 4000; ++n) {
    const uint16_t pathNo = n % 100 == 0 ? 2 + n / 100 % 2 : "\0\1\4"[n % 3];
    std::string name = std::string(1, static_cast<char>('A' + n % 26)) + std::to_string(n);
    records.push_back(entry(name + ".ZIP", pathNo));
  }
  records.push_back(FileEntry{packedNameFrom("CR\r     ZIP"), 0});
  records.push_back(FileEntry{packedNameFrom("LF\n     ZIP"), 1});
  std::stable_sort(records.begin(), records.end(), recordLess);
  const std::string bytes = testing::buildIndex(records, paths);
  const char* const ends[] = {"\r\n", "\n", "\r"};
  std::string body;
  for (size_t n = 0; n < records.size(); ++n) {
    std::string name(records[n].name.begin(), records[n].name.end());
    std::string base = name.substr(0, 8), ext = name.substr(8);
    base.erase(base.find_last_not_of(' ') + 1);
    body += paths[records[n].pathNumber] + base + "." + ext + ends[(n / 7) % 3];
  }
  // A blank line first, its length putting the end of a line last in the
  // reader's first 64 KiB: a CR LF's CR, then a lone CR. The last variant
  // ends in Ctrl-Z.
  auto lastRead = [&](bool crlf) {
    size_t at = body.find('\r', 65536 - 600);
    while ((body[at + 1] == '\n') != crlf) at = body.find('\r', at + 1);
    return std::string(65535 - at - 2, ' ') + "\r\n";
  };
  const std::string firsts[] = {"\r\n", lastRead(true), lastRead(false), "\r\n"};
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    std::string text = firsts[variant] + body;
    if (variant == 3) text.insert(text.size() / 4 * 3, "\x1a");
    ASSERT_GT(text.size(), 65536u);
    EditorOnIndex whole(bytes);
    whole.m.fs.addFile("LIST.TXT", text);
    whole.keys("LIST.TXT\r");
    whole.operation(5);
    EXPECT_FALSE(whole.failure.failed());
    EditorOnIndex alone(bytes);
    std::vector<std::string> lines = splitTextLines(text);
    ASSERT_NO_FATAL_FAILURE(tagEachAlone(alone, lines, false));
    EXPECT_EQ(alone.tagged(), whole.tagged());
    EXPECT_LT(variant == 3 ? 2900u : 3900u, whole.tagged().size());
    EXPECT_EQ(alone.editor.state.model.pathTagCounts, whole.editor.state.model.pathTagCounts);
    EXPECT_EQ(alone.editor.state.model.taggedBounds, whole.editor.state.model.taggedBounds);
    EXPECT_EQ(rowText(alone.now(), 11), rowText(whole.now(), 11));
  }
}

// The lookup of a line's path finds what a search of the table from the
// top finds: the first path of that text, trailing blanks and NULs aside.
TEST(ImportLookupTest, FindsTheFirstPathOfTheText) {
  std::vector<std::string> paths = {"C:\\A\\",  "C:\\ABCDEF\\", "C:\\A\\ ", "D:\\",
                                    "C:\\ABCDEFGHIJKLM\\", std::string("E:\\X\\\0\0", 7),
                                    "C:\\ABCDEF\\", std::string(64, 'P')};
  for (int n = 0; n < 300; ++n) paths.push_back("C:\\BBS\\AREA" + std::to_string(n) + "\\");
  paths.push_back("C:\\BBS\\AREA7\\");
  EditorOnIndex e(testing::buildSortedIndex({entry("A.ZIP", 0)}, paths));
  SystemError err;
  auto index = e.m.fs.open("MAIN.IDX", OpenMode::kRead, &err);
  ASSERT_TRUE(index);
  ImportLookup lookup(e.editor.state, *index);
  auto fromTheTop = [&](std::string_view text) {
    for (size_t n = 0; n < e.editor.state.model.paths.size(); ++n)
      if (pathView(e.editor.state.model.paths[n]) == text) return static_cast<int32_t>(n);
    return int32_t{-1};
  };
  std::vector<std::string> asked = paths;
  for (const char* text : {"", "C:\\", "C:\\A", "c:\\a\\", "C:\\ABCDEFGHIJKLM", "E:\\X\\",
                           "C:\\BBS\\AREA300\\", "C:\\BBS\\AREA07\\"})
    asked.push_back(text);
  asked.push_back(std::string(65, 'P'));
  for (const std::string& text : asked) {
    std::string_view trimmed = paddingTrimmed(text);
    EXPECT_EQ(fromTheTop(trimmed), lookup.findPath(trimmed)) << text;
  }
  EXPECT_EQ(0, lookup.findPath("C:\\A\\"));
  EXPECT_EQ(15, lookup.findPath("C:\\BBS\\AREA7\\"));
}

// A path table longer than path numbers reach (a damaged index): the
// paths past them, texts held twice among them, are found and walk nothing.
TEST(ImportLookupTest, PathsBeyondEveryPathNumber) {
  std::vector<std::string> paths;
  for (int n = 0; n < 70000; ++n) paths.push_back("C:\\P" + std::to_string(n % 40000) + "\\");
  EditorOnIndex e(testing::buildSortedIndex({entry("A.ZIP", 0), entry("B.ZIP", 1)}, paths));
  e.m.fs.addFile("LIST.TXT", "C:\\P0\\A.ZIP\r\nC:\\P1\\B.ZIP\r\n");
  e.keys("LIST.TXT\r");
  e.operation(5);
  EXPECT_EQ((Tags{0, 1}), e.tagged());
  SystemError err;
  auto index = e.m.fs.open("MAIN.IDX", OpenMode::kRead, &err);
  ASSERT_TRUE(index);
  ImportLookup lookup(e.editor.state, *index);
  EXPECT_EQ(39999, lookup.findPath("C:\\P39999\\"));
  EXPECT_EQ(5, lookup.findPath("C:\\P5\\"));
}

TEST(TagByFileListTest, MissingFileAskedAgainAndEsc) {
  EditorOnIndex e(specIndex());
  e.m.fs.addFile("LIST.TXT", "ZED.ZIP\r\n");
  e.keys("NOPE.TXT\rx");
  e.codes({kKeyCtrlX});
  e.keys("LIST.TXT\r");
  e.operation(5);
  EXPECT_EQ(Tags{5}, e.tagged());
  const ScreenImage& notFound = e.script.atKey(9);
  EXPECT_EQ("Enter FileName: NOPE.TXT", rowText(notFound, 9));
  EXPECT_EQ("File Not Found!", rowText(notFound, 11));
  EXPECT_EQ(std::string(15, 'r'), rowColours(notFound, 11));
  EXPECT_EQ("", rowText(e.script.atKey(10), 11));
  EXPECT_EQ("LIST.TXT" + std::string(52, ' '), e.editor.state.typed.importName);

  // Esc at "File Not Found!" stops; so does Esc between lines.
  EditorOnIndex stop(specIndex());
  stop.codes({kKeyEnter, kKeyEsc});
  stop.operation(5);
  EXPECT_EQ(0u, stop.script.keysLeft());
  EXPECT_EQ(Tags{}, stop.tagged());

  // The lines are read ahead in runs: a stop holds past the first run too.
  std::string longList = "ZED.ZIP\r\n";
  for (int n = 0; n < 1000; ++n) longList += "BAR.ZIP\r\n";
  for (const std::string& list : {std::string("ZED.ZIP\r\nBAR.ZIP\r\n"), longList}) {
    EditorOnIndex lines(specIndex());
    lines.m.fs.addFile("LIST.TXT", list);
    lines.keys("LIST.TXT\r\x1b");
    lines.operation(5);
    EXPECT_EQ(Tags{5}, lines.tagged());
  }
}

TEST(TagByDupsReportTest, OnlyLabelledLinesOfTheEditedIndex) {
  auto line = [](const std::string& label, const char* name, const std::string& path) {
    return reportLine(label, 7, packName(name), path) + "\r\n";
  };
  std::string longPath = "C:\\" + std::string(58, 'P') + "\\";  // 62 characters
  std::string index = testing::buildSortedIndex(
      {entry("FOO.ZIP", 0), entry("FOO.ZIP", 1), entry("BAR.ZIP", 0), entry("ZED.ZIP", 2)},
      {"C:\\FILES\\", "C:\\CDROM\\", longPath});
  // 0 BAR, 1 FOO path 0, 2 FOO path 1, 3 ZED (long path).
  struct Case {
    const char* what;
    std::string indexName;
    std::string report;
    Tags tags;
  };
  const Case cases[] = {
      {"labelled with the index", "MAIN.IDX",
       "\r\n" + line("CD1.IDX", "FOO.ZIP", "E:\\") + line("MAIN.IDX", "FOO.ZIP", "C:\\CDROM\\") +
           line("MAIN.IDX", "BAR.ZIP", "C:\\FILES\\"),
       {0, 2}},
      {"another label, unlabelled lines", "MAIN.IDX",
       line("OTHER.IDX", "BAR.ZIP", "C:\\FILES\\") + line("", "BAR.ZIP", "C:\\FILES\\") +
           "There are 4 files stored in the file index:  MAIN.IDX\r\n",
       {}},
      {"a path longer than 60 is cut", "MAIN.IDX", line("MAIN.IDX", "ZED.ZIP", longPath), {}},
      // Found by fuzzing: a name with no path text once hashed no bytes
      // from nowhere.
      {"lines cut short", "MAIN.IDX",
       "MAIN.IDX    :\\GAMES\\\r\n" + line("MAIN.IDX", "BAR.ZIP", "") +
           "MAIN.IDX    : File # 4      is FOO     .ZIP in path \r\n",
       {}},
      {"an index name longer than 12", "LONGERNAME1.IDX",
       line("LONGERNAME1.IDX", "BAR.ZIP", "C:\\FILES\\"), {}},
      {"the editor started with a folder", "PCB/MAIN.IDX",
       line("MAIN.IDX", "BAR.ZIP", "C:\\FILES\\") + line("PCB/MAIN.IDX", "FOO.ZIP", "C:\\FILES\\"),
       {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorOnIndex e(index, c.indexName);
    e.m.fs.addFile("DUPS.TXT", c.report);
    e.keys("DUPS.TXT\r");
    e.operation(6);
    EXPECT_EQ(c.tags, e.tagged());
    e.expectCountsInStep();
  }
}

// The report of the real VORLA-DUPS, imported: the two programs agree on
// where the label, the name and the path stand.
TEST(TagByDupsReportTest, ImportsAReportOfVorlaDups) {
  std::string files = testing::buildSortedIndex(
      {entry("DOOM12.ZIP", 0), entry("FOO.ZIP", 0), entry("FOO.ZIP", 1), entry("ONLY1.ZIP", 1),
       entry("README", 0), entry("ZED.ZIP", 0)},
      {"C:\\FILES\\", "C:\\FILES\\GAMES\\"});
  std::string cd1 = testing::buildSortedIndex(
      {entry("ABC.ZIP", 0), entry("DOOM12.ZIP", 1), entry("FOO.ZIP", 0), entry("README", 1),
       entry("ZED.ZIP", 0), entry("ZED.ZIP", 1)},
      {"D:\\UTILS\\", "D:\\GAMES\\"});
  testing::TempFolder folder;
  folder.write("FILES.IDX", files);
  folder.write("CD1.IDX", cd1);
  testing::ProgramRun run = testing::runProgram("vorla-dups", "FILES CD1", folder.path());
  ASSERT_EQ(0, run.status) << run.err;

  for (const std::string name : {"CD1.IDX", "FILES.IDX"}) {
    SCOPED_TRACE(name);
    // The entries the report lists for this index, by their file numbers.
    Tags listed;
    size_t start = 0;
    while (start < run.out.size()) {
      size_t end = run.out.find("\r\n", start);
      std::string text = run.out.substr(start, end - start);
      start = end == std::string::npos ? run.out.size() : end + 2;
      ReportLineFields fields;
      if (!readLabelledLine(text, &fields) || fields.label != name) continue;
      std::string number;
      for (size_t i = kLabelledNumberColumn - 1; i < text.size() && text[i] != ' '; ++i)
        if (text[i] != ',') number += text[i];
      listed.push_back(static_cast<uint32_t>(std::stoul(number)) - 1);
    }
    std::sort(listed.begin(), listed.end());
    ASSERT_FALSE(listed.empty());

    EditorOnIndex e(name == "CD1.IDX" ? cd1 : files, name);
    e.m.fs.addFile(name == "CD1.IDX" ? "FILES.IDX" : "CD1.IDX", name == "CD1.IDX" ? files : cd1);
    e.m.fs.addFile("REPORT.TXT", run.out);
    e.keys("REPORT.TXT\r");
    e.operation(6);
    EXPECT_EQ(listed, e.tagged()) << run.out;
    e.expectCountsInStep();
  }
}

TEST(TagOperationTest, AnIndexThatCannotBeReadEndsTheRun) {
  EditorOnIndex e(specIndex());
  SystemError err;
  e.m.fs.remove("MAIN.IDX", &err);
  e.operation(1);
  EXPECT_TRUE(e.failure.failed());
  EXPECT_EQ("open", e.failure.action);
  EXPECT_EQ("MAIN.IDX", e.failure.name);

  // A header that claims more entries than the file holds: the passes stop
  // at the end of the file.
  std::string overclaim = specIndex().substr(0, 128 + 13 * 4);
  overclaim[0] = 9;
  EditorOnIndex d(overclaim);
  d.editor.state.tagFirst = true;
  d.operation(1);
  d.keys("*.*\r");
  d.operation(3);
  d.keys("ZED.ZIP\r");
  d.operation(3);
  EXPECT_FALSE(d.failure.failed());
  EXPECT_EQ((Tags{0, 1, 2, 3}), d.tagged());
  EXPECT_EQ(4, d.editor.state.model.taggedCount);
}

}  // namespace
}  // namespace vorla
