// Times VORLA-CHEK /F on a board of 65,535 files in 2,048 folders (every
// 100th file deleted) and counts its directory reads, which must be one
// per folder however many entries a folder holds. The folders and files
// are in lower case on disk, as on a host board, so every name is found
// ignoring case. Usage: chek_bench [folder [--data-only]]; with
// --data-only the board (c/BBS/..., c/CHEK.IDX) is written and nothing is
// timed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "chek/chek_tool.h"
#include "core/index_format.h"
#include "platform/posix_file_system.h"

namespace fs = std::filesystem;
using namespace vorla;

namespace {

constexpr int kFolders = 2048;
constexpr int kFiles = 65535;

class CountingFileSystem : public PosixFileSystem {
 public:
  bool listDirectory(const std::string& path, std::vector<DirEntry>* entries,
                     SystemError* err) override {
    ++reads[path];
    return PosixFileSystem::listDirectory(path, entries, err);
  }
  std::map<std::string, int> reads;
};

std::string fileName(int k) {
  return "F" + std::to_string(k / kFolders) + "_" + std::to_string(k % 997);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "vorla-chek-bench";
  fs::path drive = folder / "c";
  std::vector<FileEntry> records;
  std::vector<PathEntry> paths;
  for (int p = 0; p < kFolders; ++p) {
    paths.push_back(pathEntryFrom("C:\\BBS\\AREA" + std::to_string(p) + "\\"));
    fs::create_directories(drive / "bbs" / ("area" + std::to_string(p)));
  }
  int deleted = 0;
  for (int k = 0; k < kFiles; ++k) {
    std::string name = fileName(k);
    std::string packed = name;
    packed.resize(8, ' ');
    records.push_back({packedNameFrom(packed + "ZIP"), static_cast<uint16_t>(k % kFolders)});
    if (k % 100 == 99) {
      ++deleted;
      continue;
    }
    std::string host = name + ".zip";
    std::transform(host.begin(), host.end(), host.begin(), ::tolower);
    std::ofstream(drive / "bbs" / ("area" + std::to_string(k % kFolders)) / host);
  }
  std::sort(records.begin(), records.end(), recordLess);
  std::string bytes = encodeIndexFile(records, paths);
  std::ofstream(drive / "CHEK.IDX", std::ios::binary) << bytes;
  if (argc > 2 && std::string(argv[2]) == "--data-only") return 0;

  double best = 1e9;
  CountingFileSystem files;
  for (int round = 0; round < 3; ++round) {
    files.reads.clear();
    BufferConsole console;
    Host host(files, console, {{'C', drive.string()}});
    auto start = std::chrono::steady_clock::now();
    int status = runChek(host, "C:\\CHEK /F /Q");
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (status != kExitProblems) std::fprintf(stderr, "chek_bench: status %d\n", status);
  }
  int most = 0;
  for (const auto& [path, n] : files.reads) most = std::max(most, n);
  std::printf("board: %d files in %d folders, %d deleted (data in %s)\n", kFiles, kFolders,
              deleted, folder.string().c_str());
  std::printf("VORLA-CHEK /F:            %8.3f s\n", best);
  std::printf("directory reads: %zu folders read, at most %d time(s) each\n", files.reads.size(),
              most);
  return most == 1 ? 0 : 1;
}
