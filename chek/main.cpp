/*
 * Runs the chek tool by passing the command line and runChek to runToolMain.
 */
#include "chek/chek_tool.h"

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kChekTool, vorla::runChek);
}
