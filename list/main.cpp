/*
 * Runs VORLA-LIST on the process arguments through the shared tool entry.
 */
#include "list/list_tool.h"

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kListTool, vorla::runList);
}
