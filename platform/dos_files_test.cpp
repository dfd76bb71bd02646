#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"

namespace vorla {
namespace {

struct Fixture {
  MemoryFileSystem fs;
  BufferConsole console;
  Host host{fs, console, parseDriveMap("c=/srv/c;D=/media/cd;bad;7=/x")};

  std::string resolved(const std::string& name) {
    std::string path, err;
    return resolveName(host, name, &path, &err) ? path : "<" + err + ">";
  }
};

TEST(DriveMapTest, ParsesItemsAndSkipsMalformedOnes) {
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
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"C:\\PCB\\MAIN.IDX", "/srv/c/PCB/Main.IDX"},
      {"c:/pcb/MAIN.idx", "/srv/c/PCB/Main.IDX"},
      {"C:PCB\\main.idx", "/srv/c/PCB/main.idx"},  // exact name wins
      {"C:\\..\\..\\PCB\\.\\MAIN.IDX", "/srv/c/PCB/Main.IDX"},
      {"C:\\FILES\\README.", "/srv/c/files/README"},
      {"C:\\NEW\\FILE.IDX", "/srv/c/NEW/FILE.IDX"},  // as written
      {"D:", "/media/cd"},
      {"E:\\MAIN.IDX", "<drive E: is not mapped>"},
      {"/work/upper.idx", "/work/Upper.IDX"},
      {"\\work\\UPPER.IDX", "/work/Upper.IDX"},
      {"", "<No such file or directory>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.path, f.resolved(c.name)) << c.name;
}

TEST(DosFilesTest, OpenDeleteRenameAndExistence) {
  Fixture f;
  f.fs.addFile("/srv/c/a.idx", "abc");
  f.fs.addDirectory("/srv/c/DIR.IDX");
  EXPECT_TRUE(fileExists(f.host, "C:\\A.IDX"));
  EXPECT_FALSE(fileExists(f.host, "C:\\DIR.IDX"));  // a folder is no file
  EXPECT_FALSE(fileExists(f.host, "E:\\A.IDX"));
  std::string err;
  EXPECT_TRUE(renameFile(f.host, "C:\\A.IDX", "C:\\B.IDX", &err)) << err;
  EXPECT_EQ("abc", f.fs.contents("/srv/c/B.IDX"));
  EXPECT_TRUE(sameFile(f.host, "c:\\b.idx", "C:\\B.IDX"));
  EXPECT_TRUE(deleteFile(f.host, "c:b.idx", &err));
  EXPECT_FALSE(deleteFile(f.host, "c:b.idx", &err));
  EXPECT_EQ("No such file or directory", err);
}

TEST(DosFilesTest, FreeSpaceOfDrivesAndFolders) {
  Fixture f;
  f.fs.addDirectory("/srv/c");
  f.fs.freeBytes = 12345;
  EXPECT_EQ(12345u, freeSpaceFor(f.host, "C:\\NOT\\YET\\THERE.IDX"));
  EXPECT_EQ(0u, freeSpaceFor(f.host, "Q:\\MAIN.IDX"));
}

TEST(DosFilesTest, FindFilesMatchesWildcardsWithoutCase) {
  Fixture f;
  f.fs.addFile("/srv/c/main.idx", "");
  f.fs.addFile("/srv/c/CDROM.IDX", "");
  f.fs.addFile("/srv/c/readme", "");
  f.fs.addDirectory("/srv/c/sub.idx");
  EXPECT_EQ((std::vector<std::string>{"CDROM.IDX", "MAIN.IDX"}),
            findFiles(f.host, "C:\\*.IDX"));
  EXPECT_EQ((std::vector<std::string>{"CDROM.IDX", "MAIN.IDX", "README"}),
            findFiles(f.host, "C:*.*"));
  EXPECT_EQ((std::vector<std::string>{"MAIN.IDX"}), findFiles(f.host, "c:/m?in.*"));
  EXPECT_TRUE(findFiles(f.host, "E:\\*.*").empty());
}

TEST(WildcardTest, Cases) {
  EXPECT_TRUE(matchWildcard("*.IDX", "main.idx"));
  EXPECT_TRUE(matchWildcard("A*B?", "axxbc"));
  EXPECT_FALSE(matchWildcard("A*B?", "axxb"));
  EXPECT_TRUE(matchWildcard("README.*", "README"));
  EXPECT_FALSE(matchWildcard("*.IDX", "MAIN.IDX.BAK"));
}

TEST(ReplacementFileTest, CommitReplacesWholeAndFailureKeepsOld) {
  Fixture f;
  f.fs.addFile("/srv/c/MAIN.IDX", "old");
  {
    ReplacementFile r(f.host);
    std::string err;
    ASSERT_TRUE(r.begin("C:\\main.idx", &err)) << err;
    ASSERT_TRUE(r.file().writeAt(0, "new!", 4, &err));
    EXPECT_EQ("old", f.fs.contents("/srv/c/MAIN.IDX"));
    ASSERT_TRUE(r.commit(&err)) << err;
  }
  EXPECT_EQ("new!", f.fs.contents("/srv/c/MAIN.IDX"));
  EXPECT_EQ(1u, f.fs.fileNames().size());
  {
    ReplacementFile r(f.host);
    std::string err;
    ASSERT_TRUE(r.begin("C:\\MAIN.IDX", &err));
    f.fs.failRenames = true;
    EXPECT_FALSE(r.commit(&err));
  }
  EXPECT_EQ("new!", f.fs.contents("/srv/c/MAIN.IDX"));
  EXPECT_EQ(1u, f.fs.fileNames().size());  // no temporary file left
}

}  // namespace
}  // namespace vorla
