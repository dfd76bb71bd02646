// VORLA-RSET: finds the drive of every CD-ROM disc, stamps each disc's index
// with that drive letter (or "@" when the disc is not mounted) and rewrites
// the board's path lists so that they name the right disc indexes.
#ifndef VORLA_CDROM_RSET_TOOL_H_
#define VORLA_CDROM_RSET_TOOL_H_

#include <string>
#include <vector>

#include "cdrom/cdrom_config.h"
#include "core/tool_frame.h"

namespace vorla {

extern const ToolInfo kRsetTool;
int runRset(Host& host, const std::string& tail);

// Byte 0 of every whole path record of the index becomes `mark`, in place;
// the header, the file records and any stray bytes after the table stay.
bool markIndexDrive(Host& host, const std::string& indexPath, char mark,
                    SystemError* err);

// A disc as the path lists see it: above 0 online in that drive position,
// 0 offline with its index present, -1 index missing.
struct DiscState {
  std::string indexPath;
  int16_t state = 0;
};

// The new text of path list `listNumber` (0 is the main list): its lines
// with every disc index line dropped, and the index lines of the discs it
// should name put at the placement's spot. Lines end with CR LF.
std::string rewritePathList(std::string_view oldText,
                            const std::vector<DiscState>& discs,
                            IndexPlacement placement, int listNumber);

}  // namespace vorla

#endif  // VORLA_CDROM_RSET_TOOL_H_
