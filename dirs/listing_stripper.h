// Stripping one DIR listing: the lines of files that no index holds (and
// their continuation lines) are dropped, or moved to the missing-files
// listing (extension DEL) with /M; with /B the old listing is kept under the
// extension BAK. The stripped listing replaces the old one by a rename, so
// the listing never disappears and nothing is half written.
#ifndef VORLA_DIRS_LISTING_STRIPPER_H_
#define VORLA_DIRS_LISTING_STRIPPER_H_

#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "dirs/dir_listing.h"
#include "dirs/held_names.h"
#include "platform/dos_files.h"
#include "platform/host.h"

namespace vorla {

struct StrippedListing {
  std::string kept;     // the stripped listing, CR LF lines
  std::string missing;  // the dropped lines, CR LF lines
};

// The keep flag starts as "found" and is set by each file line only, so a
// continuation line follows the last file line above it, headers between
// them notwithstanding.
class ListingFilter {
 public:
  // True when the line stays in the listing, false when it is dropped.
  bool keeps(std::string_view line, const HeldNames& held);
  // The same for a line already classified; the key (core's nameKey of
  // its fileLineKey) is read for a file line only.
  bool keeps(LineKind kind, NameKey key, const HeldNames& held);

 private:
  bool keep_ = true;
};
StrippedListing stripListing(std::string_view bytes, const HeldNames& held);

struct StripOptions {
  bool writeMissing = false;  // /M
  bool keepBackup = false;    // /B
};

// Strips the listing of that name in place and writes its derived files.
// A listing that is not there gets its "not found!" line; one whose derived
// name is the listing itself is refused untouched.
Failure stripListingFile(Host& host, const std::string& name,
                             const StripOptions& options, const HeldNames& held);
// The same for a name already looked up; its derived names are looked up
// through `listings`, before anything is written.
Failure stripListingFile(Host& host, const ResolvedName& listingName,
                         const StripOptions& options, const HeldNames& held,
                         FolderListings* listings);

}  // namespace vorla

#endif  // VORLA_DIRS_LISTING_STRIPPER_H_
