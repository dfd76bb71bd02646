// The path list on scripted keys: its screen, and the path table written
// back in its stored form on Esc.
#include <gtest/gtest.h>

#include "edit/keys.h"
#include "edit/list_test_support.h"

namespace vorla {
namespace {

TEST(PathListTest, Placeholder) {}

}  // namespace
}  // namespace vorla
