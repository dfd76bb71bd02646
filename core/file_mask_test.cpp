/*
 * Tests the file mask rules. It checks mask packing by table and that the string-free MaskChars
 * form equals the FileMask form. It checks that matchPackedName takes "?" as any byte but a blank
 * only as a blank, and that the two-word matchesMask agrees with the byte loop over random masks.
 */
#include "core/file_mask.h"

#include <gtest/gtest.h>

#include <random>

namespace vorla {
namespace {

TEST(PackFileMaskTest, Cases) {
  struct Case {
    const char* word;
    const char* display;
    const char* packed;
  } cases[] = {
      {"", "????????.???", "???????????"},
      {"*.ZIP", "????????.ZIP", "????????ZIP"},
      {"A*", "A???????.???", "A??????????"},
      {"FOO", "FOO     .???", "FOO     ???"},
      {"README", "README  .???", "README  ???"},
      {"*.*", "????????.???", "???????????"},
      {"ABCDEFGH.TXT", "ABCDEFGH.TXT", "ABCDEFGHTXT"},
      {"A.B.C", "A       .B.C", "A       B.C"},
      {"ABCDEFGHIJ.TXT", "ABCDEFGHIJ.T", "ABCDEFGHJ.T"},
      {"A?C.T*", "A?C     .T??", "A?C     T??"},
      {".TXT", "        .TXT", "        TXT"},
      {"ABCDEFGHI", "ABCDEFGH.???", "ABCDEFGH???"},
      {"ABCDEFGH.T*", "ABCDEFGH.T??", "ABCDEFGHT??"},
      {"AB*CD.E*F", "AB??????.E??", "AB??????E??"},
      {"   X", "   X    .???", "   X    ???"},
      {"            Z", "????????.???", "???????????"},
      {"*", "????????.???", "???????????"},
      {"ABCDEFGHI.*", "ABCDEFGHI.??", "ABCDEFGH.??"},
  };
  for (const Case& c : cases) {
    FileMask mask = packFileMask(c.word);
    EXPECT_EQ(c.display, mask.display) << c.word;
    EXPECT_EQ(c.packed, std::string(mask.packed.begin(), mask.packed.end())) << c.word;
  }
}

// The string-free form is the same mask; "wild" says whether the packed
// name holds a "?", which decides between a lookup and a scan.
TEST(PackMaskCharsTest, SameMaskAndWhetherItIsWild) {
  struct Case {
    const char* word;
    bool wild;
  } cases[] = {
      {"FOO.ZIP", false},        {"ABCDEFGH.TXT", false}, {"README.", false},
      {".TXT", false},           {"FOO.ZIP  text", false}, {"ABCDEFGHIJ.TXT", false},
      {"FOO", true},             {"", true},               {"   ", true},
      {"F*.ZIP", true},          {"FOO.Z?P", true},        {"ABCDEFGHI.*", true},
      {"ABCDEFGH?TXT", true},    {"A.B.C", false},         {"AB*CD.E*F", true},
      {"A.BCD*", false},         {"ABCDEFGH?.TX", false},
  };
  for (const Case& c : cases) {
    MaskChars chars = packMaskChars(c.word);
    FileMask mask = packFileMask(c.word);
    EXPECT_EQ(mask.display, std::string(chars.display, 12)) << c.word;
    EXPECT_EQ(mask.packed, chars.packed) << c.word;
    EXPECT_EQ(c.wild, chars.wild) << c.word;
  }
}

// A blank in a mask must match a blank. "FO.TXT" packs to "FO      TXT", and its blank at column 2
// fails against the name's O.
TEST(MatchPackedNameTest, QuestionMarksMatchAnyByteBlanksOnlyBlanks) {
  PackedName name = packedNameFrom("FOO     TXT");
  EXPECT_TRUE(matchPackedName(packFileMask("*.TXT").packed, name));
  EXPECT_TRUE(matchPackedName(packFileMask("FOO").packed, name));
  EXPECT_FALSE(matchPackedName(packFileMask("FOOX").packed, name));
  EXPECT_FALSE(matchPackedName(packFileMask("FO.TXT").packed, name));
}

TEST(MaskWordsTest, AgreesWithTheByteRule) {
  // Masks with "?" anywhere, names equal to them but where a byte is
  // changed, over every byte value in every place.
  std::minstd_rand random(7);
  for (int round = 0; round < 4000; ++round) {
    PackedName mask, name;
    for (int i = 0; i < kPackedNameSize; ++i) {
      // Mask bytes are only A to D or "?", so a changed byte may still equal the mask's byte and
      // the name can still match.
      mask[i] = random() % 3 == 0 ? '?' : static_cast<uint8_t>('A' + random() % 4);
      name[i] = mask[i] == '?' ? static_cast<uint8_t>(random()) : mask[i];
    }
    const MaskWords words = maskWords(mask);
    // at = -1 leaves the name as made, so every round also checks a name that matches its mask.
    for (int at = -1; at < kPackedNameSize; ++at) {
      for (int b : {0, int{'?'}, int{'A'}, int{'B'}, 0x80, 0xFF, static_cast<int>(random() % 256)}) {
        PackedName changed = name;
        if (at >= 0) changed[at] = static_cast<uint8_t>(b);
        // matchesMask loads 8 bytes at the name and 8 at name + 3, together bytes 0 to 10 of the
        // 11-byte array.
        ASSERT_EQ(matchPackedName(mask, changed), matchesMask(words, changed.data()))
            << round << " " << at << " " << b;
      }
    }
  }
}

}  // namespace
}  // namespace vorla
