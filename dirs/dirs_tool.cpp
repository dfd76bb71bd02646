#include "dirs/dirs_tool.h"

#include "core/command_line.h"
#include "core/text_file.h"
#include "dirs/listing_stripper.h"
#include "platform/buffered_io.h"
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
bool readNameList(Host& host, const ResolvedName& list,
                  std::vector<std::string>* names, SystemError* err) {
  std::string bytes;
  std::unique_ptr<File> file = openFile(host, list, OpenMode::kRead, err);
  if (!file || !readWholeFile(*file, &bytes, err)) return false;
  ItemReader reader(bytes);
  while (!reader.atEnd()) {
    std::string item = reader.nextItem();
    if (!item.empty()) names->push_back(dataFileName(host, item));
  }
  return true;
}

// Whether a listing is that file: by the files' identities when the host
// has them for both, which is sameFile's answer for two files that exist.
bool isFile(Host& host, const ResolvedName& listing, bool listingKnown,
            const FileId& listingId, const ResolvedName& other) {
  FileId otherId;
  if (listingKnown && other.resolved && host.fs().fileId(other.path, &otherId)) return listingId == otherId;
  return sameFile(host, listing, other);
}

// Stripping an index or a list as a listing would destroy it.
const char* protectedInput(Host& host, const ResolvedName& listing,
                           const std::vector<ResolvedName>& indexes,
                           const ResolvedName* lists[2]) {
  FileId id;
  bool known = listing.resolved && host.fs().fileId(listing.path, &id);
  for (const ResolvedName& searched : indexes)
    if (isFile(host, listing, known, id, searched)) return "it is one of the indexes";
  for (int k = 0; k < 2; ++k)
    if (lists[k] && isFile(host, listing, known, id, *lists[k])) return "it is one of the lists";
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
  // Until the first listing is written, every name is looked up through
  // one set of folder listings: each folder is read once.
  FolderListings listings;
  std::string indexTested =
      index.isList ? index.name : addDefaultExtension(index.name, "IDX");
  ResolvedName indexFound = resolveDosName(host, indexTested, &listings);
  Failure failure = findInput(host, indexFound);
  ResolvedName listingFound;
  if (!failure.failed()) {
    listingFound = resolveDosName(host, listing.name, &listings);
    failure = findInput(host, listingFound);
  }
  if (failure.failed()) return reportFailure(host, kDirsTool, failure);

  // Every index is read before any listing is touched: an index that
  // exists but cannot be read would make the run strip lines it holds.
  SystemError err;
  std::vector<std::string> indexNames;
  if (!index.isList) {
    indexNames.push_back(index.name);
  } else if (!readNameList(host, indexFound, &indexNames, &err)) {
    return reportFailure(host, kDirsTool, Failure::of("read", index.name, err));
  }
  // The table of names is sized once, from the counts in the headers.
  // The first indexes stay open from their header to their names; a list
  // longer than that leaves the rest to be opened again, so it never runs
  // out of open files.
  constexpr size_t kOpenAhead = 64;
  std::vector<OpenedIndex> indexFiles;
  size_t names = 0;
  for (const std::string& name : indexNames) {
    ResolvedName found = indexFileName(host, name, &listings);
    if (indexFiles.size() < kOpenAhead) {
      indexFiles.push_back(openIndexFile(host, std::move(found)));
      names += indexFiles.back().names();
    } else {
      names += namesInIndexFile(host, found);
      indexFiles.emplace_back().name = std::move(found);
    }
  }
  HeldNames held;
  held.reserve(names);
  std::vector<ResolvedName> searched;
  for (size_t k = 0; k < indexFiles.size(); ++k) {
    ResolvedName& indexName = indexFiles[k].name;
    failure = Failure::none();
    bool added = k < kOpenAhead ? addIndexFile(&indexFiles[k], &held, &failure)
                                : addIndexFile(host, indexName, &held, &failure);
    if (added) {
      searched.push_back(std::move(indexName));
    } else if (failure.failed()) {
      return reportFailure(host, kDirsTool, failure);
    } else if (!index.isList) {  // an index of a list contributes nothing
      return reportFailure(host, kDirsTool, notFound(host, indexName.name));
    }
  }

  std::vector<std::string> listingNames;
  if (!listing.isList) {
    listingNames.push_back(listing.name);
  } else if (!readNameList(host, listingFound, &listingNames, &err)) {
    return reportFailure(host, kDirsTool, Failure::of("read", listing.name, err));
  }
  const ResolvedName* lists[2] = {index.isList ? &indexFound : nullptr,
                                  listing.isList ? &listingFound : nullptr};
  int status = kExitOk;
  for (const std::string& name : listingNames) {
    host.printLine("Dir File: " + name);
    ResolvedName found = resolveDosName(host, name, &listings);
    if (const char* why = protectedInput(host, found, searched, lists)) {
      failure = Failure::of("strip", name, why);
    } else {
      failure = stripListingFile(host, found, options, held, &listings);
      // The folders are as they were only until a listing is written.
      listings.byFolder.clear();
    }
    if (failure.failed()) status = reportFailure(host, kDirsTool, failure);
  }
  return status;
}

}  // namespace vorla
