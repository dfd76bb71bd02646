#include "core/dos_name.h"

#include <algorithm>
#include <string>

namespace vorla {
namespace {

bool isNameByte(unsigned char c) {
  if (c >= 128) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

}  // namespace

bool isDosName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  // "README." is not a name of its own: DOS would drop the dot.
  if (dot != std::string_view::npos && ext.empty()) return false;
  auto valid = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return isNameByte(static_cast<unsigned char>(c)); });
  };
  return valid(base) && valid(ext);
}

PackedName packDosName(std::string_view name) {
  std::string text(name.substr(0, 12));
  text.resize(12, ' ');
  size_t dot = text.find('.');
  if (dot != std::string::npos && dot < 8) {
    text.insert(dot, 8 - dot, ' ');
    text.resize(12);
  }
  text.erase(8, 1);
  PackedName packed;
  std::copy_n(text.begin(), kPackedNameSize, packed.begin());
  return packed;
}

}  // namespace vorla
