/*
 * Encodes and decodes the stored parts of an index: a little-endian header of a count and 26
 * letter starts, 13-byte records of an 11-byte packed name and a 16-bit path number, and 64-byte
 * path entries. The letter starts become bounds for 27 groups, from before A to Z and beyond.
 * Records are ordered by their stored bytes, so sortRecords sorts the encoded bytes and decodes
 * them back.
 */
#include "core/index_format.h"

#include "core/record_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vorla {

// Group 0 holds names before A, and the last group holds Z and everything after it.
const char* const kGroupLabels[kGroupCount] = {
    "<", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z+"};

void stampDriveLetters(uint8_t* entries, size_t count, char letter) {
  // Overwrites only the first byte of each 64-byte path entry.
  for (size_t k = 0; k < count; ++k) entries[k * kPathEntrySize] = static_cast<uint8_t>(letter);
}

LetterBounds makeLetterBounds(const IndexHeader& header) {
  LetterBounds bounds{};
  bounds[0] = 0;
  // Group g spans bounds[g] up to bounds[g + 1]; the count closes the last group.
  for (int i = 0; i < kLetterCount; ++i) bounds[i + 1] = header.letterStarts[i];
  bounds[kGroupCount] = header.count;
  return bounds;
}

std::array<uint16_t, kLetterCount> letterStartsFromGroupSizes(
    const std::array<uint32_t, kGroupCount>& groupSizes) {
  std::array<uint16_t, kLetterCount> starts{};
  uint32_t before = 0;
  for (int i = 0; i < kLetterCount; ++i) {
    // Each start is the sum of the sizes of the groups before it; the last group's size is never
    // read, since the count ends it. Example: sizes 0, 1, 1 give A = 0, B = 1 and C to Z = 2.
    before += groupSizes[i];
    starts[i] = static_cast<uint16_t>(before);
  }
  return starts;
}

static uint16_t decode16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

static void encode16(uint16_t value, uint8_t* p) {
  p[0] = static_cast<uint8_t>(value & 0xff);
  p[1] = static_cast<uint8_t>(value >> 8);
}

IndexHeader decodeHeader(const uint8_t* bytes) {
  IndexHeader header;
  header.count = decode16(bytes);
  for (int i = 0; i < kLetterCount; ++i)
    header.letterStarts[i] = decode16(bytes + 2 + 2 * i);
  return header;
}

void encodeHeader(const IndexHeader& header, uint8_t* bytes) {
  encode16(header.count, bytes);
  for (int i = 0; i < kLetterCount; ++i)
    encode16(header.letterStarts[i], bytes + 2 + 2 * i);
}

void encodeFileEntry(const FileEntry& entry, uint8_t* bytes) {
  memcpy(bytes, entry.name.data(), kPackedNameSize);
  // The path number goes low byte first, so comparing stored bytes compares its low byte before
  // its high one.
  encode16(entry.pathNumber, bytes + kPackedNameSize);
}

std::string displayName(const PackedName& name) {
  std::string text(name.begin(), name.begin() + 8);
  text += '.';
  text.append(name.begin() + 8, name.end());
  return text;
}

PackedName packedNameFrom(const std::string& elevenBytes) {
  PackedName name;
  name.fill(' ');
  // Blanks pad a name shorter than 11 bytes; anything past 11 is cut.
  memcpy(name.data(), elevenBytes.data(),
         std::min<size_t>(elevenBytes.size(), kPackedNameSize));
  return name;
}

std::string pathText(const PathEntry& path) {
  return std::string(path.bytes.begin(), path.bytes.begin() + pathTextLength(path));
}

std::string_view pathView(const PathEntry& path) {
  return std::string_view(reinterpret_cast<const char*>(path.bytes.data()),
                          pathTextLength(path));
}

PathEntry pathEntryFrom(const std::string& text) {
  PathEntry path;
  memcpy(path.bytes.data(), text.data(),
         std::min<size_t>(text.size(), kPathEntrySize));
  return path;
}

int32_t pathCountFor(uint64_t fileLength, uint32_t count) {
  // The length is capped at INT64_MAX / 2 so the signed subtraction cannot overflow; a file
  // shorter than its records gives a negative rest.
  int64_t rest = static_cast<int64_t>(std::min<uint64_t>(fileLength, INT64_MAX / 2)) -
                 static_cast<int64_t>(pathTableOffset(count));
  int64_t paths = rest / kPathEntrySize;  // truncates toward zero
  return static_cast<int32_t>(std::clamp<int64_t>(paths, INT32_MIN, INT32_MAX));
}

std::string encodeIndexFile(const std::vector<FileEntry>& records,
                            const std::vector<PathEntry>& paths) {
  // Records are written in the order given; only the header is derived from them.
  IndexHeader header = headerForRecords(records);
  std::string bytes(kHeaderSize, '\0');
  encodeHeader(header, reinterpret_cast<uint8_t*>(bytes.data()));
  bytes.reserve(pathTableOffset(header.count) + paths.size() * kPathEntrySize);
  for (const FileEntry& r : records) {
    uint8_t raw[kFileEntrySize];
    encodeFileEntry(r, raw);
    bytes.append(reinterpret_cast<char*>(raw), sizeof raw);
  }
  for (const PathEntry& p : paths)
    bytes.append(reinterpret_cast<const char*>(p.bytes.data()), p.bytes.size());
  return bytes;
}

bool recordLess(const FileEntry& a, const FileEntry& b) { return recordKey(a) < recordKey(b); }

void sortRecords(FileEntry* first, FileEntry* last) {
  const uint32_t count = static_cast<uint32_t>(last - first);
  std::vector<uint8_t> stored(storedRecordBytes(count));
  for (uint32_t k = 0; k < count; ++k) encodeFileEntry(first[k], stored.data() + storedRecordBytes(k));
  // Input already in order is left untouched.
  if (storedRecordsInOrder(stored.data(), count)) return;
  std::vector<uint8_t> scratch(stored.size());
  sortStoredRecordsInPlace(stored.data(), count, scratch.data());
  for (uint32_t k = 0; k < count; ++k) first[k] = decodeFileEntry(stored.data() + storedRecordBytes(k));
}

}  // namespace vorla
