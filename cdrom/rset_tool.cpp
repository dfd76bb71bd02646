/*
 * Marks each disc's index with the drive holding the disc, then rewrites the path lists to match.
 * runRset loads the configuration and disc list and walks the discs in list order with
 * findDiscDrive and markIndexDrive. It collects a DiscState for each disc and every named index.
 * For each existing list that protectedInput allows, replacePathList writes rewritePathList's text
 * through a BAK-named file. Failures are reported, and the run goes on with only its exit status
 * changed.
 */
#include "cdrom/rset_tool.h"

#include <algorithm>

#include "core/command_line.h"
#include "core/index_file.h"
#include "core/text_file.h"
#include "platform/buffered_io.h"
#include "platform/dos_files.h"

namespace vorla {

namespace {

// Shown by showHelp when no configuration name is given; the run then ends with status 2.
constexpr std::string_view kHelp[] = {
    "VORLA-RSET - no configuration file specified!", "",
    "Syntax: VORLA-RSET ConfigFile  [/Q]", "",
    "Where: ConfigFile = Drive:\\Path\\FileName of the configuration file.", "",
    "[/Q] supresses the header info from the output.", ""};

}  // namespace

const ToolInfo kRsetTool = {"VORLA-RSET", "Vorla-RSet Version 1.20   (09/19/93)",
                            "   Set Active CD-Roms and Drives in PCBoard File Indexes", kHelp};

namespace {

// Stamped instead of a drive letter when no drive holds the disc.
constexpr char kOfflineMark = '@';
// Entries per pass, so the buffer never exceeds this many times kPathEntrySize bytes.
constexpr int32_t kPathsPerChunk = 1024;

}  // namespace

bool markIndexDrive(Host& host, const std::string& indexPath, char mark,
                    SystemError* err) {
  std::unique_ptr<File> file = openFile(host, indexPath, OpenMode::kReadWrite, err);
  IndexInfo info;
  if (!file || !readIndexInfo(*file, &info, err)) return false;
  // The table is patched a chunk at a time, so a damaged header that makes
  // the table look huge costs no more memory than a sound one.
  std::vector<uint8_t> chunk;
  // The path table follows the header and file records, so its start depends on the record count.
  // E.g. 2500 paths go in chunks of 1024, 1024 and 452.
  uint64_t offset = pathTableOffset(info.header.count);
  for (int32_t done = 0; done < info.pathCount;) {
    int32_t n = std::min(kPathsPerChunk, info.pathCount - done);
    chunk.resize(size_t{kPathEntrySize} * static_cast<size_t>(n));
    // Each chunk is read first and written back whole, so only what stampDriveLetters changes
    // differs. A failure midway returns false, and the earlier chunks stay stamped.
    if (!readExactly(*file, offset, chunk.data(), chunk.size(), err)) return false;
    stampDriveLetters(chunk.data(), static_cast<size_t>(n), mark);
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
  // Online discs go in every list, offline discs with an index only in list 0, and discs with a
  // missing index in none. Setting state to -1 keeps the lines from being written twice.
  auto writeDiscLines = [&]() {
    for (const DiscState& disc : discs)
      if (disc.state > 0 || (listNumber == 0 && disc.state == 0))
        out += "%" + disc.indexPath + "\r\n";
    state = -1;
  };
  // The comparison is exact and case-sensitive, so "%c:\cd\two.idx" or a line with a trailing
  // blank stays as ordinary text.
  auto isDiscIndex = [&discs](std::string_view path) {
    return std::any_of(discs.begin(), discs.end(), [path](const DiscState& d) {
      return d.indexPath == path;
    });
  };

  if (placement == IndexPlacement::kTop) writeDiscLines();
  for (const std::string& line : splitTextLines(oldText)) {
    // A disc index line is dropped wherever it stands, but it still opens the first run. A run
    // made only of disc lines therefore still gets the new lines after it.
    if (!line.empty() && line[0] == '%') {
      if (state == 0) state = 1;
      if (isDiscIndex(std::string_view(line).substr(1))) continue;
    } else if (state == 1 && placement == IndexPlacement::kAfterFirstRun) {
      // The first non-index line after the run, a blank one included, gets the disc lines before
      // it.
      writeDiscLines();
    }
    out += line + "\r\n";
  }
  // kEnd lands here. So does kAfterFirstRun when no index line appears or the run reaches the end.
  if (state != -1) writeDiscLines();
  return out;
}

namespace {

// The new text goes to the list's BAK-named file, is flushed, and that file
// is renamed over the list: at every moment the list exists whole, old or
// new.
Failure replacePathList(Host& host, const std::string& shown,
                        const ResolvedName& list,
                        const std::vector<DiscState>& discs,
                        IndexPlacement placement, int listNumber) {
  // E.g. C:\PCB\PATHS.LST gives C:\PCB\PATHS.BAK; a name without an extension gets .BAK.
  std::string bak = addDefaultExtension(list.name, "BAK");
  SystemError err;
  // A list already named *.BAK would be its own working file, so it is refused and left untouched.
  if (sameFile(host, list, resolveDosName(host, bak)))
    return Failure::of("rewrite", shown, "the list is its own BAK-named file " + bak);
  std::string oldText;
  std::unique_ptr<File> old = openFile(host, list, OpenMode::kRead, &err);
  if (!old || !readWholeFile(*old, &oldText, &err))
    return Failure::of("read", shown, err);
  old.reset();
  std::string newText = rewritePathList(oldText, discs, placement, listNumber);

  std::string shownBak = addDefaultExtension(shown, "BAK");
  // A read-only list is refused before any BAK-named file exists, and the error names the list
  // itself.
  if (list.resolved && host.fs().isReadOnly(list.path, &err))
    return Failure::of("write", shown, err);
  ReplacementFile file(host);
  file.setWorkingExtension("BAK");
  if (!file.begin(list, &err))
    return Failure::of("create", shownBak, err);
  // An unfinished or unrenamed BAK-named file goes: half a list helps nobody.
  if (!file.file().writeAt(0, newText.data(), newText.size(), &err) ||
      !file.file().sync(&err)) {
    file.abandon();
    return Failure::of("write", shownBak, err);
  }
  // Only the rename puts the new text in place. On any failure the old list stays and the working
  // file is removed.
  if (!file.commit(&err)) {
    file.abandon();
    return Failure::of("rename", shownBak, err);
  }
  host.printLine(shown + " adjusted.");
  return Failure::none();
}

// What a path list must never be: rewriting it as one would destroy it.
const char* protectedInput(Host& host, const ResolvedName& list,
                           const ResolvedName& configName,
                           const ResolvedName& discList,
                           const std::vector<ResolvedName>& discIndexes) {
  // sameFile compares the resolved files, so another spelling of the same name, e.g. lowercase, is
  // still caught.
  if (sameFile(host, list, configName)) return "it is the configuration file";
  if (sameFile(host, list, discList)) return "it is the disc list";
  for (const ResolvedName& index : discIndexes)
    if (sameFile(host, list, index)) return "it is a disc's index";
  return nullptr;
}

}  // namespace

int runRset(Host& host, const std::string& tail) {
  CommandLine line = startTool(host, kRsetTool, tail).line;
  std::string configName;
  if (!takeFileName(line, "CFG", &configName)) return showHelp(host, kRsetTool);
  CdromConfig config;
  std::string listBytes;
  if (Failure f = loadConfigAndDiscList(host, configName, &config, &listBytes); f.failed())
    return reportFailure(host, kRsetTool, f);

  int status = kExitOk;
  DiscList discList(std::move(listBytes));
  std::vector<DiscState> discs;
  std::vector<ResolvedName> discIndexes;  // as opened
  FolderListings listings;
  // A count of 0 or less handles no disc, and records past the data read as empty.
  for (int i = 1; i <= discList.count(); ++i) {
    DiscRecord record = discList.next();
    DiscState disc{record.indexPath, 0};
    int h = findDiscDrive(host, discList.driveLetters(), record.probePath, &listings);
    char mark = h > 0 ? discList.driveLetters()[static_cast<size_t>(h - 1)]
                      : kOfflineMark;
    disc.state = static_cast<int16_t>(h);
    std::string index = dataFileName(host, record.indexPath);
    ResolvedName resolvedIndex = resolveDosName(host, index);
    if (!record.indexPath.empty()) discIndexes.push_back(resolvedIndex);
    if (openForReadingTest(host, resolvedIndex)) {
      SystemError err;
      // A failed stamp sets the status but keeps the disc's state, so its lines are still placed
      // in the lists.
      if (!markIndexDrive(host, index, mark, &err)) {
        status = reportFailure(host, kRsetTool, Failure::of("write", record.indexPath, err));
      }
    } else {
      host.printLine("Missing Index File: " + record.indexPath);
      // The disc is left out of every list, but its old line is still dropped because isDiscIndex
      // checks all discs.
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

  // Each name is looked up once, however many lists it is compared with.
  ResolvedName configFile = resolveDosName(host, configName);
  ResolvedName discListName = resolveDosName(host, dataFileName(host, config.discListPath));
  for (size_t j = 0; j < config.pathLists.size(); ++j) {
    const std::string& shown = config.pathLists[j];
    ResolvedName list = resolveDosName(host, dataFileName(host, shown));
    // A list that cannot be opened is skipped with no message and no status change.
    if (!openForReadingTest(host, list)) continue;
    if (const char* why = protectedInput(host, list, configFile, discListName, discIndexes)) {
      status = reportFailure(host, kRsetTool, Failure::of("rewrite", shown, why));
      continue;
    }
    Failure failure =
        replacePathList(host, shown, list, discs, config.placement, static_cast<int>(j));
    if (failure.failed()) status = reportFailure(host, kRsetTool, failure);
  }
  return status;
}

}  // namespace vorla
