// VORLA-TEST: writes the status page for the board's callers, either a list
// of discs with their state or one disc's page copied from a template.
#ifndef VORLA_CDROM_STATUS_TOOL_H_
#define VORLA_CDROM_STATUS_TOOL_H_

#include <string>
#include <string_view>

#include "core/tool_frame.h"

namespace vorla {

extern const ToolInfo kStatusTool;
int runStatus(Host& host, const std::string& tail);

// The line with its first "@CDROM@" replaced by the disc's name.
std::string fillTemplateLine(std::string_view line, std::string_view discName);

}  // namespace vorla

#endif  // VORLA_CDROM_STATUS_TOOL_H_
