/*
 * Checks that headerDamage picks the expected first damage for each header and that printDamage
 * writes exactly the matching line, CR LF included, or nothing for kNone.
 */
#include "core/index_damage.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/memory_file_system.h"

namespace vorla {
namespace {

IndexInfo infoOf(uint64_t length, uint16_t count, std::array<uint16_t, kLetterCount> starts) {
  IndexInfo info;
  info.fileLength = length;
  info.header.count = count;
  info.header.letterStarts = starts;
  info.bounds = makeLetterBounds(info.header);
  info.pathCount = pathCountFor(length, count);
  return info;
}

TEST(IndexDamageTest, FirstDamageAndItsLine) {
  std::array<uint16_t, kLetterCount> ordered{}, decreasing{};
  ordered.fill(2);
  decreasing.fill(2);
  decreasing[3] = 1;
  // The same decreasing header is out of order when letter starts are checked, and short of
  // records when they are not: 13 record bytes after the header hold 1 of 2.
  struct Case {
    IndexInfo info;
    bool letterStarts;
    IndexDamage damage;
    std::string line;
  } cases[] = {
      {infoOf(128 + 26, 2, ordered), true, IndexDamage::kNone, ""},
      {infoOf(127, 0, {}), true, IndexDamage::kTooShort,
       "\"A.IDX\" is too short to be an index file!\r\n"},
      {infoOf(128 + 13, 2, decreasing), true, IndexDamage::kLetterStartsOutOfOrder,
       "\"A.IDX\" is damaged: its letter starts are out of order!\r\n"},
      {infoOf(128 + 13, 2, decreasing), false, IndexDamage::kShortOfRecords,
       "\"A.IDX\" is damaged: it holds 1 of the 2 files its header counts!\r\n"},
      {infoOf(128 + 26, 2, {3}), true, IndexDamage::kLetterStartsOutOfOrder,
       "\"A.IDX\" is damaged: its letter starts are out of order!\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.damage, headerDamage(c.info, c.letterStarts));
    // A fresh file system, console and host for each case, so console.out holds this case's line
    // alone.
    MemoryFileSystem fs;
    BufferConsole console;
    Host host(fs, console);
    IndexSlot slot;
    slot.fileName = "A.IDX";
    slot.info = c.info;
    printDamage(host, slot, c.damage);
    EXPECT_EQ(c.line, console.out);
  }
}

}  // namespace
}  // namespace vorla
