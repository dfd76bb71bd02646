#include "core/summary.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/console_format.h"

namespace vorla {

bool readIndexSlot(File& file, IndexSlot* slot, std::string* err) {
  return readIndexInfo(file, &slot->info, err) &&
         readPathTable(file, slot->info, &slot->paths, err);
}

void printSummaryBlock(Host& host, const IndexSlot& slot, SummaryForm form,
                       const std::string& displayMask) {
  if (form == SummaryForm::kNone) return;
  host.printLine("There are " + trimmedCount(slot.info.header.count, 6) +
                 " files stored in the file index:  " + slot.fileName);
  if (form == SummaryForm::kFilesOnly) {
    host.endLine();
    return;
  }
  std::string paths = "There are " + trimmedCount(slot.info.pathCount, 6);
  if (form == SummaryForm::kWithSearchMask)
    host.printLine(paths + " paths.      SearchMask:  " + displayMask);
  else
    host.printLine(paths + " paths.");
  host.endLine();
  host.printLine("An alphabetical breakdown is as follows:");
  const LetterBounds& b = slot.info.bounds;
  for (int g = 0; g < kGroupCount; ++g) {
    host.print(breakdownLabel(g));
    int64_t size = static_cast<int64_t>(b[g + 1]) - static_cast<int64_t>(b[g]);
    printZoned(host, formatCount(size, 6));
  }
  host.endLine();
  host.endLine();
}

namespace {

// "000" to "999", built by the compiler: a table lookup instead of three
// divisions per group.
constexpr std::array<char, 3000> kThreeDigits = [] {
  std::array<char, 3000> digits{};
  for (int v = 0; v < 1000; ++v) {
    digits[3 * v] = static_cast<char>('0' + v / 100);
    digits[3 * v + 1] = static_cast<char>('0' + v / 10 % 10);
    digits[3 * v + 2] = static_cast<char>('0' + v % 10);
  }
  return digits;
}();

// 0 to 999 without leading zeros, each in four bytes padded with blanks
// ("7   ", "12  ", "123 "): a number in a blank zone is one fixed copy.
constexpr std::array<char, 4000> kLeadDigits = [] {
  std::array<char, 4000> lead{};
  for (int v = 0; v < 1000; ++v) {
    int skip = v >= 100 ? 0 : v >= 10 ? 1 : 2;
    for (int i = 0; i < 4; ++i) {
      int d = skip + i;
      lead[4 * v + i] = d < 3 ? kThreeDigits[3 * v + d] : ' ';
    }
  }
  return lead;
}();

size_t leadLength(uint32_t value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

// trimLeft(formatCount(value, 6)) at the start of a zone of at least seven
// blanks, which the bytes after the number stay.
void putZonedCount6(char* out, uint32_t value) {
  if (value < 1000) {
    memcpy(out, kLeadDigits.data() + 4 * value, 4);
    return;
  }
  if (value < 100000) {
    uint32_t lead = value / 1000;
    memcpy(out, kLeadDigits.data() + 4 * lead, 4);
    char* rest = out + leadLength(lead);
    rest[0] = ',';
    memcpy(rest + 1, kThreeDigits.data() + 3 * (value % 1000), 3);
    return;
  }
  std::string text = trimLeft(formatCount(value, 6));
  memcpy(out, text.data(), text.size());
}

}  // namespace

char* putEntryLine(char* out, uint32_t fileNumber, const uint8_t* name, std::string_view pathText) {
  char* p = out;
  memcpy(p, "File # ", 7);
  p += 7;
  // The number and the blanks to its zone, as printZoned pads it: seven
  // columns in both forms (a number is at most six).
  memcpy(p, "        ", 8);
  putZonedCount6(p, fileNumber);
  p += 7;
  memcpy(p, "is ", 3);
  memcpy(p + 3, name, 8);
  p[11] = '.';
  memcpy(p + 12, name + 8, 3);
  memcpy(p + 15, " in path ", 9);
  p += 24;
  // An empty view may hold a null pointer, which memcpy must not get.
  size_t n = std::min<size_t>(pathText.size(), kPathEntrySize);
  if (n != 0) memcpy(p, pathText.data(), n);
  return p + n;
}

void appendEntryLine(std::string& out, uint32_t fileNumber,
                     const PackedName& name, std::string_view pathText,
                     std::string_view prefix) {
  // The whole line in one piece: 14 + the line of at most kEntryLineSize.
  char line[14 + kEntryLineSize];
  char* p = line;
  if (!prefix.empty()) {
    size_t n = std::min<size_t>(prefix.size(), 12);
    memcpy(p, prefix.data(), n);
    memset(p + n, ' ', 12 - n);
    memcpy(p + 12, ": ", 2);
    p += 14;
  }
  p = putEntryLine(p, fileNumber, name.data(), pathText.substr(0, kPathEntrySize));
  out.append(line, static_cast<size_t>(p - line));
  if (pathText.size() > kPathEntrySize) out.append(pathText.substr(kPathEntrySize));
}

void printEntryLine(Host& host, uint32_t fileNumber, const PackedName& name,
                    const PathEntry* path, const std::string& prefix) {
  std::string_view label = std::string_view(prefix).substr(0, 12);
  if (host.column() == 0 && label.find('\n') == std::string_view::npos) {
    std::string line;
    appendEntryLine(line, fileNumber, name,
                    path ? pathView(*path) : std::string_view(), prefix);
    host.printLine(line);
    return;
  }
  if (!prefix.empty()) {
    std::string padded(label);
    padded.resize(12, ' ');
    host.print(padded + ": ");
  }
  host.print("File # ");
  printZoned(host, trimmedCount(fileNumber, 6));
  host.print("is " + displayName(name) + " in path ");
  host.printLine(path ? pathText(*path) : std::string());
}

}  // namespace vorla
