// VORLA-MAKE: builds an index from the folders a path list names.
#ifndef VORLA_MAKE_MAKE_TOOL_H_
#define VORLA_MAKE_MAKE_TOOL_H_

#include <string>

#include "core/tool_frame.h"

namespace vorla {

extern const ToolInfo kMakeTool;
int runMake(Host& host, const std::string& tail);

}  // namespace vorla

#endif  // VORLA_MAKE_MAKE_TOOL_H_
