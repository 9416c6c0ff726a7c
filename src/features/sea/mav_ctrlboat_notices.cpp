// The server-driven side of the ship control bar: the part layout that becomes posts,
// powers and durability, the crew posts, and the ship-control notices of code 186.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_invitman.h"
#include "features/sea/mav_seasupply.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_cursor.h"
#include "windows/qo_controlform.h"
#include "world/children.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {

namespace {

// Answers 0 when there is no own role, so callers that compare with crew ids must rule out id 0
// themselves, because an empty crew slot also holds 0.
int32_t NoticeOwnId() { return OwnRole() ? OwnRole()->CharacterId : 0; }

// A failed lookup gives an empty name, whatever the lookup may have written into the buffer.
ByteString NoticePlayerName(int32_t id) {
    ByteString name;
    if (!Context().World().PlayerName(id, name)) name.clear();
    return name;
}

void NoticeNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Id 0 marks an empty crew slot and gives null without a search, so the crew loops can pass every
// slot through here and test only the result.
Tqo_Man* NoticeMan(int32_t id) { return ManManager() && id != 0 ? ManManager()->Find(id) : nullptr; }

// The own character's aboard value (its avatar's, and the manager's copy).
void SetOwnShipValue(int32_t shipId) {
    if (ManManager())
        if (Tqo_Man* own = ManManager()->OwnAvatar()) own->ShipId = shipId;
    if (BoatManager()) BoatManager()->OwnAboardShipId = shipId;
}

// Going ashore at the end of a voyage: the land map of the current sea scene.
void EnterLandingMap() {
    Tqo_SceneCtrl* scene = SceneCtrl();
    if (!scene) return;
    // LandingMap answers 0 for a map that has no land counterpart; the scene then stays exactly as
    // it is.
    const int32_t map = TMav_CtrlBoat::LandingMap(scene->CurrentMapId);
    if (map == 0) return;
    scene->ResetForSceneChange();
    scene->EnterScene(map);
    // The mode is set after EnterScene, and the pending flag is cleared last because the change
    // has already been made here.
    scene->SceneMode = 1;
    scene->ChangeScenePending = false;
}

// Post numbers carry their kind: 1-3 are masts, 10-16 guns and 20-26 repair rooms, while 0 means
// no post. Subtracting 9 or 19 turns a gun or repair number into its table index 1-7, so gun post
// 12 is GunPosts[3] and repair post 20 is RepairPosts[1].
bool IsMastPost(int32_t p) { return p >= 1 && p <= 3; }
bool IsGunPost(int32_t p) { return p >= 10 && p <= 16; }
bool IsRepairPost(int32_t p) { return p >= 20 && p <= 26; }

}  // namespace

// ---- layout and posts ---------------------------------------------------------------------

uint8_t TMav_CtrlBoat::SectorSailFrame(int32_t sector) {
    // Sectors 0-3 and 4-7 give the same four frames. Sector 8 and anything outside the table give
    // frame 5.
    static constexpr uint8_t kFrames[9] = {5, 3, 1, 15, 5, 3, 1, 15, 5};
    return sector >= 0 && sector <= 8 ? kFrames[sector] : 5;
}

// Finds the heading whose angle is the last one not above the given angle. The heading angles
// start again from small values after heading 12, so the search runs in two stretches, 1-12 up to
// 360 and then 13-16. An angle above 360 is reduced once, so 370 is looked up as 10.
uint8_t TMav_CtrlBoat::SailFrameOfAngle(int32_t a) {
    if (a > 360) a -= 360;
    for (int32_t d = 1; d <= 11; ++d)
        if (HeadingAngle(d) <= a && a < HeadingAngle(d + 1)) return static_cast<uint8_t>(d);
    if (HeadingAngle(12) <= a && a < 360) return 12;
    for (int32_t d = 13; d <= 15; ++d)
        if (HeadingAngle(d) <= a && a < HeadingAngle(d + 1)) return static_cast<uint8_t>(d);
    return a < HeadingAngle(16) ? 5 : 16;
}

// Turns the ship's part list into mast powers, gun and repair counts, the part bonus and the
// durability. The tens digit of a part id is its class, so part 23 is class 2, a gun. Only the
// crew's clients rebuild the post tables at the end; for the captain this call leaves them alone.
void TMav_CtrlBoat::LoadLayout(const ByteString& layout) {
    MannedMasts = 0;
    GunPartCount = 0;
    RepairPartCount = 0;
    PartBonus = 0;
    MastPartPower = {};
    std::array<int32_t, 4> sails{};
    uint32_t durability = 0;
    PartIds.clear();
    const TMav_BoatManager* manager = BoatManager();
    // Only whole entries are read: a layout of 7 bytes gives two entries and the last byte is
    // ignored.
    for (size_t i = 0; i + 3 <= layout.size(); i += 3) {
        const int32_t slot = uint8_t(layout[i]), part = uint8_t(layout[i + 1]), value = uint8_t(layout[i + 2]);
        const int32_t c = part / 10;
        if (c == 3 || c == 8 || c == 9) {
            uint16_t& sum = ValueSums[c == 3 ? 0 : (c == 8 ? 1 : 2)];
            sum = static_cast<uint16_t>(std::min<int32_t>(0xFFFF, sum + ShipItemValue(part)));
        }
        // Classes 1, 2 and 5 cover ids 10-29 and 50-59, all of two digits, so the text sort below
        // also puts them in numeric order.
        if (c == 1 || c == 2 || c == 5) PartIds.push_back(ByteString(std::to_string(part)));
        // A sum beyond the field's 65,535 stays there rather than wrapping to a small ship.
        durability = std::min<uint32_t>(0xFFFF, durability + uint32_t(value));
        // The power stays 0 when there is no boat manager or the part is not in its table; the
        // part still counts for the mast, gun and repair numbers.
        int32_t g = 0;
        if (manager) {
            const int32_t k = manager->FindShipItem(part);
            if (k >= 0) g = manager->ShipItems[size_t(k)].Power;
        }
        // Mast parts sit in slots 4-6 and serve masts 1-3, so a class 1 part in slot 5 is mast 2.
        if (c == 1 && slot >= 4 && slot <= 6) {
            MastPartPower[size_t(slot - 3)] = static_cast<uint16_t>(std::max(0, g));
            ++MannedMasts;
        }
        // Sails sit in slots 1-3, numbered like their masts. They are held apart until the loop is
        // over, because a sail entry may come before its mast, whose assignment above would
        // overwrite an amount added early.
        if (c == 6 && slot >= 1 && slot <= 3) sails[size_t(slot)] = std::clamp(g, 0, 255);
        if ((c >= 2 && c <= 5) || c == 8 || c == 9) PartBonus = static_cast<int16_t>(PartBonus + g);
        if (c == 2) ++GunPartCount;
        if (c == 5) ++RepairPartCount;
    }
    std::sort(PartIds.begin(), PartIds.end());
    // The ship's id is also its captain's character id, which is why it serves for the name lookup
    // and fills crew slot 1.
    Crew[1].Id = ShipId();
    Crew[1].Name = NoticePlayerName(Crew[1].Id);
    // A mast's power is its mast part plus its sail: a part of 40 with a sail of 120 gives 160.
    for (size_t m = 1; m <= 3; ++m)
        MastPartPower[m] = static_cast<uint16_t>(std::min(0xFFFF, MastPartPower[m] + sails[m]));
    CurrentDurability = MaxDurabilityShown = static_cast<uint16_t>(durability);
    ShownDurability = int32_t(durability);
    if (TMav_Boat* s = OwnShip()) s->Durability = s->MaxDurability = static_cast<int16_t>(durability);
    GunParts.clear();
    // PartIds is already sorted, so the guns come out in ascending id order, the order in which
    // gun posts are numbered.
    for (const ByteString& id : PartIds) {
        const int32_t p = std::stoi(id);
        if (p / 10 == 2) GunParts.push_back(p);
    }
    if (!IsCaptain()) RebuildPosts();
}

// Rebuilds the four post tables from Crew and, for the captain, from his own post flags. The
// captain may hold a mast, a gun and a repair room at once, which the single Post of a crew slot
// cannot express, so on his client the Own* fields must be set before this call. On a crew
// member's client those fields are wiped here and found again in the loop over the crew.
void TMav_CtrlBoat::RebuildPosts() {
    MastPosts = {};
    GunPosts = {};
    RepairPosts = {};
    Standby = {};
    // Each manned mast starts again from the wind sector's frame; angles from earlier sail notices
    // are not kept in the table.
    const uint8_t startFrame = SectorSailFrame(WindSector);
    Standby[1] = {Crew[1].Id, Crew[1].Name, 0};
    if (IsCaptain()) {
        DeckWalker = 1;
        if (AtMast && IsMastPost(OwnMast)) MastPosts[OwnMast] = {Crew[1].Id, Crew[1].Name, startFrame};
        if (AtGun && IsGunPost(OwnGunPost)) GunPosts[size_t(OwnGunPost - 9)] = {Crew[1].Id, Crew[1].Name, OwnGunPost};
        if (InRepair && IsRepairPost(OwnRepairPost))
            RepairPosts[size_t(OwnRepairPost - 19)] = {Crew[1].Id, Crew[1].Name, OwnRepairPost};
    } else {
        AtMast = AtGun = InRepair = 0;
        OwnMast = OwnGunPost = OwnRepairPost = 0;
    }
    // Entry 1 is the captain's. The loop visits six crew slots, so the index written is 7 at most,
    // the last of the table.
    size_t standby = 2;
    const int32_t own = NoticeOwnId();
    for (size_t i = 2; i <= 7; ++i) {
        const CrewSlot& c = Crew[i];
        // The test for 0 keeps empty slots from passing as the own character while there is no own
        // role and the own id is 0 too.
        const bool mine = c.Id != 0 && c.Id == own;
        if (IsMastPost(c.Post)) {
            MastPosts[c.Post] = {c.Id, c.Name, startFrame};
            if (mine) AtMast = 1, OwnMast = c.Post;
        } else if (IsGunPost(c.Post)) {
            GunPosts[size_t(c.Post - 9)] = {c.Id, c.Name, c.Post};
            if (mine) AtGun = 1, OwnGunPost = c.Post;
        } else if (IsRepairPost(c.Post)) {
            RepairPosts[size_t(c.Post - 19)] = {c.Id, c.Name, c.Post};
            if (mine) InRepair = 1, OwnRepairPost = c.Post;
        } else if (c.Post == 0) {
            // Empty crew slots have post 0 as well, so they take standby entries with id 0 and an
            // empty name.
            Standby[standby++] = {c.Id, c.Name, 0};
            if (mine) DeckWalker = 1;
        }
    }
    PlaceCrewOnDeck();
    ShowGunButtons();
    if (!AtGun) return;
    // The own gun's part: guns are numbered by ascending part id; a post beyond the
    // ship's guns leaves the class as it was.
    const size_t index = size_t(OwnGunPost - 10);
    if (index >= GunParts.size()) return;
    const int32_t part = GunParts[index];
    if (part == 20) GunClass = 3;
    else if (part == 21 || part == 22) GunClass = 2;
    else if (part == 23 || part == 24) GunClass = 1;
}

// Adds up the power of the manned masts and a tenth of the sailor count, and fills the Masts
// entries on the way. It reads Crew, MastPartPower and WantedHeading, so posts and layout must be
// in place first.
void TMav_CtrlBoat::ComputeMastPower() {
    Power = 0;
    int32_t manned = 0;
    for (size_t i = 1; i <= 7; ++i)
        if (IsMastPost(Crew[i].Post)) ++manned;
    MannedMasts = static_cast<uint8_t>(manned);
    // Only masts 1-3 exist, whatever the number of crew at masts.
    const int32_t last = std::min(manned, 3);
    for (int32_t k = 1; k <= last; ++k) {
        for (size_t i = 1; i <= 7; ++i) {
            if (Crew[i].Post != k) continue;
            // Some ship kinds take the power from another part slot than the post number: kinds 2
            // and 7 use mast 2 for every post, and kinds 4 and 6 use mast 1 for post 1 and mast 3
            // for the others.
            int32_t m = k;
            if (ShipKind == 2 || ShipKind == 7) m = 2;
            else if (ShipKind == 4 || ShipKind == 6) m = k == 1 ? 1 : 3;
            // SailPower is one byte, so a stronger mast counts as 255, both in its entry and in
            // the sum.
            const uint8_t power = static_cast<uint8_t>(std::min<int32_t>(255, MastPartPower[size_t(m)]));
            Masts[size_t(k)] = {Crew[i].Id, HeadingAngle(WantedHeading), power};
            Power += power;
        }
    }
    // With masts worth 100 and 37 sailors the sum is 103.7, which rounds to 104.
    Power = static_cast<int32_t>(std::nearbyint(Power + Supply[2] * 0.1));
    MaxPower = ComputeMaxPower();
}

// Writes five bytes for each kind of post the ship has a part for. Parts 10, 11, 20 and 50 give
// three entries, with posts 1, 10 and 20; the second mast part adds nothing. Without such parts
// the result is empty, and the callers then send no request.
ByteString TMav_CtrlBoat::BuildCaptainPosts() const {
    ByteWriter w;
    bool mast = false, gun = false, repair = false;
    for (const ByteString& text : PartIds) {
        const int32_t c = std::stoi(text) / 10;
        uint8_t post = 0;
        if (c == 1 && !mast) mast = true, post = 1;
        else if (c == 2 && !gun) gun = true, post = 10;
        else if (c == 5 && !repair) repair = true, post = 20;
        if (post == 0) continue;
        w.Int32(ShipId());
        w.Byte(post);
    }
    return w.Buffer();
}

void TMav_CtrlBoat::AssignCaptainPosts() {
    // A captain who already has a post keeps it; the defaults are asked for only while he has
    // none.
    if (Crew[1].Post != 0) return;
    const ByteString posts = BuildCaptainPosts();
    if (!posts.empty() && MsgSender()) SendShipRequest(*MsgSender(), 15, posts);
}

// Writes the ship's id into every crew member the man manager can find; empty slots and characters
// it does not hold are passed over. UnmarkCrew undoes this from the same Crew table, so it has to
// run while the slots are still filled.
void TMav_CtrlBoat::MarkCrewAboard() {
    for (size_t i = 1; i <= 7; ++i)
        if (Tqo_Man* m = NoticeMan(Crew[i].Id)) m->ShipId = ShipId();
}

void TMav_CtrlBoat::UnmarkCrew() {
    for (size_t i = 1; i <= 7; ++i)
        if (Tqo_Man* m = NoticeMan(Crew[i].Id)) m->ShipId = 0;
}

void TMav_CtrlBoat::PlaceCrewOnDeck() {
    int32_t x = 0, y = 0;
    // The starting point depends on the deck: (790, 590) for kinds 1, 2 and 7, (560, 540) for
    // kinds 3-6. Any other kind places nobody.
    if (ShipKind == 1 || ShipKind == 2 || ShipKind == 7) x = 790, y = 590;
    else if (ShipKind >= 3 && ShipKind <= 6) x = 560, y = 540;
    else return;
    // The deck position is the drawn one: the map position of a crew member at sea is the
    // ship's point and stays so.
    for (size_t i = 1; i <= 7; ++i) {
        Tqo_Man* m = NoticeMan(Crew[i].Id);
        // A drawn position of (0, 0) counts as not placed yet. Whoever already has a position
        // keeps it, so calling this after each change of posts does not pull the crew back to the
        // start.
        if (!m || m->DrawnX != 0 || m->DrawnY != 0) continue;
        m->DrawnX = x, m->DrawnY = y;
        if (m->HasChildCompanion && ChildManager()) ChildManager()->SetDeckPosition(m->Id, x, y);
    }
}

// Clears the first entry with this id, looking at masts, guns and repair rooms before the standby
// list, and stops at the first table that has it. The Crew slot is not touched; the caller clears
// that.
void TMav_CtrlBoat::RemoveFromPosts(int32_t id) {
    auto clearFirst = [id](auto& table) {
        for (size_t i = 1; i < table.size(); ++i)
            if (table[i].Id == id) {
                table[i] = {};
                return true;
            }
        return false;
    };
    if (clearFirst(MastPosts) || clearFirst(GunPosts) || clearFirst(RepairPosts)) return;
    clearFirst(Standby);
}

// Entries (byte index 1-8, int16 count) to the end of the notice, then the counters.
void TMav_CtrlBoat::ReadSupplyCounts(PayloadReader& r) {
    while (!r.AtEnd()) {
        const uint8_t index = r.Byte();
        const uint16_t count = r.UInt16();
        // An index outside 1-8 is dropped, but its count has been read by then, so the next entry
        // still starts at the right byte.
        if (index >= 1 && index <= 8) Supply[index] = count;
    }
    SetSupplyCounts();
}

void TMav_CtrlBoat::SetSupplyCounts() {
    AmmunitionTotal = 0;
    // Supply 3-8 holds ammunition kinds 1-6; food and sailors in 1 and 2 stay out of the total.
    for (size_t k = 3; k <= 8; ++k) AmmunitionTotal += Supply[k];
    FourthCounter = 0;
    SelectFirstAmmunition();
}

void TMav_CtrlBoat::ResetDistanceOrigin() {
    if (const TMav_Boat* s = OwnShip()) DistanceOriginX = s->X, DistanceOriginY = s->Y;
}

int32_t TMav_CtrlBoat::LandingMap(int32_t seaMap) {
    switch (seaMap) {
        case 9801: return 10400;
        case 9804: return 66;
        case 9812: return 10200;
        case 9813: return 10100;
        case 9823: return 10300;
        default: return 0;
    }
}

// Prepares the boarding fight between ships a and b: sends the ship request, drops the cursor's
// action, picks the map and sends the action with b as its target. The own ship may be either of
// the two.
void TMav_CtrlBoat::StartBoardingBattle(int32_t a, int32_t b) {
    UnderWay = 1;
    Hints[2] = "起锚";
    ByteWriter w;
    w.Byte(2);
    if (MsgSender()) SendShipRequest(*MsgSender(), 40, w.Buffer());
    if (GameCursor()) GameCursor()->CancelAction();
    const int32_t enemy = a == ShipId() ? b : a;
    const TMav_BoatManager* m = BoatManager();
    const TMav_Boat* enemyShip = m ? m->GetBoat(m->FindBoatById(enemy)) : nullptr;
    // An enemy ship that is not found counts as kind 0, which is neither big nor small. As with
    // kind 7, no branch below then applies and BoardingMap keeps its earlier value.
    const int32_t o = ShipKind, e = enemyShip ? enemyShip->Kind : 0;
    const bool oBig = o >= 3 && o <= 6, oSmall = o == 1 || o == 2;
    const bool eBig = e >= 3 && e <= 6, eSmall = e == 1 || e == 2;
    if (oBig && eBig) BoardingMap = 9900;
    else if ((oBig && eSmall) || (oSmall && eBig)) BoardingMap = 9901;
    else if (oSmall && eSmall) BoardingMap = 9904;
    ActionValues v;
    v.target = b;
    v.p2 = 1, v.p3 = 1, v.p4 = 1, v.p5 = 8, v.p6 = 0, v.p7 = 1;
    // The map number is multiplied by 100, so map 9901 is sent as 990100.
    v.p8 = int64_t{BoardingMap} * 100;
    v.p9 = Context().Random().Next(113465536);
    if (MsgSender()) SendAction(*MsgSender(), v);
}

// ---- the notices ------------------------------------------------------------------------------

void TMav_CtrlBoat::HandleNotice(PayloadReader& r) {
    const uint8_t sub = r.Byte();
    const int32_t own = NoticeOwnId();
    // Slot 0 is unused and slot 1 belongs to the captain, so the search starts at 2 and 0 can mean
    // that the ship is full.
    auto firstFreeSlot = [this]() -> size_t {
        for (size_t i = 2; i <= 7; ++i)
            if (Crew[i].Id == 0) return i;
        return 0;
    };
    auto slotOf = [this](int32_t id) -> size_t {
        for (size_t i = 1; i <= 7; ++i)
            if (id != 0 && Crew[i].Id == id) return i;
        return 0;
    };
    switch (sub) {
        case 16: {
            const int32_t id = r.Int32();
            const uint8_t answer = r.Byte();
            const ByteString name = NoticePlayerName(id);
            if (answer == 1) {
                if (InvitManGetOnShip()) InvitManGetOnShip()->AddName(name);
                NoticeNote(name + "愿意跟你一起遨游大海");
            } else {
                NoticeNote(name + "不愿意上你的船");
            }
            break;
        }
        case 18: {
            const int32_t id = r.Int32();
            // Boarding counts only before the ship is at sea, and the own character is never
            // entered from this notice.
            if (ShipAtSea() || id == own) break;
            const size_t slot = firstFreeSlot();
            if (slot == 0) break;
            Crew[slot] = {id, NoticePlayerName(id), 0};
            if (Tqo_Man* m = NoticeMan(id)) m->ShipId = ShipId();
            if (IsCaptain() && InvitManGetOnShip()) InvitManGetOnShip()->AddName(Crew[slot].Name);
            NoticeNote(Crew[slot].Name + "已经登上船");
            break;
        }
        case 19: {
            const int32_t id = r.Int32();
            if (Tqo_Man* m = NoticeMan(id)) m->ShipId = 0;
            if (id == own) {
                EnterLandingMap();
                TMav_BoatManager& m = EnsureBoatManager();
                m.AtSea = false;
                m.OwnShipId = 0;
                m.OwnShip = nullptr;
                // The crew is unmarked while Crew is still filled, and the bar is closed last,
                // since it is this very object. The return keeps anything further from using it.
                UnmarkCrew();
                SetOwnShipValue(0);
                m.ClearOtherShips();
                NoticeNote("船长请你下船");
                CloseCtrlBoat();  // frees this window at the end of the tick
                return;
            }
            const size_t slot = slotOf(id);
            // 0 is an id that is not aboard and 1 is the captain, who cannot be removed this way.
            if (slot < 2) break;
            if (InvitManGetOnShip()) InvitManGetOnShip()->RemoveName(Crew[slot].Name);
            RemoveFromPosts(id);
            // The name is copied before the slot is wiped, because the message after it still
            // needs it.
            const ByteString name = Crew[slot].Name;
            Crew[slot] = {};
            NoticeNote(name + "已经离开船");
            break;
        }
        case 20: {
            const uint8_t result = r.Byte();
            if (result != 1) {
                NoticeNote("分配工作失败");
                break;
            }
            // A successful assignment replaces all posts, so everyone starts from none; a crew
            // member the list does not name ends up on standby. A refused one has left above with
            // the old posts intact.
            for (size_t i = 1; i <= 7; ++i) Crew[i].Post = 0;
            AtMast = AtGun = InRepair = 0;
            OwnMast = OwnGunPost = OwnRepairPost = 0;
            uint8_t captainMast = 0;
            const bool captain = IsCaptain();
            while (!r.AtEnd()) {
                const int32_t id = r.Int32();
                const uint8_t post = r.Byte();
                const size_t slot = slotOf(id);
                // Both fields are read before an unknown id is skipped, which keeps the reader at
                // the start of the next entry.
                if (slot == 0) continue;
                if (captain && id == own) {
                    if (IsMastPost(post)) AtMast = 1, OwnMast = post;
                    else if (IsGunPost(post)) AtGun = 1, OwnGunPost = post;
                    else if (IsRepairPost(post)) InRepair = 1, OwnRepairPost = post;
                }
                Crew[slot].Post = post;
                if (slot == 1 && IsMastPost(post)) captainMast = post;
                // When the own character is named in the list while the deck is shown, the deck
                // view is left, whatever the post.
                if (DeckWalker && BoatManager() && BoatManager()->OnDeck && id == own) BoatManager()->LeaveDeck();
            }
            // The captain can appear several times. After entries for posts 1, 10 and 20 his slot
            // would hold 20, and ComputeMastPower would not count him at the mast; putting the
            // mast post back to 1 makes him count. His gun and repair posts live on in OwnGunPost
            // and OwnRepairPost.
            Crew[1].Post = captainMast;
            RebuildPosts();
            ComputeMastPower();
            break;
        }
        case 21:
        case 22:
        case 54:
            break;
        case 23: {
            const int16_t bearing = r.Int16();
            const int16_t x = r.Int16();
            const int16_t y = r.Int16();
            const uint8_t facing = r.Byte();
            TMav_Boat* s = OwnShip();
            if (!s) break;
            s->Bearing = static_cast<uint16_t>(bearing);
            s->Heading = facing;
            // The captain's client takes over only bearing and heading; the crew's clients also
            // steer the ship towards the point.
            if (!IsCaptain()) s->SteerTo(x, y);
            break;
        }
        case 24: {
            const uint8_t mast = r.Byte();
            const int16_t angle = r.Int16();
            // The two tables differ in length: Masts goes up to 5, MastPosts only up to 4, hence
            // the separate range checks.
            if (mast >= 1 && mast <= 5) Masts[mast].SailAngle = angle;
            if (mast >= 1 && mast <= 4) MastPosts[mast].Post = SailFrameOfAngle(angle);
            break;
        }
        case 31:
            while (!r.AtEnd()) {
                const int32_t id = r.Int32();
                const size_t slot = firstFreeSlot();
                // With all slots taken the ids are still read, so that the loop reaches the end of
                // the notice.
                if (slot != 0) Crew[slot] = {id, NoticePlayerName(id), 0};
            }
            break;
        case 32:
            while (!r.AtEnd()) {
                // Here the post comes before the id, the reverse of notice 20. Only Crew changes;
                // the post tables follow at the next RebuildPosts.
                const uint8_t post = r.Byte();
                const int32_t id = r.Int32();
                if (const size_t slot = slotOf(id)) {
                    Crew[slot].Post = post;
                    Crew[slot].Name = NoticePlayerName(id);
                }
            }
            break;
        case 33: {
            if (IsCaptain()) {
                const int32_t mode = SceneCtrl() ? SceneCtrl()->SceneMode : -1;
                const int32_t map = MapId();
                if (mode == 1 || (map >= 9853 && map <= 9856)) {
                    // The supply window gets the entries from a copy of the reader. Taking them
                    // from the reader itself would leave nothing for ReadSupplyCounts below, which
                    // needs the same bytes.
                    PayloadReader entries = r;
                    OpenSeaSupply(1, entries.Rest());
                } else if (mode == 0 && ShipKind != 1) {
                    OpenInvitManGetOnShip();
                } else if (mode == 0) {
                    Context().Questions().AskOkCancel(927, "确定要出海吗？",
                                                      [](bool ok, int32_t) { AnswerGoToSea(ok); });
                }
            }
            ReadSupplyCounts(r);
            break;
        }
        case 41: {
            const int32_t money = r.Int32();
            // A negative amount leaves the attribute alone, but the supply counts behind it are
            // still read.
            if (OwnRole() && money >= 0) OwnRole()->SetAttribute(60, uint32_t(money));
            ReadSupplyCounts(r);
            break;
        }
        case 43: {
            const int32_t id = r.Int32();
            const uint16_t value = r.UInt16();
            CurrentDurability = value;
            ShownDurability = value;
            if (TMav_Boat* s = OwnShip()) {
                s->Durability = static_cast<int16_t>(value);
                if (BoatManager()) BoatManager()->UpdateShipPicture(*s, value, uint16_t(s->MaxDurability));
            }
            NoticeNote(NoticePlayerName(id) + "辛苦修复船只，耐久度为 " + std::to_string(value));
            break;
        }
        case 50: {
            const uint8_t gun = r.Byte();
            const uint8_t given = r.Byte();
            // 1 to 5 are taken as seconds, 6 gives 3 seconds, and 0 or anything above 6 gives 5.
            const int32_t seconds = given >= 1 && given <= 5 ? given : (given == 6 ? 3 : 5);
            // Guns count from 1 in the notice, so gun 1 is post 10. Reloads of other guns are
            // ignored, as are all of them while the own character has no gun post.
            if (OwnGunPost == 0 || gun + 9 != OwnGunPost) break;
            ReloadBar = std::make_unique<TMav_TimeBar>();
            // The outer rectangle in the bar's own coordinates: the time bar's look 4 adds
            // the bar's top (442) when it draws.
            ReloadBar->Start(4, SeaBox{74, 138, 143, 145}, static_cast<int16_t>(seconds), 0xF800, 0x0841,
                             SeaBox{19, 142, 87, 149}, TickNow());
            Charging = 1;
            break;
        }
        case 61:
            WindAngle = r.UInt16();
            SetWindSector();
            break;
        case 70:
            if (r.Byte() == 1) {
                Hints[2] = "停泊";
            } else {
                Hints[2] = "起锚";
                ResetDistanceOrigin();
            }
            break;
        // The byte says that the sails are set, so the flag is its opposite: 1 clears SailsFurled
        // and any other value sets it.
        case 71: SailsFurled = r.Byte() != 1; break;
        case 72: Rowing = r.Byte() == 1; break;
        case 73:
            OpenSeaSupply(3, r.Rest());
            break;
        // The fields are stored directly rather than through SetSupplyCounts, which would put
        // FourthCounter back to 0.
        case 74: {
            Supply[1] = r.UInt16();
            Supply[2] = r.UInt16();
            FourthCounter = r.Byte();
            const uint16_t value = r.UInt16();
            CurrentDurability = value;
            ShownDurability = value;
            if (TMav_Boat* s = OwnShip()) {
                s->Durability = static_cast<int16_t>(value);
                // A sinking ship takes the new durability but keeps its present picture.
                if (s->State != TMav_Boat::kSinking && BoatManager())
                    BoatManager()->UpdateShipPicture(*s, value, uint16_t(s->MaxDurability));
            }
            break;
        }
        case 76:
            AmmunitionTotal = 0;
            // Six counts in fixed order without index bytes, unlike the entries of
            // ReadSupplyCounts; food, sailors and FourthCounter stay as they are.
            for (size_t k = 3; k <= 8; ++k) {
                Supply[k] = r.UInt16();
                AmmunitionTotal += Supply[k];
            }
            SelectFirstAmmunition();
            break;
        case 81: {
            const int32_t id = r.Int32();
            const int16_t x = r.Int16();
            const int16_t y = r.Int16();
            // Ignored unless the own character is a deck walker, and for the own character itself,
            // so the notice does not move it.
            if (!DeckWalker || id == own) break;
            Tqo_Man* m = NoticeMan(id);
            if (!m) break;
            // The point is a deck position (the drawn one). On the deck shown here the crew
            // member walks there and its child walks beside it; otherwise both are put there.
            const bool onDeck = BoatManager() && BoatManager()->OnDeck;
            if (onDeck) {
                m->WalkDrawnTo(x, y);
            } else {
                m->DrawnX = x, m->DrawnY = y;
            }
            if (m->HasChildCompanion && ChildManager()) ChildManager()->MoveOnDeck(onDeck ? 1 : 0, id, x, y, m->Direction);
            break;
        }
        default:
            r.Rest();
            break;
    }
}

// ---- the voyage's start and end -------------------------------------------------------------

void AnswerGoToSea(bool yes) {
    if (!MsgSender()) return;
    if (yes && CtrlBoat()) {
        // The default posts go out before the answer, and only on a yes; a no sends nothing but
        // the 18 request with 2.
        const ByteString posts = CtrlBoat()->BuildCaptainPosts();
        if (!posts.empty()) SendShipRequest(*MsgSender(), 15, posts);
    }
    ByteWriter w;
    w.Byte(yes ? 1 : 2);
    SendShipRequest(*MsgSender(), 18, w.Buffer());
}

namespace {

// Work from the ship saved before a re-login (kind 4 with its at-sea flag, which kept the
// map's resume from starting it) goes on from the deck once the ship has left.
void ResumeWorkAtSea(TMav_BoatManager& m) {
    const StageSession* session = CurrentSession();
    // Both conditions must hold: work of kind 4 and its at-sea flag. In any other case the
    // departure goes on without work.
    if (!session || session->Resume.Kind != 4 || session->Resume.NoCursor == 0) return;
    m.EnterDeck();
    StartAutoWork(2);
    if (!GameCursor()) return;
    const uint16_t tool = session->Resume.ToolId;
    constexpr int32_t kWorkCursor = 22;
    // The cursor is loaded into its slot before it is selected; three tool ids share one picture
    // and all others get the second.
    GameCursor()->LoadScreenCursor(kWorkCursor, tool == 45002 || tool == 45405 || tool == 45425 ? "cursor\\cur14_02.ani"
                                                                                                  : "cursor\\cur43_01.ani");
    GameCursor()->SetCursor(kWorkCursor);
}

}  // namespace

void DepartOrEndVoyage(uint8_t state) {
    TMav_CtrlBoat* bar = CtrlBoat();
    if (!bar) return;
    TMav_BoatManager& m = EnsureBoatManager();
    const int32_t own = NoticeOwnId();
    // Worked out before anything is cleared, because the end of the voyage sets OwnShipId to 0.
    // The test for 0 keeps a client without ship and role from counting as captain.
    const bool captain = m.OwnShipId != 0 && m.OwnShipId == own;
    if (state == 1) {
        bar->AssignCaptainPosts();
        m.Boarded = true;
        m.AtSea = true;
        // The crew gets its marks from the Crew table, and the own avatar and the manager's copy
        // are set separately in the next step.
        bar->MarkCrewAboard();
        SetOwnShipValue(m.OwnShipId);
        if (captain) {
            bar->EventRequest = 0;
            bar->ShowBar();
        }
        if (m.OwnShip) m.OwnShip->State = TMav_Boat::kMoving;
        bar->ResetDistanceOrigin();
        m.SeaZone = SeaZoneName(SceneCtrl() ? SceneCtrl()->CurrentMapId : 0);
        if (GameCursor()) GameCursor()->SetCursor(11);
        Context().Battle().LoadSeaBattlePictures();
        // Runs last because it may choose the work cursor, which cursor 11 set above would
        // otherwise replace.
        ResumeWorkAtSea(m);
        return;
    }
    // The voyage ended.
    if (!captain && bar->SceneModeAtSail == 1) EnterLandingMap();
    bar->UnmarkCrew();
    CloseCtrlBoat();
    SetOwnShipValue(0);
    m.AtSea = false;
    m.OwnShipId = 0;
    m.OwnShip = nullptr;
    m.ClearOtherShips();
}

}  // namespace qc
