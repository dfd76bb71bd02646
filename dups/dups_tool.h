// VORLA-DUPS: reports names listed twice in one index or in a second index
// as well, deletes index 2's copies on request (/K) and writes the matching
// records to a common index (/I).
#ifndef VORLA_DUPS_DUPS_TOOL_H_
#define VORLA_DUPS_DUPS_TOOL_H_

#include <string>

#include "core/tool_frame.h"

namespace vorla {

extern const ToolInfo kDupsTool;
int runDups(Host& host, const std::string& tail);

}  // namespace vorla

#endif  // VORLA_DUPS_DUPS_TOOL_H_
