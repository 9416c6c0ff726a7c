// The sea headquarters' layout editor: placement rules on land and water, footprints in
// the occupancy matrix, refunds on removal, the two sluice gates, the layout sent (166/1
// or 166/3), and the gates' masks on the ships' sea grid.
#include <gtest/gtest.h>

#include <string>

#include "features/sea/hoj_inquiredepot.h"
#include "features/sea/hoj_seazoneedit.h"
#include "features/sea/sea_build.h"
#include "features/sea/sea_zone.h"
#include "engine/picture/plain_pic.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "sea_fixture.h"
#include "support/tile_map_writer.h"
#include "world/qo_mapctrl.h"

namespace qc::test {
namespace {

std::string EditLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string EditRecord(uint8_t kind, uint16_t x, uint16_t y, int32_t durability) {
    return std::string(1, static_cast<char>(kind)) + EditLe(x, 2) + EditLe(y, 2) + EditLe(durability, 4);
}

// Map 9857's size (267 x 198 cells); its sub-cells left of map x 4800 are water.
TileMap ZoneEditMap() {
    TileMap map(267, 198);
    for (int u = 0; u < 300; ++u)
        for (int v = 0; v < 594; ++v) map.Block(u, v);
    return map;
}

class SeaZoneEditTest : public SeaFixture {
protected:
    SeaZoneEditTest() {
        EXPECT_TRUE(ground_.ApplyGroundEntry(TileMapEntry(ZoneEditMap()), "9857", SeaGrid({})));
        SeaBuildKits() = {3, 3, 2, 3, 3};
    }
    ~SeaZoneEditTest() override {
        if (SeaZoneEdit()) CloseSeaZoneEdit();
        SeaZone() = SeaZoneState{};
    }
    void Zone(uint8_t code, int sub, const std::string& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), code, std::string(1, static_cast<char>(sub)) + rest);
    }
    // Opens the editor on a layout; the camera stands at the map's origin.
    THoj_SeaZoneEdit& Open(const std::string& records, int count) {
        Zone(194, 1, EditLe(count, 2) + records);
        Zone(194, 3, std::string("\x01", 1));
        camera_.CameraLeft = camera_.CameraTop = 0;
        return *SeaZoneEdit();
    }
    // Chooses a facility and presses the map at (x, y) (camera at 0, 0).
    void PlaceAt(THoj_SeaZoneEdit& e, uint8_t mode, int32_t x, int32_t y) {
        e.PlaceMode = mode;
        e.Placing = true;
        e.MouseDown(x, y);
    }
    ByteString LastNote() const { return log_.notes.empty() ? ByteString() : log_.notes.back(); }

    TRud_Draw ground_;
    ScopedGlobal<TRud_Draw*> groundScope_{RudDraw(), &ground_};
    Tqo_MapCtrl camera_;
    ScopedGlobal<Tqo_MapCtrl*> cameraScope_{MapCtrl(), &camera_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope_{SceneCtrl(), &scene_};
};

TEST_F(SeaZoneEditTest, PlacementRulesRefuseWithTheirNotes) {
    THoj_SeaZoneEdit& e = Open("", 0);
    EXPECT_EQ(scene_.SceneMode, 12);
    struct Case {
        uint8_t mode;
        int32_t x, y;
        const char* note;
    };
    for (const Case& c : {Case{5, 3000, 2000, "该设施只能建设于陆地"},    // battery on water
                          Case{5, 4816, 2000, "该设施只能建设于陆地"},    // lower rows over the water
                          Case{2, 6000, 2000, "该设施只能建设于海洋"},    // mine on land
                          Case{2, 11281, 2000, "安全区域无法布置"},        // beyond the safe bounds
                          Case{2, 3000, 199, "安全区域无法布置"},
                          Case{2, 6300, 4500, "安全区域无法布置"},        // the harbour
                          Case{2, 5500, 5600, "安全区域无法布置"}}) {     // gate A's surroundings
        log_.notes.clear();
        PlaceAt(e, c.mode, c.x, c.y);
        EXPECT_EQ(LastNote(), ByteString(c.note)) << int(c.mode) << " " << c.x << "," << c.y;
        EXPECT_TRUE(e.Elements().empty());
        EXPECT_EQ(e.Refusal, 0);
    }
    // A battery whose empty upper rows hang over the water stands on land.
    PlaceAt(e, 5, 4880, 2000);
    ASSERT_EQ(e.Elements().size(), 1u);
    EXPECT_EQ(SeaBuildKits()[1], 2);
    EXPECT_FALSE(e.Placing);
    EXPECT_EQ(e.PlaceMode, 0);

    // A fort on land; a mine touching it is refused with one of the two size notes.
    PlaceAt(e, 4, 6000, 3000);
    ASSERT_EQ(e.Elements().size(), 2u);
    const THoj_SZ_Element& fort = *e.Elements()[1];
    EXPECT_EQ(fort.Right, 6144);
    EXPECT_EQ(fort.Bottom, 3088);  // from y rounded down to 2992
    EXPECT_TRUE(e.Occupied(fort.Left / 16 + 2, fort.Top / 16 + 7));
    EXPECT_FALSE(e.Occupied(fort.Left / 16, fort.Top / 16));
    PlaceAt(e, 4, 6000, 3100);
    const ByteString note = LastNote();
    EXPECT_TRUE(note == ByteString("这个地方太小了") || note == ByteString("别逆天! 尺寸不合啦!")) << note;
    EXPECT_EQ(e.Elements().size(), 2u);
    // Mines on the water; the list stays ordered by bottom.
    PlaceAt(e, 3, 3000, 2000);
    PlaceAt(e, 2, 3000, 1000);
    ASSERT_EQ(e.Elements().size(), 4u);
    for (size_t i = 1; i < e.Elements().size(); ++i)
        EXPECT_LE(e.Elements()[i - 1]->Bottom, e.Elements()[i]->Bottom);
}

TEST_F(SeaZoneEditTest, RemovalRefundsOnlyUndamagedFacilitiesAndTheLayoutIsSent) {
    // A loaded fort at full durability and a damaged battery; a gate so close to the
    // edge that part of its footprint lies outside the matrix.
    THoj_SeaZoneEdit& e = Open(EditRecord(30, 6000, 3000, 5000) + EditRecord(40, 7000, 3000, 1500) +
                                   EditRecord(20, 100, 300, 10000),
                               3);
    ASSERT_EQ(e.Elements().size(), 3u);
    EXPECT_TRUE(e.Occupied(0, 10));
    EXPECT_EQ(e.Elements()[0]->Sprite, 41201);

    // Looking only: 166/3.
    e.SendLayout("");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({166, 3})});
    ClearSent();

    e.Edit = THoj_SeaZoneEdit::kRemove;
    e.Hovered = 1;  // the damaged battery
    e.MouseDown(0, 0);
    EXPECT_EQ(SeaBuildKits()[1], 3);
    e.Hovered = 0;  // the undamaged fort
    e.MouseDown(0, 0);
    EXPECT_EQ(SeaBuildKits()[0], 4);
    ASSERT_EQ(e.Elements().size(), 1u);
    const int32_t fortLeft = (6000 - 144) / 16, fortTop = (3000 - 192) / 16;
    EXPECT_FALSE(e.Occupied(fortLeft + 2, fortTop + 7));

    const std::string kits = EditLe(49053, 2) + EditLe(0, 2) + "\xC8" + EditLe(4, 2);
    e.SendLayout(kits);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({166, 1}) + EditLe(1, 2) + EditRecord(20, 100, 300, 10000) + kits});
}

TEST_F(SeaZoneEditTest, GateAnswersPlaceBThenAThenRepairTheDamagedOne) {
    THoj_SeaZoneEdit& e = Open("", 0);
    struct Step {
        size_t count;
        int32_t lastBottom;
        const char* note;
    };
    for (const Step& s : {Step{1, 6160, ""}, Step{2, 6160, ""}, Step{2, 6160, "不需新增或修复水闸门"}}) {
        log_.notes.clear();
        e.PlaceMode = 6;
        e.GateAnswered(true);
        EXPECT_EQ(e.Elements().size(), s.count);
        EXPECT_EQ(e.Elements().back()->Bottom, s.lastBottom);
        EXPECT_EQ(LastNote(), ByteString(s.note));
        EXPECT_EQ(e.PlaceMode, 0);
        EXPECT_EQ(e.Edit, THoj_SeaZoneEdit::kAdd);
    }
    EXPECT_EQ(e.Elements()[0]->Right, 5632);
    EXPECT_EQ(SeaBuildKits()[2], 0);
    // A damaged gate A is removed (no refund) and placed again at full durability.
    const_cast<THoj_SZ_Element&>(*e.Elements()[0]).Durability = 300;
    e.PlaceMode = 6;
    e.GateAnswered(true);
    ASSERT_EQ(e.Elements().size(), 2u);
    EXPECT_EQ(e.Elements()[0]->Durability, 10000);
    EXPECT_EQ(SeaBuildKits()[2], -1);
    // Without ok nothing is placed.
    e.GateAnswered(false);
    EXPECT_EQ(e.Elements().size(), 2u);
}

TEST_F(SeaZoneEditTest, ArrowKeysMoveTheCameraWithinTheMap) {
    THoj_SeaZoneEdit& e = Open("", 0);
    e.ScrollUp();
    e.ScrollLeft();
    EXPECT_EQ(camera_.CameraTop, 0);
    EXPECT_EQ(camera_.CameraLeft, 0);
    camera_.CameraTop = 8980;
    camera_.CameraLeft = 12000;
    e.ScrollDown();
    e.ScrollRight();
    EXPECT_EQ(camera_.CameraTop, 8991);
    EXPECT_EQ(camera_.CameraLeft, 12016);
    e.SetCursorPoint(-5, 7);
    EXPECT_EQ(e.CursorX, 0);
    EXPECT_EQ(e.CursorY, 7);
    CloseSeaZoneEdit();
    EXPECT_EQ(scene_.SceneMode, 1);
    EXPECT_EQ(SeaZoneEdit(), nullptr);
}

TEST_F(SeaZoneEditTest, GateStatesLayTheirMasksOnTheSeaGrid) {
    // Gate 1's origin cell is (105, 109): row 4 shows the three masks apart.
    struct Case {
        int state;
        std::vector<int> blocked;  // columns of row 4
    };
    for (const Case& c : {Case{0, {0, 1, 2}}, Case{1, {0, 1, 2, 3, 4, 5, 6}}, Case{2, {0, 1, 2, 3, 4, 10, 11}}}) {
        SetGateState(c.state, 5344, 5584);
        std::vector<int> got;
        for (int col = 0; col < 12; ++col)
            if (ground_.IsSeaCell((105 + col) * 48, (109 + 4) * 48)) got.push_back(col);
        EXPECT_EQ(got, c.blocked) << c.state;
        EXPECT_FALSE(ground_.IsSeaCell(105 * 48, (109 + 10) * 48));
    }
    // A loaded gate follows the own ship's side; its destruction leaves the posts.
    TMav_BoatManager& m = EnsureBoatManager();
    Zone(194, 1, EditLe(1, 2) + EditRecord(20, 5344, 5584, 10000));
    Zone(188, 86, EditLe(7, 4) + std::string(1, 0));
    EXPECT_TRUE(ground_.IsSeaCell(115 * 48, 113 * 48));  // open: column 10 of row 4
    Zone(188, 84, EditLe(1, 2) + EditLe(0, 4));
    EXPECT_FALSE(ground_.IsSeaCell(115 * 48, 113 * 48));
    EXPECT_TRUE(ground_.IsSeaCell(106 * 48, 110 * 48));  // posts: column 1 of row 1
    EXPECT_EQ(m.SeaZoneObjects().Count(), 1);
    // The object's frames step every 250 ms and wrap after 7.
    TZil_SeaZoneEqu& gate = *SeaZoneObject(1);
    gate.Update(250);
    EXPECT_EQ(gate.Frame, 0);
    for (uint32_t t = 1; t <= 8; ++t) gate.Update(251 * t);
    EXPECT_EQ(gate.Frame, 0);
    gate.Update(251 * 9);
    EXPECT_EQ(gate.Frame, 1);
}

TEST_F(SeaZoneEditTest, BuildingWindowChoosesFacilitiesByKitsAndEndsTheEditing) {
    // 194/2: kits by id; unknown ids are ignored.
    auto kit = [](int id, int count) { return EditLe(id, 2) + EditLe(0, 3) + EditLe(count, 2); };
    Zone(194, 2, kit(49053, 5) + kit(49057, 0) + kit(12345, 9) + kit(49055, 1));
    EXPECT_EQ(SeaBuildKits(), (std::array<int32_t, 5>{5, 3, 1, 3, 0}));
    THoj_SeaZoneEdit& e = Open("", 0);
    ASSERT_NE(SeaBuild(), nullptr);
    TSea_Build& w = *SeaBuild();
    EXPECT_TRUE(w.Visible);

    // Line 4 (small mine) has no kit left; line 0 (fort) chooses mode 4 and hides the window.
    w.MouseDown(0, w.Left + 41, w.Top + 45 + 25 * 4 + 2);
    EXPECT_EQ(LastNote(), ByteString("装置不足"));
    EXPECT_EQ(e.PlaceMode, 0);
    EXPECT_FALSE(e.Placing);
    w.MouseDown(0, w.Left + 41, w.Top + 46);
    EXPECT_EQ(e.PlaceMode, 4);
    EXPECT_TRUE(e.Placing);
    EXPECT_FALSE(w.Visible);
    // A right click cancels the choice; the second page holds nothing to choose.
    w.RightMouseDown(0, 0, 0);
    EXPECT_EQ(e.PlaceMode, 0);
    EXPECT_EQ(w.Selected, -1);
    w.ScrollPage(1);
    EXPECT_EQ(w.LineAt(w.Left + 41, w.Top + 46), -1);
    w.ScrollPage(0);

    // A placed fort makes OK send the layout with the five kit records.
    e.PlaceMode = 4;
    e.Placing = true;
    e.MouseDown(6000, 3000);
    ASSERT_EQ(e.Elements().size(), 1u);
    EXPECT_TRUE(w.Visible);
    w.Ok();
    ASSERT_EQ(Sent().size(), 1u);
    const ByteString sent = Sent()[0];
    EXPECT_EQ(sent.substr(0, 4), B({166, 1, 1, 0}));
    EXPECT_EQ(sent.substr(4 + 9), B({0x9D, 0xBF, 0, 0, 200, 4, 0, 0x9E, 0xBF, 0, 0, 200, 3, 0, 0x9F, 0xBF, 0, 0, 200, 1,
                                     0, 0xA0, 0xBF, 0, 0, 200, 3, 0, 0xA1, 0xBF, 0, 0, 200, 0, 0}));
    EXPECT_EQ(SeaZoneEdit(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 1);

    // Cancel sends 166/3 and closes both.
    ClearSent();
    Open("", 0);
    SeaBuild()->Cancel();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({166, 3})});
    EXPECT_EQ(SeaZoneEdit(), nullptr);
}

// The sea battle's switch (182/20 byte 1) ends an editing in progress as a cancel does
// (166/3, editor and window closed); a layout opened while the flag is set ends at its
// first drawing in scene mode 12; a cleared flag leaves the editing alone.
TEST_F(SeaZoneEditTest, TheSeaBattleSwitchEndsTheEditingWithACancel) {
    Zone(182, 20, std::string("\x01", 1));
    EXPECT_TRUE(Sent().empty());  // no window: nothing to end
    Open("", 0);
    ASSERT_NE(SeaBuild(), nullptr);
    Tqo_PlainPic view;
    client_.Context().Sea().DrawSeaZoneEditor(view);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({166, 3})});
    EXPECT_EQ(SeaZoneEdit(), nullptr);
    EXPECT_EQ(SeaBuild(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 1);

    ClearSent();
    Zone(182, 20, std::string("\x00", 1));
    Open("", 0);
    client_.Context().Sea().DrawSeaZoneEditor(view);
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(SeaZoneEdit(), nullptr);
    EXPECT_EQ(scene_.SceneMode, 12);
    Zone(182, 20, std::string("\x01", 1));
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({166, 3})});
    EXPECT_EQ(SeaZoneEdit(), nullptr);
    EXPECT_EQ(SeaBuild(), nullptr);
    Zone(182, 20, std::string("\x00", 1));
}

TEST_F(SeaZoneEditTest, DepotWindowAddsPlacedDefencesToTheRemainingOnes) {
    OpenInquireDepotForm(EditLe(3, 2) + EditRecord(30, 1, 1, 5000) + EditRecord(30, 2, 2, 10) +
                         EditRecord(50, 3, 3, 100));
    ASSERT_NE(InquireDepotForm(), nullptr);
    THoj_InquireDepotForm& d = *InquireDepotForm();
    auto kit = [](int id, int count) { return EditLe(id, 2) + EditLe(0, 3) + EditLe(count, 2); };
    // The reply of 194/2 goes to the open depot, not to the building window's kits.
    SeaBuildKits() = {};
    Zone(194, 2, kit(49053, 3) + kit(49054, 0));
    EXPECT_EQ(SeaBuildKits(), (std::array<int32_t, 5>{}));
    EXPECT_TRUE(d.Visible);
    EXPECT_EQ(d.Lines[0], ByteString("炮塔碉堡            5             3             "));
    EXPECT_EQ(d.Lines[1], ByteString("炮台"));  // total 0: the name alone
    EXPECT_EQ(d.Total[3], 1);
    // A second query shows the new counts, not the old ones appended.
    Zone(194, 2, kit(49053, 1));
    EXPECT_EQ(d.Lines[0], ByteString("炮塔碉堡            3             1             "));
    d.Close();
}

}  // namespace
}  // namespace qc::test
