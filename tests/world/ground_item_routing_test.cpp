// Ground items and remains as mouse targets: the press takes one onto the cursor, the
// release over the own avatar asks the server for it when the own character can carry it.
#include "world/ground_item_routing.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "engine/picture/plain_pic.h"
#include "platform/surface.h"
#include "support/coded_font.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/ground_items.h"
#include "world/qo_role.h"
#include "world/world_module.h"
#include "world_fixture.h"

namespace qc::test {
namespace {

// Writes the low `width` bytes of `v`, lowest byte first, as the expected messages below need
// them: 3001 (0x0BB9) at width 2 gives B9 0B. The cast to unsigned comes before the shift, so
// negative values give their two's complement bytes. `width` must stay at 8 or below, since a
// shift by 64 bits is undefined.
std::string PickUpLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// Runs the press and release routines against members of the fixture instead of a running client.
// The constructor puts one known item into the global item tables, the scopes at the end point the
// game's globals at this object's members, and Drag plays one mouse gesture whose messages Sent
// returns.
class GroundItemRoutingTest : public WorldTest {
protected:
    GroundItemRoutingTest() {
        context.messageLog.Set(&log);
        // Both global entries are saved before either is overwritten. The id index leads from an
        // item id to its row in the table, so the two must be set together and put back together.
        savedIndex_ = ItemIdIndex()[kItem];
        savedRecord_ = ItemTable()[kIndex];
        ItemTable()[kIndex] = ItemRd{};
        ItemTable()[kIndex].Id = kItem;
        ItemTable()[kIndex].Name.Set("馒头");
        ItemIdIndex()[kItem] = kIndex;
        avatar = &MakeOwn(4321, 1, 300, 300);
        // The role carries the same id as the avatar made above, so both stand for one own
        // character.
        role.SetCharacterId(4321);
        role.Attr30 = 10;  // carries 50
    }
    // The tables outlive the fixture, so the saved row and index entry go back here, while the
    // members that hold them still exist.
    ~GroundItemRoutingTest() override {
        ItemIdIndex()[kItem] = savedIndex_;
        ItemTable()[kIndex] = savedRecord_;
    }
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    // Press on `object`, then release over the own avatar's figure or elsewhere.
    void Drag(Tqo_Element* object, bool overOwnAvatar) {
        PressGroundObject(object);
        // No mouse pass runs in these tests, so the hovered object is set by hand. Null stands for
        // a release over nothing.
        handler.Hovered = overOwnAvatar ? &OwnAvatarHitTarget() : nullptr;
        // A refused press leaves the cursor empty, and then no release follows. A message sent in
        // such a case can only come from the press itself.
        if (cursor.Holding && cursor.CarriedObject) ReleaseGroundObject();
    }

    static constexpr uint16_t kItem = 3001;
    static constexpr uint16_t kIndex = 29600;
    uint16_t savedIndex_ = 0;
    ItemRd savedRecord_;
    NoteRecorder log;
    Tqo_Man* avatar = nullptr;
    Tqo_Role role;
    Tqo_GdItemManager ground;
    Tqo_BodyManager remains;
    Tqo_Cursor cursor;
    Tqo_MenuHandler handler;
    // These scopes are declared after the objects they point to. Members are destroyed in reverse
    // order, so each global gets its former value back before its object goes.
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    ScopedGlobal<Tqo_GdItemManager*> groundScope{GdItemManager(), &ground};
    ScopedGlobal<Tqo_BodyManager*> remainsScope{BodyManager(), &remains};
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    SentCapture capture;
};

TEST_F(GroundItemRoutingTest, ADraggedItemIsAskedForOnlyOverTheOwnAvatarWithinTheWeightLimit) {
    struct Case {
        const char* name;
        uint8_t weight;
        int16_t stun;
        bool overOwn;
        bool sent;
        uint8_t stateAfter;
        const char* note;
    };
    // The weight limit is inclusive: with nothing carried and a limit of 50, weight 50 is asked
    // for and 51 is refused. The stunned case has weight 5, so only the stun can stop it.
    const Case cases[] = {
        {"over the avatar", 50, 0, true, true, ground_state::kPickUpPending, nullptr},
        {"elsewhere", 5, 0, false, false, ground_state::kLying, nullptr},
        {"too heavy", 51, 0, true, false, ground_state::kLying, "负重不足"},
        {"stunned", 5, 31, true, false, ground_state::kLying, "昏迷中......"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture.Clear();
        log.notes.clear();
        ItemTable()[kIndex].Weight = c.weight;
        // The role is shared by all cases, so the slot is written each time. The zero of the other
        // cases keeps a stun from carrying over.
        role.StatusSlots[9] = c.stun;
        // The coordinates have four different bytes, so a swapped byte order or swapped axes would
        // show in the message: 0x0102 goes out as 02 01, 0x0304 as 04 03.
        const int32_t place = ground.AddItem({kItem, 7, 3}, 0x0102, 0x0304);
        Tqo_GroundItem* item = ground.At(place);
        Drag(item, c.overOwn);
        EXPECT_FALSE(cursor.Holding);
        EXPECT_EQ(cursor.CarriedObject, nullptr);
        EXPECT_EQ(item->OnCursor, 0);
        EXPECT_EQ(item->State, c.stateAfter);
        const std::vector<ByteString> sent = Sent();
        if (c.sent) {
            // This check has to be fatal, because the next ones index `sent[0]`, which an empty
            // vector does not have.
            ASSERT_EQ(sent.size(), 1u);
            // x, y, durability (the item byte), item id, variant, then the check byte.
            EXPECT_EQ(sent[0].substr(0, 10), "\x0f\x02\x01\x04\x03\x03" + PickUpLe(kItem, 2) + PickUpLe(7, 2));
            EXPECT_EQ(sent[0].size(), 11u);
            EXPECT_EQ(role.Attr50, 0);  // the carried weight at the test
        } else {
            EXPECT_TRUE(sent.empty());
        }
        if (c.note) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
        }
        else EXPECT_TRUE(log.notes.empty());
        ground.RemoveAt(place);
    }
}

// An inventory link that counts the switches to the waist-pack layout.
struct PackLayoutCount : RoleInventoryLink {
    explicit PackLayoutCount(int& n) : count(n) {}
    // Only calls that ask for the pack layout count; a call with false leaves the number as it is.
    void ArrangePackLayout(bool withPack) override { count += withPack ? 1 : 0; }
    // A reference to the test's own variable, because the link itself is handed over as a
    // unique_ptr and the test keeps no handle to it.
    int& count;
};

TEST_F(GroundItemRoutingTest, TheWaistPackTakesTheInventoryLayoutBeforeTheWeightTest) {
    constexpr uint16_t kPack = 40943;
    ItemTableScope items(29601);
    items.Add(kPack, 18, "腰包");
    int layouts = 0;
    context.AddModule<WorldModule>().SetInventory(std::make_unique<PackLayoutCount>(layouts));
    struct Case {
        const char* name;
        uint8_t weight;
        int layouts;
        size_t sent;
    };
    // Carried 50 of 100: a pack of weight 51 is refused, the layout switched all the same.
    for (const Case& c : {Case{"too heavy", 51, 1, 0}, Case{"carried", 50, 1, 1}}) {
        SCOPED_TRACE(c.name);
        capture.Clear();
        log.notes.clear();
        // Starts again from zero, so that the expected 1 means one switch in this case, not a
        // running total.
        layouts = 0;
        ItemRecordOfId(kPack).Weight = c.weight;
        const int32_t place = ground.AddItem({kPack, 0, 3}, 100, 100);
        Drag(ground.At(place), true);
        EXPECT_EQ(layouts, c.layouts);
        EXPECT_EQ(Sent().size(), c.sent);
        ground.RemoveAt(place);
    }
}

// A ground-name switch that the test sets.
struct NameSwitch final : GroundNameLink {
    explicit NameSwitch(bool& flag) : on(flag) {}
    bool NamesShown() override { return on; }
    // Refers to the test's flag, so a change to it after the link is handed over takes effect at
    // the next draw.
    bool& on;
};

TEST_F(GroundItemRoutingTest, TheBarsSwitchNamesEveryItemOnTheGroundAndSilencesTheHoverLabel) {
    InitGbBig5Tables();
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    struct {
        bool on = false;
    } bar;
    context.AddModule<WorldModule>().SetGroundNames(std::make_unique<NameSwitch>(bar.on));
    // "馒头" (4 bytes) of the item at (100, 100) with the camera at (10, 20): its name's box
    // is (78, 72) to (110, 87).
    const int32_t place = ground.AddItem({kItem, 1, 0}, 100, 100);
    // Counts pure red pixels (0xF800 in RGB565), the colour of the ground names. The columns run 8
    // pixels past the name's box, to 117.
    auto redPixels = [](const Tqo_PlainPic& pic) {
        int n = 0;
        for (int y = 72; y < 87; ++y)
            for (int x = 78; x < 118; ++x) n += pic.PixelAt(x, y) == 0xF800;
        return n;
    };
    struct Case {
        const char* name;
        bool on;
        int32_t mode;
        uint16_t map;
        bool named;
    };
    // Map 6461 loses the names in mode 6 but keeps them in mode 0, so neither the map nor the mode
    // decides alone. Mode 3 shows none even on map 1.
    const Case cases[] = {
        {"tile map", true, 0, 1, true},          {"scene map", true, 1, 1, true},
        {"house view", true, 8, 1, true},        {"one-look map, scene mode", true, 6, 6461, false},
        {"one-look map, tile map", true, 0, 6461, true}, {"other mode", true, 3, 1, false},
        {"switch off", false, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.on = c.on;
        avatar->MapId = c.map;
        Tqo_PlainPic pic;
        pic.SetSize(200, 200);
        // Keeps the mouse off the name's box, so drawing a name must not by itself make the item a
        // hover candidate.
        handler.MouseX = -100;
        handler.HoverCandidate = nullptr;
        ground.DrawItem(place, 10, 20, c.mode, pic);
        EXPECT_EQ(redPixels(pic) > 0, c.named);
        EXPECT_EQ(handler.HoverCandidate, nullptr);
    }
    // The box is 8 pixels a byte wide and 15 high, its right and bottom edges outside; the
    // name stays at the ground place while the item rides on the cursor.
    bar.on = true;
    avatar->MapId = 1;
    ground.At(place)->OnCursor = 1;
    // The box is 4 * 8 = 32 wide and 15 high from (78, 72), so (109, 86) is its last pixel inside.
    // The three misses lie one pixel past the right, bottom and left edges.
    for (auto [x, y, hit] : {std::tuple{78, 72, true}, {109, 86, true}, {110, 80, false}, {90, 87, false}, {77, 80, false}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        Tqo_PlainPic pic;
        pic.SetSize(200, 200);
        handler.MouseX = x;
        handler.MouseY = y;
        handler.HoverCandidate = nullptr;
        ground.DrawItem(place, 10, 20, 0, pic);
        EXPECT_GT(redPixels(pic), 0);
        EXPECT_EQ(handler.HoverCandidate == ground.At(place), hit);
    }
    ground.At(place)->OnCursor = 0;
    // The hovered item's own label (green, centred) shows only while the switch is off.
    for (bool on : {false, true}) {
        bar.on = on;
        platform::Surface screen(200, 200);
        screen.Fill(0);
        ground.At(place)->DrawLabel(10, 20, screen);
        // The item's screen point is (100 - 10, 100 - 20) = (90, 80). Half of the 32 pixel text to
        // the left gives x = 74, and 8 pixels up gives y = 72.
        EXPECT_EQ(TextShownAt(screen, 100 - 10 - 16, 100 - 8 - 20, "馒头", 0x07E0), !on) << on;
    }
    // Reached even when checks fail, because this test uses only EXPECT. An ASSERT above would
    // return before this call.
    FreeFontFiles();
}

TEST_F(GroundItemRoutingTest, ItemsAskedForOrOfAWorldObjectNeverGoOntoTheCursor) {
    const int32_t pending = ground.AddItem({kItem, 1, 0}, 10, 10);
    ground.At(pending)->State = ground_state::kPickUpPending;
    // The return value says that the press was dealt with, not that something was taken: it is
    // true here while the cursor stays empty.
    EXPECT_TRUE(PressGroundObject(ground.At(pending)));
    EXPECT_FALSE(cursor.Holding);

    // A world object's item (owner 900, slot 2) is asked of the server instead.
    const int32_t stall = ground.AddOwnedItem({kItem, 1, 0}, 20, 20, 900, 22);
    EXPECT_TRUE(PressGroundObject(ground.At(stall)));
    EXPECT_FALSE(cursor.Holding);
    // The count covers the whole test so far, so it also shows that the press on the pending item
    // sent nothing.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 7), "\xa0\x2f" + PickUpLe(900, 4) + "\x02");

    // Anything that is not held by the tables is left to the other world objects.
    Tqo_GroundItem loose;
    // The object has the right type but lies in no table, so being held by a manager decides, not
    // the type.
    EXPECT_FALSE(PressGroundObject(&loose));
    EXPECT_FALSE(PressGroundObject(&OwnAvatarHitTarget()));
}

TEST_F(GroundItemRoutingTest, AnItemTakenByOthersWhileCarriedLeavesNoTraceInTheCursorOrTheHover) {
    const int32_t place = ground.AddItem({kItem, 1, 0}, 10, 10);
    Tqo_GroundItem* item = ground.At(place);
    // Both hover pointers are set to the item, so that its removal has to clear each of them; one
    // left over would point at an item no longer on the ground.
    handler.Hovered = item;
    handler.PrevHovered = item;
    ASSERT_TRUE(PressGroundObject(item));
    ASSERT_EQ(cursor.CarriedObject, item);
    ground.RemoveTaken({kItem, 1, 0}, 10, 10);
    EXPECT_EQ(cursor.CarriedObject, nullptr);
    EXPECT_FALSE(cursor.Holding);
    EXPECT_EQ(handler.Hovered, nullptr);
    EXPECT_EQ(handler.PrevHovered, nullptr);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"物品已被别人捡走"});
    // With the cursor already emptied by the removal, a later mouse release finds nothing to drop
    // and reports false.
    EXPECT_FALSE(ReleaseGroundObject());
}

TEST_F(GroundItemRoutingTest, RemainsDroppedOnTheOwnAvatarAreAskedForAndElsewhereStay) {
    const int32_t place = remains.AddRemains(55, 40937, 9, 0x0201, 0x0403);
    Tqo_Body* body = remains.At(place);
    // The release elsewhere must leave the bundle in state 0, or the second drag of the same
    // bundle could not pick it up.
    Drag(body, false);
    EXPECT_EQ(body->State, 0);
    EXPECT_TRUE(Sent().empty());
    Drag(body, true);
    EXPECT_EQ(body->State, 1);
    ASSERT_EQ(Sent().size(), 1u);
    // Remains use the same layout as items, with 0 in the item byte. That zero is built as a
    // string of length 1, because a zero byte inside a plain literal would end the string there.
    EXPECT_EQ(Sent()[0].substr(0, 10), "\x0f\x01\x02\x03\x04" + std::string(1, '\0') + PickUpLe(40937, 2) + PickUpLe(9, 2));
    // Being picked up, the bundle is not taken again.
    EXPECT_TRUE(PressGroundObject(body));
    EXPECT_FALSE(cursor.Holding);
}

}  // namespace
}  // namespace qc::test
