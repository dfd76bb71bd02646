/*
 * Runs the DIRS tool through the shared tool frame.
 */
#include "dirs/dirs_tool.h"

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kDirsTool, vorla::runDirs);
}
