/*
 * Checks that LargeMemory gives zeroed, writable memory of at least the size asked, on both sides
 * of the 1 MiB threshold. It also checks that a move hands the pointer over and leaves the source
 * empty.
 */
#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <utility>

namespace vorla {
namespace {

TEST(LargeMemoryTest, ZeroFilledWritableAndAtLeastAsLargeAsAsked) {
  // Below and above the size from which large pages are asked for.
  for (size_t bytes : {size_t{1}, size_t{4097}, size_t{(1u << 20) - 1}, size_t{1} << 20,
                       (size_t{2} << 20) + 64, size_t{5} << 20}) {
    LargeMemory memory(bytes);
    ASSERT_NE(nullptr, memory.data()) << bytes;
    EXPECT_GE(memory.size(), bytes);
    size_t nonZero = 0;
    for (size_t k = 0; k < memory.size(); ++k) nonZero += memory.data()[k] != 0;
    EXPECT_EQ(0u, nonZero) << bytes;
    memory.data()[0] = 1;
    // bytes - 1 is the last byte asked for, which lies short of size() when the size was rounded
    // up.
    memory.data()[bytes - 1] = 2;
    EXPECT_EQ(2, memory.data()[bytes - 1]);
  }
}

TEST(LargeMemoryTest, MovesOwnership) {
  LargeMemory none(0);
  EXPECT_EQ(nullptr, none.data());
  LargeMemory a(3 << 20);
  uint8_t* data = a.data();
  a.data()[42] = 7;
  LargeMemory b(std::move(a));
  EXPECT_EQ(nullptr, a.data());
  EXPECT_EQ(data, b.data());
  LargeMemory c(100);
  c = std::move(b);
  EXPECT_EQ(7, c.data()[42]);
  EXPECT_EQ(0u, b.size());
}

}  // namespace
}  // namespace vorla
