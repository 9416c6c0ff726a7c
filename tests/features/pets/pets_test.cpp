// The pet item cell and the pet status window: the feed table against a table written out
// here from the feeding rules, the value colours at their thresholds, the feed grid's
// rows and scrolling, the exact 151 requests of every action and their refusals, the
// rename checks, the tooltip's timing and the cell's drag, drop and right press.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/util/word_filter.h"
#include "features/pets/pet_tables.h"
#include "features/pets/zv_petform.h"
#include "features/pets/zv_petitemimage.h"
#include "net/qo_comm.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "support/note_recorder.h"

namespace qc {
namespace {

using test::B;

// Checks the pet feature at three levels: the plain lookup functions for feeding, colours and
// frame periods, then the real status window on a hand-filled role, then single item cells driven
// through a scripted owner. The clock stands still except where a test moves it, so hover delays
// and errand times are exact. The window fixture's Sent() does not empty the capture, so a test
// calls capture.Clear() between steps or its expectation includes the earlier requests. After
// changing bag or pet data, tests call RefreshFeedList or ReadPetData before using the window.
// PetsLe writes a number low byte first, as the ids in the 151 requests are laid out.
std::string PetsLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// ---- tables ---------------------------------------------------------------------------

TEST(PetFeedTable, EveryFeedItemAgainstEveryPetKind) {
    // Written out from the feeding rules: the kinds each restricted feed accepts.
    const std::map<int, std::set<int>> restricted = {
        {54002, {52002, 52009}}, {54003, {52003}}, {54004, {52004}},
        {54005, {52005, 52013}}, {54006, {52006, 52010, 52012}}, {54007, {52007}},
        {54008, {52001}}, {54012, {52011}}, {54014, {52015}},
        {54015, {52008, 52017, 52018}}, {54016, {52016, 52019}}, {54017, {52014}},
    };
    // Covers each feed number with each kind, so an entry added to or missing from the real table
    // fails with its pair in the message.
    for (int item = 54001; item <= 54017; ++item) {
        for (int kind = 52000; kind <= 52020; ++kind) {  // one kind below and above the range
            // Feed is the default: an item missing from the restricted table suits any kind. 54009
            // and 54010 are tested first because they have actions of their own whatever the kind.
            FeedAction want = FeedAction::Feed;
            if (item == 54009) want = FeedAction::Feed15;
            else if (item == 54010) want = FeedAction::Feed14;
            else if (auto it = restricted.find(item); it != restricted.end() && !it->second.count(kind))
                want = FeedAction::WrongFeed;
            EXPECT_EQ(FeedActionFor(item, kind), want) << item << " to " << kind;
        }
        // Without a pet (kind 0) only the unrestricted feeds go out.
        EXPECT_EQ(FeedActionFor(item, 0) == FeedAction::WrongFeed, restricted.count(item) == 1) << item;
    }
    // 54000 and 54018 lie just outside the feed range. 52001 is a pet kind passed as an item and
    // must not count as feed either.
    for (int other : {0, 54000, 54018, 52001, 65535}) EXPECT_EQ(FeedActionFor(other, 52001), FeedAction::None);
}

TEST(PetValueColours, Thresholds) {
    struct Case {
        uint16_t (*colour)(int32_t);
        int32_t value;
        uint16_t want;
    };
    // Most rows sit on either side of a change: fatigue 121 is still white and 122 yellow, 181
    // yellow and 182 red. Fatigue gets worse as it rises, while tameness and satiety get worse as
    // they fall, so their colours run the other way.
    const Case cases[] = {
        {FatigueColour, 0, kPetWhite},    {FatigueColour, 121, kPetWhite}, {FatigueColour, 122, kPetYellow},
        {FatigueColour, 181, kPetYellow}, {FatigueColour, 182, kPetRed},   {FatigueColour, 201, kPetRed},
        {TamenessColour, 0, kPetRed},     {TamenessColour, 40, kPetRed},   {TamenessColour, 41, kPetYellow},
        {TamenessColour, 50, kPetYellow}, {TamenessColour, 51, kPetWhite}, {TamenessColour, 100, kPetWhite},
        {SatietyColour, 30, kPetRed},     {SatietyColour, 31, kPetYellow}, {SatietyColour, 50, kPetYellow},
        {SatietyColour, 51, kPetWhite},
    };
    for (const Case& c : cases) EXPECT_EQ(c.colour(c.value), c.want) << c.value;
    const char* text = nullptr;
    uint16_t colour = 0;
    // MoodText returns its text and colour through the two references and reports by its result
    // whether the mood has a text; mood 1 has none.
    ASSERT_TRUE(MoodText(3, text, colour));
    EXPECT_EQ(ByteString(text), ByteString("愤怒"));
    EXPECT_EQ(colour, kPetRed);
    ASSERT_TRUE(MoodText(4, text, colour));
    EXPECT_EQ(colour, kPetYellow);
    EXPECT_FALSE(MoodText(1, text, colour));
    // Mood 3 alone gives 50, but sickness is looked at first and gives 400. A mood without a
    // period of its own, such as 9, falls back to 150.
    EXPECT_EQ(PetFramePeriod(1, 3), 400);  // sick before any mood
    EXPECT_EQ(PetFramePeriod(0, 2), 100);
    EXPECT_EQ(PetFramePeriod(0, 3), 50);
    EXPECT_EQ(PetFramePeriod(0, 4), 300);
    EXPECT_EQ(PetFramePeriod(0, 9), 150);
    EXPECT_EQ(StatusWindowSpriteOffset(20508).dy, -40);
    EXPECT_EQ(StatusWindowSpriteOffset(20519).dx, 0);
}

// ---- the window -----------------------------------------------------------------------

using PetsTestLog = test::NoteRecorder;

// A scene that does nothing except remember the tick of the pet's errand, which the send-out test
// reads back.
class PetsTestScene final : public SceneService {
public:
    void CreateWorld() override {}
    void FreeWorld() override {}
    void SetGameClock(int32_t, uint32_t) override {}
    void EnterScene(int32_t) override {}
    void Run() override {}
    void Draw(platform::Surface&) override {}
    void SetPetErrandStart(uint32_t tick) override { errandStart = tick; }
    uint32_t errandStart = 0;
};

// Opens the real window on a healthy pet of kind 52009 in place 2. The pet exists twice: in the
// role's PetPlaces, which the window reads, and attached to the own avatar, which sending out
// marks.
struct PetsWindowFixture : ::testing::Test {
    PetsWindowFixture() {
        client.Context().messageLog.Set(&log);
        client.Context().scene.Set(&scene);
        SetTickNow(100000);
        men.AddMan(7);
        men.OwnAvatarId = 7;
        men.Find(7)->AttachPet(52009, "小白");
        role.ActivePet = 2;
        TRolePet& pet = role.PetPlaces[2];
        pet.InUse = 1;
        pet.Kind = 52009;
        pet.Name = "小白";
        // 60 is above the limit of 50 for the bad mood note.
        pet.Mood = 60;
        OpenPetStatusWindow();
        // A plain pointer to the window just opened. Once DropPetForm or SendOut has run, tests
        // look at Zv_PetForm() instead.
        form = Zv_PetForm();
        // Opening has already sent 151/25; it is cleared so the tests see just their own requests.
        capture.Clear();
        log.notes.clear();
    }
    // The window is dropped before the queues run, and both happen while the handler and the
    // globals still exist, because members are destroyed after this body.
    ~PetsWindowFixture() override {
        DropPetForm();
        handler.ProcessQueues();
        ClearTickNow();
    }
    // Returns a copy and leaves the capture as it is; repeated calls give the same requests again.
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    // Puts `n` entries of item `id` at the end of bag 3 (the item table is not needed).
    void AddFeed(int n, uint16_t id = 54001) {
        TRoleBag& bag = role.Bag(3);
        for (int i = 0; i < n; ++i) {
            TRoleItem& e = bag.Places[static_cast<size_t>(bag.Length++)];
            // ItemId is a signed 16-bit field: 54001 is stored as -11535, and readers have to turn
            // it back into an unsigned number to get the id.
            e.ItemId = static_cast<int16_t>(id);
            e.Durability = 1;
            ++bag.Count;
        }
    }

    test::TestClient client;
    PetsTestLog log;
    PetsTestScene scene;
    Tqo_MenuHandler handler;
    // Declared after the handler it points to, so it is destroyed first; the other pairs below
    // keep the same order.
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    ScopedGlobal<Tzv_PetForm*> formGlobal{Zv_PetForm(), nullptr};
    Tzv_PetForm* form = nullptr;
};

TEST_F(PetsWindowFixture, OpeningSendsTheStatusRequestTakesTheModalStateAndNotesABadMood) {
    // The fixture's window has to go first, so that the first pass really opens a new one.
    DropPetForm();
    handler.ProcessQueues();
    // 49 is the highest mood that brings the note and 50 the first that doesn't. The second pass
    // opens while the first window is still there and must send the request again.
    for (int mood : {49, 50}) {
        role.PetPlaces[2].Mood = static_cast<uint8_t>(mood);
        capture.Clear();
        log.notes.clear();
        OpenPetStatusWindow();
        ASSERT_NE(Zv_PetForm(), nullptr);
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 25})});
        EXPECT_EQ(handler.ModalWindow, Zv_PetForm());
        EXPECT_EQ(Zv_PetForm()->Pet.Kind, 52009);
        EXPECT_EQ(Zv_PetForm()->SpriteNumber, 20507);  // kind 52009's sprite
        EXPECT_EQ(log.notes, mood == 49 ? std::vector<ByteString>{"Q宝心情不好，无法用心帮你做事"}
                                        : std::vector<ByteString>{})
            << mood;
    }
}

// The grid shows four cells to a row. The tests check how the number of feeds in the bag decides
// the row count and how far the list can scroll.
TEST_F(PetsWindowFixture, FeedGridRowsAndScrolling) {
    // No feed: row count 2, neither arrow moves.
    form->RefreshFeedList();
    EXPECT_EQ(form->FeedRowCount, 2);
    form->ScrollFeed(1);
    form->ScrollFeed(-1);
    EXPECT_EQ(form->FeedTopRow, 0);
    // Five feed items (and an item that is no feed between them): row count 4, top 1.
    AddFeed(2);
    // 54018 sits between real feeds, so the list has to skip it: six entries are added but
    // FeedCount is 5.
    AddFeed(1, 54018);  // no feed
    AddFeed(3, 54002);
    form->RefreshFeedList();
    EXPECT_EQ(form->FeedCount, 5);
    EXPECT_EQ(form->FeedRowCount, 4);
    // The second step has no effect: with a row count of 4 the top row stops at 1. The thumb then
    // stands at 308, against 250 at the top.
    form->ScrollFeed(1);
    form->ScrollFeed(1);
    EXPECT_EQ(form->FeedTopRow, 1);
    EXPECT_EQ(form->FeedThumb->Top, 308);
    // The first cell now shows entry 4; the second row's cells are empty.
    EXPECT_EQ(form->CellEntry(*form->Cells[0]).itemId, 54002);
    EXPECT_EQ(form->CellEntry(*form->Cells[1]).itemId, 0);
    EXPECT_EQ(form->CellEntry(*form->Cells[4]).itemId, 0);
    // Eight items fill two rows: row count 4 as well.
    AddFeed(3);
    form->RefreshFeedList();
    EXPECT_EQ(form->FeedRowCount, 4);
    form->ScrollFeed(-1);
    form->ScrollFeed(-1);
    EXPECT_EQ(form->FeedTopRow, 0);
    EXPECT_EQ(form->FeedThumb->Top, 250);
}

TEST_F(PetsWindowFixture, FeedingSendsTheExactRequestOrRefuses) {
    AddFeed(1, 54002);
    AddFeed(1, 54009);
    AddFeed(1, 54010);
    AddFeed(1, 54003);
    form->RefreshFeedList();
    // The bag order decides the results: 54002 suits kind 52009 and sends 151/13, 54009 sends
    // 151/15, 54010 sends 151/14 without an id, and 54003 is refused with a note. Indexes past the
    // feeds, negative or far too large do nothing.
    for (int i = 0; i < 6; ++i) form->FeedItem(i);  // 4 and 5 are empty entries
    form->FeedItem(-1);
    form->FeedItem(400);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({151, 13}) + PetsLe(54002, 2), B({151, 15}) + PetsLe(54009, 2),
                                               B({151, 14})}));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"你喂错饲料啦...."});  // 54003 is not for kind 52009
}

TEST_F(PetsWindowFixture, ARightPressOnAFeedCellFeedsAndClearsTheModalWindow) {
    AddFeed(1, 54001);
    form->RefreshFeedList();
    // Checked first, since the press is expected to clear the modal window and would prove nothing
    // if none were set.
    ASSERT_EQ(handler.ModalWindow, form);
    // The press reaches FeedItem through the cell and its owner. The modal state ends, but the
    // window stays visible.
    form->Cells[0]->RightMouseDown(0, 0, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 13}) + PetsLe(54001, 2)});
    EXPECT_EQ(handler.ModalWindow, nullptr);
    EXPECT_TRUE(form->Visible);
    // An empty cell sends nothing.
    capture.Clear();
    form->Cells[1]->RightMouseDown(0, 0, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PetsWindowFixture, ScoldPunishAbandonAndSendOut) {
    form->Scold();
    form->Punish();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({151, 17}), B({151, 16})}));
    capture.Clear();
    // A sick pet refuses scolding and punishing but is fed.
    role.PetPlaces[2].Health = 1;
    // Health was changed in the role, so the window has to read the pet again before scolding and
    // punishing can see the sickness.
    form->ReadPetData();
    form->Scold();
    form->Punish();
    AddFeed(1);
    form->RefreshFeedList();
    form->FeedItem(0);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"生病的Q宝,对你的责骂毫无反应", "生病的Q宝,对你的处罚毫无反应"}));
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 13}) + PetsLe(54001, 2)});
    capture.Clear();
    log.notes.clear();

    // Money or an item on the pet: no question.
    Tqo_OKCancelForm ask;
    ScopedGlobal<Tqo_OKCancelForm*> askGlobal{OKCancelForm(), &ask};
    // Money and items are tried one at a time, so each must block abandoning by itself. Both
    // refusals leave the same note and ask no question.
    role.PetMoney = 5;
    form->Abandon();
    role.PetMoney = 0;
    role.PetBagItems[99] = 40001;
    form->Abandon();
    EXPECT_EQ(log.notes, (std::vector<ByteString>(2, "目前Q宝还有金钱或物品,无法抛弃")));
    role.PetBagItems[99] = 0;
    // With both cleared, the question names the pet. The request goes out after Ok() and carries
    // the place number, 2.
    form->Abandon();
    EXPECT_EQ(ask.QuestionText, ByteString("确定要抛弃小白"));
    ask.Ok();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 12, 2})});
    capture.Clear();

    // Send out: the errand marks, 151/35, and the window is dropped.
    SetTickNow(123456);
    form->SendOut();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 35})});
    EXPECT_EQ(scene.errandStart, 123456u);
    EXPECT_EQ(men.Find(7)->Pet->OnErrand, 1);
    // The window is gone from its global here, so `form` must not be used after SendOut.
    EXPECT_EQ(Zv_PetForm(), nullptr);
}

TEST_F(PetsWindowFixture, RenameChecksTheWordFilterThenEmptinessThenLength) {
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    // The filter is a global owned through a unique_ptr and is installed by hand, so it has to be
    // reset at the end or later tests would inherit the word.
    DirtyWord() = std::make_unique<DGL_DirtyWord>();
    DirtyWord()->AddWord("bad");
    form->Rename();
    EXPECT_EQ(prompt.Caption, ByteString("请输入新的名字"));
    // A refused name puts the reason in the prompt's caption and asks again, so the caption tells
    // which check failed.
    form->NameAnswered(true, "");
    EXPECT_EQ(prompt.Caption, ByteString("名字不可为空白!请输入新的名字"));
    form->NameAnswered(true, "abcdefghijk");  // 11 bytes
    EXPECT_EQ(prompt.Caption, ByteString("名称最长五个中文字(十个英文字)!请输入新的名字"));
    EXPECT_TRUE(Sent().empty());
    // The filter comes first, even for a name that is too long as well.
    prompt.SetCaption("");
    // The name contains "bad" and is 13 bytes long, so both checks would refuse it. The caption
    // staying empty shows that the length check was not reached; the filter reports through the
    // message box.
    form->NameAnswered(true, "verybadnamexx");
    EXPECT_EQ(prompt.Caption, ByteString(""));
    EXPECT_EQ(client.Box().Text, ByteString("请输入正确名称"));
    EXPECT_TRUE(Sent().empty());
    // The name itself would pass, so the missing request is due to the cancel alone.
    form->NameAnswered(false, "ok");  // cancelled
    // Five characters of two bytes each are exactly at the limit of ten. The bytes follow the sub
    // number directly, with no length or end mark.
    form->NameAnswered(true, "五个中文字");  // 10 bytes
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({151, 8}) + "五个中文字"});
    DirtyWord().reset();
}

// ---- the cell -------------------------------------------------------------------------

struct PetsCellOwner final : PetCellOwner {
    // Entries are keyed by row * 10 + column, so row 2, column 1 is 21. Looking with count() first
    // keeps an unknown cell from adding an entry and gives it an empty one.
    PetCellEntry CellEntry(const Tzv_PetItemImage& cell) override {
        const int32_t i = cell.Row * 10 + cell.Column;
        return entries.count(i) ? entries[i] : PetCellEntry{};
    }
    void CellSelected(int32_t index) override { selected.push_back(index); }
    void CellRightPressed(const Tzv_PetItemImage&, int32_t index) override { pressed.push_back(index); }
    bool OfferLocked() override { return locked; }
    // The scroll position is the same for each cell; a cell adds it to its own row to get its list
    // index.
    int32_t TopRow(const Tzv_PetItemImage&) override { return top; }
    std::map<int32_t, PetCellEntry> entries;
    std::vector<int32_t> selected, pressed;
    bool locked = false;
    int32_t top = 0;
};

struct PetsCellFixture : ::testing::Test {
    PetsCellFixture() {
        SetTickNow(50000);
        window.SetBounds(100, 100, 300, 300);
        // The window starts modal so that the tests can tell a press that ends the modal state
        // from one that keeps it.
        handler.SetModal(true, &window);
    }
    ~PetsCellFixture() override { ClearTickNow(); }
    test::TestClient client;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    Tqo_ItemInfoForm tip;
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal{ItemInfoForm(), &tip};
    Tqo_Form window;
    PetsCellOwner owner;
};

TEST_F(PetsCellFixture, TooltipOncePerHoverAfterMoreThan400Ms) {
    // The last three arguments are the cell's kind, column and row; the kind decides how the cell
    // behaves.
    auto* cell = new Tzv_PetItemImage(&window, owner, 1, 0, 0);
    cell->SetBounds(10, 20, 36, 36);
    owner.entries[0] = PetCellEntry{54001, 3, 7, 99};
    cell->MouseEnter();
    // The hover began at 50000. At 50400 exactly 400 ms have passed and nothing shows yet; one
    // more millisecond brings the tooltip.
    SetTickNow(50400);
    cell->Paint();
    EXPECT_EQ(tip.ShownItemId, 0);
    SetTickNow(50401);
    cell->Paint();
    EXPECT_EQ(tip.ShownItemId, 54001);
    EXPECT_EQ(tip.ShownItemByte, 7);
    // Cleared by hand, so another showing during the same hover would be noticed.
    tip.ShownItemId = 0;
    SetTickNow(52000);
    cell->Paint();
    EXPECT_EQ(tip.ShownItemId, 0);  // once per hover
    cell->MouseLeave();
    // Leaving and entering again starts a new wait at 52000, so 52401 is the first tick at which
    // the tooltip may return.
    cell->MouseEnter();
    SetTickNow(52401);
    cell->Paint();
    EXPECT_EQ(tip.ShownItemId, 54001);
}

TEST_F(PetsCellFixture, ATradeCellHidesPetsAndALockedOfferKeepsItsModalState) {
    auto* cell = new Tzv_PetItemImage(&window, owner, 2, 1, 2);
    owner.entries[21] = PetCellEntry{52005, 0, 0, 0};
    owner.top = 1;
    // The trade list has two columns: top row 1 plus row 2 gives list row 3, and 3 * 2 + 1 = 7.
    // The right press below reports the same index.
    EXPECT_EQ(cell->ListIndex(), (1 + 2) * 2 + 1);
    cell->MouseEnter();
    // Ten seconds of hovering are far past the delay, so the missing tooltip is due to the entry
    // being a pet.
    SetTickNow(60000);
    cell->Paint();
    EXPECT_EQ(tip.ShownItemId, 0);
    // A locked offer must swallow the press whole: the owner is not told and the window stays
    // modal. Unlocking and pressing again shows that the lock was the reason.
    owner.locked = true;
    cell->RightMouseDown(0, 0, 0);
    EXPECT_TRUE(owner.pressed.empty());
    EXPECT_EQ(handler.ModalWindow, &window);
    owner.locked = false;
    cell->RightMouseDown(0, 0, 0);
    EXPECT_EQ(owner.pressed, std::vector<int32_t>{7});
    EXPECT_EQ(handler.ModalWindow, nullptr);
}

TEST_F(PetsCellFixture, BagCellsDragOnlyItemsAndTheDraggedCellGetsTheDrop) {
    auto* empty = new Tzv_PetItemImage(&window, owner, 3, 0, 0);
    auto* full = new Tzv_PetItemImage(&window, owner, 3, 1, 0);
    // Marks which grid the cell belongs to. The drop handler gets the dragged cell itself, so it
    // can read the mark from it.
    full->GridSide = 1;
    owner.entries[1] = PetCellEntry{40001, 0, 0, 0};
    empty->Paint();
    full->Paint();
    empty->MouseDown(0, 0, 0);
    EXPECT_FALSE(empty->Dragging);
    const Tzv_PetItemImage* dropped = nullptr;
    // The cast gives null for a sender of another type, so the check below fails unless the
    // dragged cell is the one passed.
    full->OnDrop = [&](Tqo_GrBasic* sender, Tqo_Element*) { dropped = dynamic_cast<Tzv_PetItemImage*>(sender); };
    full->MouseEnter();
    full->MouseDown(0, 0, 0);
    EXPECT_TRUE(full->Dragging);
    // Starting a drag ends the hover, even though the pointer is still over the cell.
    EXPECT_EQ(full->Hovering, 0);
    EXPECT_EQ(full->Picture, 40001);
    full->MouseUp(0, 0, 0);
    ASSERT_EQ(dropped, full);
    EXPECT_EQ(dropped->GridSide, 1);
    // A shop cell chooses its stock entry; a feed cell's left press does nothing.
    auto* shop = new Tzv_PetItemImage(&window, owner, 0, 4, 3);
    shop->MouseDown(0, 0, 0);
    // The shop has five columns: row 3, column 4 gives 3 * 5 + 4 = 19.
    EXPECT_EQ(owner.selected, std::vector<int32_t>{19});
}

TEST_F(PetsCellFixture, TheHitBoxIncludesLeftAndTopAndExcludesRightAndBottom) {
    auto* cell = new Tzv_PetItemImage(&window, owner, 1, 0, 0);
    cell->SetBounds(10, 20, 36, 36);
    // The cell's bounds are relative to its window, but the mouse is in screen coordinates, so the
    // cases are offsets from the screen position.
    const TPoint p = cell->ScreenPos();
    struct Case {
        int32_t dx, dy;
        bool inside;
    };
    // A cell 36 wide takes offsets 0 to 35. At 36 a neighbour placed edge to edge would begin, so
    // the pixel can't belong to both.
    for (const Case c : {Case{0, 0, true}, Case{35, 35, true}, Case{36, 0, false}, Case{0, 36, false},
                         Case{-1, 0, false}}) {
        // Cleared for each case, or a hit from the case before would still be standing.
        handler.HoverCandidate = nullptr;
        handler.MouseX = p.X + c.dx;
        handler.MouseY = p.Y + c.dy;
        // The hit test is part of Draw: a cell under the mouse puts itself forward as the hover
        // candidate while being drawn.
        cell->Draw(handler);
        EXPECT_EQ(handler.HoverCandidate == cell, c.inside) << c.dx << "," << c.dy;
    }
}

}  // namespace
}  // namespace qc
