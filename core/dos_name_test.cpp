#include "core/dos_name.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorla {
namespace {

TEST(DosNameTest, WhatDosAccepts) {
  struct Case {
    std::string name;
    bool accepted;
  } cases[] = {
      {"README", true},
      {"FOO.ZIP", true},
      {"ABCDEFGH.TXT", true},
      {"A.B", true},
      {"_TOOL64.DOC", true},
      {"!#$%&'()", true},
      {"-@^_`{}~.X", true},
      {"\x80\xff.\xe9", true},
      {"ABCDEFGHI", false},     // base of 9
      {"ABCDEFGHI.TXT", false},
      {"FOO.TEXT", false},      // extension of 4
      {"A.B.C", false},         // two dots
      {".PROFILE", false},      // hidden dot file: no base
      {"README.", false},       // DOS would drop the dot
      {"", false},
      {"READ ME", false},
      {"readme.txt", false},    // not upper-cased
      {"A+B", false},
      {"A,B", false},
      {"A;B", false},
      {"A=B", false},
      {"A[1]", false},
      {"A*", false},
      {"A?", false},
      {"A\\B", false},
      {"A/B", false},
      {"A\tB", false},
      {std::string("A\0B", 3), false},
      {"A\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.accepted, isDosName(c.name)) << c.name;
}

TEST(DosNameTest, StoredForm) {
  struct Case {
    std::string name;
    std::string packed;
  } cases[] = {
      {"FOO.ZIP", "FOO     ZIP"},
      {"README", "README     "},
      {"ABCDEFGH.TXT", "ABCDEFGHTXT"},
      {"A.B", "A       B  "},
      {"", "           "},
      {"foo.zip", "foo     zip"},     // case kept
      {"FOO.ZIP    12345", "FOO     ZIP"},  // columns past 12 ignored
      {"A.B.C", "A       B.C"},
      {"ABCDEFGHIJ.X", "ABCDEFGHJ.X"},  // column 9 dropped
      {"ABCDEFGHIJKL", "ABCDEFGHJKL"},  // exactly 12, no dot
      {"AB.CDEFGHIJK", "AB      CDE"},
      {"ABCDEFGHIJK.", "ABCDEFGHJK."},
  };
  for (const Case& c : cases) {
    PackedName p = packDosName(c.name);
    EXPECT_EQ(c.packed, std::string(p.begin(), p.end())) << c.name;
  }
}

TEST(DosNamesTest, KeyByWordsIsTheKeyOfThePackedName) {
  // A dot at every column or none, in names of every length around 12,
  // among letters, blanks, NULs, dots and bytes above 127.
  std::vector<std::string> names;
  const std::string fills[] = {"ABCDEFGHIJKLMNOP", std::string("a \0\xe9.b\xff\x01c d\0e.fg", 16)};
  for (const std::string& fill : fills) {
    for (size_t length = 0; length <= 16; ++length) {
      names.push_back(fill.substr(0, length));
      for (size_t dot = 0; dot < length; ++dot) {
        std::string name = fill.substr(0, length);
        name[dot] = '.';
        names.push_back(name);
      }
    }
  }
  for (const std::string& name : names)
    EXPECT_EQ(nameKey(packDosName(name)), dosNameKey(name)) << "[" << name << "] " << name.size();
}

}  // namespace
namespace {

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
      {std::string("ABC\0\0\0\0\0ABC", 11), NameFault::kControlByte},
      {"ABC     \x1f  ", NameFault::kControlByte},
      {"ABC`{@[~Z\x80 ", NameFault::kNone},  // the neighbours of a to z
      {"ABCDEFGz   ", NameFault::kLowerCase},
      {"A       a  ", NameFault::kLowerCase},
      {"A        a ", NameFault::kBlankInside},
      {"A       A A", NameFault::kBlankInside},
      {"ABCDEFG H  ", NameFault::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.fault, storedNameFault(packedNameFrom(c.stored))) << c.stored;
}

// Every single byte in every position, against the rule spelt out byte by
// byte: the fast test must agree with it.
TEST(DosNamesTest, EveryByteInEveryPlace) {
  auto slow = [](const PackedName& n) {
    bool empty = true;
    for (int i = 0; i < 8; ++i) empty = empty && n[i] == ' ';
    if (empty) return NameFault::kEmpty;
    for (auto [from, to] : {std::pair{0, 8}, std::pair{8, 11}}) {
      bool blank = false;
      for (int i = from; i < to; ++i) {
        if (blank && n[i] != ' ') return NameFault::kBlankInside;
        blank = blank || n[i] == ' ';
      }
    }
    for (uint8_t b : n)
      if (b < 32 || b == 127) return NameFault::kControlByte;
    for (uint8_t b : n)
      if (b >= 'a' && b <= 'z') return NameFault::kLowerCase;
    return NameFault::kNone;
  };
  for (const char* start : {"ABCDEFGHZIP", "A       ZIP", "AB      Z  ", "ABCDEFGH   "}) {
    for (int at = 0; at < kPackedNameSize; ++at) {
      for (int b = 0; b < 256; ++b) {
        PackedName n = packedNameFrom(start);
        n[at] = static_cast<uint8_t>(b);
        ASSERT_EQ(slow(n), storedNameFault(n)) << start << " " << at << " " << b;
      }
    }
  }
}

// Records as stored, 13 bytes each: the test of many names at once must
// say sound exactly when storedNameFault finds nothing in any of them,
// whichever record of a run is faulty and whatever its path number's bytes
// (a blank, a control byte or a letter there is no fault).
TEST(DosNamesTest, ManyStoredNamesAtOnce) {
  const std::vector<std::string> sound = {"FOO     TXT", "README     ", "ABCDEFGHZIP",
                                          "\x80\xff!#    $~_", "ABCDEFG H  ", "A       B  "};
  auto store = [](const std::vector<PackedName>& names, uint32_t seed) {
    std::string bytes;
    for (const PackedName& n : names) {
      seed = seed * 1103515245u + 12345u;
      bytes.append(reinterpret_cast<const char*>(n.data()), n.size());
      const char pathBytes[] = {' ', 'a', '\0', 'z', '\x7f', 'A'};
      bytes += pathBytes[(seed >> 16) % 6];
      bytes += pathBytes[(seed >> 20) % 6];
    }
    return bytes;
  };
  auto soundAtOnce = [](const std::string& bytes) {
    return storedNamesSound(reinterpret_cast<const uint8_t*>(bytes.data()),
                            bytes.size() / kFileEntrySize);
  };
  uint32_t seed = 1;
  // Runs that end in each place of the blocks of sixteen bytes.
  for (size_t count : {0, 1, 2, 3, 4, 15, 16, 17, 18, 19, 20, 33}) {
    std::vector<PackedName> names;
    for (size_t k = 0; k < count; ++k) names.push_back(packedNameFrom(sound[k % sound.size()]));
    ASSERT_TRUE(soundAtOnce(store(names, seed++))) << count;
    // One byte of one name changed to each value, in every record of the run.
    for (size_t k = 0; k < count; ++k)
      for (int at = 0; at < kPackedNameSize; ++at)
        for (int b = 0; b < 256; ++b) {
          std::vector<PackedName> changed = names;
          changed[k][at] = static_cast<uint8_t>(b);
          ASSERT_EQ(storedNameFault(changed[k]) == NameFault::kNone,
                    soundAtOnce(store(changed, seed++)))
              << count << " " << k << " " << at << " " << b;
        }
  }
}

TEST(DosNamesTest, UpperCaseAndDosSpelling) {
  EXPECT_EQ(packedNameFrom("FOO\xe4    TXT"), upperCaseName(packedNameFrom("foo\xe4    tXt")));
  EXPECT_EQ("FOO.TXT", dosNameText(packedNameFrom("FOO     TXT")));
  EXPECT_EQ("README", dosNameText(packedNameFrom("README     ")));
  EXPECT_EQ("ABCDEFGH.ZIP", dosNameText(packedNameFrom("ABCDEFGHZIP")));
}

TEST(DosNamesTest, Folders) {
  for (const char* sound : {"C:\\", "C:\\PCB\\FILES\\", "c:\\files\\", "@:\\ARCHIVE\\", "C:FILES\\"})
    EXPECT_TRUE(isDosFolder(sound)) << sound;
  for (const char* unsound : {"", "C", "C:", "C:\\FILES", "\\FILES\\", "FILES\\", "1:\\X\\", "CD:\\"})
    EXPECT_FALSE(isDosFolder(unsound)) << unsound;
  EXPECT_TRUE(hasDrive("C:\\FILES"));
  EXPECT_FALSE(hasDrive("\\FILES\\"));
}

// The key orders names as their bytes do, wherever two names differ and
// whatever the bytes (above 127 too), and two names differing in two places
// go by the first.
TEST(DosNamesTest, NameKeysOrderAsTheNames) {
  std::vector<PackedName> names;
  for (int at = 0; at < kPackedNameSize; ++at)
    for (int byte : {0x00, 0x01, 0x20, 0x41, 0x7f, 0x80, 0xfe, 0xff}) {
      PackedName name = packDosName("FOO.ZIP");
      name[at] = static_cast<uint8_t>(byte);
      names.push_back(name);
    }
  for (const PackedName& a : names)
    for (const PackedName& b : names) {
      ASSERT_EQ(a < b, nameKey(a) < nameKey(b)) << dosNameText(a) << " " << dosNameText(b);
      ASSERT_EQ(a == b, nameKey(a) == nameKey(b)) << dosNameText(a) << " " << dosNameText(b);
    }
}

}  // namespace
}  // namespace vorla
