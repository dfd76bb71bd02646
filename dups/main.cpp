/*
 * Runs the duplicate-finding tool through the shared tool entry point.
 */
#include "dups/dups_tool.h"

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kDupsTool, vorla::runDups);
}
