/*
 * Pads trimmedCount's six-column text with trailing blanks up to `columns`; longer text is kept
 * whole.
 */
#include "edit/editor_state.h"

#include "core/console_format.h"

namespace vorla {

std::string countText(int64_t value, int columns) {
  std::string text = trimmedCount(value, 6);
  if (static_cast<int>(text.size()) < columns) text.resize(columns, ' ');
  return text;
}

}  // namespace vorla
