// Fuzz target: the ini text parser, look-ups and edits.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/inifile.h"

// Drives one parsed IniText through look-ups, a Set that must read back at once, two removals and
// a Render whose text is parsed again. Only the Set is checked by value; the other calls just have
// to return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    qc::platform::IniText t = qc::platform::IniText::Parse(in);
    // Section and key names taken from the input itself, so that look-ups hit.
    const std::string section = in.substr(0, std::min<size_t>(in.size(), 1 + (size % 7)));
    const std::string key = size > 3 ? in.substr(size / 2, 3) : "k";
    (void)t.Find(section, key);
    (void)t.Keys(section);
    (void)t.Find("Sound", "Volume");
    for (const auto& k : t.Keys("Sound")) (void)t.Find("Sound", k);
    t.Set("Sound", "Volume", "80");
    // The empty fallback differs from "80", so a lost value aborts just as a changed one does.
    if (t.Find("Sound", "Volume").value_or("") != "80") std::abort();
    t.Remove(section, key);
    t.RemoveSection(section);
    const std::string out = t.Render();
    (void)qc::platform::IniText::Parse(out).Keys("Sound");
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back("[Sound]\r\nVolume = 80\r\n; comment\r\n[Video]\nFull=\"1\"\n");
    seeds.push_back("[ChineseTranslate]\r\nChineseType=1\r\n");
    seeds.push_back("x=y\n[a\n[]\n=v\n[b]]\nk==\n");
    seeds.push_back("[SpWugon]\r\nSp_Wugon_Open=1\r\nSp_Wugon_ProcessTime=2147484\r\n[TestNewFightSetting]\r\n"
                    "NewFightTest_AttackCalc_Rate=-5\r\n[FightTest_FightExpRate]\r\nFightTest_FightExpRate_AttPra=$FF\r\n");
}
