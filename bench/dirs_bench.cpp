// Times VORLA-DIRS on a listing of 100,000 lines against a list of 20
// indexes of several thousand entries each, next to simply copying that
// listing. Usage: dirs_bench [folder [--data-only]]; the data goes to a
// fresh folder under the system's temporary folder unless one is given.
// With --data-only the data is written (FILES.DIR, INDEXES.LST, CD1.IDX to
// CD20.IDX) and nothing is timed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "dirs/dirs_tool.h"
#include "platform/posix_file_system.h"

namespace fs = std::filesystem;
using namespace vorla;

namespace {

// Twenty indexes of 5,000 names each give 100,000 held names; the listing's 100,000 lines count
// header and continuation lines too.
constexpr int kIndexes = 20;
constexpr int kEntriesPerIndex = 5000;
constexpr int kListingLines = 100000;

// The base is 3 to 8 characters (3 plus 0 to 5), then a dot and one of six extensions, so every
// name fits the packed 8.3 form.
std::string makeName(std::mt19937& rng) {
  static const char kFirst[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  static const char kRest[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static const char* kExt[] = {"ZIP", "LZH", "ARC", "EXE", "TXT", "DOC"};
  std::string name(1, kFirst[rng() % (sizeof kFirst - 1)]);
  int length = 3 + static_cast<int>(rng() % 6);
  for (int k = 1; k < length; ++k) name += kRest[rng() % (sizeof kRest - 1)];
  return name + "." + kExt[rng() % 6];
}

// Pads the base to 8 and the extension to 3 with spaces, so "AB1.ZIP" becomes "AB1     ZIP", 11
// characters.
std::string packed(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot), ext = name.substr(dot + 1);
  base.resize(8, ' ');
  ext.resize(3, ' ');
  return base + ext;
}

// Each record gets path number 0, the one path C:\FILES\, and the records are sorted by recordLess
// before encoding.
std::string buildIndex(std::vector<std::string> names) {
  std::vector<FileEntry> records;
  for (const std::string& n : names) records.push_back({packedNameFrom(packed(n)), 0});
  std::sort(records.begin(), records.end(), recordLess);
  return encodeIndexFile(records, {pathEntryFrom("C:\\FILES\\")});
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Wall time of one call, in seconds.
double secondsOf(void (*run)(const fs::path&), const fs::path& folder) {
  auto start = std::chrono::steady_clock::now();
  run(folder);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Read whole and written whole, as a plain copying program would.
void copyListing(const fs::path& folder) {
  std::ifstream in(folder / "FILES.ORG", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  writeFile(folder / "FILES.CPY", bytes.str());
}

// Drive C: is mapped to the bench folder, so C:\INDEXES.LST and C:\FILES.DIR are the files main
// wrote there; a non-zero status prints the console's error text.
void stripListing(const fs::path& folder) {
  PosixFileSystem files;
  BufferConsole console;
  Host host(files, console, {{'C', folder.string()}});
  int status = runDirs(host, "/Q /M @C:\\INDEXES.LST C:\\FILES.DIR");
  if (status != 0) std::fprintf(stderr, "dirs_bench: status %d\n%s", status, console.err.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  fs::path folder = argc > 1 ? fs::path(argv[1])
                             : fs::temp_directory_path() / "vorla-dirs-bench";
  fs::create_directories(folder);
  // A fixed seed, so every run writes the same names and listing.
  std::mt19937 rng(1993);

  std::vector<std::string> held;
  std::string list;
  for (int i = 0; i < kIndexes; ++i) {
    std::vector<std::string> names;
    for (int k = 0; k < kEntriesPerIndex; ++k) names.push_back(makeName(rng));
    // Every index's names are gathered so that listing lines can pick names the indexes hold.
    held.insert(held.end(), names.begin(), names.end());
    std::string name = "CD" + std::to_string(i + 1) + ".IDX";
    writeFile(folder / name, buildIndex(names));
    list += "C:\\" + name + "\r\n";
  }
  writeFile(folder / "INDEXES.LST", list);

  // Three of four file lines name a held file; every file line has one
  // continuation line; a header now and then.
  std::ostringstream listing;
  int lines = 0, fileLines = 0;
  while (lines < kListingLines) {
    // After the first header, lines stays odd, so at 99,999 a pair would pass 100,000 and a header
    // ends the listing on exactly 100,000 lines.
    if (lines % 500 == 0 || lines + 2 > kListingLines) {
      listing << "Name           Size      Date    Description\r\n";
      ++lines;
      continue;
    }
    // Three times in four a held name is picked; otherwise a freshly made name, which the indexes
    // may not hold.
    std::string name = rng() % 4 ? held[rng() % held.size()] : makeName(rng);
    // A name is at most 12 characters and the size at most six digits, so the formatted line fits
    // in 96 bytes.
    char line[96];
    std::snprintf(line, sizeof line, "%-12s %8u  01-27-94  A file of the bench\r\n",
                  name.c_str(), static_cast<unsigned>(rng() % 1000000));
    listing << line << "                              | and its second line\r\n";
    lines += 2;
    ++fileLines;
  }
  // FILES.ORG is kept as the original; FILES.DIR is copied from it before each timed run, so all
  // three rounds work on the same listing.
  writeFile(folder / "FILES.ORG", listing.str());
  if (argc > 2 && std::string(argv[2]) == "--data-only") {
    // No round runs with --data-only, so FILES.DIR is written here directly.
    writeFile(folder / "FILES.DIR", listing.str());
    return 0;
  }

  // Best of three rounds; 1e9 seconds stands above any real time.
  double copy = 1e9, strip = 1e9;
  for (int round = 0; round < 3; ++round) {
    copy = std::min(copy, secondsOf(copyListing, folder));
    fs::copy_file(folder / "FILES.ORG", folder / "FILES.DIR",
                  fs::copy_options::overwrite_existing);
    strip = std::min(strip, secondsOf(stripListing, folder));
  }
  // The casts match %ju, which takes a uintmax_t.
  std::printf("listing: %d lines (%d file lines), %ju bytes; %d indexes of %d entries\n",
              lines, fileLines, static_cast<uintmax_t>(fs::file_size(folder / "FILES.ORG")),
              kIndexes, kEntriesPerIndex);
  std::printf("copy of the listing:      %8.3f s\n", copy);
  std::printf("VORLA-DIRS /M, 20 indexes: %8.3f s\n", strip);
  std::printf("kept %ju bytes, moved %ju bytes to FILES.DEL (data in %s)\n",
              static_cast<uintmax_t>(fs::file_size(folder / "FILES.DIR")),
              static_cast<uintmax_t>(fs::file_size(folder / "FILES.DEL")),
              folder.string().c_str());
  return 0;
}
