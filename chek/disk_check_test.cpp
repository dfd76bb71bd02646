#include "chek/disk_check.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/memory_file_system.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::entry;

// Counts the directory reads, which /F makes once per folder.
class CountingFileSystem : public MemoryFileSystem {
 public:
  bool listDirectory(const std::string& path, std::vector<DirEntry>* entries,
                     SystemError* err) override {
    ++reads[path];
    return MemoryFileSystem::listDirectory(path, entries, err);
  }
  std::map<std::string, int> reads;
};

TEST(DiskCheckTest, FoldersAndFilesFoundIgnoringCaseOneReadPerFolder) {
  CountingFileSystem fs;
  BufferConsole console;
  Host host(fs, console, parseDriveMap("C=/c;E=/e"));
  fs.addFile("/c/files/utils/arj.exe", "");
  fs.addFile("/c/files/utils/Doom.zip", "");
  fs.addFile("/c/files/games/wolf.zip", "");
  fs.addDirectory("/c/files/games/quake.zip");  // a folder, not the file
  fs.addDirectory("/e");
  IndexImage image = imageOf(
      {entry("ARJ.EXE", 0), entry("DOOM.ZIP", 0), entry("GONE.TXT", 0), entry("WOLF.ZIP", 1),
       entry("QUAKE.ZIP", 1), entry("X.ZIP", 2), entry("Y.ZIP", 3), entry("Z.ZIP", 4),
       entry("arj.exe", 5), entry("W.ZIP", 6), entry("V.ZIP", 7), entry("FILES", 8),
       entry("U.ZIP", 9)},
      {pathEntryFrom("C:\\FILES\\UTILS\\"), pathEntryFrom("c:\\files\\games"),
       pathEntryFrom("D:\\CD\\"),            // unmapped
       pathEntryFrom("@:\\ARCHIVE\\"),       // a disc not mounted
       pathEntryFrom("C:\\FILES\\GONE\\"),   // no such folder
       pathEntryFrom("C:\\Files\\Utils\\"),  // the first folder again
       pathEntryFrom("FILES\\"),             // no drive
       pathEntryFrom("E:\\"), pathEntryFrom("C:\\"), pathEntryFrom("C:\\FILES\\UTILS\\ARJ.EXE\\")});
  DiskState disk = scanDisk(host, image);
  EXPECT_EQ((std::vector<bool>{true, true, false, false, false, true, false, true, true, false}),
            disk.folderThere);
  EXPECT_EQ((std::vector<bool>{false, false, true, false, true, false, false, false, false,
                               false, true, true, false}),
            disk.fileMissing);
  // /c and /c/files are read to find FILES and UTILS ignoring case, and
  // each folder once.
  for (const auto& [folder, reads] : fs.reads) EXPECT_EQ(1, reads) << folder;
  EXPECT_EQ(5u, fs.reads.size());
}

}  // namespace
}  // namespace vorla
