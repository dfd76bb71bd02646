// An in-memory host for fuzz targets: the input becomes a file, nothing
// reaches the disk, the output is thrown away.
#ifndef VORLA_FUZZ_FUZZ_HOST_H_
#define VORLA_FUZZ_FUZZ_HOST_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/memory_file_system.h"

namespace vorla {

struct FuzzHost {
  // Drive C: is /c; `drives` may map more ("C=/c;D=/d"), each folder made.
  explicit FuzzHost(std::string keys = {}, const std::string& drives = "C=/c")
      : console(std::move(keys)), host(fs, console, parseDriveMap(drives.c_str())) {
    for (const auto& [letter, folder] : parseDriveMap(drives.c_str())) fs.addDirectory(folder);
  }
  MemoryFileSystem fs;
  BufferConsole console;
  Host host;
};

}  // namespace vorla

#endif  // VORLA_FUZZ_FUZZ_HOST_H_
