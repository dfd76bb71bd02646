/*
 * Passes argc and argv with kMergTool and runMerg to runToolMain, returning its exit code.
 */
#include "merge/merge_tool.h"

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kMergTool, vorla::runMerg);
}
