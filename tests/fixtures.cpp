/*
 * Test helpers that build index bytes in memory, give each test a temporary folder of its own, and
 * run the built programs through the shell. packName and entry make records, and buildIndex or
 * buildSortedIndex turn records and path strings into index bytes. A test writes those bytes into
 * a TempFolder and calls runProgram. runProgram sends the program's input in from a file and
 * captures its standard output and error in files of a second TempFolder, then reads them back.
 * Every TempFolder deletes its own tree when it is destroyed.
 */
#include "tests/fixtures.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorla {
namespace testing {

// Only the first dot splits the name, and each part is padded or cut to 8 and 3 characters.
// "README" gives "README  " plus three blanks, "LONGFILENAME.TXT" keeps "LONGFILE", and "A.B.C"
// gives the extension "B.C".
PackedName packName(const std::string& dosName) {
  std::string base = dosName, ext;
  size_t dot = dosName.find('.');
  if (dot != std::string::npos) {
    base = dosName.substr(0, dot);
    ext = dosName.substr(dot + 1);
  }
  base.resize(8, ' ');
  ext.resize(3, ' ');
  return packedNameFrom(base + ext);
}

FileEntry entry(const std::string& dosName, uint16_t pathNumber) {
  FileEntry e;
  e.name = packName(dosName);
  e.pathNumber = pathNumber;
  return e;
}

// Paths are numbered in the order given, so a record's pathNumber of 1 refers to the second
// string.
std::string buildIndex(const std::vector<FileEntry>& records,
                       const std::vector<std::string>& paths) {
  std::vector<PathEntry> table;
  for (const std::string& p : paths) table.push_back(pathEntryFrom(p));
  return encodeIndexFile(records, table);
}

// The records are taken by value, so the caller's vector keeps its order. Because the sort is
// stable, equal records keep their relative order.
std::string buildSortedIndex(std::vector<FileEntry> records,
                             const std::vector<std::string>& paths) {
  std::stable_sort(records.begin(), records.end(), recordLess);
  return buildIndex(records, paths);
}

// An empty list gives an empty string.
std::string crlf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TempFolder::TempFolder() {
#ifdef _WIN32
  // No mkdtemp: a name of our own, taken only when the folder is new.
  std::filesystem::path base = std::filesystem::temp_directory_path();
  // The counter is shared by every TempFolder in the process. With the process id it makes each
  // name distinct, and create_directory fails on a name that already exists, which moves the loop
  // to the next number. After 1000 failures path_ stays empty.
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 1000 && path_.empty(); ++attempt) {
    std::filesystem::path p =
        base / ("vorla-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(serial++));
    std::error_code ec;
    // generic_string gives forward slashes, which match the "/" that file() joins with.
    if (std::filesystem::create_directory(p, ec)) path_ = p.generic_string();
  }
#else
  std::string pattern =
      (std::filesystem::temp_directory_path() / "vorla-test-XXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  // If mkdtemp fails, path_ is empty, and the destructor then removes nothing.
  path_ = made ? made : "";
#endif
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path p = std::filesystem::path(path_) / name;
  // Parent folders are created first, so a name such as "pcb/main.idx" works in a fresh folder.
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream is flushed and closed at the end of this statement, so a later read sees
  // the bytes.
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string TempFolder::read(const std::string& name) const {
  std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
  std::stringstream s;
  // A missing or empty file yields an empty string.
  s << in.rdbuf();
  return s.str();
}

ProgramRun runProgram(const std::string& program, const std::string& args,
                      const std::string& workingFolder,
                      const std::string& environment,
                      const std::string& input) {
#ifdef _WIN32
  // The programs lie in bin/ beside the tests/ folder of this program; the
  // environment is given in the POSIX shell's words, which cmd has not.
  (void)environment;
  wchar_t self[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The executable's own folder and then its parent are dropped before "bin" is appended.
  std::filesystem::path bin =
      std::filesystem::path(std::wstring(self, n)).parent_path().parent_path() / "bin";
  TempFolder io;
  io.write("in", input);
  // The whole line gets one more outer pair of quotes, so the inner quoted paths survive cmd's
  // handling of a line that starts with a quote. The args are inserted unquoted.
  std::string command = "\"cd /d \"" + workingFolder + "\" && \"" +
                        (bin / (program + ".exe")).string() + "\" " + args +
                        " <\"" + io.file("in") + "\" >\"" + io.file("out") +
                        "\" 2>\"" + io.file("err") + "\"\"";
  ProgramRun run;
  run.status = std::system(command.c_str());
#else
  const char* bin = std::getenv("VORLA_BIN");
  TempFolder io;
  io.write("in", input);
  // The environment text is put before the program name, so its assignments apply to that command
  // only. Without VORLA_BIN, the relative build/bin is resolved after the cd, that is against the
  // working folder.
  std::string command = "cd '" + workingFolder + "' && " + environment + " '" +
                        (bin ? std::string(bin) : std::string("build/bin")) +
                        "/" + program + "' " + args + " <'" + io.file("in") +
                        "' >'" + io.file("out") + "' 2>'" + io.file("err") + "'";
  ProgramRun run;
  int raw = std::system(command.c_str());
  // A run ended by a signal is reported as -1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
  // Both files are read whatever the status, so a failed run still returns its messages.
  run.out = io.read("out");
  run.err = io.read("err");
  return run;
}

}  // namespace testing
}  // namespace vorla
