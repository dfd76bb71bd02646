#include "dirs/held_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::entry;
using testing::packName;

// The names of these index files, as one run holds them.
HeldNames heldBy(std::initializer_list<std::string> indexes) {
  testing::MemoryHost m;
  HeldNames held;
  int k = 0;
  for (const std::string& bytes : indexes) {
    std::string name = "I" + std::to_string(k++) + ".IDX", indexName;
    Failure failure;
    m.fs.addFile(name, bytes);
    EXPECT_TRUE(addIndexByName(m.host, name, &held, &indexName, &failure));
  }
  return held;
}

std::string numbered(char letter, int k) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%05d.ZIP", letter, k);
  return name;
}

TEST(HeldNamesTest, SoundIndexesOfEveryGroup) {
  std::vector<FileEntry> records;
  for (int k = 0; k < 40000; ++k) records.push_back(entry(numbered('A', 2 * k), 0));
  for (const char* name : {"1ST.ZIP", "@HOME.TXT", "ZOO.ZIP", "_X.ZIP", "[A].ZIP", "README"})
    records.push_back(entry(name, 0));
  HeldNames held = heldBy({testing::buildSortedIndex(records, {"C:\\"})});
  for (int k : {0, 1, 2, 16383, 32767, 32768, 65534, 79998, 79999, 80000})
    EXPECT_EQ(k % 2 == 0 && k < 80000, held.holds(packName(numbered('A', k)))) << k;
  for (const char* name : {"1ST.ZIP", "@HOME.TXT", "ZOO.ZIP", "_X.ZIP", "[A].ZIP", "README"})
    EXPECT_TRUE(held.holds(packName(name))) << name;
  EXPECT_FALSE(held.holds(packName("zoo.zip")));  // letter case counts
  EXPECT_FALSE(held.holds(packName("ZOO.ZI")));
}

TEST(HeldNamesTest, NamesAnywhereInAnIndexOutOfOrder) {
  // Renamed in place in the editor: the order and the letter starts no
  // longer fit, and every name is still held.
  std::vector<FileEntry> records = {entry("ZETA.ZIP", 0), entry("BETA.ZIP", 0),
                                    entry("ALPHA.ZIP", 0), entry("_LAST.ZIP", 0),
                                    entry("1ST.ZIP", 0), entry("MID.ZIP", 0)};
  std::string shuffled = testing::buildIndex(records, {"C:\\"});
  std::string startsWrong = testing::buildSortedIndex(records, {"C:\\"});
  for (int letter = 1; letter <= 26; ++letter) {  // every group claims nothing
    startsWrong[2 * letter] = 6;
    startsWrong[2 * letter + 1] = 0;
  }
  std::string startsDown = testing::buildSortedIndex(records, {"C:\\"});
  startsDown[2 * 3] = 0;  // C before B: group B would be empty
  for (const std::string& bytes : {shuffled, startsWrong, startsDown}) {
    HeldNames held = heldBy({bytes});
    for (const FileEntry& r : records) EXPECT_TRUE(held.holds(r.name));
    EXPECT_FALSE(held.holds(packName("GAMMA.ZIP")));
  }
}

TEST(HeldNamesTest, OnlyRecordsBelowTheCountThatLieWholeInTheFile) {
  std::vector<FileEntry> records;
  for (int k = 1; k <= 20; ++k) records.push_back(entry(numbered('B', k), 0));
  std::string bytes = testing::buildSortedIndex(records, {"C:\\PATH\\"});
  // Cut at every offset: a record held whole is found, a cut one is not.
  for (size_t cut = 0; cut <= 128 + 13 * 20; ++cut) {
    HeldNames held = heldBy({bytes.substr(0, cut)});
    size_t whole = cut < 128 ? 0 : (cut - 128) / 13;
    for (int k = 1; k <= 20; ++k)
      EXPECT_EQ(static_cast<size_t>(k) <= whole, held.holds(packName(numbered('B', k))))
          << "cut " << cut << " k " << k;
    EXPECT_EQ(whole, held.size());
  }
  // A count of 5: the records after the fifth are path-table bytes to the
  // index's readers, and are not held.
  std::string five = bytes;
  five[0] = 5;
  HeldNames held = heldBy({five});
  EXPECT_TRUE(held.holds(packName(numbered('B', 5))));
  EXPECT_FALSE(held.holds(packName(numbered('B', 6))));
  // A count of 60,000 over the same file: what lies whole is held, the
  // path's 64 bytes read as four records, three of them all NUL bytes.
  std::string big = bytes;
  big[0] = static_cast<char>(60000 & 0xff);
  big[1] = static_cast<char>(60000 >> 8);
  EXPECT_EQ(20u + 2, heldBy({big}).size());
  EXPECT_TRUE(heldBy({big}).holds(packName(numbered('B', 20))));
}

TEST(HeldNamesTest, OneSetForEveryIndexOfTheRun) {
  HeldNames held = heldBy({testing::buildSortedIndex({entry("A.ZIP", 0), entry("B.ZIP", 0)}, {"C:\\"}),
                           testing::buildSortedIndex({entry("B.ZIP", 3), entry("C.ZIP", 0)}, {"C:\\"}),
                           testing::buildSortedIndex({entry("C.ZIP", 0), entry("C.ZIP", 1)}, {"D:\\"})});
  EXPECT_EQ(3u, held.size());  // each name once
  for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) EXPECT_TRUE(held.holds(packName(name)));
  EXPECT_FALSE(held.holds(packName("D.ZIP")));
  EXPECT_FALSE(heldBy({}).holds(packName("A.ZIP")));
}

TEST(HeldNamesTest, NameOfZeroBytesIsNoEmptyPlace) {
  // An unused place in the table is zero bytes, as this name is.
  FileEntry zeros{};
  EXPECT_FALSE(heldBy({testing::buildSortedIndex({entry("A.ZIP", 0)}, {"C:\\"})}).holds(zeros.name));
  HeldNames held = heldBy({testing::buildIndex({zeros, entry("A.ZIP", 0)}, {"C:\\"})});
  EXPECT_TRUE(held.holds(zeros.name));
  EXPECT_TRUE(held.holds(packName("A.ZIP")));
  EXPECT_EQ(2u, held.size());
}

TEST(HeldNamesTest, ManyIndexesInAndOutOfOrderAgreeWithASet) {
  // Names that differ in four bytes, on both sides of byte 8, from a small
  // alphabet, so the indexes share many; bytes above 127 and below the
  // blank sort as unsigned bytes.
  const char alphabet[] = "AB\x01\xe9 Z";
  uint32_t seed = 11;
  auto next = [&seed] { return seed = seed * 1103515245 + 12345, seed >> 16; };
  auto randomName = [&] {
    PackedName n = packName("SAME.ZIP");
    for (int at : {0, 7, 8, 10}) n[at] = static_cast<uint8_t>(alphabet[next() % 6]);
    return n;
  };
  std::set<PackedName> reference;
  testing::MemoryHost m;
  HeldNames held;
  for (int k = 0; k < 9; ++k) {
    std::vector<FileEntry> records(next() % 300);
    for (FileEntry& r : records) r.name = randomName();
    for (const FileEntry& r : records) reference.insert(r.name);
    std::string name = "I" + std::to_string(k), indexName;
    Failure failure;
    m.fs.addFile(name + ".IDX", k % 2 ? testing::buildIndex(records, {})
                                      : testing::buildSortedIndex(records, {}));
    ASSERT_TRUE(addIndexByName(m.host, name, &held, &indexName, &failure));
  }
  EXPECT_EQ(reference.size(), held.size());
  for (int probe = 0; probe < 3000; ++probe) {
    PackedName key = randomName();
    EXPECT_EQ(reference.count(key) == 1, held.holds(key));
  }
  for (const PackedName& name : reference) EXPECT_TRUE(held.holds(name));
}

TEST(HeldNamesTest, AddByNameAppliesExtensionAndSkipsWhatIsNotThere) {
  testing::MemoryHost m;
  m.fs.addFile("pcb/cd1.idx", testing::buildSortedIndex({entry("A.ZIP", 0)}, {"C:\\"}));
  m.fs.addDirectory("pcb/CD2.IDX");
  std::string indexName;
  Failure failure;
  HeldNames held;
  EXPECT_TRUE(addIndexByName(m.host, "pcb/CD1.BAK", &held, &indexName, &failure));
  EXPECT_EQ("pcb/CD1.IDX", indexName);
  EXPECT_FALSE(addIndexByName(m.host, "pcb/cd2", &held, &indexName, &failure));
  EXPECT_EQ("pcb/cd2.IDX", indexName);
  EXPECT_FALSE(addIndexByName(m.host, "pcb/cd3", &held, &indexName, &failure));
  EXPECT_FALSE(addIndexByName(m.host, "Q:\\CD1", &held, &indexName, &failure));
  EXPECT_FALSE(failure.failed());
  EXPECT_EQ(1u, held.size());
  EXPECT_TRUE(held.holds(packName("A.ZIP")));
}

TEST(HeldNamesTest, HeaderCountsSizeTheTableAheadOrItGrows) {
  std::vector<FileEntry> records;
  for (int k = 0; k < 3000; ++k) records.push_back(entry(numbered('C', k), 0));
  std::string bytes = testing::buildSortedIndex(records, {"C:\\"});
  std::string cut = bytes.substr(0, 128 + 13 * 1000 + 5);  // 1,000 records whole
  testing::MemoryHost m;
  m.fs.addFile("A.IDX", bytes);
  m.fs.addFile("CUT.IDX", cut);
  m.fs.addDirectory("DIR.IDX");
  EXPECT_EQ(3000u, namesInIndexFile(m.host, indexFileName(m.host, "A", nullptr)));
  EXPECT_EQ(1000u, namesInIndexFile(m.host, indexFileName(m.host, "CUT", nullptr)));
  EXPECT_EQ(0u, namesInIndexFile(m.host, indexFileName(m.host, "DIR", nullptr)));
  EXPECT_EQ(0u, namesInIndexFile(m.host, indexFileName(m.host, "NONE", nullptr)));
  // Too little room, the right room and none: the same names held.
  for (size_t room : {size_t{0}, size_t{10}, size_t{4000}}) {
    HeldNames held;
    held.reserve(room);
    Failure failure;
    for (const char* name : {"A", "CUT"})
      ASSERT_TRUE(addIndexFile(m.host, indexFileName(m.host, name, nullptr), &held, &failure));
    EXPECT_EQ(3000u, held.size()) << room;
    for (int k : {0, 999, 1000, 2999}) EXPECT_TRUE(held.holds(packName(numbered('C', k)))) << room;
    EXPECT_FALSE(held.holds(packName(numbered('C', 3000)))) << room;
  }
}

}  // namespace
}  // namespace vorla
