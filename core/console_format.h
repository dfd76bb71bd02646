// Numbers and zoned columns as every tool prints them.
#ifndef VORLA_CORE_CONSOLE_FORMAT_H_
#define VORLA_CORE_CONSOLE_FORMAT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/index_format.h"
#include "platform/host.h"

namespace vorla {

// Thousands commas, right-aligned in exactly `width` characters; a text too
// long shows as "%" and its last width - 1 characters (123456 -> "%3,456").
std::string formatCount(int64_t value, int width);
std::string trimLeft(const std::string& text);
// A count with its commas and no leading blanks: formatCount's digits, or
// its "%" form when the number is wider than `width`.
std::string trimmedCount(int64_t value, int width);
// " 35 " or "-5 ": a sign place, the digits and a blank.
std::string signedNumber(int64_t value);
// Plain digits, right-aligned in at least `width` characters: "   12".
std::string rightAligned(int64_t value, int width);
// The text without the blanks and NUL bytes that pad a fixed-width field.
std::string trimPadding(std::string_view text);
// The same, in place. Inline: the imports trim fields of every line.
inline std::string_view paddingTrimmed(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}
// A letter group's breakdown label: two places and a colon ("<A:", " B:",
// "Z+:"); the group before A is shown as "<A".
std::string breakdownLabel(int group);

// Prints the text, then ends the line when the column passed 69, or else
// pads with blanks to the next multiple of 14 (a full 14 when already on one).
void printZoned(Host& host, const std::string& text);

}  // namespace vorla

#endif  // VORLA_CORE_CONSOLE_FORMAT_H_
