// Letter case as DOS folds it: ASCII letters only, whatever the locale
// (the editor sets one for its terminal, and a byte above 127 is a
// code-page character, not a letter of the host's).
#ifndef VORLA_PLATFORM_ASCII_H_
#define VORLA_PLATFORM_ASCII_H_

namespace vorla {

inline char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace vorla

#endif  // VORLA_PLATFORM_ASCII_H_
