// Through the composition root: the storage box's contents (169/177) fill the shared
// list in ascending id order, at most 100 records; taking one piece or a counted amount
// is checked against the entries held (300 at most) and the weight left, with the exact
// take requests; an amount above the box's count is refused and the list stays modal. A
// withdrawal gives a note per entry, all of one record at one tick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "platform/clock.h"
#include "support/bytes.h"
#include "support/stepping_clock.h"
#include "support/game_tick_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/list_boxes.h"
#include "windows/mav_form.h"
#include "windows/note_log_service.h"
#include "windows/qo_noteform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

ByteString BoxRecord(uint16_t id, uint16_t word, uint8_t flags, uint16_t count) {
    return U16(id) + U16(word) + B(flags) + U16(count);
}

class StorageBoxWireTest : public ::testing::Test {
protected:
    StorageBoxWireTest() {
        client_.Context().messageLog.Set(&notes_);
        saved_ = {ItemTable()[1], ItemTable()[2]};
        savedIndex_ = {ItemIdIndex()[700], ItemIdIndex()[900]};
        ItemTable()[1] = ItemRd{};
        ItemTable()[1].Id = 700;
        ItemTable()[1].Name.Set("Herb");
        ItemTable()[1].Weight = 100;
        ItemTable()[2] = ItemRd{};
        ItemTable()[2].Id = 900;
        ItemTable()[2].Name.Set("Heavy stone");
        ItemTable()[2].Weight = 101;
        ItemIdIndex()[700] = 1;
        ItemIdIndex()[900] = 2;
        role_.WeightBase = 100;
    }
    ~StorageBoxWireTest() override {
        ItemTable()[1] = saved_[0];
        ItemTable()[2] = saved_[1];
        ItemIdIndex()[700] = savedIndex_[0];
        ItemIdIndex()[900] = savedIndex_[1];
    }
    void Contents(uint8_t kind, const ByteString& records) {
        client_.Context().Messages().Dispatch(client_.Context(), 169, B({177, kind}) + records);
    }
    // Entries held in the equipment and the bags (bag 4 counts, bag 5 only for the total).
    void Hold(int32_t bags14, int32_t bag5) {
        role_.Bag(4).Count = bags14;
        role_.Bag(5).Count = bag5;
    }
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n = std::move(notes_.notes);
        notes_.notes.clear();
        return n;
    }

    NoteRecorder notes_;
    // Single instances of the case's own: the box's list and the line last taken from
    // stay with the client, and a later case's withdrawal would name an earlier case's line.
    TestClient client_{TestClient::Options{.ownState = true}};
    SentCapture capture_;
    ScopedGlobal<Tqo_Commute*> commuteScope_{Commute(), &capture_.comm};
    TMav_Form form_;
    ScopedGlobal<TMav_Form*> formScope_{Mav_Form(), &form_};
    // The number prompt the running client makes at start-up.
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptScope_{TextInputForm(), &prompt_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    std::array<ItemRd, 2> saved_{};
    std::array<uint16_t, 2> savedIndex_{};
};

TEST_F(StorageBoxWireTest, ContentsFillTheListInIdOrder) {
    Contents(2, BoxRecord(900, 7, 3, 2) + BoxRecord(700, 0x0102, 0, 12));
    ASSERT_TRUE(form_.ListShown());
    EXPECT_EQ(form_.Header, ByteString("大型置物箱"));
    EXPECT_EQ(form_.Header2, ByteString("目前已存放2种物品"));
    EXPECT_EQ(form_.Lines, (std::vector<ByteString>{"Herb" + ByteString(20, ' ') + "x 12",
                                                    "Heavy stone" + ByteString(13, ' ') + "x 2"}));
    EXPECT_EQ(form_.ValueList1, (std::vector<int32_t>{700, 900}));
    EXPECT_EQ(form_.PurposeValue, 2);
    EXPECT_EQ(form_.PurposeValue3, 2);
    EXPECT_FALSE(form_.CloseOnChoose);

    // An empty box has no count header; a 101st record ends the message with the first
    // 100 stored (sorted) and the list left as it was.
    Contents(1, {});
    EXPECT_TRUE(form_.Lines.empty());
    EXPECT_TRUE(form_.Header2.empty());
    ByteString many;
    for (int i = 0; i < 101; ++i) many += BoxRecord(static_cast<uint16_t>(1000 - i), 0, 0, 1);
    Contents(3, many);
    EXPECT_EQ(StoredItems().size(), 100u);
    EXPECT_EQ(StoredItems().front().ItemId, 901);  // the first 100 sent, sorted
    EXPECT_TRUE(form_.Lines.empty());
    // A box kind outside 1-3 opens nothing.
    form_.ClosePopup();
    for (uint8_t kind : {0, 4}) Contents(kind, BoxRecord(700, 0, 0, 1));
    EXPECT_FALSE(form_.ListShown());
}

TEST_F(StorageBoxWireTest, TakingOnePieceChecksRoomAndWeight) {
    struct Case {
        const char* name;
        int32_t bags14, bag5;
        int32_t line;
        std::vector<ByteString> notes;
        bool sent;
    };
    const Case cases[] = {
        {"299 held", 299, 0, 1, {}, true},
        {"300 held, 299 of them in bags 1-4", 299, 1, 1, {"空间不足"}, false},
        {"301 held in bags 1-4", 301, 0, 1, {"空间或负重不足"}, false},
        {"too heavy", 0, 0, 2, {"空间或负重不足"}, false},
    };
    Contents(1, BoxRecord(700, 0x0102, 5, 3) + BoxRecord(900, 0, 0, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.bags14, c.bag5);
        form_.HoverHighlight = false;
        form_.ChooseLine(c.line);
        EXPECT_EQ(Notes(), c.notes);
        const std::vector<ByteString> sent = capture_.Drain();
        if (c.sent)
            EXPECT_EQ(sent, (std::vector<ByteString>{B({49, 120, 1}) + U16(700) + U16(0x0102) + B({5, 1})}));
        else
            EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(form_.ListShown());
    }
}

TEST_F(StorageBoxWireTest, CountedTakeAsksAndRefusesMoreThanTheBoxHolds) {
    role_.WeightBase = 1000;  // room for four herbs: only the box's count refuses
    Contents(3, BoxRecord(700, 4, 1, 3));
    ASSERT_TRUE(form_.ListShown());
    AskAmountFromBox(1);
    ConfirmAmountFromBox(true, 4);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"您没有那么多 Herb 请重新输入"}));
    EXPECT_TRUE(capture_.Drain().empty());
    ConfirmAmountFromBox(false, -1);
    ConfirmAmountFromBox(true, 0);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(capture_.Drain().empty());
    ConfirmAmountFromBox(true, 3);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({49, 120, 3}) + U16(700) + U16(4) + B(1) + U16(3)}));
    // The room checks count the asked pieces: 298 held and 3 asked is too many.
    Hold(298, 0);
    ConfirmAmountFromBox(true, 3);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"空间不足"}));
    EXPECT_TRUE(capture_.Drain().empty());
}

TEST_F(StorageBoxWireTest, WithdrawalLowersTheChosenLineByEveryEntryOfItsItem) {
    // Ids 500, 300, 500, 100 list as 100, 300, 500 (first), 500 (second).
    Contents(1, BoxRecord(500, 1, 0, 4) + BoxRecord(300, 0, 0, 1) + BoxRecord(500, 2, 0, 6) + BoxRecord(100, 0, 0, 2));
    std::vector<int32_t> ids;
    for (const StoredItem& s : StoredItems()) ids.push_back(s.ItemId * 10 + s.Value);
    EXPECT_EQ(ids, (std::vector<int32_t>{1000, 3000, 5001, 5002}));
    EXPECT_EQ(form_.Header, ByteString("小型置物箱"));

    Contents(1, BoxRecord(700, 0, 0, 9) + BoxRecord(900, 0, 0, 1));
    form_.ChooseLine(1);
    capture_.Drain();
    // Two entries of the chosen line's item (2 and 5 of 9) leave 2; the note per entry.
    client_.Context().Messages().Dispatch(client_.Context(), 169,
                                          B({178, 1}) + BoxRecord(700, 0, 0, 2) + BoxRecord(700, 0, 0, 5));
    EXPECT_EQ(StoredItems()[0].Count, 2);
    EXPECT_EQ(form_.Lines[0], "Herb" + ByteString(20, ' ') + "x 2");
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"已成功提领出:Herbx 2", "已成功提领出:Herbx 5"}));
    EXPECT_EQ(form_.Header2, ByteString("目前已存放2种物品"));
    // The rest taken: the line shows 0 and the kinds stored go down by one.
    client_.Context().Messages().Dispatch(client_.Context(), 169, B({178, 1}) + BoxRecord(700, 0, 0, 2));
    EXPECT_EQ(form_.Lines[0], "Herb" + ByteString(20, ' ') + "x 0");
    EXPECT_EQ(form_.Header2, ByteString("目前已存放1种物品"));
}

// More units than the bags can take: the bags fill and the rest is left, while each
// entry's note still says what the server gave. (A hostile record of thousands of such
// entries once added every unit, one full-bag refusal after another.)
TEST_F(StorageBoxWireTest, AWithdrawalLargerThanTheBagsFillsThemAndNamesEachEntry) {
    role_.ItemTotal = TRoleBag::kPlaces - 3;
    client_.Context().Messages().Dispatch(
        client_.Context(), 169,
        B({178, 1}) + BoxRecord(700, 0, 0, 65535) + BoxRecord(700, 0, 0, 65535) + BoxRecord(700, 0, 0, 2));
    EXPECT_EQ(role_.ItemTotal, TRoleBag::kPlaces);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"已成功提领出:Herbx 65535", "已成功提领出:Herbx 65535",
                                                "已成功提领出:Herbx 2"}));
}

// Each entry of a withdrawal is its own note, in order, whether it repeats the entry before
// it, changes only its count or names another item (one the table lacks has no name); once
// a line was chosen, every note names that line's item.
TEST_F(StorageBoxWireTest, EveryWithdrawnEntryGivesItsOwnNote) {
    const auto withdraw = [&](const std::vector<std::pair<uint16_t, uint16_t>>& entries) {
        ByteString p = B({178, 1});
        for (const auto& [id, count] : entries) p += BoxRecord(id, 0, 0, count);
        client_.Context().Messages().Dispatch(client_.Context(), 169, p);
        return Notes();
    };
    EXPECT_EQ(withdraw({{700, 2}, {700, 2}, {700, 3}, {900, 3}, {700, 3}, {1234, 3}, {1234, 3}, {1235, 65535}, {700, 65535}}),
              (std::vector<ByteString>{"已成功提领出:Herbx 2", "已成功提领出:Herbx 2", "已成功提领出:Herbx 3",
                                       "已成功提领出:Heavy stonex 3", "已成功提领出:Herbx 3", "已成功提领出:x 3",
                                       "已成功提领出:x 3", "已成功提领出:x 65535", "已成功提领出:Herbx 65535"}));
    role_.ClearBags();  // room for the chosen line's take
    Contents(1, BoxRecord(700, 0, 0, 9) + BoxRecord(900, 0, 0, 1));
    form_.ChooseLine(1);
    ASSERT_EQ(capture_.Drain().size(), 1u);
    Notes();
    EXPECT_EQ(withdraw({{900, 1}, {700, 2}, {700, 2}, {1234, 2}, {700, 3}}),
              (std::vector<ByteString>{"已成功提领出:Herbx 1", "已成功提领出:Herbx 2", "已成功提领出:Herbx 2",
                                       "已成功提领出:Herbx 2", "已成功提领出:Herbx 3"}));
    EXPECT_EQ(StoredItems()[0].Count, 2);
}

// The notes of one withdrawal arrive at one instant, whatever the number of its entries:
// the real message log's queue keeps the newest behind the running one and counts the
// ones it drops.
TEST_F(StorageBoxWireTest, AWithdrawalsNotesAllArriveAtOneTick) {
    GameTickScope tickScope;
    SteppingClock clock;
    platform::ScopedClock useClock{clock};
    SetElapsedStart();
    Tqo_NoteForm log;
    ScopedGlobal<Tqo_NoteForm*> logScope{NoteForm(), &log};
    client_.Context().messageLog.Own(std::make_unique<NoteFormLogService>());
    const auto withdraw = [&](std::size_t entries) {
        ByteString p = B({178, 1});
        for (std::size_t i = 0; i < entries; ++i)
            p += BoxRecord(i % 3 == 2 ? 900 : 700, 0, 0, static_cast<uint16_t>(1 + i % 2));
        const uint64_t before = clock.reads;
        client_.Context().Messages().Dispatch(client_.Context(), 169, p);
        return clock.reads - before;
    };
    const uint64_t fewReads = withdraw(3);
    log.Notes.clear();
    log.DroppedNotes = {};
    const std::size_t entries = 9000;
    EXPECT_EQ(withdraw(entries), fewReads) << "the clock is read once a record, not once a note";
    ASSERT_EQ(log.Notes.size(), kNoticeQueueLimit);
    EXPECT_EQ(log.Notes.front().text, "已成功提领出:Herbx 1");
    EXPECT_EQ(log.Notes.back().text, "已成功提领出:Heavy stonex 2");  // entry 8,999
    EXPECT_EQ(log.Notes[kNoticeQueueLimit - 2].text, "已成功提领出:Herbx 1");
    EXPECT_EQ(log.DroppedNotes.count, entries - kNoticeQueueLimit);
}

// A store (169/179) of 9,362 entries, most of items the bags do not hold, some of the held
// item in counts up to 65,535, leaves the bags as removing each entry's count by the
// role's own call does.
TEST_F(StorageBoxWireTest, LongestStoreLeavesTheBagsAsEntryByEntryRemoval) {
    Tqo_Role twin;
    for (int n = 0; n < 400; ++n)
        for (Tqo_Role* r : {&role_, &twin}) ASSERT_TRUE(r->AppendItem(n % 3 == 0 ? 900 : 700, static_cast<int16_t>(n % 2), 0));
    ByteString records = B({179, 1});
    uint32_t seed = 17;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    while (records.size() + 7 <= 65535) {
        const uint16_t id = next() % 5 == 0 ? (next() % 2 == 0 ? 700 : 900) : static_cast<uint16_t>(1000 + next() % 50);
        const auto value = static_cast<uint16_t>(next() % 2);
        const auto count = static_cast<uint16_t>(next() % 7 == 0 ? 65535 : next() % 3);
        records += BoxRecord(id, value, 0, count);
        twin.RemoveItems(id, static_cast<int16_t>(value), count, 0, 0);
    }
    client_.Context().Messages().Dispatch(client_.Context(), 169, records);
    EXPECT_EQ(role_.ItemTotal, twin.ItemTotal);
    EXPECT_LT(role_.ItemTotal, 400);
    for (int b = 1; b <= 5; ++b)
        for (int32_t i = 0; i < role_.Bag(b).Length; ++i)
            ASSERT_EQ(role_.Bag(b).Places[static_cast<size_t>(i)].ItemId, twin.Bag(b).Places[static_cast<size_t>(i)].ItemId)
                << b << " " << i;
}

TEST_F(StorageBoxWireTest, BoxMenuAndMaterialStoreSendTheirRequests) {
    form_.PurposeValue = 2;
    ChooseStorageBoxAction(1);
    ChooseStorageBoxAction(3);
    ChooseMaterialStoreAction(2);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({49, 122, 2}), B({49, 105})}));
    // The materials list: a count above what is carried, or below 1, is refused.
    form_.ClosePopup();
    form_.SetBounds(0, 0, 300, 300);
    form_.TextList = {"Ore"};
    form_.ValueList1 = {41060};
    form_.ValueList2 = {4};
    form_.PurposeValue2 = 0;
    for (int32_t n : {5, 0}) ConfirmMaterialAmount(true, n);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"请输入正确数字", "请输入正确数字"}));
    ConfirmMaterialAmount(false, -1);
    EXPECT_TRUE(Notes().empty());
    ConfirmMaterialAmount(true, 4);
    EXPECT_EQ(capture_.Drain(), (std::vector<ByteString>{B({49, 106, 0}) + U16(41060) + U16(4)}));
    EXPECT_TRUE(form_.TextList.empty());
}

}  // namespace
}  // namespace qc::test
