// Arbitrary text through the line reader and the item reader.
#include <cstdint>
#include <string>

#include "core/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorla;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t total = 0;
  for (const std::string& line : splitTextLines(bytes)) total += line.size();
  if (total > size) __builtin_trap();
  ItemReader items(bytes);
  items.nextNumber();
  // Every item consumes at least one byte until the end, so this ends.
  for (size_t i = 0; i <= size + 1 && !items.atEnd(); ++i) items.nextItem();
  if (!items.atEnd()) __builtin_trap();
  return 0;
}
