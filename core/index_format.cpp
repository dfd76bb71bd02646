#include "core/index_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

size_t pathTextLength(const PathEntry& path) {
#if defined(__SSE2__)
  // The last byte that is not NUL, from one mask of the 64 bytes: most of
  // a path record is NUL padding.
  const __m128i zero = _mm_setzero_si128();
  uint64_t nul = 0;
  for (int quarter = 0; quarter < 4; ++quarter) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(path.bytes.data() + 16 * quarter));
    nul |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))} << (16 * quarter);
  }
  size_t end = static_cast<size_t>(64 - std::countl_one(nul));
#else
  size_t end = path.bytes.size();
  // Most of a path record is NUL padding: skip it eight bytes at a time.
  uint64_t word = 0;
  while (end >= 8 && (memcpy(&word, path.bytes.data() + end - 8, 8), word == 0)) end -= 8;
  // The NULs at the end of the last word that is not all NULs, counted at
  // once: on a little-endian machine the last byte is the high one.
  if constexpr (std::endian::native == std::endian::little)
    if (end >= 8) end -= static_cast<size_t>(std::countl_zero(word)) / 8;
#endif
  while (end > 0 && (path.bytes[end - 1] <= 32 || path.bytes[end - 1] == 127))
    --end;
  return end;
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
  int64_t rest = static_cast<int64_t>(std::min<uint64_t>(fileLength, INT64_MAX / 2)) -
                 static_cast<int64_t>(pathTableOffset(count));
  int64_t paths = rest / kPathEntrySize;  // truncates toward zero
  return static_cast<int32_t>(std::clamp<int64_t>(paths, INT32_MIN, INT32_MAX));
}

std::string encodeIndexFile(const std::vector<FileEntry>& records,
                            const std::vector<PathEntry>& paths) {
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

namespace {

FileEntry entryOf(const RecordKey& key) {
  FileEntry r;
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t high = reversedBytes(key.high);
    memcpy(r.name.data(), &high, 8);
  } else {
    for (int i = 0; i < 8; ++i) r.name[i] = static_cast<uint8_t>(key.high >> (56 - 8 * i));
  }
  r.name[8] = static_cast<uint8_t>(key.low >> 32);
  r.name[9] = static_cast<uint8_t>(key.low >> 24);
  r.name[10] = static_cast<uint8_t>(key.low >> 16);
  r.pathNumber = static_cast<uint16_t>((key.low & 0xff) << 8 | (key.low >> 8 & 0xff));
  return r;
}

}  // namespace

void sortRecords(FileEntry* first, FileEntry* last) {
  std::vector<RecordKey> keys;
  keys.reserve(static_cast<size_t>(last - first));
  for (FileEntry* r = first; r != last; ++r) keys.push_back(recordKey(*r));
  if (std::is_sorted(keys.begin(), keys.end())) return;
  if (keys.size() < 16384) {  // the passes' tables would cost more
    std::sort(keys.begin(), keys.end());
    for (const RecordKey& key : keys) *first++ = entryOf(key);
    return;
  }
  // Least significant digit first, 16 bits a pass: each pass is stable, so
  // after the last one the keys are in order, with no compare to mispredict.
  std::vector<RecordKey> other(keys.size());
  std::vector<uint32_t> counts(1 << 16);
  const struct {
    uint64_t RecordKey::*word;
    int shift;
  } kPasses[] = {{&RecordKey::low, 0},   {&RecordKey::low, 16}, {&RecordKey::low, 32},
                 {&RecordKey::high, 0},  {&RecordKey::high, 16}, {&RecordKey::high, 32},
                 {&RecordKey::high, 48}};
  for (const auto& pass : kPasses) {
    auto digit = [&](const RecordKey& k) {
      return static_cast<uint32_t>(k.*pass.word >> pass.shift & 0xffff);
    };
    std::fill(counts.begin(), counts.end(), 0);
    for (const RecordKey& k : keys) ++counts[digit(k)];
    if (counts[digit(keys[0])] == keys.size()) continue;  // one digit for all
    uint32_t at = 0;
    for (uint32_t& c : counts) {
      uint32_t n = c;
      c = at;
      at += n;
    }
    for (const RecordKey& k : keys) other[counts[digit(k)]++] = k;
    keys.swap(other);
  }
  for (const RecordKey& key : keys) *first++ = entryOf(key);
}

}  // namespace vorla
