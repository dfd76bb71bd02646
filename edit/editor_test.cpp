// The editor's frame, main menu, breakdown, chooser and tags, on scripted
// keys; screens are read back cell for cell as text and colours.
#include <gtest/gtest.h>

#include "edit/edit_tool.h"
#include "edit/editor_frame.h"
#include "edit/editor_test_fixture.h"
#include "edit/index_chooser.h"
#include "edit/keys.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::EditRun;
using testing::entry;
using testing::rep;

// Five entries over two paths: the breakdown counts 123.TXT under <A, AB.ZIP under A, MAIN.ARC and
// MORE.ARC under M and ZED.TXT under Z+, and the status line shows Files: 5 and Paths: 2.
std::string sampleIndex() {
  return testing::buildSortedIndex({entry("AB.ZIP", 0), entry("ZED.TXT", 1),
                                    entry("123.TXT", 0), entry("MAIN.ARC", 1),
                                    entry("MORE.ARC", 1)},
                                   {"C:\\FILES\\", "C:\\CDROM\\"});
}

// Only Esc is typed, so at(0), the screen as it stood when that key was read, is the start screen
// with the main menu: about box on rows 1 to 5, the six items at column 29 on odd rows 7 to 17,
// and the status box on rows 20 to 25.
TEST(EditorFrameTest, StartUpScreenAndMainMenuCellForCell) {
  EditRun r;
  r.m.fs.addFile("MAIN.IDX", sampleIndex());
  EXPECT_EQ(kExitOk, r.run("main", {kKeyEsc}));
  const ScreenImage& s = r.at(0);
  const std::vector<std::string> text = {
      "  ╔" + rep(24, "═") + "[ Vorla-Edit Ver 1.20 ]" + rep(27, "═") + "╗",
      "  ║      The interactive editor for PCBoard 14.5(a) file indexes (.IDX)      ║",
      "  ║ Part of vorla, the nine tools with which a sysop keeps a board's indexes ║",
      "  ║             Free software under the MIT licence; no warranty             ║",
      "  ╚" + rep(74, "═") + "╝",
      "",
      std::string(28, ' ') + " 1. Select .IDX File",
      "",
      std::string(28, ' ') + " 2. Display / Edit Files",
      "",
      std::string(28, ' ') + " 3. Display / Edit Paths",
      "",
      std::string(28, ' ') + " 4. Display Alphabetical Breakdown",
      "",
      std::string(28, ' ') + " 5. Write Tagged to new IDX",
      "",
      std::string(28, ' ') + " 6. Delete Tagged from IDX",
      "",
      "",
      "  ╔" + rep(74, "═") + "╗",
      "  ║ Index File: MAIN.IDX             Files: 5                   Paths: 2     ║",
      "  ╟" + rep(74, "─") + "╢",
      "  ║       Free software under the MIT licence; no warranty.                  ║",
      "  ║              Copyright (c) 2026 the vorla developers                     ║",
      "  ╚" + rep(74, "═") + "╝",
  };
  // Each of the 25 rows must match; rowText drops trailing blanks, so an empty string here is a
  // blank row.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(text[row - 1], rowText(s, row)) << "row " << row;

  // Colour strings hold one letter per cell. The about box rows are g from column 1 to 78, the two
  // columns before the frame included.
  const std::string box = "gg" + std::string(76, 'g');
  const std::string item = std::string(28, '.');
  EXPECT_EQ(box, rowColours(s, 1));
  EXPECT_EQ(box, rowColours(s, 3));
  EXPECT_EQ(box, rowColours(s, 5));
  // Each item row is w for exactly its text after 28 '.' cells: 20 cells for " 1. Select .IDX
  // File", 34 for item 4, 26 for item 6.
  EXPECT_EQ(item + std::string(20, 'w'), rowColours(s, 7));
  EXPECT_EQ(item + std::string(34, 'w'), rowColours(s, 13));
  EXPECT_EQ(item + std::string(26, 'w'), rowColours(s, 17));
  // Unlike the about box, the status box leaves columns 1 and 2 as '.' and starts its g frame at
  // column 3.
  EXPECT_EQ("..g" + std::string(74, 'g') + "g", rowColours(s, 20));
  // Row 21 traced: "Index File: " is c in columns 5 to 16, the name field y in 17 to 28 (MAIN.IDX
  // plus four blanks), the Files label c in 29 to 44, its count field y in 45 to 50, the Paths
  // label c up to column 70, column 71 '.', and the paths count y in 72 to 77.
  EXPECT_EQ("..g." + std::string(12, 'c') + std::string(12, 'y') + std::string(16, 'c') +
                std::string(6, 'y') + std::string(20, 'c') + "." + std::string(6, 'y') + "g",
            rowColours(s, 21));
  EXPECT_EQ("..g......." + std::string(49, 'g') + std::string(18, '.') + "g", rowColours(s, 23));
  EXPECT_EQ("..g" + std::string(14, '.') + std::string(39, 'g') + std::string(21, '.') + "g",
            rowColours(s, 24));
  // The divider on row 22 and the bottom edge on row 25 are g across all 76 cells from column 3.
  EXPECT_EQ(".." + std::string(76, 'g'), rowColours(s, 22));
  EXPECT_EQ(".." + std::string(76, 'g'), rowColours(s, 25));
  // The cursor stays hidden while the menu waits for a key.
  EXPECT_FALSE(s.cursor.visible);

  // Esc clears the screen and ends with status 0.
  EXPECT_EQ(std::string(25, '\n'), screenText(r.script.shown()));
  // A normal Esc exit writes nothing to standard output, unlike the help text or the not-found
  // report.
  EXPECT_EQ("", r.m.console.out);
}

// F4 opens item 4 and 'x' leaves it; at(1) is the breakdown as it stood when 'x' was read, and
// at(2) the menu again when Esc was read.
TEST(EditorFrameTest, BreakdownOfItemFour) {
  EditRun r;
  r.m.fs.addFile("MAIN.IDX", sampleIndex());
  EXPECT_EQ(kExitOk, r.run("MAIN", {functionKey(4), 'x', kKeyEsc}));
  const ScreenImage& s = r.at(1);
  // One group as the screen shows it: the three-column label, then the count right-aligned in six
  // columns, so group("<A:", 1) is "<A:", five blanks and "1".
  auto group = [](const char* label, int n) {
    std::string count = std::to_string(n);
    return std::string(label) + std::string(6 - count.size(), ' ') + count;
  };
  // Groups are joined by five blanks with none after the last, so every group but a row's last
  // takes 14 columns.
  auto line = [&](std::vector<std::string> items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
      text += items[i] + (i + 1 < items.size() ? "     " : "");
    return text;
  };
  EXPECT_EQ("An alphabetical breakdown is as follows:", rowText(s, 6));
  EXPECT_EQ(std::string(40, 'c'), rowColours(s, 6));
  // Six groups to a row: row 7 starts with <A and A, row 9 with L, and row 11 holds only X, Y and
  // Z+, the last group.
  EXPECT_EQ(line({group("<A:", 1), group(" A:", 1), group(" B:", 0), group(" C:", 0),
                  group(" D:", 0), group(" E:", 0)}),
            rowText(s, 7));
  EXPECT_EQ(line({group(" L:", 0), group(" M:", 2), group(" N:", 0), group(" O:", 0),
                  group(" P:", 0), group(" Q:", 0)}),
            rowText(s, 9));
  EXPECT_EQ(line({group(" X:", 0), group(" Y:", 0), group("Z+:", 1)}), rowText(s, 11));
  // Per group: label y (3 cells), count w (6 cells), gap '.' (5 cells); the last group on a row
  // has no gap.
  std::string zone = "yyywwwwww.....";
  EXPECT_EQ(zone + zone + zone + zone + zone + "yyywwwwww", rowColours(s, 7));
  EXPECT_EQ(zone + zone + "yyywwwwww", rowColours(s, 11));
  // Row 12 stays blank, the tagged count sits on row 13, two rows below the last group row, and
  // the tagged entries' own breakdown fills rows 14 to 19, all zero as nothing is tagged.
  EXPECT_EQ("", rowText(s, 12));
  EXPECT_EQ("Tagged Files: 0", rowText(s, 13));
  // The count comes from taggedText: six g cells after the 13-cell c label and one '.' blank.
  EXPECT_EQ(std::string(13, 'c') + ".gggggg", rowColours(s, 13));
  EXPECT_EQ("An alphabetical breakdown is as follows:", rowText(s, 14));
  EXPECT_EQ(line({group("<A:", 0), group(" A:", 0), group(" B:", 0), group(" C:", 0),
                  group(" D:", 0), group(" E:", 0)}),
            rowText(s, 15));
  EXPECT_EQ(line({group(" X:", 0), group(" Y:", 0), group("Z+:", 0)}), rowText(s, 19));
  // Any key goes back to the menu.
  EXPECT_EQ(std::string(28, ' ') + " 1. Select .IDX File", rowText(r.at(2), 7));
}

// Six keys the menu has no action for each beep once and change nothing; Esc then ends the run
// normally.
TEST(EditorFrameTest, UnlistedKeysOnlyBeep) {
  EditRun r;
  r.m.fs.addFile("MAIN.IDX", sampleIndex());
  // Ctrl-C is a key like any other, as on DOS.
  EXPECT_EQ(kExitOk, r.run("main", {'7', functionKey(7), altLetter('X'), kKeyCtrlC,
                                    kKeyAltSemicolon, kKeyRefused, kKeyEsc}));
  // One beep per refused key; the first has frequency 4096 and lasts 10 ticks.
  ASSERT_EQ(6u, r.script.beeps.size());
  EXPECT_EQ(4096, r.script.beeps[0].frequency);
  EXPECT_EQ(10, r.script.beeps[0].ticks);
  // at(6), read at Esc, equals the screen of the first key: no refused key redraws anything.
  EXPECT_EQ(screenText(r.at(0)), screenText(r.at(6)));
}

TEST(EditorFrameTest, CommandLine) {
  // One tail and the options it must parse to.
  struct Case {
    const char* tail;
    const char* name;
    bool tagFirst, closeMatch, help;
  };
  // The name is upper-cased and given .IDX, replacing an extension such as .xyz; /F and /C are
  // found in either case, anywhere in the tail and even joined to the name; a path keeps its drive
  // and folders; an empty or help-only tail leaves the name as ".IDX".
  const Case cases[] = {
      {"main", "MAIN.IDX", false, false, false},
      {"/c main.xyz /F", "MAIN.IDX", true, true, false},
      {"MAIN/f", "MAIN.IDX", true, false, false},
      {"", ".IDX", false, false, false},
      {"c:\\pcb.2\\main", "C:\\PCB.2\\MAIN.IDX", false, false, false},
      {"main /?", "MAIN.IDX", false, false, true},
      {"?", ".IDX", false, false, true},
  };
  for (const Case& c : cases) {
    EditOptions o = parseEditCommandLine(c.tail);
    EXPECT_EQ(c.name, o.indexName) << c.tail;
    EXPECT_EQ(c.tagFirst, o.tagFirst) << c.tail;
    EXPECT_EQ(c.closeMatch, o.closeMatch) << c.tail;
    EXPECT_EQ(c.help, o.help) << c.tail;
  }
}

TEST(EditorFrameTest, HelpNotFoundAndNoScreen) {
  EditRun help;
  // A help tail prints the syntax text with CRLF line ends and exits 0 without opening the screen.
  EXPECT_EQ(kExitOk, help.run("?", {}));
  EXPECT_FALSE(help.opened);
  EXPECT_EQ(testing::crlf({"Vorla-Edit - No Index File Specified!", "",
                           "Syntax: Vorla-Edit indexname[.IDX]  [/F]  [/C]", "",
                           "Where indexname[.IDX] is the name of the index file to edit.", "",
                           "[/F] Tag first file also on duplicates", "",
                           "[/C] Use Close Match instead of Exact Match", ""}),
            help.m.console.out);

  EditRun missing;
  // A name that does not exist is reported upper-cased with .IDX added, with status 1 and before
  // any screen is asked for.
  EXPECT_EQ(kExitFailure, missing.run("nothere", {}));
  EXPECT_FALSE(missing.opened);
  EXPECT_EQ("\"NOTHERE.IDX\" not found!\r\n", missing.m.console.out);

  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX", sampleIndex());
  // The backend factory fails and fills in its reason; runEdit puts "VORLA-EDIT: cannot open the
  // screen: " before it on standard error and returns status 1.
  int status = runEdit(m.host, "main", [](std::string* err) {
    *err = "the terminal has 60 columns and 20 rows; Vorla-Edit needs at least 80 x 25";
    return std::unique_ptr<ScreenBackend>();
  });
  EXPECT_EQ(kExitFailure, status);
  EXPECT_EQ("VORLA-EDIT: cannot open the screen: the terminal has 60 columns and 20 rows; "
            "Vorla-Edit needs at least 80 x 25\n",
            m.console.err);
}

// An index that stops reading under the file list ends the run with one
// report line on standard error and status 1.
TEST(EditorFrameTest, AFailedReadEndsTheRunWithOneReport) {
  EditRun r;
  r.m.fs.addFile("MAIN.IDX", sampleIndex());
  // The load reads the header and the two paths; the first page fails.
  r.counting.readLimit = kHeaderUsedSize + 2 * kPathEntrySize;
  // Key '2' opens the file list, whose first read fails; the two Esc keys meant for the list and
  // the menu are never read.
  EXPECT_EQ(kExitFailure, r.run("main", {'2', kKeyEsc, kKeyEsc}));
  // The one report names the file and the system's error text, on standard error only.
  EXPECT_EQ("VORLA-EDIT: cannot read MAIN.IDX: Input/output error\n", r.m.console.err);
  EXPECT_EQ("", r.m.console.out);
  EXPECT_EQ(2u, r.script.keysLeft());  // no key read after the failure
}

TEST(EditorFrameTest, NoIndexFilesInTheFolder) {
  EditRun r;
  r.m.fs.addFile("README.TXT", "x");
  // An empty tail opens the chooser, which finds no index in a folder holding only README.TXT: the
  // kNoIndexFiles end, status 1.
  EXPECT_EQ(kExitFailure, r.run("", {}));
  // The message shows on row 6 in 20 r cells with no about box on row 1, and the same text goes to
  // standard output with CRLF.
  EXPECT_EQ("No .IDX files found!", rowText(r.script.shown(), 6));
  EXPECT_EQ(std::string(20, 'r'), rowColours(r.script.shown(), 6));
  EXPECT_EQ("", rowText(r.script.shown(), 1));
  EXPECT_EQ("No .IDX files found!\r\n", r.m.console.out);
}

// A long name of today's systems given on the command line is cut to the
// status line's 12-column field.
TEST(EditorFrameTest, ALongIndexNameIsCutToItsField) {
  EditRun r;
  r.m.fs.addFile("averyveryLongName.idx", sampleIndex());
  // The 17-character base name shows as AVERYVERYLON, its first 12 characters upper-cased; the
  // extension does not show.
  EXPECT_EQ(kExitOk, r.run("averyveryLongName", {kKeyEsc}));
  EXPECT_EQ("  ║ Index File: AVERYVERYLON         Files: 5                   Paths: 2     ║",
            rowText(r.at(0), 21));
}

TEST(EditorFrameTest, NoArgumentOpensTheChooserAndRefusesEsc) {
  EditRun r;
  r.m.fs.addFile("LONGNAME.IDX", sampleIndex());
  r.m.fs.addFile("b.idx", testing::buildIndex({}, {}));
  // Esc at the chooser is refused, Down then Enter pick the second name listed, '1' reopens the
  // chooser from the menu, and Enter there takes the first name, B.IDX.
  EXPECT_EQ(kExitOk, r.run("", {kKeyEsc, kKeyDown, kKeyEnter,  // chooses LONGNAME.IDX
                                '1', kKeyEnter, kKeyEsc}));     // then B.IDX
  EXPECT_EQ("      2 file(s) found", rowText(r.at(0), 7));
  EXPECT_EQ(screenText(r.at(0)), screenText(r.at(1)));  // Esc refused
  // A refused Esc leaves the screen as it was and, unlike an unlisted menu key, does not beep.
  EXPECT_EQ(0u, r.script.beeps.size());
  // at(3), read at '1', is the menu with LONGNAME.IDX loaded; its twelve characters fill the name
  // field exactly.
  EXPECT_EQ("  ║ Index File: LONGNAME.IDX         Files: 5                   Paths: 2     ║",
            rowText(r.at(3), 21));
  // B.IDX, empty and without paths; a shorter name leaves nothing of the
  // longer one.
  EXPECT_EQ("  ║ Index File: B.IDX                Files: 0                   Paths: 0     ║",
            rowText(r.at(5), 21));
}

TEST(EditorFrameTest, EscInTheChooserWithAnIndexLoaded) {
  EditRun r;
  r.m.fs.addFile("MAIN.IDX", sampleIndex());
  r.m.fs.addFile("OTHER.IDX", sampleIndex());
  // '1' opens the chooser, Right moves past the last of the two names, the first Esc leaves the
  // chooser and the second ends the run.
  EXPECT_EQ(kExitOk, r.run("main", {'1', kKeyRight, kKeyEsc, kKeyEsc}));
  // Right past the last name selects the last one.
  EXPECT_EQ("      Filename : OTHER.IDX", rowText(r.at(2), 19));
  // Leaving the chooser with Esc keeps MAIN.IDX loaded: the menu at(3) still names it with 5 files
  // and 2 paths.
  EXPECT_EQ("  ║ Index File: MAIN.IDX             Files: 5                   Paths: 2     ║",
            rowText(r.at(3), 21));
  EXPECT_EQ(std::string(28, ' ') + " 1. Select .IDX File", rowText(r.at(3), 7));
}

TEST(EditorFrameTest, DamagedAndEmptyIndexesLoad) {
  // The 63 extra bytes are a partial record after the two whole paths; Paths still shows 2.
  std::string partial = sampleIndex() + std::string(63, 'x');  // a partial path record
  std::string overclaim = sampleIndex();
  overclaim[0] = '\xFF';  // 255 records claimed
  // One damaged file and the Files and Paths fields it must show, six columns each.
  struct Case {
    const char* what;
    std::string bytes;
    const char* files;
    const char* paths;
  };
  // A zeroed 128-byte file and a 20-byte partial header both load as empty, and an index claiming
  // 255 records shows 255 files but 0 paths.
  const Case cases[] = {
      {"empty", std::string(128, '\0'), "0     ", "0     "},
      {"header only part", std::string(20, '\0'), "0     ", "0     "},
      {"partial path", partial, "5     ", "2     "},
      {"count beyond the file", overclaim, "255   ", "0     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh run per case, so no state carries over between them.
    EditRun r;
    r.m.fs.addFile("MAIN.IDX", c.bytes);
    // Each damaged index must still load and run: item 4 opens, 'x' leaves it, Esc exits with
    // status 0.
    EXPECT_EQ(kExitOk, r.run("main", {'4', 'x', kKeyEsc}));
    std::string row = rowText(r.at(0), 21);
    EXPECT_NE(std::string::npos, row.find(std::string("Files: ") + c.files)) << row;
    EXPECT_NE(std::string::npos, row.find(std::string("Paths: ") + c.paths)) << row;
    EXPECT_EQ("Tagged Files: 0", rowText(r.at(1), 13));
  }
}

TEST(ChooserTest, GridCellForCellAndScrolling) {
  ScriptBackend script;
  Screen screen(script);
  // Element 0 is the search pattern and the 40 names follow, so selection numbers start at 1 and
  // match the names' numbers.
  std::vector<std::string> list{"*.IDX"};
  for (int n = 1; n <= 40; ++n) list.push_back("N" + std::to_string(n) + ".IDX");
  // The grid shows 5 columns of 7 names, 35 at once, so 35 Downs walk down each column in turn
  // from N1 to N36, one past the view.
  std::vector<int> keys(35, kKeyDown);  // to name 36
  keys.insert(keys.end(), {kKeyUp, kKeyLeft, kKeyRight, kKeyRight, kKeyLeft,
                           kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, 'q'});
  script.addKeys(keys);
  PickResult pick = runPicker(screen, list, 40, PickerColours{});

  // at(0), before any key has moved the selection, shows N1 to N35 column by column with N1
  // selected.
  const ScreenImage& s = script.atKey(0);
  EXPECT_EQ("      40 file(s) found", rowText(s, 7));
  // The count text is 16 y cells; the frame is g, and the selected name's cell is 12 S cells from
  // column 8, one blank after the frame.
  EXPECT_EQ("......" + std::string(16, 'y'), rowColours(s, 7));
  EXPECT_EQ("     ┌" + rep(70, "─") + "┐", rowText(s, 9));
  EXPECT_EQ("....." + std::string(72, 'g'), rowColours(s, 9));
  EXPECT_EQ("     │ N1.IDX        N8.IDX        N15.IDX       N22.IDX       N29.IDX      │",
            rowText(s, 10));
  EXPECT_EQ("....." + std::string("g.") + std::string(12, 'S') + std::string(57, '.') + "g",
            rowColours(s, 10));
  EXPECT_EQ("     │ N7.IDX        N14.IDX       N21.IDX       N28.IDX       N35.IDX      │",
            rowText(s, 16));
  EXPECT_EQ("     └" + rep(70, "─") + "┘", rowText(s, 17));
  EXPECT_EQ("      Filename : N1.IDX", rowText(s, 19));
  // The Filename line colours 23 cells: the 11-character label plus a 12-column name field.
  EXPECT_EQ("......" + std::string(23, 'y'), rowColours(s, 19));
  EXPECT_EQ("    Use cursor keys to select file then press <ENTER>", rowText(s, 24));

  // Down from the 35th scrolls one column: N8 is top left, N36 selected.
  const ScreenImage& scrolled = script.atKey(35);
  EXPECT_EQ("     │ N8.IDX        N15.IDX       N22.IDX       N29.IDX       N36.IDX      │",
            rowText(scrolled, 10));
  // Scrolled, the selected cell sits in the fifth column, columns 64 to 75, the columns being 14
  // apart from column 8.
  EXPECT_EQ("g" + std::string(57, '.') + std::string(12, 'S') + ".g",
            rowColours(scrolled, 10).substr(5));
  EXPECT_EQ("     │ N14.IDX       N21.IDX       N28.IDX       N35.IDX                    │",
            rowText(scrolled, 16));
  // Up from 36 stays in view; Left to 28; Right to 35, 40 (at most count,
  // scrolled: N40 shown); Left back, and Left in the first column goes to 1.
  EXPECT_EQ("      Filename : N35.IDX", rowText(script.atKey(36), 19));
  EXPECT_EQ("      Filename : N28.IDX", rowText(script.atKey(37), 19));
  EXPECT_EQ("      Filename : N35.IDX", rowText(script.atKey(38), 19));
  // Right from N35 would reach N42; with only 40 names it stops at N40.
  EXPECT_EQ("      Filename : N40.IDX", rowText(script.atKey(39), 19));
  // Five Lefts from N40 step back by seven each: 33, 26, 19, 12, 5.
  EXPECT_EQ("      Filename : N5.IDX", rowText(script.atKey(44), 19));
  EXPECT_EQ("      Filename : N1.IDX", rowText(script.atKey(45), 19));
  EXPECT_EQ("     │ N1.IDX        N8.IDX        N15.IDX       N22.IDX       N29.IDX      │",
            rowText(script.atKey(45), 10));
  // 'q' moves nothing, so it ends the picker and comes back with the selection as it stood.
  EXPECT_EQ('q', pick.key);
  EXPECT_EQ(1, pick.selected);
}

TEST(ChooserTest, ExtendedKeysEndThePickerAndNamesKeepDirectoryForm) {
  // F1, an extended key, is the only key, and the picker returns it at once.
  ScriptBackend script({functionKey(1)});
  Screen screen(script);
  PickResult pick = runPicker(screen, {"*.IDX", "A.IDX", "B.IDX"}, 2, PickerColours{});
  EXPECT_EQ(functionKey(1), pick.key);
  // Two names fill the first column from row 10; row 12 is an empty framed row.
  EXPECT_EQ("     │ A.IDX" + std::string(64, ' ') + "│", rowText(script.atKey(0), 10));
  EXPECT_EQ("     │ B.IDX" + std::string(64, ' ') + "│", rowText(script.atKey(0), 11));
  EXPECT_EQ("     │" + std::string(70, ' ') + "│", rowText(script.atKey(0), 12));

  testing::MemoryHost m;
  m.fs.addFile("pcb/main.idx", "");
  m.fs.addFile("pcb/Second.Idx", "");
  m.fs.addFile("pcb/notes.txt", "");
  m.fs.addDirectory("pcb/dir.idx");
  // Names a DOS directory search never returns.
  for (const char* name : {"averyveryLongName.idx", "two.dots.idx", "with blank.idx", ".idx"})
    m.fs.addFile(std::string("pcb/") + name, "");
  // Only main.idx and Second.Idx count: the upper-case pattern matches them whatever their case,
  // while the directory dir.idx, notes.txt and the names below are left out.
  EXPECT_EQ(2, countMatches(m.host, "pcb/*.IDX"));
  // The list keeps the pattern as element 0 and gives names upper-cased and without their folder.
  EXPECT_EQ((std::vector<std::string>{"pcb/*.IDX", "MAIN.IDX", "SECOND.IDX"}),
            listMatches(m.host, "pcb/*.IDX"));
}

TEST(TagEntryTest, CountsStayInStep) {
  EditorState state;
  state.model.fileCount = 20;
  state.model.pathTagCounts.assign(2, 0);
  // Two paths and 20 entries; resetTags starts the tags and counts at zero.
  resetTags(state.model);
  const auto& col = state.model.taggedBounds;

  tagEntry(state.model, '1', 0, 3, TagChange::kToggle);  // group 0: rows 1..27
  EXPECT_EQ(1, state.model.taggedCount);
  EXPECT_EQ(1, state.model.pathTagCounts[0]);
  // taggedBounds holds running totals over the groups: an entry of group g adds one to every bound
  // after g, so bound 0 stays 0 and bound 27 is the tagged total.
  EXPECT_EQ(0, col[0]);
  EXPECT_EQ(1, col[1]);
  EXPECT_EQ(1, col[27]);
  EXPECT_TRUE(state.model.tags.test(3));

  tagEntry(state.model, '1', 0, 3, TagChange::kSet);  // already tagged: nothing counted
  EXPECT_EQ(1, state.model.taggedCount);

  tagEntry(state.model, 'Z', 1, 19, TagChange::kSet);  // Z: row 27 only
  EXPECT_EQ(2, state.model.taggedCount);
  EXPECT_EQ(1, col[26]);
  EXPECT_EQ(2, col[27]);
  tagEntry(state.model, '_', 1, 18, TagChange::kToggle);  // after Z: row 27 only too
  EXPECT_EQ(1, col[26]);
  EXPECT_EQ(3, col[27]);
  EXPECT_EQ(2, state.model.pathTagCounts[1]);

  tagEntry(state.model, '1', 0, 3, TagChange::kToggle);  // untags
  EXPECT_EQ(2, state.model.taggedCount);
  EXPECT_FALSE(state.model.tags.test(3));
  EXPECT_EQ(0, state.model.pathTagCounts[0]);
  EXPECT_EQ(0, col[1]);

  // A path number beyond the table counts in no path; an entry beyond the
  // index counts nothing at all.
  tagEntry(state.model, 'M', 7, 5, TagChange::kToggle);
  EXPECT_EQ(3, state.model.taggedCount);
  EXPECT_EQ(2, state.model.pathTagCounts[0] + state.model.pathTagCounts[1]);
  // Path -1 counts in no path either, and entry 20, equal to fileCount, is beyond the index: the
  // total reaches 4, not 5.
  tagEntry(state.model, 'M', -1, 6, TagChange::kToggle);
  tagEntry(state.model, 'M', 0, 20, TagChange::kToggle);
  EXPECT_EQ(4, state.model.taggedCount);
  EXPECT_EQ(4, col[27]);

  // After resetTags the total, bound 27, path 1's count and entry 19's tag bit are all back to
  // zero.
  resetTags(state.model);
  EXPECT_EQ(0, state.model.taggedCount);
  EXPECT_EQ(0, col[27]);
  EXPECT_EQ("0     ", state.taggedText);
  EXPECT_FALSE(state.model.tags.test(19));
  EXPECT_EQ(0, state.model.pathTagCounts[1]);
}

// A batch of tags leaves the model as the same tags set one by one does,
// whatever their order, repeats, groups and path numbers, past the tags it
// holds back at a time too.
TEST(TagBatchTest, EndsAsTagEntryEnds) {
  // Fields in the order tagEntry and TagBatch::set take them.
  struct Tag {
    uint8_t firstByte;
    int32_t pathNo;
    uint32_t entryNo;
  };
  // Repeats, an out-of-table path number on either side, entry 20 now inside the index, a first
  // byte above 0x7F, and 'Y' 9, which fresh() has already tagged.
  std::vector<Tag> tags = {
      {'1', 0, 3}, {'1', 0, 3}, {'Z', 1, 19}, {'_', 1, 18}, {'A', 0, 0}, {'@', 1, 1},
      {'M', 7, 5}, {'M', -1, 6}, {'M', 0, 20}, {'A', 1, 2},  {0xE1, 0, 7}, {'Y', 1, 9},
  };
  // First bytes run through 64 values from '0', path numbers -1 to 3 against a three-path table,
  // entries 21 to 2920; since 7 and 2900 share no factor, the first 2900 entries are distinct and
  // the last 100 repeat them, n = 2900 giving entry 21 again as n = 0 did.
  for (uint32_t n = 0; n < 3000; ++n)
    tags.push_back({static_cast<uint8_t>('0' + n % 64), static_cast<int32_t>(n % 5) - 1,
                    (n * 7) % 2900 + 21});
  auto fresh = [] {
    IndexModel model;
    model.fileCount = 3000;
    model.pathTagCounts.assign(3, 0);
    resetTags(model);
    tagEntry(model, 'Y', 1, 9, TagChange::kSet);  // tagged before the batch
    return model;
  };
  IndexModel one = fresh(), batched = fresh();
  {
    TagBatch batch(batched);
    for (size_t n = 0; n < tags.size(); ++n) {
      const Tag& t = tags[n];
      tagEntry(one, t.firstByte, t.pathNo, t.entryNo, TagChange::kSet);
      // Each tag goes to both models: one through tagEntry, one through the batch.
      batch.set(t.firstByte, t.pathNo, t.entryNo);
      // The count a progress line shows is in step at every tag.
      EXPECT_EQ(one.taggedCount, batched.taggedCount);
      // A flush in mid-batch brings the path counts and group bounds into step; between flushes
      // only taggedCount is checked at each tag.
      if (n == 4) {
        batch.flush();
        EXPECT_EQ(one.pathTagCounts, batched.pathTagCounts);
        EXPECT_EQ(one.taggedBounds, batched.taggedBounds);
      }
    }
  }
  // Once the batch's scope ends, the tag bits and all three counts agree with the one-by-one
  // model.
  EXPECT_EQ(one.tags.bytes, batched.tags.bytes);
  EXPECT_EQ(one.taggedCount, batched.taggedCount);
  EXPECT_EQ(one.pathTagCounts, batched.pathTagCounts);
  EXPECT_EQ(one.taggedBounds, batched.taggedBounds);
}

TEST(EditorFrameTest, MatchOptionsLineAndNameSplit) {
  testing::MemoryHost m;
  ScriptBackend script;
  Screen screen(script);
  Editor editor(m.host, screen);
  editor.state.closeMatch = true;
  // Close Match ON, Tag First left at its default OFF.
  showMatchOptions(editor);
  EXPECT_EQ("         Tag First: OFF" + std::string(33, ' ') + "Close Match: ON",
            rowText(screen.image(), 19));
  // Labels are c and values three y cells each, "ON" with a trailing blank; Tag First starts at
  // column 10 and Close Match 33 blanks after OFF.
  EXPECT_EQ(".........cccccccccc.yyy" + std::string(33, '.') + "cccccccccccc.yyy",
            rowColours(screen.image(), 19));

  struct Case {
    const char* name;
    const char* drive;
    const char* dir;
    const char* base;
    const char* ext;
  };
  // The drive is only a leading letter and colon, the folder runs to the last separator of either
  // kind, a dot inside a folder such as sub.2 does not start the extension, and the parts keep
  // their letters' case.
  const Case cases[] = {
      {"C:\\PCB\\MAIN.IDX", "C:", "\\PCB\\", "MAIN", ".IDX"},
      {"MAIN.IDX", "", "", "MAIN", ".IDX"},
      {"C:MAIN.IDX", "C:", "", "MAIN", ".IDX"},
      {"pcb/sub.2/main.idx", "", "pcb/sub.2/", "main", ".idx"},
  };
  for (const Case& c : cases) {
    editor.state.model.indexName = c.name;
    // splitIndexName reads indexName and fills the four parts in place.
    splitIndexName(editor.state.model);
    EXPECT_EQ(c.drive, editor.state.model.indexDrive) << c.name;
    EXPECT_EQ(c.dir, editor.state.model.indexDir) << c.name;
    EXPECT_EQ(c.base, editor.state.model.indexBase) << c.name;
    EXPECT_EQ(c.ext, editor.state.model.indexExt) << c.name;
  }
}

}  // namespace
}  // namespace vorla
