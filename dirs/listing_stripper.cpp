#include "dirs/listing_stripper.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <iterator>
#include <optional>

#include "core/command_line.h"
#include "core/text_file.h"
#include "dirs/dir_listing.h"
#include "core/tool_frame.h"
#include "platform/buffered_io.h"
#include "platform/dos_files.h"

namespace vorla {

bool ListingFilter::keeps(std::string_view line, const HeldNames& held) {
  LineKind kind = classifyLine(line);
  return keeps(kind, kind == LineKind::kFileLine ? nameKey(fileLineKey(line)) : NameKey{}, held);
}

bool ListingFilter::keeps(LineKind kind, NameKey key, const HeldNames& held) {
  switch (kind) {
    case LineKind::kContinuationLine:
      return keep_;
    case LineKind::kFileLine:
      keep_ = held.holds(key);
      return keep_;
    case LineKind::kBlankLine:
    case LineKind::kOtherLine:
      break;
  }
  return true;
}

StrippedListing stripListing(std::string_view bytes, const HeldNames& held) {
  StrippedListing out;
  ListingFilter filter;
  for (const std::string& line : splitTextLines(bytes)) {
    std::string* to = filter.keeps(line, held) ? &out.kept : &out.missing;
    to->append(line).append("\r\n");
  }
  return out;
}

namespace {

// The size of the writers' buffers and of the blocks of lines handed to them.
constexpr size_t kWriteBlock = 1 << 16;

// One file written whole under a temporary name, through a buffer;
// commit() renames it over its final name.
struct PendingFile {
  explicit PendingFile(Host& host, ResolvedName name)
      : name(std::move(name)), file(host) {}
  bool begin(SystemError* err) {
    if (!file.begin(name, err)) return false;
    writer = std::make_unique<BufferedWriter>(file.file(), 0, kWriteBlock);
    return true;
  }
  bool finish(SystemError* err) {
    if (writer->flush()) return true;
    *err = writer->error();
    return false;
  }
  ResolvedName name;
  ReplacementFile file;
  std::unique_ptr<BufferedWriter> writer;
};

// Lines written with CR LF ends, gathered in blocks of the writer's size,
// which it writes as they are: its own buffer neither copies them nor
// grows. Lines that follow one another in the listing with a CR LF between
// them are copied as one run of its bytes.
class LineBlocks {
 public:
  explicit LineBlocks(BufferedWriter& to)
      : to_(to), block_(std::make_unique_for_overwrite<char[]>(kWriteBlock)) {}
  void add(std::string_view line) {
    if (start_ && line.data() == end_ + 2 && end_[0] == '\r' && end_[1] == '\n') {
      end_ = line.data() + line.size();
      return;
    }
    flush();
    start_ = line.data();
    end_ = start_ + line.size();
  }
  // Copies the run of lines held, before their bytes go.
  void flush() {
    if (!start_) return;
    put(start_, static_cast<size_t>(end_ - start_));
    put("\r\n", 2);
    start_ = end_ = nullptr;
  }
  // Hands the last block to the writer.
  void finish() {
    flush();
    if (used_ > 0) to_.write(block_.get(), used_);
    used_ = 0;
  }

 private:
  void put(const char* bytes, size_t n) {
    while (n > 0) {
      size_t piece = std::min(n, kWriteBlock - used_);
      memcpy(block_.get() + used_, bytes, piece);
      used_ += piece;
      bytes += piece;
      n -= piece;
      if (used_ == kWriteBlock) {
        to_.write(block_.get(), used_);
        used_ = 0;
      }
    }
  }
  BufferedWriter& to_;
  std::unique_ptr<char[]> block_;
  size_t used_ = 0;
  const char* start_ = nullptr;
  const char* end_ = nullptr;
};

// The backup is the listing byte for byte, whatever follows a Ctrl-Z.
bool copyBytes(File& from, BufferedWriter& to, SystemError* err) {
  std::vector<char> chunk(1 << 16);
  for (uint64_t at = 0;;) {
    size_t got = 0;
    if (!from.readAt(at, chunk.data(), chunk.size(), &got, err)) return false;
    to.write(chunk.data(), got);
    if (got < chunk.size()) return true;
    at += got;
  }
}

}  // namespace

Failure stripListingFile(Host& host, const std::string& name,
                         const StripOptions& options, const HeldNames& held) {
  // Looked up once for the tests and opens below.
  return stripListingFile(host, resolveDosName(host, name), options, held, nullptr);
}

Failure stripListingFile(Host& host, const ResolvedName& listingName,
                         const StripOptions& options, const HeldNames& held,
                         FolderListings* listings) {
  const std::string& name = listingName.name;
  if (!openForReadingTest(host, listingName)) return notFound(host, listingName);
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
  // Nothing is written yet, so the folders read here are still as listed;
  // each derived name is looked up once, for this test and its file.
  ResolvedName derivedNames[std::size(derived)];
  for (size_t k = 0; k < std::size(derived); ++k) {
    const Derived& d = derived[k];
    if (!d.used) continue;
    std::string other = addDefaultExtension(name, d.extension);
    derivedNames[k] = resolveDosName(host, other, listings);
    if (sameFile(host, listingName, derivedNames[k])) {
      return Failure::of("strip", name,
                         std::string("its ") + d.what + " name " + other +
                             " is the listing itself");
    }
  }

  // A read-only listing is left as it is: the rename would not ask.
  SystemError err;
  if (!openFile(host, listingName, OpenMode::kReadWrite, &err))
    return Failure::of("write", name, err);
  std::unique_ptr<File> listing = openFile(host, listingName, OpenMode::kRead, &err);
  if (!listing) return Failure::of("read", name, err);

  // Written in full before anything is renamed; the listing is replaced
  // last, so a failure never loses its dropped lines or its backup. The
  // listing is streamed line by line into its files.
  struct Step {
    std::unique_ptr<PendingFile> file;
  };
  std::vector<Step> steps;
  PendingFile* backup = nullptr;
  PendingFile* missing = nullptr;
  if (options.keepBackup)
    backup = steps.emplace_back(Step{std::make_unique<PendingFile>(host, derivedNames[2])}).file.get();
  if (options.writeMissing)
    missing = steps.emplace_back(Step{std::make_unique<PendingFile>(host, derivedNames[1])}).file.get();
  PendingFile* kept = steps.emplace_back(Step{std::make_unique<PendingFile>(host, listingName)}).file.get();

  for (Step& step : steps) {
    if (!step.file->begin(&err)) return Failure::of("write", step.file->name.name, err);
  }
  if (backup && !copyBytes(*listing, *backup->writer, &err))
    return Failure::of("read", name, err);
  TextLineReader reader(*listing);
  ListingFilter filter;
  std::vector<std::string_view> lines;
  LineBlocks keptLines(*kept->writer);
  std::optional<LineBlocks> missingLines;
  if (missing) missingLines.emplace(*missing->writer);
  // A buffer's lines are classified first; then, as each file line is
  // looked up, the bucket of the one some file lines ahead is fetched, so
  // that the lookups wait for memory together rather than one by one.
  constexpr size_t kAhead = 16;
  std::vector<LineKind> kinds;
  std::vector<NameKey> fileKeys;
  while (reader.nextLines(&lines)) {
    kinds.resize(lines.size());
    // Each key is written where it stays, not copied there.
    fileKeys.resize(lines.size() + 1);
    size_t files = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
      kinds[k] = classifyLine(lines[k], &fileKeys[files]);
      if (kinds[k] == LineKind::kFileLine) ++files;
    }
    for (size_t f = 0; f < kAhead && f < files; ++f) held.prefetch(fileKeys[f]);
    size_t file = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
      NameKey key;
      if (kinds[k] == LineKind::kFileLine) {
        if (file + kAhead < files) held.prefetch(fileKeys[file + kAhead]);
        key = fileKeys[file++];
      }
      if (filter.keeps(kinds[k], key, held))
        keptLines.add(lines[k]);
      else if (missingLines)
        missingLines->add(lines[k]);
    }
    // The lines are the reader's until its next call.
    keptLines.flush();
    if (missingLines) missingLines->flush();
  }
  if (!reader.ok()) return Failure::of("read", name, reader.error());
  keptLines.finish();
  if (missingLines) missingLines->finish();
  for (Step& step : steps) {
    if (!step.file->finish(&err)) return Failure::of("write", step.file->name.name, err);
  }
  for (Step& step : steps) {
    if (!step.file->file.commit(&err)) return Failure::of("replace", step.file->name.name, err);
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
