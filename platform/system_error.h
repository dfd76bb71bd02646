// Why a call to the host failed: the system's error number and its text.
// The number is errno's value on every host (Win32 maps its own codes to
// the same numbers), so a caller tests `code == EEXIST` and never compares
// texts, which the locale may translate; the text is what a user is shown.
#ifndef VORLA_PLATFORM_SYSTEM_ERROR_H_
#define VORLA_PLATFORM_SYSTEM_ERROR_H_

#include <string>

namespace vorla {

struct SystemError {
  int code = 0;  // errno's value; 0 where none is known (a check's refusal)
  std::string text;
};

}  // namespace vorla

#endif  // VORLA_PLATFORM_SYSTEM_ERROR_H_
