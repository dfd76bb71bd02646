#include "core/report_line.h"

#include "core/console_format.h"
#include "core/summary.h"

namespace vorla {
namespace {

constexpr std::string_view kLabelEnd = ": ";
constexpr std::string_view kFileNumberText = "File # ";
constexpr std::string_view kInPathText = " in path ";

// The texts between the fields put the fields where the header says.
static_assert(kReportColonColumn + kLabelEnd.size() + kFileNumberText.size() ==
              kLabelledNumberColumn);
static_assert(1 + kFileNumberText.size() == kPlainNumberColumn);
static_assert(kLabelledNameColumn + kReportNameWidth + kInPathText.size() ==
              kLabelledPathColumn);
static_assert(kPlainNameColumn + kReportNameWidth + kInPathText.size() ==
              kPlainPathColumn);
// The entry line's room for the text before its path.
static_assert(kEntryLineFixedSize == kLabelledPathColumn - 1);
// The number is at most 6 characters, so the name's column is never passed.
static_assert(kLabelledNumberColumn + 6 <= kLabelledNameColumn - 3);
static_assert(kPlainNumberColumn + 6 <= kPlainNameColumn - 3);

std::string_view field(std::string_view line, int column, int width) {
  size_t start = static_cast<size_t>(column - 1);
  if (line.size() <= start) return {};
  return paddingTrimmed(line.substr(start, static_cast<size_t>(width)));
}

}  // namespace

std::string reportLine(const std::string& label, uint32_t fileNumber,
                       const PackedName& name, const std::string& pathText) {
  std::string line;
  appendReportLine(line, label, fileNumber, name, pathText);
  return line;
}

void appendReportLine(std::string& out, std::string_view label,
                      uint32_t fileNumber, const PackedName& name,
                      std::string_view pathText) {
  // The shared entry line has this layout (the static_asserts above and
  // the tests hold the two together).
  appendEntryLine(out, fileNumber, name, pathText, label);
}

bool readLabelledLine(std::string_view line, ReportLineViews* fields) {
  if (line.size() < static_cast<size_t>(kReportColonColumn) ||
      line[kReportColonColumn - 1] != ':')
    return false;
  fields->label = field(line, 1, kReportLabelWidth);
  fields->name = field(line, kLabelledNameColumn, kReportNameWidth);
  fields->path = field(line, kLabelledPathColumn, kReportPathWidth);
  return true;
}

bool readLabelledLine(std::string_view line, ReportLineFields* fields) {
  ReportLineViews views;
  if (!readLabelledLine(line, &views)) return false;
  fields->label = views.label;
  fields->name = views.name;
  fields->path = views.path;
  return true;
}

}  // namespace vorla
