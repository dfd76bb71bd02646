// VORLA-DIRS: strips from DIR listings the lines of files that no index
// holds.
#ifndef VORLA_DIRS_DIRS_TOOL_H_
#define VORLA_DIRS_DIRS_TOOL_H_

#include <string>

#include "core/tool_frame.h"

namespace vorla {

extern const ToolInfo kDirsTool;
int runDirs(Host& host, const std::string& tail);

}  // namespace vorla

#endif  // VORLA_DIRS_DIRS_TOOL_H_
