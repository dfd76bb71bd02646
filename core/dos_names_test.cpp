/*
 * Checks the DOS-name rules by table: each stored 11-byte name against the fault storedNameFault
 * reports, the upper-casing and dotted spelling of a stored name, and which path texts count as a
 * folder on a drive. Every row prints its input when it fails, so a wrong row names itself.
 */
#include "core/dos_names.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

// A name with several faults reports the first in NameFault's order, so "fo o    txt" gives
// kBlankInside, not kLowerCase; a blank base gives kEmpty even with an extension.
TEST(DosNamesTest, StoredNameFaults) {
  struct Case {
    std::string stored;  // 11 bytes
    NameFault fault;
  } cases[] = {
      {"FOO     TXT", NameFault::kNone},
      {"README     ", NameFault::kNone},
      {"ABCDEFGHZIP", NameFault::kNone},
      {"\x80\xff!#    $~_", NameFault::kNone},  // bytes DOS allows stay sound
      {"           ", NameFault::kEmpty},
      {"        TXT", NameFault::kEmpty},
      {" FOO    TXT", NameFault::kBlankInside},
      {"FO O    TXT", NameFault::kBlankInside},
      {"FOO     T X", NameFault::kBlankInside},
      {"FOO      TX", NameFault::kBlankInside},
      {std::string("FOO\0    TXT", 11), NameFault::kControlByte},
      {"FOO\x7f    TXT", NameFault::kControlByte},
      {"foo     TXT", NameFault::kLowerCase},
      {"FOO     txT", NameFault::kLowerCase},
      {"fo o    txt", NameFault::kBlankInside},  // the first fault wins
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.fault, storedNameFault(packedNameFrom(c.stored))) << c.stored;
}

TEST(DosNamesTest, UpperCaseAndDosSpelling) {
  // Only a to z change case: byte 0xE4 is the same on both sides.
  EXPECT_EQ(packedNameFrom("FOO\xe4    TXT"), upperCaseName(packedNameFrom("foo\xe4    tXt")));
  EXPECT_EQ("FOO.TXT", dosNameText(packedNameFrom("FOO     TXT")));
  EXPECT_EQ("README", dosNameText(packedNameFrom("README     ")));
  // A full eight-byte base has no blanks, so the dot comes straight after byte 8.
  EXPECT_EQ("ABCDEFGH.ZIP", dosNameText(packedNameFrom("ABCDEFGHZIP")));
}

TEST(DosNamesTest, Folders) {
  // A folder needs only a drive and a closing backslash, so "C:FILES\\" passes; "CD:\\" fails
  // because its second byte is not a colon, and "1:\\X\\" fails because a digit is no drive.
  for (const char* sound : {"C:\\", "C:\\PCB\\FILES\\", "c:\\files\\", "@:\\ARCHIVE\\", "C:FILES\\"})
    EXPECT_TRUE(isDosFolder(sound)) << sound;
  for (const char* unsound : {"", "C", "C:", "C:\\FILES", "\\FILES\\", "FILES\\", "1:\\X\\", "CD:\\"})
    EXPECT_FALSE(isDosFolder(unsound)) << unsound;
  EXPECT_TRUE(hasDrive("C:\\FILES"));
  EXPECT_FALSE(hasDrive("\\FILES\\"));
}

}  // namespace
}  // namespace vorla
