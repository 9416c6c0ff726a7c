/*
 * Runs IniFile against a real file in a temporary folder, and IniText on strings in memory.
 * Fixture tests seed the file through WriteText or leave it absent, then check what IniFile reads
 * back or compare the whole written file through Text. The expected values pin the lookup rules:
 * ASCII case does not matter, the first section and first key of a name win, and an integer that
 * does not parse gives the caller's default.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/inifile.h"
#include "support/temp_dir.h"

namespace qc::platform {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    void WriteText(const std::string& text) { ASSERT_TRUE(WriteFileReplacing(path_, text)); }
    // The marker keeps an unreadable file distinct from an empty one when a comparison fails.
    std::string Text() const { return ReadWholeFile(path_).value_or("<missing>"); }

    test::TempDir dir_;
    // Members are initialised in declaration order, so dir_ has to stay above path_.
    std::filesystem::path path_ = dir_.path() / "GameSetting.ini";
};

TEST_F(IniFileTest, ReadsWithProfileRules) {
    // CRLF and bare LF are mixed on purpose, and the commented-out [Sound] must not open a
    // section.
    WriteText(
        "top=ignored\r\n"
        "; [Sound] comment\r\n"
        "[Sound]\r\n"
        "  Volume = 80  \r\n"
        "volume=1\r\n"
        ";Muted=1\r\n"
        "Name = \"  quoted  \"\r\n"
        "Other='x'\r\n"
        "Half=\"x\r\n"
        "no equals sign\r\n"
        "Hex=$1F\r\n"
        "Neg=-12\r\n"
        "Bad=12x\r\n"
        "Big=2147483648\r\n"
        "AllBits=$FFFFFFFF\r\n"
        "[ Video ]\n"
        "Full=1\n"
        "[sound]\n"
        "Late=1\n"
        "[中文]\n"
        "键=值\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("SOUND", "VOLUME", "d"), "80");  // first occurrence wins
    EXPECT_EQ(ini.ReadString("Sound", "Muted", "d"), "d");
    // Outer blanks are trimmed before one matching pair of quotes is removed, so blanks inside the
    // quotes survive. An unpaired quote, as in Half, stays in the value.
    EXPECT_EQ(ini.ReadString("Sound", "Name", "d"), "  quoted  ");
    EXPECT_EQ(ini.ReadString("Sound", "Other", "d"), "x");
    EXPECT_EQ(ini.ReadString("Sound", "Half", "d"), "\"x");
    // A key above the first header belongs to no section, not even the one with an empty name.
    EXPECT_EQ(ini.ReadString("", "top", "d"), "d");
    EXPECT_EQ(ini.ReadString("Sound", "Late", "d"), "d");  // only the first [Sound] counts
    EXPECT_EQ(ini.ReadString("video", "full", "d"), "1");
    EXPECT_EQ(ini.ReadString("中文", "键", "d"), "值");
    EXPECT_EQ(ini.ReadString("Missing", "x", "def"), "def");

    struct Case { const char* key; int32_t want; };
    // $1F is hexadecimal, 1 x 16 + 15 = 31. 12x is rejected whole instead of read as 12, and
    // 2147483648 is one above the int32_t maximum, so both give the default 7. $FFFFFFFF is taken
    // as a 32-bit pattern, hence -1.
    const Case cases[] = {{"Volume", 80}, {"Hex", 31}, {"Neg", -12}, {"Bad", 7},
                          {"Big", 7}, {"AllBits", -1}, {"Name", 7}, {"Nothing", 7}};
    for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger("Sound", c.key, 7), c.want) << c.key;
    EXPECT_TRUE(ini.ReadBool("Sound", "Volume", false));
    EXPECT_FALSE(ini.ReadBool("Sound", "Nothing", false));
    EXPECT_TRUE(ini.ReadBool("Sound", "Nothing", true));
    EXPECT_TRUE(ini.ReadBool("Sound", "Bad", true));

    EXPECT_TRUE(ini.SectionExists("VIDEO"));
    EXPECT_FALSE(ini.SectionExists("Nope"));
    EXPECT_TRUE(ini.ValueExists("sound", "HEX"));
    EXPECT_FALSE(ini.ValueExists("sound", "Muted"));
    // Keys come in file order with their written spelling. The second volume, the commented Muted,
    // the line without an equals sign and Late from the later [sound] are all left out.
    const std::vector<ByteString> keys = {"Volume", "Name", "Other", "Half", "Hex", "Neg", "Bad", "Big", "AllBits"};
    EXPECT_EQ(ini.ReadSection("Sound"), keys);
}

// The trail byte 0x41 is also ASCII 'A'. Folding byte by byte would turn it into 0x61, and the
// second lookup would find "upper" instead of the default.
TEST_F(IniFileTest, GbkTrailBytesAreNotCaseFolded) {
    // 0xB0 0x41 and 0xB0 0x61 are two different GBK characters.
    WriteText("[S]\r\n\xB0\x41=upper\r\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("S", "\xB0\x41", "d"), "upper");
    EXPECT_EQ(ini.ReadString("S", "\xB0\x61", "d"), "d");
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndWritingCreatesIt) {
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadInteger("ChineseTranslate", "ChineseType", 0), 0);
    EXPECT_FALSE(ini.SectionExists("ChineseTranslate"));
    // Reading must not create the file as a side effect; the first write does.
    EXPECT_FALSE(FileExists(path_));
    ASSERT_TRUE(ini.WriteInteger("ChineseTranslate", "ChineseType", 1));
    EXPECT_EQ(Text(), "[ChineseTranslate]\r\nChineseType=1\r\n");
    EXPECT_EQ(ini.ReadInteger("chinesetranslate", "chinesetype", 0), 1);

    // Only the file is created on demand: with its folder absent, the write reports false.
    IniFile nowhere(dir_.path() / "no-folder" / "x.ini");
    EXPECT_FALSE(nowhere.WriteString("A", "b", "c"));
}

TEST_F(IniFileTest, WritesKeepOtherLinesAndOrder) {
    WriteText(
        "; settings\r\n"
        "[A]\r\n"
        "One=1\r\n"
        "Two = 2\r\n"
        "\r\n"
        "[B]\r\n"
        "x=y\r\n");
    IniFile ini(path_);
    // Replacing a value keeps the key's position and stored spelling but drops the blanks around
    // the equals sign: "Two = 2" becomes "Two=22".
    ASSERT_TRUE(ini.WriteString("a", "TWO", "22"));
    // A new key goes after the section's last key and before the blank line that ends it.
    ASSERT_TRUE(ini.WriteString("A", "Three", "3"));
    ASSERT_TRUE(ini.WriteBool("C", "On", true));
    EXPECT_EQ(Text(),
              "; settings\r\n[A]\r\nOne=1\r\nTwo=22\r\nThree=3\r\n\r\n[B]\r\nx=y\r\n\r\n[C]\r\nOn=1\r\n");

    ASSERT_TRUE(ini.DeleteKey("A", "one"));
    // Deleting something that is not there counts as success.
    ASSERT_TRUE(ini.DeleteKey("A", "absent"));
    ASSERT_TRUE(ini.EraseSection("b"));
    ASSERT_TRUE(ini.EraseSection("absent"));
    EXPECT_EQ(Text(), "; settings\r\n[A]\r\nTwo=22\r\nThree=3\r\n\r\n[C]\r\nOn=1\r\n");
    EXPECT_EQ(ini.ReadString("B", "x", "gone"), "gone");
}

TEST_F(IniFileTest, WritesCannotInjectLines) {
    IniFile ini(path_);
    // A value is cut at its first line break, while the section and key names below are refused
    // outright. Written as given, "k=v" would read back as key k, and ";k" as a comment.
    ASSERT_TRUE(ini.WriteString("S", "Name", "abc\r\n[Evil]\r\nk=v"));
    EXPECT_EQ(ini.ReadString("S", "Name", ""), "abc");
    EXPECT_FALSE(ini.SectionExists("Evil"));
    EXPECT_FALSE(ini.WriteString("S]\r\n[T", "k", "v"));
    EXPECT_FALSE(ini.WriteString("S", "k=v", "w"));
    EXPECT_FALSE(ini.WriteString("S", "", "w"));
    EXPECT_FALSE(ini.WriteString("", "k", "w"));
    EXPECT_FALSE(ini.WriteString("S", ";k", "w"));
    EXPECT_EQ(ini.ReadSection("S"), std::vector<ByteString>{"Name"});
}

TEST(IniText, ParsesAnyLineEnds) {
    // A lone CR, a lone LF and CRLF each end a line. Render writes CRLF throughout and also ends
    // the last line.
    const IniText t = IniText::Parse("[a]\rk=1\n[b]\r\nk=2");
    EXPECT_EQ(t.Find("a", "k").value_or("?"), "1");
    EXPECT_EQ(t.Find("b", "k").value_or("?"), "2");
    EXPECT_EQ(t.Render(), "[a]\r\nk=1\r\n[b]\r\nk=2\r\n");
    EXPECT_FALSE(IniText::Parse("").Find("a", "k").has_value());
    // A header without its closing bracket still opens section a.
    EXPECT_EQ(IniText::Parse("[a\nk=3").Find("a", "k").value_or("?"), "3");
}

}  // namespace
}  // namespace qc::platform
