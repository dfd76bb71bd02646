#include "dirs/listing_stripper.h"

#include <memory>

#include "core/command_line.h"
#include "core/text_file.h"
#include "dirs/dir_listing.h"
#include "core/tool_frame.h"
#include "platform/dos_files.h"

namespace vorla {

StrippedListing stripListing(std::string_view bytes, const HeldNames& held) {
  StrippedListing out;
  bool keep = true;
  for (const std::string& line : splitTextLines(bytes)) {
    std::string* to = &out.kept;
    switch (classifyLine(line)) {
      case LineKind::kContinuationLine:
        if (!keep) to = &out.missing;
        break;
      case LineKind::kFileLine:
        keep = held.holds(fileLineKey(line));
        if (!keep) to = &out.missing;
        break;
      case LineKind::kBlankLine:
      case LineKind::kOtherLine:
        break;
    }
    to->append(line).append("\r\n");
  }
  return out;
}

Failure stripListingFile(Host& host, const std::string& name,
                         const StripOptions& options, const HeldNames& held) {
  if (!openForReadingTest(host, name)) return notFound(host, name);
  // A listing that its own working name reaches is refused as well, though
  // the stripped listing is built under a temporary name of its own.
  struct Derived {
    bool used;
    const char* extension;
    const char* what;
  };
  const Derived derived[] = {{true, "$$$", "working"},
                             {options.writeMissing, "DEL", "missing-files"},
                             {options.keepBackup, "BAK", "backup"}};
  for (const Derived& d : derived) {
    std::string other = addDefaultExtension(name, d.extension);
    if (d.used && sameFile(host, name, other)) {
      return Failure::of("strip", name,
                         std::string("its ") + d.what + " name " + other +
                             " is the listing itself");
    }
  }

  // A read-only listing is left as it is: the rename would not ask.
  std::string bytes, err;
  if (!openFile(host, name, OpenMode::kReadWrite, &err))
    return Failure::of("write", name, err);
  if (!readFileBytes(host, name, &bytes, &err)) return Failure::of("read", name, err);
  StrippedListing result = stripListing(bytes, held);

  // Written in full before anything is renamed; the listing is replaced
  // last, so a failure never loses its dropped lines or its backup.
  struct Step {
    std::string name;
    const std::string* bytes;
    std::unique_ptr<ReplacementFile> file;
  };
  std::vector<Step> steps;
  if (options.keepBackup) steps.push_back({addDefaultExtension(name, "BAK"), &bytes, nullptr});
  if (options.writeMissing)
    steps.push_back({addDefaultExtension(name, "DEL"), &result.missing, nullptr});
  steps.push_back({name, &result.kept, nullptr});

  for (Step& step : steps) {
    step.file = std::make_unique<ReplacementFile>(host);
    const std::string& text = *step.bytes;
    if (!step.file->begin(step.name, &err) ||
        (!text.empty() && !step.file->file().writeAt(0, text.data(), text.size(), &err)))
      return Failure::of("write", step.name, err);
  }
  for (Step& step : steps) {
    if (!step.file->commit(&err)) return Failure::of("replace", step.name, err);
  }
  // The listing is stripped through a name of our own, so a working file
  // of its name left by an earlier run or tool would stay; a stripped
  // listing has none.
  std::string working = addDefaultExtension(name, "$$$"), workingPath;
  if (resolveName(host, working, &workingPath, &err) &&
      host.fs().kindOf(workingPath) == EntryKind::kFile &&
      !host.fs().remove(workingPath, &err))
    return Failure::of("delete", working, err);
  return Failure::none();
}

}  // namespace vorla
