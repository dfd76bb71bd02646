/*
 * Reads the CD-ROM configuration and disc list, and probes drive letters for a disc. A tool calls
 * loadConfigAndDiscList first. It moves the disc-list bytes into a DiscList, whose header is read
 * on construction. The tool then takes records with next() in file order and calls findDiscDrive
 * for each record's probe path.
 */
#include "cdrom/cdrom_config.h"

#include "core/command_line.h"
#include "core/text_file.h"
#include "core/tool_frame.h"
#include "platform/dos_files.h"

namespace vorla {

CdromConfig parseCdromConfig(std::string_view bytes) {
  std::vector<std::string> lines = splitTextLines(bytes);
  // Line numbers are 1-based. Any number past the last line gives an empty string, so a short file
  // leaves fields empty instead of failing.
  auto line = [&lines](size_t number) {
    return number <= lines.size() ? lines[number - 1] : std::string();
  };
  CdromConfig config;
  config.discListPath = line(1);
  config.onlineTemplatePath = line(2);
  config.offlineTemplatePath = line(3);
  std::string placement = line(4);
  char first = placement.empty() ? '\0' : placement[0];
  if (first == 'Y' || first == 'y') {
    config.placement = IndexPlacement::kTop;
  } else if (first == 'A' || first == 'a') {
    config.placement = IndexPlacement::kAfterFirstRun;
  }
  int16_t furtherLists = static_cast<int16_t>(numericValue(line(6)));
  if (furtherLists >= 0) {
    config.pathLists.push_back(line(5));
    for (int j = 1; j <= furtherLists; ++j)
      config.pathLists.push_back(line(6 + static_cast<size_t>(j)));
  }
  return config;
}

// bytes_ is declared before items_, so it is already filled when items_ is built over it. The
// header's two items, count then drive letters, are taken here so that next() starts on the first
// record.
DiscList::DiscList(std::string bytes)
    : bytes_(std::move(bytes)), items_(bytes_) {
  count_ = static_cast<int16_t>(items_.nextNumber());
  driveLetters_ = items_.nextItem();
}

DiscRecord DiscList::next() {
  DiscRecord record;
  record.discName = items_.nextItem();
  record.indexPath = items_.nextItem();
  record.probePath = items_.nextItem();
  return record;
}

// Stops at the end of the data, so a huge count costs no more than the lines left.
void DiscList::skipLines(int32_t lines) {
  for (int32_t i = 0; i < lines && !items_.atEnd(); ++i) items_.skipLine();
}

int findDiscDrive(Host& host, const std::string& driveLetters,
                  const std::string& probePath, FolderListings* listings) {
  for (size_t h = 0; h < driveLetters.size(); ++h) {
    char letter = driveLetters[h];
    // Anything but a letter would read as a host path, not as a drive.
    bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (!isLetter) continue;
    // The test's own cut to 79 characters, before the lookup.
    std::string probe = (std::string(1, letter) + ":\\" + probePath).substr(0, 79);
    // The returned position counts skipped characters too, so "1:E" with a hit on E gives 3. The
    // first hit wins, so "EE" gives 1.
    if (openForReadingTest(host, resolveDosName(host, probe, listings)))
      return static_cast<int>(h) + 1;
  }
  return 0;
}

Failure loadConfigAndDiscList(Host& host, const std::string& configName,
                              CdromConfig* config, std::string* discListBytes,
                              FolderListings* listings) {
  // Each name looked up once, for the test and the reading.
  ResolvedName configFile = resolveDosName(host, configName, listings);
  if (!openForReadingTest(host, configFile)) return notFound(host, configName);
  SystemError err;
  std::string bytes;
  if (!readFileBytes(host, configFile, &bytes, &err)) return Failure::of("read", configName, err);
  *config = parseCdromConfig(bytes);
  // Names in the configuration are data: they stay on the drives.
  ResolvedName discList =
      resolveDosName(host, dataFileName(host, config->discListPath), listings);
  if (!openForReadingTest(host, discList)) return notFound(host, config->discListPath);
  if (!readFileBytes(host, discList, discListBytes, &err))
    return Failure::of("read", config->discListPath, err);
  return Failure::none();
}

}  // namespace vorla
