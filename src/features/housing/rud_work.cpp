/*
 * Turns a click with a tool into work requests and keeps the local work state in step with the
 * server's reports. BeginWorkAt compares the kind of ground picked with the tool's type and sends
 * the first request; WorkTick then repeats it, or hands field work to FarmTick, which ends in
 * Harvest. Those steps share CurrentSpot and the clock WorkBase/WorkCarried, where a base of 0
 * means not yet started. GrowPlots ages the other plots on its own clock. The Apply, Record and
 * Set methods write what the server reports into the same plots and flags.
 */
#include "features/housing/rud_work.h"

#include <algorithm>
#include <initializer_list>

#include "base/errors.h"
#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/byte_io.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "scene/rud_draw.h"
#include "ui/qo_cursor.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {
namespace {

// While this cursor is shown the work goes on; WorkTick ends the work as soon as it finds another
// one.
constexpr int32_t kMapWorkCursor = 22;
constexpr int32_t kSeedBag = 4;
constexpr uint32_t kCarryCap = 2000;
constexpr int32_t kHighLevel = 100;
constexpr int32_t kSharedOwnerLimit = 30000000;
constexpr int kMaterialFilterOption = 86;

bool In(int32_t id, std::initializer_list<int32_t> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
bool Between(int32_t id, int32_t lo, int32_t hi) { return id >= lo && id <= hi; }

// The own avatar's map comes first; the scene's current map stands in while there is no avatar.
int32_t OwnMapId() {
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    return own != nullptr ? int32_t{own->MapId} : Context().Scene().CurrentMapId();
}

void WorkNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The material filter (option 86) drops, while the own character works automatically, the
// gains that its keep switches do not keep (the settings' usable-item list).
bool RecyclesWorkGain(uint16_t itemId) {
    const Tqo_GameSet* settings = GameSet();
    if (settings == nullptr || settings->Options[kMaterialFilterOption] == 0) return false;
    const std::vector<uint16_t>& list = settings->UsableItems;
    // Being on the list means the gain is dropped, not kept.
    return std::find(list.begin(), list.end(), itemId) != list.end();
}

// The dropped gain goes to the system's recycling (153/35) in place of the bags: item id,
// variant 0, the item byte a new entry of the item carries (its record's full-state byte),
// the count.
void SendWorkGainRecycle(uint16_t itemId, uint8_t count) {
    if (MsgSender() == nullptr) return;
    ByteWriter w;
    w.Byte(35);
    w.UInt16(itemId);
    w.UInt16(0);
    // An item index of 0 counts as an unknown item, whose record is not read; its item byte goes
    // out as 0.
    w.Byte(ItemIndexOfId(itemId) != 0 ? ItemRecordOfId(itemId).MaxUses : 0);
    w.UInt16(count);
    SendFactionCommand(*MsgSender(), w.Buffer());
}

void SetGameCursor(int32_t number) {
    if (GameCursor() != nullptr) GameCursor()->SetCursor(number);
}

// The ground's work picking stands for the map's working flag: it is set when a work click
// begins and cleared wherever the work ends.
void ClearMapWorking() {
    if (RudDraw() != nullptr) RudDraw()->PickWorkMode = false;
}

// The sender of the work requests; without one the request is dropped (logged once).
Tqo_MsgSender* WorkSender() {
    return &Required(MsgSender());
}

// Action 1 starts the work, 2 repeats its step and 3 stops it; a stop carries zeros for the rest.
void SendStart(uint8_t action, int32_t type, int32_t spot, int32_t toolId, uint16_t variant, uint8_t itemByte) {
    if (Tqo_MsgSender* s = WorkSender()) SendWorkStart(*s, action, type, spot, toolId, variant, itemByte);
}

// Action 1 begins tending a plot and 2 harvests it.
void SendDetail(int32_t plot, uint8_t action, int32_t toolId, uint16_t variant, uint8_t itemByte) {
    if (Tqo_MsgSender* s = WorkSender()) SendWorkDetail(*s, plot, action, toolId, variant, itemByte);
}

// One slot of the category at level 100 or above is enough; without an own role the answer is no.
bool HasHighLevelSlot(uint8_t category) {
    if (OwnRole() == nullptr) return false;
    for (const TAdvancedSkill& s : OwnRole()->AdvancedSkills)
        if (s.Category == category && s.Level >= kHighLevel) return true;
    return false;
}

void RefreshCursorQuickSlot() {
    if (OwnRole() != nullptr && GameCursor() != nullptr) OwnRole()->RefreshQuickSlot(GameCursor()->QuickSlot);
}

// The carried milliseconds of a growth step: what is left of the step, none once the
// frames lag more than a step and a half behind.
uint32_t GrowthCarry(uint32_t elapsed) { return elapsed > 6000 ? 0 : elapsed % TRud_Work::kGrowthStepMs; }

// Stage 5 lasts one second: at 1000 ms the plot still stands, at 1001 ms it is past. FarmTick
// takes this moment as the harvest, while GrowPlots clears the stage.
bool Withered(const TRud_Work::Plot& p) { return p.Stage > 5 || (p.Stage == 5 && p.GrowthTime > 1000); }

}  // namespace

// The work spots known so far; a rectangle of zeros is an empty spot.
TRud_Work::TRud_Work() {
    // The order is left, top, right, bottom. Entry 0 of each table stays unused because spots
    // count from 1.
    chopRects_[1] = {7500, 2731, 8120, 3248};
    chopRects_[2] = {5125, 5020, 5670, 5580};
    chopRects_[57] = {547, 587, 969, 939};
    fishRects_[1] = {6322, 4162, 7176, 4692};
    fishRects_[53] = {4992, 192, 5376, 528};
    mineRects_[1] = {7240, 1109, 7725, 1496};
    mineRects_[60] = {118, 125, 435, 299};
}

// The pointer leads to the live entry, so a later SetSpotRect shows through it. The cast only lets
// the const method share Slot; nothing is written here.
const TRud_Work::SpotRect* TRud_Work::SpotRectOf(int32_t table, int32_t spot) const {
    return const_cast<TRud_Work*>(this)->Slot(table, spot).Rect;
}

// A spot outside the table is ignored. Four zeros make a spot empty again, and FindWorkSpotAt then
// passes over it.
void TRud_Work::SetSpotRect(int32_t table, int32_t spot, const SpotRect& rect) {
    if (SpotRect* r = Slot(table, spot).Rect) *r = rect;
}

// A spot's rectangle and flag: spots 1 to the table's last one of tables 1-3.
TRud_Work::SpotSlot TRud_Work::Slot(int32_t table, int32_t spot) {
    // Generic because the three tables differ in length; each flag array is as long as its
    // rectangle array, so one check covers both.
    const auto at = [spot](auto& rects, auto& flags) -> SpotSlot {
        // The test for less than 1 must come before the cast, which would turn a negative spot
        // into a huge index.
        if (spot < 1 || static_cast<size_t>(spot) >= rects.size()) return {};
        return {&rects[static_cast<size_t>(spot)], &flags[static_cast<size_t>(spot)]};
    };
    switch (table) {
    case 1: return at(chopRects_, chopFlags_);
    case 2: return at(fishRects_, fishFlags_);
    case 3: return at(mineRects_, mineFlags_);
    default: return {};
    }
}

std::pair<int32_t, int32_t> TRud_Work::SpotRange(int32_t map, int32_t table) {
    // Maps 9122 and 9123 move the range of one table each; their other tables keep 41, the start
    // the general rule gives for 9xxx maps.
    if (map == 9122) return {table == 1 ? 57 : 41, 5};
    if (map == 9123) return {table == 3 ? 60 : 41, 5};
    if (In(map, {9151, 9851, 9852})) return {43, 8};
    if (map == 9141) return {58, 5};
    if (map == 9140) return {51, 5};
    if (map == 9000) return {42, 5};
    if (Between(map, 9350, 9352)) return {50, 10};
    // Each thousand of map numbers shares five spots: map 4210 gives 4 * 5 - 4 = 16, so spots
    // 16-20. A map below 1000 gives -4, which is in no table, so no spot is found there.
    return {map / 1000 * 5 - 4, 5};
}

// Types 1-4 equal the ground kind they work on. Type 5 also works on kind 4, which is why FarmTick
// compares with ZoneWorkType + 1.
int32_t TRud_Work::ToolWorkType(int32_t id) {
    if (In(id, {45010, 45023, 45035, 45039, 45403, 45423})) return 1;
    if (In(id, {45001, 45002, 45018, 45033, 45037, 45405, 45425})) return 2;
    if (In(id, {45007, 45021, 45034, 45038, 45401, 45421})) return 3;
    if (Between(id, 16121, 16125) || Between(id, 44201, 44205) || id == 44211 || Between(id, 44218, 44222) ||
        Between(id, 44226, 44229) || id == 44231 || Between(id, 55001, 55003) || Between(id, 55028, 55048) ||
        Between(id, 59601, 59630) || Between(id, 59634, 59663) || Between(id, 59667, 59696)) {
        return 4;
    }
    if (In(id, {45014, 45026, 45036, 45040, 45214, 45269, 45321, 45408, 45428})) return 5;
    return 0;
}

// The range check for plot numbers from the server or the mouse; entry 0 of Plots exists but is
// never handed out.
TRud_Work::Plot* TRud_Work::MutablePlot(int32_t plot) {
    if (plot < 1 || plot > kPlots) return nullptr;
    return &Plots[static_cast<size_t>(plot)];
}

const TRud_Work::Plot* TRud_Work::PlotAt(int32_t plot) const { return const_cast<TRud_Work*>(this)->MutablePlot(plot); }

int32_t TRud_Work::FindWorkSpotAt(int32_t x, int32_t y, int32_t workType) const {
    if (workType == 4) {
        // While the own character works automatically its remembered plot counts, not the
        // one under the mouse.
        if (OwnStatus().AutoWorkKind != 0) return OwnStatus().AutoWorkZoneValue;
        return TheWorkPlace().PickedGroundIndex();
    }
    const auto [first, count] = SpotRange(OwnMapId(), workType);
    // Edges belong to the rectangle, and where two overlap the lower spot number wins. A range may
    // run past its table: chopping on 9122 covers 57-61, but the table ends at 57, so the search
    // stops there.
    for (int32_t spot = first; spot < first + count; ++spot) {
        const SpotRect* r = SpotRectOf(workType, spot);
        if (r == nullptr) break;  // past the table's last spot
        if (r->Left == 0 && r->Top == 0 && r->Right == 0 && r->Bottom == 0) continue;
        if (x >= r->Left && x <= r->Right && y >= r->Top && y <= r->Bottom) return spot;
    }
    return -1;
}

bool TRud_Work::HasWorkEnergy() { return OwnHasWorkEnergy(); }

bool TRud_Work::BeginWorkAt(int32_t x, int32_t y, int32_t toolId, uint16_t variant, uint8_t itemByte) {
    // Stored before the checks, so a refused click also replaces the kind that WorkTick goes by.
    ZoneWorkType = TheWorkPlace().PickedKind();
    if (ZoneWorkType == -1) return false;
    const int32_t t = ToolWorkType(toolId);
    if (t == 0) return false;
    const auto tired = [] {
        ContinueAutoWork(false);
        WorkNote("(精力不足)好..累..喔....");
        return false;
    };
    if (t >= 1 && t <= 3) {
        if (ZoneWorkType != t) return false;
        if (!HasWorkEnergy()) return tired();
        // Fishing aboard a ship uses spot 0 and skips the rectangle search, so the clicked point
        // does not matter there.
        const int32_t spot = t == 2 && TheWorkPlace().AboardShip() ? 0 : FindWorkSpotAt(x, y, t);
        // A point in no spot of the map's range has no spot byte to send: refused like a plot
        // outside 1-20.
        if (spot < 0) return false;
        // Chop spot 56 and mine spot 59 need a level-100 slot of category 1 or 6. CurrentSpot is
        // still untouched here, so a refusal leaves it as it was.
        if ((t == 1 && spot == 56 && !HasHighLevelSlot(1)) || (t == 3 && spot == 59 && !MiningExempt && !HasHighLevelSlot(6))) {
            WorkNote("等级不足 无法在此工作区工作");
            return false;
        }
        static const char* const kNotes[] = {"砍树...", "钓鱼...", "挖矿..."};
        WorkNote(kNotes[t - 1]);
        CurrentSpot = spot;
        SendStart(1, t, spot, toolId, variant, itemByte);
        return true;
    }
    if (t == 4) {
        if (ZoneWorkType != 4) return false;
        if (!HasWorkEnergy()) return tired();
        const int32_t plot = FindWorkSpotAt(x, y, 4);
        if (PlotAt(plot) == nullptr) return false;
        WorkNote("播种...");
        // CurrentSpot is not set yet: RecordSowing does that once the server reports the sowing.
        // The seed's item id travels as the choice.
        if (Tqo_MsgSender* s = WorkSender()) SendWorkChoice(*s, plot, toolId);
        return true;
    }
    if (t == 5) {
        if (ZoneWorkType != 4) return false;
        const int32_t plot = FindWorkSpotAt(x, y, 4);
        const Plot* p = MutablePlot(plot);
        // Tending needs a sown plot. Unlike sowing, it does not ask for energy.
        if (p == nullptr || p->Seed == 0) return false;
        WorkNote("耕种...");
        CurrentSpot = plot;
        SendDetail(plot, 1, toolId, variant, itemByte);
        return true;
    }
    return true;
}

void TRud_Work::WorkTick(int32_t toolId, uint16_t variant, uint8_t itemByte) {
    if (GameCursor() == nullptr || GameCursor()->CursorNumber != kMapWorkCursor) {
        OwnStatus().WorkState = 0;
        ClearMapWorking();
        StopWork();
        ContinueAutoWork(true);
        return;
    }
    // Field work branches off before the energy check, so running out of energy does not stop
    // tending.
    if (ZoneWorkType == 4) {
        WorkKind = 4;
        FarmTick(toolId, variant, itemByte);
        return;
    }
    if (!HasWorkEnergy()) {
        WorkNote("(精力不足)好..累..喔....");
        RefreshCursorQuickSlot();
        StopWork();
        ContinueAutoWork(false);
        return;
    }
    const uint32_t now = TickNow();
    if (WorkBase == 0) WorkBase = now;
    // Unsigned subtraction keeps the difference right when the tick counter wraps around.
    const uint32_t elapsed = now - WorkBase + WorkCarried;
    if (ZoneWorkType < 1 || ZoneWorkType > 3) return;
    WorkKind = static_cast<uint8_t>(ZoneWorkType);
    if (elapsed <= kWorkStepMs) return;
    // The time beyond the step counts toward the next one, up to 2000 ms: after 8016 ms 16 are
    // carried, after 15000 ms 2000, so a long stall cannot set off a burst of requests.
    WorkCarried = std::min(elapsed - kWorkStepMs, kCarryCap);
    WorkBase = now;
    // With the wrong tool in hand the step passes without a request, though the clock has already
    // moved on.
    if (ToolWorkType(toolId) == ZoneWorkType) SendStart(2, ZoneWorkType, CurrentSpot, toolId, variant, itemByte);
}

// Ages the tended plot from the work clock, overwriting its GrowthTime instead of adding to it.
// Tended steadily from stage 1, a plot needs four steps of 4000 ms to reach stage 5 and is
// harvested just after 17000 ms.
void TRud_Work::FarmTick(int32_t toolId, uint16_t variant, uint8_t itemByte) {
    Plot* p = MutablePlot(CurrentSpot);
    if (p == nullptr || p->Seed == 0) return;
    const uint32_t now = TickNow();
    if (WorkBase == 0) WorkBase = now;
    const uint32_t elapsed = now - WorkBase + WorkCarried;
    if (ToolWorkType(toolId) != ZoneWorkType + 1) return;
    const uint32_t steps = elapsed / kGrowthStepMs;
    // The sum is capped at 255 because a wrapped byte would make an overdue plot look young.
    p->Stage = static_cast<uint8_t>(std::min<uint32_t>(p->Stage + steps, 255));
    // At 5000 ms one step is taken and 1000 ms carried; at 6500 ms one step is taken and nothing
    // carried.
    WorkCarried = GrowthCarry(elapsed);
    p->GrowthTime = steps != 0 ? elapsed % kGrowthStepMs : elapsed;
    if (!Withered(*p)) {
        WorkBase = now;
        return;
    }
    p->Stage = 0;
    Harvest(toolId, variant, itemByte);
}

void TRud_Work::Harvest(int32_t toolId, uint16_t variant, uint8_t itemByte) {
    // Must be sent before CurrentSpot is cleared below, since the request names the plot.
    SendDetail(CurrentSpot, 2, toolId, variant, itemByte);
    if (Plot* p = MutablePlot(CurrentSpot)) {
        p->Stage = 0;
        p->Seed = 0;
        p->GrowthTime = 0;
    }
    CurrentSpot = 0;
    SetGameCursor(0);
    OwnStatus().WorkState = 0;
    ClearMapWorking();
    WorkBase = WorkCarried = 0;
}

void TRud_Work::GrowPlots() {
    const uint32_t now = TickNow();
    if (PlotBase == 0) PlotBase = now;
    // Plot 20 is grown by the server only.
    for (int32_t n = 1; n < kPlots; ++n) {
        Plot& p = Plots[static_cast<size_t>(n)];
        // The tended plot is left to FarmTick, so it does not age twice. A plot at stage 1 with 0
        // ms waits until SetPlotFlag gives it its first millisecond.
        if (n == CurrentSpot || p.Seed == 0 || p.Stage == 0 || (p.Stage == 1 && p.GrowthTime == 0)) continue;
        const uint32_t elapsed = now + PlotCarried - PlotBase;
        const uint32_t steps = std::min<uint32_t>(elapsed / kGrowthStepMs, 200);
        PlotCarried = GrowthCarry(elapsed);
        p.Stage = static_cast<uint8_t>(std::min<uint32_t>(p.Stage + steps, 255));
        // A growing plot never goes back to 0 ms: stage 1 at 0 ms is a freshly sown plot, which
        // would then not grow again after a frame without elapsed time.
        p.GrowthTime = std::max<uint32_t>(steps != 0 ? elapsed % kGrowthStepMs : elapsed, 1);
        // The seed stays although the stage is 0; the plot then rests until a server report
        // changes it.
        if (Withered(p)) p.Stage = 0;
    }
    PlotBase = now;
}

// Ends the work on both sides: the local state is cleared and the server gets the stop request.
// The clock goes back to 0 so that the next work starts a fresh step.
void TRud_Work::StopWork() {
    SetGameCursor(0);
    OwnStatus().WorkState = 0;
    ClearMapWorking();
    SendStart(3, 0, 0, 0, 0, 0);
    WorkBase = WorkCarried = 0;
    WorkKind = 0;
}

// Local only, nothing is sent. With the kind at -1 WorkTick makes no further steps until a new
// click sets it.
void TRud_Work::ResetWork() {
    ZoneWorkType = -1;
    WorkBase = WorkCarried = 0;
}

void TRud_Work::ApplyWorkResult(uint16_t itemId, uint8_t count, int32_t experience, uint8_t level, uint8_t skillIndex) {
    LastResult = WorkResult{itemId, count, experience, level, skillIndex};
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    if (count > 0) {
        // Recycling replaces the bag change; an item takes one way or the other.
        if (OwnStatus().AutoWorkKind != 0 && RecyclesWorkGain(itemId)) SendWorkGainRecycle(itemId, count);
        else role->ChangeItemCount(itemId, count, 0);
    }
    // The basic life skills are the own character's values 190 + 2k (level) and 191 + 2k.
    if (skillIndex <= 10) {
        // Both values are overwritten with the server's totals, not added to. Skill 3 writes its
        // level to 196 and its experience to 197; an index above 10 is ignored.
        role->SetAttributeEx(190 + 2 * skillIndex, level);
        role->SetAttributeEx(191 + 2 * skillIndex, experience);
    }
}

// The plot is recorded for whoever sowed it; the steps after the role check, from CurrentSpot to
// the bag, are for the own character's sowing.
void TRud_Work::RecordSowing(int32_t player, int32_t plot, uint16_t seed) {
    Plot* p = MutablePlot(plot);
    if (p == nullptr) return;
    p->Owner = player;
    p->Seed = seed;
    p->Stage = 1;
    p->GrowthTime = 0;
    Tqo_Role* role = OwnRole();
    if (role == nullptr || role->CharacterId < 0 || player != role->CharacterId) return;
    CurrentSpot = plot;
    ClearMapWorking();
    // The seed leaves the fourth bag: its entry is marked in use, then removed.
    TRoleBag& bag = role->Bag(kSeedBag);
    for (int32_t i = 0; i < bag.Length; ++i) {
        TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.Id() != seed || (e.EntryState() != entry_state::kFree && e.EntryState() != entry_state::kInUse)) continue;
        // The on-sale bit survives the change, and the removal below then names the entry by this
        // in-use state together with its variant and durability.
        e.State = static_cast<uint8_t>((e.State & entry_state::kOnSaleBit) | entry_state::kInUse);
        role->RemoveItem(seed, e.Variant, e.Durability, entry_state::kInUse);
        break;
    }
}

void TRud_Work::SetPlotFlag(int32_t player, int32_t plot) {
    (void)player;  // the plot's owner came with its sowing
    // One millisecond is enough to lift a freshly sown plot out of its wait, so GrowPlots ages it
    // from the next call.
    if (Plot* p = MutablePlot(plot)) p->GrowthTime = 1;
}

// The new stage starts at 0 ms. Stage 0 also takes the seed, which empties the plot for tending;
// the owner remains.
void TRud_Work::SetPlotStage(int32_t plot, uint8_t stage) {
    Plot* p = MutablePlot(plot);
    if (p == nullptr) return;
    p->Stage = stage;
    p->GrowthTime = 0;
    if (stage == 0) p->Seed = 0;
}

void TRud_Work::SetPlot(int32_t plot, uint8_t stage, uint16_t seed, uint8_t seconds) {
    Plot* p = MutablePlot(plot);
    if (p == nullptr) return;
    // Owner comes from the last RecordSowing, as this method does not write it. An empty plot
    // takes the report whoever its owner was.
    if (p->Owner > kSharedOwnerLimit && p->Seed != 0) return;
    p->Stage = stage;
    p->Seed = seed;
    p->GrowthTime = uint32_t{seconds} * 1000;
}

void TRud_Work::SetSpotFlag(int32_t table, int32_t spot, uint32_t value) {
    if (uint8_t* flag = Slot(table, spot).Flag) *flag = value != 0 ? 1 : 0;
    // From here on the value is 0: the local work display ends, and nothing is sent to the server
    // from here.
    if (value != 0) return;
    SetGameCursor(0);
    OwnStatus().WorkState = 0;
    ClearMapWorking();
}

// A spot outside the tables reads as not set.
bool TRud_Work::SpotFlag(int32_t table, int32_t spot) const {
    const uint8_t* flag = const_cast<TRud_Work*>(this)->Slot(table, spot).Flag;
    return flag != nullptr && *flag != 0;
}

}  // namespace qc
