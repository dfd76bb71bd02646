/*
 * Reads an index's header, letter bounds and path table into an IndexSlot, prints the summary
 * block about it in one of four forms, and formats the line that shows one file. putEntryLine lays
 * that line out at fixed offsets in a caller's buffer. appendEntryLine and printEntryLine build on
 * it, and EntryLineWriter keeps one laid-out copy whose fields it overwrites. File numbers come
 * from three-digit groups in kThreeDigits.
 */
#include "core/summary.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/console_format.h"

namespace vorla {

// The && stops at a failed header read, so readPathTable is never given an unread slot->info.
bool readIndexSlot(File& file, IndexSlot* slot, SystemError* err) {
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
    // Group g spans bounds g to g+1, and the difference is taken in int64_t. Bounds that decrease
    // therefore print as a negative size instead of wrapping: starts 9 then 3 give -6.
    int64_t size = static_cast<int64_t>(b[g + 1]) - static_cast<int64_t>(b[g]);
    printZoned(host, formatCount(size, 6));
  }
  host.endLine();
  host.endLine();
}

namespace {

// value must be below 1000. Leading zeros are dropped unless leadingZeros is set, so 42 writes
// "42" without them and "042" with them.
char* putBelowThousand(char* out, uint32_t value, bool leadingZeros) {
  const char* digits = kThreeDigits.data() + 3 * value;
  size_t skip = leadingZeros || value >= 100 ? 0 : value >= 10 ? 1 : 2;
  memcpy(out, digits + skip, 3 - skip);
  return out + 3 - skip;
}

// trimLeft(formatCount(value, 6)) without the strings: at most 6 bytes.
size_t putCount6(char* out, uint32_t value) {
  char* end = out;
  if (value < 1000) {
    end = putBelowThousand(out, value, false);
    return static_cast<size_t>(end - out);
  }
  // Below 100000 there are at most two groups: 10203 gives "10", a comma, then "203" with its
  // zeros kept.
  if (value < 100000) {
    end = putBelowThousand(out, value / 1000, false);
    *end++ = ',';
    end = putBelowThousand(end, value % 1000, true);
    return static_cast<size_t>(end - out);
  }
  std::string text = trimLeft(formatCount(value, 6));
  memcpy(out, text.data(), text.size());
  return text.size();
}

}  // namespace

void putLargeNumberZone(char* out, uint32_t value) { putCount6(out, value); }

char* putEntryLine(char* out, uint32_t fileNumber, const PackedName& name,
                   std::string_view pathText, std::string_view prefix) {
  char* p = out;
  if (!prefix.empty()) {
    // A longer prefix is cut to 12 bytes and a shorter one is padded with blanks, so the fields
    // always start 14 bytes in.
    size_t n = std::min<size_t>(prefix.size(), 12);
    memcpy(p, prefix.data(), n);
    memset(p + n, ' ', 12 - n);
    memcpy(p + 12, ": ", 2);
    p += 14;
  }
  memcpy(p, "File # ", 7);
  p += 7;
  // The number and the blanks to its zone, as printZoned pads it: seven
  // columns in both forms (a number is at most six).
  memcpy(p, "        ", 8);
  putCount6(p, fileNumber);
  // Advancing seven leaves the eighth blank for "is " to overwrite.
  p += 7;
  memcpy(p, "is ", 3);
  memcpy(p + 3, name.data(), 8);
  p[11] = '.';
  memcpy(p + 12, name.data() + 8, 3);
  memcpy(p + 15, " in path ", 9);
  // Name, dot, extension and " in path " take 24 bytes, so the part after the prefix is 7 + 7 + 24
  // = 38, which matches kEntryLineFixedSize.
  p += 24;
  // An empty view may hold a null pointer, which memcpy must not get.
  if (!pathText.empty()) memcpy(p, pathText.data(), pathText.size());
  return p + pathText.size();
}

EntryLineWriter::EntryLineWriter(std::string_view prefix) {
  PackedName blank;
  blank.fill(' ');
  // The head holds all the fixed text with blank fields. put() copies it and overwrites only the
  // number, name and extension, which lie within the 38 bytes before headSize_.
  char* end = putEntryLine(head_, 0, blank, {}, prefix);
  headSize_ = static_cast<size_t>(end - head_);
}

void appendEntryLine(std::string& out, uint32_t fileNumber,
                     const PackedName& name, std::string_view pathText,
                     std::string_view prefix) {
  // The whole line in one piece when its path is one of an index.
  char line[kEntryLineFixedSize + kPathEntrySize];
  // A path longer than kPathEntrySize would overrun line, so it is appended on its own after the
  // fixed part.
  if (pathText.size() > kPathEntrySize) {
    char* end = putEntryLine(line, fileNumber, name, {}, prefix);
    out.append(line, static_cast<size_t>(end - line));
    out.append(pathText);
    return;
  }
  char* end = putEntryLine(line, fileNumber, name, pathText, prefix);
  out.append(line, static_cast<size_t>(end - line));
}

void printEntryLine(Host& host, uint32_t fileNumber, const PackedName& name,
                    const PathEntry* path, const std::string& prefix) {
  std::string_view label = std::string_view(prefix).substr(0, 12);
  // The one-piece line is used only from column 0 and when the label holds no line break.
  // Otherwise each piece goes through the host separately.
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
