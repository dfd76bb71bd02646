// VORLA-SORT: puts the records of an index into name order. The sorted
// index replaces the old one whole, so a failure never leaves it half
// rewritten.
#ifndef VORLA_SORT_SORT_TOOL_H_
#define VORLA_SORT_SORT_TOOL_H_

#include <string>

#include "core/tool_frame.h"

namespace vorla {

extern const ToolInfo kSortTool;
int runSort(Host& host, const std::string& tail);

}  // namespace vorla

#endif  // VORLA_SORT_SORT_TOOL_H_
