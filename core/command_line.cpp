/*
 * Turns the command tail into an upper-cased CommandLine and reads it piece by piece. removeSwitch
 * blanks a switch found anywhere while keeping the text's length. nextWord walks a forward-only
 * cursor one blank-separated word at a time, and takeFileName combines nextWord with
 * addDefaultExtension.
 */
#include "core/command_line.h"

namespace vorla {

std::string commandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

std::string upperCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

CommandLine makeCommandLine(std::string_view tail) {
  // A tail of only blanks and tabs leaves text empty, so nextWord returns "" at once.
  size_t start = tail.find_first_not_of(" \t");
  CommandLine line;
  if (start != std::string_view::npos) line.text = upperCaseAscii(tail.substr(start));
  return line;
}

std::string nextWord(CommandLine& line) {
  const std::string& t = line.text;
  size_t i = line.cursor;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  // Only a blank ends a word; a tab stays inside it, as in "A*.ZIP\tX".
  size_t end = t.find(' ', i);
  if (end == std::string::npos) end = t.size();
  std::string word = t.substr(i, end - i);
  // At the end the cursor rests at size, so every later call returns the empty word.
  line.cursor = end < t.size() ? end + 1 : t.size();
  return word;
}

size_t removeSwitch(CommandLine& line, std::string_view switchText) {
  // An empty switch would be found at position 0; returning early keeps 0 meaning not found.
  if (switchText.empty()) return 0;
  size_t at = line.text.find(switchText);
  if (at == std::string::npos) return 0;
  line.text.erase(at, switchText.size());
  // Padding keeps the length: "MAIN/QX /Q" becomes "MAINX /Q  " and the call returns 5.
  line.text.append(switchText.size(), ' ');
  return at + 1;
}

bool takeFileName(CommandLine& line, std::string_view extension, std::string* name) {
  std::string word = nextWord(line);
  *name = addDefaultExtension(word, extension);
  bool hasFolder = word.find_first_of("\\/:") != std::string::npos;
  // A folder or drive sign counts as named even without a base, so "C:" and "\." give true while
  // "." and ".BAK" give false.
  return hasFolder || (!word.empty() && word[0] != '.');
}

std::string addDefaultExtension(std::string_view name,
                                std::string_view extension) {
  // Dots are looked for only after the last \, / or :, so C:\PCB.2\MAIN keeps its folder dot; the
  // first dot there wins, so C:MAIN.X.Y gives C:MAIN.IDX.
  size_t lastStart = name.find_last_of("\\/:");
  lastStart = lastStart == std::string_view::npos ? 0 : lastStart + 1;
  size_t dot = name.find('.', lastStart);
  std::string out;
  if (dot != std::string_view::npos) {
    out = name.substr(0, dot + 1);
  } else {
    size_t end = name.size();
    while (end > 0 && (name[end - 1] == ' ' || name[end - 1] == '\0')) --end;
    out = name.substr(0, end);
    out += '.';
  }
  out += extension;
  return out;
}

int32_t numericValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Unsigned arithmetic makes overflow wrap rather than be undefined; 40000 narrowed to 16 bits
  // reads -25536.
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

}  // namespace vorla
