// Main menu item 2: ten entries of the index at a time, read by position
// from the open file, the name on the current line always open for
// editing and written back in place, tags, path moves and the tag menu.
#include "edit/file_list.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/console_format.h"
#include "core/dos_name.h"
#include "core/index_file.h"
#include "edit/cp437.h"
#include "edit/edit_field.h"
#include "edit/editor_frame.h"
#include "edit/keys.h"
#include "edit/list_navigation.h"
#include "edit/tagging.h"
#include "platform/dos_files.h"

namespace vorla {
namespace {

constexpr int kFirstListRow = 8;
constexpr int kMessageRow = 18;
constexpr int kTagColumn = 6;
constexpr int kNameColumn = 8;
constexpr int kNameWidth = 12;
constexpr int kPathColumn = 22;
constexpr int kPathShown = 58;  // to column 79

struct MenuItem {
  int row;
  const char* text;
};
constexpr MenuItem kTagMenu[] = {
    {7, " 1. Tag Duplicates"},        {9, " 2. Tag Duplicates by IDX"},
    {11, " 3. Tag by FileSpec Match"}, {13, " 4. Tag by Path Number"},
    {15, " 5. Tag by FileList Import"}, {17, " 6. Tag by Dups Report Import"},
};

// The tag menu's keys: an item by its digit or function key, or one of
// the two match options.
enum class TagMenuKey { kNone, kItem1, kItem2, kItem3, kItem4, kItem5, kItem6,
                        kToggleCloseMatch, kToggleTagFirst, kLeave };
constexpr KeyBinding<TagMenuKey> kTagMenuKeys[] = {
    {'1', TagMenuKey::kItem1},          {functionKey(1), TagMenuKey::kItem1},
    {'2', TagMenuKey::kItem2},          {functionKey(2), TagMenuKey::kItem2},
    {'3', TagMenuKey::kItem3},          {functionKey(3), TagMenuKey::kItem3},
    {'4', TagMenuKey::kItem4},          {functionKey(4), TagMenuKey::kItem4},
    {'5', TagMenuKey::kItem5},          {functionKey(5), TagMenuKey::kItem5},
    {'6', TagMenuKey::kItem6},          {functionKey(6), TagMenuKey::kItem6},
    {altLetter('C'), TagMenuKey::kToggleCloseMatch},
    {altLetter('T'), TagMenuKey::kToggleTagFirst},
    {kKeyEsc, TagMenuKey::kLeave},
};

// The file list's own keys; the navigation keys go to moveListPosition.
enum class ListKey { kNone, kNextTag, kPreviousTag, kTag, kRedraw, kPreviousPath, kNextPath,
                     kFlipAll, kClearAll, kTagMenu, kLeave };
constexpr KeyBinding<ListKey> kFileListKeys[] = {
    {kKeyTab, ListKey::kNextTag},          {kKeyShiftTab, ListKey::kPreviousTag},
    {functionKey(2), ListKey::kTag},       {functionKey(3), ListKey::kRedraw},
    {functionKey(5), ListKey::kPreviousPath}, {functionKey(6), ListKey::kNextPath},
    {functionKey(7), ListKey::kFlipAll},   {functionKey(8), ListKey::kClearAll},
    {functionKey(10), ListKey::kTagMenu},  {kKeyEsc, ListKey::kLeave},
};

// The first `width` bytes of a path as shown, NUL bytes as blanks; blanks
// for a path number the table does not hold.
std::string shownPath(const EditorState& state, uint16_t pathNumber, size_t width) {
  std::string text(width, ' ');
  if (const PathEntry* path = pathFor(state.model.paths, pathNumber))
    for (size_t i = 0; i < width && i < path->bytes.size(); ++i)
      if (path->bytes[i] != 0) text[i] = static_cast<char>(path->bytes[i]);
  return text;
}

// A value as the editing field starts with it, its empty places blank:
// upper case, trailing blanks and control characters dropped.
std::string asFieldShows(const std::string& value, int width) {
  size_t end = value.size();
  while (end > 0 && (static_cast<unsigned char>(value[end - 1]) <= ' ' || value[end - 1] == 127))
    --end;
  std::string text = value.substr(0, std::min<size_t>(end, width));
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  text.resize(width, ' ');
  return text;
}

class FileListScreen {
 public:
  explicit FileListScreen(Editor& editor)
      : editor_(editor), screen_(editor.screen), state_(editor.state) {}
  Failure run();

 private:
  Failure open();
  int32_t lastPos() const { return static_cast<int32_t>(entries_) - 1; }
  Failure drawPage(int32_t page);
  void drawTagMark(int line, uint32_t n);
  bool writeEntry(uint32_t n, const FileEntry& entry);
  void rename(int line, const std::string& editName);
  void moveToPath(int line, int delta);
  void nextTag(int direction);
  Failure flipAll();
  Failure tagMenu();
  // What the key does to the list; *leave when the list is left.
  Failure onKey(int& key, int line, bool* leave);

  Editor& editor_;
  Screen& screen_;
  EditorState& state_;
  std::unique_ptr<File> file_;
  bool writable_ = false;
  SystemError writeRefusal_;  // why the index did not open for writing
  uint32_t entries_ = 0;      // entries the file holds, at most fileCount
  std::array<FileEntry, kPageSize> page_{};  // the entries on the screen
  int32_t listPos_ = 0;
  int32_t drawnPage_ = -1;
  bool messageShown_ = false;
};

Failure FileListScreen::open() {
  SystemError err;
  file_ = openFile(editor_.host, state_.model.indexName, OpenMode::kReadWrite, &err);
  writable_ = file_ != nullptr;
  if (!file_) {
    // A read-only index (a CD-ROM's) can still be browsed and tagged.
    writeRefusal_ = err;
    file_ = openFile(editor_.host, state_.model.indexName, OpenMode::kRead, &err);
    if (!file_) return Failure::of("open", state_.model.indexName, err);
  }
  uint64_t length = 0;
  if (!file_->size(&length, &err)) return Failure::of("read", state_.model.indexName, err);
  // A header that claims more entries than the file holds: the list ends
  // with the last whole entry.
  entries_ = recordsInFile(length, state_.model.fileCount);
  return {};
}

void FileListScreen::drawTagMark(int line, uint32_t n) {
  if (state_.model.tags.test(n))
    screen_.printAt(kFirstListRow + line, kTagColumn, std::string(1, cp437::kBlock) + " ",
                    kMagenta);
  else
    screen_.printAt(kFirstListRow + line, kTagColumn, ": ", kLightGrey);
}

Failure FileListScreen::drawPage(int32_t page) {
  uint32_t first = static_cast<uint32_t>(page) * kPageSize;
  std::vector<FileEntry> read;
  SystemError err;
  if (first < entries_ &&
      !readRecords(*file_, first, std::min<uint32_t>(kPageSize, entries_ - first), &read, &err)) {
    return Failure::of("read", state_.model.indexName, err);
  }
  for (int k = 0; k < kPageSize; ++k) {
    int row = kFirstListRow + k;
    if (static_cast<size_t>(k) < read.size()) {
      const FileEntry& entry = read[k];
      page_[k] = entry;
      screen_.printAt(row, 1, rightAligned(int64_t{first} + k + 1, 5), kYellow);
      drawTagMark(k, first + k);
      screen_.printAt(row, kNameColumn, toEditName(entry.name), kWhite);
      screen_.printAt(row, kPathColumn, shownPath(state_, entry.pathNumber, kPathShown),
                      kLightCyan);
    } else {
      page_[k] = FileEntry{};
      screen_.printAt(row, 1, std::string(kScreenColumns, ' '), kKeepColour);
    }
  }
  return {};
}

bool FileListScreen::writeEntry(uint32_t n, const FileEntry& entry) {
  SystemError err = writeRefusal_;
  if (writable_) {
    uint8_t bytes[kFileEntrySize];
    encodeFileEntry(entry, bytes);
    if (file_->writeAt(recordOffset(n), bytes, sizeof bytes, &err)) return true;
  }
  showFileFailure(editor_, "write", err.text);
  messageShown_ = true;
  return false;
}

// A changed name goes into the index at once. A tagged entry whose letter
// group changes takes its tag count along.
void FileListScreen::rename(int line, const std::string& editName) {
  FileEntry old = page_[line];
  FileEntry renamed = old;
  renamed.name = fromEditName(editName);
  int row = kFirstListRow + line;
  if (!writeEntry(listPos_, renamed)) {
    screen_.printAt(row, kNameColumn, toEditName(old.name), kWhite);
    return;
  }
  page_[line] = renamed;
  screen_.printAt(row, kNameColumn, toEditName(renamed.name), kWhite);
  if (state_.model.tags.test(listPos_) &&
      letterIndex(old.name[0]) != letterIndex(renamed.name[0])) {
    tagEntry(state_.model, old.name, signedPathNumber(old.pathNumber), listPos_,
             TagChange::kToggle);
    tagEntry(state_.model, renamed.name, signedPathNumber(renamed.pathNumber), listPos_,
             TagChange::kToggle);
  }
}

// F5 and F6: the entry to the previous or next path. A tagged entry takes
// its tag count along, so that the counts per path stay exact. A path
// number beyond the table (a damaged index) comes back into it.
void FileListScreen::moveToPath(int line, int delta) {
  if (state_.model.pathCount <= 0) return;
  FileEntry old = page_[line];
  int32_t from = signedPathNumber(old.pathNumber);
  int32_t to = std::clamp(from + delta, 0, state_.model.pathCount - 1);
  if (to == from) return;
  FileEntry moved = old;
  moved.pathNumber = static_cast<uint16_t>(to);
  if (!writeEntry(listPos_, moved)) return;
  page_[line] = moved;
  if (state_.model.tags.test(listPos_)) {
    tagEntry(state_.model, old.name, from, listPos_, TagChange::kToggle);
    tagEntry(state_.model, moved.name, to, listPos_, TagChange::kToggle);
  }
  screen_.printAt(kFirstListRow + line, kPathColumn,
                  shownPath(state_, moved.pathNumber, kPathShown), kLightCyan);
}

void FileListScreen::nextTag(int direction) {
  screen_.printAt(kMessageRow, 1, "Wait....", kWhite);
  screen_.show();
  for (int32_t n = listPos_ + direction; n >= 0 && n <= lastPos(); n += direction) {
    if (state_.model.tags.test(static_cast<uint32_t>(n))) {
      listPos_ = n;
      break;
    }
  }
  screen_.printAt(kMessageRow, 1, std::string(8, ' '), kKeepColour);
}

// F7: every entry the file holds, read one after another.
Failure FileListScreen::flipAll() {
  screen_.printAt(kMessageRow, 1, "Wait....", kWhite);
  screen_.show();
  RecordReader reader(*file_, 0);
  FileEntry entry;
  for (uint32_t n = 0; n < entries_ && reader.next(&entry); ++n)
    tagEntry(state_.model, entry.name, signedPathNumber(entry.pathNumber), n, TagChange::kToggle);
  drawnPage_ = -1;
  screen_.printAt(kMessageRow, 1, std::string(8, ' '), kKeepColour);
  if (!reader.ok()) return Failure::of("read", state_.model.indexName, reader.error());
  return {};
}

Failure FileListScreen::tagMenu() {
  screen_.clearBox(6, 1, 18, 80, kLightGrey);
  screen_.clearBox(23, 4, 24, 77, kLightGrey);
  screen_.printAt(24, 5,
                  "Alt-T=Toggle Tag First                          Alt-C=Toggle Close Match",
                  kLightGreen);
  for (;;) {
    for (const MenuItem& item : kTagMenu) screen_.printAt(item.row, 29, item.text, kWhite);
    TagMenuKey action = actionOf(kTagMenuKeys, screen_.readKey(), TagMenuKey::kNone);
    screen_.clearBox(6, 1, 18, 80, kLightGrey);
    switch (action) {
      case TagMenuKey::kToggleCloseMatch: state_.closeMatch = !state_.closeMatch; break;
      case TagMenuKey::kToggleTagFirst: state_.tagFirst = !state_.tagFirst; break;
      case TagMenuKey::kNone: screen_.beep(4096, 10); break;
      case TagMenuKey::kLeave: return {};
      default: return runTagOperation(editor_, static_cast<int>(action));  // kItem1 is 1
    }
    showMatchOptions(editor_);
  }
}

Failure FileListScreen::onKey(int& key, int line, bool* leave) {
  bool onEntry = entries_ != 0;
  switch (actionOf(kFileListKeys, key, ListKey::kNone)) {
    case ListKey::kNextTag: nextTag(1); break;
    case ListKey::kPreviousTag: nextTag(-1); break;
    case ListKey::kTag:
      if (onEntry) {
        const FileEntry& entry = page_[line];
        tagEntry(state_.model, entry.name, signedPathNumber(entry.pathNumber), listPos_,
                 TagChange::kToggle);
        drawTagMark(line, listPos_);
      }
      key = kKeyDown;  // and on to the next line
      break;
    case ListKey::kRedraw: drawnPage_ = -1; break;  // after the line-number box
    case ListKey::kPreviousPath:
      if (onEntry) moveToPath(line, -1);
      break;
    case ListKey::kNextPath:
      if (onEntry) moveToPath(line, 1);
      break;
    case ListKey::kFlipAll: return flipAll();
    case ListKey::kClearAll:
      resetTags(state_.model);
      drawnPage_ = -1;
      break;
    case ListKey::kTagMenu:
      if (Failure failure = tagMenu(); failure.failed()) return failure;
      screen_.clearBox(6, 1, 18, 80, kLightGrey);
      showFileListHeader(editor_);
      drawnPage_ = -1;
      break;
    case ListKey::kLeave: *leave = true; break;
    case ListKey::kNone: break;
  }
  return {};
}

Failure FileListScreen::run() {
  showFileListHeader(editor_);
  if (Failure failure = open(); failure.failed()) return failure;
  for (;;) {
    state_.taggedText = countText(state_.model.taggedCount, 6);
    showMatchOptions(editor_);
    screen_.printAt(23, 45, state_.taggedText, kYellow);
    int32_t page = listPos_ / kPageSize;
    if (page != drawnPage_) {
      if (Failure failure = drawPage(page); failure.failed()) return failure;
      drawnPage_ = page;
    }

    int line = listPos_ % kPageSize;
    int key;
    if (entries_ == 0) {
      key = screen_.readKey();
    } else {
      std::string oldName = toEditName(page_[line].name);
      FieldResult field = editField(screen_, oldName, kNameWidth, kFirstListRow + line,
                                    kNameColumn, kFileNameExitKeys, kFileNameAcceptKeys, false);
      key = field.lastKey;
      if (messageShown_) {
        screen_.clearBox(kMessageRow, 1, kMessageRow, kScreenColumns, kLightGrey);
        messageShown_ = false;
      }
      // Passing over a line writes nothing, not even a damaged name that
      // the field shows in its own form: only a typed change is written.
      if (keyInSet(key, kFileNameAcceptKeys) && field.value != asFieldShows(oldName, kNameWidth))
        rename(line, field.value);
    }

    bool leave = false;
    Failure failure = onKey(key, line, &leave);
    if (failure.failed() || leave) return failure;
    moveListPosition(editor_, key, lastPos(), listPos_);
  }
}

}  // namespace

std::string toEditName(const PackedName& packed) {
  std::string t(packed.begin(), packed.end());
  t += ' ';
  t.insert(8, 1, '.');
  t.pop_back();
  size_t blank = t.find(' ');
  if (blank != std::string::npos && blank < 8) {
    t.erase(blank, 8 - blank);
    t.resize(12, ' ');
  }
  return t;
}

PackedName fromEditName(const std::string& editName) {
  return packDosName(editName);
}

void showFileListHeader(Editor& editor) {
  Screen& screen = editor.screen;
  screen.clearBox(23, 4, 24, 77, kLightGrey);
  screen.printAt(6, 35, "Edit Files", kLightGreen);
  screen.printAt(23, 5,
                 "F3=Line Number                                              Tab=Next Tag",
                 kLightGreen);
  screen.printAt(23, 37, "Tagged:", kLightCyan);
  screen.printAt(24, 5,
                 "F2=Tag File     F7=Flip All Flags    F8=Clear All Flags     F10=Tag Menu",
                 kLightGreen);
}

void showFileFailure(Editor& editor, const std::string& action, const std::string& reason) {
  const EditorState& state = editor.state;
  std::string text =
      "Cannot " + action + " " + state.model.indexBase + state.model.indexExt + ": " + reason;
  text.resize(kScreenColumns, ' ');
  editor.screen.printAt(kMessageRow, 1, text, kLightRed);
}

Failure runFileList(Editor& editor) { return FileListScreen(editor).run(); }

}  // namespace vorla
