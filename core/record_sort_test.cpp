/*
 * Checks the radix sorter and the order check against std::sort of the same records held as
 * 13-byte strings. Each case copies one random record and redraws from a small alphabet only the
 * bytes its mask marks, so skipped passes, bytes on both sides of 0x80 and the largest index are
 * all covered.
 */
#include "core/record_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vorla {
namespace {

// The records as 13-byte strings, which compare as unsigned bytes.
std::vector<std::string> split(const std::string& stored) {
  std::vector<std::string> records;
  for (size_t at = 0; at < stored.size(); at += kFileEntrySize)
    records.push_back(stored.substr(at, kFileEntrySize));
  return records;
}

TEST(RecordSortTest, SortsAsAPlainSortOfTheBytes) {
  // Bits 0 to 12 set: every byte varies.
  const uint32_t kAll = (1u << kFileEntrySize) - 1;
  struct Case {
    const char* what;
    uint32_t count;
    uint32_t varying;  // bit i: byte i differs between records
    std::string alphabet;
  } cases[] = {
      {"none", 0, kAll, "AB"},
      {"one", 1, kAll, "AB"},
      {"two", 2, kAll, std::string("\x00\xff", 2)},
      {"all equal", 500, 0, "A"},
      {"only the path number's high byte", 300, 1u << 12, std::string("\x00\x01\x80\xff", 4)},
      {"only the first byte", 300, 1u << 0, "@AZ_"},
      {"name and path bytes, few values", 5000, kAll,
       std::string("\x00 @AZ_\x7f\x80\xff", 9)},
      {"every other byte", 2000, 0x1555, "0123456789"},
      {"the largest index", kMaxFileCount, kAll, "ABCDEFGH"},
  };
  // A fixed seed: every run builds the same records.
  std::mt19937 random(1992);
  for (const Case& c : cases) {
    std::string fixed(kFileEntrySize, '\0');
    // Bytes a case does not vary keep these values in all of its records, so the sorter skips
    // their passes.
    for (char& b : fixed) b = static_cast<char>(random());
    std::string stored;
    for (uint32_t k = 0; k < c.count; ++k) {
      std::string r = fixed;
      for (int i = 0; i < kFileEntrySize; ++i)
        if (c.varying >> i & 1) r[i] = c.alphabet[random() % c.alphabet.size()];
      stored += r;
    }
    std::vector<std::string> expected = split(stored);
    std::sort(expected.begin(), expected.end());
    // The order check must agree with whether the records were already sorted before the sort.
    const bool wasInOrder = split(stored) == expected;

    auto* bytes = reinterpret_cast<uint8_t*>(stored.data());
    EXPECT_EQ(wasInOrder, storedRecordsInOrder(bytes, c.count)) << c.what;
    std::string copy = stored;
    std::vector<uint8_t> scratch(stored.size());
    // The result may lie at `bytes` or in scratch; either way it must match and check as in order.
    const uint8_t* sorted = sortStoredRecords(bytes, c.count, scratch.data());
    EXPECT_EQ(expected, split(std::string(reinterpret_cast<const char*>(sorted), stored.size())))
        << c.what;
    EXPECT_TRUE(storedRecordsInOrder(sorted, c.count)) << c.what;
    // `copy` was taken before the sort above, so the in-place form starts from the same unsorted
    // records.
    sortStoredRecordsInPlace(reinterpret_cast<uint8_t*>(copy.data()), c.count, scratch.data());
    EXPECT_EQ(expected, split(copy)) << c.what;
  }
}

TEST(RecordSortTest, InOrderComparesEveryByteUnsigned) {
  // Two records that differ in one byte only, in either order.
  for (int i = 0; i < kFileEntrySize; ++i) {
    // 0x7f and 0x80 lie on either side of a signed char's sign, so a signed compare would order
    // them the wrong way round.
    std::string low(kFileEntrySize, 'M'), high = low;
    low[i] = '\x7f';
    high[i] = '\x80';
    std::string up = low + high, down = high + low, same = low + low;
    EXPECT_TRUE(storedRecordsInOrder(reinterpret_cast<uint8_t*>(up.data()), 2)) << i;
    EXPECT_FALSE(storedRecordsInOrder(reinterpret_cast<uint8_t*>(down.data()), 2)) << i;
    EXPECT_TRUE(storedRecordsInOrder(reinterpret_cast<uint8_t*>(same.data()), 2)) << i;
  }
}

}  // namespace
}  // namespace vorla
