// NPC services of effect kind 27: a second numbering whose rows read the effect's second
// parameter (a route, a station, a sect, an option, a duration).
#include <array>
#include <string>

#include "core/client_context.h"
#include "core/server_stored_values.h"
#include "engine/texts/game_texts.h"
#include "world/qo_mapctrl.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "net/out_code_158.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_147_148.h"
#include "net/out_codes_153_155.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_service_rules.h"
#include "scene/scene_npc_services.h"
#include "ui/qo_cursor.h"
#include "world/headquarters_owners.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_role.h"
#include "world/role_companions.h"
#include "world/sect_gang_tables.h"

namespace qc {

namespace {

using namespace npc_service;

// Shows the text and ends the effect in one expression, so a failed check in a handler below is a
// single return. K12 can also answer Waits and K33 Handled; K39 passes on what RunCampaignBattle
// answers.
EffectEnd K27Note(const ByteString& text) {
    Note(text);
    return EffectEnd::Now;
}

// Writes the low 32 bits, lowest byte first: 600 (0x258) becomes 58 02 00 00. The cast to unsigned
// before the shift also gives -1 a defined result, four FF bytes.
ByteString K27Le32(int64_t v) {
    ByteString b;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
    return b;
}

EffectEnd K1(const Call&) {
    if (MercenaryPlacesFull(OwnCompanions())) return K27Note("你目前拥有的佣兵人数已达最大数量,无法再雇用佣兵!");
    OpenWindow("pets", "Tzv_MercenaryForm", "ShowHireList", {1});
    return EffectEnd::Now;
}
EffectEnd K2(const Call& c) {
    if (MsgSender() != nullptr) SendOrgManagerRequest(*MsgSender(), 1, c.argument & 0xFF, 0);
    return EffectEnd::Now;
}
// The gang manager keeps the headquarters a bid is for in the low byte of its ranking
// place 0, where the price's answer reads it.
void SetBidHeadquarters(int32_t headquarters) {
    // The range test comes before the manager test, so a number outside 0 to 255 throws even with
    // no manager, and K3 and K4 then stop before the window opens or the request goes out.
    if (headquarters < 0 || headquarters > 0xFF) throw RangeError("bid headquarters " + std::to_string(headquarters));
    if (OrgManager() != nullptr) OrgManager()->OrgRanking[0] = static_cast<int16_t>(headquarters);
}
EffectEnd K3(const Call& c) {
    // With no manager or no role the rank counts as -1, which the test for rank 1 refuses like
    // that of an ordinary member.
    const int32_t rank = OrgManager() != nullptr && Role() != nullptr
                             ? OrgManager()->GetOwnRank(Role()->CharacterId, static_cast<uint16_t>(OrgId()))
                             : -1;
    if (rank != 1) return K27Note("非帮主");
    // Stored before the window asks, because AskBid is given no headquarters number of its own.
    SetBidHeadquarters(c.argument);
    OpenWindow("windows", "Tqo_OrgManager", "AskBid");
    return EffectEnd::Now;
}
EffectEnd K4(const Call& c) {
    if (OrgId() == 0) return K27Note("你不是组织成员");
    if (HasNpc(c)) Context().Windows().SetTalkTarget(NpcKind(c));
    SetBidHeadquarters(c.argument);
    // Common request 8: the builder writes no field after the sub-code, so the option
    // handed to it is not sent.
    if (MsgSender() != nullptr) SendCommonRequest(*MsgSender(), 8, 0, {}, c.argument);
    return EffectEnd::Now;
}
// A ticket window that is already open keeps its route, since SetRoute runs just when no instance
// exists. K6 treats the schedule window the same way.
EffectEnd K5(const Call& c) {
    if (!WindowExists("TMav_CartTicket")) OpenWindow("carts", "TMav_CartTicket", "SetRoute", {c.argument});
    return EffectEnd::Now;
}
EffectEnd K6(const Call& c) {
    if (!WindowExists("TMav_CartSchedule")) OpenWindow("carts", "TMav_CartSchedule", "ShowStation", {c.argument});
    return EffectEnd::Now;
}
EffectEnd K9(const Call& c) {
    OpenWindow("events", "Tqo_FactionRaceForm", "ShowSect", {c.argument});
    return EffectEnd::Now;
}
// The same contest request 8 as service 121 of kind 19, which sends the own sect where this one
// sends the parameter.
EffectEnd K10(const Call& c) {
    if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 8, K27Le32(c.argument));
    return EffectEnd::Now;
}
EffectEnd K12(const Call& c) {
    // A timed cursor action of Param2 seconds; the end of the action finishes the effect.
    const int64_t duration = int64_t{c.argument} * 1000;
    // The product is formed in 64 bits so that this test can see an overflow: 2147483 seconds pass
    // as 2147483000, while 2147484 give 2147484000, above INT32_MAX, and throw before the cursor
    // is touched.
    if (duration > INT32_MAX || duration < INT32_MIN) throw RangeError("kind-27 service 12: duration");
    Tqo_Cursor* cursor = GameCursor();
    // Without a cursor no timed action starts, so the effect must not wait for the end of one.
    if (cursor == nullptr) return EffectEnd::Now;
    cursor->SetCounter(static_cast<int32_t>(duration));
    cursor->LoadScreenCursor(53, "cursor\\Cur40_02.ani");
    cursor->SetCursor(53);
    cursor->SetActionMode(true);
    c.scene.CursorTimerTick = TickNow();
    c.scene.CursorTimerOn = true;
    return EffectEnd::Waits;
}
EffectEnd K32(const Call&) {
    OpenWindow("list pop-up", "TMav_Form", "BuildClassListPopup", {255, 110});
    return EffectEnd::Now;
}

const auto kToolGroups = TextPointers(ToolSetNames);

EffectEnd K33(const Call& c) {
    // Indexed by the parameter: 1 and 2 map to themselves, 4 to 6 map to 30 to 32. Places 0 and 3
    // are fillers, as 3 returns with the pop-up and 0 fails the range test below.
    static constexpr int32_t kOptions[] = {0, 1, 2, 0, 30, 31, 32};
    const int32_t a = c.argument;
    if (a == 3) {
        NpcListPopup p;
        p.picture = "get003";
        // The "get003" ground is 411 wide and 368 high, as the store lists' (its scroll bar
        // at x 361 and the down button at y 313 fit only that way).
        p.left = 280, p.top = 85, p.width = 411, p.height = 368;
        p.title = "请选择工具组";
        p.titleColour = 65028, p.titleTop = 22, p.lineColour = -1, p.lineLeft = 45;
        p.choice = "OnToolGroupChoice";
        for (const char* line : kToolGroups) p.lines.push_back(line);
        p.mode = 2;
        NpcWindows().ShowListPopup(p);
        return EffectEnd::Now;
    }
    ByteString payload;
    // The explicit length 5 is needed because the literal holds zero bytes and would otherwise end
    // after E3. Parameter 5 appends 31, making six bytes; a parameter outside 1 to 6 sends request
    // 18 with an empty payload.
    if (a == 1 || a == 2 || (a >= 4 && a <= 6)) {
        // Item 58239, word 0, byte 200, the option.
        payload = ByteString("\x7F\xE3\x00\x00\xC8", 5);
        payload.push_back(static_cast<char>(kOptions[a]));
    }
    // The effect is finished before the request goes out.
    c.scene.FinishEffect();
    if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), 18, payload);
    // Handled reports that FinishEffect has already run here, whereas Now stands for an effect
    // that is still to be finished.
    return EffectEnd::Handled;
}
EffectEnd K36(const Call& c) {
    if (MsgSender() == nullptr) return EffectEnd::Now;
    switch (c.argument) {
        case 1: Send(158, 42); break;
        case 2: case 3: case 6:
            Send(158, 47);
            // Three choices share request 47 and differ in the number the window gets: 2 gives 1,
            // 3 gives 2 and 6 gives 3.
            OpenWindow("life skills", "Tzil_HighLevelSkill", "SetExpressKind", {c.argument == 2 ? 1 : c.argument == 3 ? 2 : 3});
            break;
        case 4: Send(158, 44); break;
        case 5: Send(158, 40); break;
        default: break;
    }
    return EffectEnd::Now;
}
EffectEnd K37(const Call& c) {
    switch (c.argument) {
        // Opening a sect war and choice 4 have no request the server is known to take:
        // the choices send nothing.
        case 1: break;
        case 2:
            if (!WindowExists("Tuvo_Famous_BuyItem")) OpenWindow("events", "Tuvo_Famous_BuyItem", "ShowModal");
            break;
        case 3:
            if (!WindowExists("Tuvo_FamousSelNpc")) OpenWindow("events", "Tuvo_FamousSelNpc", "ShowModal");
            break;
        case 4: break;
        default: break;
    }
    return EffectEnd::Now;
}
EffectEnd K38(const Call& c) {
    if ((c.argument == 1 || c.argument == 2) && !WindowExists("TEminentFight_SelectNpc"))
        OpenWindow("events", "TEminentFight_SelectNpc", "ShowSides", {c.argument, 0});
    return EffectEnd::Now;
}
EffectEnd K39(const Call& c) {
    if (c.argument != 2) return EffectEnd::Now;
    static constexpr CampaignRow kRow{39, false, {51858, 0}, false, 0, 480200, 14};
    return RunCampaignBattle(kRow);
}
EffectEnd K44(const Call& c) {
    if (c.argument == 1) {
        if (!OwnGangHoldsHeadquarters(9)) return K27Note("你不是海上总坛组织人员");
        if (MsgSender() != nullptr) SendOrgSiegeJoin(*MsgSender(), 70, "");
        return EffectEnd::Now;
    }
    if (c.argument == 2) {
        // The order decides the note: before the siege starts, a player without a gang is told
        // about the start. Service 132 of kind 19 makes the opposite test and refuses while the
        // siege runs.
        if (!StoredValues().SiegeRunning) return K27Note("总坛攻防战尚未开始");
        if (OrgId() == 0) return K27Note("没有组织无法进入海上攻防战");
        NpcListPopup p;
        p.picture = "cwugon2";
        p.left = 280, p.top = 140, p.width = 295, p.height = 326;
        p.title = "总坛攻防战时间已到，欲加入何方？";
        p.titleColour = 21, p.titleTop = 40, p.lineColour = 31, p.lineLeft = 40;
        p.choice = "OnSiegeSideChoice";
        p.lines = {"1.加入攻方", "2.加入守方", "3.取消"};
        p.mode = 2;
        NpcWindows().ShowListPopup(p);
    }
    return EffectEnd::Now;
}
EffectEnd K45(const Call& c) {
    if (c.argument >= 1 && c.argument <= 3 && MsgSender() != nullptr)
        SendSeaZoneRequest(*MsgSender(), 8, ByteString(1, static_cast<char>(c.argument)));
    return EffectEnd::Now;
}
EffectEnd K46(const Call&) {
    if (WindowExists("Tzil_MovingArrow") || MapCtrl() == nullptr) return EffectEnd::Now;
    OpenWindow("life skills", "Tzil_MovingArrow", "Create", {MapCtrl()->CameraLeft, MapCtrl()->CameraTop});
    return EffectEnd::Now;
}
EffectEnd K47(const Call& c) {
    Tqo_NPC* npc = FindNpc(c);
    const uint16_t kind = NpcKind(c);
    // Ten kinds pass, 41234 to 41243. The null test has to stay ahead of the reads of X, Y and
    // Shown below.
    if (npc == nullptr || kind < 41234 || kind > 41243 || WindowExists("Tzil_MovinGjiguan")) return EffectEnd::Now;
    OpenWindow("life skills", "Tzil_MovinGjiguan", "Create", {c.argument - 2, npc->X, npc->Y, kind});
    // Hidden after the window has been opened at its position; a call refused above leaves the NPC
    // visible.
    npc->Shown = 0;
    return EffectEnd::Now;
}
EffectEnd K48(const Call& c) {
    if (c.argument >= 1 && c.argument <= 7) Send(158, 85, c.argument);
    return EffectEnd::Now;
}
EffectEnd K49(const Call& c) {
    if (c.argument != 1) return EffectEnd::Now;
    // The payload has ten bytes: the own id in four, 600 in four and the parameter in two. The
    // parameter is 1 at this point, so the last two are 01 00.
    ByteString payload = K27Le32(OwnId()) + K27Le32(600);
    payload.push_back(static_cast<char>(c.argument & 0xFF));
    payload.push_back(static_cast<char>((c.argument >> 8) & 0xFF));
    Send(49, 174, 3, payload);
    return EffectEnd::Now;
}
EffectEnd K50(const Call& c) {
    // Choice 1 needs the item and opens variant 8; choice 2 needs at least 88888 money and opens
    // variant 9. Variants 1 to 7 are opened by the kind-19 services.
    if (c.argument == 1) {
        if (!HoldsAtLeastOne(58988)) return K27Note("身上无拉霸卷");
        if (!WindowExists("TMav_Laba")) OpenWindow("events", "TMav_Laba", "Open", {8});
    } else if (c.argument == 2) {
        if (!Online()) return K27Note("上线时数不足");
        if (Money() <= 88887) return K27Note("金钱不足");
        if (!WindowExists("TMav_Laba")) OpenWindow("events", "TMav_Laba", "Open", {9});
    }
    return EffectEnd::Now;
}
EffectEnd K51(const Call& c) {
    if (c.argument == 1) {
        if (Money() <= 19999) return K27Note("金钱不足");
        OpenWindow("games", "TLix_SelBallForm", "ShowBalls");
    } else if (c.argument == 2) {
        Send(49, 192, 2);
    }
    return EffectEnd::Now;
}
EffectEnd K52(const Call& c) {
    if (!HoldsAtLeastOne(33250)) return K27Note("身上无聚宝盒");
    struct Box {
        int32_t argument;
        uint32_t moneyAbove;
        int32_t option;
    };
    static constexpr Box kBoxes[] = {{1, 199999, 1}, {2, 399999, 2}, {3, 799999, 3}};
    // The limits are exclusive, so 200000, 400000 and 800000 are the lowest sums that pass. A
    // parameter without a row leaves the loop with nothing sent.
    for (const Box& b : kBoxes) {
        if (b.argument != c.argument) continue;
        if (Money() <= b.moneyAbove) return K27Note("金钱不足");
        Send(49, 193, b.option);
    }
    return EffectEnd::Now;
}

// The service number is the key, and gaps such as 7, 8 and 11 have no row. A new handler takes
// effect once it is listed here, with a number below kServices, the size of the index.
constexpr Row kKind27Rows[] = {
    {1, K1},   {2, K2},   {3, K3},   {4, K4},   {5, K5},   {6, K6},   {9, K9},   {10, K10},
    {12, K12}, {32, K32}, {33, K33}, {36, K36}, {37, K37}, {38, K38}, {39, K39}, {44, K44},
    {45, K45}, {46, K46}, {47, K47}, {48, K48}, {49, K49}, {50, K50}, {51, K51}, {52, K52},
};

constexpr std::array<Run, kServices> kKind27Index = IndexRows(kKind27Rows);

}  // namespace

namespace npc_service {

// Both bounds are tested before the cast, since a negative number would become a huge index.
// Callers must be ready for a null result.
Run FindKind27Service(int32_t service) {
    return service >= 0 && service < kServices ? kKind27Index[static_cast<size_t>(service)] : nullptr;
}

}  // namespace npc_service

}  // namespace qc
