/*
 * Finds the first header damage of an index from its length, count and letter bounds, and prints
 * the one line shown for it. headerDamage checks in a fixed order, so a file that is both out of
 * order and short reports only the first.
 */
#include "core/index_damage.h"

#include "core/console_format.h"

namespace vorla {

bool tooShortForHeader(const IndexInfo& info) { return info.fileLength < kHeaderSize; }

bool shortOfRecords(const IndexInfo& info) {
  return info.fileLength < pathTableOffset(info.header.count);
}

bool letterStartsInOrder(const LetterBounds& bounds) {
  // Bounds hold 0, the 26 starts and the count, so these pairs also cover 0 <= A and Z <= count.
  for (int g = 0; g < kGroupCount; ++g)
    if (bounds[g] > bounds[g + 1]) return false;
  return true;
}

IndexDamage headerDamage(const IndexInfo& info, bool checkLetterStarts) {
  if (tooShortForHeader(info)) return IndexDamage::kTooShort;
  if (checkLetterStarts && !letterStartsInOrder(info.bounds))
    return IndexDamage::kLetterStartsOutOfOrder;
  if (shortOfRecords(info)) return IndexDamage::kShortOfRecords;
  return IndexDamage::kNone;
}

void printDamage(Host& host, const IndexSlot& slot, IndexDamage damage) {
  std::string name = "\"" + slot.fileName + "\"";
  switch (damage) {
    case IndexDamage::kNone:
      return;
    case IndexDamage::kTooShort:
      host.printLine(name + " is too short to be an index file!");
      return;
    case IndexDamage::kShortOfRecords:
      // Both counts are trimmed on the left, so the line reads "holds 1 of the 2".
      host.printLine(name + " is damaged: it holds " +
                     trimLeft(formatCount(recordsInFile(slot.info), 6)) + " of the " +
                     trimLeft(formatCount(slot.info.header.count, 6)) +
                     " files its header counts!");
      return;
    case IndexDamage::kLetterStartsOutOfOrder:
      host.printLine(name + " is damaged: its letter starts are out of order!");
      return;
    case IndexDamage::kLetterStartsMismatch:
      host.printLine(name + " is damaged: its letter starts do not match its records!");
      return;
  }
}

}  // namespace vorla
