// The close-match test of two stored names: whether two files are probably
// versions of one another (DOOM12 and DOOM13, WIN3X and WIN3Y, MY_A and
// MY_B). VORLA-DUPS uses it with /C and the editor's duplicate tagging
// uses it too.
#ifndef VORLA_CORE_CLOSE_MATCH_H_
#define VORLA_CORE_CLOSE_MATCH_H_

#include "core/index_format.h"

namespace vorla {

// x is the name being examined, y the name it is compared with; the test is
// not symmetric. Only the 8 base-name bytes take part.
bool isCloseMatch(const uint8_t* x, const uint8_t* y);  // the names' bytes
inline bool isCloseMatch(const PackedName& x, const PackedName& y) {
  return isCloseMatch(x.data(), y.data());
}

}  // namespace vorla

#endif  // VORLA_CORE_CLOSE_MATCH_H_
