// The host's own file system on a real folder, through the DOS names the
// tools use: the same behaviour on every host the suite is built for.
#include "platform/native_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos_files.h"
#include "platform/process.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vorla {
namespace {

namespace fs = std::filesystem;

class NativeFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    root_ = fs::temp_directory_path() /
            ("vorla-native-" + std::to_string(processId()) + "-" +
             std::to_string(serial++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Pcb");
    // The drive map in the host's own spelling (backslashes on Windows).
    drives_ = parseDriveMap(("C=" + root_.make_preferred().string()).c_str());
  }
  void TearDown() override {
#ifdef _WIN32
    for (auto& e : fs::recursive_directory_iterator(root_))
      SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void write(const fs::path& name, const std::string& bytes) {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
  std::string read(const fs::path& name) {
    std::ifstream in(root_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  size_t entriesIn(const fs::path& folder) {
    size_t n = 0;
    for (auto it = fs::directory_iterator(root_ / folder); it != fs::directory_iterator(); ++it)
      ++n;
    return n;
  }

  fs::path root_;
  DriveMap drives_;
  NativeFileSystem files_;
  BufferConsole console_;
};

TEST_F(NativeFileSystemTest, ReplacesAWholeFileAndLeavesNothingBehind) {
  Host host(files_, console_, drives_);
  write("Pcb/Main.Idx", "old");
  ReplacementFile out(host);
  SystemError err;
  ASSERT_TRUE(out.begin("c:\\PCB\\MAIN.IDX", &err)) << err.text;
  ASSERT_TRUE(out.file().writeAt(0, "new bytes\r\n", 11, &err)) << err.text;
  EXPECT_EQ("old", read("Pcb/Main.Idx"));  // untouched until the commit
  ASSERT_TRUE(out.commit(&err)) << err.text;
  EXPECT_EQ("new bytes\r\n", read("Pcb/Main.Idx"));
  EXPECT_EQ(1u, entriesIn("Pcb"));

  // The sorter still holds the index it read when it renames over it.
  {
    std::unique_ptr<File> held =
        openFile(host, "C:\\PCB\\MAIN.IDX", OpenMode::kReadWrite, &err);
    ASSERT_TRUE(held) << err.text;
    ReplacementFile again(host);
    ASSERT_TRUE(again.begin("C:\\PCB\\MAIN.IDX", &err)) << err.text;
    ASSERT_TRUE(again.file().writeAt(0, "new bytes\r\n", 11, &err)) << err.text;
    ASSERT_TRUE(again.commit(&err)) << err.text;
  }

  // An abandoned one removes its temporary file and keeps the old one.
  {
    ReplacementFile dropped(host);
    ASSERT_TRUE(dropped.begin("C:\\PCB\\MAIN.IDX", &err)) << err.text;
    EXPECT_EQ(2u, entriesIn("Pcb"));
  }
  EXPECT_EQ(1u, entriesIn("Pcb"));
  EXPECT_EQ("new bytes\r\n", read("Pcb/Main.Idx"));
}

TEST_F(NativeFileSystemTest, NamesSearchesSpaceAndReasons) {
  Host host(files_, console_, drives_);
  write("Pcb/Main.Idx", "abc");
  write("Pcb/dlpath.lst", "x");
  fs::create_directories(root_ / "Pcb" / "SUB.IDX");

  std::unique_ptr<File> f;
  SystemError err;
  f = openFile(host, "C:/pcb/main.idx", OpenMode::kRead, &err);
  ASSERT_TRUE(f) << err.text;
  char buffer[8];
  size_t got = 0;
  ASSERT_TRUE(f->readAt(1, buffer, sizeof buffer, &got, &err)) << err.text;
  EXPECT_EQ("bc", std::string(buffer, got));
  f.reset();

  std::vector<std::string> expected = {"DLPATH.LST", "MAIN.IDX"};
  EXPECT_EQ(expected, findFiles(host, "C:\\PCB\\*.*"));  // no folders
  EXPECT_GT(freeSpaceFor(host, "C:\\PCB\\NEW.IDX"), 0u);
  EXPECT_EQ(0u, freeSpaceFor(host, "Q:\\NEW.IDX"));
  EXPECT_TRUE(sameFile(host, "C:\\PCB\\MAIN.IDX", "c:/Pcb/./main.idx"));
  EXPECT_TRUE(sameFile(host, "C:\\PCB\\NEW.IDX", "C:\\PCB\\NEW.IDX"));
  EXPECT_FALSE(sameFile(host, "C:\\PCB\\MAIN.IDX", "C:\\PCB\\DLPATH.LST"));

  // Failures in the same words and numbers on every host.
  EXPECT_FALSE(openFile(host, "C:\\PCB\\NONE.IDX", OpenMode::kRead, &err));
  EXPECT_EQ("No such file or directory", err.text);
  EXPECT_EQ(ENOENT, err.code);
  EXPECT_FALSE(openFile(host, "C:\\PCB\\MAIN.IDX", OpenMode::kCreateNew, &err));
  EXPECT_EQ("File exists", err.text);
  EXPECT_EQ(EEXIST, err.code);
  EXPECT_FALSE(openFile(host, "C:\\PCB\\SUB.IDX", OpenMode::kRead, &err));
  EXPECT_EQ("Is a directory", err.text);
  EXPECT_EQ(EISDIR, err.code);
}

#ifdef _WIN32
TEST_F(NativeFileSystemTest, ReadOnlyAttributeKeepsTheFile) {
  Host host(files_, console_, drives_);
  write("Pcb/Main.Idx", "old");
  std::wstring wide = (root_ / "Pcb" / "Main.Idx").wstring();
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));

  SystemError err;
  EXPECT_TRUE(files_.isReadOnly((root_ / "Pcb" / "Main.Idx").string(), &err));
  EXPECT_FALSE(files_.isReadOnly((root_ / "Pcb").string(), &err));
  ReplacementFile out(host);
  EXPECT_FALSE(out.begin("C:\\PCB\\MAIN.IDX", &err));
  EXPECT_EQ("Permission denied", err.text);
  // Made read-only while the new file is written: still kept.
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL));
  ASSERT_TRUE(out.begin("C:\\PCB\\MAIN.IDX", &err)) << err.text;
  ASSERT_TRUE(out.file().writeAt(0, "new", 3, &err)) << err.text;
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(out.commit(&err));
  EXPECT_EQ("Permission denied", err.text);
  out.abandon();
  EXPECT_FALSE(deleteFile(host, "C:\\PCB\\MAIN.IDX", &err));
  EXPECT_FALSE(openFile(host, "C:\\PCB\\MAIN.IDX", OpenMode::kReadWrite, &err));
  EXPECT_FALSE(openFile(host, "C:\\PCB\\MAIN.IDX", OpenMode::kCreate, &err));
  EXPECT_EQ("Permission denied", err.text);
  EXPECT_FALSE(openFile(host, "C:\\PCB\\MAIN.IDX", OpenMode::kCreateNew, &err));
  EXPECT_EQ("File exists", err.text);
  EXPECT_TRUE(openFile(host, "C:\\PCB\\MAIN.IDX", OpenMode::kRead, &err)) << err.text;
  EXPECT_EQ("old", read("Pcb/Main.Idx"));
  EXPECT_EQ(1u, entriesIn("Pcb"));
}

// Names read from files find the current drive through realPath, whatever
// the spelling of the drive map: backslashes, forward slashes, a drive's
// root.
TEST_F(NativeFileSystemTest, WorkingFolderLiesOnItsDrive) {
  std::string real;
  ASSERT_TRUE(files_.realPath((root_ / "Pcb").string(), &real));
  EXPECT_EQ(std::string::npos, real.find('\\')) << real;
  EXPECT_FALSE(files_.realPath((root_ / "NONE").string(), &real));
  ASSERT_TRUE(files_.realPath(root_.root_path().string(), &real));
  EXPECT_EQ(2u, real.size()) << real;

  fs::path saved = fs::current_path();
  fs::current_path(root_ / "Pcb");
  struct Case {
    std::string map;
    char drive;
    std::string name, full;
  } cases[] = {
      {"C=" + root_.string(), 'C', "..\\..\\X.IDX", "C:\\X.IDX"},
      {"c=" + root_.generic_string(), 'C', "X.IDX", "C:\\Pcb\\X.IDX"},
      {"C=" + root_.string() + "\\", 'C', "/etc/passwd", "C:\\etc\\passwd"},
      {"R=" + root_.root_path().string(), 'R', "X.IDX",
       "R:\\" + (root_ / "Pcb" / "X.IDX").relative_path().string()},
      {"C=" + (root_ / "Other").string(), 0, "..\\X.IDX", "X.IDX"},
  };
  fs::create_directories(root_ / "Other");
  for (const Case& c : cases) {
    Host host(files_, console_, parseDriveMap(c.map.c_str()));
    EXPECT_EQ(c.drive, currentDrive(host)) << c.map;
    EXPECT_EQ(c.full, resolveDataName(host, c.name).full) << c.map << " " << c.name;
  }
  fs::current_path(saved);
}

// What Ctrl-C, Ctrl-Break or a closed console does before the process
// ends: the temporary files still held go, released ones stay.
TEST_F(NativeFileSystemTest, ConsoleEndingRemovesHeldTemporaryFiles) {
  write("Pcb/A.TMP", "a");
  write("Pcb/B.TMP", "b");
  std::string a = (root_ / "Pcb" / "A.TMP").string();
  std::string b = (root_ / "Pcb" / "B.TMP").string();
  files_.holdTemporary(a);
  files_.holdTemporary(b);
  files_.releaseTemporary(b);
  removeHeldTemporaryFiles();
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ("b", read("Pcb/B.TMP"));
}

// A name in an index is code page 437; the same file on the disk has its
// name in UTF-16, which a host path spells in UTF-8.
TEST_F(NativeFileSystemTest, NamesReachTheDiskInUtf16) {
  Host host(files_, console_, drives_);
  fs::path pcb = root_ / "Pcb";
  std::ofstream(pcb / L"\u00C4rger.txt", std::ios::binary) << "a";
  SystemError err;
  EXPECT_TRUE(openFile(host, "C:\\PCB\\\x8Erger.txt", OpenMode::kRead, &err)) << err.text;
  EXPECT_TRUE(openFile(host, "C:\\PCB\\\xC3\x84rger.txt", OpenMode::kRead, &err)) << err.text;
  std::vector<std::string> expected = {"\xC3\x84RGER.TXT"};
  EXPECT_EQ(expected, findFiles(host, "C:\\PCB\\*.TXT"));

  // A drive's folder in UTF-8 and a name in code page 437 in one path.
  fs::create_directories(root_ / L"B\u00FCcher");
  std::ofstream(root_ / L"B\u00FCcher" / L"\u00C4rger.txt", std::ios::binary) << "b";
  Host books(files_, console_,
             parseDriveMap(("D=" + root_.string() + "\\B\xC3\xBC" "cher").c_str()));
  EXPECT_TRUE(openFile(books, "D:\\\x8Erger.txt", OpenMode::kRead, &err)) << err.text;
}
#else
// A device that takes part of a write, is interrupted, and then takes
// nothing more: the write ends as a full disk instead of spinning.
TEST(PosixWriteTest, AWriteThatMovesNothingIsAFullDisk) {
  static int calls;
  calls = 0;
  PositionedWrite device = [](int, const void*, size_t n, off_t) -> ssize_t {
    switch (calls++) {
      case 0: return static_cast<ssize_t>(n / 2);
      case 1: errno = EINTR; return -1;
      default: return 0;
    }
  };
  SystemError err;
  EXPECT_FALSE(writeAllAt(-1, 0, "0123456789", 10, &err, device));
  EXPECT_EQ(ENOSPC, err.code);
  EXPECT_EQ(3, calls);
}
#endif

}  // namespace
}  // namespace vorla
