#include "core/console_format.h"

#include <algorithm>
#include <cstring>

namespace vorla {

std::string formatCount(int64_t value, int width) {
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value)
                                 : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  if (value < 0) text.insert(text.begin(), '-');
  size_t w = static_cast<size_t>(width);
  if (text.size() > w) return "%" + text.substr(text.size() - (w - 1));
  return std::string(w - text.size(), ' ') + text;
}

std::string trimLeft(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

std::string trimmedCount(int64_t value, int width) { return trimLeft(formatCount(value, width)); }

std::string signedNumber(int64_t value) {
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return (value < 0 ? "-" : " ") + std::to_string(magnitude) + " ";
}

void printZoned(Host& host, const std::string& text) {
  host.print(text);
  if (host.column() > 69) {
    host.endLine();
    return;
  }
  int pad = 14 - host.column() % 14;
  host.print(std::string(static_cast<size_t>(pad), ' '));
}

FileMask packFileMask(const std::string& word) {
  std::string m = word.substr(0, std::min<size_t>(word.size(), 12));
  m.resize(12, ' ');
  if (m == std::string(12, ' ')) {
    m = "????????.???";
  } else {
    size_t dot = m.find('.');
    if (dot == std::string::npos) {
      m.replace(8, 4, ".???");
    } else if (dot < 8) {
      m.insert(dot, 8 - dot, ' ');
      m.resize(12);
    }
    for (size_t star = m.find('*'); star != std::string::npos;
         star = m.find('*')) {
      size_t last = star < 8 ? 7 : 11;
      std::fill(m.begin() + static_cast<long>(star),
                m.begin() + static_cast<long>(last) + 1, '?');
    }
  }
  FileMask mask;
  mask.display = m;
  std::string packed = m.substr(0, 8) + m.substr(9) + " ";
  memcpy(mask.packed.data(), packed.data(), kPackedNameSize);
  return mask;
}

bool matchPackedName(const PackedName& mask, const PackedName& name) {
  for (int i = 0; i < kPackedNameSize; ++i)
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  return true;
}

}  // namespace vorla
