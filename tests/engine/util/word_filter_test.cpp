#include "engine/util/word_filter.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "engine/util/keys.h"
#include "platform/files.h"
#include "support/bytes.h"
#include "support/temp_dir.h"
#include "support/word_list_writer.h"

namespace qc {
namespace {

DGL_DirtyWord List(std::initializer_list<const char*> words) {
    DGL_DirtyWord f;
    for (const char* w : words) f.AddWord(w);
    return f;
}

TEST(WordFilter, FirstOccurringWordIsReplacedEverywhere) {
    struct Case { std::vector<const char*> words; const char* text; const char* filtered; bool contains; };
    const Case cases[] = {
        {{"ab", "b"}, "abab", "****", true},
        {{"x", "ab"}, "abab", "****", true},
        {{"ab"}, "AB", "AB", false},          // case-sensitive
        {{}, "abc", "abc", false},
        {{"ab"}, "", "", false},
        {{""}, "abc", "abc", false},          // an empty word never matches
        {{"abc"}, "xabcabcx", "x****x", true},
        {{"aa"}, "aaa", "**a", true},         // left to right, no overlap
        {{"坏蛋", "蛋"}, "你是坏蛋吗蛋", "你是**吗蛋", true},
    };
    for (const auto& c : cases) {
        DGL_DirtyWord f;
        for (const char* w : c.words) f.AddWord(w);
        EXPECT_EQ(f.FilterText(c.text), c.filtered) << c.text;
        EXPECT_EQ(f.ContainsWord(c.text), c.contains) << c.text;
    }
}

TEST(WordFilter, MatchesAcrossCharactersAreFoundButNotReplaced) {
    // "中文" is D6 D0 CE C4; the bytes D0 CE straddle the two characters.
    ByteString straddle("\xD0\xCE", 2);
    DGL_DirtyWord f;
    f.AddWord(straddle);
    f.AddWord("中");  // later words are not tried once the first one occurs
    const ByteString text = "中文";
    EXPECT_TRUE(f.ContainsWord(text));
    EXPECT_EQ(f.FilterText(text), text);
    // The same word at a character start is replaced; the one inside is kept.
    const ByteString mixed = ByteString("\xD0\xCE", 2) + text;
    EXPECT_EQ(f.FilterText(mixed), ByteString("**") + text);
    // A trailing lead byte is copied as it is.
    EXPECT_EQ(List({"zz"}).FilterText("zz\xB0"), "**\xB0");
}

TEST(WordFilter, WordAtIsChecked) {
    auto f = List({"a", "b"});
    EXPECT_EQ(f.WordCount(), 2);
    EXPECT_EQ(f.WordAt(1), "b");
    EXPECT_THROW(f.WordAt(2), RangeError);
    EXPECT_THROW(f.WordAt(-1), RangeError);
}

TEST(WordFilter, LoadsTheScrambledFile) {
    test::TempDir dir;
    const std::vector<std::string> words = {"坏蛋", "", "fool", "笨"};
    const auto bytes = test::WordListBytes(words);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->find("fool"), std::string::npos);  // stored scrambled
    const auto file = dir.path() / "DirtyWord.Dat";
    ASSERT_TRUE(platform::WriteFileReplacing(file, *bytes));
    DGL_DirtyWord f;
    ASSERT_TRUE(f.LoadFromFile(file));
    ASSERT_EQ(f.WordCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.WordAt(i), words[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(f.ContainsWord("you fool"));
    EXPECT_EQ(f.FilterText("大坏蛋"), "大**");

    DGL_DirtyWord missing;
    EXPECT_TRUE(missing.LoadFromFile(dir.path() / "none.dat"));
    EXPECT_EQ(missing.WordCount(), 0);
    EXPECT_EQ(missing.FilterText("abc"), "abc");
}

// A word file made by hand: every byte of each line XORed with the one-byte key of the
// settings, CR LF line ends left as they are.
TEST(WordFilter, LoadsAFileMadeByteByByte) {
    const KeySettings saved = Keys();
    KeySettings k = saved;
    k.Set("word_line_key_hex", "a5");
    SetKeys(k);
    // "ab" -> C4 C7; 坏 (BB B5) -> 1E 10; "" ; "x" -> DD, the last line without an end.
    const std::string file = test::B({0xC4, 0xC7, 0x0D, 0x0A, 0x1E, 0x10, 0x0D, 0x0A, 0x0D, 0x0A, 0xDD});
    test::TempDir dir;
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "DirtyWord.Dat", file));
    DGL_DirtyWord f;
    const bool loaded = f.LoadFromFile(dir.path() / "DirtyWord.Dat");
    SetKeys(saved);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(f.WordCount(), 4);
    EXPECT_EQ(f.WordAt(0), "ab");
    EXPECT_EQ(f.WordAt(1), "坏");
    EXPECT_EQ(f.WordAt(2), "");
    EXPECT_EQ(f.WordAt(3), "x");
}

TEST(WordFilter, LineKeyMustBeOneByte) {
    const KeySettings saved = Keys();
    KeySettings k = saved;
    k.Set("word_line_key_hex", "a5a5");
    SetKeys(k);
    EXPECT_THROW(WordLineKey(), PlainError);
    SetKeys(saved);
    EXPECT_NO_THROW(WordLineKey());
}

TEST(WordFilter, LineEndsAndLastLine) {
    const uint8_t key = 0x6B;
    auto line = [&](const std::string& w) { return UnscrambleLine(w, key); };
    DGL_DirtyWord f;
    f.LoadFromBytes(line("one") + "\r\n" + line("two") + "\n" + line("three"), key);
    ASSERT_EQ(f.WordCount(), 3);
    EXPECT_EQ(f.WordAt(0), "one");
    EXPECT_EQ(f.WordAt(1), "two");
    EXPECT_EQ(f.WordAt(2), "three");
    DGL_DirtyWord empty;
    empty.LoadFromBytes("", key);
    EXPECT_EQ(empty.WordCount(), 0);
    EXPECT_EQ(UnscrambleLine(UnscrambleLine("abc", key), key), "abc");
}

TEST(WordListWriter, RefusesWordsThatCannotBeOneLine) {
    EXPECT_FALSE(test::WordListBytes({"a\nb"}, 0x5A));
    // The byte that the key turns into LF cannot be stored.
    EXPECT_FALSE(test::WordListBytes({"a" + std::string(1, static_cast<char>(0x5A ^ 0x0A))}, 0x5A));
    EXPECT_TRUE(test::WordListBytes({"a"}, 0x5A));
}

}  // namespace
}  // namespace qc
