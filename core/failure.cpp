/*
 * Builds Failure values and the report line. reportFailure passes the action, name and reason to
 * the host, and writes nothing for a failure already shown or for none, which is marked by an
 * empty action.
 */
#include "core/failure.h"

#include "platform/host.h"

namespace vorla {

Failure Failure::of(std::string_view action, std::string_view name,
                    std::string_view reason, int code) {
  Failure f;
  f.action = action;
  f.name = name;
  f.reason = reason;
  f.code = code;
  return f;
}

Failure Failure::of(std::string_view action, std::string_view name,
                    const SystemError& error) {
  // The system's text becomes the reason and its error number becomes the code.
  return of(action, name, error.text, error.code);
}

Failure Failure::alreadyShown() {
  Failure f;
  f.shown = true;
  return f;
}

std::string Failure::text() const {
  std::string line = "cannot ";
  line.append(action).append(" ").append(name).append(": ").append(reason);
  return line;
}

void reportFailure(Host& host, std::string_view tool, const Failure& failure) {
  if (failure.shown || failure.action.empty()) return;
  host.reportFailure(tool, failure.action, failure.name, failure.reason);
}

}  // namespace vorla
