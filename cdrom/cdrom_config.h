// The CD-ROM configuration file, the disc list it names, and the probe that
// finds the drive a disc sits in. Shared by VORLA-RSET and VORLA-TEST.
//
// Configuration file, read by lines, each taken whole as written:
//   line 1      disc list path
//   line 2      status page template, disc online      (VORLA-TEST)
//   line 3      status page template, disc offline     (VORLA-TEST)
//   line 4      placement of disc index lines: Y top, A after the first
//               run of index lines, else at the end    (VORLA-RSET)
//   line 5      main path list                         (VORLA-RSET)
//   line 6      N, number of further path lists        (VORLA-RSET)
//   line 7..6+N the further path lists                 (VORLA-RSET)
// A line missing because the file ends early reads as empty.
//
// Disc list, comma-separated items read as one stream:
//   count, driveLetters            e.g. 3,DEFG
//   discName, indexPath, probePath one disc per line
// A disc is in drive X when X:\probePath opens for reading.
#ifndef VORLA_CDROM_CDROM_CONFIG_H_
#define VORLA_CDROM_CDROM_CONFIG_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "core/text_file.h"
#include "platform/dos_files.h"
#include "platform/host.h"

namespace vorla {

enum class IndexPlacement { kTop, kAfterFirstRun, kEnd };

struct CdromConfig {
  std::string discListPath;
  std::string onlineTemplatePath;
  std::string offlineTemplatePath;
  IndexPlacement placement = IndexPlacement::kEnd;
  // Entry 0 is the main list, then the N further lists of line 6; empty
  // when N is negative.
  std::vector<std::string> pathLists;
};

// The configuration held in the bytes of the file.
CdromConfig parseCdromConfig(std::string_view bytes);

// How both tools start: the configuration, then the disc list it names,
// with the not-found line for either. A failure ends the tool with status 1.
// The names are looked up through `listings` when given (a run that reads
// its folders once).
Failure loadConfigAndDiscList(Host& host, const std::string& configName,
                              CdromConfig* config, std::string* discListBytes,
                              FolderListings* listings = nullptr);

struct DiscRecord {
  std::string discName;
  std::string indexPath;
  std::string probePath;
};

// The disc list: the header on construction, then records in file order.
// Past the end of the data come empty records.
class DiscList {
 public:
  explicit DiscList(std::string bytes);
  DiscList(const DiscList&) = delete;
  DiscList& operator=(const DiscList&) = delete;

  int16_t count() const { return count_; }
  const std::string& driveLetters() const { return driveLetters_; }
  DiscRecord next();
  // Throws away whole lines from where the reader stands.
  void skipLines(int32_t lines);

 private:
  std::string bytes_;
  ItemReader items_;
  int16_t count_ = 0;
  std::string driveLetters_;
};

// The position (1-based) in driveLetters of the first drive whose root
// holds probePath, or 0 when none does. Unmapped letters, empty drives and
// characters that are not letters simply do not answer; nothing prompts
// and nothing is printed. The drives' folders are read once a run through
// `listings` (discs are only looked at, never written).
int findDiscDrive(Host& host, const std::string& driveLetters,
                  const std::string& probePath, FolderListings* listings);

}  // namespace vorla

#endif  // VORLA_CDROM_CDROM_CONFIG_H_
