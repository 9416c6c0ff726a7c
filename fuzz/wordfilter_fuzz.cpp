// The word list "Dat\DirtyWord.Dat": any file loads (every line becomes a word), and
// filtering any text with the loaded list never reads outside a string.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "engine/util/keys.h"
#include "engine/util/word_filter.h"
#include "support/word_list_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        qc::DGL_DirtyWord list;
        // The first half is the file, the second half a text to check.
        const std::string_view file = bytes.substr(0, size / 2);
        const std::string_view text = bytes.substr(size / 2);
        list.LoadFromBytes(file, qc::WordLineKey());
        const bool contains = list.ContainsWord(text);
        const qc::ByteString filtered = list.FilterText(text);
        // Filtering only ever changes a text that contains a word.
        if (!contains && filtered != text) __builtin_trap();
        for (int32_t i = 0; i < list.WordCount(); ++i) (void)list.WordAt(i).size();
    } catch (const qc::GameError&) {
    }
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    const auto a = qc::test::WordListBytes({"坏蛋", "fool", "", "笨"});
    if (a) seeds.push_back(*a + "you are a fool 坏蛋");
    const auto b = qc::test::WordListBytes({"ab", "b"});
    if (b) seeds.push_back(*b + std::string(b->size(), 'x') + "abab\xB0");
    seeds.push_back("\r\n\n\r\r\nabc");
}
