/*
 * Tests the format helpers, the readers and IndexWriter against indexes built in memory by the
 * test fixtures. The format tests fix the letter groups, the byte order of records, signed path
 * numbers, path text trimming and pathCountFor. The reader tests cut indexes short at every length
 * and at piece boundaries and check that reading stops at the end of the file whatever the count
 * says. The writer tests check the finished bytes and that a failed or abandoned write leaves the
 * old file and no temporary.
 */
#include "core/index_file.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::buildIndex;
using testing::buildSortedIndex;
using testing::entry;

TEST(IndexFormatTest, LetterIndexAndOrder) {
  // Everything below 'A' is group 0; 'Z', anything after it and bytes above 127 share group 26.
  EXPECT_EQ(0, letterIndex('1'));
  EXPECT_EQ(0, letterIndex('@'));
  EXPECT_EQ(1, letterIndex('A'));
  EXPECT_EQ(25, letterIndex('Y'));
  EXPECT_EQ(26, letterIndex('Z'));
  EXPECT_EQ(26, letterIndex('_'));
  EXPECT_EQ(26, letterIndex(0xE1));
  // Equal names: the low byte of the path number decides first.
  EXPECT_TRUE(recordLess(entry("FOO.ZIP", 256), entry("FOO.ZIP", 1)));
  EXPECT_EQ("FOO     .TXT", displayName(testing::packName("FOO.TXT")));
}

// The order of records is that of their 13 stored bytes; the keys read
// from those bytes and the ones of the decoded record are the same.
TEST(IndexFormatTest, RecordKeysOrderAsTheStoredBytes) {
  // One base record and 52 variants, each with one of its 13 stored bytes set to 0x00, 0x41, 0x42
  // or 0xff, so every byte position decides some pair.
  std::vector<FileEntry> records = {entry("AAAAAAAA.AAA", 0x0101)};
  for (int at = 0; at < kFileEntrySize; ++at)
    for (uint8_t b : {0x00, 0x41, 0x42, 0xff}) {
      uint8_t stored[kFileEntrySize];
      encodeFileEntry(records[0], stored);
      stored[at] = b;
      records.push_back(decodeFileEntry(stored));
    }
  for (const FileEntry& a : records) {
    uint8_t x[kFileEntrySize];
    encodeFileEntry(a, x);
    EXPECT_EQ(recordKey(a), recordKeyAt(x));
    EXPECT_EQ(nameKey(a.name), nameKeyAt(x));
    for (const FileEntry& b : records) {
      uint8_t y[kFileEntrySize];
      encodeFileEntry(b, y);
      // memcmp of the stored bytes is the reference that recordLess, recordKey and == must agree
      // with.
      int bytes = memcmp(x, y, kFileEntrySize);
      EXPECT_EQ(bytes < 0, recordLess(a, b)) << displayName(a.name) << displayName(b.name);
      EXPECT_EQ(bytes < 0, recordKey(a) < recordKey(b));
      EXPECT_EQ(bytes == 0, a == b);
    }
  }
}

TEST(IndexFormatTest, PathNumbersAreSigned) {
  EXPECT_TRUE(namesPath(0, 1));
  EXPECT_FALSE(namesPath(1, 1));
  EXPECT_TRUE(namesPath(32767, 32768));
  EXPECT_FALSE(namesPath(32768, 65536));  // -32768
  EXPECT_FALSE(namesPath(0xffff, 65536));
  EXPECT_EQ(-1, signedPathNumber(0xffff));
}

TEST(IndexFormatTest, PathTextAndPathCount) {
  // Trailing blanks, 127 and control bytes are trimmed; here the two spaces, the 127 and the tab
  // go.
  EXPECT_EQ("C:\\FILES\\", pathText(pathEntryFrom("C:\\FILES\\  \x7f\t")));
  std::string full(64, 'X');
  EXPECT_EQ(full, pathText(pathEntryFrom(full + "cut")));
  // NUL bytes inside a path are kept; only the trailing ones go.
  std::string inner = "C:\\" + std::string(20, '\0') + "X";
  EXPECT_EQ(inner, pathText(pathEntryFrom(inner + std::string(9, '\0'))));
  EXPECT_EQ(inner, std::string(pathView(pathEntryFrom(inner + " \0 "))));
  // Bytes above 127 are text; 127 and blanks only count before text.
  EXPECT_EQ("C:\\\x7f \xe9\xff", pathText(pathEntryFrom("C:\\\x7f \xe9\xff\x7f \x1f")));
  // Every length, so the text ends at each byte of a word.
  for (size_t n = 0; n <= 64; ++n) {
    std::string text = std::string(n, 'P') + " \x01";
    EXPECT_EQ(std::string(n, 'P'), pathText(pathEntryFrom(text))) << n;
  }
  // Every byte value as the last byte at every place, after "C" and 127s
  // and before NUL padding.
  for (size_t at = 1; at < 64; ++at) {
    for (int b = 0; b < 256; ++b) {
      PathEntry path = pathEntryFrom("C" + std::string(at - 1, '\x7f') + static_cast<char>(b));
      // A last byte above 32 other than 127 is text and keeps every 127 before it; otherwise those
      // 127s are trailing too and only "C" is left.
      size_t expected = b > 32 && b != 127 ? at + 1 : 1;
      ASSERT_EQ(expected, pathTextLength(path)) << at << " " << b;
    }
  }
  EXPECT_EQ(0u, pathTextLength(pathEntryFrom(std::string(64, '\x7f'))));
  EXPECT_EQ(0, pathCountFor(128, 0));
  EXPECT_EQ(1, pathCountFor(128 + 13 * 2 + 100, 2));  // 36 bytes ignored
  // With no bytes even the header is missing: (0 - 128) / 64 = -2.
  EXPECT_EQ(-2, pathCountFor(0, 0));
  EXPECT_EQ(0, pathCountFor(127, 0));  // truncated toward zero
  // The path table would start at 128 + 65535 * 13 = 852083, so (128 - 852083) / 64 truncates to
  // -13311.
  EXPECT_EQ(-13311, pathCountFor(128, 65535));
}

TEST(IndexFormatTest, SortRecordsKeepsTheOrderOfRecordLess) {
  // Names differing in every byte position, path numbers differing in
  // either byte, and records that are equal in every byte; a few records
  // and more than the digit passes start at.
  for (int size : {2000, 40000}) {
    std::vector<FileEntry> records;
    uint32_t seed = 12345;
    for (int k = 0; k < size; ++k) {
      // A fixed seed keeps the records the same on every run.
      seed = seed * 1103515245u + 12345u;
      // The mask 0x0303 gives path numbers that differ in the low byte, the high byte or both.
      FileEntry r = entry("AAAAAAAA.AAA", static_cast<uint16_t>(seed >> 8 & 0x0303));
      r.name[(seed >> 16) % kPackedNameSize] = static_cast<uint8_t>('A' + (seed >> 24) % 3);
      records.push_back(r);
    }
    std::vector<FileEntry> expected = records;
    // Records that compare equal are equal in every field, so the stable sort gives the one
    // expected order.
    std::stable_sort(expected.begin(), expected.end(), recordLess);
    sortRecords(records.data(), records.data() + records.size());
    for (size_t k = 0; k < records.size(); ++k) {
      ASSERT_EQ(expected[k].name, records[k].name) << size << " " << k;
      ASSERT_EQ(expected[k].pathNumber, records[k].pathNumber) << size << " " << k;
    }
  }
}

TEST(IndexFileTest, ReadsWellFormedIndex) {
  MemoryFileSystem fs;
  // Sorted, the records are 1ST.DOC in group 0, then A.ZIP, then B.TXT.
  fs.addFile("/i", buildSortedIndex({entry("B.TXT", 1), entry("A.ZIP", 0),
                                     entry("1ST.DOC", 1)},
                                    {"C:\\ONE\\", "D:\\TWO\\"}));
  SystemError err;
  auto file = fs.open("/i", OpenMode::kRead, &err);
  IndexInfo info;
  ASSERT_TRUE(readIndexInfo(*file, &info, &err));
  EXPECT_EQ(3, info.header.count);
  EXPECT_EQ(1u, info.bounds[1]);  // A starts after 1ST.DOC
  EXPECT_EQ(2u, info.bounds[2]);
  // Z's start and the count are both 3, since no name begins with Z or later.
  EXPECT_EQ(3u, info.bounds[26]);
  EXPECT_EQ(3u, info.bounds[27]);
  std::vector<PathEntry> paths;
  ASSERT_TRUE(readPathTable(*file, info, &paths, &err));
  ASSERT_EQ(2u, paths.size());
  EXPECT_EQ("D:\\TWO\\", pathText(paths[1]));
  std::vector<FileEntry> records;
  ASSERT_TRUE(readRecords(*file, 1, 2, &records, &err));
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ("A       .ZIP", displayName(records[0].name));
  EXPECT_EQ(&paths[1], pathFor(paths, 1));
  EXPECT_EQ(nullptr, pathFor(paths, 2));
  EXPECT_EQ(nullptr, pathFor(paths, 0x8000));
}

// Every truncation of an index reads without touching bytes it lacks.
TEST(IndexFileTest, TruncatedAtEveryOffset) {
  std::string whole = buildSortedIndex(
      {entry("A.A", 0), entry("B.B", 1), entry("Z.Z", 0)}, {"C:\\", "D:\\"});
  // Every length from empty to whole: 128 header + 3 * 13 records + 2 * 64 paths = 295 bytes.
  for (size_t len = 0; len <= whole.size(); ++len) {
    MemoryFileSystem fs;
    fs.addFile("/i", whole.substr(0, len));
    SystemError err;
    auto file = fs.open("/i", OpenMode::kRead, &err);
    IndexInfo info;
    ASSERT_TRUE(readIndexInfo(*file, &info, &err));
    std::vector<PathEntry> paths;
    ASSERT_TRUE(readPathTable(*file, info, &paths, &err));
    // Nothing counted may lie past the file; the 128 allows for the header, whose missing bytes
    // read as zero.
    EXPECT_LE(paths.size() * 64 + recordsInFile(info) * 13 + 128,
              std::max<size_t>(len, 128));
    RecordReader reader(*file, 0);
    FileEntry e;
    uint32_t n = 0;
    while (reader.next(&e)) ++n;
    // RecordReader has no count and reads to the end of the file, path bytes included: at 295
    // bytes it gives (295 - 128) / 13 = 12 entries.
    EXPECT_EQ(len < 128 ? 0 : (len - 128) / 13, n);
    std::vector<FileEntry> records;
    ASSERT_TRUE(readRecords(*file, 0, 3, &records, &err));
    EXPECT_EQ(recordsInFile(len, 3), records.size()) << len;
  }
}

// Read at once, records past a piece's end and up to a cut in the file
// are what a record-by-record read gives.
TEST(IndexFileTest, RecordsReadAtOnceAreThoseReadOneByOne) {
  std::vector<FileEntry> records;
  for (uint16_t k = 0; k < 5000; ++k)
    records.push_back(entry(std::string(1, static_cast<char>('A' + k % 26)) + std::to_string(k),
                            static_cast<uint16_t>(k * 7)));
  std::string whole = buildIndex(records, {"C:\\"});
  MemoryFileSystem fs;
  // 4500 whole records and 7 bytes of the next, so reading stops inside a record.
  fs.addFile("/i", whole.substr(0, recordOffset(4500) + 7));
  SystemError err;
  auto file = fs.open("/i", OpenMode::kRead, &err);
  // From 4095, 405 whole records are left, read as one short piece.
  for (uint32_t first : {0u, 4095u}) {
    std::vector<FileEntry> expected;
    RecordReader reader(*file, first);
    for (FileEntry e; expected.size() < 5000 && reader.next(&e);) expected.push_back(e);
    std::vector<FileEntry> read = {entry("OLD", 1)};
    ASSERT_TRUE(readRecords(*file, first, 5000, &read, &err));
    EXPECT_EQ(expected, read) << first;
  }
}

// Pieces hand whole records only, in order, and stop when asked.
TEST(IndexFileTest, RecordPieces) {
  std::vector<FileEntry> records;
  for (uint16_t k = 0; k < 5000; ++k) records.push_back(entry("A.ZIP", k));
  std::string whole = buildSortedIndex(records, {"C:\\"});
  MemoryFileSystem fs;
  // From record 2 the file holds 4498 whole records, so the pieces are 4096 and 402.
  fs.addFile("/i", whole.substr(0, recordOffset(4500) + 7));
  SystemError err;
  auto file = fs.open("/i", OpenMode::kRead, &err);
  for (bool stop : {false, true}) {
    uint32_t pieces = 0, seen = 0;
    ASSERT_TRUE(readRecordPieces(
        *file, 2, 5000,
        [&](const uint8_t* stored, uint32_t n) {
          for (uint32_t k = 0; k < n; ++k, ++seen)
            EXPECT_EQ(0, memcmp(stored + 13 * k, whole.data() + recordOffset(seen + 2), 13));
          ++pieces;
          return !stop;
        },
        &err));
    // A false from the callback ends reading after one piece, yet the call still returns true.
    EXPECT_EQ(stop ? 1u : 2u, pieces);
    EXPECT_EQ(stop ? 4096u : 4498u, seen);
  }
}

TEST(IndexWriterTest, WritesHeaderRecordsAndPaths) {
  MemoryFileSystem fs;
  BufferConsole console;
  Host host(fs, console);
  fs.addFile("/out.idx", "old contents");
  IndexWriter writer(host);
  SystemError err;
  // Begun under /OUT.IDX, the result replaces the existing /out.idx, so the name matches it
  // regardless of case.
  ASSERT_TRUE(writer.begin("/OUT.IDX", &err)) << err.text;
  writer.addRecord(entry("A.ZIP", 0));
  writer.addRecord(entry("B.TXT", 1));
  writer.addPath(pathEntryFrom("C:\\ONE\\"));
  writer.addPath(pathEntryFrom("D:\\TWO\\"));
  IndexHeader header;
  header.count = 2;
  // Group sizes 0, 1, 1 give A = 0, B = 1 and C to Z = 2.
  header.letterStarts = letterStartsFromGroupSizes({0, 1, 1});
  ASSERT_TRUE(writer.finish(header, &err)) << err.text;
  // Records added in sorted order plus the header from finish give the same bytes as a sorted
  // index built from them.
  EXPECT_EQ(buildSortedIndex({entry("B.TXT", 1), entry("A.ZIP", 0)},
                             {"C:\\ONE\\", "D:\\TWO\\"}),
            fs.contents("/out.idx"));
  // Only the replaced file remains; no temporary is left behind.
  EXPECT_EQ(1u, fs.fileNames().size());
}

TEST(IndexWriterTest, FailedWriteLeavesOldFile) {
  MemoryFileSystem fs;
  BufferConsole console;
  Host host(fs, console);
  fs.addFile("/out.idx", "old");
  // The 128 header zeros and 130 record bytes pass the 100 allowed, so finish must fail.
  fs.failWritesAfter = 100;
  IndexWriter writer(host);
  SystemError err;
  ASSERT_TRUE(writer.begin("/out.idx", &err));
  for (int i = 0; i < 10; ++i) writer.addRecord(entry("A.ZIP", 0));
  EXPECT_FALSE(writer.finish(IndexHeader{}, &err));
  EXPECT_EQ("No space left on device", err.text);
  EXPECT_EQ("old", fs.contents("/out.idx"));
  EXPECT_EQ(1u, fs.fileNames().size());
}

TEST(IndexWriterTest, AbandonWithRecordsStillBufferedLeavesNothing) {
  MemoryFileSystem fs;
  BufferConsole console;
  Host host(fs, console);
  {
    IndexWriter writer(host);
    SystemError err;
    ASSERT_TRUE(writer.begin("/new.idx", &err));
    writer.addRecord(entry("A.ZIP", 0));
    writer.abandon();
  }
  // The buffered record goes with the temporary file, so nothing is left.
  EXPECT_TRUE(fs.fileNames().empty());
}

}  // namespace
}  // namespace vorla
