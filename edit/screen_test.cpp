// The screen primitives, key sets and code page on the script backend.
#include "edit/screen.h"

#include <gtest/gtest.h>

#include <utility>

#include "edit/cp437.h"
#include "edit/keys.h"

namespace vorla {
namespace {

TEST(KeysTest, CodesOfTheTable) {
  EXPECT_EQ(-59, functionKey(1));
  EXPECT_EQ(-68, functionKey(10));
  EXPECT_EQ(-133, functionKey(11));
  EXPECT_EQ(-84, functionKey(1, KeyShift::kShift));
  EXPECT_EQ(-113, functionKey(10, KeyShift::kAlt));
  EXPECT_EQ(-140, functionKey(12, KeyShift::kAlt));
  EXPECT_EQ(-16, altLetter('q'));
  EXPECT_EQ(-20, altLetter('T'));
  EXPECT_EQ(-46, altLetter('c'));
  EXPECT_EQ(-50, altLetter('M'));
  EXPECT_EQ(0, altLetter('1'));
  EXPECT_EQ(-120, altDigit('1'));
  EXPECT_EQ(-128, altDigit('9'));
  EXPECT_EQ(-129, altDigit('0'));
}

// What an Esc followed at once by more bytes stands for, as the terminal
// backend reads it.
TEST(KeysTest, WhatFollowsAnEsc) {
  struct Case {
    const char* after;  // the bytes after the Esc, all at once
    int key;
    size_t left;  // bytes not taken
  };
  const Case cases[] = {
      {"", kKeyEsc, 0},
      {"m", altLetter('M'), 0},
      {"7", altDigit('7'), 0},
      {"-", kKeyAltMinus, 0},
      {";", kKeyAltSemicolon, 0},
      {"\r", kKeyAltEnter, 0},
      {"'", kKeyAltQuote, 0},
      {"`", kKeyAltBackQuote, 0},
      {"\\", kKeyAltBackslash, 0},
      {"]", kKeyAltRightBracket, 0},
      {"[", kKeyAltLeftBracket, 0},
      {"O", altLetter('O'), 0},
      {",", kKeyRefused, 0},
      {"/", kKeyRefused, 0},
      {":", kKeyRefused, 0},
      {"\x1b", kKeyRefused, 0},
      {"[15~x", kKeyRefused, 1},  // F5 where the description lacks it
      {"[1;3Ax", kKeyRefused, 1},
      {"OPx", kKeyRefused, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    std::string rest = c.after;
    auto next = [&rest]() {
      if (rest.empty()) return -1;
      int b = static_cast<unsigned char>(rest[0]);
      rest.erase(0, 1);
      return b;
    };
    int first = next();
    EXPECT_EQ(c.key, keyAfterEsc(first, next));
    EXPECT_EQ(c.left, rest.size());
  }
  // The jumps of the lists: to the first entry or the Z group.
  for (int key : {kKeyAltSemicolon, kKeyAltEnter, kKeyAltQuote, kKeyAltBackQuote,
                  kKeyAltBackslash, kKeyAltLeftBracket, kKeyAltRightBracket})
    EXPECT_TRUE(keyInSet(key, kFileNameAcceptKeys)) << key;
}

// A refused key never reaches a screen: the bell, and the next key.
TEST(ScreenTest, RefusedKeysRingTheBellOnly) {
  ScriptBackend backend({kKeyRefused, kKeyRefused, 'a', kKeyRefused});
  Screen screen(backend);
  EXPECT_EQ('a', screen.readKey());
  ASSERT_EQ(2u, backend.beeps.size());
  EXPECT_EQ(4096, backend.beeps[0].frequency);
  EXPECT_EQ(10, backend.beeps[0].ticks);
  // A long pass that looks for keys is not held up by one.
  EXPECT_EQ(0, screen.pollKey());
  EXPECT_EQ(3u, backend.beeps.size());
  EXPECT_EQ(0u, backend.keysLeft());
}

TEST(KeysTest, KeySetsOfTheFields) {
  struct Case {
    int key;
    bool fileExit, fileAccept, pathExit, lineExit, lineAccept, prompt;
  };
  const Case cases[] = {
      {kKeyPgUp, true, true, true, false, false, false},
      {kKeyDown, true, true, true, false, false, false},
      {kKeyTab, true, true, false, false, false, false},
      {kKeyShiftTab, true, true, false, false, false, false},
      {kKeyEnter, true, true, true, true, true, true},
      {kKeyEsc, true, false, true, true, false, true},
      {functionKey(3), true, true, true, false, false, false},
      {functionKey(5, KeyShift::kShift), true, true, true, false, false, false},
      {functionKey(12, KeyShift::kCtrl), true, true, true, false, false, false},
      {altLetter('T'), true, true, false, false, false, false},
      {altDigit('5'), true, true, false, false, false, false},
      {kKeyLeft, false, false, false, false, false, false},
      {kKeyHome, false, false, false, false, false, false},
      {kKeyCtrlD, false, false, false, false, false, false},
      {'A', false, false, false, false, false, false},
      {'1', false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.fileExit, keyInSet(c.key, kFileNameExitKeys));
    EXPECT_EQ(c.fileAccept, keyInSet(c.key, kFileNameAcceptKeys));
    EXPECT_EQ(c.pathExit, keyInSet(c.key, kPathExitKeys));
    EXPECT_EQ(c.lineExit, keyInSet(c.key, kLineNumberExitKeys));
    EXPECT_EQ(c.lineAccept, keyInSet(c.key, kLineNumberAcceptKeys));
    EXPECT_EQ(c.prompt, keyInSet(c.key, kPromptKeys));
  }
  // The classes: letters, other control codes; a blank and digits in none.
  const KeySet everyClass{
      {},
      {KeyClass::kOtherControl, KeyClass::kFunction, KeyClass::kOtherExtended, KeyClass::kLetter}};
  EXPECT_TRUE(keyInSet('q', KeySet{{}, {KeyClass::kLetter}}));
  EXPECT_TRUE(keyInSet(1, KeySet{{}, {KeyClass::kOtherControl}}));
  EXPECT_FALSE(keyInSet(kKeyCtrlX, KeySet{{}, {KeyClass::kOtherControl}}));  // named
  EXPECT_FALSE(keyInSet(kKeyHome, everyClass));                              // named
  EXPECT_FALSE(keyInSet(' ', everyClass));
  EXPECT_FALSE(keyInSet(200, everyClass));
}

TEST(Cp437Test, GlyphsBothWays) {
  EXPECT_EQ(U'░', cp437ToUnicode(0xB0));
  EXPECT_EQ(U'═', cp437ToUnicode(0xCD));
  EXPECT_EQ(U'■', cp437ToUnicode(0xFE));
  EXPECT_EQ(U'⌂', cp437ToUnicode(0x7F));
  EXPECT_EQ(U'☺', cp437ToUnicode(0x01));
  EXPECT_EQ(U'Ç', cp437ToUnicode(0x80));
  EXPECT_EQ(U' ', cp437ToUnicode(0));
  for (int b = 1; b < 255; ++b) EXPECT_EQ(b, unicodeToCp437(cp437ToUnicode(b))) << b;
  EXPECT_EQ(-1, unicodeToCp437(U'€'));
}

TEST(ScreenTest, PrintAtWrapsKeepsColoursAndStopsAtTheEnd) {
  ScriptBackend backend;
  Screen screen(backend);
  screen.printAt(2, 79, "ABCD", kWhite);
  EXPECT_EQ(std::string(78, ' ') + "AB", rowText(screen.image(), 2));
  EXPECT_EQ("CD", rowText(screen.image(), 3));
  EXPECT_EQ("ww", rowColours(screen.image(), 3));

  // Blanks over "Wait...." with colour -1 keep the white attribute.
  screen.printAt(18, 1, "Wait....", kWhite);
  screen.printAt(18, 1, "        ", kKeepColour);
  EXPECT_EQ("", rowText(screen.image(), 18));
  EXPECT_EQ("wwwwwwww", rowColours(screen.image(), 18));

  screen.printAt(25, 79, "XYZ", kYellow);  // no scrolling, nothing past the end
  EXPECT_EQ(std::string(78, ' ') + "XY", rowText(screen.image(), 25));
  screen.printAt(26, 1, "X", kYellow);
  screen.printAt(5, 5, "", kYellow);
  EXPECT_EQ("", rowColours(screen.image(), 5));
}

TEST(ScreenTest, BoxesClearsAndCursor) {
  ScriptBackend backend({'x'});
  Screen screen(backend);
  screen.printAt(3, 1, "inside", kWhite);
  screen.drawBox(2, 1, 4, 8, kLightGreen);
  EXPECT_EQ("╔══════╗", rowText(screen.image(), 2));
  EXPECT_EQ("║nside ║", rowText(screen.image(), 3));
  EXPECT_EQ("gwwwww.g", rowColours(screen.image(), 3));
  EXPECT_EQ("╚══════╝", rowText(screen.image(), 4));
  screen.clearBox(3, 2, 3, 3, kYellow);
  EXPECT_EQ("║  ide ║", rowText(screen.image(), 3));
  EXPECT_EQ(kYellow, screen.screenAttribute(3, 3));

  screen.setCursor(10, 20, false);
  screen.setCursor({}, 30, {}, 4);
  EXPECT_EQ(10, screen.image().cursor.row);
  EXPECT_EQ(30, screen.image().cursor.col);
  EXPECT_FALSE(screen.image().cursor.visible);
  EXPECT_EQ(4, screen.image().cursor.startLine);
  EXPECT_EQ(7, screen.image().cursor.endLine);

  EXPECT_EQ('x', screen.keyWaiting());
  EXPECT_EQ('x', screen.pollKey());
  EXPECT_EQ(0, screen.pollKey());
  // The screen is shown before a wait: the backend saw the box.
  EXPECT_EQ("╔══════╗", rowText(backend.shown(), 2));

  screen.clearScreen();
  EXPECT_EQ(std::string(25, '\n'), screenText(screen.image()));
  EXPECT_EQ(1, screen.image().cursor.row);

  screen.beep(36, 10);
  screen.beep(4096, 10);
  ASSERT_EQ(1u, backend.beeps.size());
  EXPECT_EQ(4096, backend.beeps[0].frequency);
}

// A terminal: a key typed is known only once the terminal is asked.
class TerminalLikeBackend : public ScriptBackend {
 public:
  int peekKey() override {
    ++asks;
    if (typed != 0 && pending == 0) std::swap(typed, pending);
    return pending;
  }
  int keyKnown() override { return pending; }
  int readKey() override {
    int key = peekKey();
    pending = 0;
    return key;
  }
  int typed = 0, pending = 0;
  int asks = 0;
};

TEST(ScreenTest, APassAsksTheTerminalEverySixteenLinesAndAKnownKeyAtOnce) {
  TerminalLikeBackend terminal;
  Screen screen(terminal);
  screen.setClock([] { return int64_t{0}; });
  auto nothing = [] {};
  for (int line = 0; line < 1600; ++line) ASSERT_EQ(0, screen.pollKeyEachLine(nothing));
  EXPECT_EQ(100, terminal.asks);
  // A key typed is taken within sixteen lines.
  terminal.typed = kKeyEsc;
  int lines = 1;
  while (screen.pollKeyEachLine(nothing) != kKeyEsc) ASSERT_LE(++lines, 16);
  // One already known is taken at the next line.
  terminal.pending = 'a';
  EXPECT_EQ('a', screen.pollKeyEachLine(nothing));
  // A script knows its keys at once: each is taken at its line.
  ScriptBackend script({kKeyEsc});
  Screen scripted(script);
  scripted.setClock([] { return int64_t{0}; });
  EXPECT_EQ(kKeyEsc, scripted.pollKeyEachLine(nothing));
}

// A pass that counts the quiet lines itself, as quietLines() gives them,
// asks the terminal at the same lines and takes a key at the same line.
TEST(ScreenTest, QuietLinesCountedByThePassChangeNothing) {
  auto nothing = [] {};
  for (int typedAt : {0, 5, 15, 16, 40}) {
    SCOPED_TRACE(typedAt);
    TerminalLikeBackend each, counting;
    Screen eachScreen(each), countingScreen(counting);
    eachScreen.setClock([] { return int64_t{0}; });
    countingScreen.setClock([] { return int64_t{0}; });
    int eachKeyAt = -1, countingKeyAt = -1;
    unsigned quiet = 0, counted = 0;
    for (int line = 0; line < 100; ++line) {
      if (line == typedAt) each.typed = counting.typed = kKeyEsc;
      if (eachKeyAt < 0 && eachScreen.pollKeyEachLine(nothing) != 0) eachKeyAt = line;
      if (countingKeyAt >= 0) continue;
      if (quiet > 0) {
        --quiet;
        ++counted;
        continue;
      }
      countingScreen.passQuietLines(counted);
      counted = 0;
      if (countingScreen.pollKeyEachLine(nothing) != 0) countingKeyAt = line;
      quiet = countingScreen.quietLines();
    }
    EXPECT_EQ(eachKeyAt, countingKeyAt);
    EXPECT_LE(0, countingKeyAt);
    EXPECT_EQ(each.asks, counting.asks);
  }
}

TEST(ScreenTest, EndOfInputReadsAsEsc) {
  ScriptBackend backend({'a'});
  Screen screen(backend);
  EXPECT_EQ('a', screen.readKey());
  EXPECT_FALSE(screen.inputEnded());
  EXPECT_EQ(kKeyEsc, screen.readKey());
  EXPECT_TRUE(screen.inputEnded());
  EXPECT_EQ(kKeyEsc, screen.readKey());
  EXPECT_EQ(0, screen.keyWaiting());
}

}  // namespace
}  // namespace vorla
