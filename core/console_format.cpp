/*
 * Builds the number texts and column layout the tools print. formatCount groups digits with commas
 * and clips them to a fixed width, and the smaller helpers trim or align. printZoned places items
 * in 14-column zones by the Host's current column.
 */
#include "core/console_format.h"

#include <algorithm>
#include <cstring>

namespace vorla {

std::string formatCount(int64_t value, int width) {
  // Negating in unsigned form keeps the smallest int64 value from overflowing.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value)
                                 : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that leaves a multiple of three digits after it: for 1234
    // only before the 2.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  if (value < 0) text.insert(text.begin(), '-');
  size_t w = static_cast<size_t>(width);
  // Too wide keeps the lowest digits: 123456 in 6 places is "123,456", clipped to "%3,456".
  if (text.size() > w) return "%" + text.substr(text.size() - (w - 1));
  return std::string(w - text.size(), ' ') + text;
}

std::string trimLeft(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

std::string trimmedCount(int64_t value, int width) { return trimLeft(formatCount(value, width)); }

std::string signedNumber(int64_t value) {
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return (value < 0 ? "-" : " ") + std::to_string(magnitude) + " ";
}

std::string rightAligned(int64_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

std::string trimPadding(std::string_view text) { return std::string(paddingTrimmed(text)); }

std::string breakdownLabel(int group) {
  std::string label = group == 0 ? "<A" : kGroupLabels[group];
  // Labels shorter than two places get a leading blank, so each label is two wide before its
  // colon.
  if (label.size() < 2) label.insert(0, " ");
  return label + ":";
}

void printZoned(Host& host, const std::string& text) {
  host.print(text);
  // Past column 69 the line ends instead of padding: a sixth 9-byte item starts at 70 and ends at
  // 79.
  if (host.column() > 69) {
    host.endLine();
    return;
  }
  // A column already on a zone gets a full 14, so column 14 pads to 28.
  int pad = 14 - host.column() % 14;
  host.print(std::string(static_cast<size_t>(pad), ' '));
}

}  // namespace vorla
