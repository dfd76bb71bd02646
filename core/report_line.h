// One line of the duplicate report. The editor's "Tag by Dups Report
// Import" reads labelled lines back by column, so the layout is fixed here
// and nowhere else. Columns are 1-based, as a sysop counts them.
//
// Labelled line (two-index mode):
//   1-12   the index name, padded with blanks or cut to 12
//   13     ":"            14  blank
//   15-21  "File # "      22  the file number, thousands commas, blanks to 28
//   29-31  "is "
//   32-43  the name in display form ("DOOM12  .ZIP")
//   44-52  " in path "
//   53-    the path text (the importer takes at most 60 characters)
//
// Unlabelled line (one-index mode): the same from "File # " on, starting
// at column 1: number at 8, "is " at 15, name at 18, path at 39.
#ifndef VORLA_CORE_REPORT_LINE_H_
#define VORLA_CORE_REPORT_LINE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/index_format.h"

namespace vorla {

constexpr int kReportLabelWidth = 12;
constexpr int kReportColonColumn = 13;
constexpr int kReportNameWidth = 12;
constexpr int kReportPathWidth = 60;  // what the importer reads of a path
constexpr int kLabelledNumberColumn = 22;
constexpr int kLabelledNameColumn = 32;
constexpr int kLabelledPathColumn = 53;
constexpr int kPlainNumberColumn = 8;
constexpr int kPlainNameColumn = 18;
constexpr int kPlainPathColumn = 39;

// The line without its line end; an empty label gives the unlabelled form.
std::string reportLine(const std::string& label, uint32_t fileNumber,
                       const PackedName& name, const std::string& pathText);
// The same line appended to `out`, without the strings of its fields.
void appendReportLine(std::string& out, std::string_view label,
                      uint32_t fileNumber, const PackedName& name,
                      std::string_view pathText);

// The fields of a labelled line, each without trailing blanks and NUL
// bytes; false when column 13 is not a colon.
struct ReportLineFields {
  std::string label;
  std::string name;  // display form, e.g. "DOOM12  .ZIP"
  std::string path;  // at most 60 characters
};
bool readLabelledLine(std::string_view line, ReportLineFields* fields);
// The same fields in place, valid while the line is.
struct ReportLineViews {
  std::string_view label, name, path;
};
bool readLabelledLine(std::string_view line, ReportLineViews* fields);

}  // namespace vorla

#endif  // VORLA_CORE_REPORT_LINE_H_
