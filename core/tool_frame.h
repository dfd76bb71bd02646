// What every command-line tool shares around its own work: the banner, the
// help text, the existence test and its message, the overwrite question,
// the disk-space check, exit statuses, and the main() that hands the real
// host to a tool.
#ifndef VORLA_CORE_TOOL_FRAME_H_
#define VORLA_CORE_TOOL_FRAME_H_

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/command_line.h"
#include "core/failure.h"
#include "platform/dos_files.h"
#include "platform/host.h"

namespace vorla {

constexpr int kExitOk = 0;       // done, or the user chose to stop
constexpr int kExitFailure = 1;  // a failure ended or marred the run
constexpr int kExitUsage = 2;    // no file named, or an invalid switch

struct ToolInfo {
  std::string_view name;         // "VORLA-LIST", used in messages
  std::string_view title;        // "Vorla-List Version 1.10   (12/01/92)"
  std::string_view description;  // "   List entries in a ..."
  // The help text shown when the command line names no file: one item a
  // line, an empty item an empty line.
  std::span<const std::string_view> help = {};
};

void printBanner(Host& host, const ToolInfo& tool);
// Each item is one line; an empty item is an empty line.
void printHelp(Host& host, std::initializer_list<std::string_view> lines);
void printHelp(Host& host, std::span<const std::string_view> lines);
// The tool's help text; gives status 2.
int showHelp(Host& host, const ToolInfo& tool);

// How every command-line tool starts: the command tail as DOS reads it,
// /Q taken out of it, and the banner unless /Q was there.
struct ToolStart {
  CommandLine line;
  bool quiet = false;
};
ToolStart startTool(Host& host, const ToolInfo& tool, const std::string& tail);
// For a tool that takes switches of its own before /Q: /Q out of the line,
// and the banner unless it was there. True for /Q.
bool takeQuietSwitch(Host& host, const ToolInfo& tool, CommandLine& line);

// True when the name (cut to 79 characters) is a regular file that opens
// for reading. Wildcards are not expanded.
bool openForReadingTest(Host& host, const std::string& name);
bool openForReadingTest(Host& host, const ResolvedName& name);
void printNotFound(Host& host, const std::string& name);
// None when the name is a file that opens for reading; else notFound().
Failure findInput(Host& host, const std::string& name);
Failure findInput(Host& host, const ResolvedName& name);
// Prints the "not found!" line; the failure is the system's reason to read
// for a file that exists but cannot be read, else already shown.
Failure notFound(Host& host, const std::string& name);
Failure notFound(Host& host, const ResolvedName& name);

// The one place a failure is reported: "TOOL: cannot ACTION NAME: REASON"
// on standard error, unless the tool already showed it. Gives status 1.
int reportFailure(Host& host, const ToolInfo& tool, const Failure& failure);

// On Y nothing is deleted: the writer replaces the old file only once the
// new one is complete, so a refusal or failure after Y keeps it.
enum class Overwrite {
  kProceed,  // no such file, or Y
  kDeclined, // N, or the input ended: the tool stops with status 0
  kFailed,   // Y, but the file is read-only (in *failure): status 1
};
Overwrite confirmOverwrite(Host& host, const std::string& name, Failure* failure);
Overwrite confirmOverwrite(Host& host, const ResolvedName& name, Failure* failure);

// False, after the "Not enough Disk Space" lines, when fewer than
// `required` bytes are free where the file would lie.
bool checkDiskSpace(Host& host, const std::string& name, uint64_t required,
                    std::string_view wording);
bool checkDiskSpace(Host& host, const ResolvedName& name, uint64_t required,
                    std::string_view wording);

using ToolFunction = int (*)(Host& host, const std::string& tail);
// The real process: command tail from argv, files on disk, drives from
// VORLA_DRIVES, the standard streams.
int runToolMain(int argc, char** argv, const ToolInfo& tool, ToolFunction run);

}  // namespace vorla

#endif  // VORLA_CORE_TOOL_FRAME_H_
