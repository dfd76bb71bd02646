#include "core/summary.h"

#include "core/console_format.h"

namespace vorla {
namespace {

// The breakdown's label: two places and a colon; the group before A is "<A".
std::string breakdownLabel(int group) {
  std::string label = group == 0 ? "<A" : kGroupLabels[group];
  if (label.size() < 2) label.insert(0, " ");
  return label + ":";
}

}  // namespace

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

void printEntryLine(Host& host, uint32_t fileNumber, const PackedName& name,
                    const PathEntry* path, const std::string& prefix) {
  if (!prefix.empty()) {
    std::string label = prefix.substr(0, 12);
    label.resize(12, ' ');
    host.print(label + ": ");
  }
  host.print("File # ");
  printZoned(host, trimmedCount(fileNumber, 6));
  host.print("is " + displayName(name) + " in path ");
  host.printLine(path ? pathText(*path) : std::string());
}

}  // namespace vorla
