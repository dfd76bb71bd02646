/*
 * Passes the command line, with the test tool's info and runTest, to runToolMain.
 */
#include "cdrom/test_tool.h"

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kTestTool, vorla::runTest);
}
