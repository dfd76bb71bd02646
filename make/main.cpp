/*
 * Runs VORLA-MAKE on the process arguments through the shared tool entry.
 */
#include "make/make_tool.h"

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kMakeTool, vorla::runMake);
}
