/*
 * Runs runRset through the shared tool frame with kRsetTool.
 */
#include "cdrom/rset_tool.h"

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kRsetTool, vorla::runRset);
}
