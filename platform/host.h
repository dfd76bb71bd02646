// The host as a tool sees it: files by DOS-style names through the drive
// map, standard output with the column that zoned printing needs, one-key
// reads, and failure reports on standard error.
#ifndef VORLA_PLATFORM_HOST_H_
#define VORLA_PLATFORM_HOST_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/file_system.h"

namespace vorla {

// Drive letter (upper case) to host folder, from VORLA_DRIVES:
// "C=/srv/bbs/c;D=/media/cdrom". Malformed items are skipped.
using DriveMap = std::map<char, std::string>;
DriveMap parseDriveMap(const char* text);
// The drive map of this process: VORLA_DRIVES from its environment.
DriveMap drivesFromEnvironment();

class Host {
 public:
  Host(FileSystem& fs, Console& console, DriveMap drives = {})
      : fs_(fs), console_(console), drives_(std::move(drives)) {}

  FileSystem& fs() { return fs_; }
  Console& console() { return console_; }
  const DriveMap& drives() const { return drives_; }

  // Standard output. print() keeps the output column; endLine() writes
  // CR LF and sets it to 0.
  void print(std::string_view text);
  void endLine();
  void printLine(std::string_view text) {
    print(text);
    endLine();
  }
  int column() const { return column_; }
  // Whole lines already ended by CR LF, in one piece (a buffer of many
  // lines): the column is 0 afterwards.
  void printLines(std::string_view lines) {
    console_.writeOut(lines);
    column_ = 0;
  }

  // A key for a one-key question; output is flushed first.
  int readKey();

  // One line on standard error: "TOOL: cannot ACTION NAME: REASON".
  void reportFailure(std::string_view tool, std::string_view action,
                     std::string_view name, std::string_view reason);

 private:
  FileSystem& fs_;
  Console& console_;
  DriveMap drives_;
  int column_ = 0;
};

}  // namespace vorla

#endif  // VORLA_PLATFORM_HOST_H_
