/*
 * Implements VORLA-DRIV, which stamps one drive letter onto the path entries of an index file.
 * runDriv takes the quiet switch through startTool, then the range switch, the index name and the
 * letter; a missing name or a bad range shows the help block instead. It reads the path count from
 * the index header, reads the whole path table, stamps the chosen range, writes the table back at
 * the same offset and prints one result line.
 */
#include "driv/driv_tool.h"

#include "core/command_line.h"
#include "core/console_format.h"
#include "core/index_file.h"

namespace vorla {

namespace {

constexpr std::string_view kHelp[] = {
    "VORLA-DRIV - No Index File Specified!", "",
    "Syntax: VORLA-DRIV indexname[.IDX]  DriveLetter  [/Q] [/R:Start-End]", "",
    "Where indexname[.IDX] is the name of the index file to set.", "",
    "DriveLetter is the Drive Letter to assign to all paths", "",
    "[/Q]            supresses the header info from the output.",
    "[/R:Start-End]  specifies the Starting and Ending Path numbers to change.",
    "                  Must include '-' and no spaces. Example /R:1-35", ""};

// given records that /R: appeared; valid turns false for a missing dash or an end below the start;
// start and end hold their defaults until the path count is known.
struct PathRange {
  bool given = false;
  bool valid = true;
  int32_t start = 1;
  int32_t end = 0;
};

// "/R:Start-End" runs to the next blank; it leaves the line like any switch.
PathRange takeRangeSwitch(CommandLine& line) {
  PathRange range;
  size_t at = line.text.find("/R:");
  if (at == std::string::npos) return range;
  range.given = true;
  size_t stop = line.text.find(' ', at);
  if (stop == std::string::npos) stop = line.text.size();
  // For "/R:-5-10" the text is "-5-10": the first dash is at 0, so the end is read from "5-10",
  // which the tests show comes out as 5.
  std::string text = line.text.substr(at + 3, stop - at - 3);
  removeSwitch(line, line.text.substr(at, stop - at));
  size_t dash = text.find('-');
  if (dash == std::string::npos) {
    range.valid = false;
    return range;
  }
  // The int16_t casts keep only the low 16 bits of each number before widening back to int32_t.
  range.start = static_cast<int16_t>(numericValue(text.substr(0, dash)));
  range.end = static_cast<int16_t>(numericValue(text.substr(dash + 1)));
  // An end below the start (/R:5-3) is refused; a start below 1 (/R:0-10) is raised to 1, giving 1
  // to 10.
  if (range.end < range.start) {
    range.valid = false;
  } else if (range.start < 1) {
    range.start = 1;
  }
  return range;
}

}  // namespace

const ToolInfo kDrivTool = {
    "VORLA-DRIV", "Vorla-Driv Version 2.00   (12/01/92)",
    "   Set Drive Letter on all paths in a PCBoard 14.5(a) File Index", kHelp};

int runDriv(Host& host, const std::string& tail) {
  auto [line, quiet] = startTool(host, kDrivTool, tail);
  PathRange range = takeRangeSwitch(line);
  std::string indexName;
  bool named = takeIndexName(line, &indexName);
  // Only the first character of the next word is used, so "d:" gives "d"; with no word left the
  // letter is empty.
  std::string letter = nextWord(line).substr(0, 1);
  if (!named || !range.valid) return showHelp(host, kDrivTool);
  ResolvedName resolved = resolveDosName(host, indexName);
  if (Failure f = findInput(host, resolved); f.failed()) return reportFailure(host, kDrivTool, f);

  SystemError err;
  std::unique_ptr<File> file = openFile(host, resolved, OpenMode::kReadWrite, &err);
  IndexInfo info;
  if (!file || !readIndexInfo(*file, &info, &err))
    return reportFailure(host, kDrivTool, Failure::of(file ? "read" : "open", indexName, err));
  // Only the end is clamped to the count, so /R:40-50 with 35 paths reports 40 to 35 and stamps
  // nothing, because first exceeds end.
  int32_t n = info.pathCount;
  if (!range.given) {
    range.start = 1;
    range.end = n;
  } else if (n < range.end) {
    range.end = n;
  }

  if (n > 0) {
    // With no paths the table is neither read nor written, but the result line is still printed.
    std::vector<uint8_t> table(size_t{kPathEntrySize} * static_cast<size_t>(n));
    uint64_t offset = pathTableOffset(info.header.count);
    if (!readExactly(*file, offset, table.data(), table.size(), &err)) {
      // A read that stops short may give no error text, so one is supplied.
      if (err.text.empty()) err.text = "file ended early";
      return reportFailure(host, kDrivTool, Failure::of("read", indexName, err));
    }
    int32_t first = std::max(range.start, 1);
    if (!letter.empty() && first <= range.end)
      stampDriveLetters(table.data() + size_t{kPathEntrySize} * static_cast<size_t>(first - 1),
                        static_cast<size_t>(range.end - first + 1), letter[0]);
    // The whole table is written back even when nothing was stamped, as with an empty letter.
    if (!file->writeAt(offset, table.data(), table.size(), &err))
      return reportFailure(host, kDrivTool, Failure::of("write", indexName, err));
  }
  // Closes the index before the result line is printed.
  file.reset();

  std::string result = "Drive " + letter + " set on index file " + indexName;
  if (range.given)
    result += " for Paths" + signedNumber(range.start) + "to" + signedNumber(range.end);
  host.printLine(result);
  return kExitOk;
}

}  // namespace vorla
