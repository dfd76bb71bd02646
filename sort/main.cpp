/*
 * Runs the sort tool through runToolMain with the process's arguments.
 */
#include "sort/sort_tool.h"

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kSortTool, vorla::runSort);
}
