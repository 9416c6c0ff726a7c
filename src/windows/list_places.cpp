/*
 * Remembers places and asks to travel to them, through two routes: the spell, which works with
 * slot 0, and the movement art, which works with slots 1 to 10. A choice first passes the map
 * rules, storing a place also asks the player, and then a short teleport-memory message goes out
 * with a store or query code and the slot. The movement art's first menu leads on to a second list
 * built from the places text held in the pop-up.
 */
#include "windows/list_places.h"

#include <utility>

#include "base/bytestring.h"
#include "base/errors.h"
#include "core/client_context.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_153_155.h"
#include "scene/scene_run_rules.h"
#include "windows/item_shared_lists.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "windows/mav_form.h"
#include "world/item_place_rules.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr uint8_t kTeleportMemory = 153;
constexpr uint8_t kStoreSub = 31;
constexpr uint8_t kQuerySub = 32;

// The message is three bytes: the teleport-memory code, the store or query code, and the slot. For
// example, storing in slot 4 sends 153, 31, 4.
void SendSlot(uint8_t sub, int32_t slot) {
    if (Commute() == nullptr) return;
    Commute()->QueueMessage(ByteString{static_cast<char>(kTeleportMemory), static_cast<char>(sub),
                                       static_cast<char>(slot)});
}

// Slot 0 fails this check on purpose of the ten-line list; the spell uses slot 0 and does not pass
// through here.
bool PlaceSlot(int32_t line) { return line >= 1 && line <= 10; }

// The maps from which the movement art cannot go to a remembered place (first, last).
constexpr std::pair<int32_t, int32_t> kNoGoMaps[] = {
    {2, 2}, {65, 65}, {67, 69}, {74, 74}, {87, 87}, {96, 98}, {101, 108}, {111, 111}, {112, 112}, {117, 119},
    {121, 121}, {123, 130}, {141, 162}, {1206, 1206}, {1253, 1273}, {1326, 1326}, {1332, 1332}, {1344, 1346},
    {1348, 1350}, {1362, 1367}, {1405, 1408}, {1504, 1504}, {1512, 1512}, {1618, 1636}, {1802, 1802}, {1909, 1909},
    {1910, 1910}, {1921, 1925}, {2106, 2106}, {2107, 2107}, {2110, 2110}, {2111, 2111}, {2206, 2206}, {2220, 2220},
    {2221, 2221}, {2223, 2244}, {2260, 2263}, {2403, 2403}, {2410, 2410}, {2417, 2446}, {2450, 2450}, {2455, 2466},
    {2481, 2493}, {2505, 2505}, {2508, 2508}, {2510, 2510}, {2701, 2701}, {2836, 2838}, {2848, 2850}, {2871, 2874},
    {2877, 2877}, {2886, 2886}, {3102, 3102}, {3207, 3214}, {3324, 3324}, {3329, 3332}, {3347, 3356}, {3406, 3409},
    {3504, 3504}, {3505, 3505}, {3708, 3708}, {3812, 3812}, {4103, 4103}, {4110, 4110}, {4115, 4115}, {4116, 4116},
    {4203, 4203}, {4204, 4204}, {4301, 4301}, {4306, 4306}, {4309, 4309}, {4385, 4385}, {4388, 4388}, {4392, 4395},
    {4406, 4409}, {4505, 4505}, {4771, 4771}, {4772, 4772}, {4801, 4801}, {4805, 4829}, {4912, 4912}, {5102, 5102},
    {5104, 5104}, {5105, 5105}, {5202, 5206}, {5211, 5216}, {5305, 5305}, {5306, 5306}, {5401, 5405}, {6117, 6120},
    {6305, 6310}, {6401, 6401}, {6452, 6452}, {6458, 6462}, {7110, 7110}, {7113, 7116}, {7120, 7120}, {8144, 8166},
    {8169, 8175}, {8194, 8203}, {9116, 9121}, {9140, 9140}, {9141, 9141}, {9855, 9855}, {9856, 9856},
    {10100, 10103}, {10110, 10110}, {10111, 10111}, {10200, 10200}, {10201, 10201}, {10203, 10230}, {10300, 10326},
    {10330, 10330}, {10331, 10331}, {10400, 10404}, {10500, 10500}, {10501, 10501}, {10508, 10514}, {10644, 10648},
    {11000, 11020}, {11200, 11399}, {12000, 12200}, {17108, 17108},
};

constexpr uint16_t kSwiftStepArt = 1305;

}  // namespace

void OpenSpellOfPlaces() {
    TMav_Form* f = &Required(Mav_Form());
    f->SetBounds(300, 200, 196, 144);
    f->BackPicture = "add004";
    f->Title = "乾坤诀";
    f->LargeTitle = true;
    f->TitleColor = 1344;
    f->LineColor = 31;
    f->LineX = 40;
    f->AddListLine("1.记忆此地");
    f->AddListLine("2.使用乾坤诀");
    f->OnChoose = ChooseSpellOfPlaces;
    f->ShowListPopup(1);
}

void ChooseSpellOfPlaces(int32_t line) {
    ClientContext& c = Context();
    if (line == 1) {
        // The map is checked before the question, so the player is not asked about a place that
        // cannot be remembered.
        if (!CanRememberPlace(c.Scene().CurrentMapId())) {
            c.MessageLog().AddNote("无法记忆这个地点", 0);
            return;
        }
        c.Questions().AskOkCancel(1, "您想记忆这个地点吗？", [](bool ok, int32_t tag) {
            // The role is looked up again when the answer comes, as it may have gone while the
            // question was open.
            if (OwnRole() != nullptr) OnRememberPlaceAnswer(*OwnRole(), ok, tag);
        });
    } else if (line == 2) {
        if (MsgSender() != nullptr) SendTeleportMemory(*MsgSender(), kQuerySub, 0);
    }
}

// Both ends of a range count, and a single map is written as a range of one. Map 68 lies in {67,
// 69} and is refused; map 66 falls between {65, 65} and {67, 69} and is not.
bool IsNoGoPlaceMap(int32_t map) {
    for (const auto& [first, last] : kNoGoMaps)
        if (map >= first && map <= last) return true;
    return false;
}

void ChooseStepArtUse(int32_t line) {
    if (line == 1) {
        if (MsgSender() != nullptr) SendPowerUse(*MsgSender(), 5, 0);
        return;
    }
    if (line != 2 && line != 3) return;
    // The art chosen for the light-body skill (basic skill 8) must be the swift step.
    if (OwnRole() == nullptr || OwnRole()->EquippedArts[7] != kSwiftStepArt) return;
    if (IsActionBannedOnMap(5)) return;
    ClientContext& c = Context();
    if (line == 3 && IsNoGoPlaceMap(c.Scene().CurrentMapId())) return c.MessageLog().AddNote("此场景无法使用此物品", 0);
    const TMav_Form* f = Mav_Form();
    // The places text is copied before the next list is built. The line goes in front of it as one
    // byte, 2 for remembering or 3 for going, so the builder receives the purpose and the places
    // together.
    const ByteString places = f != nullptr && !f->TextList.empty() ? f->TextList.front() : ByteString();
    ListBuilder().BuildListPopup(9, ByteString(1, static_cast<char>(line)) + places);
}

void ChoosePlaceToRemember(int32_t line) {
    if (!PlaceSlot(line)) return;
    ClientContext& c = Context();
    if (!CanRememberPlace(c.Scene().CurrentMapId())) {
        c.MessageLog().AddNote("无法记忆这个地点", 0);
        return;
    }
    // The line doubles as the question's tag, and the answer reads it back as the slot to store
    // in.
    c.Questions().AskOkCancel(line, "您想记忆这个地点吗？", [](bool ok, int32_t tag) { ConfirmPlaceToRemember(ok, tag); });
}

void ConfirmPlaceToRemember(bool ok, int32_t slot) {
    // The slot is checked again because it returns through the question's tag; Cancel sends
    // nothing.
    if (ok && PlaceSlot(slot)) SendSlot(kStoreSub, slot);
}

bool CanTeleportFromHere() {
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return false;
    ItemPlaceFacts facts = OwnItemPlaceFacts(*role);
    // The general item facts are taken first and the ban test is then replaced by one for action
    // 4, where the movement art's menu asks about action 5. The order matters: setting it before
    // the facts are filled would lose it.
    facts.ActionBanned = [] { return IsActionBannedOnMap(4); };
    return CanUseItemHere(*role, facts);
}

void ChoosePlaceToGo(int32_t line) {
    if (!PlaceSlot(line)) return;
    // The slot is noted on the role before the query goes out, so it is already in place when a
    // reply arrives. PlaceSlot has limited it to 1 to 10, so it fits the byte.
    if (OwnRole() != nullptr) OwnRole()->PendingTeleportSlot = static_cast<uint8_t>(line);
    SendSlot(kQuerySub, line);
}

}  // namespace qc
