// The equipment choices: the enhancement list keeps the bag entries of the purpose's
// class; enhancement 17 is accepted and 18 refused; 3 sockets of a limit of 3 are
// refused; a damaged piece cannot be swapped; the exact request bytes of each choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/globals.h"
#include "platform/surface.h"
#include "support/coded_font.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_element.h"
#include "engine/tables/item_table.h"
#include "support/sent_capture.h"
#include "windows/list_equipment.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

ByteString EqB(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

struct EquipNotes final : MessageLogService {
    std::vector<ByteString> notes;
    void AddNote(const ByteString& t, uint8_t) override { notes.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    void AddChatLineFrom(const ByteString&, uint8_t, bool, int32_t) override {}
};

class ListEquipmentTest : public WorldTest {
protected:
    ListEquipmentTest() {
        context.messageLog.Set(&notes);
        saved = {ItemTable()[1], ItemTable()[2]};
        savedIdx = {ItemIdIndex()[25086], ItemIdIndex()[34481]};
        Item(1, 25086, "Blade", 0, 0, 0);
        Item(2, 34481, "Ring", 11, 3, 5);
    }
    ~ListEquipmentTest() override {
        ItemTable()[1] = saved[0];
        ItemTable()[2] = saved[1];
        ItemIdIndex()[25086] = savedIdx[0];
        ItemIdIndex()[34481] = savedIdx[1];
    }
    void Item(uint16_t index, uint16_t id, const char* name, uint8_t kind, int32_t socketLimit, uint8_t complete) {
        ItemRd& r = ItemTable()[index];
        r = ItemRd{};
        r.Id = id;
        r.Name.Set(name);
        r.TradeClass = kind;
        r.KindValue = socketLimit;
        r.MaxUses = complete;
        ItemIdIndex()[id] = index;
    }
    void Put(int bag, int place, uint16_t id, uint16_t word, uint8_t condition) {
        TRoleBag& b = role.Bag(bag);
        b.Places[static_cast<size_t>(place)] = TRoleItem{static_cast<int16_t>(id), static_cast<int16_t>(word), condition};
        b.Length = std::max(b.Length, place + 1);
    }
    // One line holding the reference, as the lists leave it.
    void Line(uint16_t id, uint16_t word, uint8_t condition) {
        form.SetBounds(0, 0, 300, 300);
        form.AddListLine("x");
        form.LineItems[0] = ItemRef{id, word, condition};
    }

    EquipNotes notes;
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), &form};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
    std::array<ItemRd, 2> saved;
    std::array<uint16_t, 2> savedIdx{};
};

TEST_F(ListEquipmentTest, EnhancementListKeepsThePurposesClassFromEveryBag) {
    Put(1, 0, 34481, 0, 5);
    Put(2, 3, 25086, 17, 9);
    Put(4, 1, 25086, 2, 1);
    ShowEquipmentChoice(37512);
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("请选择武器装备"));
    EXPECT_EQ((std::vector<int>{form.Left, form.Top, form.Width, form.Height}), (std::vector<int>{280, 140, 275, 326}));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Blade", "Blade"}));
    EXPECT_EQ(form.ValueList2, (std::vector<int32_t>{17, 2}));
    EXPECT_EQ(form.ValueList3, (std::vector<int32_t>{9, 1}));
    EXPECT_EQ(form.PurposeValue2, 37512);
    EXPECT_EQ(form.ListTop, 90);  // a scrolled list keeps its own top: the list top of 58 is for plain lists
    // Line 1 (value 17) goes out with the purpose; the class of 37513 keeps nothing.
    form.ChooseLine(1);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{EqB({49, 191, 0x88, 0x92, 0xFE, 0x61, 17, 0, 9})}));
    form.ClosePopup();
    ShowEquipmentChoice(37513);
    EXPECT_TRUE(form.Lines.empty());
    form.ClosePopup();
    ShowEquipmentChoice(5);
    EXPECT_FALSE(form.ListShown());
}

TEST_F(ListEquipmentTest, ChoicesCheckTheirLimitsBeforeSending) {
    struct Row {
        void (*choose)(int32_t);
        uint16_t id, word;
        uint8_t condition;
        const char* note;  // null: the request goes out
        ByteString sent;
    } rows[] = {
        {ChooseEquipmentToEnhance, 25086, 18, 1, "已达上限", {}},
        {ChooseSocketItem, 34481, 3 << 2, 5, "已经到该物品最大上限无法使用", {}},
        {ChooseSocketItem, 34481, 2 << 2, 5, nullptr, EqB({158, 81, 0xB1, 0x86, 8, 0, 5})},
        {ChooseSocketEquipment, 34481, 1 << 2, 5, "已经到该物品最大上限无法使用", {}},
        {ChooseSocketEquipment, 34481, 0, 5, nullptr, EqB({49, 184, 0xB1, 0x86, 0, 0, 5})},
        {ChooseSocketEquipment, 25086, 0, 5, nullptr, {}},  // no upgrade class: nothing at all
        {ChooseEquipmentToSwap, 34481, 0, 4, "完整物品方可置换", {}},
        {ChooseEquipmentToSwap, 34481, 7, 5, nullptr, EqB({49, 185, 1, 0xB1, 0x86, 7, 0, 5})},
        {ChooseEquipmentToSwap, 25086, 7, 5, nullptr, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + "/" + std::to_string(row.word));
        notes.notes.clear();
        Line(row.id, row.word, row.condition);
        row.choose(1);
        const std::vector<ByteString> sent = capture.Drain();
        if (row.note != nullptr) {
            EXPECT_EQ(notes.notes, (std::vector<ByteString>{row.note}));
            EXPECT_TRUE(sent.empty());
        } else {
            EXPECT_TRUE(notes.notes.empty());
            EXPECT_EQ(sent, row.sent.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{row.sent});
        }
    }
}

// The socket lists' hover counts against the upgrade class's maximum level, or the item
// record's socket limit for a piece without class; at the limit it shows the refusal.
TEST_F(ListEquipmentTest, TheSocketHoverShowsTheCountAndLimitOrTheRefusal) {
    platform::Surface surface{800, 600};
    ScopedGlobal<platform::Surface*> ui(UiSurface(), &surface);
    InitGbBig5Tables();
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer(ChineseRenderer(), std::make_unique<Tqo_Chinese>(0));
    ItemTable()[1].KindValue = 3;  // the blade has no upgrade class: its record's limit counts
    struct Row {
        uint16_t id, word;
        const char* count;  // null: the refusal shows
        const char* limit;
    } rows[] = {
        {25086, 2 << 2, "目前该装备打洞数: 2", "该装备洞数上限: 3"},
        {25086, 3 << 2, nullptr, nullptr},
        {34481, 0, "目前该装备打洞数: 0", "该装备洞数上限: 1"},  // class maximum 1, not the record's 3
        {34481, 1 << 2, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + "/" + std::to_string(row.word));
        form.ResetPopup();
        Line(row.id, row.word, 5);
        form.Left = 100;  // moved without the bounds' reset, which would empty the lines
        form.Top = 50;
        surface.Fill(0);
        ShowSocketCount(0);
        const auto& s = surface;
        if (row.count == nullptr) {
            EXPECT_TRUE(TextShownAt(s, 100 + 315, 50 + 30, "已经到该物品最大上限无法使用", 31));
            EXPECT_FALSE(TextShownAt(s, 100 + 312, 50 + 60, "该装备洞数上限: 3", 31));
        } else {
            EXPECT_TRUE(TextShownAt(s, 100 + 312, 50 + 30, row.count, 31));
            EXPECT_TRUE(TextShownAt(s, 100 + 312, 50 + 60, row.limit, 31));
        }
    }
    ShowSocketCount(5);  // past the lines: nothing, no fault
    FreeFontFiles();
}

TEST(ListEquipmentRules, SocketsAndEnhanceClasses) {
    EXPECT_EQ(SocketsOfWord(0), 0);
    EXPECT_EQ(SocketsOfWord(0x000C), 3);
    EXPECT_EQ(SocketsOfWord(0xFFF3), 0);
    for (auto [id, cls] : {std::pair{25086, 1}, {26103, 2}, {22097, 3}, {27176, 4}, {25087, 0}})
        EXPECT_EQ(EnhanceItemClass(static_cast<uint16_t>(id)), cls) << id;
}

}  // namespace
}  // namespace qc::test
