/*
 * Checks the reader across buffer edges that 13-byte reads never line up with, and checks that the
 * writer's first error stays fixed.
 */
#include "platform/buffered_io.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/memory_file_system.h"

namespace vorla {
namespace {

TEST(BufferedReaderTest, ReadsAcrossBufferEdgesAndStopsAtEnd) {
  MemoryFileSystem fs;
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i % 251);
  fs.addFile("/f", bytes);
  SystemError err;
  auto file = fs.open("/f", OpenMode::kRead, &err);
  // Offset 3, a 16-byte buffer and 13-byte reads, so chunks straddle the buffer ends.
  BufferedReader reader(*file, 3, 16);
  std::string got;
  char chunk[13];
  size_t n;
  while ((n = reader.read(chunk, sizeof chunk)) > 0) got.append(chunk, n);
  EXPECT_EQ(bytes.substr(3), got);
  EXPECT_TRUE(reader.ok());
  reader.seek(990);
  char big[64];
  // From offset 990 only 10 of the 1,000 bytes remain. The 64-byte request is larger than the
  // buffer, so it reads directly and returns the short count.
  EXPECT_EQ(10u, reader.read(big, sizeof big));
}

TEST(BufferedWriterTest, FirstErrorSticks) {
  MemoryFileSystem fs;
  fs.failWritesAfter = 20;
  SystemError err;
  auto file = fs.open("/f", OpenMode::kCreate, &err);
  // Capacity 8: each 10-byte write is at least the capacity, so it goes straight to the file.
  BufferedWriter writer(*file, 0, 8);
  writer.write("0123456789", 10);
  EXPECT_TRUE(writer.ok());
  writer.write("0123456789", 10);
  writer.write("0123456789", 10);
  // flush() reports the recorded failure with the file system's errno and text, without trying the
  // write again.
  EXPECT_FALSE(writer.flush());
  EXPECT_EQ("No space left on device", writer.error().text);
  EXPECT_EQ(ENOSPC, writer.error().code);
}

}  // namespace
}  // namespace vorla
