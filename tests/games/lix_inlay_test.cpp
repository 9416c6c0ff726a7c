// The inlay and strengthening workbench: what each kind takes into its slots and why it
// refuses, what OK sends, and how a strengthening result changes the item; the openers
// and the server's result through the whole client.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "features/skills/rud_comchooseform.h"
#include "games/lix_inlay.h"
#include "scene/scene_npc_services.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/mav_grid.h"
#include "ui/mav_scrollbar.h"
#include "windows/command_gates.h"
#include "windows/list_tools.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

ByteString InlayBytes(std::initializer_list<int> bytes) {
    ByteString s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// One suit stone (item 61811, attack, three levels) and one inlay record for the tests,
// with the tables put back afterwards.
struct InlayTables {
    InlayTables() : savedStones(SuitStoneTable()), savedStoneCount(SuitStoneCount()),
                    savedHoles(InlayStoneList()), savedHoleCount(InlayStoneCount()) {
        SuitStoneTable()[0] = SuitStoneRd{61811, 0, 1, 3, {10, 20, 30}};
        SuitStoneTable()[1] = SuitStoneRd{61851, 2, 2, 5, {}};  // a stone for hole 2
        SuitStoneCount() = 2;
        InlayStoneList()[0].Key = 0x0101;
        InlayStoneList()[0].Data = {};
        InlayStoneList()[0].Data[0] = 2;  // two holes, hole 2 taken
        InlayStoneList()[0].Data[2] = 1;
        InlayStoneCount() = 1;
        items.Add(100, 1, "剑");
        items.Add(61811, 34, "攻击石");
        items.Add(61812, 34, "无记录石");
        items.Add(61851, 34, "二孔石");
        items.Add(44119, 34, "强化石一");
        items.Add(44120, 34, "强化石二");
        items.Add(37297, 18, "天勤材料");
    }
    ~InlayTables() {
        SuitStoneTable() = savedStones;
        SuitStoneCount() = savedStoneCount;
        InlayStoneList() = savedHoles;
        InlayStoneCount() = savedHoleCount;
    }
    std::array<SuitStoneRd, kSuitStoneTableSize> savedStones;
    uint16_t savedStoneCount;
    std::array<InlayStoneRd, kInlayStoneListSize> savedHoles;
    uint16_t savedHoleCount;
    ItemTableScope items{900};
};

void PutInlayEntry(TGridEntry& e, uint16_t id, uint16_t value) {
    e.Code = id;
    e.Amount = value;
    e.Shown = 1;
    e.Movable = 1;
}

struct InlayFixture : ::testing::Test {
    ClientContext context;
    ScopedContext scope{context};
    NoteRecorder log;
    SentCapture sent;
    InlayTables tables;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    InlayFixture() { context.messageLog.Set(&log); }
};

TEST_F(InlayFixture, EachKindTakesItsItemsAndMaterials) {
    struct Case {
        const char* what;
        uint8_t kind;
        uint16_t item, itemValue;  // the item slot before the drop (0 = empty)
        bool material;              // the drop is onto the material slot
        uint16_t id, value;
        bool accepted;
        const char* note;
    };
    const Case cases[] = {
        {"kind 1, value 0x1020: holes full", 1, 0, 0, false, 100, 0x1020, false, "镶嵌格数已满"},
        {"kind 1, value 0x1000", 1, 0, 0, false, 100, 0x1000, true, nullptr},
        {"kind 1, value 0x0FE0", 1, 0, 0, false, 100, 0x0FE0, true, nullptr},
        {"kind 1, a bag-4 item", 1, 0, 0, false, 61811, 0, false, nullptr},
        {"kind 1, no item record", 1, 0, 0, false, 5, 0, false, nullptr},
        {"kind 1, a bag-4 material", 1, 0, 0, true, 61811, 0, true, nullptr},
        {"kind 2, a bag-3 item", 2, 0, 0, false, 37297, 0, false, nullptr},
        {"kind 2, a bag-3 material", 2, 0, 0, true, 37297, 0, true, nullptr},
        {"kind 3, no item takes stones", 3, 0, 0, false, 100, 0, false, nullptr},
        {"kind 3, empty item slot", 3, 0, 0, true, 61851, 0, false, "未放入武器防具,或武器防具不符"},
        {"kind 3, the item has no holes record", 3, 100, 7, true, 61851, 0, false, "未放入武器防具,或武器防具不符"},
        {"kind 3, its hole is taken", 3, 100, 0x0101, true, 61851, 0, false, "请放入相对应之原料"},
        {"kind 3, a stone for no hole", 3, 100, 0x0101, true, 61811, 0, true, nullptr},
        {"kind 4, not strengthenable", 4, 0, 0, false, 100, 0, false, nullptr},
        {"kind 4, strengthenable", 4, 0, 0, false, 61811, 1, true, nullptr},
        {"kind 4, empty item slot", 4, 0, 0, true, 44119, 0, false, "未放入武器防具,或武器防具不符"},
        {"kind 4, level 2 takes 44119", 4, 61811, 2, true, 44119, 0, true, nullptr},
        {"kind 4, level 2 refuses 44120", 4, 61811, 2, true, 44120, 0, false, "请放入强化石"},
        {"kind 4, level 3 takes 44120", 4, 61811, 3, true, 44120, 0, true, nullptr},
        {"kind 4, level 3 refuses 44119", 4, 61811, 3, true, 44119, 0, false, "请放入强化石"},
        {"kind 4, level 11 takes anything", 4, 61811, 11, true, 100, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        log.notes.clear();
        TLix_Inlay w(c.kind);
        if (c.item != 0) PutInlayEntry(w.ItemEntry(), c.item, c.itemValue);
        const bool accepted = c.material ? w.AcceptMaterial(c.id) : w.AcceptItem(c.id, c.value);
        EXPECT_EQ(accepted, c.accepted) << c.what;
        EXPECT_EQ(log.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{}) << c.what;
    }
}

TEST_F(InlayFixture, StrengtheningSendsUntilTheTopAndAResultChangesTheItem) {
    TLix_Inlay w(4);
    ASSERT_TRUE(w.AcceptItem(61811, 1));
    PutInlayEntry(w.ItemEntry(), 61811, 1);
    PutInlayEntry(w.MaterialEntry(), 44119, 2);
    EXPECT_EQ(w.MaxLevel, 3);
    EXPECT_EQ(w.MarksX, (402 - 3 * 21) / 2);
    EXPECT_EQ(w.Current.text, "1级:攻加10");
    EXPECT_EQ(w.Next.text, "2级:攻加20");
    EXPECT_EQ(w.Current.x, 199 + 201 - 10 * 8 - 16);
    EXPECT_EQ(w.Next.x, 199 + 201 + 16);

    w.Submit();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{InlayBytes({0x9F, 0x38, 0x73, 0xF1, 1, 0, 0, 0x57, 0xAC, 2, 0, 0})});

    w.ShowResult(1, 3);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"强化成功", "物品升级"}));
    EXPECT_EQ(w.MaterialEntry().Code, 0);
    EXPECT_EQ(w.ItemEntry().Amount, 3);
    EXPECT_EQ(w.Next.text, "已达上限");

    log.notes.clear();
    w.Submit();  // at the top: refused, nothing sent
    EXPECT_EQ(log.notes, std::vector<ByteString>{"已达强化上限"});
    EXPECT_TRUE(sent.Drain().empty());

    log.notes.clear();
    w.ShowResult(0, 0);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"强化失败", "物品损毁"}));
    EXPECT_EQ(w.ItemEntry().Code, 0);
    w.Paint();
    EXPECT_EQ(w.MaxLevel, 0);  // no marks with an empty slot
}

TEST_F(InlayFixture, AStrengthenableItemWithoutAStoneRecordSendsNothing) {
    TLix_Inlay w(4);
    ASSERT_TRUE(w.AcceptItem(61811, 1));  // an item with marks first
    EXPECT_TRUE(w.AcceptItem(61812, 0));
    PutInlayEntry(w.ItemEntry(), 61812, 0);
    EXPECT_EQ(w.MaxLevel, 0);
    EXPECT_TRUE(w.Current.text.empty());
    w.Submit();
    EXPECT_TRUE(sent.Drain().empty());
}

// Kind 2 sends the item and the material, clears both hammer effects and closes; the
// other kinds' requests differ only in their sub-code and the material's fields.
TEST_F(InlayFixture, TheInlayKindsSendAndClose) {
    struct Case {
        uint8_t kind;
        ByteString bytes;
    };
    const Case cases[] = {
        {1, InlayBytes({0x9F, 0x34, 100, 0, 0x00, 0x10, 5, 0x73, 0xF1})},
        {2, InlayBytes({0x9F, 0x35, 100, 0, 0x00, 0x10, 5, 0x73, 0xF1})},
        {3, InlayBytes({0x9F, 0x37, 100, 0, 0x00, 0x10, 5, 0x73, 0xF1, 4, 0, 0})},
    };
    for (const Case& c : cases) {
        role.HeavenHammer = role.GoldHammer = 1;
        OpenInlay(c.kind);
        TLix_Inlay* w = InlayWindow();
        ASSERT_NE(w, nullptr);
        PutInlayEntry(w->ItemEntry(), 100, 0x1000);
        w->ItemEntry().Flags = 5;
        PutInlayEntry(w->MaterialEntry(), 61811, 4);
        w->Submit();
        EXPECT_EQ(InlayWindow(), nullptr);
        const std::vector<ByteString> out = sent.Drain();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], c.bytes) << int{c.kind};
        EXPECT_EQ(role.HeavenHammer + role.GoldHammer, c.kind == 2 ? 0 : 2) << int{c.kind};
    }
}

// NPC action 150, the inlay list and the Tianqin list open the workbench, each replacing
// the open one (the Tianqin list's first line opens the recipes); the server's
// strengthening result reaches it.
TEST(InlayWires, TheOpenersReplaceTheWindowAndTheResultReachesIt) {
    TestClient client;
    ClientContext& c = client.Context();
    NoteRecorder notes;
    c.messageLog.Set(&notes);
    InlayTables tables;

    NpcWindows().Open("games", "TLix_Inlay", {"Show", {1}, {}, {}});  // what action 150 asks
    ASSERT_NE(InlayWindow(), nullptr);
    EXPECT_EQ(InlayWindow()->Kind, 1);
    EXPECT_TRUE(InlayWindow()->Visible);

    ChooseTianqinWork(2);
    ASSERT_NE(InlayWindow(), nullptr);
    EXPECT_EQ(InlayWindow()->Kind, 2);
    // The Tianqin list's first line opens the recipe window on the Tianqin tool's recipes.
    ChooseTianqinWork(1);
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_EQ(ComChooseForm2()->ListKey, 201);
    EXPECT_TRUE(ComChooseForm2()->Visible);
    ComChooseForm2()->Close();

    TMav_Form list;
    ScopedGlobal<TMav_Form*> listGlobal{Mav_Form(), &list};
    ExecuteCommand(c, 2028);  // the inlay list; its second line is stone strengthening
    ASSERT_TRUE(list.OnChoose);
    list.OnChoose(2);
    ASSERT_NE(InlayWindow(), nullptr);
    EXPECT_EQ(InlayWindow()->Kind, 4);

    TLix_Inlay* w = InlayWindow();
    PutInlayEntry(w->ItemEntry(), 61811, 1);
    c.Messages().Dispatch(c, 169, InlayBytes({210, 1, 2}));
    EXPECT_EQ(w->ItemEntry().Amount, 2);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"强化成功", "物品升级"}));
    CloseInlay();
    EXPECT_EQ(InlayWindow(), nullptr);
}

// Stone strengthening through the built client: the workbench opened as the inlay list's
// second line opens it, the own character's item and stones shown on the bag view's
// fourth tab and dragged onto the slots, OK, and the server's results (169/210).
TEST(InlayWires, StrengtheningDraggedFromTheBagViewUntilTheItemBreaks) {
    TestClient client;
    ClientContext& c = client.Context();
    NoteRecorder notes;
    c.messageLog.Set(&notes);
    InlayTables tables;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    SentCapture sent;
    TRoleBag& bag4 = role.Bag(4);
    const uint16_t carried[3][2] = {{61811, 2}, {44120, 0}, {44119, 0}};
    for (const auto& e : carried) {
        TRoleItem& place = bag4.Places[static_cast<size_t>(bag4.Length++)];
        place.ItemId = static_cast<int16_t>(e[0]);
        place.Variant = static_cast<int16_t>(e[1]);
        place.Durability = 1;
        ++bag4.Count;
    }
    NpcWindows().Open("games", "TLix_Inlay", {"Show", {4}, {}, {}});  // the inlay list's second line
    ASSERT_NE(InlayWindow(), nullptr);
    TLix_Inlay& w = *InlayWindow();
    ASSERT_EQ(w.Bag->Tabs.size(), 4u);
    Tqo_TabButton& tab = *w.Bag->Tabs[3];
    const TPoint at = tab.ScreenPos();
    tab.MouseDown(0, at.X + 2, at.Y + 2);
    tab.OnClick();
    ASSERT_EQ(w.Bag->Tag, 3);
    auto drag = [&](int32_t place, TMav_Grid& slot) {
        w.Bag->CellDropped(w.Bag->CellAt(place % w.Bag->ColumnCount, place / w.Bag->ColumnCount), slot.CellAt(0, 0));
    };
    auto takeNotes = [&] { return std::exchange(notes.notes, {}); };
    drag(1, *w.MaterialSlot);  // no item yet
    EXPECT_EQ(takeNotes(), std::vector<ByteString>{"未放入武器防具,或武器防具不符"});
    EXPECT_EQ(w.MaterialEntry().Code, 0);
    drag(0, *w.ItemSlot);
    EXPECT_EQ(w.ItemEntry().Code, 61811);
    EXPECT_EQ(w.ItemEntry().Amount, 2);
    EXPECT_EQ(w.MaxLevel, 3);
    EXPECT_EQ(w.Current.text, "2级:攻加20");
    EXPECT_EQ(w.Next.text, "3级:攻加30");
    drag(1, *w.MaterialSlot);  // level 2 takes 44119 only
    EXPECT_EQ(takeNotes(), std::vector<ByteString>{"请放入强化石"});
    drag(2, *w.MaterialSlot);
    EXPECT_EQ(w.MaterialEntry().Code, 44119);
    sent.Drain();
    w.Submit();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{InlayBytes({159, '8', 0x73, 0xF1, 2, 0, 1, 0x57, 0xAC, 0, 0, 1})});
    EXPECT_EQ(InlayWindow(), &w);  // open for the result
    c.Messages().Dispatch(c, 169, InlayBytes({210, 1, 3}));
    EXPECT_EQ(takeNotes(), (std::vector<ByteString>{"强化成功", "物品升级"}));
    EXPECT_EQ(w.ItemEntry().Amount, 3);
    EXPECT_EQ(w.MaterialEntry().Code, 0);
    EXPECT_EQ(w.Next.text, "已达上限");
    w.Submit();
    EXPECT_EQ(takeNotes(), std::vector<ByteString>{"已达强化上限"});
    EXPECT_TRUE(sent.Drain().empty());
    c.Messages().Dispatch(c, 169, InlayBytes({210, 0, 0}));
    EXPECT_EQ(takeNotes(), (std::vector<ByteString>{"强化失败", "物品损毁"}));
    EXPECT_EQ(w.ItemEntry().Code, 0);
    CloseInlay();
    EXPECT_EQ(InlayWindow(), nullptr);
}

}  // namespace
}  // namespace qc::test
