// The folders a path list names. A line of a path list is data, not a
// command: it stays on the mapped drives and never climbs above a drive's
// root, and a line without a drive is on the current drive, the mapped
// drive whose folder holds the working folder.
#ifndef VORLA_MAKE_LISTED_FOLDER_H_
#define VORLA_MAKE_LISTED_FOLDER_H_

#include <string>
#include <string_view>

#include "platform/host.h"

namespace vorla {

struct ListedFolder {
  // "C:\FILES\UTILS\": the drive, the path from its root with "." and ".."
  // taken, upper case, "\" separators and a "\" at the end. When the line
  // cannot be resolved, the line as written, for the report.
  std::string dosPath;
  std::string hostPath;  // where the folder lies on this host
};

// A path-list line (blanks around it already dropped) as a folder, by the
// host layer's rule for names read from files.
bool resolveListedFolder(Host& host, std::string_view line, ListedFolder* folder,
                         SystemError* err);

}  // namespace vorla

#endif  // VORLA_MAKE_LISTED_FOLDER_H_
