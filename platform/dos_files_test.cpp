/*
 * Checks the DOS-name layer against an in-memory file system, with no real disk involved. Each
 * test builds a Host from a MemoryFileSystem, a BufferConsole and a drive map, adds files, folders
 * and links, then calls the functions from dos_files.h. It compares the host paths, file contents,
 * error texts or call counts that result. Several tests resolve the same name both by text and
 * through a ResolvedName, so the two forms of each operation are held to the same results.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"

namespace vorla {
namespace {

// The map string also holds the items "bad" and "7=/x", which parseDriveMap skips, so only C and D
// are mapped; the lower-case "c" still maps drive 'C'.
struct Fixture {
  MemoryFileSystem fs;
  BufferConsole console;
  Host host{fs, console, parseDriveMap("c=/srv/c;D=/media/cd;bad;7=/x")};

  // Returns the host path, or the error text in angle brackets, so one string comparison checks
  // both a success and a failure.
  std::string resolved(const std::string& name) {
    std::string path;
    SystemError err;
    return resolveName(host, name, &path, &err) ? path : "<" + err.text + ">";
  }
};

TEST(DriveMapTest, ParsesItemsAndSkipsMalformedOnes) {
  // The empty item between ";;" and "E=" with no folder are dropped too, leaving 2 of the 6 items.
  DriveMap drives = parseDriveMap("c=/srv/c;D=/media/cd;bad;7=/x;;E=");
  EXPECT_EQ(2u, drives.size());
  EXPECT_EQ("/srv/c", drives['C']);
  EXPECT_EQ("/media/cd", drives['D']);
  EXPECT_TRUE(parseDriveMap(nullptr).empty());
}

TEST(ResolveNameTest, DrivesFoldersAndCase) {
  Fixture f;
  f.fs.addFile("/srv/c/PCB/main.idx", "x");
  f.fs.addFile("/srv/c/PCB/Main.IDX", "y");  // "M" < "m": chosen first
  f.fs.addFile("/srv/c/files/README", "z");
  f.fs.addFile("/work/Upper.IDX", "w");
  // "C:PCB\main.idx" matches the entry "main.idx" exactly, so the case-blind search that picks
  // "Main.IDX" is never reached. Each ".." above the drive root stays at /srv/c.
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"C:\\PCB\\MAIN.IDX", "/srv/c/PCB/Main.IDX"},
      {"c:/pcb/MAIN.idx", "/srv/c/PCB/Main.IDX"},
      {"C:PCB\\main.idx", "/srv/c/PCB/main.idx"},  // exact name wins
      {"C:\\..\\..\\PCB\\.\\MAIN.IDX", "/srv/c/PCB/Main.IDX"},
      {"C:\\FILES\\README.", "/srv/c/files/README"},
      // The dot rule comes before "..": no spelling climbs above the root.
      {"C:\\...", "/srv/c"},
      {"C:\\PCB\\...", "/srv/c"},
      {"C:\\..\\...", "/srv/c"},
      {"C:\\NEW\\FILE.IDX", "/srv/c/NEW/FILE.IDX"},  // as written
      {"D:", "/media/cd"},
      {"E:\\MAIN.IDX", "<drive E: is not mapped>"},
      {"/work/upper.idx", "/work/Upper.IDX"},
      {"\\work\\UPPER.IDX", "/work/Upper.IDX"},
      {"", "<No such file or directory>"},
  };
  // The name is streamed into the failure message so a failing case can be identified among the
  // rest.
  for (const Case& c : cases) EXPECT_EQ(c.path, f.resolved(c.name)) << c.name;
}

TEST(ResolvedNameTest, WhatTheLookupSawAgreesWithTheNamedOperations) {
  Fixture f;
  f.fs.addFile("/srv/c/PCB/Main.IDX", "x");
  f.fs.addDirectory("/srv/c/PCB/SUB.IDX");
  // The link's target is relative, so it is read from /srv/c/PCB; because links are followed, its
  // kind shows as kFile.
  f.fs.addLink("/srv/c/PCB/link.idx", "Main.IDX");
  struct Case {
    const char* name;
    bool resolved;
    EntryKind kind;
  } cases[] = {
      {"C:\\PCB\\MAIN.IDX", true, EntryKind::kFile},   // by case
      {"C:\\PCB\\Main.IDX", true, EntryKind::kFile},   // exact
      {"C:\\PCB\\LINK.IDX", true, EntryKind::kFile},   // link followed
      {"C:\\PCB\\SUB.IDX", true, EntryKind::kDirectory},
      {"C:\\PCB\\NEW.IDX", true, EntryKind::kNone},
      {"C:\\PCB\\..", true, EntryKind::kDirectory},
      {"E:\\MAIN.IDX", false, EntryKind::kNone},
      {"", false, EntryKind::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResolvedName r = resolveDosName(f.host, c.name);
    EXPECT_EQ(c.resolved, r.resolved);
    EXPECT_EQ(c.kind, r.kind);
    // Formats the ResolvedName the same way Fixture::resolved does, so the path or error can be
    // compared directly with the by-text lookup.
    EXPECT_EQ(f.resolved(c.name), r.resolved ? r.path : "<" + r.error.text + ">");
    EXPECT_EQ(fileExists(f.host, c.name), fileExists(f.host, r));
    EXPECT_EQ(freeSpaceFor(f.host, c.name), freeSpaceFor(f.host, r));
    EXPECT_EQ(sameFile(f.host, c.name, "C:\\PCB\\MAIN.IDX"),
              sameFile(f.host, r, resolveDosName(f.host, "C:\\PCB\\MAIN.IDX")));
  }
}

TEST(ResolvedNameTest, OperationsOnAResolvedNameLookNothingUpAgain) {
  // Counts listDirectory calls, which shows when a name is looked up again.
  struct Counting : MemoryFileSystem {
    int listings = 0;
    bool listDirectory(const std::string& path, std::vector<DirEntry>* entries,
                       SystemError* err) override {
      ++listings;
      return MemoryFileSystem::listDirectory(path, entries, err);
    }
  } fs;
  BufferConsole console;
  Host host(fs, console, parseDriveMap("C=/srv/c"));
  fs.addFile("/srv/c/Pcb/Main.Idx", "old");
  ResolvedName name = resolveDosName(host, "C:\\PCB\\MAIN.IDX");
  // "Pcb" and "Main.Idx" differ from the name's case, so neither exact lookup succeeds. /srv/c and
  // /srv/c/Pcb each need one listing, which gives 2.
  EXPECT_EQ(2, fs.listings);  // one for each component found by case
  EXPECT_TRUE(fileExists(host, name));
  EXPECT_TRUE(sameFile(host, name, name));
  EXPECT_GT(freeSpaceFor(host, name), 0u);
  ReplacementFile r(host);
  SystemError err;
  ASSERT_TRUE(r.begin(name, &err)) << err.text;
  ASSERT_TRUE(r.file().writeAt(0, "new", 3, &err));
  ASSERT_TRUE(r.commit(&err)) << err.text;
  // Still 2 after fileExists, sameFile, freeSpaceFor, begin and commit, so each of them used the
  // stored path.
  EXPECT_EQ(2, fs.listings);
  EXPECT_EQ("new", fs.contents("/srv/c/Pcb/Main.Idx"));
  // A folder that is not there ends the lookup: nothing beneath it is read,
  // and the rest stands as written.
  fs.listings = 0;
  ResolvedName missing = resolveDosName(host, "C:\\NOPE\\Deeper\\FILE.IDX");
  EXPECT_EQ("/srv/c/NOPE/Deeper/FILE.IDX", missing.path);
  EXPECT_EQ(EntryKind::kNone, missing.kind);
  // Only /srv/c is listed, to look for NOPE; once it is missing, "Deeper" and "FILE.IDX" are
  // appended without any listing.
  EXPECT_EQ(1, fs.listings);
}

TEST(DosFilesTest, OpenDeleteRenameAndExistence) {
  Fixture f;
  f.fs.addFile("/srv/c/a.idx", "abc");
  f.fs.addDirectory("/srv/c/DIR.IDX");
  EXPECT_TRUE(fileExists(f.host, "C:\\A.IDX"));
  EXPECT_FALSE(fileExists(f.host, "C:\\DIR.IDX"));  // a folder is no file
  EXPECT_FALSE(fileExists(f.host, "E:\\A.IDX"));
  SystemError err;
  EXPECT_TRUE(renameFile(f.host, "C:\\A.IDX", "C:\\B.IDX", &err)) << err.text;
  EXPECT_EQ("abc", f.fs.contents("/srv/c/B.IDX"));
  EXPECT_TRUE(sameFile(f.host, "c:\\b.idx", "C:\\B.IDX"));
  // "c:b.idx" has no separator after the drive and resolves from the drive's folder, as "C:PCB"
  // did in the case test.
  EXPECT_TRUE(deleteFile(f.host, "c:b.idx", &err));
  // The file was removed by the first call, so the second reports the system's missing-file text.
  EXPECT_FALSE(deleteFile(f.host, "c:b.idx", &err));
  EXPECT_EQ("No such file or directory", err.text);
}

TEST(DosFilesTest, FreeSpaceOfDrivesAndFolders) {
  Fixture f;
  f.fs.addDirectory("/srv/c");
  // The missing folders in the name do not matter here: the space is measured for drive C's
  // folder.
  f.fs.freeBytes = 12345;
  EXPECT_EQ(12345u, freeSpaceFor(f.host, "C:\\NOT\\YET\\THERE.IDX"));
  EXPECT_EQ(0u, freeSpaceFor(f.host, "Q:\\MAIN.IDX"));
}

TEST(DosFilesTest, FindFilesMatchesWildcardsWithoutCase) {
  Fixture f;
  f.fs.addFile("/srv/c/main.idx", "");
  f.fs.addFile("/srv/c/CDROM.IDX", "");
  // "readme" has no extension, so "*.IDX" leaves it out while "*.*" includes it.
  f.fs.addFile("/srv/c/readme", "");
  f.fs.addDirectory("/srv/c/sub.idx");
  EXPECT_EQ((std::vector<std::string>{"CDROM.IDX", "MAIN.IDX"}),
            findFiles(f.host, "C:\\*.IDX"));
  EXPECT_EQ((std::vector<std::string>{"CDROM.IDX", "MAIN.IDX", "README"}),
            findFiles(f.host, "C:*.*"));
  EXPECT_EQ((std::vector<std::string>{"MAIN.IDX"}), findFiles(f.host, "c:/m?in.*"));
  EXPECT_TRUE(findFiles(f.host, "E:\\*.*").empty());
  // A name that would read back as a path is no DOS name.
  f.fs.addFile("/srv/c/..\\..\\EVIL.IDX", "");
  f.fs.addFile("/srv/c/D:EVIL.IDX", "");
  EXPECT_EQ((std::vector<std::string>{"CDROM.IDX", "MAIN.IDX"}),
            findFiles(f.host, "C:\\*.IDX"));
}

TEST(WildcardTest, Cases) {
  EXPECT_TRUE(matchWildcard("*.IDX", "main.idx"));
  EXPECT_TRUE(matchWildcard("A*B?", "axxbc"));
  // "?" needs exactly one character, and "axxb" has none left after the "B".
  EXPECT_FALSE(matchWildcard("A*B?", "axxb"));
  // ".*" also matches an empty extension.
  EXPECT_TRUE(matchWildcard("README.*", "README"));
  // Whatever "*" takes, the rest of the name must still match ".IDX", and "MAIN.IDX.BAK" ends in
  // ".BAK".
  EXPECT_FALSE(matchWildcard("*.IDX", "MAIN.IDX.BAK"));
}

TEST(ReplacementFileTest, CommitReplacesWholeAndFailureKeepsOld) {
  Fixture f;
  f.fs.addFile("/srv/c/MAIN.IDX", "old");
  {
    ReplacementFile r(f.host);
    SystemError err;
    ASSERT_TRUE(r.begin("C:\\main.idx", &err)) << err.text;
    ASSERT_TRUE(r.file().writeAt(0, "new!", 4, &err));
    // Before commit the final file still holds its old contents.
    EXPECT_EQ("old", f.fs.contents("/srv/c/MAIN.IDX"));
    ASSERT_TRUE(r.commit(&err)) << err.text;
  }
  EXPECT_EQ("new!", f.fs.contents("/srv/c/MAIN.IDX"));
  // A single file remains, so the temporary file became MAIN.IDX through the rename.
  EXPECT_EQ(1u, f.fs.fileNames().size());
  {
    ReplacementFile r(f.host);
    SystemError err;
    ASSERT_TRUE(r.begin("C:\\MAIN.IDX", &err));
    f.fs.failRenames = true;
    // failRenames makes commit's rename fail; leaving the block destroys r, which removes the
    // temporary file.
    EXPECT_FALSE(r.commit(&err));
  }
  EXPECT_EQ("new!", f.fs.contents("/srv/c/MAIN.IDX"));
  EXPECT_EQ(1u, f.fs.fileNames().size());  // no temporary file left
}

// Names read from files never reach a host path: they stay on the drive
// that holds the working folder, or below the working folder when no drive
// does.
TEST(DataNameTest, NamesFromFilesStayOnTheDrives) {
  struct Case {
    const char* working;  // the working folder
    const char* name;     // as read from a file
    const char* open;     // what the tools open
    const char* full;     // the full DOS path text
    char drive;
  } cases[] = {
      // Working folder C:\PCB.
      {"/srv/c/PCB", "MAIN.IDX", "MAIN.IDX", "C:\\PCB\\MAIN.IDX", 'C'},
      {"/srv/c/PCB", "..\\FILES\\A.LST", "..\\FILES\\A.LST", "C:\\FILES\\A.LST", 'C'},
      {"/srv/c/PCB", "\\PCB\\MAIN.IDX", "C:\\PCB\\MAIN.IDX", "C:\\PCB\\MAIN.IDX", 'C'},
      {"/srv/c/PCB", "/etc/passwd", "C:\\etc\\passwd", "C:\\etc\\passwd", 'C'},
      {"/srv/c/PCB", "..\\..\\outside\\victim.bin", "C:\\outside\\victim.bin",
       "C:\\outside\\victim.bin", 'C'},
      {"/srv/c/PCB", "...", "...", "C:\\", 'C'},  // dot rule first: "..", the root
      {"/srv/c/PCB", "D:\\..\\DISC.IDX", "D:\\..\\DISC.IDX", "D:\\DISC.IDX", 'D'},
      {"/srv/c/PCB", "e:x.idx", "e:x.idx", "E:\\x.idx", 'E'},  // unmapped: opens nothing
      // The deepest mapping that holds the working folder.
      {"/srv/c/cd/sub", "..\\..\\X.IDX", "D:\\X.IDX", "D:\\X.IDX", 'D'},
      // Working folder on no drive: it stands as the root.
      {"/work", "MAIN.IDX", "MAIN.IDX", "MAIN.IDX", 0},
      {"/work", "/etc/passwd", "etc\\passwd", "etc\\passwd", 0},
      {"/work", "sub\\..\\..\\..\\X", "X", "X", 0},
      {"/work", "..", ".", ".", 0},
      {"/srv/c/PCB", "", "", "C:\\PCB", 'C'},  // a blank line names no file
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    fs.addDirectory("/srv/c/PCB");
    fs.addDirectory("/srv/c/cd/sub");
    fs.addDirectory("/work");
    fs.workingDir = c.working;
    BufferConsole console;
    Host host(fs, console, parseDriveMap("C=/srv/c;D=/srv/c/cd"));
    DataName d = resolveDataName(host, c.name);
    EXPECT_EQ(c.open, d.name) << c.working << " " << c.name;
    EXPECT_EQ(c.full, d.full) << c.working << " " << c.name;
    EXPECT_EQ(c.drive, d.drive) << c.working << " " << c.name;
    // The working folders map to drives this way: /work lies on no drive, /srv/c/PCB on C, and
    // /srv/c/cd/sub on D, the deeper of the two mappings.
    char current = std::string(c.working) == "/work"        ? 0
                   : std::string(c.working) == "/srv/c/PCB" ? 'C'
                                                            : 'D';
    EXPECT_EQ(current, currentDrive(host)) << c.working;
  }
}

TEST(DataNameTest, CurrentDriveFollowsLinks) {
  MemoryFileSystem fs;
  fs.addDirectory("/srv/c/PCB");
  // Drive C maps the link /bbs, yet a working folder under /srv/c still counts as being on C,
  // because the mapping is compared with links followed.
  fs.addLink("/bbs", "/srv/c");
  BufferConsole console;
  Host host(fs, console, parseDriveMap("C=/bbs"));
  fs.workingDir = "/srv/c/PCB";
  EXPECT_EQ('C', currentDrive(host));
  // /srv is above C's folder, so the working folder lies on no drive.
  fs.workingDir = "/srv";
  EXPECT_EQ(0, currentDrive(host));
  // A host path read from a file is the same file as its drive form.
  fs.workingDir = "/srv/c/PCB";
  fs.addFile("/srv/c/PCB/MAIN.IDX", "x");
  fs.addFile("/etc/passwd", "root");
  EXPECT_EQ("x", fs.contents("/srv/c/PCB/MAIN.IDX"));
  // "/etc/passwd" becomes C:\etc\passwd, which does not exist, even though the host file
  // /etc/passwd does.
  EXPECT_FALSE(fileExists(host, dataFileName(host, "/etc/passwd")));
  // "\pcb\main.idx" starts at C's root and is found by case as PCB\MAIN.IDX.
  EXPECT_TRUE(fileExists(host, dataFileName(host, "\\pcb\\main.idx")));
}

TEST(ReplacementFileTest, WritesThroughLinksKeepingModeAndSyncsTheFolder) {
  Fixture f;
  f.fs.addFile("/srv/c/PCB/MAIN.IDX", "old");
  f.fs.addLink("/srv/c/L.IDX", "PCB/MAIN.IDX");
  ReplacementFile r(f.host);
  SystemError err;
  ASSERT_TRUE(r.begin("C:\\L.IDX", &err)) << err.text;
  EXPECT_EQ("/srv/c/PCB/MAIN.IDX", r.finalPath());
  // While uncommitted, the temporary file is held so that a signal handler can remove it.
  EXPECT_EQ(1u, f.fs.heldTemporaries().size());  // removed if a signal comes
  ASSERT_TRUE(r.file().writeAt(0, "new", 3, &err));
  ASSERT_TRUE(r.commit(&err)) << err.text;
  EXPECT_TRUE(f.fs.isLink("/srv/c/L.IDX"));
  EXPECT_EQ("new", f.fs.contents("/srv/c/PCB/MAIN.IDX"));
  EXPECT_TRUE(f.fs.heldTemporaries().empty());
  // One folder sync, for the folder of the replaced file rather than the link's folder.
  EXPECT_EQ(1, f.fs.folderSyncs);
  EXPECT_EQ(1u, f.fs.fileNames().size());

  // A folder that will not sync is a failure reported, the file in place.
  f.fs.failFolderSync = true;
  // The same object is reused for a second begin after its first commit.
  ASSERT_TRUE(r.begin("C:\\L.IDX", &err));
  EXPECT_FALSE(r.commit(&err));
  // The rename has already been done at this point, so the error reported comes from the folder
  // sync.
  EXPECT_EQ("Input/output error", err.text);
}

// A read-only file also refuses delete, being renamed over and a read-write open, while a
// read-only open still works.
TEST(ReplacementFileTest, ReadOnlyFilesAreLeftAlone) {
  Fixture f;
  f.fs.addFile("/srv/c/MAIN.IDX", "old");
  f.fs.setReadOnly("/srv/c/MAIN.IDX", true);
  ReplacementFile r(f.host);
  SystemError err;
  EXPECT_FALSE(r.begin("C:\\MAIN.IDX", &err));
  EXPECT_EQ("Permission denied", err.text);
  EXPECT_FALSE(deleteFile(f.host, "C:\\MAIN.IDX", &err));
  f.fs.addFile("/srv/c/NEW.IDX", "new");
  EXPECT_FALSE(renameFile(f.host, "C:\\NEW.IDX", "C:\\MAIN.IDX", &err));
  EXPECT_EQ(nullptr, openFile(f.host, "C:\\MAIN.IDX", OpenMode::kReadWrite, &err));
  EXPECT_NE(nullptr, openFile(f.host, "C:\\MAIN.IDX", OpenMode::kRead, &err));
  EXPECT_EQ("old", f.fs.contents("/srv/c/MAIN.IDX"));
}

TEST(ReplacementFileTest, WorkingExtensionNamesTheTemporaryFile) {
  Fixture f;
  f.fs.addFile("/srv/c/PCB/LIST.TXT", "old");
  ReplacementFile r(f.host);
  r.setWorkingExtension("BAK");
  SystemError err;
  ASSERT_TRUE(r.begin("C:\\PCB\\LIST.TXT", &err)) << err.text;
  // The temporary file is the final name with its extension replaced, placed in the same folder.
  EXPECT_TRUE(f.fs.exists("/srv/c/PCB/LIST.BAK"));
  r.abandon();
  EXPECT_FALSE(f.fs.exists("/srv/c/PCB/LIST.BAK"));
  EXPECT_EQ("old", f.fs.contents("/srv/c/PCB/LIST.TXT"));
}

TEST(DosFilesTest, UnreadableFileIsToldFromAMissingOne) {
  Fixture f;
  f.fs.addFile("/srv/c/MAIN.IDX", "x");
  f.fs.setUnreadable("/srv/c/MAIN.IDX");
  SystemError reason;
  // The file exists but will not open for reading, so the function returns true along with the
  // reason.
  EXPECT_TRUE(unreadableFile(f.host, "C:\\MAIN.IDX", &reason));
  EXPECT_EQ("Permission denied", reason.text);
  // A missing file is not unreadable: the function returns false, and the caller reports it as not
  // found.
  EXPECT_FALSE(unreadableFile(f.host, "C:\\NONE.IDX", &reason));
}

}  // namespace
}  // namespace vorla
