/*
 * Program entry: hands kEditTool and a runner that calls runEdit with openTerminalBackend to
 * runToolMain.
 */
#include "edit/edit_tool.h"
#include "edit/terminal_backend.h"

namespace {

int runOnTerminal(vorla::Host& host, const std::string& tail) {
  return vorla::runEdit(host, tail, vorla::openTerminalBackend);
}

}  // namespace

int main(int argc, char** argv) {
  return vorla::runToolMain(argc, argv, vorla::kEditTool, runOnTerminal);
}
