#include "dirs/index_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::entry;
using testing::packName;

SearchIndex loadIndex(const std::string& bytes) {
  testing::MemoryHost m;
  m.fs.addFile("MAIN.IDX", bytes);
  SearchIndex index;
  std::string err;
  EXPECT_EQ(IndexOpen::kOpened, openIndexForSearch(m.host, "main", &index, &err));
  return index;
}

std::string numbered(char letter, int k, const char* ext = "ZIP") {
  char name[16];
  std::snprintf(name, sizeof name, "%c%05d.%s", letter, k, ext);
  return name;
}

// Groups A and C around the group searched, so that a probe outside
// group B would show.
std::vector<FileEntry> groupB(int n, int copiesOfEach = 1) {
  std::vector<FileEntry> records{entry("A0.ZIP", 0), entry("C0.ZIP", 0)};
  for (int k = 1; k <= n; ++k)
    for (int c = 0; c < copiesOfEach; ++c)
      records.push_back(entry(numbered('B', 2 * k), static_cast<uint16_t>(c)));
  return records;
}

TEST(SearchIndexTest, BisectionFindsEveryNameOfEveryGroupSize) {
  for (int copies : {1, 3}) {
    for (int n = 1; n <= 260; ++n) {
      SearchIndex index = loadIndex(testing::buildSortedIndex(groupB(n, copies), {"C:\\"}));
      uint32_t first = index.bounds[2], end = index.bounds[3];
      int size = n * copies;
      size_t limit = static_cast<size_t>(std::ceil(std::log2(size))) + 2;
      for (int k = 0; k <= 2 * n + 1; ++k) {
        std::vector<uint32_t> probes;
        bool held = k % 2 == 0 && k >= 2 && k <= 2 * n;
        EXPECT_EQ(held, searchIndex(index, packName(numbered('B', k)), &probes))
            << "n " << n << " copies " << copies << " k " << k;
        EXPECT_LE(probes.size(), limit) << "n " << n << " k " << k;
        for (uint32_t p : probes) {
          EXPECT_GE(p, first);
          EXPECT_LT(p, end);
        }
      }
    }
  }
}

TEST(SearchIndexTest, SingleEntryIsReadTwiceAndEmptyGroupNotAtAll) {
  SearchIndex index = loadIndex(testing::buildSortedIndex(groupB(1), {"C:\\"}));
  std::vector<uint32_t> probes;
  EXPECT_FALSE(searchIndex(index, packName("B9.ZIP"), &probes));
  EXPECT_EQ((std::vector<uint32_t>{1, 1}), probes);
  probes.clear();
  EXPECT_FALSE(searchIndex(index, packName("D0.ZIP"), &probes));
  EXPECT_TRUE(probes.empty());
  EXPECT_TRUE(searchIndex(index, packName("C0.ZIP")));
}

TEST(SearchIndexTest, GroupLargerThan32767Records) {
  std::vector<FileEntry> records;
  for (int k = 0; k < 40000; ++k) records.push_back(entry(numbered('A', k), 0));
  records.push_back(entry("_LAST.ZIP", 0));
  SearchIndex index = loadIndex(testing::buildSortedIndex(records, {"C:\\"}));
  for (int k : {0, 1, 16383, 32767, 32768, 39998, 39999})
    EXPECT_TRUE(searchIndex(index, packName(numbered('A', k)))) << k;
  EXPECT_FALSE(searchIndex(index, packName(numbered('A', 40000))));
  EXPECT_TRUE(searchIndex(index, packName("_LAST.ZIP")));
}

TEST(SearchIndexTest, KeysOfGroupZeroAndTwentySix) {
  SearchIndex index = loadIndex(testing::buildSortedIndex(
      {entry("1ST.ZIP", 0), entry("@HOME.TXT", 0), entry("ZOO.ZIP", 0),
       entry("_X.ZIP", 0), entry("[A].ZIP", 0), entry("MID.ZIP", 0)},
      {"C:\\"}));
  for (const char* name : {"1ST.ZIP", "@HOME.TXT", "ZOO.ZIP", "_X.ZIP", "[A].ZIP", "MID.ZIP"})
    EXPECT_TRUE(searchIndex(index, packName(name))) << name;
  PackedName lower = packName("zoo.zip");  // group 26 too, but not held
  EXPECT_FALSE(searchIndex(index, lower));
}

TEST(SearchIndexTest, DamagedHeadersStayInsideTheRecords) {
  std::string bytes = testing::buildSortedIndex(groupB(50), {"C:\\"});
  // Count claims 60,000 records and letter starts run past the file.
  std::string big = bytes;
  big[0] = static_cast<char>(60000 & 0xff);
  big[1] = static_cast<char>(60000 >> 8);
  for (int letter = 3; letter <= 26; ++letter) {
    big[2 * letter] = static_cast<char>(60000 & 0xff);
    big[2 * letter + 1] = static_cast<char>(60000 >> 8);
  }
  SearchIndex index = loadIndex(big);
  EXPECT_EQ(52u + 4, index.recordCount());  // the path reads as 4 records
  EXPECT_FALSE(searchIndex(index, packName("C0.ZIP")));  // group C is beyond
  EXPECT_FALSE(searchIndex(index, packName("Q0.ZIP")));
  EXPECT_TRUE(searchIndex(index, packName(numbered('B', 2))));

  // Letter starts that decrease: the group is empty.
  std::string down = bytes;
  down[2 * 3] = 0;  // start of C below start of B
  down[2 * 3 + 1] = 0;
  EXPECT_FALSE(searchIndex(loadIndex(down), packName(numbered('B', 2))));

  // Cut at every offset: only whole records are held, and a name in them
  // is still found.
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    SearchIndex shortIndex = loadIndex(bytes.substr(0, cut));
    uint32_t whole = cut < 128 ? 0 : static_cast<uint32_t>((cut - 128) / 13);
    EXPECT_EQ(std::min(whole, 52u), shortIndex.recordCount());
    for (int k = 0; k <= 101; ++k) {  // B(2j) is record j, 1 to 50
      bool held = k % 2 == 0 && k >= 2 && k <= 100 && k / 2 < static_cast<int>(whole);
      EXPECT_EQ(held, searchIndex(shortIndex, packName(numbered('B', k))))
          << "cut " << cut << " k " << k;
    }
  }
}

TEST(SearchIndexTest, OpenAppliesExtensionAndSkipsWhatIsNotThere) {
  testing::MemoryHost m;
  m.fs.addFile("pcb/cd1.idx", testing::buildSortedIndex({entry("A.ZIP", 0)}, {"C:\\"}));
  m.fs.addDirectory("pcb/CD2.IDX");
  std::string err;
  SearchIndex index;
  EXPECT_EQ(IndexOpen::kOpened, openIndexForSearch(m.host, "pcb/CD1.BAK", &index, &err));
  EXPECT_EQ("pcb/CD1.IDX", index.name);
  EXPECT_EQ(1u, index.recordCount());
  EXPECT_EQ(IndexOpen::kNotFound, openIndexForSearch(m.host, "pcb/cd2", &index, &err));
  EXPECT_EQ(IndexOpen::kNotFound, openIndexForSearch(m.host, "pcb/cd3", &index, &err));
  EXPECT_EQ(IndexOpen::kNotFound, openIndexForSearch(m.host, "Q:\\CD1", &index, &err));
  EXPECT_EQ(0u, index.recordCount());
}

TEST(SearchIndexTest, AnyIndexOfTheListHolds) {
  std::vector<SearchIndex> indexes{
      loadIndex(testing::buildSortedIndex({entry("A.ZIP", 0)}, {"C:\\"})),
      loadIndex(testing::buildSortedIndex({entry("B.ZIP", 0)}, {"C:\\"}))};
  EXPECT_TRUE(isInIndexes(indexes, packName("A.ZIP")));
  EXPECT_TRUE(isInIndexes(indexes, packName("B.ZIP")));
  EXPECT_FALSE(isInIndexes(indexes, packName("C.ZIP")));
  EXPECT_FALSE(isInIndexes({}, packName("A.ZIP")));
}

}  // namespace
}  // namespace vorla
