// VORLA-CHEK: checks an index against its format and, with /F, against
// the disk, and with /R writes the repaired index (the old one kept as
// indexname.BAK). Status 3 says the index needs care: problems were found
// and not all of them repaired.
#ifndef VORLA_CHEK_CHEK_TOOL_H_
#define VORLA_CHEK_CHEK_TOOL_H_

#include <string>

#include "core/tool_frame.h"

namespace vorla {

constexpr int kExitProblems = 3;

extern const ToolInfo kChekTool;
int runChek(Host& host, const std::string& tail);

}  // namespace vorla

#endif  // VORLA_CHEK_CHEK_TOOL_H_
