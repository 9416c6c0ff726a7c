// The message log's mouse and the client options' reconnect password as the running client
// reaches them: the client built through the real composition root, the lines and the
// ship from their server records, and the player's mouse and keys through the menu
// handler, one drawn frame at a time as the main loop draws them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/qo_stagectrl.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "core/stage_session.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/sound/sound_player.h"
#include "engine/texts/game_texts.h"
#include "features/events/maze_map.h"
#include "features/events/prize_hunter.h"
#include "features/growth/b_setbackmusicform.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sects/mav_casino.h"
#include "features/skills/lix_normalform.h"
#include "games/lix_logoutstudy.h"
#include "ui/lix_itemimage.h"
#include "windows/qo_itemform.h"
#include "games/lix_mapform.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "root/services_root.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/wave_writer.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "support/window_wires_test.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/key_routing.h"
#include "ui/mav_memo.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/mav_form.h"
#include "windows/maze_map_link.h"
#include "windows/mav_notepop.h"
#include "windows/qo_channelpop.h"
#include "world/own_avatar_link.h"
#include "windows/qo_controlform.h"
#include "windows/qo_shortcutimage.h"
#include "windows/qo_talkform.h"
#include "windows/qo_infoform.h"
#include "windows/qo_infoform2.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_noteform2.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_optionforms.h"
#include "windows/command_gates.h"
#include "windows/qo_giftforms.h"
#include "windows/qo_selecttalker.h"
#include "windows/qo_monthcardform.h"
#include "engine/util/keys.h"
#include "platform/vk.h"
#include "windows/qo_newinfoform.h"
#include "windows/qo_orgforms.h"
#include "windows/qo_commandform.h"
#include "windows/qo_sysform.h"
#include "windows/qo_wugonform.h"
#include "windows/rud_grouppicform.h"
#include "windows/rud_mapform.h"
#include "world/parties.h"
#include "windows/qo_textinputform.h"
#include "world/mav_itemnpc.h"
#include "scene/rud_event.h"
#include "scene/scene_npcs.h"
#include "world/npcs.h"
#include "world/npcs.h"
#include "world/own_marriage.h"
#include "world/world_module.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "windows/qo_shortcutimage.h"
#include "world/child_news_handlers.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

constexpr int32_t kAnn = 20;
constexpr uint16_t kSword = 30001;

// A chat line (message 4) of channel 1 from `sender`: its link declaration, then the text.
ByteString ChatRecord(int32_t sender, const ByteString& declarationAndText) {
    return B({1}) + I32(sender) + declarationAndText;
}

// The offline study window's background, 290 x 300: blue, its last 100 columns red but
// the first of them green.
std::string StudyBackground() {
    std::vector<uint16_t> pixels(static_cast<size_t>(290 * 300), 0x001F);
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 190; x < 290; ++x) pixels[static_cast<size_t>(y * 290 + x)] = x == 190 ? 0x07E0 : 0xF800;
    return RawPicture12(290, 300, pixels);
}

// The built client with its user-interface core made as the main window makes it, the
// routers in the game stage, a clock the test moves, the pictures of the buttons pressed
// here and a player list with Ann.
class GameWindowsWires : public WindowWiresTest {
protected:
    GameWindowsWires() {
        clickSettleFrames_ = 1;  // a frame after a click
        clock_.SetMs(100000);
        SetElapsedStart();  // the game tick counts from this test's clock
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        const bool written = WriteArchive(dir_.path() / "pic" / "menu.mrg",
                                          {{"scr009", OpaqueButtonFrames(12, 12)},
                                           {"yes001", OpaqueButtonFrames(48, 20)},
                                           {"yes002", OpaqueButtonFrames(48, 20)},
                                           {"arr202", OpaqueButtonFrames(36, 20)},
                                           {"lottery3", OpaqueButtonFrames(11, 11)},
                                           {"cwugon22", OpaqueButtonFrames(15, 15)},
                                           {"ivt002", OpaquePicture(205, 142)},
                                           {"ivt003", OpaqueButtonFrames(48, 20)},
                                           {"ivt003s", OpaqueButtonFrames(48, 20)},
                                           {"ivt005", OpaqueButtonFrames(17, 20)},
                                           {"org005", OpaqueButtonFrames(148, 28)},
                                           {"org005s", OpaqueButtonFrames(148, 28)},
                                           {"org006", OpaqueButtonFrames(148, 28)},
                                           {"org006s", OpaqueButtonFrames(148, 28)},
                                           {"org010", OpaqueButtonFrames(16, 20)},
                                           {"add033s", OpaqueButtonFrames(140, 30)},
                                           {"sys004", OpaqueButtonFrames(140, 30)},
                                           {"add039s", OpaqueButtonFrames(140, 30)},
                                           {"sys010", OpaqueButtonFrames(140, 30)},
                                           {"add035s", OpaqueButtonFrames(140, 30)},
                                           {"sys006", OpaqueButtonFrames(140, 30)},
                                           {"org002", OpaqueButtonFrames(148, 28)},
                                           {"org002s", OpaqueButtonFrames(148, 28)},
                                           {"org007", OpaqueButtonFrames(48, 20)},
                                           {"org007s", OpaqueButtonFrames(48, 20)},
                                           {"org014", OpaqueButtonFrames(48, 20)},
                                           {"org015", OpaqueButtonFrames(48, 20)},
                                           {"add011", StudyBackground()},
                                           {"log011", OpaqueButtonFrames(48, 20)}});
        EXPECT_TRUE(written);
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        players_.GetPlayer(players_.AddPlayer(kAnn))->SetName("Ann");
    }
    ~GameWindowsWires() override {
        CloseCtrlBoat();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // Frames until `done`, at most a safety bound of them.
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) Frame();
    }
    // The middle of the control bar's item slot `slot` on the screen.
    static TPoint ItemSlotCentre(const Tqo_ControlForm& bar, int slot) {
        const TPoint p = bar.ItemSlots[static_cast<size_t>(slot)]->ScreenPos();
        return TPoint{p.X + 18, p.Y + 18};
    }
    // A left-button drag from `from` to `to`, then a frame.
    void Drag(TPoint from, TPoint to) {
        MoveTo(from.X, from.Y);
        MenuHandler()->MouseDown(0, 0, from.X, from.Y);
        MoveTo(to.X, to.Y);
        MenuHandler()->MouseUp(0, 0, to.X, to.Y);
        Frame();
    }
    void DoubleClick(int32_t x, int32_t y) {
        Click(x, y);
        MenuHandler()->DblClick();
    }
    // A button's press; its click fires once its pressed look has ended.

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    TestClient client_;
    UiCoreScope ui_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
};

// A double click on a speaker's line in the framed log makes the speaker the chat partner
// of the ship's control window while it is shown (its chat line turns to whispering, the
// control bar's stays); without the ship the control bar takes the partner.
TEST_F(GameWindowsWires, ADoubleClickOnASpeakerGivesTheShownShipItsChatPartnerFirst) {
    Context().Windows().CreateGameWindows(false);
    Tqo_NoteForm& log = *NoteForm();
    Dispatch(4, ChatRecord(kAnn, B({0}) + "hello"));
    ASSERT_EQ(log.LineCount, 1);
    ASSERT_EQ(log.LineInfos[0].Speaker, kAnn);
    Press(*log.ModeButton);
    ASSERT_TRUE(log.WindowView);
    const int32_t rowX = log.Left + 40, rowY = log.Top + 32 + 4;

    // A crew member sets sail: the ship's control window shows (186/30). It takes the
    // partner even while the control bar is hidden (as a story text hides it).
    Dispatch(186, B({30}) + I32(99) + B({1, 4}) + "Junk");
    ASSERT_NE(CtrlBoat(), nullptr);
    Frame();
    ASSERT_TRUE(CtrlBoat()->Visible);
    CtrlBoat()->SelectChannel(4);
    ControlForm()->SetVisible(false);
    DoubleClick(rowX, rowY);
    EXPECT_EQ(CtrlBoat()->ChannelButton->Channel, 1) << "the ship's chat line whispers";
    EXPECT_EQ(ControlForm()->TalkTargetId, kAnn);

    // Ashore the shown control bar takes it and whispers.
    CloseCtrlBoat();
    ControlForm()->SetVisible(true);
    Frame();
    ControlForm()->TalkTargetId = 0;
    ControlForm()->SelectChannel(2);
    DoubleClick(rowX, rowY);
    EXPECT_EQ(ControlForm()->TalkTargetId, kAnn);
    EXPECT_EQ(ControlForm()->ChannelButton->Channel, 1);
}

// A right click on a speaker's line opens the name pop-up; its spar entry invites the
// speaker (the duel request and the waiting question), but not while the game-table lobby
// is open.
TEST_F(GameWindowsWires, TheNamePopupsSparEntryInvitesTheSpeakerOutsideTheGameTableLobby) {
    SentCapture sent;
    Context().Windows().CreateGameWindows(false);
    Tqo_NoteForm& log = *NoteForm();
    Dispatch(4, ChatRecord(kAnn, B({0}) + "hello"));
    ASSERT_EQ(log.LineCount, 1);
    Press(*log.ModeButton);
    ASSERT_TRUE(log.WindowView);
    Tqo_GrBasic& pop = *log.NamePop;
    const int32_t rowX = log.Left + 40, rowY = log.Top + 32 + 4;
    const auto rightClickThenSpar = [&] {
        MoveTo(rowX, rowY);
        MenuHandler()->MouseDown(1, 0, rowX, rowY);
        MenuHandler()->MouseUp(1, 0, rowX, rowY);
        Frame();
        ASSERT_TRUE(pop.Visible);
        EXPECT_EQ(log.SelectedSpeaker, kAnn);
        Click(pop.Left + 20, pop.Top + 12 + 18 * 3 + 4);  // the fourth entry
    };
    const ByteString invitation = ByteString("\x9B\x14", 2) + I32(kAnn);
    const auto invited = [&] {
        const std::vector<ByteString> all = sent.Drain();
        return std::count(all.begin(), all.end(), invitation);
    };

    Casino() = new TMav_Casino();
    rightClickThenSpar();
    EXPECT_EQ(invited(), 0) << "the lobby is open";
    EXPECT_FALSE(Mav_OKCancelForm()->Visible);
    delete Casino();
    Casino() = nullptr;

    rightClickThenSpar();
    EXPECT_EQ(invited(), 1);
    EXPECT_TRUE(Mav_OKCancelForm()->Visible) << "the waiting question";
}

// The control bar's item slots dragged with the left button: onto another slot the two
// quick slots change places; let go over the ground the slot is emptied; over a campfire
// only food is roasted and taken from the slot, anything else stays in it.
TEST_F(GameWindowsWires, DraggingAnItemSlotSwapsEmptiesOrRoastsIt) {
    constexpr uint16_t kFish = 44051, kPear = 44052;
    ItemTableScope items(900);
    items.Add(kSword, 2, "Sword");
    items.Add(kFish, 34, "Fish");
    items.Add(kPear, 2, "Pear");
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    SentCapture sent;
    Context().Windows().CreateGameWindows(false);
    Tqo_ControlForm& bar = *ControlForm();
    role.QuickSlots[0].ItemId = static_cast<int16_t>(kSword);
    role.QuickSlots[1].ItemId = static_cast<int16_t>(kFish);
    role.QuickSlots[2].ItemId = static_cast<int16_t>(kPear);
    Frame();
    const auto centre = [&](int slot) { return ItemSlotCentre(bar, slot); };
    const auto drag = [&](TPoint from, TPoint to) { Drag(from, to); };

    drag(centre(0), centre(1));
    EXPECT_EQ(role.QuickSlots[0].ItemId, static_cast<int16_t>(kFish));
    EXPECT_EQ(role.QuickSlots[1].ItemId, static_cast<int16_t>(kSword));

    drag(centre(1), TPoint{400, 300});  // nothing under the mouse there
    EXPECT_EQ(role.QuickSlots[1].ItemId, 0);

    // A campfire of the world: the hovered object as the map's drawing makes it hovered.
    TMav_ItemNpc fire(1);
    fire.Id = 77;
    const auto dropOnFire = [&](int slot) {
        MoveTo(centre(slot).X, centre(slot).Y);
        MenuHandler()->MouseDown(0, 0, centre(slot).X, centre(slot).Y);
        MenuHandler()->MouseMove(0, 400, 300);
        MenuHandler()->SetHovered(&fire);
        MenuHandler()->MouseUp(0, 0, 400, 300);
        Frame();
    };
    dropOnFire(2);
    EXPECT_EQ(role.QuickSlots[2].ItemId, static_cast<int16_t>(kPear)) << "not food";
    EXPECT_TRUE(sent.Drain().empty());
    dropOnFire(0);
    EXPECT_EQ(role.QuickSlots[0].ItemId, 0);
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].substr(1), B(20) + I32(77) + U16(kFish) + U16(0) + B(uint8_t{0}));
}

// The wedding vow (174/17 from a known player) asks its question; OK on the vow map runs
// event 17 of the map's events as touched by the NPC table's first NPC.
TEST_F(GameWindowsWires, TheVowRunsItsEventForTheFirstNpcOfTheTable) {
    ScopedGlobal<TRud_EventPack*> packScope{RudEventPack(), new TRud_EventPack()};
    TRud_EventPack& pack = *RudEventPack();
    pack.EventCount = 18;
    Tqo_NPCManager& npcs = client_.Context().Module<WorldModule>().CreateNpcManager();
    npcs.At(npcs.AddNpc(7, 60777, "Lee"))->Name = "Lee";
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    men.AddMan(9);
    men.OwnAvatarId = 9;
    men.Find(9)->SetMapId(4345);
    Tqo_OKCancelForm& question = *OKCancelForm();

    Dispatch(174, B(17) + I32(kAnn));
    Frame();
    ASSERT_TRUE(question.Visible);
    EXPECT_EQ(question.QuestionText, "你是否肯为了爱你眼前的人而死？");
    Press(*question.OkButton);
    EXPECT_EQ(pack.TouchedRecord.kind, TTouchRecord::Npc);
    EXPECT_EQ(pack.TouchedRecord.name, ByteString("Lee"));
    delete RudEventPack();
    client_.Context().Module<WorldModule>().FreeNpcManager();
}

// The mouse coming onto an item link of a chat line shows the item's tooltip once; leaving
// the link closes it, and coming back shows it again.
TEST_F(GameWindowsWires, AnItemLinkShowsItsTooltipWhileTheMouseIsOnIt) {
    ItemTableScope items(900);
    items.Add(kSword, 2, "Sword");
    Context().Windows().CreateGameWindows(false);
    Tqo_NoteForm& log = *NoteForm();
    const ByteString ref = ItemLinkMarker({kSword, 5, 0});
    Dispatch(4, ChatRecord(kAnn, B({1}) + ref.substr(1) + "buy " + ref));
    ASSERT_EQ(log.LineCount, 1);
    const Tqo_NoteForm::rItemFocus& link = log.LineLinks[0][0];
    ASSERT_FALSE(link.Text.empty());
    Tqo_ItemInfoForm& tip = *ItemInfoForm();
    const int32_t onX = log.Left + 20 + link.PixelOffset + 4, y = log.Top + 32 + 4;
    const int32_t offX = onX + static_cast<int32_t>(link.Text.size()) * log.CharWidth + 8;

    MoveTo(offX, y);
    EXPECT_FALSE(tip.Visible) << "the row beside the link";
    MoveTo(onX, y);
    FramesUntil([&] { return tip.Visible; });
    ASSERT_TRUE(tip.Visible);
    EXPECT_EQ(tip.ShownItemId, kSword);
    EXPECT_EQ(tip.ShownValueWord, 5);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(tip.Visible) << "still on the link";

    MoveTo(offX, y);
    FramesUntil([&] { return !tip.Visible; });
    EXPECT_FALSE(tip.Visible);
    MoveTo(onX, y);
    FramesUntil([&] { return tip.Visible; });
    EXPECT_TRUE(tip.Visible) << "shown again for the next visit";
}

// The tooltip a chat link shows ends with the use conditions: the learned arts the server
// sent (170) against the item's art, second condition and sex, and the holy-beast line. An
// art 3607 condition reads as art 3616 at level 60 for a character that knows only 3616.
TEST_F(GameWindowsWires, AnItemLinksTooltipTellsWhetherTheOwnCharacterMayUseTheItem) {
    ItemTableScope items(900);
    ItemRd& sword = items.Add(kSword, 2, "Sword");
    Tqo_Role role;
    role.Gender = 1;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    TVy_KFManager catalogue;
    catalogue.Names = {{1201, "Taiji"}, {3616, "Fist"}};
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    Context().Windows().CreateGameWindows(false);
    Dispatch(170, U16(1201) + U16(10) + I32(0) + U16(3616) + U16(59) + I32(0));
    ASSERT_EQ(role.MartialArtCount, 2);
    role.SpecialSkillLevel = 30;  // the reading level
    Tqo_NoteForm& log = *NoteForm();
    const ByteString ref = ItemLinkMarker({kSword, 0, 0});
    Dispatch(4, ChatRecord(kAnn, B({1}) + ref.substr(1) + "see " + ref));
    ASSERT_EQ(log.LineCount, 1);
    const Tqo_NoteForm::rItemFocus& link = log.LineLinks[0][0];
    Tqo_ItemInfoForm& tip = *ItemInfoForm();
    const int32_t onX = log.Left + 20 + link.PixelOffset + 4, y = log.Top + 32 + 4;
    const int32_t offX = onX + static_cast<int32_t>(link.Text.size()) * log.CharWidth + 8;
    using Tip = Tqo_ItemInfoForm;
    struct Row {
        const char* name;
        uint16_t art, level;
        int32_t code, value;
        uint8_t sex;
        int32_t beast;
        ByteString cond1, cond2, refusal;
    };
    const Row rows[] = {
        {"no condition", 0, 0, 0, 0, 0, 0, "", "", ""},
        {"art learned high enough", 1201, 10, 0, 0, 1, 0, "使用条件 Taiji 10级", "", ""},
        {"art one level short", 1201, 11, 0, 0, 0, 0, "使用条件 Taiji 11级", "", "无法使用此道具"},
        {"3607 read as 3616", 3607, 5, 0, 0, 0, 0, "使用条件 Fist 60级", "", "无法使用此道具"},
        {"reading level met", 0, 0, 170, 30, 0, 0, "", "使用条件 读书识字 30 级", ""},
        {"the other sex", 0, 0, 0, 0, 2, 0, "", "", "无法使用此道具"},
        {"a moon beast's item", 0, 0, 0, 0, 0, 8002, "", "", "『月系』圣兽专用"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sword.NeedArtId = row.art;
        sword.NeedArtLevel = row.level;
        sword.NeedCode = row.code;
        sword.NeedValue = static_cast<uint16_t>(row.value);
        sword.NeedRoleType = row.sex;
        sword.Bonus1Code = row.beast;
        MoveTo(offX, y);
        FramesUntil([&] { return !tip.Visible; });
        MoveTo(onX, y);
        FramesUntil([&] { return tip.Visible; });
        ASSERT_TRUE(tip.Visible);
        EXPECT_EQ(tip.Lines[Tip::kCond1].Text, row.cond1);
        EXPECT_EQ(tip.Lines[Tip::kCond2].Text, row.cond2);
        EXPECT_EQ(tip.Lines[Tip::kRefusal].Text, row.refusal);
        EXPECT_EQ(tip.Height, 288);
    }
}

// A nearby speech line (channel 7) of a visible character shows above it with its item
// links as the items' names; a link the line did not declare is left out of the bubble.
TEST_F(GameWindowsWires, ASpeechBubbleNamesTheDeclaredItemLinksOnly) {
    ItemTableScope items(900);
    items.Add(kSword, 2, "Sword");
    items.Add(kSword + 1, 2, "Bow");
    Context().Windows().CreateGameWindows(false);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    men.AddMan(kAnn);
    const ByteString sword = ItemLinkMarker({kSword, 5, 0});
    const ByteString bow = ItemLinkMarker({static_cast<uint16_t>(kSword + 1), 0, 0});
    Dispatch(4, B({7}) + I32(kAnn) + B({1}) + sword.substr(1) + "a" + sword + "b" + bow + "c");
    const Tqo_Man* ann = men.Find(kAnn);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->Speaking, 1);
    EXPECT_EQ(ann->SpeechText, ByteString("a【Sword】bc"));
}

// Switching auto-reconnect on asks for the password; the confirmed password is stored at
// once (upper case, scrambled, never in the clear), the auto-reconnect warning shows, and
// a Cancel of the option window keeps it. An empty password is stored as it is with the
// switch left on; a cancelled prompt switches auto-reconnect off again.
TEST_F(GameWindowsWires, TheReconnectPasswordIsStoredAtOnceAndCancelKeepsIt) {
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    auto stage = std::make_unique<Tqo_StageCtrl>();
    ScopedGlobal<StageSession*> sessionScope{CurrentSession(), stage.get()};
    stage->Account = "player01";
    Tqo_TextInputForm& prompt = *TextInputForm();
    TMav_Form& list = *Mav_Form();

    OpenClientOptions();
    Frame();
    Tqo_SpecialForm& form = *SpecialForm();
    const auto clickReconnect = [&] {
        // Item 21: first column, eleventh row.
        Click(form.Left + 68, form.Top + 25 + 8 + 20 * 10);
        Frame();
    };
    const auto typeAndConfirm = [&](const char* text) {
        for (const char* c = text; *c != '\0'; ++c) MenuHandler()->KeyPress(static_cast<uint8_t>(*c));
        Press(*prompt.OkButton);
        // The prompt goes 250 ms after the press.
        FramesUntil([&] { return list.ListShown() && !prompt.Visible; });
    };
    const auto closeWarning = [&] {
        Press(*list.OkButton);
        FramesUntil([&] { return !list.ListShown(); });
    };

    clickReconnect();
    ASSERT_TRUE(prompt.Visible);
    EXPECT_TRUE(prompt.PasswordEditor->Visible);
    EXPECT_FALSE(prompt.TextEditor->Visible);
    typeAndConfirm("Pass-1");
    ASSERT_TRUE(list.ListShown());
    ASSERT_FALSE(list.Lines.empty());
    EXPECT_EQ(list.Lines[0], "1.自动连线将储存您的帐号及密");
    EXPECT_EQ(stage->ResumeAccount, "player01");
    EXPECT_EQ(stage->UnmaskedResumePassword(), "PASS-1");
    EXPECT_NE(stage->ResumePasswordMasked, "PASS-1");
    closeWarning();
    EXPECT_EQ(MenuHandler()->ModalWindow, &form) << "the warning's OK gives the option window its modal state back";
    Press(*form.CancelButton);
    FramesUntil([&] { return !form.Visible; });
    EXPECT_FALSE(form.Visible);
    EXPECT_EQ(stage->UnmaskedResumePassword(), "PASS-1") << "Cancel keeps the stored password";

    // An empty password: stored empty, the switch stays on.
    OpenClientOptions();
    Frame();
    clickReconnect();
    typeAndConfirm("");
    EXPECT_TRUE(list.ListShown());
    EXPECT_EQ(stage->ResumeAccount, "player01");
    EXPECT_TRUE(stage->ResumePasswordMasked.empty());
    EXPECT_EQ(form.Items[Tqo_SpecialForm::kAutoReconnectItem], 1);
    closeWarning();

    // Switched off and on again, the prompt cancelled: the switch goes off.
    clickReconnect();
    EXPECT_EQ(form.Items[Tqo_SpecialForm::kAutoReconnectItem], 0);
    clickReconnect();
    ASSERT_TRUE(prompt.Visible);
    Press(*prompt.CancelButton);
    FramesUntil([&] { return !prompt.Visible; });
    EXPECT_EQ(form.Items[Tqo_SpecialForm::kAutoReconnectItem], 0);
    EXPECT_FALSE(list.ListShown());
    Press(*form.CancelButton);
    FramesUntil([&] { return !form.Visible; });
    FreeOptionWindows();
    stage.reset();
}

// Dragging an item shortcut of the control bar onto another swaps the two quick slots
// (both entries stay on the bar, each slot showing the other's item); dropping one where
// no window is takes it off the bar and frees its bag entry.
TEST_F(GameWindowsWires, AShortcutDroppedOnAnotherSwapsThemAndOffTheBarTakesItOff) {
    ItemTableScope items(900);
    items.Add(31001, 18, "Bun");
    items.Add(31002, 18, "Tea");
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    ASSERT_TRUE(role.AppendItem(31001, 0, 5));
    ASSERT_TRUE(role.AppendItem(31002, 0, 7));
    role.PutIntoQuickSlot(3, 0);
    role.PutIntoQuickSlot(3, 1);
    Context().Windows().CreateGameWindows(false);
    Tqo_ControlForm& bar = *ControlForm();
    bar.SetVisible(true);
    Frame();
    const auto centre = [&](int slot) { return ItemSlotCentre(bar, slot); };
    const auto drag = [&](TPoint from, TPoint to) { Drag(from, to); };

    drag(centre(0), centre(1));
    EXPECT_EQ(role.QuickSlots[0].ItemId, 31002);
    EXPECT_EQ(role.QuickSlots[1].ItemId, 31001);
    EXPECT_EQ(role.Bag(3).Places[0].State, 20);
    EXPECT_EQ(role.Bag(3).Places[1].State, 20);
    EXPECT_EQ(bar.ItemSlots[0]->PictureKey, 31002);
    EXPECT_EQ(bar.ItemSlots[1]->PictureKey, 31001);

    drag(centre(0), {400, 200});
    EXPECT_EQ(role.QuickSlots[0].ItemId, 0);
    EXPECT_EQ(role.Bag(3).Places[1].State, 0);
    EXPECT_EQ(role.QuickSlots[1].ItemId, 31001);
    EXPECT_EQ(role.Bag(3).Places[0].State, 20);
    EXPECT_TRUE(bar.ItemSlots[0]->Empty);

    // Onto a campfire: food (kind 34) goes to the fire and off the bar; other items stay.
    TMav_ItemNpc campfire(4);
    const auto dragOntoFire = [&](int slot) {
        const TPoint from = centre(slot);
        MoveTo(from.X, from.Y);
        MenuHandler()->MouseDown(0, 0, from.X, from.Y);
        MoveTo(400, 200);
        MenuHandler()->Hovered = &campfire;
        MenuHandler()->MouseUp(0, 0, 400, 200);
        MenuHandler()->Hovered = nullptr;
        Frame();
    };
    items.Add(31003, 34, "Fish");
    ASSERT_TRUE(role.AppendItem(31003, 0, 3));
    role.PutIntoQuickSlot(4, 0);
    ASSERT_EQ(role.QuickSlots[0].ItemId, 31003);
    Frame();
    dragOntoFire(1);
    EXPECT_EQ(role.QuickSlots[1].ItemId, 31001);
    dragOntoFire(0);
    EXPECT_EQ(role.QuickSlots[0].ItemId, 0);
    EXPECT_EQ(role.Bag(4).Places[0].State, 0);
}

// The character sheet as the system button opens it shows what the server's records told:
// the spouse and partner names (174/14, 174/15), the lifelong membership (190/21), the
// sect from the sect table (67; its member ranks stay empty), the gang with the own officer grade
// (68) and the poison resistance (185/45) that the control bar's tip reads too. The
// merchant sheet, opened for a merchant figure, shows the same gang rows.
TEST_F(GameWindowsWires, TheCharacterSheetShowsWhatTheServerRecordsTold) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    ScopedGlobal<PregnancyDates> pregnancy(OwnPregnancy(), PregnancyDates{});
    // The spouse and partner the records name would stay the own character's.
    ScopedGlobal<OwnMarriageState> marriage(OwnMarriage(), OwnMarriageState{});
    role.SetCharacterId(7);
    role.Attr67 = 21;  // the record's spouse id
    role.SetFactionId(10);
    role.SetOrgId(300);
    Tqo_FactionManager sects;
    ScopedGlobal<Tqo_FactionManager*> sectsGlobal(FactionManager(), &sects);
    Tqo_OrgManager gangs;
    ScopedGlobal<Tqo_OrgManager*> gangsGlobal(OrgManager(), &gangs);
    Context().Windows().CreateGameWindows(false);
    Tqo_InfoForm& sheet = *InfoForm();

    Dispatch(174, B({14}) + "Bob");
    Dispatch(174, B({15}) + "Cat");
    Dispatch(190, B({21}));
    ByteString gang = U16(300);
    for (int32_t place = 1; place <= 15; ++place) gang += I32(place == 2 ? 7 : 0);
    Dispatch(68, gang + B({6}) + "Tigers");
    // The sect's record (67) puts the own character in the first place of grade 2.
    ByteString sectName = "少林派";
    sectName.resize(8, '\0');
    ByteString sectRecord = I32(0) + U16(10) + B({6}) + sectName;
    for (int32_t place = 1; place <= 8; ++place) sectRecord += I32(place == 3 ? 7 : 0);
    Dispatch(67, U16(1) + sectRecord);
    Dispatch(185, B({45, 0, 1}));
    Dispatch(185, B({45, 3, 1}));

    Context().Windows().PressSystemButton(1);
    Frame();
    EXPECT_TRUE(sheet.Visible);
    const auto text = [&](int32_t page, const char* key) {
        const SheetCell* c = sheet.Cell(page, key);
        return c != nullptr ? c->text : ByteString("(none)");
    };
    EXPECT_EQ(text(2, "spouse"), "Bob");
    EXPECT_EQ(text(3, "partner"), "Cat");
    EXPECT_EQ(text(2, "sect"), ByteString(sects.NameOf(10)) + "(终身弟子)");
    // No message fills the sect's member pairs: the rank row shows the grade whose
    // places hold the own character.
    EXPECT_EQ(text(2, "sectRank"), "二阶");
    EXPECT_EQ(text(2, "sectSkill"), "佛法");
    EXPECT_EQ(text(2, "org"), "Tigers");
    EXPECT_EQ(text(2, "orgRank"), "二阶");
    EXPECT_EQ(text(2, "orgTitle"), "无");
    EXPECT_EQ(sheet.OrdinaryPoisonText, "抗一般毒");
    EXPECT_EQ(sheet.ItemPoisonText, "抗3等级物品毒");
    ASSERT_GE(sheet.StateLines.size(), 2u);
    EXPECT_EQ(sheet.StateLines[0], "抗一般毒");
    EXPECT_EQ(sheet.StateLines[1], "抗3等级物品毒");

    // The resistance ends: the next opening lists no state.
    Dispatch(185, B({45, 0, 2}));
    Dispatch(185, B({45, 3, 2}));
    Context().Windows().PressSystemButton(1);
    Frame();
    EXPECT_TRUE(sheet.OrdinaryPoisonText.empty());
    EXPECT_EQ(sheet.StateLines[0], "无");
}


// The special-skill page as the player reaches it: the points from the server (50/43,
// 50/44), the sheet opened by its system button and leafed to page 4 with the arrow; a
// deduction button of an attribute without points asks nothing, one with points asks and
// on OK sends the attribute's number (49/29).
TEST_F(GameWindowsWires, ASpecialSkillDeductionAsksThenSendsTheAttribute) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    Context().Windows().CreateGameWindows(false);
    Tqo_InfoForm& sheet = *InfoForm();
    Tqo_OKCancelForm& question = *OKCancelForm();
    Dispatch(50, B({43, 0, 0, 4, 0, 0}));
    Dispatch(50, B({44}) + U16(12));
    EXPECT_EQ(role.SpecialSkillPoints[3], 4);

    Context().Windows().PressSystemButton(1);
    Frame();
    ASSERT_TRUE(sheet.Visible);
    for (int32_t i = 0; i < 4; ++i) {
        Press(*sheet.NextButton);
        FramesUntil([&] { return sheet.NextButton->State == 0; });  // the pressed look ends
    }
    ASSERT_EQ(sheet.Page, Tqo_InfoForm::kSpecialSkillPage);
    ASSERT_TRUE(sheet.DeductButtons[0]->Visible);

    Press(*sheet.DeductButtons[0]);
    Frame();
    EXPECT_FALSE(question.Visible) << "抗流血 holds no points";
    Press(*sheet.DeductButtons[2]);
    FramesUntil([&] { return question.Visible; });
    ASSERT_TRUE(question.Visible);
    EXPECT_EQ(question.QuestionText, "确定扣除「抗麻痹」属性的点数");
    sent.Clear();
    Press(*question.OkButton);
    FramesUntil([&] { return !question.Visible; });
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], B({0x31, 0x1D, 0x03}));
}


// The martial-arts window as the player meets it: the learned arts from the server (170),
// the window opened by its system button, a click on an art line sends the choice (97);
// the server's confirmation (110) rebuilds the window with that art marked, and a second
// confirmation of the same art tells that the switch failed.
TEST_F(GameWindowsWires, ChoosingAnArtSendsItAndTheConfirmationMarksIt) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    for (const uint16_t id : {1001, 1002}) {
        KFAtrRecord a;
        a.ArtId = id;
        a.SkillKinds = {3, 0, 0};  // sword arts: kind 2
        catalogue.Attributes.push_back(a);
        catalogue.Names.push_back({id, id == 1001 ? "Alpha" : "Beta"});
    }
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    Context().Windows().CreateGameWindows(false);
    Tqo_WugonForm& window = *WugonForm();
    Tqo_NoteForm& log = *NoteForm();
    Dispatch(170, U16(1001) + U16(3) + I32(0) + U16(1002) + U16(5) + I32(0));
    ASSERT_EQ(role.MartialArtCount, 2);

    Context().Windows().PressSystemButton(0);
    Frame();
    ASSERT_TRUE(window.Visible);
    ASSERT_EQ(window.CurrentKind(), 2);
    ASSERT_TRUE(window.Lines[1]->Visible);
    EXPECT_EQ(window.Lines[1]->Caption, "Beta 5级");
    sent.Clear();
    const TPoint line = window.Lines[1]->ScreenPos();
    Click(line.X + 4, line.Y + 4);
    std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], B({0x61, 2}) + U16(1002));

    Dispatch(110, B({2}) + U16(1002));
    EXPECT_EQ(role.EquippedArts[2], 1002);
    EXPECT_EQ(window.Lines[1]->Selected, 1);
    EXPECT_EQ(window.Lines[0]->Selected, 0);
    EXPECT_TRUE(log.Notes.empty());
    Dispatch(110, B({2}) + U16(1002));
    ASSERT_EQ(log.Notes.size(), 1u);
    EXPECT_EQ(log.Notes.back().text, "武功切换失败, 请稍候再试");
}


// Each system button brings its window up and puts the other windows of the bar away: the
// martial-arts window, the character sheet, the command panel and the system menu.
TEST_F(GameWindowsWires, ASystemButtonPutsTheBarsOtherWindowsAway) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    Context().Windows().CreateGameWindows(false);
    ASSERT_NE(WugonForm(), nullptr);
    ASSERT_NE(CommandForm(), nullptr);
    ASSERT_NE(SysForm(), nullptr);
    const auto shown = [] {
        return std::vector<bool>{WugonForm()->Visible, InfoForm()->Visible, CommandForm()->Visible,
                                 SysForm()->Visible};
    };
    const auto press = [&](int32_t tag) {
        Context().Windows().PressSystemButton(tag);
        Frame();
        return shown();
    };
    //                          arts   sheet  panel  menu
    EXPECT_EQ(press(3), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(press(1), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(press(0), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(press(4), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(press(1), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(press(3), (std::vector<bool>{false, false, true, false}));
}


// The system menu's music entry with the role's chosen track on but unnamed (as the role's
// music file holds it): switching music off forgets the map's track that played, so that
// once music is on again the music chooser's map entry plays that track afresh.
TEST_F(GameWindowsWires, MusicSwitchedOffAndOnWithAnUnnamedChoiceLetsTheMapsTrackStartAgain) {
    constexpr int32_t kOwn = 9;
    std::filesystem::create_directories(dir_.path() / "Sound");
    ASSERT_TRUE(WriteArchive(dir_.path() / "Sound" / "Sounds.mrg", {{"sea", BuildToneWave(200)}}));
    platform::HeadlessSoundDevice device;
    TsoundForm player(TsoundForm::DefaultArchiveNames(), &device);
    ScopedGlobal<TsoundForm*> playerGlobal(SoundForm(), &player);
    ScopedGlobal<ByteString> current(CurrentMusicName(), ""), requested(RequestedMusicName(), "");
    Tqo_Role role;
    role.CharacterId = kOwn;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    Tqo_ManManager men;
    men.AddMan(kOwn);
    men.OwnAvatarId = kOwn;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    Tqo_SceneCtrl scene;
    scene.CurrentMapId = 1000;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal(GameSet(), &settings);
    settings.RoleId = 1234;
    std::filesystem::create_directories(dir_.path() / "prlfile");
    std::ofstream(dir_.path() / "prlfile" / "music1234.set", std::ios::binary) << '\x01' << std::string(21, '\0');
    settings.LoadFromFile(dir_.path() / "no-role-file.prl");
    ASSERT_EQ(settings.CustomMusicOn, 1);
    ASSERT_EQ(settings.CustomMusicName, "");
    Context().Windows().CreateGameWindows(false);
    ASSERT_NE(SysForm(), nullptr);
    using K = platform::SoundEvent::Kind;
    const auto musicEntry = [&] {
        Context().Windows().PressSystemButton(4);
        Frame();
        EXPECT_TRUE(SysForm()->Visible);
        notes.notes.clear();
        Press(*SysForm()->Entries[3]);  // its action comes once its pressed look has ended
        FramesUntil([&] { return !notes.notes.empty() && !SysForm()->Visible; });
        return notes.notes.empty() ? ByteString() : notes.notes.back();
    };

    EXPECT_EQ(musicEntry(), "音乐打开");
    EXPECT_EQ(device.Count(K::StreamPlay), 0) << "the unnamed choice plays nothing";
    Dispatch(113, I32(kOwn) + U16(9801) + U16(10) + U16(10) + B(4));  // a sea map
    EXPECT_EQ(CurrentMusicName(), "sea");
    EXPECT_EQ(device.Count(K::StreamPlay), 1);
    EXPECT_EQ(musicEntry(), "音乐关闭");
    EXPECT_EQ(device.Count(K::StreamStop), 1);
    EXPECT_EQ(CurrentMusicName(), "");
    EXPECT_EQ(musicEntry(), "音乐打开");
    EXPECT_EQ(device.Count(K::StreamPlay), 1);

    clock_.AdvanceMs(1001);
    ExecuteCommand(client_.Context(), 8013);
    FramesUntil([] { return BackMusicWindow() != nullptr && BackMusicWindow()->Visible; });
    ASSERT_NE(BackMusicWindow(), nullptr);
    const TB_SetBackMusicForm& chooser = *BackMusicWindow();
    Click(chooser.Left + 80, chooser.Top + 75 + 25 * 6 + 10);  // the map's own music
    EXPECT_EQ(CurrentMusicName(), "sea");
    EXPECT_EQ(device.Count(K::StreamPlay), 2);
    EXPECT_EQ(device.Count(K::StreamStop), 1);
    BackMusicWindow()->Close();
    Frame();
}

// The system menu's help entry opens the help window; a click on a topic chooses it, OK
// covers the screen with its picture (the sects' topic has three pages, each click the
// next, and the window takes every click meanwhile), the last click goes back to the list
// with the topic still chosen, and Cancel closes it.
TEST_F(GameWindowsWires, TheSystemMenusHelpEntryOpensTheHelpPicturesWindow) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    Context().Windows().CreateGameWindows(false);
    Context().Windows().PressSystemButton(4);
    Frame();
    ASSERT_TRUE(SysForm()->Visible);
    Press(*SysForm()->Entries[2]);
    FramesUntil([] { return NewInfoForm() != nullptr && NewInfoForm()->Visible; });
    ASSERT_NE(NewInfoForm(), nullptr);
    Tqo_NewInfoForm& help = *NewInfoForm();
    ASSERT_TRUE(help.Visible);

    Click(help.Left + 130 + 10, help.Top + 45 + 5);  // topic 3 in the second column of row 1
    EXPECT_EQ(help.Topic, 3);
    Click(help.Left + 30 + 10, help.Top + 45 + 5);  // topic 2, the sects
    EXPECT_EQ(help.Topic, 2);
    Press(*help.OkButton);
    ASSERT_TRUE(help.Showing);
    const bool s = IsSimplifiedChinese(false);
    EXPECT_EQ(help.PictureName, s ? "n003_1s" : "n003_1");
    Click(700, 550);  // far outside the window: the picture still takes it
    EXPECT_EQ(help.PictureName, s ? "n003_2s" : "n003_2");
    Click(700, 550, 1);
    EXPECT_EQ(help.PictureName, s ? "n003_3s" : "n003_3");
    Click(10, 10);
    EXPECT_FALSE(help.Showing);
    EXPECT_EQ(help.Page, 0);
    EXPECT_EQ(help.Topic, 2);
    Press(*help.CancelButton);
    FramesUntil([&] { return !help.Visible; });
    EXPECT_FALSE(help.Visible);
}

// The server's tournament sign-up result (169): success shows the match account and
// password exactly as they came, trailing blanks too, in a modal window that its button
// closes; a failure says so in the message box.
TEST_F(GameWindowsWires, TheRaceSignUpShowsTheMatchAccountOrTheFailure) {
    Context().Windows().CreateGameWindows(false);
    Dispatch(169, B({1}) + "acc01     " + "pw 9      ");
    FramesUntil([] { return JoinRaceForm() != nullptr && JoinRaceForm()->Visible; });
    ASSERT_NE(JoinRaceForm(), nullptr);
    Tqo_JoinRaceForm& form = *JoinRaceForm();
    ASSERT_TRUE(form.Visible);
    EXPECT_EQ(form.AccountLabel->Caption, "acc01     ");
    EXPECT_EQ(form.PasswordLabel->Caption, "pw 9      ");
    EXPECT_EQ(MenuHandler()->ModalWindow, &form);
    Press(*form.CloseButton);
    FramesUntil([&] { return !form.Visible; });
    EXPECT_FALSE(form.Visible);
    EXPECT_NE(MenuHandler()->ModalWindow, &form);

    Dispatch(169, B({2}));
    FramesUntil([] { return MessageForm()->Visible; });
    ASSERT_TRUE(MessageForm()->Visible);
    EXPECT_EQ(MessageForm()->Text, "报名失败！");
}

// The officer view as the server opens it (88): the figures and the officer entries of the
// own gang, the holy-beast request of a gang that holds a headquarters (157/6 lists it);
// a second ranking while the view is open is dropped; the rank button of a member below
// the first rank notes so, closes the view and tells the server (36/5).
TEST_F(GameWindowsWires, TheOfficerViewShowsTheRankingAndRefusesRanksBelowTheFirst) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.SetCharacterId(7);
    role.SetOrgId(300);
    Tqo_OrgManager gangs;
    ScopedGlobal<Tqo_OrgManager*> gangsGlobal(OrgManager(), &gangs);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    Context().Windows().CreateGameWindows(false);
    ByteString gang = U16(300);
    for (int32_t place = 1; place <= 15; ++place) gang += I32(place == 5 ? 7 : 0);  // place 5: rank 3
    Dispatch(68, gang + B({6}) + "Tigers");
    Dispatch(157, B({6, 3}) + U16(0) + U16(0) + U16(300));  // the gang holds headquarters 3
    sent.Clear();

    ByteString b8;
    for (int32_t i = 0; i < 8; ++i) b8 += static_cast<char>((1234567LL >> (8 * i)) & 0xFF);
    const ByteString entries = B({3}) + "Ann" + B({2, 1}) + "h" + B({3}) + "Bob" + B({2, 0});
    Dispatch(88, U16(12) + b8 + U16(3) + entries);
    Tqo_ViewOrgRankForm* view = ViewOrgRankForm();
    ASSERT_NE(view, nullptr);
    std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], B({155, 33}));
    Frame();
    EXPECT_TRUE(view->Visible);
    EXPECT_EQ(view->OfficerLabels[1]->Caption, ByteString(7, ' ') + "Ann");  // (140 - 24) div 2 div 8
    EXPECT_EQ(view->OfficerLabels[1]->Hint, "h");
    EXPECT_EQ(view->OfficerLabels[2]->Caption, ByteString(7, ' ') + "Bob");
    EXPECT_EQ(view->FigureLabels[1]->Left, 559);
    Dispatch(88, U16(1) + b8 + U16(1));
    EXPECT_EQ(ViewOrgRankForm(), view) << "a second ranking is dropped while the view is open";

    Press(*view->RankButton);
    FramesUntil([] { return ViewOrgRankForm() == nullptr; });
    EXPECT_EQ(ViewOrgRankForm(), nullptr);
    ASSERT_FALSE(NoteForm()->Notes.empty());
    EXPECT_EQ(NoteForm()->Notes.back().text, "第一位阶才能修改");
    out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], B({36, 5, 1}));
}


// A first-rank member's view: the rules button asks for the rules (81/3) and tells the
// server nothing more; the rank button opens the rank dialog in mode 2, whose third list
// row writes rank 4 (a click on the bottom edge of a row chooses nothing), and OK sends
// the typed name with that rank (72) and frees the dialog.
TEST_F(GameWindowsWires, AFirstRankMemberGoesFromTheOfficerViewToTheRulesAndTheRankDialog) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.SetCharacterId(7);
    role.SetOrgId(300);
    Tqo_OrgManager gangs;
    ScopedGlobal<Tqo_OrgManager*> gangsGlobal(OrgManager(), &gangs);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    Context().Windows().CreateGameWindows(false);
    ByteString gang = U16(300);
    for (int32_t place = 1; place <= 15; ++place) gang += I32(place == 1 ? 7 : 0);  // place 1: rank 1
    Dispatch(68, gang + B({6}) + "Tigers");
    const ByteString ranking = U16(1) + ByteString(8, '\0') + U16(2) + B({3}) + "Ann" + B({1, 0});
    sent.Clear();

    Dispatch(88, ranking);
    ASSERT_NE(ViewOrgRankForm(), nullptr);
    Frame();
    Press(*ViewOrgRankForm()->RulesButton);
    FramesUntil([] { return ViewOrgRankForm() == nullptr; });
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({81, 3})});

    Dispatch(88, ranking);
    ASSERT_NE(ViewOrgRankForm(), nullptr);
    Frame();
    Press(*ViewOrgRankForm()->RankButton);
    FramesUntil([] { return ViewOrgRankForm() == nullptr; });
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({36, 5, 1})});
    Tqo_OrgRankForm* dialog = OrgRankForm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Mode, 2);
    EXPECT_EQ(MenuHandler()->ModalWindow, dialog);
    for (char ch : ByteString(" Zed ")) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
    ASSERT_NE(dialog->RankListButton, nullptr);
    Press(*dialog->RankListButton);
    ASSERT_TRUE(dialog->RankList->Visible);
    Click(440 + 20, 280 + 8 + 36 + 11);  // the bottom edge of the third row closes the list
    EXPECT_EQ(dialog->SecondEditor->Text, "");
    EXPECT_FALSE(dialog->RankList->Visible);
    // The list button takes the next press once its pressed look has ended.
    FramesUntil([dialog] { return dialog->RankListButton->State == 0; });
    Press(*dialog->RankListButton);
    Frame();
    ASSERT_TRUE(dialog->RankList->Visible);
    Click(440 + 20, 280 + 8 + 36 + 5);
    EXPECT_EQ(dialog->SecondEditor->Text, "4");
    Press(*dialog->OkButton);
    FramesUntil([] { return OrgRankForm() == nullptr; });
    EXPECT_EQ(OrgRankForm(), nullptr);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({72}) + I32(0) + B({4}) + "Zed"});
}

// The party's portraits once the own avatar leads a party (42): resting the mouse on the
// leader's portrait shows the name; the world map opened with Ctrl+M comes on top of
// them, and once it is closed the portraits take the hover again.
TEST_F(GameWindowsWires, ThePartyPortraitsShowTheLeadersNameAndLieUnderTheOpenWorldMap) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    scene.SceneMode = 0;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    men.AddMan(kAnn);
    men.OwnAvatarId = kAnn;
    men.Find(kAnn)->SetName("Ann");
    Tqo_GroupManager groups;
    ScopedGlobal<Tqo_GroupManager*> groupsScope{GroupManager(), &groups};
    Context().Windows().CreateGameWindows(false);
    ASSERT_NE(GroupPicForm(), nullptr);

    Dispatch(42, I32(kAnn) + U16(5) + "Team");
    ASSERT_NE(groups.OwnGroup, nullptr);
    MoveTo(20, 20);
    EXPECT_EQ(MenuHandler()->Hovered, GroupPicForm());
    EXPECT_EQ(GroupPicForm()->Hint, "Ann");

    uint16_t key = 'M';
    MenuHandler()->KeyDown(key, kCtrlBit);
    FramesUntil([] { return MapForm()->Visible; });
    ASSERT_TRUE(MapForm()->Visible);
    MoveTo(21, 20);
    EXPECT_EQ(MenuHandler()->Hovered, MapForm());
    Click(400, 500);
    FramesUntil([] { return !MapForm()->Visible; });
    ASSERT_FALSE(MapForm()->Visible);
    MoveTo(20, 21);
    EXPECT_EQ(MenuHandler()->Hovered, GroupPicForm());
    EXPECT_EQ(GroupPicForm()->Hint, "Ann");
}

// The bounty service of a map's NPC asks the target in the main prompt and the amount in
// the hunter's own prompt. A message box that comes up over the main prompt cancels it;
// over the hunter's prompt it leaves that prompt on screen, and its OK still posts the
// bounty once the box is closed.
TEST_F(GameWindowsWires, AMessageBoxCancelsTheMainPromptButLeavesTheHuntersPrompt) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.Money = 500;
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    Context().Windows().CreateGameWindows(false);
    Tqo_TextInputForm& prompt = *TextInputForm();
    const auto askTarget = [&] {
        TRud_Effect& service = scene.QueueEffect({TTouchRecord::MapObject, 1, 1, "npc"});
        service.Kind = 19;
        service.Param = 15;
        scene.RunEffect();
        Frame();
    };
    const auto closeBox = [&] {
        Press(*MessageForm()->CloseButton);
        FramesUntil([] { return !MessageForm()->Visible; });
    };

    askTarget();
    ASSERT_TRUE(prompt.Visible);
    MessageForm()->ShowMessageBox("box");
    FramesUntil([&] { return !prompt.Visible; });
    EXPECT_FALSE(prompt.Visible) << "the main prompt is cancelled";
    closeBox();

    askTarget();
    ASSERT_TRUE(prompt.Visible);
    for (char ch : ByteString("Foe")) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
    Press(*prompt.OkButton);
    ASSERT_NE(PrizeHunterHandle(), nullptr);
    Tqo_TextInputForm& amount = *PrizeHunterHandle()->AmountPrompt;
    FramesUntil([&] { return amount.Visible && !prompt.Visible; });
    ASSERT_TRUE(amount.Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, &amount);
    for (char ch : ByteString("300")) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
    MessageForm()->ShowMessageBox("box");
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(amount.Visible) << "the hunter's prompt stays";
    EXPECT_TRUE(sent.Drain().empty());
    closeBox();
    Press(*amount.OkButton);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({100, 3}) + "Foe" + I32(300)});
}

// A click on a member of the online-member list (92) makes the member the private-chat
// partner of the shown ship control window first (its chat line turns to whispering),
// as a double click on a speaker does, and closes the list.
TEST_F(GameWindowsWires, AMemberChosenFromTheOnlineListBecomesTheShipsChatPartner) {
    Context().Windows().CreateGameWindows(false);
    Dispatch(186, B({30}) + I32(99) + B({1, 4}) + "Junk");
    ASSERT_NE(CtrlBoat(), nullptr);
    Frame();
    ASSERT_TRUE(CtrlBoat()->Visible);
    CtrlBoat()->SelectChannel(4);
    ControlForm()->SetVisible(false);

    Dispatch(92, B({3}) + "Ann" + B({2, 0}));
    Tqo_OrgManOnLine* list = OrgManOnLine();
    ASSERT_NE(list, nullptr);
    Frame();
    Click(list->Left + 70, list->Top + 85 + 20 + 4);  // row 1
    EXPECT_EQ(CtrlBoat()->ChannelButton->Channel, 1) << "the ship's chat line whispers";
    FramesUntil([] { return OrgManOnLine() == nullptr; });
    EXPECT_EQ(OrgManOnLine(), nullptr);
}

// The NPC's dialogue text (94) is the whole record, written into the talk box's first
// page; the next one replaces it.
TEST_F(GameWindowsWires, TheNpcTalkTextFillsTheTalkBoxsFirstPage) {
    Context().Windows().CreateGameWindows(false);
    ASSERT_NE(TalkForm(), nullptr);
    Dispatch(94, ByteString("店小二：客官里边请。") + B({0}) + "tail");
    EXPECT_EQ(TalkForm()->FirstPageText(), ByteString("店小二：客官里边请。") + B({0}) + "tail");
    Dispatch(94, "");
    EXPECT_EQ(TalkForm()->FirstPageText(), "");
}

// The world map as the player meets it on a scene map of the far west (16085, page -1):
// Ctrl+M opens it and asks for the markers (122); the own marker, a server marker of map
// 16090 (149) and the located person on map 1640 (190/17) stand where their places lie on
// that page, the origin (-400, 0) taken off once, as are the place names; a press on the
// map closes it.
TEST_F(GameWindowsWires, TheWorldMapPlacesItsMarkersOnThePageThePlayerSees) {
    SentCapture sent;
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    scene.SceneMode = 1;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    men.AddMan(9);
    men.OwnAvatarId = 9;
    men.Find(9)->SetMapId(16085);
    Context().Windows().CreateGameWindows(false);
    TRud_MapForm& map = *MapForm();
    sent.Clear();

    uint16_t key = 'M';
    MenuHandler()->KeyDown(key, kCtrlBit);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({122})});
    Dispatch(149, U16(16090) + U16(0) + U16(0));
    if (TickNow() % 2 != 0) clock_.AdvanceMs(1);  // the located point shows on even ticks
    Dispatch(190, B({17}) + I32(kAnn) + U16(1640) + I32(0) + I32(0));
    FramesUntil([&] { return map.LastFrame().markers; });
    const TRud_MapForm::Frame& f = map.LastFrame();
    ASSERT_TRUE(f.markers);
    EXPECT_EQ(map.View.column, -1);
    EXPECT_EQ(f.own, (WorldMapPoint{-250 + 400, 110}));
    EXPECT_EQ(f.server, std::vector<WorldMapPoint>{(WorldMapPoint{-250 + 400, 110})});
    EXPECT_EQ(f.located, (WorldMapPoint{215 + 400 + 5, 86 + 5}));
    // The place names are the place, village and cave names of the constant texts, each
    // once, at their points less the origin.
    ASSERT_EQ(f.labels.size(), 76u);
    EXPECT_EQ(f.labels.front(), (std::pair<ByteString, WorldMapPoint>{"高昌", {34 + 400, 27}}));
    EXPECT_EQ(f.labels[33], (std::pair<ByteString, WorldMapPoint>{"梅庄", {1372 + 400, 517}}));
    EXPECT_EQ(f.labels[35].first, ByteString(VillageNames[0]));
    EXPECT_EQ(f.labels[62], (std::pair<ByteString, WorldMapPoint>{"大理洞", {500 + 400, 552}}));
    EXPECT_EQ(f.labels.back(), (std::pair<ByteString, WorldMapPoint>{"娱乐市集", {1423 + 400, 802}}));
    std::vector<ByteString> drawn, names;
    for (const auto& label : f.labels) drawn.push_back(label.first);
    for (const auto& list : {TextLines(PlaceNames), TextLines(VillageNames), TextLines(CaveNames)})
        names.insert(names.end(), list.begin(), list.end());
    std::sort(drawn.begin(), drawn.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(drawn, names);

    Click(400, 500);
    Frame();
    EXPECT_FALSE(map.Visible);
    EXPECT_FALSE(MenuHandler()->MapByKey);
}

// On a field map of a region the region map takes over from the world map; a press on the
// region map puts the world map away, and the region map goes with it.
TEST_F(GameWindowsWires, APressOnTheRegionMapClosesTheWorldMap) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    scene.SceneMode = 1;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    men.AddMan(9);
    men.OwnAvatarId = 9;
    men.Find(9)->SetMapId(1305);
    Context().Windows().CreateGameWindows(false);
    uint16_t key = 'M';
    MenuHandler()->KeyDown(key, kCtrlBit);
    FramesUntil([] { return LixMapForm() != nullptr && LixMapForm()->Visible; });
    ASSERT_NE(LixMapForm(), nullptr);
    ASSERT_TRUE(LixMapForm()->Visible);
    EXPECT_EQ(MapForm()->DetailState, 2);

    Click(400, 500);
    FramesUntil([] { return !LixMapForm()->Visible; });
    EXPECT_FALSE(MapForm()->Visible);
    EXPECT_FALSE(LixMapForm()->Visible);
    EXPECT_FALSE(MenuHandler()->MapByKey);
    EXPECT_EQ(MapForm()->DetailState, 0);
}

// The region map's markers: the own place, the reported characters (149) standing on
// its region (one on another region and one on a map it leaves to the world map have
// none), and the person last found (190/17) when the map opens, all less the view.
TEST_F(GameWindowsWires, TheRegionMapMarksTheOwnPlaceTheMembersAndTheLastFound) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    scene.SceneMode = 1;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    men.AddMan(9);
    men.OwnAvatarId = 9;
    men.Find(9)->SetMapId(1305);
    Context().Windows().CreateGameWindows(false);
    Dispatch(190, B({17}) + I32(kAnn) + U16(1302) + I32(0) + I32(0));
    uint16_t key = 'M';
    MenuHandler()->KeyDown(key, kCtrlBit);
    FramesUntil([] { return LixMapForm() != nullptr && LixMapForm()->Visible; });
    ASSERT_NE(LixMapForm(), nullptr);
    Dispatch(149, U16(1305) + U16(800) + U16(400) + U16(2801) + U16(5) + U16(5) + U16(1331) + U16(0) + U16(0));
    FramesUntil([] { return LixMapForm()->LastFrame().markers; });
    const TLix_MapForm::Frame& f = LixMapForm()->LastFrame();
    ASSERT_TRUE(f.markers);
    EXPECT_EQ(LixMapForm()->ViewLeft, 0);
    EXPECT_EQ(LixMapForm()->ViewTop, 0);
    EXPECT_EQ(f.own, (RegionPoint{56, 83}));
    EXPECT_EQ(f.members, 1);
    EXPECT_EQ(LixMapForm()->Members[0], (RegionPoint{141, 125}));
    EXPECT_EQ(f.destination, (RegionPoint{28, 259}));
    // The markers blink: some frames draw none.
    FramesUntil([] { return !LixMapForm()->LastFrame().markers; });
    EXPECT_FALSE(LixMapForm()->LastFrame().markers);
    EXPECT_TRUE(LixMapForm()->LastFrame().drawn);
}

// The offline study window as its openers (the study item and the map service) open it:
// the learned arts but art 2501 listed, modal; its background drawn in two pieces, the
// left part and the picture's last 100 columns from 60 pixels before the right edge; the
// study button without a chosen row sends nothing; the close button frees it.
TEST_F(GameWindowsWires, TheOfflineStudyWindowListsTheArtsAndDrawsItsBackground) {
    SentCapture sent;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    role.MartialArts[0] = {0, 120, 55, 2501};
    for (uint16_t i = 1; i <= 10; ++i) role.MartialArts[i] = {0, 50, 7, static_cast<uint16_t>(1300 + i)};
    Context().Windows().CreateGameWindows(false);
    NpcWindows().Open("games", "TLix_LogoutStudy", {"FillArts", {}, {}, {}});
    ASSERT_NE(LogoutStudyWindow(), nullptr);
    TLix_LogoutStudy& w = *LogoutStudyWindow();
    EXPECT_EQ(w.Rows.size(), 10u);
    EXPECT_EQ(w.Scroll->Max, 1);
    EXPECT_EQ(MenuHandler()->ModalWindow, &w);
    MoveTo(0, 0);
    EXPECT_EQ(surface_.PixelAt(w.Left + 100, w.Top + 5), 0x001F);
    EXPECT_EQ(surface_.PixelAt(w.Left + 230, w.Top + 5), 0x07E0) << "the last 100 columns from x 230";
    EXPECT_EQ(surface_.PixelAt(w.Left + 300, w.Top + 5), 0xF800);
    EXPECT_EQ(surface_.PixelAt(w.Left + 319, w.Top + 5), 0xF800);
    sent.Clear();
    w.StartStudy();
    EXPECT_TRUE(sent.Drain().empty());
    ASSERT_EQ(LogoutStudyWindow(), &w);
    w.Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(LogoutStudyWindow(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, nullptr);
}

// A row pressed in the offline study window runs the requirement checks for its art: a
// refusal says why and leaves no row chosen; the study button then uses the study item
// and sends the chosen art, and the window goes.
TEST_F(GameWindowsWires, AStudyRowIsCheckedAndTheStudyButtonSendsItsArt) {
    SentCapture sent;
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal(KFManager(), &catalogue);
    KFAtrRecord saber, spear;
    saber.ArtId = 1301;
    saber.Raw[7] = 1;  // basic art 1
    spear.ArtId = 1302;
    spear.Raw[7] = 2;  // basic art 2
    catalogue.Attributes = {saber, spear};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    role.MartialArts[0] = {0, 150, 9, 1301};
    role.MartialArts[1] = {0, 150, 9, 1302};
    role.Skills[0].Level = 100;  // 100 / 2 reaches 150 / 3
    role.Skills[1].Level = 99;
    role.Attr43 = 5 * 150 * 150;
    role.Bag(3).Places[4].ItemId = static_cast<int16_t>(37368);
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    Context().Windows().CreateGameWindows(false);
    NpcWindows().Open("games", "TLix_LogoutStudy", {"FillArts", {}, {}, {}});
    ASSERT_NE(LogoutStudyWindow(), nullptr);
    TLix_LogoutStudy& w = *LogoutStudyWindow();
    const int32_t rowX = w.Left + 50, row0 = w.Top + 67 + 5, row1 = w.Top + 87 + 5;
    Click(rowX, row1);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"基本武功等级不足"});
    EXPECT_EQ(w.Selected, -1);
    Click(rowX, row0);
    EXPECT_EQ(w.Selected, 0);
    EXPECT_EQ(notes.notes.size(), 1u);
    sent.Clear();
    Click(w.Left + 124 + 24, w.Top + 260 + 10);
    FramesUntil([] { return LogoutStudyWindow() == nullptr; });
    EXPECT_EQ(LogoutStudyWindow(), nullptr);
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NE(out[0].find(U16(37368)), ByteString::npos) << "the study item is used";
    EXPECT_EQ(out[1], B({49, 168}) + U16(1301));
    client_.Context().messageLog.Set(nullptr);
}

// Using an inner-pill item opens the small pill panel (kind 3) and asks the server for the
// pill; with the inventory's second layout the large one (kind 4), which replaces it. The
// server's pill record and strengthening step fill it: the bonus of the step follows the
// effect line on its row, and the pill's item shows with its tooltip.
TEST_F(GameWindowsWires, UsingAPillItemOpensThePillPanelThatTheServersRecordFills) {
    SentCapture sent;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    role.Bag(3).Places[0].ItemId = static_cast<int16_t>(37311);
    Context().Windows().CreateGameWindows(false);
    sent.Clear();
    ASSERT_TRUE(Context().ItemUse().UseByIdFamily(3, 0));
    ASSERT_NE(NormalForm(), nullptr);
    EXPECT_EQ(NormalForm()->Kind, 3);
    EXPECT_EQ(MenuHandler()->ModalWindow, NormalForm());
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({49, 175, 2})});
    ByteString record(29, '\0');
    record[4] = 3;
    record[5] = static_cast<char>(250 % 256), record[6] = static_cast<char>(250 / 256);
    record[7] = 17;
    Dispatch(189, B({69, 2}) + record);
    ASSERT_EQ(NormalForm()->InfoLines.size(), 4u);
    EXPECT_EQ(NormalForm()->InfoLines[1].Text, ByteString("内丹等级:2级50%"));

    ItemForm()->CarriesItem62803 = 1;
    const TLix_NormalForm* small = NormalForm();
    ASSERT_TRUE(Context().ItemUse().UseByIdFamily(3, 0));
    MenuHandler()->ProcessQueues();
    ASSERT_NE(NormalForm(), nullptr);
    EXPECT_NE(NormalForm(), small);
    EXPECT_EQ(NormalForm()->Kind, 4);
    Dispatch(189, B({69, 8, 1, 9}));
    const std::vector<NormalFormLine>& lines = NormalForm()->InfoLines;
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].Text, ByteString("内丹效果:增加攻击威力17%"));
    EXPECT_EQ(lines[3].Text, ByteString("增加攻130"));
    EXPECT_EQ(lines[5].Text, ByteString("(+12%)"));
    EXPECT_EQ((std::array<int32_t, 2>{lines[5].X, lines[5].Y}),
              (std::array<int32_t, 2>{164 + 8 * static_cast<int32_t>(lines[2].Text.size()), 97}));
    ASSERT_NE(NormalForm()->PillPicture, nullptr);
    EXPECT_EQ(NormalForm()->PillPicture->Picture, 37311);
    EXPECT_EQ(NormalForm()->PillPicture->Kind, 4);
    CloseNormalForm();
    MenuHandler()->ProcessQueues();
    ItemForm()->CarriesItem62803 = 0;
}

// A click on the statue of map 2800 (NPC 41288) shows the prizes of its figure's tab in
// the multi-purpose window of kind 2: figure 41385 gives tab 1; the filling stops at the
// first item the item table does not hold.
TEST_F(GameWindowsWires, TheStatueShowsThePrizesOfItsFiguresTab) {
    ItemTableScope items(900);
    items.Add(34727, 2, "Prize1");
    items.Add(34667, 2, "Prize2");
    items.Add(34487, 2, "Prize4");
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    men.AddMan(9);
    men.OwnAvatarId = 9;
    men.Find(9)->SetMapId(2800);
    Context().Windows().CreateGameWindows(false);
    CreateSceneNpcs();
    ASSERT_NE(NpcManager(), nullptr);
    Tqo_NPC& statue = *NpcManager()->At(NpcManager()->AddNpc(12, 41288, "statue"));
    statue.Sprite = 41385;
    clock_.AdvanceMs(5000);
    statue.DoSelect();
    ASSERT_NE(NormalForm(), nullptr);
    EXPECT_EQ(NormalForm()->Kind, 2);
    EXPECT_EQ(MenuHandler()->ModalWindow, NormalForm());
    std::vector<int32_t> shown;
    for (const TLix_ItemImage* pic : NormalForm()->PrizePictures) shown.push_back(pic->Empty ? 0 : pic->Picture);
    EXPECT_EQ(shown, (std::vector<int32_t>{34727, 34667, 0, 0, 0, 0, 0, 0}));
    CloseNormalForm();
    MenuHandler()->ProcessQueues();
    FreeSceneNpcs();
}

// The chat-channel pop-up names its rows after the link it is opened on, not after the
// mode the chat line's button was made in: three rows with the table channels on a
// cross-server link (away from maps 17334-17336), eight ordinary rows otherwise.
TEST_F(GameWindowsWires, TheChannelPopUpNamesItsRowsAfterTheLinkItIsOpenedOn) {
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    men.AddMan(9);
    men.OwnAvatarId = 9;
    men.Find(9)->SetMapId(1305);
    // The own character standing where its avatar stands.
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    OwnAvatarLink avatar;
    role.SetAvatarLink(&avatar);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    auto rows = [] {
        std::vector<ByteString> out;
        for (int32_t i = 0; i < Tqo_ChannelPop::RowCount(); ++i) out.push_back(Tqo_ChannelPop::RowLabel(i));
        return out;
    };
    const std::vector<ByteString> ordinary{"千里传音", "传音入密", "轻声细语", "门派交谈",
                                           "组织交谈", "队伍交谈", "好友交谈", "客服中心"};
    const std::vector<ByteString> table{"千里传音", "桌频交谈", "队伍交谈"};
    for (uint8_t madeCross : {0, 1}) {
        SCOPED_TRACE(int(madeCross));
        sent.comm.CrossServerLink = madeCross;
        Context().Windows().CreateGameWindows(false);
        ASSERT_NE(ChannelPop(), nullptr);
        sent.comm.CrossServerLink = 1;
        EXPECT_EQ(rows(), table);
        men.Find(9)->SetMapId(17335);
        EXPECT_EQ(rows(), ordinary);
        men.Find(9)->SetMapId(1305);
        sent.comm.CrossServerLink = 0;
        EXPECT_EQ(rows(), ordinary);
        Context().Windows().FreeGameWindows();
    }
}

// The maze map comes with the game windows, hidden, except on a cross-server link, where its
// item shows nothing and the next key goes on as usual. Shown by its item, the next key
// puts it away and does nothing else; in a battle it draws nothing and takes no hover.
// It goes with the game windows.
TEST_F(GameWindowsWires, TheMazeMapComesWithTheGameWindowsAndTheNextKeyPutsItAway) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    scene.SceneMode = 1;
    // On a map whose Ctrl+M opens the world map (as the region-map test shows).
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope{ManManager(), &men};
    men.AddMan(9);
    men.OwnAvatarId = 9;
    men.Find(9)->SetMapId(1305);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    sent.comm.CrossServerLink = 1;
    Context().Windows().CreateGameWindows(false);
    EXPECT_EQ(ShowMapWindow(), nullptr);
    MazeMapSlot().Get().ShowByItem();
    EXPECT_FALSE(MenuHandler()->MazeMapByKey);
    Context().Windows().FreeGameWindows();

    sent.comm.CrossServerLink = 0;
    Context().Windows().CreateGameWindows(false);
    ASSERT_NE(ShowMapWindow(), nullptr);
    Tuvo_ShowMap* map = ShowMapWindow();
    EXPECT_FALSE(map->Visible);
    EXPECT_EQ(map->Left, 200);
    EXPECT_EQ(map->Top, 100);
    MazeMapSlot().Get().ShowByItem();
    Frame();
    ASSERT_TRUE(map->Visible);
    EXPECT_TRUE(MenuHandler()->MazeMapByKey);
    EXPECT_EQ(MenuHandler()->HoveredElement(), map) << "wherever the mouse is";
    uint16_t key = 'M';
    MenuHandler()->KeyDown(key, kCtrlBit);
    FramesUntil([map] { return !map->Visible; });
    EXPECT_FALSE(map->Visible);
    EXPECT_FALSE(MenuHandler()->MazeMapByKey);
    EXPECT_TRUE(LixMapForm() == nullptr || !LixMapForm()->Visible) << "the key did nothing else";

    scene.SceneMode = 2;
    MazeMapSlot().Get().ShowByItem();
    Frame();
    EXPECT_TRUE(map->Visible);
    EXPECT_NE(MenuHandler()->HoveredElement(), map);
    Context().Windows().FreeGameWindows();
    EXPECT_EQ(ShowMapWindow(), nullptr);
    MenuHandler()->MazeMapByKey = false;
}

// The organisation's rules as the server sends them (89) to a first-rank member: a row's
// edit button opens the rule editor on that rule, a typed character and OK change it, and
// the ranks button sends all fifteen rules (70), asks for the officer view (81/2) and
// tells the server the window closed (36/5/1).
TEST_F(GameWindowsWires, AnEditedRuleGoesToTheServerWhenTheRanksButtonLeavesTheRules) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.SetCharacterId(7);
    role.SetOrgId(300);
    Tqo_OrgManager gangs;
    ScopedGlobal<Tqo_OrgManager*> gangsGlobal(OrgManager(), &gangs);
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    Context().Windows().CreateGameWindows(false);
    ByteString gang = U16(300);
    for (int32_t place = 1; place <= 15; ++place) gang += I32(place == 1 ? 7 : 0);  // rank 1
    Dispatch(68, gang + B({6}) + "Tigers");
    sent.Clear();

    Dispatch(89, B({2, 3}) + "two" + B({12, 2}) + "tw");
    Tqo_OrgRuleForm* rules = OrgRuleForm();
    ASSERT_NE(rules, nullptr);
    Frame();
    ASSERT_TRUE(rules->Visible);
    EXPECT_EQ(rules->Rules[1].first, "2.two");
    EXPECT_EQ(rules->Rules[0].first, "1.");
    ASSERT_TRUE(rules->RowButtons[1]->Visible);
    Dispatch(89, B({1, 1}) + "x");
    EXPECT_EQ(OrgRuleForm(), rules) << "a second rules text is dropped while the window is open";

    Press(*rules->RowButtons[1]);
    ASSERT_NE(rules->Editor, nullptr);
    Tqo_EditOrgRule& editor = *rules->Editor;
    EXPECT_TRUE(editor.Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, &editor);
    EXPECT_EQ(editor.RuleNumber, "2");
    MenuHandler()->KeyPress('X');
    Press(*editor.OkButton);
    EXPECT_TRUE(rules->Changed);
    EXPECT_EQ(rules->Rules[1].first, "2.twoX");
    EXPECT_EQ(MenuHandler()->ModalWindow, rules);
    EXPECT_TRUE(sent.Drain().empty()) << "the rules stay in the window until it is left";

    Press(*rules->RanksButton);
    FramesUntil([] { return OrgRuleForm() == nullptr; });
    EXPECT_EQ(OrgRuleForm(), nullptr);
    ByteString body = B({70});
    for (uint8_t n = 1; n <= 15; ++n) {
        const ByteString text = n == 2 ? "twoX" : n == 12 ? "tw" : "";
        body += B({n, static_cast<uint8_t>(text.size())}) + text;
    }
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{body, B({81, 2}), B({36, 5, 1})}));
}

// A word-lottery ticket bought from the server (164) names its period in the ticket's
// tooltip, before the ticket's numbers that its value word holds.
TEST_F(GameWindowsWires, ABoughtLotteryTicketsTooltipNamesItsPeriod) {
    ItemTableScope items(900);
    items.Add(40322, 20, "字花").Description.Set("好运");
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    Context().Windows().CreateGameWindows(false);
    const uint16_t numbers = (3 << 10) | (7 << 5) | 12;
    Dispatch(164, U16(40322) + U16(numbers) + B({0}) + I32(500) + I32(77));
    ASSERT_EQ(role.Bags[2].Places[0].Id(), 40322);
    ItemInfoForm()->ShowItemInfo(40322, numbers, 0, 400, 300, -1);
    EXPECT_EQ(ItemInfoForm()->Description, "第77期好运       号码:3 7 12");
}

// An expired account at login (5, reason 3) opens the card entry. A card of no series is
// marked pending, and one of the third gift series opens the gift choice, whose click on
// the second gift chooses it; both reach the message builder's card recharge, which sends
// nothing. The gift choice's Cancel reopens the card entry, which clears the mark.
TEST_F(GameWindowsWires, AnExpiredAccountsCardEntryMarksTheCardOrOffersTheGiftAndSendsNothing) {
    // The stage controller goes last: it frees the connection and the sender installed then.
    auto stage = std::make_unique<Tqo_StageCtrl>();
    ScopedGlobal<StageSession*> sessionScope{CurrentSession(), stage.get()};
    stage->CurrentStage = StageSession::kLogin;
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    // Typed into the focused editor, then Return (the number's moves on to the password,
    // the password's submits).
    const auto type = [&](const std::string& text) {
        for (char ch : text) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
        uint16_t enter = platform::VK_RETURN;
        MenuHandler()->KeyDown(enter, 0);
        Frame();
    };
    const auto expire = [&] {
        Dispatch(5, I32(0) + B({3}));
        Frame();
        ASSERT_NE(SaveMonthCardForm(), nullptr);
        EXPECT_TRUE(SaveMonthCardForm()->Visible);
        EXPECT_FALSE(CardTopUpPending().pending);
    };
    const std::string giftSeries = Keys().Text("card_series_gift3");

    expire();
    type("123456");
    type("pw");
    FramesUntil([] { return SaveMonthCardForm() == nullptr; });
    EXPECT_EQ(SaveMonthCardForm(), nullptr) << "freed after the submit";
    EXPECT_TRUE(sent.Drain().empty());
    EXPECT_TRUE(CardTopUpPending().pending);

    expire();
    type(giftSeries + "00475595");
    type("pw");
    FramesUntil([] { return ShoesOrDrug() != nullptr && ShoesOrDrug()->Visible; });
    ASSERT_NE(ShoesOrDrug(), nullptr);
    Tqo_ShoesOrDrug& gift = *ShoesOrDrug();
    EXPECT_EQ(gift.CardKind, 2);
    EXPECT_EQ(gift.Choice, 1);
    EXPECT_EQ(MenuHandler()->ModalWindow, &gift);
    Click(gift.Left + 40 + 40, gift.Top + 20 + 40 + 8);  // on "无敌落跑鞋"
    EXPECT_EQ(gift.Choice, 2);
    Press(*gift.OkButton);
    FramesUntil([&] { return !gift.Visible; });
    EXPECT_FALSE(gift.Visible);
    EXPECT_TRUE(sent.Drain().empty()) << "the builder's recharge sends nothing";
    EXPECT_TRUE(CardTopUpPending().pending);

    expire();
    type(giftSeries + "00426200");
    type("pw");
    FramesUntil([&] { return gift.Visible; });
    ASSERT_TRUE(gift.Visible);
    Press(*gift.CancelButton);
    FramesUntil([&] { return !gift.Visible; });
    ASSERT_NE(SaveMonthCardForm(), nullptr) << "Cancel goes back to the card entry";
    EXPECT_TRUE(SaveMonthCardForm()->Visible);
    EXPECT_FALSE(CardTopUpPending().pending);
    EXPECT_TRUE(sent.Drain().empty());
}

// The system menu's channel entry opens the chat-channel window on the per-role switches;
// a click on its ninth item switches channel 10 off, and OK stores the switches and sends
// all thirteen, channel 9 as stored. The command panel's 3002 opens the internal-force
// window on the own character's share: another share goes to the server, to the log and
// to the character; the same share again sends and says nothing.
TEST_F(GameWindowsWires, TheChannelAndInnerForceWindowsSendWhatTheirClicksChose) {
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    for (int pos : Tqo_GameSet::kChannelPosition) settings.Options[static_cast<size_t>(pos)] = 1;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.InnerPowerShare = 50;
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    Context().Windows().CreateGameWindows(false);

    Context().Windows().PressSystemButton(4);
    Frame();
    ASSERT_TRUE(SysForm()->Visible);
    Press(*SysForm()->Entries[4]);
    FramesUntil([] { return ChannelForm() != nullptr && ChannelForm()->Visible; });
    ASSERT_NE(ChannelForm(), nullptr);
    Tqo_ChannelForm& channels = *ChannelForm();
    EXPECT_EQ(MenuHandler()->ModalWindow, &channels);
    Click(channels.Left + 60, channels.Top + 25 + 4 * 20 + 8);  // item 9: first column, fifth row
    EXPECT_EQ(channels.Switches[10], 0);
    EXPECT_EQ(channels.Switches[9], 1);
    sent.Clear();
    Press(*channels.OkButton);
    FramesUntil([&] { return !channels.Visible; });
    ByteString expected = B({42});
    for (int n = 1; n <= 13; ++n) expected += B({n, n == 10 ? 0 : 1});
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{expected});
    EXPECT_EQ(settings.Options[static_cast<size_t>(Tqo_GameSet::kChannelPosition[9])], 0);
    EXPECT_EQ(settings.Options[static_cast<size_t>(Tqo_GameSet::kChannelPosition[8])], 1);

    ExecuteCommand(client_.Context(), 3002);
    FramesUntil([] { return InpowerForm() != nullptr && InpowerForm()->Visible; });
    ASSERT_NE(InpowerForm(), nullptr);
    Tqo_InpowerForm& force = *InpowerForm();
    EXPECT_EQ(force.SelectedShare, 50);
    Click(force.Left + 60 + 110, force.Top + 45 + 20 + 8);  // item 4: second column, second row
    EXPECT_EQ(force.SelectedShare, 40);
    Press(*force.OkButton);
    FramesUntil([&] { return !force.Visible; });
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({83, 40})});
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"设定内力为四成功力"});
    EXPECT_EQ(role.InnerPowerShare, 40);

    ExecuteCommand(client_.Context(), 3002);
    FramesUntil([&] { return force.Visible; });
    EXPECT_EQ(force.SelectedShare, 40);
    Press(*force.OkButton);
    FramesUntil([&] { return !force.Visible; });
    EXPECT_TRUE(sent.Drain().empty());
    EXPECT_EQ(notes.notes.size(), 1u);
    FreeOptionWindows();
    client_.Context().messageLog.Set(nullptr);
}

// A duel-ticket invitation (93/10/1) asks in the countdown question for sixty seconds: the
// remaining seconds follow the game tick from frame to frame, and the first frame once
// they have run out presses Cancel by itself, which answers the inviter with a refusal
// (193/7/2, 2) and takes the question away after its pressed look.
TEST_F(GameWindowsWires, TheCountdownQuestionPressesCancelOnceItsSecondsHaveRunOut) {
    SentCapture sent;
    ScopedGlobal<Tqo_Commute*> commGlobal(Commute(), &sent.comm);
    Context().Windows().CreateGameWindows(false);
    ASSERT_NE(Mav_OKCancelForm(), nullptr);
    TMav_OKCancelForm& question = *Mav_OKCancelForm();
    Dispatch(93, B({10, 1}) + I32(kAnn) + B({0}));
    Frame();  // 20 ms after the ask
    ASSERT_TRUE(question.Visible);
    EXPECT_EQ(question.RemainingSeconds, 60);
    clock_.AdvanceMs(1460);
    Frame();  // 1,500 ms
    EXPECT_EQ(question.RemainingSeconds, 59);
    clock_.AdvanceMs(59980 - 1500 - 20);
    Frame();  // 59,980 ms: one second left
    EXPECT_EQ(question.RemainingSeconds, 1);
    EXPECT_TRUE(question.Visible);
    EXPECT_TRUE(sent.Drain().empty());
    Frame();  // 60,000 ms
    EXPECT_EQ(question.RemainingSeconds, 0);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({193, 7, 2}) + I32(kAnn) + U16(2)});
    EXPECT_FALSE(client_.Context().StageFlags().CountdownQuestionPending);
    FramesUntil([&] { return !question.Visible; });
    EXPECT_FALSE(question.Visible);
    EXPECT_TRUE(sent.Drain().empty()) << "answered once";
}

// An attribute weapon that the server gives (50/105) and the own character wears shows
// its proficiency and free points on the sheet's third page, 17 pixels lower without a
// sect, and its plus button, tagged with the record, opens the weapon-attribute list.
// Once the server's update (50/107) leaves no free points, the button is hidden.
TEST_F(GameWindowsWires, TheWornAttributeWeaponsPlusButtonOpensItsAttributeList) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    role.SetCharacterId(7);
    role.EquipSlots[6].ItemId = 15903;
    role.EquipSlots[6].Variant = 0x0123;
    Context().Windows().CreateGameWindows(false);
    Tqo_InfoForm& sheet = *InfoForm();
    // Key, owner, item id, flags and the two attributes, a byte, the points, the
    // proficiency, the durabilities, the strength and the art.
    const ByteString record = U16(0x0123) + I32(7) + U16(15903) + B({0, 0, 0, 0, 0, 0}) + B({5}) + U16(321) +
                              U16(0) + U16(0) + U16(0) + U16(0);
    ASSERT_EQ(record.size(), 25u);
    Dispatch(50, B({105}) + record);

    Context().Windows().PressSystemButton(1);
    Frame();
    ASSERT_TRUE(sheet.Visible);
    for (int32_t i = 0; i < 3; ++i) {
        Press(*sheet.NextButton);
        FramesUntil([&] { return sheet.NextButton->State == 0; });
    }
    ASSERT_EQ(sheet.Page, Tqo_InfoForm::kWeaponPage);
    Frame();
    ASSERT_TRUE(sheet.WeaponPointsButton->Visible);
    EXPECT_EQ(sheet.WeaponPointsButton->Tag, 0x0123);
    EXPECT_EQ(sheet.WeaponPointsButton->Top, 307) << "no sect: 17 pixels lower";
    Press(*sheet.WeaponPointsButton);
    FramesUntil([] { return Mav_Form()->ListShown(); });
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Title, "请设定武器属性");
    EXPECT_EQ(Mav_Form()->PurposeValue, 0x0123);
    Mav_Form()->ClosePopup();
    Frame();

    Dispatch(50, B({107}) + U16(0) + U16(321) + B({0}));
    Frame();
    EXPECT_FALSE(sheet.WeaponPointsButton->Visible);
}

// A whisper that arrives (4, channel 3) puts its sender among the recent partners. The
// chat line's whisper channel opens the emptied partner window; its list button shows
// the recent partners, a click on a row puts the name into the window's editor, and OK
// chooses that player by name: the control bar whispers to Ann and the log says so.
TEST_F(GameWindowsWires, ARecentWhispererPickedInThePartnerWindowBecomesTheChatPartner) {
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    Context().Windows().CreateGameWindows(false);
    Tqo_ControlForm& bar = *ControlForm();
    ASSERT_TRUE(bar.Visible);
    Dispatch(4, B({3}) + I32(kAnn) + B({0}) + "psst");
    ASSERT_NE(TalkerPop(), nullptr);
    Tqo_TalkerPop& recent = *TalkerPop();
    ASSERT_EQ(recent.RecentCount, 1);
    EXPECT_EQ(recent.RecentNames[0], "Ann");

    bar.SelectChannel(1);
    Frame();
    ASSERT_NE(SelectTalkerForm(), nullptr);
    Tqo_SelectTalkerForm& partner = *SelectTalkerForm();
    ASSERT_TRUE(partner.Visible);
    EXPECT_TRUE(partner.NameEditor->Text.empty());
    Press(*partner.ListButton);
    FramesUntil([&] { return recent.Visible; });
    ASSERT_TRUE(recent.Visible);
    Click(recent.Left + 20, recent.Top + 12 + 5);  // the first row
    EXPECT_EQ(partner.NameEditor->Text, "Ann");
    EXPECT_EQ(bar.TalkTargetId, 0);
    Press(*partner.OkButton);
    FramesUntil([&] { return !partner.Visible; });
    EXPECT_FALSE(partner.Visible);
    EXPECT_EQ(bar.TalkTargetId, kAnn);
    EXPECT_EQ(bar.ChannelButton->Channel, 1);
    ASSERT_FALSE(notes.chatLines.empty());
    EXPECT_EQ(notes.chatLines.back(), "交谈对象设为 Ann");
    client_.Context().messageLog.Set(nullptr);
}

// The role's saved control-bar layout comes back when the role's settings load: a saved
// folded panel, hidden rows and shown second message window come back so; saved unfolded,
// shown and hidden (mode 2), they come back unfolded, shown and hidden as mode 1.
TEST_F(GameWindowsWires, TheSavedControlBarLayoutComesBackWithTheRolesSettings) {
    Context().Windows().CreateGameWindows(false);
    Tqo_ControlForm& bar = *ControlForm();
    ASSERT_NE(NoteForm2(), nullptr);
    Tqo_GameSet settings;
    settings.RoleId = 1234;
    std::filesystem::create_directories(dir_.path() / "prlfile");
    const auto load = [&](std::initializer_list<char> saved) {
        std::ofstream(dir_.path() / "prlfile" / "Menu1234.set", std::ios::binary) << std::string(saved);
        settings.LoadFromFile(dir_.path() / "no-role-file.prl");
        Frame();
    };

    load({1, 1, 0, 0});
    EXPECT_EQ(bar.PanelCompact, 1);
    EXPECT_EQ(bar.PanelToggle->Top, -58);
    EXPECT_EQ(bar.RowsHidden, 1);
    EXPECT_EQ(bar.RowsToggle->Top, -53);
    EXPECT_FALSE(bar.ItemSlots[0]->Visible);
    EXPECT_EQ(bar.LogMode, 0);
    EXPECT_TRUE(NoteForm2()->Visible);

    load({0, 0, 0, 2});
    EXPECT_EQ(bar.PanelCompact, 0);
    EXPECT_EQ(bar.PanelToggle->Top, -166);
    EXPECT_EQ(bar.RowsHidden, 0);
    EXPECT_EQ(bar.RowsToggle->Top, -139);
    EXPECT_TRUE(bar.ItemSlots[0]->Visible);
    EXPECT_EQ(bar.LogMode, 1);
    EXPECT_FALSE(NoteForm2()->Visible);
    EXPECT_EQ(bar.SecondLogButton->Top, -57);
}

}  // namespace
}  // namespace qc::test
