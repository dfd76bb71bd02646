/*
 * Runs the duplicate tool. It reads the switches and up to three names from the command tail, then
 * resolves and finds the input indexes. It refuses a common index that is one of them, and asks
 * about overwriting only in one-index mode. Next it opens index 1, checks space and creates the
 * common index, opens index 2, and runs one of the two scans. The space check uses index 1's file
 * length, so it has to come after index 1 is opened and before index 2. A failure after creation
 * drops the temporary file. Otherwise the common index is finished with the path table of index 2
 * in two-index mode, or of index 1 in one-index mode.
 */
#include "dups/dups_tool.h"

#include "core/command_line.h"
#include "dups/dups_scan.h"
#include "platform/dos_files.h"

namespace vorla {

namespace {

// Help text that showHelp prints when no index is named.
constexpr std::string_view kHelp[] = {
    "VORLA-DUPS - No Index File Specified!", "",
    "Syntax: VORLA-DUPS indexname[.IDX]  [indexname2[.IDX]]  [/Q]  [/I]  [/Kn]  [/C]",
    "", "Where indexname[.IDX] is the name of the index file to check.", "",
    "Where [indexname2[.IDX]] is the name of the index file to compare",
    " against the first.  this is optional", "",
    "Note: The .IDX extension is optional. Do not include the '[' or ']'.", "",
    "[/Q] supresses the header info from the output.", "",
    "[/I] creates a file called COMMON.IDX containing the Index information",
    " from the second Index when a file matches from the first index",
    " or the Index information of DUPS from a single Index", "",
    "[/Kn] Kill Duplicates. n:1=Prompt on all files",
    "                         2=Prompt on different size file",
    "                         3=Don't prompt at all", "",
    "[/C] Use Close Match instead of Exact Match"};

}  // namespace

// The tool's name, banner and description lines together with kHelp; showHelp, takeQuietSwitch and
// reportFailure all take this.
const ToolInfo kDupsTool = {"VORLA-DUPS", "Vorla-Dups Version 2.20   (12/12/92)",
                            "   List duplicate entries in a PCBoard 14.5(a) File Index", kHelp};

namespace {

// What readCommand takes from the tail: index1Named is false when no name was given, and
// twoIndexes is true when a second name was given.
struct DupsCommand {
  DupsSettings settings;
  std::string index1;
  bool index1Named = false;
  std::string index2;
  bool twoIndexes = false;  // else one-index mode
  std::string common;
};

DupsCommand readCommand(Host& host, const std::string& tail) {
  DupsCommand command;
  DupsSettings& s = command.settings;
  CommandLine line = makeCommandLine(tail);
  s.closeMatch = removeSwitch(line, "/C") != 0;
  s.makeCommon = removeSwitch(line, "/I") != 0;
  // /C and /I are removed first, so in /K/I2 the 2 ends up right after /K. A nonzero result means
  // /K was found, and at - 1 is where it began.
  if (size_t at = removeSwitch(line, "/K"); at != 0) {
    s.kill = true;
    // The byte that followed /K now stands where it was; only 1 to 3 count.
    char digit = line.text[at - 1];
    // Any other byte stays in the text. For /K4 the 4 is read as a name, giving 4.IDX. An accepted
    // digit is erased, so for files/K2x the x joins files, giving FILESX.IDX.
    if (digit >= '1' && digit <= '3') {
      s.killMode = digit - '0';
      line.text.erase(at - 1, 1);
      line.text.push_back(' ');
    }
  }
  s.quiet = takeQuietSwitch(host, kDupsTool, line);
  command.index1Named = takeIndexName(line, &command.index1);
  command.twoIndexes = takeIndexName(line, &command.index2);
  // A third name, if one is given, names the common index.
  if (!takeIndexName(line, &command.common)) command.common = "COMMON.IDX";
  return command;
}

// Opens an index read-only and loads its summary.
Failure openIndex(Host& host, const DupsSettings& settings, const std::string& name,
                  std::unique_ptr<File>* file, DupsIndex* index) {
  SystemError err;
  *file = openFile(host, name, OpenMode::kRead, &err);
  if (!*file) return Failure::of("open", name, err);
  // index->file borrows the File owned by *file; runDups keeps file1 and file2 alive through the
  // scans and finishCommon.
  index->file = file->get();
  index->slot.fileName = name;
  // The summary is printed only after both the info and the path table have been read; with /Q
  // nothing is printed.
  SummaryForm form = settings.quiet ? SummaryForm::kNone : SummaryForm::kFull;
  if (!readIndexInfo(**file, &index->slot.info, &err) ||
      !index->paths.read(**file, index->slot.info, &err))
    return Failure::of("read", name, err);
  printSummaryBlock(host, index->slot, form);
  return Failure::none();
}

}  // namespace

int runDups(Host& host, const std::string& tail) {
  DupsCommand command = readCommand(host, tail);
  const DupsSettings& settings = command.settings;
  if (!command.index1Named) return showHelp(host, kDupsTool);
  const bool twoIndexes = command.twoIndexes;
  ResolvedName index1Name = resolveDosName(host, command.index1);
  // The first index is looked for before the second, so when both are missing the first one is
  // reported.
  Failure failure = findInput(host, index1Name);
  ResolvedName index2Name;
  if (!failure.failed() && twoIndexes) {
    index2Name = resolveDosName(host, command.index2);
    failure = findInput(host, index2Name);
  }
  if (failure.failed()) return reportFailure(host, kDupsTool, failure);
  // The common index must never replace an index it is built from.
  ResolvedName commonName;
  // sameFile compares the resolved names, so a third name written in other letter case, such as
  // Files, is still refused as FILES.IDX.
  if (settings.makeCommon) commonName = resolveDosName(host, command.common);
  if (settings.makeCommon &&
      (sameFile(host, commonName, index1Name) ||
       (twoIndexes && sameFile(host, commonName, index2Name))))
    return reportFailure(host, kDupsTool,
                         Failure::of("write", command.common,
                                     "it is one of the indexes to check"));

  CommonIndex common;
  common.enabled = settings.makeCommon;
  common.name = command.common;
  // In two-index mode an existing common index is replaced without a question.
  if (!twoIndexes) {
    Overwrite answer = prepareCommon(host, common, &failure);
    // A declined overwrite ends with success and leaves the existing common index untouched.
    if (answer == Overwrite::kDeclined) return kExitOk;
    if (answer == Overwrite::kFailed) return reportFailure(host, kDupsTool, failure);
  }

  std::unique_ptr<File> file1, file2;
  DupsIndex index1, index2;
  failure = openIndex(host, settings, command.index1, &file1, &index1);
  if (!failure.failed())
    failure = checkSpaceAndCreate(host, common, index1.slot.info.fileLength);
  if (!failure.failed() && twoIndexes)
    failure = openIndex(host, settings, command.index2, &file2, &index2);
  if (!failure.failed()) {
    failure = twoIndexes ? scanTwoIndexes(host, settings, index1, index2, common)
                         : scanOneIndex(host, settings, index1, common);
  }
  // A failed open or read drops the temporary file, so any earlier common index keeps its bytes.
  if (failure.failed()) {
    abandonCommon(common);
    return reportFailure(host, kDupsTool, failure);
  }
  // Also after Esc: the records written so far make a complete index.
  const DupsIndex& source = twoIndexes ? index2 : index1;
  SystemError err;
  bool sourceFailed = false;
  // sourceFailed decides whether the failure is reported as a read of the source index or a write
  // of the common index.
  if (!finishCommon(common, *source.file, source.slot.info, &err, &sourceFailed))
    return reportFailure(host, kDupsTool,
                         sourceFailed ? Failure::of("read", source.slot.fileName, err)
                                      : Failure::of("write", common.name, err));
  return kExitOk;
}

}  // namespace vorla
