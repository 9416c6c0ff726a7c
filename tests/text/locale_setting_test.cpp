/*
 * Exercises how the program picks between simplified and traditional Chinese: from the locale
 * variables, from the ChineseType value in the settings file, and in the text conversions that
 * follow. SimplifiedLocale() steers the display text functions, while ChineseType() supplies the
 * glyph set that InitFontUnit loads. Both are process-wide state, so the locale tests swap the
 * flag through ScopedGlobal and the environment through ScopedEnv. The settings tests depend on
 * order: the file must exist before a setter can save to it, and InitGameSettingUnit reads or
 * creates it before InitFontUnit runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/bytes.h"
#include "support/converted_messages.h"
#include "battle/jq_setting.h"
#include "base/diag.h"
#include "base/errors.h"
#include "platform/chinese_locale.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "text/font_fixture.h"
#include "engine/util/gbbig5_convert.h"
#include "text/locale_flag.h"

namespace qc::test {
namespace {

// A UTF-8 text (narrow literals are GBK in this program).
std::string U8(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

using test::B;

// Sets one environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // A null value removes the variable, while "" leaves it set but empty. The name is kept as a
    // bare pointer, so it must outlive the object; string literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because setenv may invalidate the memory that
        // getenv returned. A variable that was not set leaves old_ without a value, which tells
        // the destructor to unset it again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    // Nested objects for one variable unwind in reverse order: an inner LC_ALL goes back to the
    // outer object's value before the outer one restores what was there before the test.
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Names without a Chinese region, even "" and "C", count as simplified. The traditional cases
// cover mixed case (ZH_hk), a hyphen in place of the underscore, and the script name Hant with no
// region.
TEST(ChineseLocale, OnlyTaiwanHongKongAndMacauAreNotSimplified) {
    struct Case { const char* name; bool simplified; };
    const Case cases[] = {
        {"zh_CN.UTF-8", true}, {"zh_SG.GBK", true}, {"zh", true}, {"en_US.UTF-8", true},
        {"C", true}, {"POSIX", true}, {"", true}, {"de_DE@euro", true},
        {"zh_TW.UTF-8", false}, {"zh_TW.Big5", false}, {"zh_HK", false}, {"ZH_hk.utf8", false},
        {"zh_MO.UTF-8", false}, {"zh-TW", false}, {"zh_Hant_TW", false}, {"zh_Hant", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::LocaleNameIsSimplifiedChinese(c.name), c.simplified) << c.name;
}

// LC_ALL is set but empty, so it is passed over and LC_MESSAGES decides before LANG is looked at.
TEST(ChineseLocale, TheFirstSetVariableDecides) {
    ScopedEnv all("LC_ALL", "");
    ScopedEnv messages("LC_MESSAGES", "zh_TW.UTF-8");
    ScopedEnv lang("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(platform::SystemLocaleName(), "zh_TW.UTF-8");
    EXPECT_FALSE(IsSimplifiedChinese(true));
    // Starting from true makes the stored result visible: DetectSimplifiedLocale must both return
    // false and write false into the flag.
    ScopedGlobal<bool> flag(SimplifiedLocale(), true);
    EXPECT_FALSE(DetectSimplifiedLocale());
    EXPECT_FALSE(SimplifiedLocale());
    {
        ScopedEnv all2("LC_ALL", "zh_CN.GBK");
        EXPECT_TRUE(IsSimplifiedChinese(true));
        EXPECT_TRUE(DetectSimplifiedLocale());
    }
}

// The environment says Taiwan throughout, yet type 0 answers true and type 1 false, so with the
// argument false the locale variables have no say.
TEST(ChineseLocale, WithoutTheLocaleFlagTheGlyphSetSettingAnswers) {
    ScopedGlobal<int32_t> setting(ChineseType(), 0);
    ScopedEnv all("LC_ALL", "zh_TW.UTF-8");
    EXPECT_TRUE(IsSimplifiedChinese(false));
    ChineseType() = 1;
    EXPECT_FALSE(IsSimplifiedChinese(false));
}

TEST(WholeTextConversion, AgreesWithIconvForASample) {
    // Characters that are the same in both scripts convert exactly as iconv does.
    for (const char8_t* u : {u8"中", u8"文", u8"人", u8"，", u8"。", u8"山", u8"水", u8"木"}) {
        const std::string utf8 = U8(u);
        const ByteString gbk = platform::Utf8ToGbk(utf8);
        EXPECT_EQ(TGBBIG5Convert::GbToBig5(gbk), platform::Utf8ToBig5(utf8)) << utf8;
        EXPECT_EQ(TGBBIG5Convert::Big5ToGb(platform::Utf8ToBig5(utf8)), gbk) << utf8;
    }
    // Simplified characters become their traditional forms and back.
    EXPECT_EQ(TGBBIG5Convert::GbToBig5("发"), platform::Utf8ToBig5(U8(u8"發")));
    EXPECT_EQ(TGBBIG5Convert::GbToBig5("同意"), B({0xA6, 0x50, 0xB7, 0x4E}));
    EXPECT_EQ(TGBBIG5Convert::Big5ToGb(platform::Utf8ToBig5(U8(u8"後來"))), ByteString("后来"));
    // A character that Big5 lacks becomes the default character '?'.
    const ByteString kana = platform::Utf8ToGbk(U8(u8"ぁ"));  // in GBK, not in code page 950
    // The kana takes two GBK bytes but yields a single '?', so this conversion can shorten a text:
    // the four bytes of A, kana and B become three.
    ASSERT_EQ(kana.size(), 2u);
    EXPECT_EQ(platform::Utf8ToBig5(U8(u8"ぁ")), "?");
    EXPECT_EQ(TGBBIG5Convert::GbToBig5("A" + kana + "B"), "A?B");
    // Empty and ASCII texts.
    EXPECT_EQ(TGBBIG5Convert::GbToBig5(""), "");
    EXPECT_EQ(TGBBIG5Convert::Big5ToGb(""), "");
    EXPECT_EQ(TGBBIG5Convert::GbToBig5("abc 123"), "abc 123");
    EXPECT_EQ(TGBBIG5Convert::Big5ToGb("abc 123"), "abc 123");
}

TEST(DisplayText, DependsOnTheLocaleFlag) {
    ScopedGlobal<bool> flag(SimplifiedLocale(), true);
    const ByteString agree = "同意";
    EXPECT_EQ(ToDisplayText(agree), agree);
    EXPECT_EQ(ToDisplayCText(agree), agree);
    SimplifiedLocale() = false;
    EXPECT_EQ(ToDisplayText(agree), B({0xA6, 0x50, 0xB7, 0x4E}));
    EXPECT_EQ(ToDisplayText("OK"), "OK");
    // Two C texts taken before one call both stay intact.
    const ByteString message = ToDisplayCText("同意");
    const ByteString caption = ToDisplayCText("OK");
    EXPECT_STREQ(message.c_str(), "\xA6\x50\xB7\x4E");
    EXPECT_STREQ(caption.c_str(), "OK");
    EXPECT_EQ(Big5TextToGb(B({0xA6, 0x50, 0xB7, 0x4E})), agree);
}

TEST(DisplayText, DateTimeText) {
    ScopedGlobal<bool> flag(SimplifiedLocale(), true);
    struct Case { double moment; const char* text; };
    const Case cases[] = {
        {0.0, "1899/12/30"},
        {45000.0, "2023/3/15"},              // midnight: the date alone
        {45000.5, "2023/3/15 12:00:00"},
        {45000.75 + 1.0 / 86400, "2023/3/15 18:00:01"},
        {-1.25, "1899/12/29 6:00:00"},       // negative: days back, time forward
        {1e9, ""},                           // outside the years 1 to 9999
    };
    for (const Case& c : cases) EXPECT_EQ(DateTimeToDisplayText(c.moment), c.text) << c.moment;
    SimplifiedLocale() = false;
    EXPECT_EQ(DateTimeToDisplayText(45000.5), "2023/3/15 12:00:00");
}

// The box must exist before the first message, since it collects the texts that are checked below.
// With the flag off the same input arrives as 發, still encoded in GBK rather than Big5.
TEST(DisplayText, ConvertedMessageShowsTraditionalCharactersInGbk) {
    test::ConvertedMessages box;
    ScopedGlobal<bool> flag(SimplifiedLocale(), true);
    ShowConvertedMessage("发");
    SimplifiedLocale() = false;
    ShowConvertedMessage("发");
    ASSERT_EQ(box.texts.size(), 2u);
    EXPECT_EQ(box.texts[0], ByteString("发"));
    EXPECT_EQ(platform::GbkToUtf8(box.texts[1]), U8(u8"發"));
}

using GameSetting = TinyFontTest;

TEST_F(GameSetting, MissingFileIsCreatedEmptyAndTheSimplifiedSetIsUsed) {
    const auto ini = GameSettingIniPath();
    ASSERT_TRUE(ini);
    ASSERT_FALSE(platform::FileExists(*ini));
    InitGameSettingUnit();
    EXPECT_EQ(ChineseType(), 0);
    EXPECT_TRUE(platform::FileExists(*ini));
    // The fallback "x" keeps a file that cannot be read from passing as an empty one; the "-"
    // default below does the same for a missing key.
    EXPECT_EQ(platform::ReadWholeFile(*ini).value_or("x"), "");
    InitFontUnit();
    EXPECT_EQ(FontChineseType(), 0);
    // The start-up's SetChineseType then writes the value.
    SetChineseType(static_cast<uint16_t>(ChineseType()));
    EXPECT_EQ(platform::IniFile(*ini).ReadString("ChineseTranslate", "ChineseType", "-"), "0");
}

TEST_F(GameSetting, TraditionalSettingSelectsTheTwnFiles) {
    const auto ini = GameSettingIniPath();
    ASSERT_TRUE(ini);
    // The file has to be written before InitGameSettingUnit, which takes ChineseType from it;
    // InitFontUnit then loads the set chosen by that value.
    ASSERT_TRUE(platform::WriteFileReplacing(*ini, "[ChineseTranslate]\r\nChineseType=1\r\n"));
    InitGameSettingUnit();
    EXPECT_EQ(ChineseType(), 1);
    EXPECT_FALSE(IsSimplifiedChinese(false));
    InitFontUnit();
    EXPECT_EQ(FontChineseType(), 1);
    Tqo_Chinese f(0);
    auto target = FilledSurface(20, 20, 0x1234);
    f.DrawText(0, 0, 0, 0xFFFF, 0, 100, 15, "中", *target, true);
    // The glyph must put the text colour on this pixel, which held 0x1234 before, so the drawing
    // itself confirms the set and not just FontChineseType().
    EXPECT_EQ(target->PixelAt(kTraditionalMark.first, kTraditionalMark.second), 0xFFFF);
}

TEST_F(GameSetting, SwitchingTheGlyphSetReloadsAndSaves) {
    const auto ini = GameSettingIniPath();
    ASSERT_TRUE(ini);
    InitGameSettingUnit();  // creates the empty file
    ChineseType() = 1;
    SetChineseType(1);
    EXPECT_EQ(FontChineseType(), 1);
    EXPECT_EQ(platform::IniFile(*ini).ReadInteger("ChineseTranslate", "ChineseType", -1), 1);
    // Values other than 0 and 1 select the traditional set.
    SetChineseType(7);
    EXPECT_EQ(FontChineseType(), 1);
    EXPECT_EQ(platform::IniFile(*ini).ReadInteger("ChineseTranslate", "ChineseType", -1), 1);
    // The loaded set is still 1 here, so the 0 read back shows that WriteGameSettingIni saves
    // ChineseType() and not the loaded set.
    ChineseType() = 0;
    WriteGameSettingIni();
    EXPECT_EQ(platform::IniFile(*ini).ReadInteger("ChineseTranslate", "ChineseType", -1), 0);
    // A set whose files are missing raises; the loaded set and the saved value stay.
    const auto twn = platform::ResolveName(dir_.path(), font::FirstFileName(true));
    ASSERT_TRUE(twn && platform::RemoveFile(*twn));
    // Going back to set 0 first gives the failing switch a known state to keep. As the file still
    // holds 0 after the throw, the value must not be saved before the new set has loaded.
    SetChineseType(0);
    EXPECT_THROW(SetChineseType(1), ReadError);
    EXPECT_EQ(FontChineseType(), 0);
    EXPECT_EQ(platform::IniFile(*ini).ReadInteger("ChineseTranslate", "ChineseType", -1), 0);
}

// InitGameSettingUnit is deliberately not called, as it would create the file. The two savers then
// do nothing visible, and WriteIniInteger reports false. An empty file is enough for writing to
// work.
TEST_F(GameSetting, WritesNeedAnExistingFile) {
    const auto ini = GameSettingIniPath();
    ASSERT_TRUE(ini);
    SaveChineseType(1);
    WriteGameSettingIni();
    EXPECT_FALSE(platform::FileExists(*ini));
    EXPECT_FALSE(WriteIniInteger(*ini, "S", "K", 3));
    ASSERT_TRUE(platform::WriteFileReplacing(*ini, ""));
    EXPECT_TRUE(WriteIniInteger(*ini, "S", "K", 3));
    EXPECT_EQ(platform::IniFile(*ini).ReadInteger("S", "K", 0), 3);
}

TEST(GameSettingUnit, LaunchCredentialsAreWiped) {
    // Both strings start non-empty; otherwise the checks would pass even if the call cleared
    // nothing.
    ScopedGlobal<ByteString> account(LaunchAccount(), "user");
    ScopedGlobal<ByteString> password(LaunchPassword(), "secret");
    ClearLaunchCredentials();
    EXPECT_TRUE(LaunchAccount().empty());
    EXPECT_TRUE(LaunchPassword().empty());
}

}  // namespace
}  // namespace qc::test
