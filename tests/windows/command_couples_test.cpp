// The firework launch and the couple picks: the eleventh text firework and a firework
// aimed at the map's very corner send nothing, the love message wants the spouse of the
// other sex inside the circle, the summon ring's question goes to a near player.
#include <gtest/gtest.h>

#include "base/packers.h"
#include "scene/qo_scenectrl.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/cursor_actions.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_couples.h"
#include "windows/command_panel_fields.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// The own avatar stands at (400, 300) and every outcome is read in two places: sent holds the
// bytes that went out, log the notes shown to the player. The picks find their cursor, handler,
// scene and role through global accessors, so the members below are installed there for one test.
class CoupleCommandTest : public WorldTest {
protected:
    CoupleCommandTest() {
        context.messageLog.Set(&log);
        RegisterCoupleCursorActions(actions);
        cursor.Actions = &actions;
        MakeOwn(5000, 10, 400, 300);
        // Figures 1 and 0x81 differ in the high bit alone; LoveMessageRules accepts 0x81 beside
        // this 1 and refuses 0x01.
        Figure(5000, 1);
        role.Attr67 = 6000;  // the spouse
    }
    void Figure(int32_t id, uint8_t figure) { players->GetPlayer(players->IndexOrAdd(id))->ShownFigure = figure; }
    void Mouse(int32_t x, int32_t y) {
        handler.MouseX = x;
        handler.MouseY = y;
    }
    // The sub-codes of the messages sent since the last call (code, sub-code).
    std::vector<std::pair<int, int>> Sent() {
        std::vector<std::pair<int, int>> out;
        // Draining empties the capture, so a second call reports only later messages. The casts
        // keep codes above 127 positive, 142 instead of -114, and -1 marks a message without a
        // second byte.
        for (const ByteString& m : sent.Drain())
            out.emplace_back(static_cast<uint8_t>(m.at(0)), m.size() > 1 ? static_cast<uint8_t>(m[1]) : -1);
        return out;
    }

    NoteRecorder log;
    SentCapture sent;
    CursorActions actions;
    Tqo_Cursor cursor;
    // Members are destroyed in reverse order: because each scope is declared after its object, it
    // ends before that object dies.
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    Tqo_SceneCtrl sceneCtrl;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &sceneCtrl};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    ScopedGlobal<CommandPanelFields> panelScope{CommandPanel(), CommandPanelFields{}};
};

TEST_F(CoupleCommandTest, FireworkGoesToTheMousePlusTheCameraOrigin) {
    camera->CameraLeft = 100;
    camera->CameraTop = 50;
    Mouse(30, 40);
    cursor.SetCursor(44);
    // 37008 does not fit a signed 16-bit argument and arrives as -28528; the low 16 bits stay the
    // same, so the message still carries PackInt16(37008).
    cursor.SetCommandArgs(static_cast<int16_t>(37008), 7, 3);
    cursor.PickClick(30, 40);
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    const ByteString& m = out[0];
    EXPECT_EQ(static_cast<uint8_t>(m[0]), 142);
    EXPECT_EQ(static_cast<uint8_t>(m[1]), 1);
    EXPECT_EQ(m.substr(2, 5), PackInt16(37008) + PackInt16(7) + ByteString(1, 3));
    // Mouse (30, 40) plus camera origin (100, 50) gives (130, 90), x in bytes 7 to 10 and y in 11
    // to 14.
    EXPECT_EQ(m.substr(7, 8), PackInt32(130) + PackInt32(90));
    EXPECT_EQ(static_cast<uint8_t>(m[16]), 2);  // kind: item id - 37006
    EXPECT_EQ(camera->ShowCounter, 1000);
    EXPECT_EQ(camera->FireworksActive, 1);
    EXPECT_EQ(cursor.CursorNumber, 0);
}

TEST_F(CoupleCommandTest, FireworkAtTheCornerOfAMapWithoutOriginSendsNothing) {
    Mouse(0, 0);
    LaunchFirework(37008, 0, 0);
    EXPECT_TRUE(sent.Drain().empty());
    // One pixel off the corner the same call goes out, so the silence above comes from the (0, 0)
    // point and not from the item.
    Mouse(1, 1);
    LaunchFirework(37008, 0, 0);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, int>>{{142, 1}}));
}

TEST_F(CoupleCommandTest, OwnPlaceAndTextFireworks) {
    LaunchFirework(37014, 0, 0);
    EXPECT_EQ(Sent(), (std::vector<std::pair<int, int>>{{142, 5}}));
    EXPECT_EQ(camera->ShowStyle, 2);
    EXPECT_EQ(camera->ShowCounter, 0);

    CommandPanel().FireworkText = "HI";
    LaunchFirework(37012, 0, 200);
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(out[0][1]), 2);
    EXPECT_EQ(out[0].substr(out[0].size() - 2), "HI");

    // Ten text fireworks burn: the eleventh does nothing.
    for (int32_t slot = 1; slot <= TextFireworkTable::kSlots; ++slot) sceneCtrl.TextFireworks.Used[slot] = true;
    // The same call succeeded a moment ago with the same text, so only the filled slots, numbered
    // from 1, can silence it.
    LaunchFirework(37012, 0, 200);
    EXPECT_TRUE(sent.Drain().empty());
}

TEST_F(CoupleCommandTest, LoveMessageRules) {
    // The rows stand on both sides of the limits: 40 pixels down passes and 41 fails, 60 across
    // passes and 86 fails.
    struct Case {
        int32_t id;
        uint8_t figure;
        int32_t dx, dy;
        const char* note;  // null: sent
    } cases[] = {
        {6000, 0x81, 60, 0, nullptr},
        {6000, 0x81, 86, 0, "对方要站在圈圈内"},
        {6000, 0x81, 0, 41, "对方要站在圈圈内"},
        {6000, 0x81, 0, 40, nullptr},
        {6000, 0x01, 10, 0, "请选择适当人选"},
        {6001, 0x81, 10, 0, "对方必须是自己的配偶"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx * 1000 + c.dy + c.id);
        // Assigning men destroys the previous case's manager, so the global must be pointed at the
        // new one before avatars are made.
        men = std::make_unique<Tqo_ManManager>();
        ManManager() = men.get();
        MakeOwn(5000, 10, 400, 300);
        MakeMan(c.id, 10, 400 + c.dx, 300 + c.dy);
        Figure(c.id, c.figure);
        log.notes.clear();
        Mouse(400 + c.dx, 300 + c.dy - 10);
        PickLoveTarget();
        const std::vector<ByteString> out = sent.Drain();
        if (c.note == nullptr) {
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0], ByteString("\xA3\x09", 2) + PackInt32(6000));
            EXPECT_EQ(log.notes, std::vector<ByteString>{"爱的讯息已送出，请耐心等候"});
        } else {
            // Refused: the couple action ends (163/11) and nothing else goes out.
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0], ByteString("\xA3\x0B", 2));
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
        }
    }
}

TEST_F(CoupleCommandTest, SummonRingQuestionGoesToANearPlayer) {
    MakeMan(7000, 10, 450, 300);
    cursor.LoadScreenCursor(101, "cursor\\cur24_02.ani");
    cursor.SetCursor(101);
    // This argument forms the last two bytes of the question, so it has to be set before the
    // click.
    cursor.CommandArgA = 23045;
    cursor.BeginPick(PickAskTarget);
    Mouse(450, 290);
    cursor.PickClick(450, 290);
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], ByteString("\x9B\x33", 2) + PackInt32(7000) + PackInt16(23045));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"询问讯息已送出，请耐心等候"});
    EXPECT_EQ(cursor.CursorNumber, 0);

    // Too far (squared distance 12100): refused and cancelled.
    MakeMan(7001, 10, 510, 300);
    log.notes.clear();
    cursor.SetCursor(101);
    // 510 is 110 pixels from the own avatar at 400. The pick function is called directly here,
    // without BeginPick or a click.
    Mouse(510, 290);
    PickAskTarget();
    EXPECT_TRUE(sent.Drain().empty());
    EXPECT_EQ(log.notes, std::vector<ByteString>{"距离太远"});
}

}  // namespace
}  // namespace qc::test
