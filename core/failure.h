// A failure as a value, the way every tool returns one: what could not be
// done (the action), to which file (the name as the user gave it), and why
// (the system's text, or a check's own words, and the error number).
//
// A failure is born where a system call or a check fails (the layer that
// knows the action and the name), is returned upward unchanged, and is
// reported once, at the tool's top, as "TOOL: cannot ACTION NAME: REASON".
// Nothing below the top knows the tool's name.
//
//   Failure loadIndex(...) {
//     if (!file) return Failure::of("open", name, err);
//     ...
//     return {};  // none
//   }
//   if (Failure failure = loadIndex(...); failure.failed()) return failure;
#ifndef VORLA_CORE_FAILURE_H_
#define VORLA_CORE_FAILURE_H_

#include <string>
#include <string_view>

#include "platform/system_error.h"

namespace vorla {

class Host;

struct Failure {
  std::string action;  // "open", "read", "write", "create", "merge"...; empty: none
  std::string name;    // the file as named to the user
  std::string reason;  // the system's text or the check's words
  int code = 0;        // the system's error number; 0 for a refusal by a check
  // The tool said it already in words of its own ("not found!", "Not
  // enough Disk Space"): the run failed, but nothing is left to report.
  bool shown = false;

  static Failure none() { return {}; }
  static Failure of(std::string_view action, std::string_view name,
                    std::string_view reason, int code = 0);
  // The system's failure: its text is the reason, its number the code.
  static Failure of(std::string_view action, std::string_view name,
                    const SystemError& error);
  static Failure alreadyShown();

  bool failed() const { return shown || !action.empty(); }
  // The report line without the tool's name: "cannot ACTION NAME: REASON".
  std::string text() const;
};

// The report on standard error: "TOOL: cannot ACTION NAME: REASON"; nothing
// for a failure already shown.
void reportFailure(Host& host, std::string_view tool, const Failure& failure);

}  // namespace vorla

#endif  // VORLA_CORE_FAILURE_H_
