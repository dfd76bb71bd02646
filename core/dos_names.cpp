#include "core/dos_names.h"

namespace vorla {
namespace {

constexpr int kBaseSize = 8;

// Byte classes, so that a name is judged in one pass over its 11 bytes.
enum : uint8_t { kPlain = 0, kBlank = 1, kControl = 2, kLower = 4 };

constexpr std::array<uint8_t, 256> makeClasses() {
  std::array<uint8_t, 256> classes{};
  for (int b = 0; b < 32; ++b) classes[b] = kControl;
  classes[127] = kControl;
  classes[' '] = kBlank;
  for (int b = 'a'; b <= 'z'; ++b) classes[b] = kLower;
  return classes;
}
constexpr std::array<uint8_t, 256> kClasses = makeClasses();

}  // namespace

NameFault storedNameFault(const PackedName& name) {
  if (name[0] == ' ') {  // empty, or a blank before the rest of the base
    for (int i = 1; i < kBaseSize; ++i)
      if (name[i] != ' ') return NameFault::kBlankInside;
    return NameFault::kEmpty;
  }
  // Each field is bytes that are not blanks, then blanks up to its end.
  uint8_t seen = 0;
  auto blankInside = [&](int i, int end) {
    while (i < end && name[i] != ' ') seen |= kClasses[name[i++]];
    while (i < end && name[i] == ' ') ++i;
    return i != end;
  };
  if (blankInside(0, kBaseSize) || blankInside(kBaseSize, kPackedNameSize))
    return NameFault::kBlankInside;
  if (seen & kControl) return NameFault::kControlByte;
  if (seen & kLower) return NameFault::kLowerCase;
  return NameFault::kNone;
}

PackedName upperCaseName(const PackedName& name) {
  PackedName upper = name;
  for (uint8_t& b : upper)
    if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
  return upper;
}

std::string dosNameText(const PackedName& name) {
  std::string text;
  for (int i = 0; i < kBaseSize && name[i] != ' '; ++i) text += static_cast<char>(name[i]);
  if (name[kBaseSize] != ' ') {
    text += '.';
    for (int i = kBaseSize; i < kPackedNameSize && name[i] != ' '; ++i)
      text += static_cast<char>(name[i]);
  }
  return text;
}

bool hasDrive(std::string_view pathText) {
  if (pathText.size() < 2 || pathText[1] != ':') return false;
  char d = pathText[0];
  return (d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z') || d == '@';
}

bool isDosFolder(std::string_view pathText) {
  return hasDrive(pathText) && pathText.back() == '\\';
}

}  // namespace vorla
