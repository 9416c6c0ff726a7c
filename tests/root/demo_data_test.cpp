// The demo data as the client reads it: the items that the demo's windows list (the storage
// boxes, the pet shark's feed and pills, names of the shortest and longest width a storage
// list keeps) are in the item table with icons of their own, and the lottery seller's
// question leads to the lottery's three NPC services; the shipyard screen finds every
// picture it loads, and the slot-machine ticket the demo hands out has its icon; every
// picture the caption step names is one of the menu pictures (a misspelt name would leave
// its button blank without a word).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/globals.h"
#include "demo_data.h"
#include "demo_items.h"
#include "demo_quiz.h"
#include "demo_scene.h"
#include "demo_sharks.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/tables/item_table.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "support/demo_copy.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

// The item table globals, given back when the test ends.
struct DemoItemTableSnapshot {
    std::unique_ptr<std::array<ItemRd, kItemTableSize>> items =
        std::make_unique<std::array<ItemRd, kItemTableSize>>(ItemTable());
    uint16_t count = ItemCount();
    std::unique_ptr<std::array<uint16_t, 65536>> index = std::make_unique<std::array<uint16_t, 65536>>(ItemIdIndex());
    ~DemoItemTableSnapshot() {
        ItemTable() = *items;
        ItemCount() = count;
        ItemIdIndex() = *index;
    }
};

class DemoData : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(WriteDemoCopy(dir_.path(), error)) << error;
        SetDataRoots(dir_.path() / "share", dir_.path() / "maina");
    }

    TempDir dir_;
    ScopedGlobal<std::string> data_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> client_{ClientRoot(), ClientRoot()};
};

TEST_F(DemoData, TheBoxesSharkItemsAndListedNamesAreBagItemsWithIconsOfTheirOwn) {
    DemoItemTableSnapshot snapshot;
    ASSERT_TRUE(LoadItemTable());
    FillItemIdIndex();
    Tqo_MrgFile icons("pic\\items.mrg");

    const struct {
        uint16_t id;
        const char* name;  // nullptr: any
    } want[] = {
        {37122, "小型置物箱"}, {37123, "大型置物箱"}, {37124, "特大型置物箱"},
        {54101, nullptr},      {54102, "属性重整丹"}, {54103, nullptr},
        {54104, nullptr},      {54105, nullptr},      {54106, "鲨鱼乾坤丹"},
        // The storage list's widths: a 4-byte name and the 20 bytes it keeps whole.
        {demo::kDemoGroundItemId, "馒头"}, {demo::kDemoLongNameItemId, "天山雪莲九转还魂金丹"},
    };
    std::set<uint16_t> pictures;
    for (const auto& w : want) {
        SCOPED_TRACE(w.id);
        const uint16_t index = ItemIndexOfId(w.id);
        ASSERT_NE(index, 0);
        const ItemRd& r = ItemTable()[index];
        EXPECT_EQ(r.Kind, 20);  // bag 3
        if (w.name != nullptr) {
            EXPECT_EQ(r.Name.Str(), ByteString(w.name));
        }
        ASSERT_NE(r.PictureNo, 0);
        char icon[16];
        std::snprintf(icon, sizeof icon, "bm%05u", static_cast<unsigned>(r.PictureNo));
        EXPECT_GE(icons.FindEntry(icon), 0) << icon;
        EXPECT_TRUE(pictures.insert(r.PictureNo).second) << "picture shared: " << icon;
    }
    EXPECT_EQ(ItemRecordOfId(demo::kDemoGroundItemId).Name.Str().size(), 4u);
    EXPECT_EQ(ItemRecordOfId(demo::kDemoLongNameItemId).Name.Str().size(), 20u);
}

TEST_F(DemoData, TheLotterySellersQuestionLeadsToTheLotterysThreeServices) {
    TRud_EventPack pack;
    ScopedGlobal<TRud_EventPack*> packGlobal(RudEventPack(), &pack);
    TRud_objArray objects;
    ASSERT_TRUE(objects.LoadMapObjects(0));

    const TRud_Object* seller = nullptr;
    for (const TRud_Object& o : objects.Items)
        if (o.Id >= 0 && o.Name == ByteString("彩票商")) seller = &o;
    ASSERT_NE(seller, nullptr);
    ASSERT_EQ(seller->Events.size(), 1u);
    const TRud_Event& touched = pack.Event(seller->Events[0]);
    ASSERT_EQ(touched.EffectIndices.size(), 1u);
    const TRud_Effect& question = pack.Effect(touched.EffectIndices[0]);
    EXPECT_EQ(question.Kind, 9);
    EXPECT_FALSE(pack.GetText(question.Param).empty());

    std::vector<ByteString> answers;
    std::vector<int32_t> services;
    for (const TAnswer& a : question.Answers) {
        answers.push_back(pack.GetText(a.TextId));
        if (a.EventIndex < 0) continue;
        const TRud_Event& chosen = pack.Event(a.EventIndex);
        // Run by the client alone, with no condition to meet.
        EXPECT_FALSE(chosen.Status);
        EXPECT_TRUE(chosen.ConditionIndices.empty());
        ASSERT_EQ(chosen.EffectIndices.size(), 1u);
        const TRud_Effect& service = pack.Effect(chosen.EffectIndices[0]);
        EXPECT_EQ(service.Kind, 19);
        services.push_back(service.Param);
    }
    EXPECT_EQ(answers, (std::vector<ByteString>{"购买彩票", "乐透兑奖", "选择拉霸奖项", "离开"}));
    EXPECT_EQ(services, (std::vector<int32_t>{99, 100, 160}));
}

// The building screen's own pictures and the parts the demo builds and stocks: none may be
// missing, or the screen shows black where the shipyard should be. The ticket of the demo's
// slot-machine spin shows in the bag with an icon of its own.
TEST_F(DemoData, TheShipyardScreenFindsItsPicturesAndTheSlotTicketItsIcon) {
    Tqo_MrgFile shipyard("pic\\MavBoat.mrg");
    for (const char* key : {"bsea001", "bname", "Empty", "bcomp1", "B070", "P001", "P002", "P003", "P004", "B011", "B020"})
        EXPECT_GE(shipyard.FindEntry(key), 0) << key;

    DemoItemTableSnapshot snapshot;
    ASSERT_TRUE(LoadItemTable());
    FillItemIdIndex();
    const ItemRd& ticket = ItemRecordOfId(demo::DemoQuiz::kTicket);
    EXPECT_EQ(ticket.Name.Str(), ByteString("欢乐拉霸券"));
    ASSERT_NE(ticket.PictureNo, 0);
    char icon[16];
    std::snprintf(icon, sizeof icon, "bm%05u", static_cast<unsigned>(ticket.PictureNo));
    EXPECT_GE(Tqo_MrgFile("pic\\items.mrg").FindEntry(icon), 0) << icon;
}

TEST(DemoCaptions, EveryCaptionedPictureIsAMenuPicture) {
    std::set<std::string> menu;
    for (const ArchiveEntry& e : demo::MenuArchiveEntries()) menu.insert(e.name);
    const std::vector<std::string> captioned = demo::CaptionedPictureNames();
    ASSERT_FALSE(captioned.empty());
    for (const std::string& name : captioned) EXPECT_EQ(menu.count(name), 1u) << name;
    // The war screen's command and learning buttons are among them.
    for (const char* name : {"Dota50", "Dota114", "Dota53", "Dota51", "Dota52", "Dota113"})
        EXPECT_NE(std::find(captioned.begin(), captioned.end(), name), captioned.end()) << name;
}

}  // namespace
}  // namespace qc::test
