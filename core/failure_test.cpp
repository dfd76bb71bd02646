#include "core/failure.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/dos_files.h"
#include "tests/fixtures.h"

namespace vorla {
namespace {

// A failure made deep down reaches the top unchanged; the top adds the
// tool's name and writes the one line on standard error.
TEST(FailureTest, MadeBelowReportedOnceAtTheTop) {
  auto read = [](bool ok) -> Failure {
    if (!ok) return {"read", "C:\\PCB\\MAIN.IDX", "Input/output error", 5};
    return {};
  };
  auto pass = [&](bool ok) -> Failure {
    if (Failure failure = read(ok); failure.failed()) return failure;
    return {};
  };
  EXPECT_FALSE(pass(true).failed());
  Failure failure = pass(false);
  ASSERT_TRUE(failure.failed());
  EXPECT_EQ(5, failure.code);

  testing::MemoryHost m;
  reportFailure(m.host, "VORLA-EDIT", failure);
  EXPECT_EQ("VORLA-EDIT: cannot read C:\\PCB\\MAIN.IDX: Input/output error\n", m.console.err);
  EXPECT_EQ("", m.console.out);
}

// The system's number travels with its text, so that no caller has to
// compare texts to tell what went wrong.
TEST(FailureTest, TheSystemsErrorKeepsItsNumber) {
  testing::MemoryHost m;
  SystemError err;
  EXPECT_FALSE(openFile(m.host, "MISSING.IDX", OpenMode::kRead, &err));
  Failure failure = Failure::of("open", "MISSING.IDX", err);
  EXPECT_EQ(ENOENT, failure.code);
  EXPECT_EQ("cannot open MISSING.IDX: No such file or directory", failure.text());
}

}  // namespace
}  // namespace vorla
