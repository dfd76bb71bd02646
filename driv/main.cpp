#include "driv/driv_tool.h"

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kDrivTool, vorla::runDriv);
}
