// What the editor's tests share: an editor on an index in memory (its
// screens on scripted keys, the tags read back with their counts), the
// whole program from its command line, a file system that counts the bytes
// read, and expected screen rows put together by column.
#ifndef VORLA_EDIT_EDITOR_TEST_FIXTURE_H_
#define VORLA_EDIT_EDITOR_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/index_format.h"
#include "edit/edit_tool.h"
#include "edit/editor_frame.h"
#include "edit/file_list.h"
#include "edit/keys.h"
#include "edit/path_list.h"
#include "edit/tagging.h"
#include "edit/writers.h"
#include "tests/fixtures.h"

namespace vorla {
namespace testing {

inline std::string rep(int n, const char* s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A row of 80 cells with each text (UTF-8) placed from its column, trailing
// blanks dropped, as rowText gives it.
inline std::string row(const std::vector<std::pair<int, std::string>>& pieces) {
  std::vector<std::string> cells(80, " ");
  for (const auto& [col, text] : pieces) {
    int at = col - 1;
    for (size_t i = 0; i < text.size() && at < 80;) {
      size_t n = 1;
      auto c = static_cast<unsigned char>(text[i]);
      if (c >= 0xF0) n = 4;
      else if (c >= 0xE0) n = 3;
      else if (c >= 0xC0) n = 2;
      cells[at++] = text.substr(i, n);
      i += n;
    }
  }
  while (!cells.empty() && cells.back() == " ") cells.pop_back();
  std::string out;
  for (const std::string& cell : cells) out += cell;
  return out;
}

// Reads through it are counted, byte by byte; with a limit, a read that
// would go beyond it fails as a failing disk would.
class CountingFileSystem : public FileSystem {
 public:
  explicit CountingFileSystem(FileSystem& inner) : inner_(inner) {}
  uint64_t bytesRead = 0;
  uint64_t readLimit = UINT64_MAX;

  std::unique_ptr<File> open(const std::string& path, OpenMode mode, SystemError* err) override {
    std::unique_ptr<File> file = inner_.open(path, mode, err);
    if (!file) return nullptr;
    return std::make_unique<CountingFile>(std::move(file), *this);
  }
  EntryKind kindOf(const std::string& path) override { return inner_.kindOf(path); }
  bool listDirectory(const std::string& path, std::vector<DirEntry>* entries,
                     SystemError* err) override {
    return inner_.listDirectory(path, entries, err);
  }
  bool remove(const std::string& path, SystemError* err) override {
    return inner_.remove(path, err);
  }
  bool rename(const std::string& from, const std::string& to, SystemError* err) override {
    return inner_.rename(from, to, err);
  }
  bool freeSpace(const std::string& folder, uint64_t* bytes, SystemError* err) override {
    return inner_.freeSpace(folder, bytes, err);
  }
  bool copyMode(const std::string& from, const std::string& to, SystemError* err) override {
    return inner_.copyMode(from, to, err);
  }
  bool sameFile(const std::string& a, const std::string& b) override {
    return inner_.sameFile(a, b);
  }

 private:
  class CountingFile : public File {
   public:
    CountingFile(std::unique_ptr<File> inner, CountingFileSystem& fs)
        : inner_(std::move(inner)), fs_(fs) {}
    bool readAt(uint64_t offset, void* buffer, size_t n, size_t* got,
                SystemError* err) override {
      if (fs_.bytesRead + n > fs_.readLimit) {
        *err = {EIO, "Input/output error"};
        return false;
      }
      bool ok = inner_->readAt(offset, buffer, n, got, err);
      if (ok) fs_.bytesRead += *got;
      return ok;
    }
    bool writeAt(uint64_t offset, const void* buffer, size_t n, SystemError* err) override {
      return inner_->writeAt(offset, buffer, n, err);
    }
    bool size(uint64_t* bytes, SystemError* err) override { return inner_->size(bytes, err); }
    bool sync(SystemError* err) override { return inner_->sync(err); }

   private:
    std::unique_ptr<File> inner_;
    CountingFileSystem& fs_;
  };
  FileSystem& inner_;
};

// An editor with an index loaded as the main menu loads it, its screens
// on scripted keys. With countReads the bytes read through it are counted.
struct EditorOnIndex {
  explicit EditorOnIndex(const std::string& indexBytes, const std::string& name = "MAIN.IDX",
                         bool countReads = false)
      : counting(countReads ? std::make_unique<CountingFileSystem>(m.fs) : nullptr),
        countingHost(countReads ? std::make_unique<Host>(*counting, m.console) : nullptr),
        editor(countReads ? *countingHost : m.host, screen),
        name_(name) {
    m.fs.addFile(name, indexBytes);
    editor.state.model.indexName = name;
    EXPECT_FALSE(loadIndex(editor).failed());
    editor.state.loadState = LoadState::kLoaded;
  }

  // Typed text: each character a key, "\r" Enter, "\x1b" Esc.
  void keys(const std::string& text) { script.addText(text); }
  void codes(const std::vector<int>& keys) { script.addKeys(keys); }

  // The screens, each keeping the first failure of the run.
  void fileList(const std::vector<int>& keys) {
    script.addKeys(keys);
    keep(runFileList(editor));
  }
  void pathList(const std::vector<int>& keys) {
    script.addKeys(keys);
    keep(runPathList(editor));
  }
  void operation(int item) { keep(runTagOperation(editor, item)); }
  void keep(const Failure& f) {
    if (!failure.failed()) failure = f;
  }

  std::vector<uint32_t> tagged() const {
    std::vector<uint32_t> numbers;
    for (uint32_t n = 0; n < editor.state.model.fileCount; ++n)
      if (editor.state.model.tags.test(n)) numbers.push_back(n);
    return numbers;
  }
  // The three counts that tagEntry keeps agree with the tag bits.
  void expectCountsInStep() const {
    const IndexModel& model = editor.state.model;
    EXPECT_EQ(static_cast<int32_t>(tagged().size()), model.taggedCount);
    EXPECT_EQ(model.taggedCount,
              std::accumulate(model.pathTagCounts.begin(), model.pathTagCounts.end(), 0));
    EXPECT_EQ(model.taggedCount, model.taggedBounds[kGroupCount]);
  }
  void tag(uint32_t entryNo) { tagEntry(editor.state.model, 'A', 0, entryNo, TagChange::kSet); }

  const ScreenImage& at(size_t key) const { return script.atKey(key); }
  const ScreenImage& now() const { return screen.image(); }
  // The index file as it is now.
  std::string bytes() const { return m.fs.contents(name_); }
  std::string storedName(uint32_t n) const {
    return bytes().substr(recordOffset(n), kPackedNameSize);
  }
  FileEntry record(uint32_t n) const {
    std::string b = bytes();
    return decodeFileEntry(reinterpret_cast<const uint8_t*>(b.data()) + recordOffset(n));
  }

  MemoryHost m;
  std::unique_ptr<CountingFileSystem> counting;
  std::unique_ptr<Host> countingHost;
  ScriptBackend script;
  Screen screen{script};
  Editor editor;
  Failure failure;

 private:
  std::string name_;
};

// The whole program on scripted keys, from the command line on; its files
// are read through `counting`.
struct EditRun {
  MemoryHost m;
  CountingFileSystem counting{m.fs};
  Host host{counting, m.console};
  ScriptBackend script;
  bool opened = false;  // the screen was asked for
  int status = -1;

  int run(const std::string& tail, const std::vector<int>& keys) {
    script.addKeys(keys);
    status = runEdit(host, tail, [this](std::string*) {
      opened = true;
      return std::make_unique<BorrowedBackend>(script);
    });
    return status;
  }
  const ScreenImage& at(size_t key) const { return script.atKey(key); }
};

}  // namespace testing
}  // namespace vorla

#endif  // VORLA_EDIT_EDITOR_TEST_FIXTURE_H_
