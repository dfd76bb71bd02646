// A board in memory for the CD-ROM tools' tests: C: the board's disk with
// the configuration, the disc list and two disc indexes; D: an empty
// CD-ROM drive; E: a drive holding DISC TWO; F: not mapped.
#ifndef VORLA_CDROM_CDROM_TEST_BOARD_H_
#define VORLA_CDROM_CDROM_TEST_BOARD_H_

#include <string>

#include "tests/fixtures.h"

namespace vorla {
namespace testing {

// An index of two records and two paths, with three stray bytes after the
// path table.
inline std::string discIndex() {
  return buildIndex({entry("A.ZIP", 0), entry("B.ZIP", 1)}, {"X:\\ONE\\", "X:\\TWO\\"}) +
         "xyz";
}

// Byte 0 of each path of discIndex().
inline std::string pathLetters(const std::string& index) {
  return {index[128 + 2 * 13], index[128 + 2 * 13 + 64]};
}

struct CdromBoard {
  CdromBoard() : m({{'C', "/c"}, {'D', "/d"}, {'E', "/e"}}) {
    m.fs.addDirectory("/d");
    m.fs.addFile("/e/TWO/DISC.TWO", "");
    m.fs.addFile("/c/CD/ONE.IDX", discIndex());
    m.fs.addFile("/c/CD/TWO.IDX", discIndex());
    config("A", {"C:\\PCB\\PATHS.LST", "1", "C:\\PCB\\PATHS2.LST"});
    discs(crlf({"2,DEF", "DISC ONE,C:\\CD\\ONE.IDX,ONE\\DISC.ONE",
                "DISC TWO,C:\\CD\\TWO.IDX,TWO\\DISC.TWO"}));
    m.fs.addFile("/c/PCB/ONLINE.TPL", crlf({"@CDROM@ is here, @CDROM@!", "Enjoy."}));
    m.fs.addFile("/c/PCB/OFFLINE.TPL", crlf({"Sorry, @CDROM@ is out."}));
  }
  // Lines 4 onward of the configuration: the placement, then the lists.
  void config(const std::string& placement, std::initializer_list<std::string> lists) {
    std::string text = crlf({"C:\\PCB\\DISCS.LST", "C:\\PCB\\ONLINE.TPL",
                             "C:\\PCB\\OFFLINE.TPL", placement});
    for (const std::string& l : lists) text += l + "\r\n";
    m.fs.addFile("/c/PCB/CDROM.CFG", text);
  }
  void discs(const std::string& text) { m.fs.addFile("/c/PCB/DISCS.LST", text); }

  MemoryHost m;
};

}  // namespace testing
}  // namespace vorla

#endif  // VORLA_CDROM_CDROM_TEST_BOARD_H_
