#include "cdrom/rset_tool.h"

#include <algorithm>

#include "core/command_line.h"
#include "core/index_file.h"
#include "core/text_file.h"
#include "platform/dos_files.h"

namespace vorla {

const ToolInfo kRsetTool = {
    "VORLA-RSET", "Vorla-RSet Version 1.20   (09/19/93)",
    "   Set Active CD-Roms and Drives in PCBoard File Indexes"};

namespace {

constexpr char kOfflineMark = '@';
constexpr int32_t kPathsPerChunk = 1024;

}  // namespace

bool markIndexDrive(Host& host, const std::string& indexPath, char mark,
                    std::string* err) {
  std::unique_ptr<File> file = openFile(host, indexPath, OpenMode::kReadWrite, err);
  IndexInfo info;
  if (!file || !readIndexInfo(*file, &info, err)) return false;
  // The table is patched a chunk at a time, so a damaged header that makes
  // the table look huge costs no more memory than a sound one.
  std::vector<uint8_t> chunk;
  uint64_t offset = pathTableOffset(info.header.count);
  for (int32_t done = 0; done < info.pathCount;) {
    int32_t n = std::min(kPathsPerChunk, info.pathCount - done);
    chunk.resize(size_t{kPathEntrySize} * static_cast<size_t>(n));
    size_t got = 0;
    if (!file->readAt(offset, chunk.data(), chunk.size(), &got, err)) return false;
    if (got != chunk.size()) {
      *err = "file ended early";
      return false;
    }
    for (size_t at = 0; at < chunk.size(); at += kPathEntrySize)
      chunk[at] = static_cast<uint8_t>(mark);
    if (!file->writeAt(offset, chunk.data(), chunk.size(), err)) return false;
    offset += chunk.size();
    done += n;
  }
  return true;
}

std::string rewritePathList(std::string_view oldText,
                            const std::vector<DiscState>& discs,
                            IndexPlacement placement, int listNumber) {
  std::string out;
  // 0: no index line seen yet; 1: seen, disc lines not written; -1: written.
  int state = 0;
  auto writeDiscLines = [&]() {
    for (const DiscState& disc : discs)
      if (disc.state > 0 || (listNumber == 0 && disc.state == 0))
        out += "%" + disc.indexPath + "\r\n";
    state = -1;
  };
  auto isDiscIndex = [&discs](std::string_view path) {
    return std::any_of(discs.begin(), discs.end(), [path](const DiscState& d) {
      return d.indexPath == path;
    });
  };

  if (placement == IndexPlacement::kTop) writeDiscLines();
  for (const std::string& line : splitTextLines(oldText)) {
    if (!line.empty() && line[0] == '%') {
      if (state == 0) state = 1;
      if (isDiscIndex(std::string_view(line).substr(1))) continue;
    } else if (state == 1 && placement == IndexPlacement::kAfterFirstRun) {
      writeDiscLines();
    }
    out += line + "\r\n";
  }
  if (state != -1) writeDiscLines();
  return out;
}

namespace {

// The new text goes to the list's BAK-named file, is flushed, and that file
// is renamed over the list: at every moment the list exists whole, old or
// new. False after a report on standard error.
bool replacePathList(Host& host, const std::string& list,
                     const std::vector<DiscState>& discs,
                     IndexPlacement placement, int listNumber) {
  std::string bak = addDefaultExtension(list, "BAK");
  std::string err;
  if (sameFile(host, list, bak)) {
    host.reportFailure(kRsetTool.name, "rewrite", list,
                       "the list is its own BAK-named file " + bak);
    return false;
  }
  std::string oldText;
  if (!readFileBytes(host, list, &oldText, &err)) {
    host.reportFailure(kRsetTool.name, "read", list, err);
    return false;
  }
  std::string newText = rewritePathList(oldText, discs, placement, listNumber);

  std::unique_ptr<File> file = openFile(host, bak, OpenMode::kCreate, &err);
  if (!file) {
    host.reportFailure(kRsetTool.name, "create", bak, err);
    return false;
  }
  if (!file->writeAt(0, newText.data(), newText.size(), &err) ||
      !file->sync(&err)) {
    file.reset();
    host.reportFailure(kRsetTool.name, "write", bak, err);
    std::string ignored;
    deleteFile(host, bak, &ignored);  // half a list helps nobody
    return false;
  }
  file.reset();
  std::string listPath, bakPath;
  if (resolveName(host, list, &listPath, &err) &&
      resolveName(host, bak, &bakPath, &err))
    host.fs().copyMode(listPath, bakPath, &err);  // the list keeps its mode
  if (!renameFile(host, bak, list, &err)) {
    host.reportFailure(kRsetTool.name, "rename", bak, err);
    std::string ignored;
    deleteFile(host, bak, &ignored);  // the list stays as it was
    return false;
  }
  host.printLine(list + " adjusted.");
  return true;
}

}  // namespace

int runRset(Host& host, const std::string& tail) {
  CommandLine line = makeCommandLine(tail);
  bool quiet = removeSwitch(line, "/Q") != 0;
  if (!quiet) printBanner(host, kRsetTool);
  std::string configName = addDefaultExtension(nextWord(line), "CFG");
  if (configName == ".CFG") {
    printHelp(host,
              {"VORLA-RSET - no configuration file specified!", "",
               "Syntax: VORLA-RSET ConfigFile  [/Q]", "",
               "Where: ConfigFile = Drive:\\Path\\FileName of the configuration file.", "",
               "[/Q] supresses the header info from the output.", ""});
    return kExitUsage;
  }
  CdromConfig config;
  std::string listBytes;
  if (!loadConfigAndDiscList(host, kRsetTool.name, configName, &config, &listBytes))
    return kExitFailure;

  int status = kExitOk;
  DiscList discList(std::move(listBytes));
  std::vector<DiscState> discs;
  for (int i = 1; i <= discList.count(); ++i) {
    DiscRecord record = discList.next();
    DiscState disc{record.indexPath, 0};
    int h = findDiscDrive(host, discList.driveLetters(), record.probePath);
    char mark = h > 0 ? discList.driveLetters()[static_cast<size_t>(h - 1)]
                      : kOfflineMark;
    disc.state = static_cast<int16_t>(h);
    if (openForReadingTest(host, record.indexPath)) {
      std::string err;
      if (!markIndexDrive(host, record.indexPath, mark, &err)) {
        host.reportFailure(kRsetTool.name, "write", record.indexPath, err);
        status = kExitFailure;
      }
    } else {
      host.printLine("Missing Index File: " + record.indexPath);
      disc.state = -1;
    }
    if (disc.state > 0) {
      host.printLine(record.discName + " is OnLine in Drive " + mark + ":");
    } else {
      host.printLine(record.discName + " is OffLine.");
    }
    discs.push_back(std::move(disc));
  }
  host.endLine();

  for (size_t j = 0; j < config.pathLists.size(); ++j) {
    const std::string& list = config.pathLists[j];
    if (!openForReadingTest(host, list)) continue;
    if (!replacePathList(host, list, discs, config.placement, static_cast<int>(j)))
      status = kExitFailure;
  }
  return status;
}

}  // namespace vorla
