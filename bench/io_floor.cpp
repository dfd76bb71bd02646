// The floor of a run that writes more than it reads: reading its input
// files whole and writing as many bytes as it writes to standard output,
// by read and write in blocks of 64 KiB, through user memory as the tools
// must (cp copies inside the kernel, which no report writer can).
//   io_floor BYTES_WRITTEN FILE...
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: io_floor BYTES_WRITTEN FILE...\n");
    return 2;
  }
  long long toWrite = std::atoll(argv[1]);
  std::vector<char> block(1 << 16);
  for (int i = 2; i < argc; ++i) {
    int fd = open(argv[i], O_RDONLY);
    if (fd < 0) {
      std::perror(argv[i]);
      return 2;
    }
    ssize_t got;
    while ((got = read(fd, block.data(), block.size())) > 0) {
    }
    close(fd);
  }
  while (toWrite > 0) {
    size_t n = toWrite < static_cast<long long>(block.size()) ? static_cast<size_t>(toWrite)
                                                               : block.size();
    ssize_t put = write(1, block.data(), n);
    if (put <= 0) {
      std::perror("write");
      return 2;
    }
    toWrite -= put;
  }
  return 0;
}
