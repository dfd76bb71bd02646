#include "core/failure.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vorla
