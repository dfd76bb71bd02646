#include "core/failure.h"

#include "platform/host.h"

namespace vorla {

void reportFailure(Host& host, std::string_view tool, const Failure& failure) {
  host.reportFailure(tool, failure.action, failure.name, failure.reason);
}

}  // namespace vorla
