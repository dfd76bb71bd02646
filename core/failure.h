// A failed step, as it travels from where it happened to the tool's top:
// what was being done, to which file, and why. It is born where a file
// operation fails (the layer that knows the action and the name), handed
// upward unchanged, and reported once, by the tool's top, as
// "TOOL: cannot ACTION NAME: REASON". It names no tool, so any layer of
// any tool can make one.
//
//   Failure loadIndex(...) {
//     if (!file) return {"open", name, err};
//     ...
//     return {};  // none
//   }
//   if (Failure failure = loadIndex(...); failure.failed()) return failure;
#ifndef VORLA_CORE_FAILURE_H_
#define VORLA_CORE_FAILURE_H_

#include <string>
#include <string_view>

namespace vorla {

class Host;

struct Failure {
  std::string action;  // "open", "read", "write", "create"; empty: no failure
  std::string name;    // the file as the user named it
  std::string reason;  // the system's text, or what is wrong with the file
  int code = 0;        // the system's error number; 0 when it has none

  bool failed() const { return !action.empty(); }
};

// The report on standard error: "TOOL: cannot ACTION NAME: REASON".
void reportFailure(Host& host, std::string_view tool, const Failure& failure);

}  // namespace vorla

#endif  // VORLA_CORE_FAILURE_H_
