// VORLA-MERG: combines two indexes into a new third one, letter group by
// letter group. The inputs are only read; the output appears under its
// name only once it is complete.
#ifndef VORLA_MERGE_MERGE_TOOL_H_
#define VORLA_MERGE_MERGE_TOOL_H_

#include <string>

#include "core/tool_frame.h"

namespace vorla {

extern const ToolInfo kMergTool;
int runMerg(Host& host, const std::string& tail);

}  // namespace vorla

#endif  // VORLA_MERGE_MERGE_TOOL_H_
