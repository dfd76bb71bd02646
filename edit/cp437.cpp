/*
 * Builds, on first use, a 256-entry table from code-page-437 bytes to Unicode and a map back, both
 * filled from the UTF-8 glyph strings. cp437ToUnicode and unicodeToCp437 look up those shared
 * tables, and appendUtf8 encodes one character.
 */
#include "edit/cp437.h"

#include <array>
#include <unordered_map>

namespace vorla {
namespace {

// The glyphs of bytes 1..31 and 127..255, as the PC's display shows them.
constexpr const char* kLowGlyphs =
    "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr const char* kHighGlyphs =
    "⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■";

// Decodes one UTF-8 character at *p and moves past it.
char32_t nextUtf8(const char*& p) {
  // The number of continuation bytes comes from the lead byte alone, and each adds its low six
  // bits. Example: 0xC3 0xA9 gives more 1 and c = 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 =
  // 0xE9.
  auto b = static_cast<unsigned char>(*p++);
  if (b < 0x80) return b;
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  char32_t c = b & (0x3F >> more);
  for (int i = 0; i < more; ++i)
    c = (c << 6) | (static_cast<unsigned char>(*p++) & 0x3F);
  return c;
}

struct Tables {
  std::array<char32_t, 256> toUnicode{};
  std::unordered_map<char32_t, uint8_t> fromUnicode;
  Tables() {
    for (int b = 0; b < 128; ++b) toUnicode[b] = static_cast<char32_t>(b);
    const char* p = kLowGlyphs;
    for (int b = 1; b < 32; ++b) toUnicode[b] = nextUtf8(p);
    p = kHighGlyphs;
    for (int b = 127; b < 255; ++b) toUnicode[b] = nextUtf8(p);
    toUnicode[0] = U' ';
    toUnicode[255] = U' ';
    // The loop runs downward, so where two bytes show the same character the lower byte is kept.
    // Byte 0 is left out, so it never wins.
    for (int b = 255; b >= 1; --b) fromUnicode[toUnicode[b]] = static_cast<uint8_t>(b);
    // Space then maps back to byte 32, and no-break space to 255, which the table shows as a
    // blank.
    fromUnicode[U' '] = ' ';
    fromUnicode[U'\u00A0'] = 255;
  }
};

const Tables& tables() {
  // A function-local static, so the tables are built once, on the first lookup, and C++ runs that
  // build only once even when threads race to it.
  static const Tables t;
  return t;
}

}  // namespace

char32_t cp437ToUnicode(uint8_t byte) { return tables().toUnicode[byte]; }

int unicodeToCp437(char32_t c) {
  auto it = tables().fromUnicode.find(c);
  return it == tables().fromUnicode.end() ? -1 : it->second;
}

void appendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    // Example: 0xE9 is below 0x800, so it becomes the two bytes 0xC3 0xA9.
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace vorla
