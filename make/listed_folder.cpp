/*
 * Turns a path-list line into a DOS path and a host path. The host layer's data-name rule settles
 * the drive and the dots. The result is upper-cased with a trailing backslash, and its drive must
 * be mapped before the host path is looked up.
 */
#include "make/listed_folder.h"

#include <cerrno>

#include "core/command_line.h"
#include "platform/dos_files.h"

namespace vorla {

bool resolveListedFolder(Host& host, std::string_view line, ListedFolder* folder,
                         SystemError* err) {
  // This is set first so that a line with no drive still reports the line as written.
  folder->dosPath = upperCaseAscii(line);
  folder->hostPath.clear();
  DataName data = resolveDataName(host, std::string(line));
  if (!data.drive) {
    *err = {0, "the working folder lies on no mapped drive"};
    return false;
  }
  std::string dos = upperCaseAscii(data.full);
  if (dos.back() != '\\') dos += '\\';
  folder->dosPath = dos;
  if (!host.drives().count(data.drive)) {
    *err = {ENOENT, std::string("drive ") + data.drive + ": is not mapped"};
    return false;
  }
  return resolveName(host, dos, &folder->hostPath, err);
}

}  // namespace vorla
