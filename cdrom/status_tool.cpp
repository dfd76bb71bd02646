#include "cdrom/status_tool.h"

#include "cdrom/cdrom_config.h"
#include "core/command_line.h"
#include "core/text_file.h"
#include "platform/buffered_io.h"
#include "platform/dos_files.h"

namespace vorla {

namespace {

constexpr std::string_view kToken = "@CDROM@";
constexpr int32_t kEveryDisc = -1;

constexpr std::string_view kHelp[] = {
    "VORLA-TEST - no configuration file specified!", "",
    "Syntax: VORLA-TEST ConfigFile OutputFile [CD-ROM] [/Q]", "",
    "Where: ConfigFile = Drive:\\Path\\FileName of the configuration file.",
    "       OutputFile = Drive:\\Path\\Filename of the output text file",
    "       CD-ROM     = CD-ROM # to check for (0 = ALL Online CD-Rom's)", "",
    "[/Q] supresses the header info from the output.", ""};

// The page of one disc: the template chosen by the probe, each line's first
// token replaced by the disc's name. A template that cannot be read leaves
// the page empty.
Failure writeDiscPage(Host& host, DiscList& discs, int32_t discNumber,
                      const CdromConfig& config, BufferedWriter& out) {
  discs.skipLines(discNumber - 1);
  DiscRecord record = discs.next();
  FolderListings listings;
  int h = findDiscDrive(host, discs.driveLetters(), record.probePath, &listings);
  const std::string& templateName =
      h > 0 ? config.onlineTemplatePath : config.offlineTemplatePath;
  std::string bytes;
  SystemError err;
  if (!readFileBytes(host, dataFileName(host, templateName), &bytes, &err))
    return Failure::of("open", templateName, err);
  for (const std::string& line : splitTextLines(bytes)) {
    std::string filled = fillTemplateLine(line, record.discName) + "\r\n";
    out.write(filled.data(), filled.size());
  }
  return Failure::none();
}

void writeDiscLines(Host& host, DiscList& discs, int32_t discNumber,
                    BufferedWriter& out) {
  FolderListings listings;
  for (int i = 1; i <= discs.count(); ++i) {
    DiscRecord record = discs.next();
    int h = findDiscDrive(host, discs.driveLetters(), record.probePath, &listings);
    std::string text;
    if (h > 0) {
      text = record.discName + " is OnLine in Drive " +
             discs.driveLetters()[static_cast<size_t>(h - 1)] + ":\r\n";
    } else if (discNumber < 0) {
      text = record.discName + " is OffLine.\r\n";
    }
    out.write(text.data(), text.size());
  }
}

}  // namespace

const ToolInfo kStatusTool = {"VORLA-TEST", "Vorla-Test Version 1.00   (07/03/93)",
                            "   Report CD-Rom ONLINE/OFFLINE Status to Users", kHelp};

std::string fillTemplateLine(std::string_view line, std::string_view discName) {
  std::string filled(line);
  size_t at = filled.find(kToken);
  if (at != std::string::npos) filled.replace(at, kToken.size(), discName);
  return filled;
}

int runStatus(Host& host, const std::string& tail) {
  CommandLine line = startTool(host, kStatusTool, tail).line;
  std::string configName;
  bool named = takeFileName(line, "CFG", &configName);
  std::string outputName = nextWord(line);
  std::string numberWord = nextWord(line);
  int32_t discNumber =
      numberWord.empty() ? kEveryDisc : static_cast<int16_t>(numericValue(numberWord));

  if (!named) return showHelp(host, kStatusTool);
  if (outputName.empty()) {
    reportFailure(host, kStatusTool,
                  Failure::of("write", "the status page", "no output file named"));
    return kExitUsage;
  }
  // Nothing is written until the page is begun: the folders of the names
  // read before it are read once.
  FolderListings listings;
  CdromConfig config;
  std::string listBytes;
  if (Failure f = loadConfigAndDiscList(host, configName, &config, &listBytes, &listings);
      f.failed())
    return reportFailure(host, kStatusTool, f);
  DiscList discs(std::move(listBytes));

  // A page written over one of the files it is made from would destroy it.
  // The page's name is looked up once for the comparisons and the writing.
  ResolvedName output = resolveDosName(host, outputName, &listings);
  const std::pair<std::string, const char*> inputs[] = {
      {configName, "the configuration file"},
      {dataFileName(host, config.discListPath), "the disc list"},
      {dataFileName(host, config.onlineTemplatePath), "a template"},
      {dataFileName(host, config.offlineTemplatePath), "a template"}};
  for (const auto& [name, what] : inputs) {
    if (!name.empty() && sameFile(host, output, resolveDosName(host, name, &listings))) {
      return reportFailure(host, kStatusTool,
                           Failure::of("write", outputName, std::string("it is ") + what));
    }
  }

  // The page is built under a temporary name, so callers never see half of
  // it and a failed run leaves the last good page in place.
  ReplacementFile page(host);
  SystemError err;
  if (!page.begin(output, &err))
    return reportFailure(host, kStatusTool, Failure::of("create", outputName, err));
  int status = kExitOk;
  {
    BufferedWriter out(page.file(), 0);
    if (discNumber > 0) {
      Failure failure = writeDiscPage(host, discs, discNumber, config, out);
      if (failure.failed()) status = reportFailure(host, kStatusTool, failure);
    } else {
      writeDiscLines(host, discs, discNumber, out);
    }
    if (!out.flush()) {
      reportFailure(host, kStatusTool, Failure::of("write", outputName, out.error()));
      page.abandon();
      return kExitFailure;
    }
  }
  if (!page.commit(&err))
    return reportFailure(host, kStatusTool, Failure::of("write", outputName, err));
  host.endLine();
  return status;
}

}  // namespace vorla
