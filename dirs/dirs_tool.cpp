#include "dirs/dirs_tool.h"

#include "core/command_line.h"
#include "core/text_file.h"
#include "dirs/listing_stripper.h"
#include "platform/dos_files.h"

namespace vorla {

namespace {

// After a line for each name missing.
constexpr std::string_view kHelp[] = {
    "", "Syntax: VORLA-DIRS [@]indexname[.IDX]  [@]dirfile.ext [/Q] [/M]", "",
    "Where indexname[.IDX] is the name of the index file to check.",
    " and [dirfile.ext] is the text file to strip.",
    " Either may be a file containing a list of files if preceeded by '@'", "",
    "[/Q] supresses the header info from the output.", "",
    "[/M] write missing files to seperate file.", "",
    "[/B] rename origional file as .BAK istead of deleting it."};

}  // namespace

const ToolInfo kDirsTool = {"VORLA-DIRS", "Vorla-Dirs Version 1.00   (07/22/93)",
                            "   Strip files not found in an .IDX from a DIR listing.", kHelp};

namespace {

constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";

// A word that begins with "@" names a list of names.
struct Argument {
  std::string name;
  bool isList = false;
};

Argument takeArgument(CommandLine& line) {
  Argument arg;
  arg.name = nextWord(line);
  if (!arg.name.empty() && arg.name[0] == '@') {
    arg.isList = true;
    arg.name.erase(0, 1);
  }
  return arg;
}

// The names of a list, in order; empty items (blank lines) name nothing.
// The names are data: each stays on the drives.
bool readNameList(Host& host, const std::string& listName,
                  std::vector<std::string>* names, SystemError* err) {
  std::string bytes;
  if (!readFileBytes(host, listName, &bytes, err)) return false;
  ItemReader reader(bytes);
  while (!reader.atEnd()) {
    std::string item = reader.nextItem();
    if (!item.empty()) names->push_back(dataFileName(host, item));
  }
  return true;
}

// Stripping an index or a list as a listing would destroy it.
const char* protectedInput(Host& host, const std::string& listing,
                           const std::vector<std::string>& indexes,
                           const Argument& index, const Argument& listings) {
  for (const std::string& searched : indexes)
    if (sameFile(host, listing, searched)) return "it is one of the indexes";
  for (const Argument* list : {&index, &listings})
    if (list->isList && sameFile(host, listing, list->name)) return "it is one of the lists";
  return nullptr;
}

}  // namespace

int runDirs(Host& host, const std::string& tail) {
  if (host.console().stdoutIsTerminal()) host.console().writeOut(kClearScreen);
  CommandLine line = startTool(host, kDirsTool, tail).line;
  StripOptions options;
  options.writeMissing = removeSwitch(line, "/M") != 0;
  options.keepBackup = removeSwitch(line, "/B") != 0;
  Argument index = takeArgument(line);
  Argument listing = takeArgument(line);

  if (index.name.empty() || listing.name.empty()) {
    if (index.name.empty()) host.printLine("VORLA-DIRS - No Index File Specified!");
    if (listing.name.empty()) host.printLine("VORLA-DIRS - No Dir File Specified!");
    return showHelp(host, kDirsTool);
  }
  std::string indexTested =
      index.isList ? index.name : addDefaultExtension(index.name, "IDX");
  Failure failure = findInput(host, indexTested);
  if (!failure.failed()) failure = findInput(host, listing.name);
  if (failure.failed()) return reportFailure(host, kDirsTool, failure);

  // Every index is read before any listing is touched: an index that
  // exists but cannot be read would make the run strip lines it holds.
  SystemError err;
  std::vector<std::string> indexNames;
  if (!index.isList) {
    indexNames.push_back(index.name);
  } else if (!readNameList(host, index.name, &indexNames, &err)) {
    return reportFailure(host, kDirsTool, Failure::of("read", index.name, err));
  }
  HeldNames held;
  std::vector<std::string> searched;
  for (const std::string& name : indexNames) {
    std::string indexName;
    failure = Failure::none();
    if (addIndexByName(host, name, &held, &indexName, &failure)) {
      searched.push_back(indexName);
    } else if (failure.failed()) {
      return reportFailure(host, kDirsTool, failure);
    } else if (!index.isList) {  // an index of a list contributes nothing
      return reportFailure(host, kDirsTool, notFound(host, indexName));
    }
  }
  held.seal();

  std::vector<std::string> listingNames;
  if (!listing.isList) {
    listingNames.push_back(listing.name);
  } else if (!readNameList(host, listing.name, &listingNames, &err)) {
    return reportFailure(host, kDirsTool, Failure::of("read", listing.name, err));
  }
  int status = kExitOk;
  for (const std::string& name : listingNames) {
    host.printLine("Dir File: " + name);
    if (const char* why = protectedInput(host, name, searched, index, listing))
      failure = Failure::of("strip", name, why);
    else
      failure = stripListingFile(host, name, options, held);
    if (failure.failed()) status = reportFailure(host, kDirsTool, failure);
  }
  return status;
}

}  // namespace vorla
