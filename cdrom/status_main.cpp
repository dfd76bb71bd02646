/*
 * Passes the command line, with the status tool's info and runStatus, to the shared runToolMain.
 */
#include "cdrom/status_tool.h"

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kStatusTool, vorla::runStatus);
}
