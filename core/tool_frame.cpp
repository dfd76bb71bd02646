/*
 * Carries a tool from process start to exit status. runToolMain builds the real host from the
 * native file system, the standard console and the drive map in VORLA_DRIVES, then passes the
 * command tail to the tool's function. That function calls startTool to parse the tail and print
 * the banner, uses findInput, confirmOverwrite and checkDiskSpace on its files, and passes each
 * Failure to reportFailure for status 1. String names go through resolveDosName to the
 * ResolvedName overloads; in the existence test and the not-found report, a name over 79
 * characters falls back to the string path, which cuts it.
 */
#include "core/tool_frame.h"

#include <cstdlib>
#include <vector>

#include "core/command_line.h"
#include "core/console_format.h"
#include "platform/dos_files.h"
#include "platform/native_file_system.h"
#include "platform/process.h"

namespace vorla {

void printBanner(Host& host, const ToolInfo& tool) {
  host.endLine();
  host.printLine(tool.title);
  host.printLine(tool.description);
  host.printLine("   Free software under the MIT licence; no warranty.");
  host.printLine("   Copyright (c) 2026 the vorla developers");
  host.endLine();
}

void printHelp(Host& host, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) host.printLine(line);
}

void printHelp(Host& host, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) host.printLine(line);
}

int showHelp(Host& host, const ToolInfo& tool) {
  printHelp(host, tool.help);
  return kExitUsage;
}

bool takeQuietSwitch(Host& host, const ToolInfo& tool, CommandLine& line) {
  // Any nonzero count from removeSwitch counts as /Q, and the banner is printed before the tool
  // reads any other word of the line.
  bool quiet = removeSwitch(line, "/Q") != 0;
  if (!quiet) printBanner(host, tool);
  return quiet;
}

ToolStart startTool(Host& host, const ToolInfo& tool, const std::string& tail) {
  ToolStart start;
  start.line = makeCommandLine(tail);
  start.quiet = takeQuietSwitch(host, tool, start.line);
  return start;
}

bool openForReadingTest(Host& host, const std::string& name) {
  // substr leaves a shorter name whole; an empty name is refused without asking the file system.
  std::string cut = name.substr(0, 79);
  return !cut.empty() && fileExists(host, cut);
}

void printNotFound(Host& host, const std::string& name) {
  host.printLine("\"" + name + "\" not found!");
}

// The test looks at the name cut to 79 characters; a longer one is
// resolved again, cut.
bool openForReadingTest(Host& host, const ResolvedName& name) {
  // The name's text, not its resolved path, is tested, so a long name gets the same answer as the
  // string overload.
  if (name.name.size() > 79) return openForReadingTest(host, name.name);
  return !name.name.empty() && fileExists(host, name);
}

Failure findInput(Host& host, const std::string& name) {
  return findInput(host, resolveDosName(host, name));
}

Failure findInput(Host& host, const ResolvedName& name) {
  return openForReadingTest(host, name) ? Failure::none() : notFound(host, name);
}

Failure notFound(Host& host, const std::string& name) {
  printNotFound(host, name);
  SystemError reason;
  // With no system reason the file is simply missing: the "not found!" line already said so, and
  // alreadyShown keeps reportFailure silent; otherwise the failure reads "cannot read NAME:
  // REASON".
  if (!unreadableFile(host, name.substr(0, 79), &reason)) return Failure::alreadyShown();
  return Failure::of("read", name, reason);
}

Failure notFound(Host& host, const ResolvedName& name) {
  if (name.name.size() > 79) return notFound(host, name.name);
  printNotFound(host, name.name);
  SystemError reason;
  if (!unreadableFile(host, name, &reason)) return Failure::alreadyShown();
  return Failure::of("read", name.name, reason);
}

int reportFailure(Host& host, const ToolInfo& tool, const Failure& failure) {
  reportFailure(host, tool.name, failure);
  return kExitFailure;
}

Overwrite confirmOverwrite(Host& host, const std::string& name, Failure* failure) {
  return confirmOverwrite(host, resolveDosName(host, name), failure);
}

Overwrite confirmOverwrite(Host& host, const ResolvedName& name, Failure* failure) {
  if (!openForReadingTest(host, name)) return Overwrite::kProceed;
  host.print("\"" + name.name + "\" exists!  Overwrite it (Y/N) ? ");
  // Keys other than Y, N or end of input (Enter, Esc, other letters) are ignored without echo; the
  // answer is echoed as a capital letter and a line end.
  for (;;) {
    int key = host.readKey();
    if (key == kEndOfInput || key == 'N' || key == 'n') {
      host.printLine("N");
      return Overwrite::kDeclined;
    }
    if (key == 'Y' || key == 'y') {
      // Y only marks the old file for replacement: it stays until the new
      // one is complete. A read-only one is refused here, before any work.
      host.printLine("Y");
      SystemError err;
      // Only a name that resolved to a path is checked; an unresolved one proceeds.
      if (name.resolved && host.fs().isReadOnly(name.path, &err)) {
        *failure = Failure::of("replace", name.name, err);
        return Overwrite::kFailed;
      }
      return Overwrite::kProceed;
    }
  }
}

bool checkDiskSpace(Host& host, const std::string& name, uint64_t required,
                    std::string_view wording) {
  return checkDiskSpace(host, resolveDosName(host, name), required, wording);
}

bool checkDiskSpace(Host& host, const ResolvedName& resolved, uint64_t required,
                    std::string_view wording) {
  const std::string& name = resolved.name;
  uint64_t free = freeSpaceFor(host, resolved);
  // Equal counts are enough: 1000 required with 1000 free passes silently.
  if (required <= free) return true;
  // formatCount takes a signed count, so anything above INT64_MAX is shown as INT64_MAX; at width
  // 8, 1234567 prints as %234,567 and 999 as five blanks then 999.
  auto clamp = [](uint64_t v) {
    return static_cast<int64_t>(v > INT64_MAX ? INT64_MAX : v);
  };
  host.printLine("Not enough Disk Space to create " + name + "!");
  host.print(formatCount(clamp(required), 8));
  host.print(wording);
  host.print(formatCount(clamp(free), 8));
  host.printLine(" free.");
  return false;
}

int runToolMain(int argc, char** argv, const ToolInfo& tool, ToolFunction run) {
  NativeFileSystem fs;
  StdConsole console;
  std::string drives;
  bool mapped = environmentVariable("VORLA_DRIVES", &drives);
  Host host(fs, console, parseDriveMap(mapped ? drives.c_str() : nullptr));
  std::vector<std::string> args = commandArguments(argc, argv);
  std::vector<char*> pointers;
  // The pointers point into the strings of args, so args must stay alive and unchanged until run
  // returns.
  for (std::string& a : args) pointers.push_back(a.data());
  int status = run(host, commandTail(static_cast<int>(pointers.size()), pointers.data()));
  // Flushing first makes a failed buffered write show up in outputOk.
  console.flushOut();
  if (!console.outputOk()) {
    int failed = reportFailure(
        host, tool, Failure::of("write", "standard output", console.outputError()));
    // A failed write to standard output turns success into status 1 but keeps a status the tool
    // already set.
    if (status == kExitOk) status = failed;
  }
  return status;
}

}  // namespace vorla
