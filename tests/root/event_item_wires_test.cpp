// The item quick actions, the treasure map window and the game-table lobby's guest as the
// running client reaches them: the client built through the real composition root, the
// windows made by the user-interface core and the game stage, the player's clicks, double
// clicks and keys through the menu handler, and the server's records through the registry,
// one drawn frame at a time as the main loop draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/sects/mav_bonus.h"
#include "features/sects/mav_casino.h"
#include "features/sects/mav_casinomenu.h"
#include "handlers/table_quiz_handlers.h"
#include "features/sects/mav_treasure.h"
#include "games/board/tb_gobang.h"
#include "games/board/tb_gogame.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/tile_map_writer.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "support/window_wires_test.h"
#include "ui/menu_handler.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "ui/ui_core.h"
#include "windows/command_panel_fields.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_controlform.h"
#include "windows/qo_itemform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/own_avatar_link.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kEventItemOwnId = 6100;
constexpr int32_t kEventItemGuest = 6177;
constexpr uint16_t kEventItemPill = 28120;

// The built client with its user-interface core and game windows made as the main window
// and the game stage make them, a clock the test moves, the pictures of the buttons pressed
// here, the own character with its avatar, a guest in the player list, and the notes and
// sent messages caught.
class EventItemWires : public WindowWiresTest {
protected:
    EventItemWires() {
        clock_.SetMs(100000);
        SetElapsedStart();
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        const bool written = WriteArchive(dir_.path() / "pic" / "menu.mrg",
                                          {{"yes001", OpaqueButtonFrames(48, 20)},
                                           {"yes002", OpaqueButtonFrames(48, 20)},
                                           {"amuse04", OpaqueButtonFrames(48, 20)},
                                           {"amuse05", OpaqueButtonFrames(48, 20)},
                                           {"amuse06", OpaqueButtonFrames(48, 20)},
                                           {"cls002", OpaqueButtonFrames(16, 16)}});
        EXPECT_TRUE(written);
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        client_.Context().messageLog.Set(&notes_);
        players_.GetPlayer(players_.AddPlayer(kEventItemGuest))->SetName("Gus");
        Tqo_Man& own = *men_.GetMan(men_.AddMan(kEventItemOwnId));
        own.MapId = 1300;
        own.X = 500;
        own.Y = 400;
        men_.OwnAvatarId = kEventItemOwnId;
        role_.CharacterId = kEventItemOwnId;
        role_.Attr30 = 100;
        items_.Add(kEventItemPill, 20, "丹药");
    }
    ~EventItemWires() override {
        client_.Context().messageLog.Set(nullptr);
        if (BonusWindow() != nullptr) BonusWindow()->Close();
        if (TreasureWindow() != nullptr) TreasureWindow()->Close();
        if (Casino() != nullptr) Casino()->Dispose();
        MenuHandler()->ProcessQueues();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // Typed into the focused editor, then Enter.
    void TypeAndEnter(const std::string& text) {
        for (char ch : text) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
        uint16_t enter = platform::VK_RETURN;
        MenuHandler()->KeyDown(enter, 0);
        for (int i = 0; i < 20; ++i) Frame();
    }
    // The own character seated at the guest's table 1 (ten seconds a move) of the lobby of game
    // kind `kind`, the server's start (184/39) running the table game in the scene controller.
    void SeatAndStartLobbyTable(uint8_t kind) {
        Context().Windows().SetPendingGameKind(kind);
        Dispatch(184, B({32, 1, 2, 10, 1}) + I32(500) + B({0}) + I32(kEventItemGuest) + I32(0));
        ASSERT_NE(Casino(), nullptr);
        Frame();
        Click(Casino()->Left + 90, Casino()->Top + 100);
        Press(*Casino()->JoinButton);
        Dispatch(184, B({36, 1}));
        Dispatch(184, B({37, kind, 1}) + I32(kEventItemOwnId));
        Dispatch(184, B({39, kind, 1}));
        MenuHandler()->ProcessQueues();
    }
    // The inventory opened on the medicine bag (3): the screen point of its first place.
    TPoint OpenMedicineBagFirstPlace() {
        ItemForm()->Open();
        Frame();
        Tqo_TabButton& tab = *ItemForm()->Tabs[2];
        const TPoint t = tab.ScreenPos();
        tab.MouseDown(0, t.X + 2, t.Y + 2);
        Frame();
        const TPoint p = ItemForm()->Slots[0]->ScreenPos();
        return {p.X + 18, p.Y + 18};
    }
    // The inventory opened on the medicine bag, then a double click on its first place.
    void DoubleClickFirstMedicine() {
        const TPoint p = OpenMedicineBagFirstPlace();
        Click(p.X, p.Y);
        MenuHandler()->DblClick();
        Frame();
    }
    // A click on line n (1-based) of the shown quick-action window.
    void ClickQuickLine(int32_t n) {
        ASSERT_NE(BonusWindow(), nullptr);
        Click(BonusWindow()->Left + 30, BonusWindow()->Top + 30 + 25 * (n - 1));
    }
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }
    std::vector<ByteString> Sent() { return sent_.Drain(); }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    ItemTableScope items_{900};
    TestClient client_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
};

// A double click on a carried medicine opens its four quick actions. Counting logs the
// carried number; dropping asks in the number prompt, lowers the count to the carried
// entries and drops them in one message, each near the avatar; recycling asks, then the
// question's OK sends the sorted groups and takes them out of the bag.
TEST_F(EventItemWires, TheInventorysDoubleClickCountsDropsAndRecyclesTheItem) {
    ControlForm()->SetVisible(true);
    for (int16_t variant : {2, 1, 1}) ASSERT_TRUE(role_.AddItem(kEventItemPill, variant, 7, 0));

    DoubleClickFirstMedicine();
    ASSERT_NE(BonusWindow(), nullptr);
    EXPECT_EQ(BonusWindow()->Mode, 4);
    ClickQuickLine(4);
    EXPECT_EQ(notes_.chatLines, std::vector<ByteString>{"您身上目前有「3」个「丹药」"});
    EXPECT_EQ(BonusWindow(), nullptr);

    DoubleClickFirstMedicine();
    ClickQuickLine(2);
    ASSERT_NE(TextInputForm(), nullptr);
    EXPECT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入要丢弃「丹药」物品的数量(1..3)"));
    TypeAndEnter("9");
    EXPECT_EQ(BonusWindow(), nullptr);
    const std::vector<ByteString> drops = Sent();
    ASSERT_EQ(drops.size(), 1u);
    ASSERT_EQ(drops[0].size(), 1u + 9 * 3);
    EXPECT_EQ(drops[0][0], 13);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const ByteString r = drops[0].substr(1 + 9 * k, 9);
        EXPECT_EQ(r.substr(0, 2), U16(kEventItemPill));
        const int32_t x = static_cast<uint8_t>(r[5]) | (static_cast<uint8_t>(r[6]) << 8);
        const int32_t y = static_cast<uint8_t>(r[7]) | (static_cast<uint8_t>(r[8]) << 8);
        EXPECT_GE(x, 490);
        EXPECT_LE(x, 509);
        EXPECT_GE(y, 390);
        EXPECT_LE(y, 409);
    }

    // More than 50 at once are refused.
    DoubleClickFirstMedicine();
    ClickQuickLine(2);
    TypeAndEnter("60");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"一次最多只能丢弃50个"});
    EXPECT_TRUE(Sent().empty());

    DoubleClickFirstMedicine();
    ClickQuickLine(3);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入要系统回收「丹药」物品的数量(1..3)"));
    TypeAndEnter("3");
    ASSERT_NE(OKCancelForm(), nullptr);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要系统回收「丹药」物品3个"));
    EXPECT_TRUE(Sent().empty()) << "nothing before the question is answered";
    OKCancelForm()->Ok();
    const ByteString groupA = U16(kEventItemPill) + U16(1) + B({7}) + U16(2);
    const ByteString groupB = U16(kEventItemPill) + U16(2) + B({7}) + U16(1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({153, 35}) + groupA + groupB});
    EXPECT_EQ(role_.CountFreeItem(kEventItemPill), 0);
}

// The quick action's first line puts the double-clicked item onto the shortcut bar: the
// number typed is lowered to the entries carried, and the bar's slots take them.
TEST_F(EventItemWires, TheInventorysDoubleClickPutsAtMostTheCarriedEntriesOnTheShortcutBar) {
    ControlForm()->SetVisible(true);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(role_.AddItem(kEventItemPill, 0, 7, 0));
    DoubleClickFirstMedicine();
    ClickQuickLine(1);
    ASSERT_NE(TextInputForm(), nullptr);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入要放置「丹药」的物品到快捷列的数量(1..3)"));
    TypeAndEnter("9");
    int32_t placed = 0;
    for (const TQuickSlot& q : role_.QuickSlots) placed += q.ItemId == kEventItemPill ? 1 : 0;
    EXPECT_EQ(placed, 3);
    EXPECT_EQ(role_.CountFreeItem(kEventItemPill), 0);
    EXPECT_TRUE(Sent().empty()) << "the bar is the client's own";
}

// An inventory slot dragged with the mouse: onto the weapon place it is equipped (the
// request names the place and the entry); onto the map, away from every window, it is
// dropped near the avatar, unless the avatar stands in a prison or sits in a coach, which
// only tell the player why. Onto another bag slot nothing happens.
TEST_F(EventItemWires, ABagSlotDraggedOntoTheWeaponPlaceOrTheMapEquipsOrDropsIt) {
    constexpr uint16_t kSword = 11001;
    items_.Add(kSword, 1, "剑").EquipSlot = 6;
    OwnAvatarLink link;
    role_.SetAvatarLink(&link);
    ASSERT_TRUE(role_.AddItem(kSword, 0, 50, 0));
    ASSERT_TRUE(role_.AddItem(kEventItemPill, 0, 7, 0));
    ItemForm()->Open();
    Frame();
    // A press on the slot, the mouse moved to (x, y) over two frames, the release there.
    const auto drag = [this](const Tqo_GrBasic& from, int32_t x, int32_t y) {
        const TPoint a = from.ScreenPos();
        MoveTo(a.X + 18, a.Y + 18);
        MenuHandler()->MouseDown(0, 0, a.X + 18, a.Y + 18);
        Frame();
        MenuHandler()->MouseMove(0, x, y);
        Frame();
        Frame();
        MenuHandler()->MouseUp(0, 0, x, y);
        Frame();
    };
    // A press on a tab (as the medicine bag is chosen above).
    const auto tab = [this](int i) {
        Tqo_TabButton& t = *ItemForm()->Tabs[static_cast<size_t>(i - 1)];
        const TPoint p = t.ScreenPos();
        t.MouseDown(0, p.X + 2, p.Y + 2);
        Frame();
        ASSERT_EQ(ItemForm()->CurrentTab(), i);
    };
    tab(1);
    Tqo_GrBasic* weaponPlace = nullptr;
    for (Tqo_EquipImage* place : ItemForm()->EquipPlaces)
        if (place->Tag == 6) weaponPlace = place;
    ASSERT_NE(weaponPlace, nullptr);
    const TPoint w = weaponPlace->ScreenPos();
    Sent();
    drag(*ItemForm()->Slots[0], w.X + 18, w.Y + 18);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({21, 6}) + U16(kSword) + U16(0) + B({50})});
    EXPECT_EQ(role_.EquipSlots[6].ItemId, kSword);

    tab(3);
    const TPoint second = ItemForm()->Slots[1]->ScreenPos();
    drag(*ItemForm()->Slots[0], second.X + 18, second.Y + 18);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Notes().empty());

    struct Case {
        const char* where;
        int32_t map;
        uint16_t coach;
        const char* note;  // null: dropped
    };
    const Case cases[] = {
        {"in prison", 1802, 0, "被关在监狱内的玩家，请维护狱中环境清洁，谢谢合作"},
        {"in a coach", 1300, 301, "为维护公共卫生，请勿乱丢东西"},
        {"on the street", 1300, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        men_.OwnAvatar()->MapId = c.map;
        role_.RideId = c.coach;
        drag(*ItemForm()->Slots[0], 60, 560);
        const std::vector<ByteString> sent = Sent();
        if (c.note != nullptr) {
            EXPECT_EQ(Notes(), std::vector<ByteString>{c.note});
            EXPECT_TRUE(sent.empty());
            continue;
        }
        EXPECT_TRUE(Notes().empty());
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].size(), 10u);
        EXPECT_EQ(sent[0].substr(0, 6), B({13}) + U16(kEventItemPill) + U16(0) + B({7}));
        const int32_t x = static_cast<uint8_t>(sent[0][6]) | (static_cast<uint8_t>(sent[0][7]) << 8);
        EXPECT_GE(x, 490);
        EXPECT_LE(x, 509);
    }
    role_.SetAvatarLink(nullptr);
}

// The weapon dragged onto its place waits locked (18) until the server shows it worn
// (23), after which a double click on the place takes it off (22) into the bag, waiting
// (2) until the server's state mark for the slot (24) frees it. An equip the server
// refuses (23 with slot 255) comes back to the bag, free.
TEST_F(EventItemWires, TheWeaponPlaceEquipsAndTakesOffAsTheServerAnswers) {
    constexpr uint16_t kSword = 11001;
    items_.Add(kSword, 1, "剑").EquipSlot = 6;
    OwnAvatarLink link;
    role_.SetAvatarLink(&link);
    ASSERT_TRUE(role_.AddItem(kSword, 0, 50, 0));
    ItemForm()->Open();
    Frame();
    Tqo_TabButton& bagTab = *ItemForm()->Tabs[0];
    const TPoint t = bagTab.ScreenPos();
    bagTab.MouseDown(0, t.X + 2, t.Y + 2);
    Frame();
    Tqo_GrBasic* weaponPlace = nullptr;
    for (Tqo_EquipImage* place : ItemForm()->EquipPlaces)
        if (place->Tag == 6) weaponPlace = place;
    ASSERT_NE(weaponPlace, nullptr);
    const TPoint w = weaponPlace->ScreenPos();
    const auto equip = [&] {
        clock_.AdvanceMs(600);  // past the 500 ms gate of item moves
        const TPoint a = ItemForm()->Slots[0]->ScreenPos();
        MoveTo(a.X + 18, a.Y + 18);
        MenuHandler()->MouseDown(0, 0, a.X + 18, a.Y + 18);
        Frame();
        MenuHandler()->MouseMove(0, w.X + 18, w.Y + 18);
        Frame();
        Frame();
        MenuHandler()->MouseUp(0, 0, w.X + 18, w.Y + 18);
        Frame();
    };
    const ByteString shown = I32(kEventItemOwnId) + B(6) + U16(kSword) + U16(0) + B(50);
    Sent();
    equip();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({21, 6}) + U16(kSword) + U16(0) + B({50})});
    EXPECT_EQ(role_.EquipSlots[6].State, 18);
    EXPECT_EQ(role_.Bag(1).Count, 0);
    Dispatch(23, shown);
    EXPECT_EQ(role_.EquipSlots[6].State, 0);

    Click(w.X + 18, w.Y + 18);
    MenuHandler()->DblClick();
    Frame();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({22, 6})});
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 0);
    ASSERT_EQ(role_.Bag(1).Count, 1);
    EXPECT_EQ(role_.Bag(1).Places[0].State, 2);
    Dispatch(24, I32(kEventItemOwnId) + B(6));
    EXPECT_EQ(role_.Bag(1).Places[0].State, 0);

    equip();
    EXPECT_EQ(role_.EquipSlots[6].State, 18);
    Dispatch(23, I32(kEventItemOwnId) + B(255) + U16(kSword) + U16(0) + B(50));
    EXPECT_EQ(role_.EquipSlots[6].ItemId, 0);
    EXPECT_EQ(role_.CountFreeItem(kSword), 1);
    role_.SetAvatarLink(nullptr);
}

// A pumpkin used with the right button on its inventory slot arms the planting cursor; a
// click on open ground beside the avatar plants it there and leaves the cursor armed for
// the next one (the item came from the bag); the server may answer that only one pumpkin
// may stand at once (the planting's item names it; before any planting that answer names
// nothing) or that the contest has not begun. A click more than 100 pixels off on one
// axis is refused and ends the mode.
TEST_F(EventItemWires, APumpkinFromTheInventoryPlantsWhereTheMapIsClickedAndStaysArmed) {
    constexpr uint16_t kPumpkin = 44232;
    items_.Add(kPumpkin, 26, "南瓜");
    TRud_Draw ground;
    ScopedGlobal<TRud_Draw*> groundGlobal{RudDraw(), &ground};
    ASSERT_TRUE(ground.ApplyGroundEntry(TileMapEntry(TileMap(60, 60)), "1300", SeaGrid({})));
    role_.TrainedSkills[8].Level = 5;
    role_.SetOrgId(3);
    ASSERT_TRUE(role_.AddItem(kPumpkin, 0, 1, 0));
    Dispatch(184, B({99, 1}));
    EXPECT_TRUE(Notes().empty());
    const TPoint slot = OpenMedicineBagFirstPlace();
    Click(slot.X, slot.Y, 1);
    EXPECT_TRUE(Notes().empty());
    ASSERT_TRUE(GameCursor()->PickArmed);
    EXPECT_EQ(GameCursor()->CursorNumber, 54);
    EXPECT_FALSE(ItemForm()->Visible) << "the use puts the inventory away";
    Sent();

    Click(540, 420);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 90}) + U16(540) + U16(420)});
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(GameCursor()->PickArmed);
    EXPECT_EQ(GameCursor()->CursorNumber, 54);
    Dispatch(184, B({99, 1}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"只能同时种一株南瓜"});
    // The server's refusal of the planting (184/99, not 1): the contest has not begun.
    Dispatch(184, B({99, 2}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"比赛未开始"});

    Click(620, 420);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"距离太远"});
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(GameCursor()->PickArmed);
}

// The wish lantern (58108) and the pursuit order (48036), used with the right button on
// their inventory slot, ask for a text. The wish prompt takes 32 bytes instead of 16; the
// wish, its leading blanks dropped, becomes the command panel's pending text and arms the
// lantern cursor (58) without a handler, and the prompt takes 16 again; a wish of only
// blanks arms nothing. The pursuit prompt names a player: naming oneself does nothing at
// all, a name no player has is noted, and a known player's id goes out (158/87) with the
// order's id, value word and item byte.
TEST_F(EventItemWires, TheWishAndPursuitPromptsOfTheirItemsAnswerThroughTheRunningClient) {
    constexpr uint16_t kWish = 58108, kPursuit = 48036;
    items_.Add(kWish, 26, "许愿灯");
    items_.Add(kPursuit, 26, "江湖追杀令");
    players_.GetPlayer(players_.IndexOrAdd(kEventItemOwnId))->SetName("Me");
    // The bag holds just the item used: each use takes the previous one out first.
    struct Carried {
        uint16_t id = 0;
        int16_t word = 0;
        uint8_t itemByte = 0;
    } carried;
    const auto useOnlyBagItem = [&](uint16_t id, int16_t word, uint8_t itemByte) {
        if (carried.id != 0) {
            ASSERT_TRUE(role_.RemoveItem(carried.id, carried.word, carried.itemByte, 0));
        }
        ASSERT_TRUE(role_.AddItem(id, word, itemByte, 0));
        carried = {id, word, itemByte};
        const TPoint slot = OpenMedicineBagFirstPlace();
        Click(slot.X, slot.Y, 1);
        ASSERT_TRUE(TextInputForm()->Visible);
    };

    useOnlyBagItem(kWish, 0, 1);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入你的许愿语"));
    EXPECT_EQ(TextInputForm()->TextEditor->MaxLength, 32);
    TypeAndEnter("   good luck");
    EXPECT_EQ(CommandPanel().PendingText, ByteString("good luck"));
    EXPECT_EQ(GameCursor()->CursorNumber, 58);
    EXPECT_TRUE(GameCursor()->PickArmed);
    EXPECT_EQ(TextInputForm()->TextEditor->MaxLength, 16);
    EXPECT_TRUE(Sent().empty());

    GameCursor()->CancelAction();
    GameCursor()->SetCursor(0);
    CommandPanel().PendingText.clear();
    useOnlyBagItem(kWish, 0, 1);
    TypeAndEnter("    ");
    EXPECT_TRUE(CommandPanel().PendingText.empty());
    EXPECT_FALSE(GameCursor()->PickArmed);
    EXPECT_NE(GameCursor()->CursorNumber, 58);

    struct Case {
        const char* name;
        const char* note;  // nullptr: none
        bool sends;
    } cases[] = {
        {"Me", nullptr, false},
        {"Nobody", "Nobody不在线上...", false},
        {"Gus", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Notes();
        Sent();
        useOnlyBagItem(kPursuit, 5, 7);
        EXPECT_EQ(TextInputForm()->Caption, ByteString("输入要追杀的玩家名字"));
        TypeAndEnter(c.name);
        EXPECT_EQ(Notes(), c.note != nullptr ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        EXPECT_EQ(Sent(), c.sends ? std::vector<ByteString>{B({158, 87}) + I32(kEventItemGuest) + U16(kPursuit) +
                                                            U16(5) + B({7})}
                                  : std::vector<ByteString>{});
    }
}

// On the dragon-boat maps the event tokens are recycled, not dropped: the drop line asks
// the recycle question.
TEST_F(EventItemWires, TheDropLineOfAnEventTokenRecyclesOnItsMaps) {
    constexpr uint16_t kToken = 44003;
    items_.Add(kToken, 20, "龙舟令");
    ControlForm()->SetVisible(true);
    ASSERT_TRUE(role_.AddItem(kToken, 0, 1, 0));
    men_.OwnAvatar()->MapId = 9140;
    DoubleClickFirstMedicine();
    ClickQuickLine(2);
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入要系统回收「龙舟令」物品的数量(1..1)"));
    TextInputForm()->Cancel();  // the Cancel button's procedure
    Frame();
    EXPECT_EQ(BonusWindow(), nullptr);
    EXPECT_TRUE(Sent().empty());
}

// A server treasure map: the item's use asks for the place (152/8), the place (184/11)
// shows the window; within 200 pixels on the place's map it asks to dig, or to worship
// while the contest message's first switch is on (169/183), and yes sends the dig with
// the map item. Out of reach yes only closes.
TEST_F(EventItemWires, ATreasurePlaceAsksToDigOrWorshipWithinReach) {
    constexpr uint16_t kServerMap = 41014;
    items_.Add(kServerMap, 20, "藏宝图");
    ASSERT_TRUE(role_.AddItem(kServerMap, 3, 9, 0));
    const ByteString place = U16(9806) + U16(8736) + U16(2304);
    const ByteString text = "宝藏深藏于「第6海域」，座标：(8736_2304) ";
    struct Case {
        int32_t map, x, y;
        uint8_t worship;
        const char* question;
    };
    const Case cases[] = {
        {9806, 8936, 2104, 2, "，你现在要挖宝吗？"},     // exactly 200 away on both axes
        {9806, 8736, 2504, 1, "，你现在要祭拜屈原吗？"},
        {9806, 8937, 2304, 2, ""},                       // 201 away
        {9805, 8736, 2304, 2, ""},                       // another map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        men_.OwnAvatar()->MapId = static_cast<uint16_t>(c.map);
        men_.OwnAvatar()->X = c.x;
        men_.OwnAvatar()->Y = c.y;
        Dispatch(169, B({183, c.worship}));
        ASSERT_TRUE(client_.Context().ItemUse().UseByIdFamily(3, 0));
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 8}) + U16(kServerMap) + U16(3) + B({9})});
        Dispatch(184, B({11}) + place);
        ASSERT_NE(TreasureWindow(), nullptr);
        Frame();
        EXPECT_EQ(TreasureWindow()->Text, ByteString(text) + c.question);
        EXPECT_EQ(MenuHandler()->ModalWindow, TreasureWindow());
        Press(*TreasureWindow()->YesButton);
        const bool reach = *c.question != '\0';
        EXPECT_EQ(Sent(), reach ? std::vector<ByteString>{B({152, 9}) + U16(kServerMap) + U16(3) + B({9})}
                                : std::vector<ByteString>{});
        Frame();
        EXPECT_EQ(TreasureWindow(), nullptr);
    }

    // While a server map's window is open, using the fixed map changes neither the window
    // nor the item it digs with.
    items_.Add(58100, 20, "古藏宝图");
    ASSERT_TRUE(role_.AddItem(58100, 0, 1, 0));
    men_.OwnAvatar()->MapId = 9806;
    men_.OwnAvatar()->X = 8736;
    men_.OwnAvatar()->Y = 2304;
    Dispatch(169, B({183, 2}));
    ASSERT_TRUE(client_.Context().ItemUse().UseByIdFamily(3, 0));
    Sent();
    Dispatch(184, B({11}) + place);
    ASSERT_NE(TreasureWindow(), nullptr);
    ASSERT_TRUE(client_.Context().ItemUse().UseByIdFamily(3, 1));
    EXPECT_EQ(TreasureWindow()->Kind, 0);
    Frame();
    Press(*TreasureWindow()->YesButton);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 9}) + U16(kServerMap) + U16(3) + B({9})});
}

// The fixed treasure map (58100) shows its own place; within reach yes uses the map item
// itself (code 11 with its id), no only closes.
TEST_F(EventItemWires, TheFixedTreasureMapDigsWithTheItemItself) {
    constexpr uint16_t kFixedMap = 58100;
    items_.Add(kFixedMap, 20, "古藏宝图");
    ASSERT_TRUE(role_.AddItem(kEventItemPill, 0, 1, 0));
    ASSERT_TRUE(role_.AddItem(kFixedMap, 0, 1, 0));
    men_.OwnAvatar()->MapId = 9806;
    men_.OwnAvatar()->X = 8800;
    men_.OwnAvatar()->Y = 2300;
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        ASSERT_TRUE(client_.Context().ItemUse().UseByIdFamily(3, 1));
        ASSERT_NE(TreasureWindow(), nullptr);
        EXPECT_EQ(TreasureWindow()->Text, ByteString("宝藏深藏于「第6海域」，座标：(8736_2304) ，你现在要挖宝吗？"));
        Frame();
        Press(yes ? *TreasureWindow()->YesButton : *TreasureWindow()->NoButton);
        const std::vector<ByteString> sent = Sent();
        if (yes) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].substr(0, 3), B({11}) + U16(kFixedMap)) << "the second bag-3 place is used";
        } else {
            EXPECT_TRUE(sent.empty());
        }
        Frame();
        EXPECT_EQ(TreasureWindow(), nullptr);
    }
}

// A guest in the Go lobby: a click on a waiting table with a free seat makes the join
// button live; join asks to sit (152/26), the server's answers seat the own character, the
// leave button gets up again (152/24); a private table asks its password first, and the
// close button leaves the lobby (152/22 page 0).
TEST_F(EventItemWires, AGuestJoinsAndLeavesATableOfTheLobby) {
    // The chooser's choice of Go, then the server's first list: table 1 open with the
    // guest as its owner, table 2 private with the guest as its owner.
    Context().Windows().SetPendingGameKind(1);
    Dispatch(184, B({32, 1, 2, 10, 1}) + I32(500) + B({0}) + I32(kEventItemGuest) + I32(0) + B({2, 3, 10, 1}) +
                      I32(500) + B({0}) + I32(kEventItemGuest) + I32(0));
    ASSERT_NE(Casino(), nullptr);
    TMav_Casino& lobby = *Casino();
    EXPECT_EQ(lobby.Tables[1].OwnerName, ByteString("Gus"));
    Frame();

    Click(lobby.Left + 90, lobby.Top + 100);  // table 1's cell
    EXPECT_TRUE(lobby.Joinable);
    Press(*lobby.JoinButton);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 26, 1, 1})});
    EXPECT_FALSE(lobby.Idle);
    Dispatch(184, B({36, 1}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"加入成功"});
    Dispatch(184, B({37, 1, 1}) + I32(kEventItemOwnId));
    EXPECT_EQ(lobby.OwnTable, 1);
    EXPECT_EQ(lobby.Tables[1].SeatIds[2], kEventItemOwnId);
    EXPECT_FALSE(lobby.Joinable);
    // A start for a table the own character did not ask for changes nothing.
    Dispatch(184, B({39, 1, 2}));
    ASSERT_EQ(Casino(), &lobby);

    Press(*lobby.LeaveButton);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 24, 1, 1})});
    EXPECT_EQ(lobby.Tables[1].SeatIds[2], 0);
    EXPECT_EQ(lobby.OwnTable, 0);
    EXPECT_TRUE(lobby.Idle);

    Click(lobby.Left + 90 + 117, lobby.Top + 100);  // table 2's cell
    Press(*lobby.JoinButton);
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入该桌通行密码"));
    TypeAndEnter("abc");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 26, 1, 2}) + "abc   "});
    Dispatch(184, B({36, 0}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"加入失败"});
    EXPECT_TRUE(lobby.Idle);

    // The guest's table closes: its record is emptied.
    Dispatch(184, B({40, 1, 1}));
    EXPECT_EQ(lobby.Tables[1].State, 0);
    EXPECT_TRUE(lobby.Tables[1].OwnerName.empty());

    // The close button, at (479, 20) of the window's client area.
    const auto close = std::find_if(lobby.Children.begin(), lobby.Children.end(),
                                    [](const Tqo_GrBasic* c) { return c->Left == 479 && c->Top == 20; });
    ASSERT_NE(close, lobby.Children.end());
    Press(**close);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 22, 1, 0})});
    Frame();
    EXPECT_EQ(Casino(), nullptr);
}

// The server's side of the lobby: a seat offer (184/33) opens the table menu only for the
// own character and a refusal says so and allows a new request; a failed opening (184/35)
// says so. Once the own table's game runs (184/39 closes the lobby), a seated player's
// leaving (184/38) ends it even without the lobby, but the own character's never does.
// The chips (184/43) come 60,000 high.
TEST_F(EventItemWires, TheLobbysAnswersOfferSeatsAndALeavingPlayerEndsTheTableGame) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Context().Windows().SetPendingGameKind(1);
    Dispatch(184, B({32, 1, 2, 10, 1}) + I32(500) + B({0}) + I32(kEventItemGuest) + I32(0));
    ASSERT_NE(Casino(), nullptr);
    TMav_Casino& lobby = *Casino();
    Frame();

    struct Offer {
        const char* what;
        int32_t id;
        uint8_t result;
        std::vector<ByteString> notes;
        bool menu;
    };
    for (const Offer& o : {Offer{"another player's seat", kEventItemGuest, 1, {}, false},
                           Offer{"refused", kEventItemOwnId, 0, {"此桌已经有人开局"}, false},
                           Offer{"the own seat", kEventItemOwnId, 1, {}, true}}) {
        SCOPED_TRACE(o.what);
        lobby.Idle = false;
        Dispatch(184, B({33, 0, 0}) + I32(o.id) + B({o.result}));
        EXPECT_EQ(Notes(), o.notes);
        EXPECT_EQ(lobby.Idle, o.result != 1);
        ASSERT_EQ(CasinoMenu() != nullptr, o.menu);
        if (o.menu) {
            EXPECT_EQ(CasinoMenu()->MenuKind, 2);
            CasinoMenu()->Cancel();
            MenuHandler()->ProcessQueues();
        }
    }
    lobby.Idle = false;
    Dispatch(184, B({35, 0}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"开桌失败"});
    EXPECT_TRUE(lobby.Idle);

    // The own character joins the guest's table 1, sits down and the server starts it.
    Click(lobby.Left + 90, lobby.Top + 100);
    Press(*lobby.JoinButton);
    Dispatch(184, B({36, 1}));
    Dispatch(184, B({37, 1, 1}) + I32(kEventItemOwnId));
    Sent();
    Notes();
    Dispatch(184, B({39, 1, 1}));
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Casino(), nullptr) << "the game replaces the lobby";
    ASSERT_EQ(scene.SceneMode, 3);
    const int32_t kind = scene.SmallGameKind;
    EXPECT_TRUE(kind >= 36 && kind <= 39) << kind;

    Dispatch(184, B({38, 1, 1}) + I32(kEventItemOwnId));
    EXPECT_EQ(scene.SceneMode, 3) << "the own character's leaving never ends it";
    EXPECT_TRUE(Notes().empty());
    Dispatch(184, B({38, 1, 1}) + I32(kEventItemGuest));
    EXPECT_NE(scene.SceneMode, 3);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"对方已离开此局"});

    for (const auto& [sent, chips] : {std::pair{60000, 0}, std::pair{59000, -1000}}) {
        Dispatch(184, B({43}) + I32(sent));
        EXPECT_EQ(OwnTableChips(), chips) << sent;
    }
}


// The five-in-a-row table's move clocks as the tables' own frame runs them: the server's
// new game (184/110) with the own seat first starts only the own clock from ten seconds,
// its panel shows the seconds left as they count down and the opponent's stays; when the
// own time runs out the table tells the server (152/111 kind 3) and asks to play again.
TEST_F(EventItemWires, TheFiveInARowClocksCountTheOwnMoveDownAndReportItsTimeOut) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    platform::Surface surface{800, 600};
    SeatAndStartLobbyTable(4);
    auto* table = dynamic_cast<TB_GoBang*>(scene.RunningSmallGame());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ownSeat, 1);
    Sent();
    // A new game: the second seat (the own one) moves first.
    Dispatch(184, B({110, 2}) + I32(0) + I32(0));
    const auto tableFrame = [&] {
        clock_.AdvanceMs(20);
        SetTickNow(ElapsedMs());
        scene.RunFrame();
        scene.DrawScene(surface);
        MenuHandler()->ProcessQueues();
    };
    tableFrame();
    EXPECT_TRUE(table->OwnTurn());
    EXPECT_EQ(table->panels[0][4].Text, ByteString("剩余9秒")) << "9.98 seconds left";
    EXPECT_EQ(table->panels[1][4].Text, ByteString("剩余10秒"));
    for (int i = 0; i < 50; ++i) tableFrame();
    EXPECT_EQ(table->panels[0][4].Text, ByteString("剩余8秒")) << "1,020 ms of the own time used";
    EXPECT_EQ(table->panels[1][4].Text, ByteString("剩余10秒")) << "the opponent's clock waits";
    EXPECT_TRUE(Sent().empty());
    // 1,000 hundredths at two a frame: the clock fires in the 501st frame since the start.
    for (int i = 51; i < 500; ++i) tableFrame();
    EXPECT_TRUE(Sent().empty()) << "no time-out before the clock ran out";
    EXPECT_TRUE(table->OwnTurn());
    tableFrame();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 111, 1, 2, 3, 0})});
    EXPECT_FALSE(table->OwnTurn());
    ASSERT_TRUE(table->box.Visible);
    ByteString asked;
    for (const TB_Str& line : table->box.Lines) asked += line.Text;
    EXPECT_EQ(asked, ByteString("时间到！是否再玩一局？"));
    scene.EndSmallGame();
    MenuHandler()->ProcessQueues();
}

// The Go table's "该你啦" blinks on the own turn as the table's frame draws it: the server's
// new game (184/100) with the own seat first shows it, then it is hidden and shown again
// every 500 ms; the opponent's turn hides it.
TEST_F(EventItemWires, TheGoTablesTurnLabelBlinksOnTheOwnTurn) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    platform::Surface surface{800, 600};
    SeatAndStartLobbyTable(1);
    auto* table = dynamic_cast<TB_GoGame*>(scene.RunningSmallGame());
    ASSERT_NE(table, nullptr);
    Dispatch(184, B({100, 2}) + I32(0) + I32(0));
    EXPECT_TRUE(table->turnLabel.Visible);
    // The frames at which the text changes, counted from the new game.
    std::vector<int> changes;
    bool shown = table->turnLabel.BlinkPhase;
    EXPECT_TRUE(shown);
    for (int frame = 1; frame <= 80; ++frame) {
        clock_.AdvanceMs(20);
        SetTickNow(ElapsedMs());
        scene.RunFrame();
        scene.DrawScene(surface);
        MenuHandler()->ProcessQueues();
        if (table->turnLabel.BlinkPhase != shown) {
            shown = table->turnLabel.BlinkPhase;
            changes.push_back(frame);
        }
    }
    // More than 500 ms: the 26th frame hides it, the 52nd shows it, the 78th hides it.
    EXPECT_EQ(changes, (std::vector<int>{26, 52, 78}));
    EXPECT_TRUE(table->turnLabel.Visible);
    scene.EndSmallGame();
    MenuHandler()->ProcessQueues();
}

}  // namespace
}  // namespace qc::test
