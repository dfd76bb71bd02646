#include "dirs/dir_listing.h"

#include <algorithm>
#include <string>

#include "core/dos_name.h"

namespace vorla {

namespace {

bool isBlankOrNul(char c) { return c == ' ' || c == '\0'; }

bool columnHolds(std::string_view line, size_t column, char c) {
  return line.size() >= column && line[column - 1] == c;
}

}  // namespace

LineKind classifyLine(std::string_view line) {
  size_t first = 0;
  while (first < line.size() && isBlankOrNul(line[first])) ++first;
  if (first < line.size() && line[first] == '|')
    return LineKind::kContinuationLine;
  if (first == line.size()) return LineKind::kBlankLine;
  if (line.substr(0, kListingNameColumns).find('.') != std::string_view::npos &&
      columnHolds(line, kDateHyphen1, '-') && columnHolds(line, kDateHyphen2, '-'))
    return LineKind::kFileLine;
  return LineKind::kOtherLine;
}

PackedName fileLineKey(std::string_view line) {
  return packDosName(line);  // only its first 12 columns count
}

}  // namespace vorla
