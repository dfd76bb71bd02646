/*
 * Checks the fixed columns of report lines. Each case's expected line is built three ways: by
 * reportLine, by printEntryLine through a memory console, and by EntryLineWriter from a path read
 * as 64 bytes. Labelled lines are then parsed back by column.
 */
#include "core/report_line.h"

#include <gtest/gtest.h>

#include "core/summary.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::packName;

TEST(ReportLineTest, ColumnsOfLabelledAndPlainLines) {
  struct Case {
    std::string label;
    uint32_t number;
    const char* name;
    std::string path;
    std::string line;
  };
  // Labels longer than 12 are cut ("C:\PCB\FILES"), numbers take thousands commas and blanks, and
  // a name with no extension shows blanks after its dot.
  const Case cases[] = {
      {"CD1.IDX", 5012, "DOOM12.ZIP", "D:\\GAMES\\",
       "CD1.IDX     : File # 5,012  is DOOM12  .ZIP in path D:\\GAMES\\"},
      {"FILES.IDX", 812, "DOOM12.ZIP", "C:\\FILES\\GAMES\\",
       "FILES.IDX   : File # 812    is DOOM12  .ZIP in path C:\\FILES\\GAMES\\"},
      {"C:\\PCB\\FILES.IDX", 65535, "README", "C:\\",
       "C:\\PCB\\FILES: File # 65,535 is README  .    in path C:\\"},
      {"", 7, "FOO.TXT", "C:\\FILES\\",
       "File # 7      is FOO     .TXT in path C:\\FILES\\"},
      {"", 1234, "FOO.TXT", "",
       "File # 1,234  is FOO     .TXT in path "},
      {"C:\\PCB\\LONGNAME.IDX", 12, "A.B", std::string(kPathEntrySize, 'P'),
       "C:\\PCB\\LONGN: File # 12     is A       .B   in path " + std::string(kPathEntrySize, 'P')},
  };
  for (const Case& c : cases) {
    std::string line = reportLine(c.label, c.number, packName(c.name), c.path);
    EXPECT_EQ(c.line, line);
    // The same bytes as the shared entry line.
    testing::MemoryHost m;
    PathEntry path = pathEntryFrom(c.path);
    printEntryLine(m.host, c.number, packName(c.name), &path, c.label);
    // printEntryLine ends the line with CRLF, which reportLine leaves off.
    EXPECT_EQ(line + "\r\n", m.console.out);
    // And from the writer of one label's lines, which reads the path as 64
    // bytes and keeps only its length's worth.
    std::string wide = c.path + std::string(kPathEntrySize, 'X');
    char out[kEntryLineRoom];
    char* end = EntryLineWriter(c.label).put(out, c.number, packName(c.name).data(), wide.data(),
                                             c.path.size());
    EXPECT_EQ(line + "\r\n", std::string(out, end));
  }
}

TEST(ReportLineTest, LabelledLinesReadBackByColumn) {
  // With "TAIL" added the path is 64 characters, of which the reader keeps the first 60.
  std::string path60(60, 'P');
  path60[0] = 'C';
  path60[1] = ':';
  std::string line = reportLine("CD1.IDX", 5012, packName("DOOM12.ZIP"),
                                path60 + "TAIL");
  ReportLineFields fields;
  ASSERT_TRUE(readLabelledLine(line, &fields));
  EXPECT_EQ("CD1.IDX", fields.label);
  EXPECT_EQ("DOOM12  .ZIP", fields.name);
  EXPECT_EQ(path60, fields.path);
  EXPECT_EQ(kLabelledNameColumn - 1, static_cast<int>(line.find("DOOM12")));
  EXPECT_EQ(kLabelledPathColumn - 1, static_cast<int>(line.find("C:")));

  std::string plain = reportLine("", 3, packName("A.B"), "C:\\");
  EXPECT_EQ(kPlainNumberColumn - 1, static_cast<int>(plain.find('3')));
  EXPECT_EQ(kPlainPathColumn - 1, static_cast<int>(plain.find("C:")));
  // Neither the plain line, nor an empty one, nor one whose column 13 is not a colon reads as
  // labelled.
  EXPECT_FALSE(readLabelledLine(plain, &fields));
  EXPECT_FALSE(readLabelledLine("", &fields));
  EXPECT_FALSE(readLabelledLine("   Free software", &fields));
}

}  // namespace
}  // namespace vorla
