/*
 * Runs runMake on an in-memory host and checks console output, error text and the bytes of the
 * index written. Board maps drive C: to /board, places the path list at C:\PCB\LIST.LST and always
 * names C:\PCB\MAIN as the index. Expected indexes come from buildSortedIndex, so a case gives its
 * records and paths in any order. The table-driven tests cover name rules, list parsing, read
 * failures, format limits, command-line forms and write failures. Each failure case checks that a
 * prepared old index keeps every byte.
 */
#include "make/make_tool.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/index_file.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::crlf;
using testing::entry;

// Every run without /Q starts with these lines.
const std::string kBanner = crlf({"", "Vorla-Make Version 1.00   (12/12/26)",
                                  "   Build a PCBoard 14.5(a) File Index from folders",
                                  "   Free software under the MIT licence; no warranty.",
                                  "   Copyright (c) 2026 the vorla developers", ""});

// The sample of a board: drive C: is /board.
struct Board {
  Board() : m(DriveMap{{'C', "/board"}}) {}
  void file(const std::string& path) { m.fs.addFile("/board/" + path, "x"); }
  void folder(const std::string& path) { m.fs.addDirectory("/board/" + path); }
  void list(const std::string& text) { m.fs.addFile("/board/pcb/list.lst", text); }
  // Extra switches follow the fixed list and index names.
  int make(const std::string& args = "") {
    return m.run(runMake, "C:\\PCB\\LIST.LST C:\\PCB\\MAIN " + args);
  }
  // The index word MAIN gets .IDX added, so the file lands at MAIN.IDX.
  std::string index() const { return m.fs.contents("/board/pcb/MAIN.IDX"); }
  testing::MemoryHost m;
};

TEST(MakeTest, WholeOutput) {
  Board b;
  // Two of these five names are skipped: the long name is no DOS name, and doom.zip shares
  // DOOM.ZIP's DOS name.
  b.file("files/utils/zip2.exe");
  b.file("files/utils/arj.exe");
  b.file("files/utils/Long File Name.txt");
  b.file("files/games/doom.zip");
  // DOOM.ZIP is kept over doom.zip because 'D' sorts before 'd' in byte order.
  b.file("files/games/DOOM.ZIP");
  b.list("%C:\\PCB\\MAIN.IDX\r\nC:\\FILES\\UTILS\\\r\nc:\\files\\games\r\n");
  EXPECT_EQ(kExitOk, b.make());
  EXPECT_EQ(kBanner +
                crlf({"There are 3 files stored in the file index:  C:\\PCB\\MAIN.IDX",
                      "There are 2 paths.", "", "An alphabetical breakdown is as follows:",
                      "<A:     0      A:     1      B:     0      C:     0      D:     1      E:     0",
                      " F:     0      G:     0      H:     0      I:     0      J:     0      K:     0",
                      " L:     0      M:     0      N:     0      O:     0      P:     0      Q:     0",
                      " R:     0      S:     0      T:     0      U:     0      V:     0      W:     0",
                      " X:     0      Y:     0     Z+:     1     ", "",
                      "There are 2 names not indexed:",
                      "C:\\FILES\\UTILS\\Long File Name.txt",
                      "C:\\FILES\\GAMES\\doom.zip  (same DOS name as DOOM.ZIP)", "",
                      "3 files in 2 paths written to C:\\PCB\\MAIN.IDX."}),
            b.m.console.out);
  EXPECT_EQ("", b.m.console.err);
  // The UTILS files carry path 0 and DOOM.ZIP path 1, the order the list names their folders.
  EXPECT_EQ(testing::buildSortedIndex(
                {entry("ZIP2.EXE", 0), entry("ARJ.EXE", 0), entry("DOOM.ZIP", 1)},
                {"C:\\FILES\\UTILS\\", "C:\\FILES\\GAMES\\"}),
            b.index());

  Board q;
  q.file("files/a.zip");
  // A dot-file name is skipped, but /q prints no skipped list.
  q.file("files/.hidden");
  q.list("C:\\FILES\n");
  // A lower-case /q works like /Q: no banner, summary or totals.
  EXPECT_EQ(kExitOk, q.make("/q"));
  EXPECT_EQ("", q.m.console.out);
  EXPECT_EQ("", q.m.console.err);
  EXPECT_EQ(testing::buildSortedIndex({entry("A.ZIP", 0)}, {"C:\\FILES\\"}), q.index());
}

TEST(MakeTest, WhatGoesIntoTheIndex) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    // Created with no files, to show that an empty folder gets no path.
    std::vector<std::string> folders;  // empty folders
    std::string list;
    std::string switches;
    std::vector<FileEntry> records;
    std::vector<std::string> paths;
    // Each skipped name as printed, with its reason if it has one.
    std::vector<std::string> skipped;
  } cases[] = {
      {"lower-case, long, blank and dot-file names",
       {"f/readme", "f/Mixed.Txt", "f/ABCDEFGH.ZIP", "f/abcdefghi.zip", "f/a.html",
        "f/read me.txt", "f/.profile", "f/a.b.c", "f/readme.", "f/_x~1.{}"},
       {},
       "C:\\F\\",
       "",
       {entry("README", 0), entry("MIXED.TXT", 0), entry("ABCDEFGH.ZIP", 0),
        entry("_X~1.{}", 0)},
       {"C:\\F\\"},
       {"C:\\F\\.profile", "C:\\F\\a.b.c", "C:\\F\\a.html", "C:\\F\\abcdefghi.zip",
        "C:\\F\\read me.txt", "C:\\F\\readme."}},
      {"case twins: the first in byte order",
       {"f/Readme.txt", "f/README.TXT", "f/readme.txt", "f/Sub/a.zip", "f/SUB/b.zip"},
       {},
       "C:\\F",
       "",
       {entry("README.TXT", 0), entry("B.ZIP", 1)},
       {"C:\\F\\", "C:\\F\\SUB\\"},
       {"C:\\F\\Readme.txt  (same DOS name as README.TXT)",
        "C:\\F\\readme.txt  (same DOS name as README.TXT)",
        "C:\\F\\Sub\\  (same DOS name as SUB\\)"}},
      {"nested subfolders, depth first in name order; empty folders get no path",
       {"a/1.zip", "a/b/2.zip", "a/b/c/3.zip", "a/a/4.zip", "a/e/long name/5.zip"},
       {"a/empty", "a/b/nothing/deeper"},
       "C:\\A\\",
       "",
       {entry("1.ZIP", 0), entry("4.ZIP", 1), entry("2.ZIP", 2), entry("3.ZIP", 3)},
       {"C:\\A\\", "C:\\A\\A\\", "C:\\A\\B\\", "C:\\A\\B\\C\\"},
       {"C:\\A\\E\\long name\\"}},
      {"/S: the listed folders only",
       {"a/1.zip", "a/b/2.zip", "a/long name/3.zip"},
       {},
       "C:\\A\\",
       "/S",
       {entry("1.ZIP", 0)},
       {"C:\\A\\"},
       {}},
      {"% and ; lines, blanks around lines, blank lines, LF-only ends",
       {"a/1.zip", "b/2.zip"},
       {},
       "%C:\\PCB\\MAIN.IDX\n; uploads come last\n\n   \n  C:\\B\\  \n\tC:\\A\n",
       "",
       {entry("2.ZIP", 0), entry("1.ZIP", 1)},
       {"C:\\B\\", "C:\\A\\"},
       {}},
      {"a folder listed twice, and reached twice through a folder listed before",
       {"a/1.zip", "a/b/2.zip", "c/3.zip"},
       {},
       "C:\\A\\\r\nC:\\C\\\r\nc:\\a\\\r\nC:\\A\\B\\\r\nC:\\C\\..\\C\\.\\\r\n",
       "",
       {entry("1.ZIP", 0), entry("2.ZIP", 1), entry("3.ZIP", 2)},
       {"C:\\A\\", "C:\\A\\B\\", "C:\\C\\"},
       {}},
      {"a folder listed after its subfolder is scanned without it",
       {"a/1.zip", "a/b/2.zip"},
       {},
       "C:\\A\\B\r\nC:\\A\r\n",
       "",
       {entry("2.ZIP", 0), entry("1.ZIP", 1)},
       {"C:\\A\\B\\", "C:\\A\\"},
       {}},
      {".. stops at the drive's root; a trailing dot is dropped",
       {"1.zip", "a/2.zip"},
       {},
       "C:\\..\\..\\\r\nC:\\...\r\nC:\\A.\r\n",
       "/S",
       {entry("1.ZIP", 0), entry("2.ZIP", 1)},
       {"C:\\", "C:\\A\\"},
       {}},
      {"paths of 63 characters fit, of 64 do not",
       {"p/" + std::string(8, 'a') + "/" + std::string(8, 'b') + "/" + std::string(8, 'c') +
            "/" + std::string(8, 'd') + "/" + std::string(8, 'e') + "/" + std::string(8, 'f') +
            "/123/x.zip",
        "p/" + std::string(8, 'a') + "/" + std::string(8, 'b') + "/" + std::string(8, 'c') +
            "/" + std::string(8, 'd') + "/" + std::string(8, 'e') + "/" + std::string(8, 'f') +
            "/1234/y.zip"},
       {},
       "C:\\P\\",
       "",
       {entry("X.ZIP", 0)},
       {"C:\\P\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\123\\"},
       {"C:\\P\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\1234\\  "
        "(path longer than 63 characters)"}},
      {"a listed folder whose name is no DOS name",
       {"my files/1.zip", "b/2.zip"},
       {},
       "C:\\MY FILES\\\r\nC:\\B\\\r\n",
       "",
       {entry("2.ZIP", 0)},
       {"C:\\B\\"},
       {"C:\\MY FILES\\"}},
      {"an empty list makes an empty index", {"a/1.zip"}, {}, "%C:\\X.IDX\r\n", "", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    for (const std::string& f : c.files) b.file(f);
    for (const std::string& f : c.folders) b.folder(f);
    b.list(c.list);
    EXPECT_EQ(kExitOk, b.make(c.switches));
    EXPECT_EQ("", b.m.console.err);
    EXPECT_EQ(testing::buildSortedIndex(c.records, c.paths), b.index());
    std::string out = b.m.console.out;
    std::string skipped;
    if (!c.skipped.empty()) {
      skipped = "There are " + std::to_string(c.skipped.size()) + " names not indexed:\r\n";
      for (const std::string& s : c.skipped) skipped += s + "\r\n";
      skipped += "\r\n";
    }
    // The summary's own "There are" lines come before "breakdown", so the first match after it
    // starts the skipped list, or none is found.
    size_t at = out.find("There are ", out.find("breakdown"));
    // Starting three bytes before the end skips the final line's CRLF, so end marks the CRLF of
    // the blank line above the totals line.
    size_t end = out.rfind("\r\n", out.size() - 3);
    ASSERT_NE(std::string::npos, end);
    EXPECT_EQ(skipped, at == std::string::npos ? "" : out.substr(at, end + 2 - at));
  }
}

TEST(MakeTest, NothingWrittenWhenAFolderCannotBeRead) {
  struct Locking : MemoryFileSystem {
    // Listing any path containing "locked" fails with EACCES, standing for a subfolder that cannot
    // be read.
    bool listDirectory(const std::string& path, std::vector<DirEntry>* entries,
                       SystemError* err) override {
      if (path.find("locked") != std::string::npos) {
        *err = {EACCES, "Permission denied"};
        return false;
      }
      return MemoryFileSystem::listDirectory(path, entries, err);
    }
  };
  // Every case must leave this index byte for byte.
  const std::string old = testing::buildSortedIndex({entry("OLD.ZIP", 0)}, {"C:\\OLD\\"});
  struct Case {
    const char* what;
    std::string list;
    std::string err;
  } cases[] = {
      {"a missing folder", "C:\\B\\\r\nC:\\GONE\\\r\n",
       "VORLA-MAKE: cannot read C:\\GONE\\: No such file or directory\n"},
      {"an unmapped drive", "C:\\B\\\r\ne:\\cd\\\r\n",
       "VORLA-MAKE: cannot read E:\\CD\\: drive E: is not mapped\n"},
      {"a subfolder that cannot be read", "C:\\A\\\r\n",
       "VORLA-MAKE: cannot read C:\\A\\LOCKED\\: Permission denied\n"},
      {"every failure is reported", "C:\\X\\\r\nC:\\A\\\r\nF:\\\r\n",
       "VORLA-MAKE: cannot read C:\\X\\: No such file or directory\n"
       "VORLA-MAKE: cannot read C:\\A\\LOCKED\\: Permission denied\n"
       "VORLA-MAKE: cannot read F:\\: drive F: is not mapped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Locking fs;
    BufferConsole console;
    // Only C: is mapped, so the E: and F: lines in the cases fail as unmapped drives.
    Host host(fs, console, DriveMap{{'C', "/board"}});
    fs.addFile("/board/a/1.zip", "x");
    fs.addFile("/board/a/locked/2.zip", "x");
    fs.addFile("/board/b/3.zip", "x");
    fs.addFile("/board/list.lst", c.list);
    fs.addFile("/board/MAIN.IDX", old);
    EXPECT_EQ(kExitFailure, runMake(host, "C:\\LIST.LST C:\\MAIN /Q"));
    EXPECT_EQ("", console.out);
    EXPECT_EQ(c.err, console.err);
    EXPECT_EQ(old, fs.contents("/board/MAIN.IDX"));
    // Three data files, the list and the index: no other file was created.
    EXPECT_EQ(5u, fs.fileNames().size());
  }
}

// A folder C:\TREE\ of `folders` subfolders with `files` files each, made
// up on the fly: a memory folder of 65,536 entries would be slow to list.
struct SyntheticTree : MemoryFileSystem {
  SyntheticTree(int folders, int files) : folders(folders), files(files) {
    addDirectory("/board/TREE");
  }
  bool listDirectory(const std::string& path, std::vector<DirEntry>* entries,
                     SystemError* err) override {
    // Paths outside the tree are listed from memory as usual.
    if (path.rfind("/board/TREE", 0) != 0)
      return MemoryFileSystem::listDirectory(path, entries, err);
    entries->clear();
    bool top = path == "/board/TREE";
    for (int k = 0; k < (top ? folders : files); ++k)
      entries->push_back({(top ? "D" : "F") + std::to_string(k) + (top ? "" : ".ZIP"),
                          top ? EntryKind::kDirectory : EntryKind::kFile});
    return true;
  }
  int folders, files;
};

// Each limit is tested one past and exactly at its bound; a run over both limits reports files
// first, then paths.
TEST(MakeTest, LimitsOfTheFormat) {
  const std::string old = testing::buildSortedIndex({entry("OLD.ZIP", 0)}, {"C:\\OLD\\"});
  const std::string files = " files found; an index holds at most 65,535\n";
  const std::string paths = "32,769 paths found; an index holds at most 32,768\n";
  const std::string prefix = "VORLA-MAKE: cannot write C:\\MAIN.IDX: ";
  struct Case {
    int folders, files;
    std::string err;
  } cases[] = {
      {1, 65536, prefix + "65,536" + files},
      {32769, 1, prefix + paths},
      {32769, 2, prefix + "65,538" + files + prefix + paths},
      {1, 65535, ""},
      {32768, 1, ""},
      {32767, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.folders) + " folders of " + std::to_string(c.files));
    SyntheticTree fs(c.folders, c.files);
    BufferConsole console;
    Host host(fs, console, DriveMap{{'C', "/board"}});
    fs.addFile("/board/LIST", "C:\\TREE\\\r\n");
    fs.addFile("/board/MAIN.IDX", old);
    EXPECT_EQ(c.err.empty() ? kExitOk : kExitFailure, runMake(host, "C:\\LIST C:\\MAIN /Q"));
    EXPECT_EQ(c.err, console.err);
    std::string index = fs.contents("/board/MAIN.IDX");
    // A refused run must leave the old index untouched.
    if (!c.err.empty()) {
      EXPECT_EQ(old, index);
      continue;
    }
    IndexInfo info;
    MemoryFileSystem view;
    view.addFile("I", index);
    SystemError err;
    // Reads back the header of the new index to confirm the record and path counts.
    ASSERT_TRUE(readIndexInfo(*view.open("I", OpenMode::kRead, &err), &info, &err));
    EXPECT_EQ(uint32_t(c.folders * c.files), info.header.count);
    EXPECT_EQ(c.folders, info.pathCount);
  }
}

TEST(MakeTest, CommandLine) {
  {
    testing::MemoryHost m;
    // An empty command line exits with kExitUsage after the banner and help.
    EXPECT_EQ(kExitUsage, m.run(runMake, ""));
    EXPECT_EQ(kBanner + crlf({"VORLA-MAKE - No Path List Specified!", "",
                              "Syntax: VORLA-MAKE pathlist  [indexname[.IDX]]  [/S]  [/Q]", "",
                              "Where pathlist is the text file that lists the folders to index.",
                              "Where [indexname[.IDX]] is the index to write; if omitted, the "
                              "path list's name with .IDX.",
                              "Where [/S] scans the listed folders only, not their subfolders.",
                              "Where [/Q] suppresses the banner and the summary."}),
              m.console.out);
    testing::MemoryHost q;
    // Switches alone still count as no path list.
    EXPECT_EQ(kExitUsage, q.run(runMake, "/s /q"));
    EXPECT_EQ(0u, q.console.out.find("VORLA-MAKE - No Path List Specified!"));
  }
  {
    Board b;
    EXPECT_EQ(kExitFailure, b.m.run(runMake, "c:\\pcb\\dlpath.lst /q"));
    // A missing list is reported on standard output, not standard error.
    EXPECT_EQ("\"C:\\PCB\\DLPATH.LST\" not found!\r\n", b.m.console.out);
  }
  {
    // The index's name comes from the list's: DLPATH.LST gives DLPATH.IDX.
    Board b;
    b.file("a/1.zip");
    b.m.fs.addFile("/board/pcb/dlpath.lst", "C:\\A\r\n");
    EXPECT_EQ(kExitOk, b.m.run(runMake, "c:\\pcb\\dlpath.lst /q"));
    EXPECT_EQ(testing::buildSortedIndex({entry("1.ZIP", 0)}, {"C:\\A\\"}),
              b.m.fs.contents("/board/pcb/DLPATH.IDX"));
    // "/Q" joined to the list name is still taken as the switch.
    EXPECT_EQ(kExitOk, b.m.run(runMake, "/Qc:\\pcb\\dlpath.lst c:\\pcb\\other.x"));
    EXPECT_TRUE(b.m.fs.exists("/board/pcb/OTHER.IDX"));
  }
  {
    // An index that is the path list itself is refused before it is read.
    Board b;
    // The list is named LIST.IDX and no index word is given, so the index would be the list
    // itself.
    b.m.fs.addFile("/board/pcb/list.idx", "C:\\A\r\n");
    b.file("a/1.zip");
    EXPECT_EQ(kExitFailure, b.m.run(runMake, "C:\\PCB\\LIST.IDX /Q"));
    EXPECT_EQ("VORLA-MAKE: cannot create C:\\PCB\\LIST.IDX: it is the path list\n",
              b.m.console.err);
    // The refused run leaves the list's bytes unchanged.
    EXPECT_EQ("C:\\A\r\n", b.m.fs.contents("/board/pcb/list.idx"));
  }
}

TEST(MakeTest, WriteFailuresLeaveTheOldIndex) {
  const std::string old = testing::buildSortedIndex({entry("OLD.ZIP", 0)}, {"C:\\OLD\\"});
  // One record and one path give an index of this many bytes, 205; the second block below asserts
  // that size.
  const size_t newSize = 128 + 13 + 64;
  {
    Board b;
    b.file("a/1.zip");
    b.list("C:\\A\r\n");
    b.m.fs.addFile("/board/pcb/MAIN.IDX", old);
    // One byte short of what the index needs, so the write is refused before it starts.
    b.m.fs.freeBytes = newSize - 1;
    EXPECT_EQ(kExitFailure, b.make("/Q"));
    EXPECT_EQ(crlf({"Not enough Disk Space to create C:\\PCB\\MAIN.IDX!",
                    "     205 required,     204 free."}),
              b.m.console.out);
    EXPECT_EQ(old, b.index());
    // Exactly enough free space is accepted.
    b.m.fs.freeBytes = newSize;
    b.m.console.out.clear();
    EXPECT_EQ(kExitOk, b.make("/Q"));
    EXPECT_EQ(newSize, b.index().size());
  }
  {
    Board b;
    b.file("a/1.zip");
    b.list("C:\\A\r\n");
    b.m.fs.addFile("/board/pcb/MAIN.IDX", old);
    // The write fails partway through the new index, after 100 bytes.
    b.m.fs.failWritesAfter = 100;
    EXPECT_EQ(kExitFailure, b.make("/Q"));
    EXPECT_EQ("VORLA-MAKE: cannot write C:\\PCB\\MAIN.IDX: No space left on device\n",
              b.m.console.err);
    EXPECT_EQ(old, b.index());
    // 1.zip, the list and MAIN.IDX are the only files left.
    EXPECT_EQ(3u, b.m.fs.fileNames().size());  // no temporary file left
  }
  {
    Board b;
    b.file("a/1.zip");
    b.list("C:\\A\r\n");
    b.m.fs.addFile("/board/pcb/MAIN.IDX", old);
    // Tests the read-write open that writeIndex does before writing.
    b.m.fs.setReadOnly("/board/pcb/MAIN.IDX", true);
    EXPECT_EQ(kExitFailure, b.make("/Q"));
    EXPECT_EQ("VORLA-MAKE: cannot write C:\\PCB\\MAIN.IDX: Permission denied\n",
              b.m.console.err);
    EXPECT_EQ(old, b.index());
  }
  {
    Board b;
    b.file("a/1.zip");
    b.list("C:\\A\r\n");
    // A folder that does not exist for the index gives "cannot create".
    EXPECT_EQ(kExitFailure, b.m.run(runMake, "C:\\PCB\\LIST.LST C:\\NO\\SUCH\\MAIN /Q"));
    EXPECT_EQ("VORLA-MAKE: cannot create C:\\NO\\SUCH\\MAIN.IDX: No such file or directory\n",
              b.m.console.err);
  }
}

}  // namespace
}  // namespace vorla
