// VORLA-LIST: prints the entries of an index that match a file mask.
#ifndef VORLA_LIST_LIST_TOOL_H_
#define VORLA_LIST_LIST_TOOL_H_

#include <string>

#include "core/tool_frame.h"

namespace vorla {

extern const ToolInfo kListTool;
int runList(Host& host, const std::string& tail);

}  // namespace vorla

#endif  // VORLA_LIST_LIST_TOOL_H_
