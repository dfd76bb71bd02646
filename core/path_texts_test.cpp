#include "core/path_texts.h"

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::buildIndex;
using testing::entry;

PathTexts readTexts(const std::string& bytes) {
  MemoryFileSystem fs;
  fs.addFile("/i", bytes);
  SystemError err;
  auto file = fs.open("/i", OpenMode::kRead, &err);
  IndexInfo info;
  PathTexts texts;
  EXPECT_TRUE(file && readIndexInfo(*file, &info, &err) && texts.read(*file, info, &err)) << err.text;
  return texts;
}

// Each text is the one pathText gives, and a number that names no path
// gives none.
TEST(PathTextsTest, TrimmedTextsByNumber) {
  const std::string full(kPathEntrySize, 'P');  // a 64-character path has no NUL
  const std::vector<std::string> paths = {"C:\\FILES\\", "D:\\X \x7f\x01 ", "", full,
                                          std::string("E:\\A B\\\0\0Z", 10)};
  PathTexts texts = readTexts(buildIndex({entry("A.ZIP", 0)}, paths));
  ASSERT_EQ(paths.size(), texts.size());
  for (uint16_t k = 0; k < paths.size(); ++k)
    EXPECT_EQ(pathText(pathEntryFrom(paths[k])), texts.text(k)) << k;
  EXPECT_EQ("D:\\X", texts.text(1));
  EXPECT_EQ(std::string("E:\\A B\\\0\0Z", 10), texts.text(4));
  for (uint16_t number : {5, 0x7fff, 0x8000, 0xffff}) EXPECT_EQ("", texts.text(number)) << number;
}

// Only the paths a record can name are kept; a damaged table gives the
// whole paths it holds, or none.
TEST(PathTextsTest, LargestAndDamagedTables) {
  std::vector<std::string> many;
  for (int k = 0; k <= kMaxPathCount; ++k) many.push_back("C:\\P" + std::to_string(k) + "\\");
  PathTexts largest = readTexts(buildIndex({entry("A.ZIP", 0)}, many));
  EXPECT_EQ(size_t{kMaxPathCount}, largest.size());
  EXPECT_EQ("C:\\P32767\\", largest.text(32767));
  EXPECT_EQ("", largest.text(32768));

  std::string two = buildIndex({entry("A.ZIP", 0)}, {"C:\\A\\", "C:\\B\\"});
  PathTexts cut = readTexts(two.substr(0, two.size() - 1));
  EXPECT_EQ(1u, cut.size());
  EXPECT_EQ("C:\\A\\", cut.text(0));
  std::string claimsMore = two;
  claimsMore[0] = 100;  // 100 records: no path table is left
  EXPECT_EQ(0u, readTexts(claimsMore).size());
}

}  // namespace
}  // namespace vorla
