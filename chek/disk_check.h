// What the disk holds of an index: whether each path's folder is there and
// which entries' files are missing from folders that are. Each folder is
// read once, with one directory listing, and its entries' names are
// looked up in that listing ignoring letter case, as DOS names are found
// on the host.
#ifndef VORLA_CHEK_DISK_CHECK_H_
#define VORLA_CHEK_DISK_CHECK_H_

#include "chek/index_check.h"
#include "platform/host.h"

namespace vorla {

// A path with no drive, the "@" of a disc that is not mounted, an unmapped
// drive and a folder that cannot be listed are all not there; their
// entries are not looked for.
DiskState scanDisk(Host& host, const IndexImage& image);

}  // namespace vorla

#endif  // VORLA_CHEK_DISK_CHECK_H_
