#include "core/index_format.h"

#include <algorithm>
#include <cstring>

namespace vorla {

const char* const kGroupLabels[kGroupCount] = {
    "<", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z+"};

void stampDriveLetters(uint8_t* entries, size_t count, char letter) {
  for (size_t k = 0; k < count; ++k) entries[k * kPathEntrySize] = static_cast<uint8_t>(letter);
}

int letterIndex(uint8_t firstByte) {
  return std::clamp(static_cast<int>(firstByte) - 64, 0, kLetterCount);
}

LetterBounds makeLetterBounds(const IndexHeader& header) {
  LetterBounds bounds{};
  bounds[0] = 0;
  for (int i = 0; i < kLetterCount; ++i) bounds[i + 1] = header.letterStarts[i];
  bounds[kGroupCount] = header.count;
  return bounds;
}

std::array<uint16_t, kLetterCount> letterStartsFromGroupSizes(
    const std::array<uint32_t, kGroupCount>& groupSizes) {
  std::array<uint16_t, kLetterCount> starts{};
  uint32_t before = 0;
  for (int i = 0; i < kLetterCount; ++i) {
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

FileEntry decodeFileEntry(const uint8_t* bytes) {
  FileEntry entry;
  memcpy(entry.name.data(), bytes, kPackedNameSize);
  entry.pathNumber = decode16(bytes + kPackedNameSize);
  return entry;
}

void encodeFileEntry(const FileEntry& entry, uint8_t* bytes) {
  memcpy(bytes, entry.name.data(), kPackedNameSize);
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
  memcpy(name.data(), elevenBytes.data(),
         std::min<size_t>(elevenBytes.size(), kPackedNameSize));
  return name;
}

std::string pathText(const PathEntry& path) {
  size_t end = path.bytes.size();
  while (end > 0 && (path.bytes[end - 1] <= 32 || path.bytes[end - 1] == 127))
    --end;
  return std::string(path.bytes.begin(), path.bytes.begin() + end);
}

PathEntry pathEntryFrom(const std::string& text) {
  PathEntry path;
  memcpy(path.bytes.data(), text.data(),
         std::min<size_t>(text.size(), kPathEntrySize));
  return path;
}

int32_t pathCountFor(uint64_t fileLength, uint32_t count) {
  int64_t rest = static_cast<int64_t>(std::min<uint64_t>(fileLength, INT64_MAX / 2)) -
                 static_cast<int64_t>(pathTableOffset(count));
  int64_t paths = rest / kPathEntrySize;  // truncates toward zero
  return static_cast<int32_t>(std::clamp<int64_t>(paths, INT32_MIN, INT32_MAX));
}

std::string encodeIndexFile(const std::vector<FileEntry>& records,
                            const std::vector<PathEntry>& paths) {
  std::array<uint32_t, kGroupCount> sizes{};
  for (const FileEntry& r : records) ++sizes[letterIndex(r.name[0])];
  IndexHeader header;
  header.count = static_cast<uint16_t>(records.size());
  header.letterStarts = letterStartsFromGroupSizes(sizes);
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

bool recordLess(const FileEntry& a, const FileEntry& b) {
  int c = memcmp(a.name.data(), b.name.data(), kPackedNameSize);
  if (c != 0) return c < 0;
  uint8_t la = a.pathNumber & 0xff, lb = b.pathNumber & 0xff;
  if (la != lb) return la < lb;
  return (a.pathNumber >> 8) < (b.pathNumber >> 8);
}

}  // namespace vorla
