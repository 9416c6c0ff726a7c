/*
 * Fills and paints a four-page sheet of the own character. The constructor lays down the fixed
 * captions once; Refresh takes a snapshot, gathered or handed in, and writes the changing values
 * under keys, so a repeated Refresh overwrites cells instead of piling them up. Paint draws the
 * name, status and page cells as the last Refresh left them. The two poison texts are read during
 * Refresh and have to be set before it.
 */
#include "windows/qo_infoform2.h"

#include <algorithm>

#include "base/single_state.h"
#include "core/client_context.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_closebutton.h"
#include "world/own_points.h"

namespace qc {

struct WindowsQoInfoform2Instances {
    Tqo_InfoForm2* InfoForm2 = nullptr;
};

// Returns a reference, so the pointer is also set and cleared through this call; it starts out
// null.
Tqo_InfoForm2*& InfoForm2() { return Instance<WindowsQoInfoform2Instances>().InfoForm2; }

namespace {

constexpr uint16_t kMerchantCaption = 0xFFE0;

// Ranks outside 1-4 read as none, which covers memberRank's default of -1.
ByteString MerchantRankText(int32_t rank) {
    switch (rank) {
        case 1: return "一阶";
        case 2: return "二阶";
        case 3: return "三阶";
        case 4: return "四阶";
        default: return "无";
    }
}

}  // namespace

Tqo_InfoForm2::Tqo_InfoForm2() : Tqo_SheetFrame(kPages) {
    // Pages count from 0, so the last of the four is 3; a change of kPages has to be followed
    // here.
    LastPage = 3;
    // Page 1, below the shared rows: the gang instead of the fighting values.
    const std::array<std::pair<const char*, int32_t>, 5> rows1{
        {{"组织", 256}, {"组织位阶", 273}, {"组织头衔", 290}, {"江湖历练", 307}, {"娱乐币", 324}}};
    // These heights must match the ones Refresh gives the value cells: rows 17 apart, from 256 to
    // 324.
    for (const auto& [text, y] : rows1) Caption(1, 217, y, text);
    Caption(2, 217, 136, "修练点数");
    Caption(3, 297, 136, "等级");
    Caption(3, 363, 136, "熟练度");
    Caption(3, 217, 153, "交易之道");
    Caption(3, 217, 170, "经商之道");
    Caption(3, 217, 187, "炼金术");
    Caption(3, 217, 204, "-----------状态-----------", 208);
    ShowPage();
}

MerchantSheetData Tqo_InfoForm2::Gather() {
    MerchantSheetData d;
    d.sheet = Tqo_InfoForm::Gather();
    const TOwnPoints& points = OwnPoints();
    d.cultivationPoints = points.TrainingPoints;
    d.commerce.Level = points.CommerceLevel;
    d.commerce.Experience = points.CommerceExp;
    // Levels above 255 wrap: 256 gives 0 and 300 gives 44.
    d.alchemyLevel = static_cast<uint8_t>(points.AlchemyLevel & 0xFF);  // the sheet shows the level byte
    d.alchemyProficiency = points.AlchemyExp;
    return d;
}

ByteString Tqo_InfoForm2::StateLine(const std::vector<int32_t>& list, const InfoSheetData& d,
                                    const ByteString& ordinaryPoison, const ByteString& itemPoison) {
    // The area has one line: the entries are joined there, so that none hides another.
    ByteString line;
    for (const int32_t e : list) {
        const ByteString text = Tqo_InfoForm::StateEntryText(e, d, ordinaryPoison, itemPoison);
        // Skipped before the blank is added, so entries reading "A", "" and "B" give "A B" with a
        // single blank.
        if (text.empty()) continue;
        if (!line.empty()) line += " ";
        line += text;
    }
    return line;
}

void Tqo_InfoForm2::Refresh() { Refresh(Gather()); }

void Tqo_InfoForm2::Refresh(const MerchantSheetData& m) {
    shown_ = m;
    const InfoSheetData& d = m.sheet;
    NameCell.text = d.name;
    FillSharedPages(d);
    if (d.orgId == 0) {
        Value(1, "org", 287, 256, "无", 128);
        Value(1, "orgRank", 287, 273, "无", 128);
        Value(1, "orgTitle", 287, 290, "无", 128);
    } else if (d.org) {
        Value(1, "org", 287, 256, d.org->name, 128);
        Value(1, "orgRank", 287, 273, MerchantRankText(d.org->memberRank), 128);
        Value(1, "orgTitle", 287, 290, d.org->title.empty() ? ByteString("无") : d.org->title, 128);
    }
    Value(1, "worldExperience", 287, 307, IntToStr(d.worldExperience), 128);
    Value(1, "coins", 287, 324, IntToStr(d.entertainmentCoins), 128);

    Value(2, "cultivation", 320, 136, IntToStr(m.cultivationPoints), 80);

    // Both columns are right-aligned: levels end at 293 + 32 = 325 and proficiencies at 335 + 88 =
    // 423, whatever their number of digits.
    Value(3, "tradeLevel", 293, 153, IntToStr(d.trade.Level), 32, 2);
    Value(3, "tradeProficiency", 335, 153, IntToStr(d.trade.Experience), 88, 2);
    Value(3, "commerceLevel", 293, 170, IntToStr(m.commerce.Level), 32, 2);
    Value(3, "commerceProficiency", 335, 170, IntToStr(m.commerce.Experience), 88, 2);
    Value(3, "alchemyLevel", 293, 187, IntToStr(m.alchemyLevel), 32, 2);
    Value(3, "alchemyProficiency", 335, 187, IntToStr(m.alchemyProficiency), 88, 2);
    StateList = Tqo_InfoForm::StateListOf(d, OrdinaryPoisonText, ItemPoisonText);
    Value(3, "state", 217, 323, StateLine(StateList, d, OrdinaryPoisonText, ItemPoisonText), 224, 0, kMerchantCaption);

    ShowArrows();
}

void Tqo_InfoForm2::Paint() {
    PaintFrame(shown_.sheet);
}


}  // namespace qc
