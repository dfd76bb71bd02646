// Tag menu items 5 and 6: tagging the entries that a file list or a
// VORLA-DUPS report names. A file list holds one file per line, as a full
// path (drive and directory exactly as the index holds them, then the
// name) or as a bare name or filespec; blank lines name nothing. Of a
// report only the labelled lines of a two-index run whose label is the
// edited index's file name count.
#include "edit/tag_imports.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/console_format.h"
#include "core/file_mask.h"
#include "core/report_line.h"
#include "core/text_file.h"
#include "core/tool_frame.h"
#include "edit/edit_field.h"
#include "edit/keys.h"
#include "edit/tagging.h"
#include "platform/dos_files.h"

namespace vorla {
namespace {

uint64_t load64(const char* p) {
  uint64_t v;
  memcpy(&v, p, sizeof v);
  return v;
}

// A text of eight bytes or more as words, the last one overlapping the one
// before: no call, no byte loop.
template <class Word>
void forEachWord(std::string_view text, Word&& word) {
  size_t at = 0;
  for (; at + 8 < text.size(); at += 8) word(load64(text.data() + at));
  word(load64(text.data() + text.size() - 8));
}

bool sameBytes(const char* a, std::string_view b) {
  if (b.size() < 8) return b.empty() || memcmp(a, b.data(), b.size()) == 0;
  uint64_t differ = 0;
  size_t at = 0;
  for (; at + 8 < b.size(); at += 8) differ |= load64(a + at) ^ load64(b.data() + at);
  size_t last = b.size() - 8;
  return (differ | (load64(a + last) ^ load64(b.data() + last))) == 0;
}

}  // namespace

// Eight bytes at a step: a path is some twenty characters, and a line's
// path is hashed once.
uint32_t ImportLookup::hashOf(std::string_view path) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  // Each step folds the product's high half back: a product's low bits see
  // only the low bits of what was multiplied.
  auto step = [](uint64_t h, uint64_t word) {
    h = (h ^ word) * kMul;
    return h ^ (h >> 32);
  };
  uint64_t h = path.size();
  if (path.size() >= 8) {
    forEachWord(path, [&](uint64_t word) { h = step(h, word); });
  } else {
    uint64_t word = 0;
    // An empty view may have no bytes at all to point at.
    if (!path.empty()) memcpy(&word, path.data(), path.size());
    h = step(h, word);
  }
  return static_cast<uint32_t>(step(h, 0));
}

ImportLookup::ImportLookup(const EditorState& state, File& index)
    : records_(index),
      paths_(state.model.paths),
      label_(state.model.indexBase + state.model.indexExt) {
  // The path table does not change during an import.
  size_t size = 1;
  while (size < 2 * paths_.size()) size *= 2;
  slots_.assign(size, Slot{});
  lengths_.resize(paths_.size());
  for (size_t n = 0; n < paths_.size(); ++n) {
    std::string_view text = pathView(paths_[n]);
    lengths_[n] = static_cast<uint8_t>(text.size());
    uint32_t hash = hashOf(text);
    for (size_t at = hash & (size - 1);; at = (at + 1) & (size - 1)) {
      Slot& slot = slots_[at];
      if (slot.pathNo < 0) {
        slot = {hash, static_cast<int32_t>(n)};
        break;
      }
      if (slot.hash == hash && sameText(slot.pathNo, text)) break;  // the first wins
    }
  }
}

bool ImportLookup::sameText(int32_t pathNo, std::string_view text) const {
  size_t n = static_cast<size_t>(pathNo);
  return lengths_[n] == text.size() &&
         sameBytes(reinterpret_cast<const char*>(paths_[n].bytes.data()), text);
}

int32_t ImportLookup::findPath(std::string_view path) const {
  return findPath(path, hashOf(path));
}

int32_t ImportLookup::findPath(std::string_view path, uint32_t hash) const {
  size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask; slots_[at].pathNo >= 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hash == hash && sameText(slot.pathNo, path)) return slot.pathNo;
  }
  return -1;
}

void ImportLookup::touch(const std::vector<uint32_t>& hashes) {
  // Loads summed in a register, so that no load waits for another: the
  // slots first, then the texts they name, the slots come in by then. (A
  // prefetch instruction is dropped when too many are in flight.)
  unsigned sum = 0;
  size_t mask = slots_.size() - 1;
  for (uint32_t hash : hashes) sum += slots_[hash & mask].hash;
  for (uint32_t hash : hashes) {
    // The slot of the same hash, as findPath will probe for it.
    size_t at = hash & mask;
    while (slots_[at].pathNo >= 0 && slots_[at].hash != hash) at = (at + 1) & mask;
    const Slot& slot = slots_[at];
    if (slot.pathNo < 0) continue;
    size_t n = static_cast<size_t>(slot.pathNo);
    const uint8_t* text = paths_[n].bytes.data();
    sum += text[0] + text[lengths_[n] > 0 ? lengths_[n] - 1 : 0];
  }
  touched_ += sum;
}

namespace {

// What one line names: nothing, a filespec for every path, or a name in
// the path of the given text (and its hash).
struct NamedFile {
  enum Kind { kNothing, kAnyPath, kInPath } kind = kNothing;
  std::string_view name, path;
  uint32_t hash = 0;
};

// Each written in place into *named, which starts as nothing: a returned
// entry would be copied once more, through memory.
void fileListEntry(std::string_view line, NamedFile* named) {
  // An empty filespec would match every entry: a blank line names no file.
  if (paddingTrimmed(line).empty()) return;
  size_t slash = line.rfind('\\');
  if (slash == std::string_view::npos) {
    named->kind = NamedFile::kAnyPath;
    named->name = line;
    return;
  }
  named->kind = NamedFile::kInPath;
  named->path = paddingTrimmed(line.substr(0, slash + 1));
  named->name = paddingTrimmed(line.substr(slash + 1, 12));
  named->hash = ImportLookup::hashOf(named->path);
}

void reportEntry(const ImportLookup& lookup, std::string_view line, NamedFile* named) {
  // The label is the name VORLA-DUPS was given, which seldom carries the
  // drive and folder the editor was started with: the file name decides.
  ReportLineViews fields;
  if (!readLabelledLine(line, &fields) || fields.label != lookup.label()) return;
  named->kind = NamedFile::kInPath;
  named->name = fields.name;
  named->path = fields.path;
  named->hash = ImportLookup::hashOf(fields.path);
}

// False when the index cannot be read (*failure says why).
bool tagNamed(Editor& editor, ImportLookup& lookup, const NamedFile& named, TagBatch& batch,
              Failure* failure) {
  int32_t pathNo = kAnyPath;
  switch (named.kind) {
    case NamedFile::kNothing:
      return true;
    case NamedFile::kAnyPath:
      break;
    case NamedFile::kInPath:
      // A path the index does not hold tags nothing.
      pathNo = lookup.findPath(named.path, named.hash);
      if (pathNo < 0) return true;
      break;
  }
  // Most lines name one file: packed in place and looked up without
  // tagMatching's strings. A mask goes the general way, its counts in step.
  MaskChars mask = packMaskChars(named.name);
  if (mask.wild) {
    batch.flush();
    *failure = tagMatching(editor, lookup.records(), named.name, pathNo, &lookup.title);
    return !failure->failed();
  }
  lookup.title.assign(mask.display, sizeof mask.display);
  return tagExactName(editor, lookup.records(), mask.packed, pathNo, batch, failure);
}

}  // namespace

Failure tagFileListLine(Editor& editor, ImportLookup& lookup, std::string_view line) {
  TagBatch batch(editor.state.model);
  Failure failure;
  NamedFile named;
  fileListEntry(line, &named);
  tagNamed(editor, lookup, named, batch, &failure);
  return failure;
}

Failure tagReportLine(Editor& editor, ImportLookup& lookup, std::string_view line) {
  TagBatch batch(editor.state.model);
  Failure failure;
  NamedFile named;
  reportEntry(lookup, line, &named);
  tagNamed(editor, lookup, named, batch, &failure);
  return failure;
}

Failure runImport(Editor& editor, File& index, ImportKind kind) {
  EditorState& state = editor.state;
  Screen& screen = editor.screen;
  std::string name;
  for (;;) {
    screen.printAt(9, 1, "Enter FileName: ", kLightGreen);
    FieldResult field =
        editField(screen, state.typed.importName, 60, 9, 17, kPromptKeys, kPromptKeys, true);
    state.typed.importName = field.value;
    if (field.lastKey == kKeyEsc) return {};
    name = trimPadding(field.value);
    if (openForReadingTest(editor.host, name)) break;
    screen.printAt(11, 1, "File Not Found!", kLightRed);
    if (screen.readKey() == kKeyEsc) return {};
    screen.printAt(11, 1, std::string(15, ' '), kKeepColour);
  }

  SystemError err;
  std::unique_ptr<File> file = openFile(editor.host, name, OpenMode::kRead, &err);
  if (!file) return Failure::of("read", name, err);
  ImportLookup lookup(state, index);
  TagBatch tags(state.model);
  TextLineReader lines(*file);
  std::vector<std::string_view> batch;
  // The title of the last name looked up goes on the screen whenever the
  // screen is shown, and at the end.
  auto showTitle = [&] {
    if (!lookup.title.empty()) showMatchingTitle(screen, lookup.title);
    lookup.title.clear();
  };
  // The lines are read a run at a time and their paths' slots touched
  // before any is looked up: the misses of the cache overlap. A run's
  // texts (two cache lines a path) stay within the first-level cache.
  constexpr size_t kRun = 64;
  std::vector<NamedFile> named;
  std::vector<uint32_t> hashes;
  named.reserve(kRun);
  hashes.reserve(kRun);
  bool stopped = false;
  Failure failure;
  while (!stopped && lines.nextLines(&batch)) {
    for (size_t from = 0; !stopped && from < batch.size(); from += kRun) {
      named.clear();
      hashes.clear();
      for (size_t n = from; n < std::min(batch.size(), from + kRun); ++n) {
        NamedFile& entry = named.emplace_back();
        if (kind == ImportKind::kDupsReport)
          reportEntry(lookup, batch[n], &entry);
        else
          fileListEntry(batch[n], &entry);
        if (entry.kind == NamedFile::kInPath) hashes.push_back(entry.hash);
      }
      lookup.touch(hashes);
      for (const NamedFile& entry : named) {
        if (!tagNamed(editor, lookup, entry, tags, &failure)) {
          showTitle();
          return failure;
        }
        if (screen.pollKeyEachLine(showTitle) == kKeyEsc) {
          stopped = true;
          break;
        }
      }
    }
  }
  showTitle();
  if (!lines.ok()) return Failure::of("read", name, lines.error());
  return {};
}

}  // namespace vorla
