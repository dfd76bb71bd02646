// Writes the largest board VORLA-MAKE can index, for timing it next to
// `find`: FOLDER/TREE with 32,768 folders (TREE, 31 folders in it and 1,056
// in each of those) holding 65,535 empty files with lower-case DOS names,
// two to a folder and one in TREE itself, and FOLDER/TREE.LST naming
// C:\TREE\ (drive C: is FOLDER).
//   make_tree FOLDER
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kTopFolders = 31;
constexpr int kFoldersEach = 1056;

int fileNumber = 0;

bool addFiles(const fs::path& folder, int n) {
  for (int k = 0; k < n; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "f%07d.zip", ++fileNumber);
    int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    ::close(fd);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_tree FOLDER\n");
    return 2;
  }
  fs::path tree = fs::path(argv[1]) / "TREE";
  fs::create_directories(tree);
  bool ok = addFiles(tree, 1);
  for (int t = 0; t < kTopFolders && ok; ++t) {
    fs::path top = tree / ("d" + std::to_string(t));
    fs::create_directory(top);
    ok = addFiles(top, 2);
    for (int s = 0; s < kFoldersEach && ok; ++s) {
      fs::path sub = top / ("s" + std::to_string(s));
      fs::create_directory(sub);
      ok = addFiles(sub, 2);
    }
  }
  FILE* list = std::fopen((fs::path(argv[1]) / "TREE.LST").c_str(), "wb");
  if (!ok || !list || std::fputs("C:\\TREE\\\r\n", list) < 0 || std::fclose(list) != 0) {
    std::perror("make_tree");
    return 1;
  }
  return 0;
}
