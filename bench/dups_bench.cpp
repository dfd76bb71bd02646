// Times VORLA-DUPS on two indexes of 65,535 records each, in two-index mode
// with exact and with close match, on real files. The report goes nowhere;
// its size is printed so that runs can be compared.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "dups/dups_tool.h"
#include "platform/posix_file_system.h"

namespace vorla {
namespace {

// Output counted, not kept; no keys (kill mode is not timed).
class CountingConsole : public Console {
 public:
  void writeOut(std::string_view bytes) override { outBytes += bytes.size(); }
  void writeErr(std::string_view bytes) override { errBytes += bytes.size(); }
  void flushOut() override {}
  int readKey() override { return kEndOfInput; }
  bool stdoutIsTerminal() override { return false; }
  size_t outBytes = 0;
  size_t errBytes = 0;
};

// Names like "QWE123.ZIP": three letters and three digits, so that close
// match finds the neighbours that differ in a digit.
std::string nameFor(uint32_t seed) {
  uint32_t x = seed * 2654435761u;
  std::string base;
  base += static_cast<char>('A' + x % 26);
  base += static_cast<char>('A' + (x / 26) % 26);
  base += static_cast<char>('A' + (x / 676) % 26);
  base += std::to_string(100 + (x / 17576) % 900);
  base.resize(8, ' ');
  return base + "ZIP";
}

void writeIndex(const std::string& file, uint32_t firstSeed, int paths) {
  std::vector<FileEntry> records(kMaxFileCount);
  for (uint32_t i = 0; i < kMaxFileCount; ++i) {
    records[i].name = packedNameFrom(nameFor(firstSeed + i));
    records[i].pathNumber = static_cast<uint16_t>(i % paths);
  }
  std::sort(records.begin(), records.end(), recordLess);
  std::vector<PathEntry> table;
  for (int p = 0; p < paths; ++p)
    table.push_back(pathEntryFrom("C:\\FILES\\AREA" + std::to_string(p) + "\\"));
  std::string bytes = encodeIndexFile(records, table);
  std::ofstream(file, std::ios::binary) << bytes;
}

void timeRun(const std::string& label, const std::string& tail) {
  PosixFileSystem fs;
  CountingConsole console;
  Host host(fs, console);
  auto start = std::chrono::steady_clock::now();
  int status = runDups(host, tail);
  auto ms = std::chrono::duration<double, std::milli>(
                std::chrono::steady_clock::now() - start).count();
  std::printf("%-34s %8.1f ms  status %d, report %zu bytes\n", label.c_str(), ms,
              status, console.outBytes);
}

}  // namespace
}  // namespace vorla

int main() {
  char pattern[] = "/tmp/vorla-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  std::string folder = pattern;
  std::string one = folder + "/ONE.IDX";
  std::string two = folder + "/TWO.IDX";
  // Index 2 shares half of index 1's names.
  vorla::writeIndex(one, 0, 300);
  vorla::writeIndex(two, 32768, 500);
  std::printf("two indexes of 65,535 records each\n");
  vorla::timeRun("two-index, exact match", one + " " + two + " /Q");
  vorla::timeRun("two-index, close match", one + " " + two + " /Q /C");
  vorla::timeRun("two-index, close match, /I", one + " " + two + " " + folder +
                                                   "/OUT /Q /C /I");
  vorla::timeRun("one-index, close match", one + " /Q /C");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
