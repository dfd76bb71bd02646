// Builders for test indexes and a host held in memory.
#ifndef VORLA_TESTS_FIXTURES_H_
#define VORLA_TESTS_FIXTURES_H_

#include <initializer_list>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "core/tool_frame.h"
#include "platform/console.h"
#include "platform/memory_file_system.h"

namespace vorla {
namespace testing {

// "FOO.TXT" as a stored name: "FOO     TXT".
PackedName packName(const std::string& dosName);
FileEntry entry(const std::string& dosName, uint16_t pathNumber);

// Index bytes with the letter starts derived from the records as given
// (sort them first for a well-formed index).
std::string buildIndex(const std::vector<FileEntry>& records,
                       const std::vector<std::string>& paths);
// The same records sorted by the index order.
std::string buildSortedIndex(std::vector<FileEntry> records,
                             const std::vector<std::string>& paths);

// Lines joined with CR LF, each line ended.
std::string crlf(std::initializer_list<std::string> lines);

// A host whose files and console live in memory.
struct MemoryHost {
  explicit MemoryHost(DriveMap drives = {}, std::string keys = {})
      : console(std::move(keys)), host(fs, console, std::move(drives)) {}
  int run(ToolFunction tool, const std::string& tail) { return tool(host, tail); }

  MemoryFileSystem fs;
  BufferConsole console;
  Host host;
};

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

// Runs a built program with the shell; output and status come back.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};
ProgramRun runProgram(const std::string& program, const std::string& args,
                      const std::string& workingFolder,
                      const std::string& environment = {},
                      const std::string& input = {});

}  // namespace testing
}  // namespace vorla

#endif  // VORLA_TESTS_FIXTURES_H_
