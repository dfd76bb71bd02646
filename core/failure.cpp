#include "core/failure.h"

namespace vorla {

Failure Failure::of(std::string_view action, std::string_view name,
                    std::string_view reason, int code) {
  Failure f;
  f.action = action;
  f.name = name;
  f.code = code;
  f.reason = reason;
  return f;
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

}  // namespace vorla
