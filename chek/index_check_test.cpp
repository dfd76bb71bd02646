#include "chek/index_check.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/command_line.h"
#include "core/dos_name.h"

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::entry;

struct Verdicts {
  bool streamed;     // indexIsClean's answer
  size_t findings;   // checkIndex's, from the whole image
};

Verdicts verdictsOn(const std::string& bytes) {
  MemoryFileSystem fs;
  fs.addFile("/i.idx", bytes);
  SystemError err;
  std::unique_ptr<File> file = fs.open("/i.idx", OpenMode::kRead, &err);
  IndexInfo info;
  IndexImage image;
  bool clean = true;
  EXPECT_TRUE(file && readIndexInfo(*file, &info, &err) &&
              indexIsClean(*file, info, &clean, &err) && readIndexImage(*file, &image, &err))
      << err.text;
  return {clean, checkIndex(image, nullptr).size()};
}

// The streamed check speaks for sound indexes only: every byte of a small
// sound index set to a few values must never leave it calling a faulty
// index clean, and the sound index itself must be called clean, or every
// check would fall back to reading the index whole.
TEST(IndexCheckTest, StreamedCheckCallsCleanExactlyWhatTheFullCheckFindsClean) {
  const std::string sound = testing::buildSortedIndex(
      {entry("README.TXT", 0), entry("DOOM.ZIP", 1), entry("ARJ.EXE", 1), entry("ARJ.EXE", 2)},
      {"C:\\FILES\\", "C:\\CDROM\\", "D:\\UPLOADS\\"});
  Verdicts v = verdictsOn(sound);
  EXPECT_TRUE(v.streamed);
  EXPECT_EQ(0u, v.findings);

  int cleanMangled = 0;
  for (size_t at = 0; at < sound.size(); ++at)
    for (uint8_t b : {0x00, 0x01, 0x20, 0x41, 0x5a, 0x61, 0x80, 0xff}) {
      std::string bytes = sound;
      bytes[at] = static_cast<char>(b);
      Verdicts m = verdictsOn(bytes);
      if (m.streamed) {
        EXPECT_EQ(0u, m.findings) << "byte " << at << " set to " << int{b};
        ++cleanMangled;
      } else if (m.findings == 0) {
        ADD_FAILURE() << "byte " << at << " set to " << int{b} << " is clean but not streamed";
      }
    }
  EXPECT_GT(cleanMangled, 0);  // some changes leave a sound index (a padding byte)
  for (size_t cut : {size_t{0}, size_t{1}, size_t{60}, sound.size() - 64, sound.size() - 1})
    EXPECT_FALSE(verdictsOn(sound.substr(0, cut)).streamed) << cut;
  EXPECT_FALSE(verdictsOn(sound + std::string(64, '\0')).streamed);  // an unused path
}

// Twins among many paths, in different pieces of the streamed read and
// padded otherwise, are never called clean; the same table without the
// twin is.
TEST(IndexCheckTest, StreamedCheckFindsTwinPathsAcrossTheTable) {
  std::vector<FileEntry> records;
  std::vector<std::string> paths;
  for (uint16_t p = 0; p < 3000; ++p) {
    paths.push_back("C:\\AREA" + std::to_string(p) + "\\");
    records.push_back(entry("F" + std::to_string(p) + ".ZIP", p));
  }
  Verdicts v = verdictsOn(testing::buildSortedIndex(records, paths));
  EXPECT_TRUE(v.streamed);
  EXPECT_EQ(0u, v.findings);

  paths[2500] = paths[7];
  for (char pad : {'\0', ' ', '\x7f'}) {
    std::string bytes = testing::buildSortedIndex(records, paths);
    bytes[pathTableOffset(3000) + kPathEntrySize * 2500 + paths[7].size()] = pad;
    v = verdictsOn(bytes);
    EXPECT_FALSE(v.streamed) << int{pad};
    EXPECT_EQ(1u, v.findings) << int{pad};
  }
}

// Records are read in pieces of a few thousand: a record out of order, or
// the same again, where one piece meets the next is a finding too.
TEST(IndexCheckTest, StreamedCheckFollowsTheOrderAcrossPieces) {
  std::vector<FileEntry> records;
  for (int k = 0; k < 5000; ++k)
    records.push_back(entry("F" + std::to_string(10000 + k) + ".ZIP", 0));
  auto streamed = [](const std::vector<FileEntry>& r) {
    Verdicts v = verdictsOn(testing::buildIndex(r, {"C:\\FILES\\"}));
    EXPECT_EQ(v.streamed, v.findings == 0);
    return v.streamed;
  };
  EXPECT_TRUE(streamed(records));
  for (int at : {1, 4095, 4096, 4097, 4999}) {
    std::vector<FileEntry> swapped = records, twin = records;
    std::swap(swapped[at - 1], swapped[at]);
    twin[at] = twin[at - 1];
    EXPECT_FALSE(streamed(swapped)) << at;
    EXPECT_FALSE(streamed(twin)) << at;
  }
}

// The one pass over a path must say what the general rules say of its
// text: a DOS folder with nothing for upperCaseAscii to change. Its hash
// must be the text's alone: the same text padded otherwise hashes the
// same, and different texts (here) do not.
TEST(IndexCheckTest, PathSumsAgreeWithTheRulesOfTheText) {
  std::vector<PathEntry> paths;
  for (const char* text :
       {"C:\\FILES\\", "@:\\CD\\", "Z:\\", "c:\\FILES\\", "C:\\files\\", "C:\\FILES",
        "C:FILES\\", "\\FILES\\", "1:\\X\\", "", "\\", "C:", "C:\\A B\\ \x01", "C:\\A\\\x7f\x7f",
        "C:\\\x80\xff{}\\", "C:\\PCB\\FILES\\UPLOADS\\A VERY LONG FOLDER NAME\\THAT FILLS\\",
        "C:\\PCB\\FILES\\UPLOADS\\A LONG FOLDER NAME\\THAT FILLS ALL 64 BYTES\\"})
    paths.push_back(pathEntryFrom(text));  // the last without a NUL
  // Every byte in every place of a few paths.
  for (const char* text :
       {"C:\\PCB\\FILES\\", "D:\\CDROM\\DISC01\\GAMES\\ARCADE\\PINBALL\\TABLES\\HI\\"})
    for (int at = 0; at < kPathEntrySize; ++at)
      for (int b = 0; b < 256; ++b) {
        PathEntry path = pathEntryFrom(text);
        path.bytes[at] = static_cast<uint8_t>(b);
        paths.push_back(path);
      }
  std::map<std::string, uint64_t> hashOfText;
  std::map<uint64_t, std::string> textOfHash;
  for (const PathEntry& path : paths) {
    const std::string text = pathText(path);
    PathSums sums = soundPathSums(path);
    ASSERT_EQ(isDosFolder(text) && upperCaseAscii(text) == text, sums.sound) << text;
    // The same text with other bytes after it.
    for (uint8_t pad : {0x00, 0x01, 0x20, 0x7f}) {
      PathEntry padded = path;
      for (size_t at = text.size(); at < padded.bytes.size(); ++at) padded.bytes[at] = pad;
      ASSERT_EQ(sums.hash, soundPathSums(padded).hash) << text << " " << int{pad};
    }
    auto [t, newText] = hashOfText.emplace(text, sums.hash);
    ASSERT_EQ(t->second, sums.hash) << text;
    auto [h, newHash] = textOfHash.emplace(sums.hash, text);
    ASSERT_EQ(h->second, text);
  }
}

}  // namespace
}  // namespace vorla
