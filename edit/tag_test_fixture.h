// An editor on an index in memory, for the tests of the tag operations and
// the writers: the index is loaded as the main menu would load it, keys
// come from a script, and the tags can be read back with their counts.
#ifndef VORLA_EDIT_TAG_TEST_FIXTURE_H_
#define VORLA_EDIT_TAG_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "edit/editor_frame.h"
#include "edit/file_list.h"
#include "edit/keys.h"
#include "edit/path_list.h"
#include "edit/tagging.h"
#include "edit/writers.h"
#include "tests/fixtures.h"

namespace vorla {
namespace testing {

struct EditorOnIndex {
  explicit EditorOnIndex(const std::string& indexBytes, const std::string& name = "MAIN.IDX") {
    m.fs.addFile(name, indexBytes);
    editor.state.model.indexName = name;
    EXPECT_FALSE(loadIndex(editor).failed());
    editor.state.loadState = LoadState::kLoaded;
  }

  // A tag menu item; the first failure of the run is kept.
  void operation(int item) {
    Failure f = runTagOperation(editor, item);
    if (!failure.failed()) failure = f;
  }

  // Typed text: each character a key, "\r" Enter, "\x1b" Esc.
  void keys(const std::string& text) { script.addText(text); }
  void codes(const std::vector<int>& keys) { script.addKeys(keys); }

  std::vector<uint32_t> tagged() const {
    std::vector<uint32_t> numbers;
    for (uint32_t n = 0; n < editor.state.model.fileCount; ++n)
      if (editor.state.model.tags.test(n)) numbers.push_back(n);
    return numbers;
  }
  // The three counts that tagEntry keeps agree with the tag bits.
  void expectCountsInStep() const {
    const EditorState& s = editor.state;
    EXPECT_EQ(static_cast<int32_t>(tagged().size()), s.model.taggedCount);
    EXPECT_EQ(s.model.taggedCount,
              std::accumulate(s.model.pathTagCounts.begin(), s.model.pathTagCounts.end(), 0));
    EXPECT_EQ(s.model.taggedCount, s.model.taggedBounds[27]);
  }
  void tag(uint32_t entryNo) { tagEntry(editor.state.model, 'A', 0, entryNo, TagChange::kSet); }
  const ScreenImage& now() const { return screen.image(); }

  MemoryHost m;
  ScriptBackend script;
  Screen screen{script};
  Editor editor{m.host, screen};
  Failure failure;
};

}  // namespace testing
}  // namespace vorla

#endif  // VORLA_EDIT_TAG_TEST_FIXTURE_H_
