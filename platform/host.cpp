/*
 * Parses the drive map and carries out Host's output. print() works out the column from the bytes
 * after the last newline, and readKey() flushes pending output before it waits. reportFailure()
 * builds its message and sends it as one write.
 */
#include "platform/host.h"

#include <cctype>
#include <cstdlib>

namespace vorla {

// Each item needs a letter, '=' and at least one folder character, so "C=" alone is dropped. A
// later item for the same letter wins: "C=/a;c=/b" maps C to /b.
DriveMap parseDriveMap(const char* text) {
  DriveMap drives;
  if (!text) return drives;
  std::string_view rest(text);
  while (!rest.empty()) {
    size_t end = rest.find(';');
    std::string_view item = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view()
                                         : rest.substr(end + 1);
    if (item.size() < 3 || item[1] != '=') continue;
    unsigned char letter = static_cast<unsigned char>(item[0]);
    if (!std::isalpha(letter)) continue;
    drives[static_cast<char>(std::toupper(letter))] = std::string(item.substr(2));
  }
  return drives;
}

DriveMap drivesFromEnvironment() { return parseDriveMap(std::getenv("VORLA_DRIVES")); }

void Host::print(std::string_view text) {
  console_.writeOut(text);
  size_t nl = text.rfind('\n');
  // Starting at column 5, "ab\ncd" leaves the column at 2, and "xyz" moves it to 8.
  column_ = nl == std::string_view::npos
                ? column_ + static_cast<int>(text.size())
                : static_cast<int>(text.size() - nl - 1);
}

void Host::endLine() {
  console_.writeOut("\r\n");
  column_ = 0;
}

int Host::readKey() {
  console_.flushOut();
  return console_.readKey();
}

void Host::reportFailure(std::string_view tool, std::string_view action,
                         std::string_view name, std::string_view reason) {
  std::string line;
  line.append(tool).append(": cannot ").append(action).append(" ");
  line.append(name).append(": ").append(reason).append("\n");
  console_.writeErr(line);
}

}  // namespace vorla
