// The command line as the tools read it: the command tail, upper-cased,
// switches found anywhere by substring and removed, then words taken one
// after another at blanks.
#ifndef VORLA_CORE_COMMAND_LINE_H_
#define VORLA_CORE_COMMAND_LINE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vorla {

struct CommandLine {
  std::string text;   // keeps its length through switch removal
  size_t cursor = 0;  // only moves forward
};

// argv[1] onward joined with single blanks.
std::string commandTail(int argc, char** argv);
// Leading blanks and tabs dropped; a to z upper-cased, nothing else.
CommandLine makeCommandLine(std::string_view tail);
std::string upperCaseAscii(std::string_view text);

// Skips blanks and tabs, takes bytes up to the next blank (tabs stay in the
// word) and moves past that blank. The empty word at the end.
std::string nextWord(CommandLine& line);

// Removes the first occurrence of the switch, also inside a word, and pads
// the line with as many blanks. Returns its 1-based position, or 0.
size_t removeSwitch(CommandLine& line, std::string_view switchText);

// Replaces the extension of the last path component, or adds one: MAIN and
// MAIN.BAK give MAIN.IDX, C:\PCB.2\MAIN gives C:\PCB.2\MAIN.IDX, and an
// empty name gives ".IDX".
// The next word as a file name with the default extension. False when it
// names no file: no word is left, or the word has no name before its dot
// ("." or ".IDX"), which DOS reads as no name either.
bool takeFileName(CommandLine& line, std::string_view extension, std::string* name);
inline bool takeIndexName(CommandLine& line, std::string* name) {
  return takeFileName(line, "IDX", name);
}

std::string addDefaultExtension(std::string_view name,
                                std::string_view extension);

// Leading blanks, one "+" or "-", then decimal digits up to the first other
// byte; no digits gives 0. Arithmetic wraps at 32 bits.
int32_t numericValue(std::string_view text);

}  // namespace vorla

#endif  // VORLA_CORE_COMMAND_LINE_H_
