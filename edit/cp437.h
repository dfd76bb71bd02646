// Code page 437, the character set of the editor's screen cells, and its
// Unicode equivalents for a terminal of today.
#ifndef VORLA_EDIT_CP437_H_
#define VORLA_EDIT_CP437_H_

#include <cstdint>
#include <string>

namespace vorla {

// The Unicode character that shows the byte; 0 and 255 show as a blank.
char32_t cp437ToUnicode(uint8_t byte);
// The byte that shows the character, or -1 when code page 437 has none.
int unicodeToCp437(char32_t c);
void appendUtf8(char32_t c, std::string* out);

// The box and fill characters the editor draws.
namespace cp437 {
constexpr char kLightShade = '\xB0';  // "░", empty places of a field
constexpr char kBlock = '\xFE';       // "■", a tagged entry
constexpr char kDoubleHorizontal = '\xCD';
constexpr char kDoubleVertical = '\xBA';
constexpr char kDoubleTopLeft = '\xC9';
constexpr char kDoubleTopRight = '\xBB';
constexpr char kDoubleBottomLeft = '\xC8';
constexpr char kDoubleBottomRight = '\xBC';
constexpr char kDoubleTeeRight = '\xC7';  // "╟"
constexpr char kDoubleTeeLeft = '\xB6';   // "╢"
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
}  // namespace cp437

}  // namespace vorla

#endif  // VORLA_EDIT_CP437_H_
