// Writes an index of the format's largest size (or a given one) for timing
// the tools: make_index FILE [records [paths [seed [shuffled]]]]. Names are
// spread over every letter group and sorted (or, with "shuffled", in no
// order, for the sorter); each record names a path in turn. Indexes of
// different seeds share some names and not others.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/index_format.h"

int main(int argc, char** argv) {
  using namespace vorla;
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_index FILE [records [paths [seed [shuffled]]]]\n");
    return 2;
  }
  long records = argc > 2 ? std::atol(argv[2]) : kMaxFileCount;
  long paths = argc > 3 ? std::atol(argv[3]) : kMaxPathCount;
  records = std::clamp(records, 0L, static_cast<long>(kMaxFileCount));
  paths = std::clamp(paths, 1L, static_cast<long>(kMaxPathCount));

  const char kFirst[] = "0123ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  std::vector<FileEntry> entries(static_cast<size_t>(records));
  unsigned seed = argc > 4 ? static_cast<unsigned>(std::atol(argv[4])) : 12345;
  for (long k = 0; k < records; ++k) {
    FileEntry& e = entries[static_cast<size_t>(k)];
    seed = seed * 1103515245u + 12345u;
    std::string name(1, kFirst[(seed >> 16) % (sizeof kFirst - 1)]);
    name += "FILE" + std::to_string(k % 1000);
    name.resize(8, ' ');
    name += (k % 3 == 0) ? "ZIP" : (k % 3 == 1) ? "TXT" : "EXE";
    e.name = packedNameFrom(name);
    e.pathNumber = static_cast<uint16_t>(k % paths);
  }
  std::sort(entries.begin(), entries.end(), recordLess);
  // The letter starts stay those of the sorted records, so a shuffled
  // index is one that only wants sorting.
  if (argc > 5 && std::string(argv[5]) == "shuffled")
    std::shuffle(entries.begin(), entries.end(), std::minstd_rand(seed));
  std::vector<PathEntry> table;
  for (long p = 0; p < paths; ++p)
    table.push_back(pathEntryFrom("C:\\BBS\\AREA" + std::to_string(p) + "\\"));
  std::string bytes = encodeIndexFile(entries, table);
  FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
