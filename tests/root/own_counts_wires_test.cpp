// The own character's counts and carrying limit as the windows that take items ask them,
// through the real composition root: the character record (code 29) and its attributes
// (code 123) fill the own character through the registry; the storage box's list (169/177)
// and the item-exchange window are reached by the player's clicks and the typed count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/growth/item_exchange.h"
#include "platform/surface.h"
#include "platform/vk.h"
#include "root/list_choice_fixture.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "windows/command_gates.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_textinputform.h"

namespace qc::test {
namespace {

constexpr uint16_t kCountHerb = 21001;   // weight 10
constexpr uint16_t kCountSalve = 30010;  // weight 50
constexpr uint16_t kCountStone = 21002;  // weight 101

struct HeldItem {
    uint16_t id;
    uint8_t durability;
};

// The character record of code 29 with its item list and an empty attribute block.
ByteString CharacterRecord(const std::vector<HeldItem>& items) {
    ByteString p = I32(kListOwnId) + U16(0) + U16(0) + U16(0) + U16(0);
    p += U16(static_cast<uint16_t>(items.size()));
    for (const HeldItem& i : items) p += U16(i.id) + U16(0) + B(i.durability);
    return p + ByteString(50, '\0') + ByteString(879, '\0');
}

// One attribute of code 123: the number and its flagged five-byte value.
ByteString Attribute(uint8_t number, int32_t value) { return B(number) + B(0) + I32(value); }

// A record of the storage box's contents (169/177): id, value word, slot flags, count.
ByteString BoxEntry(uint16_t id, uint16_t count) { return U16(id) + U16(0) + B(0) + U16(count); }

// One 47-byte exchange recipe of tab 1 without conditions: two herbs make one salve.
ByteString HerbRecipe(uint16_t id) {
    ByteString b = U16(id) + B(1) + ByteString(25, '\0');
    b += U16(kCountSalve) + B(1);
    b += U16(kCountHerb) + B(2) + ByteString(9, '\0');
    return b + I32(0);
}

class OwnCountsWires : public ListChoiceFixture {
protected:
    OwnCountsWires() : ListChoiceFixture(TestClient::Options{.ownState = true}) {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "dat");
        std::filesystem::create_directories(dir_.path() / "pic");
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", {{"yes001", OpaqueButtonFrames(48, 20)}}));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        items_.Add(kCountHerb, 44, "Herb").Weight = 10;
        items_.Add(kCountSalve, 44, "Salve").Weight = 50;
        items_.Add(kCountStone, 44, "Stone").Weight = 101;
        clickSettleFrames_ = 3;
    }
    ~OwnCountsWires() override {
        if (ItemExchangeWindow() != nullptr) MenuHandler()->CloseAndFreeLater(ItemExchangeWindow());
        ItemExchangeWindow() = nullptr;
        MenuHandler()->SetModal(false, nullptr);
        MenuHandler()->ProcessQueues();
    }
    // The own character as the server gives it: the items, strength (attribute 30) and
    // attribute 36; the carrying limit is 5 x strength + 3 x attribute 36.
    void FillOwnCharacter(const std::vector<HeldItem>& items, int32_t strength) {
        Server(29, CharacterRecord(items));
        Server(123, Attribute(30, strength) + Attribute(36, 0));
    }
    // A click with `button` on line `line` (0-based) of the shown list pop-up.
    void ClickLine(int32_t line, int32_t button) {
        TMav_Form& f = *Mav_Form();
        for (int32_t y = f.Top; y < f.Top + f.Height; ++y)
            for (int32_t x = f.Left; x < f.Left + f.Width; ++x)
                if (f.LineAt(x, y) == line) return ClickAt(x, y, button);
        ADD_FAILURE() << "no point of line " << line;
    }
    // The count typed into the shown number prompt, then Enter.
    void TypeCount(const std::string& digits) {
        ASSERT_TRUE(TextInputForm()->Visible);
        for (char ch : digits) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
        uint16_t enter = platform::VK_RETURN;
        MenuHandler()->KeyDown(enter, 0);
        for (int i = 0; i < 20; ++i) Frame();
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    // The mouse and keys routed as in the game stage.
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
};

// A take from the storage box is weighed against the limit the server's attributes give
// and the weight of what the character record holds (one herb: 10 of 5 x 20 = 100). A
// left click takes one piece: a herb fits, a stone (101) does not. A right click asks for
// a count: nine herbs fit exactly, ten do not. Strength raised by the server to 23 lets the
// stone through.
TEST_F(OwnCountsWires, TheStorageBoxWeighsATakeAgainstTheServersLimitAndRecord) {
    FillOwnCharacter({{kCountHerb, 0}}, 20);
    ASSERT_EQ(role_.GetCarriedWeight(), 10);
    ASSERT_EQ(role_.GetWeightLimit(), 100);
    Server(169, B({177, 1}) + BoxEntry(kCountStone, 1) + BoxEntry(kCountHerb, 20));
    ASSERT_TRUE(Mav_Form()->ListShown());
    ASSERT_EQ(Mav_Form()->ValueList1, (std::vector<int32_t>{kCountHerb, kCountStone}));
    Sent();
    const ByteString takeHerb = B({49, 120, 1}) + U16(kCountHerb) + U16(0) + B(0);
    const ByteString takeStone = B({49, 120, 1}) + U16(kCountStone) + U16(0) + B(0);

    ClickLine(0, 0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{});
    EXPECT_EQ(Sent(), std::vector<ByteString>{takeHerb + B(1)});
    ClickLine(1, 0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"空间或负重不足"});
    EXPECT_TRUE(Sent().empty());

    ClickLine(0, 1);
    TypeCount("10");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"空间或负重不足"});
    EXPECT_TRUE(Sent().empty());
    ClickLine(0, 1);
    TypeCount("9");
    EXPECT_EQ(Notes(), std::vector<ByteString>{});
    const std::vector<ByteString> counted = Sent();
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].substr(0, takeHerb.size()), takeHerb);

    Server(123, Attribute(30, 23));
    ClickLine(1, 0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{});
    EXPECT_EQ(Sent(), std::vector<ByteString>{takeStone + B(1)});
}

// The exchange counts what the record holds: four herbs of the recipe's standard variant
// make two salves, not three. The weight after the exchange (the herbs go, the salves come)
// is weighed against the server's limit: with 5 x 20 = 100 two salves fit (100), with
// 5 x 19 = 95 they do not. A fitting count sends one request per exchange.
TEST_F(OwnCountsWires, TheExchangeWindowCountsTheRecordsItemsAndWeighsTheResult) {
    std::ofstream(dir_.path() / "dat" / "Exchange.dat", std::ios::binary) << (U16(0) + U16(1) + HerbRecipe(0x0203));
    const std::vector<HeldItem> herbs(4, HeldItem{kCountHerb, 0});
    struct Case {
        const char* what;
        int32_t strength;
        const char* count;
        int32_t result;  // 0 done, 1 the recipe's needs not met, 2 room or weight
    };
    const Case cases[] = {
        {"two exchanges fit the limit", 20, "2", 0},
        {"three need six herbs", 20, "3", 1},
        {"two salves are too heavy", 19, "2", 2},
        {"one exchange", 19, "1", 0},
    };
    FillOwnCharacter(herbs, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Server(123, Attribute(30, c.strength));
        ASSERT_EQ(role_.CountItem(kCountHerb), 4);
        ExecuteCommand(client_.Context(), 8017);
        TItem_Exchange* w = ItemExchangeWindow();
        ASSERT_NE(w, nullptr);
        Frame();
        Sent();
        Notes();
        Click(*w->ExchangeButtons[0]);
        TypeCount(c.count);
        EXPECT_EQ(Notes(), std::vector<ByteString>{TItem_Exchange::kResultTexts[static_cast<size_t>(c.result)]});
        const size_t requests = c.result == 0 ? static_cast<size_t>(std::stoi(c.count)) : 0;
        EXPECT_EQ(Sent(), std::vector<ByteString>(requests, B({150, 15, 0x03, 0x02})));
        w->Close();
        MenuHandler()->ProcessQueues();
    }
}

}  // namespace
}  // namespace qc::test
