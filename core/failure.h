// A failure as a value, the way every tool returns one: what could not be
// done (the action), to which file (the name as the user gave it), and why
// (the system's error number and text, or a check's own words).
//
// A failure is born where a system call or a check fails, is returned
// upward unchanged, and is reported once, at the tool's top, by the tool
// frame as "TOOL: cannot ACTION NAME: REASON". Nothing below the top knows
// the tool's name.
#ifndef VORLA_CORE_FAILURE_H_
#define VORLA_CORE_FAILURE_H_

#include <string>
#include <string_view>

namespace vorla {

struct Failure {
  std::string action;  // "read", "write", "create", "merge", ...
  std::string name;    // the file as named to the user
  int code = 0;        // the system's error number; 0 for a refusal by a check
  std::string reason;  // the system's text or the check's words
  // The tool said it already in words of its own ("not found!", "Not
  // enough Disk Space"): the run failed, but nothing is left to report.
  bool shown = false;

  // No failure.
  static Failure none() { return {}; }
  static Failure of(std::string_view action, std::string_view name,
                    std::string_view reason, int code = 0);
  static Failure alreadyShown();

  bool failed() const { return shown || !action.empty(); }
  // The report line without the tool's name: "cannot ACTION NAME: REASON".
  std::string text() const;
};

}  // namespace vorla

#endif  // VORLA_CORE_FAILURE_H_
