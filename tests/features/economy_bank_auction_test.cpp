// The money-house's and the auction house's answers: notes, money, the stored-item list's
// order, the storage questions and the offers that leave or come back to the bags.
#include <gtest/gtest.h>

#include <map>

#include "core/services/question_service.h"
#include "core/services/text_prompt_service.h"
#include "core/services/world_service.h"
#include "features/economy/bank_handlers.h"
#include "features/economy/economy_module.h"
#include "features/economy_fixture.h"
#include "scene/scene_npc_services.h"
#include "windows/qo_itemform.h"

namespace qc::test {
namespace {

class BankNames : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    bool PlayerName(int32_t id, ByteString& name) override {
        const auto it = names.find(id);
        if (it == names.end()) return false;
        name = it->second;
        return true;
    }
    std::map<int32_t, ByteString> names;
};

class BankQuestions : public QuestionService {
public:
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer, int32_t, int32_t) override {
        asked.push_back({tag, text});
        return true;
    }
    std::vector<std::pair<int32_t, ByteString>> asked;
};

class BankPrompt : public TextPromptService {
public:
    bool Prompt(uint8_t, const ByteString& caption, Answer a, const std::vector<ByteString>&) override {
        captions.push_back(caption);
        answer = a;
        return true;
    }
    std::vector<ByteString> captions;
    Answer answer;
};

class BankAuctionTest : public EconomyTest {
protected:
    BankAuctionTest() {
        items_.Add(11001, 0, 0, 1, "剑");
        items_.Add(40943, 0, 0, 1, "腰包");
        client_.Context().world.Set(&names_);
        client_.Context().questions.Set(&questions_);
        client_.Context().textPrompt.Set(&prompt_);
    }
    EconomyModule& Economy() { return client_.Context().Module<EconomyModule>(); }
    BankState& Bank() { return Economy().Bank(); }
    AuctionState& Auction() { return Economy().Auction(); }
    static std::string BankRecord(int id, int variant, int byte, int count) {
        return EcoLe(id, 2) + EcoLe(variant, 2) + EcoLe(byte, 1) + EcoLe(count, 2);
    }
    static std::string ItemResult(int kind, int id, int count, int money, int byte = 7) {
        return EcoLe(kind, 1) + EcoLe(id, 2) + EcoLe(0, 2) + EcoLe(count, 2) + EcoLe(money, 4) + EcoLe(byte, 1);
    }
    static std::string AuctionResult(int result, int channel, int id, int count, int value) {
        return EcoLe(result, 1) + EcoLe(channel, 1) + EcoLe(id, 2) + EcoLe(0, 2) + EcoLe(7, 1) + EcoLe(count, 1) +
               EcoLe(value, 4);
    }
    void Carry(int n, uint8_t state) {
        for (int i = 0; i < n; ++i) role_.AppendItem(11001, 0, 7);
        for (int i = 0; i < role_.Bag(1).Count; ++i) role_.Bag(1).Places[static_cast<size_t>(i)].State = state;
    }

    BankNames names_;
    BankQuestions questions_;
    BankPrompt prompt_;
};

TEST_F(BankAuctionTest, MoneyResultsSetTheMoneyNoteTheSumAndEndTheVisit) {
    const struct {
        int kind;
        std::string name;
        std::vector<ByteString> notes;
    } cases[] = {
        {0, "", {"您已经成功存入300元"}},
        {1, "", {"您已经成功提出300元"}},
        {2, "Ann", {"你已成功汇款给Ann  300元，目前余额：1200"}},
        {3, "Bo", {}},  // a chat line
        {9, "", {}},
    };
    for (const auto& c : cases) {
        notes_.notes.clear();
        Bank().HandleOrNew();
        role_.Money = 5;
        Dispatch(38, EcoLe(c.kind, 1) + EcoLe(300, 4) + EcoLe(1200, 4) + c.name);
        EXPECT_EQ(Notes(), c.notes) << c.kind;
        EXPECT_EQ(role_.Money, 1200u) << c.kind;
        EXPECT_EQ(Bank().Handle, nullptr) << c.kind;
    }
}

// The stored items are listed in the order of their texts, so item id 10001 comes before
// 9999; every record stays, also two equal stacks; a message of more than 1,001 records
// fills the list and stops reading there.
TEST_F(BankAuctionTest, ContentsListInTextOrderKeepEveryRecordUpTo1001) {
    Bank().HandleOrNew().Mode = 1;
    Dispatch(40, EcoLe(0, 4) + BankRecord(9999, 0, 1, 2) + BankRecord(10001, 3, 1, 5) + BankRecord(9999, 0, 1, 2) +
                     BankRecord(9999, 0, 1, 20) + "xx");
    const auto& items = Bank().Handle->Items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].ItemId, 10001);
    EXPECT_EQ(items[0].Count, 5);
    EXPECT_EQ(items[0].Variant, 3);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(items[i].ItemId, 9999) << i;
    // "9999@0@@1@@@2" twice, then "...@@@20".
    EXPECT_EQ(items[1].Count, 2);
    EXPECT_EQ(items[2].Count, 2);
    EXPECT_EQ(items[3].Count, 20);
    EXPECT_TRUE(Notes().empty());

    std::string many = EcoLe(0, 4);
    for (int i = 0; i < 1003; ++i) many += BankRecord(static_cast<uint16_t>(1 + i), 0, 1, 1);
    Dispatch(40, many);
    ASSERT_EQ(Bank().Handle->Items.size(), 1001u);
    EXPECT_EQ(Bank().Handle->Items.front().ItemId, 1);
    EXPECT_EQ(Bank().Handle->Items[1].ItemId, 10);  // "10@" after "1@"
    EXPECT_EQ(Bank().Handle->Items.back().ItemId, 999);
    // '@' sorts before every digit.
    EXPECT_TRUE(BankTextLess("1@", "10"));
    EXPECT_FALSE(BankTextLess("10", "1@"));
}

TEST_F(BankAuctionTest, ContentsInEachModeAndWithoutAVisit) {
    Dispatch(40, EcoLe(500, 4));  // no visit: nothing
    EXPECT_EQ(Bank().BankMoney, 0);

    Bank().HandleOrNew().Mode = 0;
    Dispatch(40, EcoLe(0, 4));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"您在钱庄没有任何存款"}));
    EXPECT_EQ(Bank().Handle, nullptr);

    Bank().HandleOrNew().Mode = 0;
    Dispatch(40, EcoLe(750, 4));
    EXPECT_EQ(prompt_.captions, (std::vector<ByteString>{"请输入金额 1..750"}));
    EXPECT_NE(Bank().Handle, nullptr);
    // The answer: cancel, no number and 0 send nothing; more than the bank money is refused
    // and ends the visit; otherwise the withdrawal goes out (33/1 with the amount).
    for (const char* nothing : {"", "1x", "0"}) prompt_.answer(true, nothing);
    prompt_.answer(false, "100");
    EXPECT_TRUE(Sent().empty());
    prompt_.answer(true, "750");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 6), std::string("\x21\x01", 2) + EcoLe(750, 4));
    prompt_.answer(true, "751");
    EXPECT_EQ(Notes().back(), "您的存款不足");
    EXPECT_EQ(Bank().Handle, nullptr);
    EXPECT_EQ(Sent().size(), 1u);

    notes_.notes.clear();
    Bank().HandleOrNew().Mode = 1;
    Dispatch(40, EcoLe(750, 4) + BankRecord(11001, 0, 1, 0));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"您没有任何物品"}));
}

// The bank's NPC services reach the bank through the scene's window openers: 8 opens the
// bank for money (the contents then ask for the amount), 7 asks for a deposit.
TEST_F(BankAuctionTest, NpcServicesOpenTheBankAndDepositMoney) {
    ASSERT_TRUE(NpcWindows().Registered("TVy_BankHandle"));
    NpcWindows().Open("economy", "TVy_BankHandle", {"SetMode", {0}, {}, {}});
    ASSERT_NE(Bank().Handle, nullptr);
    Dispatch(40, EcoLe(300, 4));
    EXPECT_EQ(prompt_.captions.back(), "请输入金额 1..300");

    Bank().Handle.reset();
    NpcWindows().Open("economy", "TVy_BankHandle", {"AskDeposit", {}, {}, {}});
    EXPECT_EQ(prompt_.captions.back(), "请输入存款金额");
    EXPECT_EQ(Bank().Handle->Mode, -1);  // a new visit: the next contents show nothing
    role_.Money = 500;
    for (const char* nothing : {"", "x", "0"}) prompt_.answer(true, nothing);
    EXPECT_TRUE(Sent().empty());
    prompt_.answer(true, "500");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 6), std::string("\x21\x00", 2) + EcoLe(500, 4));
    prompt_.answer(true, "501");
    EXPECT_EQ(Notes().back(), "您的钱不够喔");
    EXPECT_EQ(Bank().Handle, nullptr);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(BankAuctionTest, StorageFeeAsksForACountThenTheFee) {
    Bank().CarriedCount = 4;
    Dispatch(136, EcoLe(11001, 2) + EcoLe(2, 2) + EcoLe(7, 1) + EcoLe(15, 4));
    ASSERT_NE(Bank().Handle, nullptr);
    EXPECT_EQ(Bank().Handle->StoreItemId, 11001);
    EXPECT_EQ(prompt_.captions, (std::vector<ByteString>{"您将存入剑  请输入数量 1..4"}));

    prompt_.answer(true, "0");  // no count: selection cleared, no question
    EXPECT_EQ(Bank().Handle->StoreItemId, 0);
    EXPECT_TRUE(questions_.asked.empty());

    Bank().Handle->StoreItemId = 11001;
    prompt_.answer(true, "5");
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"您没有那么多 剑 请重新输入"}));
    EXPECT_EQ(Bank().Handle->StoreItemId, 0);

    prompt_.answer(true, "3");
    ASSERT_EQ(questions_.asked.size(), 1u);
    EXPECT_EQ(questions_.asked[0].first, 3);
    EXPECT_EQ(questions_.asked[0].second, "剑 此物品储存的费用共要45元请问您愿意储存吗");

    // A single item needs no count: the question comes at once with tag 1.
    Bank().SingleItemStorage = true;
    Dispatch(136, EcoLe(11001, 2) + EcoLe(2, 2) + EcoLe(7, 1) + EcoLe(15, 4));
    ASSERT_EQ(questions_.asked.size(), 2u);
    EXPECT_EQ(questions_.asked[1].first, 1);
    EXPECT_EQ(prompt_.captions.size(), 1u);

    // A fee with the top bit set is out of range: nothing is remembered.
    Bank().Handle.reset();
    Dispatch(136, EcoLe(11001, 2) + EcoLe(2, 2) + EcoLe(7, 1) + EcoLe(-1, 4));
    EXPECT_EQ(Bank().Handle, nullptr);
}

TEST_F(BankAuctionTest, StoringRemovesEntriesAndTakingOutAddsThemAndAsksForTheBank) {
    Carry(4, 0);
    role_.Bag(1).Places[3].State = 20;  // one in a quick slot
    Dispatch(39, ItemResult(0, 11001, 4, 900));
    EXPECT_EQ(role_.Bag(1).Count, 0);
    EXPECT_EQ(role_.Money, 900u);
    EXPECT_TRUE(Sent().empty());

    Dispatch(39, ItemResult(1, 11001, 2, 100, 3));  // two pieces stored with item byte 3
    EXPECT_EQ(role_.Bag(1).Count, 2);
    EXPECT_EQ(role_.CountItemVariant(11001, 0, 3), 2);
    EXPECT_EQ(role_.Money, 900u);  // taking out leaves the money
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(Sent()[0][0]), 35);

    Dispatch(39, ItemResult(2, 11001, 2, 100));
    EXPECT_EQ(role_.Bag(1).Count, 2);
    EXPECT_EQ(Sent().size(), 1u);
}

// Storing the combination stones (58099) also clears the counts kept for them.
TEST_F(BankAuctionTest, StoringTheCombinationStonesClearsTheirCounts) {
    items_.Add(58099, 0, 0, 1, "合成石");
    role_.AppendItem(58099, 0, 7);
    role_.AddToItemCounter(2001, 5);
    role_.AddToItemCounter(2002, 1);
    Dispatch(39, ItemResult(0, 11001, 1, 900));  // another item leaves them
    EXPECT_FALSE(role_.ItemCountersEmpty());
    Dispatch(39, ItemResult(0, 58099, 1, 900));
    EXPECT_TRUE(role_.ItemCountersEmpty());
    EXPECT_EQ(role_.CountItem(58099), 0);
}

// A store click collects the entries lowest item byte first; the agreed storing sends them
// in runs of one item byte, and a fee the money cannot pay sends nothing, also when the
// fee passes 32 bits.
TEST_F(BankAuctionTest, AgreedStoringSendsRunsOfOneItemByteAndChecksTheFeeIn64Bits) {
    TVy_BankHandle& handle = Bank().HandleOrNew();
    std::vector<TBankDepositEntry> clicked;
    for (const uint8_t b : {30, 30, 20, 30, 30}) clicked.push_back({11001, 2, b});
    EXPECT_EQ(handle.CollectDeposit(clicked), 5);
    ASSERT_EQ(handle.PendingDeposit.size(), 5u);
    EXPECT_EQ(handle.PendingDeposit.front().ItemByte, 20);

    role_.Money = 100;
    Bank().FeePerUnit = 20;
    OnStoreAnswer(client_.Context(), true, 5);
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].substr(0, 9), std::string("\x22\x00", 2) + EcoLe(11001, 2) + EcoLe(2, 2) + "\x14" + EcoLe(1, 2));
    EXPECT_EQ(sent[1].substr(0, 9), std::string("\x22\x00", 2) + EcoLe(11001, 2) + EcoLe(2, 2) + "\x1e" + EcoLe(4, 2));
    EXPECT_TRUE(handle.PendingDeposit.empty());

    const struct {
        int32_t fee;
        int32_t count;
        bool ok;
    } refused[] = {{21, 5, true}, {0x7FFFFFFF, 5, true}, {1, 5, false}};
    for (const auto& c : refused) {
        ClearSent();
        notes_.notes.clear();
        handle.CollectDeposit(clicked);
        Bank().FeePerUnit = c.fee;
        OnStoreAnswer(client_.Context(), c.ok, c.count);
        EXPECT_TRUE(Sent().empty()) << c.fee;
        EXPECT_EQ(Notes(), c.ok ? std::vector<ByteString>{"您的钱不够喔"} : std::vector<ByteString>{}) << c.fee;
        EXPECT_TRUE(handle.PendingDeposit.empty()) << c.fee;
    }

    // With the portable bank in use its item is used once, before the last run goes out.
    role_.Bag(3).Places[2].ItemId = static_cast<int16_t>(48012);
    Bank().PortableBank = 1;
    Bank().PortableBankIndex = 2;
    role_.Money = 100;
    Bank().FeePerUnit = 20;
    ClearSent();
    handle.CollectDeposit(clicked);
    OnStoreAnswer(client_.Context(), true, 5);
    const std::vector<ByteString> portable = Sent();
    ASSERT_EQ(portable.size(), 3u);
    EXPECT_EQ(portable[0].substr(0, 7), sent[0].substr(0, 7));
    EXPECT_NE(portable[1][0], '\x22');
    EXPECT_NE(portable[1].find(EcoLe(48012, 2)), std::string::npos);
    EXPECT_EQ(portable[2].substr(0, 9), sent[1].substr(0, 9));
}

TEST_F(BankAuctionTest, ALeftClickOnTheTakeOutListAsksOneUnitOfThatRecordBack) {
    TakeOutOneUnit(client_.Context(), 0);  // no visit: nothing
    EXPECT_TRUE(Sent().empty());
    TVy_BankHandle& handle = Bank().HandleOrNew();
    handle.Items = {{11001, 5, 2, 30}, {0, 0, 0, 0}, {40943, 1, 0, 20}};
    for (int32_t index : {-1, 1, 3}) TakeOutOneUnit(client_.Context(), index);
    EXPECT_TRUE(Sent().empty());
    TakeOutOneUnit(client_.Context(), 2);
    TakeOutOneUnit(client_.Context(), 0);
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].substr(0, 9), std::string("\x22\x01", 2) + EcoLe(40943, 2) + EcoLe(0, 2) + "\x14" + EcoLe(1, 2));
    EXPECT_EQ(sent[1].substr(0, 9), std::string("\x22\x01", 2) + EcoLe(11001, 2) + EcoLe(2, 2) + "\x1e" + EcoLe(1, 2));
}

TEST_F(BankAuctionTest, AuctionListFillsAChannelAndIgnoresBadChannels) {
    names_.names[77] = "Ann";
    Dispatch(55, EcoLe(1, 1));  // no auction open: ignored
    Auction().Handle = std::make_unique<TVy_SellsHandle>();
    const std::string main = EcoLe(11001, 2) + EcoLe(2, 2) + EcoLe(7, 1) + EcoLe(1, 1) + EcoLe(77, 4) + EcoLe(3, 1) +
                             EcoLe(5000, 4);
    const std::string extra = EcoLe(40943, 2) + EcoLe(0, 2) + EcoLe(1, 1) + EcoLe(0, 1);
    Auction().Handle->Channel(2).Extras[4].ItemId = 9;
    Dispatch(55, EcoLe(2, 1) + main + extra + extra);
    const TAuctionChannel& c = Auction().Handle->Channel(2);
    EXPECT_EQ(c.Main.ItemId, 11001);
    EXPECT_EQ(c.Main.Name, "剑");
    EXPECT_EQ(c.Holder, "Ann");
    EXPECT_EQ(c.State, 3);
    EXPECT_EQ(c.Price, 5000);
    EXPECT_EQ(c.Extras[1].Name, "腰包");
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(c.Extras[i].ItemId, 0) << i;

    Dispatch(55, EcoLe(5, 1) + main);
    for (int ch : {1, 3, 4}) EXPECT_EQ(Auction().Handle->Channel(ch).Main.ItemId, 0) << ch;

    Dispatch(58, EcoLe(88, 4) + EcoLe(2, 1) + EcoLe(6000, 4));
    EXPECT_EQ(c.Holder, "");  // the bidder is not in the player list
    EXPECT_EQ(c.Price, 6000);
    EXPECT_EQ(c.State, 0);

    Dispatch(60, EcoLe(2, 1) + EcoLe(4, 1));
    EXPECT_EQ(c.State, 4);
    Auction().CloseFlag = true;
    Dispatch(60, EcoLe(2, 1) + EcoLe(9, 1));
    EXPECT_EQ(c.State, 4);
}

// A cut record or a negative id, price or money ends the message where it stands: what
// was stored before stays. A result that carries its money unread still acts without it.
TEST_F(BankAuctionTest, CutOrNegativeAuctionRecordsKeepWhatWasStored) {
    names_.names[77] = "Ann";
    Auction().Handle = std::make_unique<TVy_SellsHandle>();
    const auto first = [](int holder, int price) {
        return EcoLe(11001, 2) + EcoLe(2, 2) + EcoLe(7, 1) + EcoLe(1, 1) + EcoLe(holder, 4) + EcoLe(3, 1) +
               EcoLe(price, 4);
    };
    const std::string extra = EcoLe(40943, 2) + EcoLe(0, 2) + EcoLe(1, 1) + EcoLe(0, 1);
    Dispatch(55, EcoLe(2, 1) + first(77, 5000) + extra);
    const TAuctionChannel& c = Auction().Handle->Channel(2);
    for (const std::string& bad : {EcoLe(2, 1) + first(77, -1), EcoLe(2, 1) + first(-5, 10),
                                   EcoLe(2, 1) + first(77, 10).substr(0, 9), EcoLe(2, 1) + first(77, 10) + extra + extra +
                                                                                extra + extra + extra + extra}) {
        Dispatch(55, bad);
        if (bad.size() > 40) break;  // the sixth queue record: the channel was refilled
        EXPECT_EQ(c.Main.ItemId, 11001);
        EXPECT_EQ(c.Holder, "Ann");
        EXPECT_EQ(c.Price, 5000);
        EXPECT_EQ(c.Extras[0].ItemId, 40943);
    }
    EXPECT_EQ(c.Price, 10);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(c.Extras[i].ItemId, 40943) << i;

    for (const std::string& bad : {EcoLe(-1, 4) + EcoLe(2, 1) + EcoLe(6000, 4), EcoLe(88, 4) + EcoLe(2, 1) + EcoLe(-6, 4)}) {
        Dispatch(58, bad);
        EXPECT_EQ(c.Holder, "Ann");
        EXPECT_EQ(c.Price, 10);
        EXPECT_EQ(c.State, 3);
    }

    // Every result carries its value at offset 8: cut before it, or negative, the record
    // does nothing (kind 2 gives no offer back, kind 9 sets no money).
    const struct {
        std::string payload;
        std::vector<ByteString> notes;
        int reserved;
    } results[] = {
        {AuctionResult(2, 2, 11001, 2, 0).substr(0, 8), {}, 2},
        {AuctionResult(2, 2, 11001, 1, -3), {}, 2},
        {AuctionResult(9, 2, 11001, 2, -3), {}, 2},
        {AuctionResult(9, 2, 11001, 2, 0).substr(0, 8), {}, 2},
    };
    for (const auto& res : results) {
        role_.Bag(1) = TRoleBag{};
        Carry(2, 21);
        role_.Money = 10;
        notes_.notes.clear();
        Dispatch(56, res.payload);
        EXPECT_EQ(Notes(), res.notes) << res.payload.size();
        EXPECT_EQ(role_.Money, 10u);
        EXPECT_EQ(role_.Bag(1).Count, 2);
        int reserved = 0;
        for (int i = 0; i < role_.Bag(1).Count; ++i) reserved += role_.Bag(1).Places[static_cast<size_t>(i)].State == 21;
        EXPECT_EQ(reserved, res.reserved) << res.payload.size();
    }
}

TEST_F(BankAuctionTest, AuctionResultsNoteMoneyAndOffers) {
    const struct {
        int result;
        ByteString note;
        uint32_t money;
        int carried;  // entries of the offered item left in the bags (two reserved before)
        int reserved;
    } cases[] = {
        {1, "您的剑已经列入第2拍卖频道", 10, 2, 2},
        {2, "该频道的拍卖物品已满", 10, 2, 0},
        {3, "您的钱不够喔", 10, 2, 0},
        {4, "您的剑已经拍卖成功", 700, 0, 0},
        {6, "拍卖失败您的物品将存放于镖局", 10, 0, 0},
        {7, "拍卖失败", 10, 0, 0},
        {8, "您的剑将在第2频道拍卖", 10, 2, 2},
        {9, "您已经成功买到剑", 700, 4, 2},
        {10, "您已经成功买到剑您的物品将存放于镖局", 700, 2, 2},
        {11, "您已经成功买到", 700, 2, 2},
    };
    for (const auto& c : cases) {
        role_.Bag(1) = TRoleBag{};
        Carry(2, 21);
        role_.Money = 10;
        notes_.notes.clear();
        Dispatch(56, AuctionResult(c.result, 2, 11001, 2, 700));
        EXPECT_EQ(Notes(), (std::vector<ByteString>{c.note})) << c.result;
        EXPECT_EQ(role_.Money, c.money) << c.result;
        EXPECT_EQ(role_.Bag(1).Count, c.carried) << c.result;
        int reserved = 0;
        for (int i = 0; i < role_.Bag(1).Count; ++i) reserved += role_.Bag(1).Places[static_cast<size_t>(i)].State == 21;
        EXPECT_EQ(reserved, c.reserved) << c.result;
    }
}

TEST_F(BankAuctionTest, FinalResultsCloseWhenAskedAndTheWaistPackComesBack) {
    Tqo_ItemForm bag;
    ScopedGlobal<Tqo_ItemForm*> bagScope{ItemForm(), &bag};
    bag.SetPackLayout(false);
    Dispatch(56, AuctionResult(5, 0, 11001, 1, 0));
    EXPECT_EQ(bag.Layout, 2);
    Auction().Handle = std::make_unique<TVy_SellsHandle>();
    Auction().CloseFlag = true;
    Dispatch(56, AuctionResult(5, 0, 40943, 1, 0));
    EXPECT_EQ(bag.Layout, 1);
    // The forced close already let the old state go: an auction opened again since then
    // stays open, and only the flag ends.
    EXPECT_NE(Auction().Handle, nullptr);
    EXPECT_FALSE(Auction().CloseFlag);

    // Without the close flag the state stays.
    Auction().Handle = std::make_unique<TVy_SellsHandle>();
    Dispatch(56, AuctionResult(7, 0, 11001, 1, 0));
    EXPECT_NE(Auction().Handle, nullptr);
}

}  // namespace
}  // namespace qc::test
