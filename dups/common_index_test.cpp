/*
 * Drives the common index functions against an in-memory host. It checks how letter starts are
 * worked out from group starts, and that a whole index is written under a temporary name that
 * replaces the real file only at finishCommon. It also checks refusals for too little space,
 * failing writes and too many records, and that every step does nothing while enabled is false.
 * Each test sets enabled and name by hand, calls checkSpaceAndCreate before any noteGroup or
 * writeCommon, and ends with finishCommon, the order the module needs.
 */
#include "dups/common_index.h"

#include <gtest/gtest.h>

#include "core/index_file.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::entry;


TEST(CommonIndexTest, LetterStartsForGroupsWithoutRecords) {
  std::array<int64_t, kGroupCount> starts;
  starts.fill(-1);
  // Seen: group 0 at 0, A at 0, C at 2 (B and D on never seen), 5 written.
  starts[0] = 0;
  starts[1] = 0;
  starts[3] = 2;
  // Group g's start becomes letter word g - 1: group 1 gives A's word 0. B's group 2 is unseen and
  // takes group 3's start, 2. D onward see no later seen group and take written, 5.
  std::array<uint16_t, kLetterCount> words = commonLetterStarts(starts, 5);
  EXPECT_EQ(0, words[0]);  // A
  EXPECT_EQ(2, words[1]);  // B takes C's start
  EXPECT_EQ(2, words[2]);  // C
  for (int i = 3; i < kLetterCount; ++i) EXPECT_EQ(5, words[i]) << i;

  // With nothing seen and nothing written, every word falls through to written, which is 0.
  starts.fill(-1);
  words = commonLetterStarts(starts, 0);
  for (uint16_t w : words) EXPECT_EQ(0, w);
}

TEST(CommonIndexTest, WrittenWholeUnderTemporaryNameAndRenamed) {
  testing::MemoryHost m;
  m.fs.addFile("COMMON.IDX", std::string(5000, 'x'));  // an older, longer one
  CommonIndex common;
  common.enabled = true;
  common.name = "COMMON.IDX";
  SystemError err;
  ASSERT_FALSE(checkSpaceAndCreate(m.host, common, 100).failed());
  EXPECT_EQ(5000u, m.fs.contents("COMMON.IDX").size());  // untouched so far
  // noteGroup records written as a group's start on first sight: group 1 starts at 0, and group 3
  // at 1, before CAT.ZIP's two records.
  noteGroup(common, 1);
  writeCommon(common, entry("ARC.ZIP", 1));
  noteGroup(common, 3);
  writeCommon(common, entry("CAT.ZIP", 0));
  writeCommon(common, entry("CAT.ZIP", 1));
  std::vector<PathEntry> paths = {pathEntryFrom("C:\\A\\"), pathEntryFrom("D:\\")};
  ASSERT_TRUE(finishCommon(common, paths, &err)) << err.text;
  // The file is byte for byte a fresh index of the three records, so none of the 5000 older bytes
  // survive the rename.
  EXPECT_EQ(testing::buildIndex({entry("ARC.ZIP", 1), entry("CAT.ZIP", 0),
                                 entry("CAT.ZIP", 1)},
                                {"C:\\A\\", "D:\\"}),
            m.fs.contents("COMMON.IDX"));
  EXPECT_EQ(1u, m.fs.fileNames().size());
}

TEST(CommonIndexTest, NoSpaceAndFailuresLeaveNoFile) {
  testing::MemoryHost m;
  m.fs.freeBytes = 1000;
  CommonIndex common;
  common.enabled = true;
  common.name = "COMMON.IDX";
  SystemError err;
  // The estimate of 1001 is one byte over the 1000 free, so the check fails; shown tells that the
  // message already went to the console.
  EXPECT_TRUE(checkSpaceAndCreate(m.host, common, 1001).shown);
  EXPECT_EQ(testing::crlf({"Not enough Disk Space to create COMMON.IDX!",
                           "   1,001 maybe required,   1,000 free."}),
            m.console.out);
  EXPECT_TRUE(m.fs.fileNames().empty());

  // A write that fails is reported and no file is left behind.
  ASSERT_FALSE(checkSpaceAndCreate(m.host, common, 1000).failed());
  // With failWritesAfter at 0 the host's writes fail, and finishCommon passes the host's error
  // text back in err.
  m.fs.failWritesAfter = 0;
  writeCommon(common, entry("A.ZIP", 0));
  EXPECT_FALSE(finishCommon(common, {pathEntryFrom("C:\\")}, &err));
  EXPECT_EQ("No space left on device", err.text);
  EXPECT_TRUE(m.fs.fileNames().empty());

  // More records than the count can hold: refused, nothing left.
  m.fs.failWritesAfter = -1;
  ASSERT_FALSE(checkSpaceAndCreate(m.host, common, 0).failed());
  // This writes kMaxFileCount + 1 records, one more than the count field can hold, so finishCommon
  // refuses before renaming.
  for (uint32_t n = 0; n <= kMaxFileCount; ++n) writeCommon(common, entry("A.ZIP", 0));
  EXPECT_FALSE(finishCommon(common, {}, &err));
  EXPECT_EQ("more than 65,535 matching records", err.text);
  EXPECT_TRUE(m.fs.fileNames().empty());
}

TEST(CommonIndexTest, DisabledStepsDoNothing) {
  testing::MemoryHost m;
  m.fs.addFile("COMMON.IDX", "old");
  CommonIndex common;
  common.name = "COMMON.IDX";
  SystemError err;
  Failure failure;
  // With enabled false, the existing COMMON.IDX raises no question, and every later step leaves
  // the old bytes and the console as they were.
  EXPECT_EQ(Overwrite::kProceed, prepareCommon(m.host, common, &failure));
  EXPECT_FALSE(checkSpaceAndCreate(m.host, common, 1).failed());
  noteGroup(common, 1);
  writeCommon(common, entry("A.ZIP", 0));
  EXPECT_TRUE(finishCommon(common, {}, &err));
  EXPECT_EQ("old", m.fs.contents("COMMON.IDX"));
  EXPECT_EQ("", m.console.out);
}

}  // namespace
}  // namespace vorla
