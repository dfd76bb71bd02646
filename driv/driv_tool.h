// VORLA-DRIV: sets the drive letter of all or a range of an index's paths.
#ifndef VORLA_DRIV_DRIV_TOOL_H_
#define VORLA_DRIV_DRIV_TOOL_H_

#include <string>

#include "core/tool_frame.h"

namespace vorla {

extern const ToolInfo kDrivTool;
int runDriv(Host& host, const std::string& tail);

}  // namespace vorla

#endif  // VORLA_DRIV_DRIV_TOOL_H_
