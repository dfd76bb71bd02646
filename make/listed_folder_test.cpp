/*
 * Resolves a table of path-list lines against three mapped drives, D: nested inside C:. For each
 * line it checks the DOS path, the host path and the error text, with the working folder set per
 * case. Lines may climb with ".." but stop at the drive's root. Host paths keep the case found on
 * disk ("Utils"), and components that are not found stay upper-case.
 */
#include "make/listed_folder.h"

#include <gtest/gtest.h>

#include "tests/fixtures.h"

namespace vorla {
namespace {

TEST(ListedFolderTest, LinesBecomeFoldersOnTheDrives) {
  // C: is /srv/bbs, D: a CD-ROM inside it, E: elsewhere.
  testing::MemoryHost m(DriveMap{{'C', "/srv/bbs"}, {'D', "/srv/bbs/cd"}, {'E', "/mnt/e"}});
  // Only these folders exist. Other cases resolve to upper-case host names.
  m.fs.addDirectory("/srv/bbs/files/Utils");
  m.fs.addDirectory("/srv/bbs/cd/games");
  struct Case {
    std::string line;
    std::string workingFolder;
    std::string dosPath;
    std::string hostPath;  // "" when the line cannot be resolved
    std::string err;
  } cases[] = {
      {"C:\\FILES\\UTILS\\", "/", "C:\\FILES\\UTILS\\", "/srv/bbs/files/Utils", ""},
      {"c:/files/utils", "/", "C:\\FILES\\UTILS\\", "/srv/bbs/files/Utils", ""},
      {"C:\\..\\..\\ETC", "/", "C:\\ETC\\", "/srv/bbs/ETC", ""},
      {"C:FILES.\\.\\FILES.", "/", "C:\\FILES.\\FILES\\", "/srv/bbs/FILES./FILES", ""},
      {"C:\\FILES\\...", "/", "C:\\", "/srv/bbs", ""},
      {"C:\\", "/", "C:\\", "/srv/bbs", ""},
      {"D:\\GAMES", "/", "D:\\GAMES\\", "/srv/bbs/cd/games", ""},
      // Without a drive: the drive that holds the working folder, the
      // innermost where drives nest.
      {"UTILS", "/srv/bbs/files", "C:\\FILES\\UTILS\\", "/srv/bbs/files/Utils", ""},
      {"..\\..\\..\\FILES", "/srv/bbs/files", "C:\\FILES\\", "/srv/bbs/files", ""},
      {"\\etc\\passwd", "/srv/bbs/files", "C:\\ETC\\PASSWD\\", "/srv/bbs/ETC/PASSWD", ""},
      {"/etc", "/srv/bbs/cd/games", "D:\\ETC\\", "/srv/bbs/cd/ETC", ""},
      {".", "/srv/bbs/cd/games/", "D:\\GAMES\\", "/srv/bbs/cd/games", ""},
      {"files", "/srv/bbsx", "FILES", "", "the working folder lies on no mapped drive"},
      {"F:\\CD\\..\\X", "/", "F:\\X\\", "", "drive F: is not mapped"},
  };
  // Every case runs on the same host, with only the working folder changed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " in " + c.workingFolder);
    // A line with no drive takes the drive whose folder holds this one. "/srv/bbsx" begins with
    // "/srv/bbs" but lies on no drive.
    m.fs.workingDir = c.workingFolder;
    ListedFolder folder;
    SystemError err;
    // Success is expected exactly when no error text is, and on failure dosPath still holds the
    // line's report form.
    EXPECT_EQ(c.err.empty(), resolveListedFolder(m.host, c.line, &folder, &err));
    EXPECT_EQ(c.dosPath, folder.dosPath);
    EXPECT_EQ(c.hostPath, folder.hostPath);
    EXPECT_EQ(c.err, err.text);
  }
}

}  // namespace
}  // namespace vorla
