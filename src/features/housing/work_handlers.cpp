/*
 * Applies the incoming work and farming messages to one TRud_Work, and lets the scene drive that
 * same object. Each handler unpacks its payload in wire order and passes the values to the zone.
 * The result, sowing and stop handlers may then also write a note, refresh the quick slot or move
 * automatic work on. The HousingSceneLink methods keep nothing themselves: they look the zone up
 * on every call, so scene and messages see the same plots, spots and WorkKind.
 * RegisterWorkHandlers binds the handlers to their message numbers and must run before those
 * messages can arrive here.
 */
#include "features/housing/work_handlers.h"

#include <string>

#include "core/client_context.h"
#include "core/services/helper_service.h"
#include "base/errors.h"
#include "base/gbk_cut.h"
#include "base/payload_reader.h"
#include "engine/tables/item_table.h"
#include "features/housing/housing_handlers.h"
#include "features/housing/housing_module.h"
#include "features/housing/rud_work.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"
#include "ui/qo_cursor.h"
#include "world/own_status.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {
namespace {

// Upper limit for the four-byte availability in HandleWorkStopped. The value is read signed and
// cast to unsigned, so this one comparison also refuses negatives: -1 becomes 4294967295.
constexpr uint32_t kMaxAvailability = 65535;
constexpr uint16_t kHoeSeedItem = 44201;
constexpr uint8_t kSeedGatheringTarget = 4;

// The automatic helpers, as the context holds them.
HelperService& WorkHelpers() { return Context().Helper(); }

TRud_Work& WorkZone(ClientContext& context) { return context.Module<HousingModule>().Work(); }

void WorkNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

// The results of items whose work belongs to the advanced skills: their own message says
// what came of it.
bool AdvancedWorkItem(uint16_t id) {
    // Each number opens a run of five ids: 11180 covers 11180 to 11184, and 11185 is already
    // outside.
    static constexpr uint16_t kFirst[] = {11180, 12181, 13105, 14095, 15119, 18120};
    for (uint16_t first : kFirst)
        if (id >= first && id <= first + 4) return true;
    return false;
}

// Index 0 means the id has no item record. The name is then empty, and the caller's note keeps
// only its fixed words.
ByteString WorkItemName(uint16_t id) { return ItemIndexOfId(id) != 0 ? ItemRecordOfId(id).Name.Str() : ByteString(); }

void WorkStartAuto(uint8_t mode) { StartAutoWork(mode); }

// A work step ended at its spot: automatic work goes on with its next step or stops.
void WorkContinueAuto(uint8_t) { ContinueAutoWork(true); }

// Reads 2 + 1 + 1 + 1 + 4 = 9 bytes, the size given at registration. A count of 0 means the work
// failed.
void HandleWorkResult(ClientContext& context, PayloadReader& r) {
    const uint16_t itemId = r.UInt16();
    const uint8_t count = r.Byte();
    const uint8_t skillIndex = r.Byte();
    const uint8_t level = r.Byte();
    const int32_t experience = r.Int32();
    // Leaves before the zone is touched, so for these items neither the result nor the experience
    // is applied here.
    if (AdvancedWorkItem(itemId)) return;
    TRud_Work& zone = WorkZone(context);
    Tqo_Cursor* cursor = GameCursor();
    if (count != 0) {
        WorkNote(context, CutGbk("得到 " + WorkItemName(itemId), 69));
        zone.ApplyWorkResult(itemId, count, experience, level, skillIndex);
        if (cursor != nullptr && cursor->CursorNumber == 0 && OwnRole() != nullptr) OwnRole()->RefreshQuickSlot(cursor->QuickSlot);
        // Automatic work of kind 1 starts its next round only when no work state is set.
        if (OwnStatus().AutoWorkKind == 1 && OwnStatus().WorkState == 0) WorkStartAuto(1);
        return;
    }
    // The failure note follows the zone's current WorkKind, not the message. A WorkKind of 0, as
    // ClearWorkKind leaves it, lands in the default branch and counts as a failed automatic
    // composition.
    switch (zone.WorkKind) {
    case 1: WorkNote(context, "好硬的木头,手都长水泡了..."); break;
    case 2: WorkNote(context, "鱼都不吃饵,等到快睡着..."); break;
    case 3: WorkNote(context, "好难挖,手都长水泡了..."); break;
    case 4:
        // Seed gathering shares WorkKind 4 with tilling, so the cursor's own WorkKind tells them
        // apart. The break leaves the whole switch: automatic work is not moved on, but the result
        // below is still applied.
        if (cursor != nullptr && cursor->WorkKind == kSeedGatheringTarget) {
            WorkNote(context, "采集种子失败");
            break;
        }
        WorkNote(context, "耕种失败");
        if (itemId == kHoeSeedItem) WorkContinueAuto(1);
        else WorkStartAuto(1);
        break;
    default:
        WorkNote(context, "工作失败");
        WorkHelpers().CountAutoComposeFailure();
        break;
    }
    // A failure still passes on experience, level and skill index, with item and count as 0.
    zone.ApplyWorkResult(0, 0, experience, level, skillIndex);
}

void HandleSowResult(ClientContext& context, PayloadReader& r) {
    const int32_t player = r.Int32();
    const uint8_t plot = r.Byte();
    const uint16_t seed = r.UInt16();
    const uint8_t kind = r.Byte();
    TRud_Work& zone = WorkZone(context);
    if (kind == 1) {
        zone.RecordSowing(player, plot, seed);
        // With no own role the id is -1, and the own >= 0 test keeps a message carrying player -1
        // from matching it.
        const int32_t own = OwnRole() != nullptr ? OwnRole()->CharacterId : -1;
        if (own >= 0 && player == own) {
            WorkStartAuto(2);
            WorkNote(context, CutGbk("种下" + WorkItemName(seed), 68));
        }
    } else if (kind == 3) {
        zone.SetPlotFlag(player, plot);
    } else {
        WorkNote(context, "播种失败!");
    }
}

// Two-byte records of plot and stage; a single leftover byte is ignored.
void HandleWorkZoneState(ClientContext& context, PayloadReader& r) {
    TRud_Work& zone = WorkZone(context);
    while (r.Remaining() >= 2) {
        const uint8_t plot = r.Byte();
        const uint8_t stage = r.Byte();
        zone.SetPlotStage(plot, stage);
    }
}

// Plot numbers are not sent: the position gives them, starting at 1. Nine bytes fill plots 1 and 2
// and leave one byte unread.
void HandleWorkZonePlots(ClientContext& context, PayloadReader& r) {
    TRud_Work& zone = WorkZone(context);
    for (int32_t plot = 1; r.Remaining() >= 4; ++plot) {
        // The zone has plots 1 to 20 only.
        if (plot > TRud_Work::kPlots) return;
        const uint8_t stage = r.Byte();
        const uint16_t seed = r.UInt16();
        const uint8_t seconds = r.Byte();
        zone.SetPlot(plot, stage, seed, seconds);
    }
}

// Groups of kind and count, followed by count pairs of spot and availability. The bytes 1, 2, 5,
// 0, 6, 1 set spot 5 of kind 1 to 0 and spot 6 to 1.
void HandleWorkProgress(ClientContext& context, PayloadReader& r) {
    TRud_Work& zone = WorkZone(context);
    while (!r.AtEnd()) {
        const uint8_t kind = r.Byte();
        const uint8_t count = r.Byte();
        for (uint8_t i = 0; i < count; ++i) {
            const uint8_t spot = r.Byte();
            const uint8_t availability = r.Byte();
            zone.SetSpotFlag(kind, spot, availability);
        }
    }
}

void HandleWorkStopped(ClientContext& context, PayloadReader& r) {
    TRud_Work& zone = WorkZone(context);
    while (r.Remaining() >= 6) {
        const uint8_t kind = r.Byte();
        const uint8_t spot = r.Byte();
        const auto availability = static_cast<uint32_t>(r.Int32());
        // Records before the refused one have already been applied when this throws.
        if (availability > kMaxAvailability) throw RangeError("work spot availability " + std::to_string(availability));
        zone.SetSpotFlag(kind, spot, availability);
        // A spot that still has something left only gets its new value; the steps below are for an
        // exhausted one.
        if (availability != 0) continue;
        zone.StopWork();
        if (OwnStatus().AutoWorkKind != 0) WorkContinueAuto(1);
        if (OwnRole() != nullptr && GameCursor() != nullptr) OwnRole()->RefreshQuickSlot(GameCursor()->QuickSlot);
    }
}

}  // namespace

// ---- the scene's link to the work zone ----------------------------------------------------

// The work zone lives as long as the scene controller.
bool HousingSceneLink::HasWorkZone() { return SceneCtrl() != nullptr; }

int32_t HousingSceneLink::FindWorkSpotAt(int32_t x, int32_t y, int32_t workType) {
    return WorkZone(Context()).FindWorkSpotAt(x, y, workType);
}

bool HousingSceneLink::WorkSpotAvailable(int32_t workType, int32_t spot) {
    return WorkZone(Context()).SpotFlag(workType, spot);
}

void HousingSceneLink::AdvanceWorkZone(int32_t toolItemId, uint16_t toolVariant, uint8_t toolDurability) {
    WorkZone(Context()).WorkTick(toolItemId, toolVariant, toolDurability);
}

void HousingSceneLink::PlantWithWorkZone(int32_t toolItemId, uint16_t toolVariant, uint8_t toolDurability) {
    WorkZone(Context()).FarmTick(toolItemId, toolVariant, toolDurability);
}

void HousingSceneLink::UpdateWorkZoneMap() { WorkZone(Context()).GrowPlots(); }

bool HousingSceneLink::StartWorkAt(int32_t x, int32_t y, uint8_t durability, uint16_t variant, int32_t toolId) {
    // The zone takes the tool id first and the durability last, the reverse of this method's
    // order. All three are integers, so a mix-up would still compile.
    return WorkZone(Context()).BeginWorkAt(x, y, toolId, variant, durability);
}

uint8_t HousingSceneLink::PlotGrowthStage(int32_t plot) {
    const TRud_Work::Plot* p = WorkZone(Context()).PlotAt(plot);
    // A plot number the zone does not know reads as stage 0, which callers cannot tell from a real
    // stage 0.
    return p != nullptr ? p->Stage : 0;
}

uint16_t HousingSceneLink::PlotCropItem(int32_t plot) {
    const TRud_Work::Plot* p = WorkZone(Context()).PlotAt(plot);
    return p != nullptr ? p->Seed : 0;
}

void HousingSceneLink::ResetWork() { WorkZone(Context()).ResetWork(); }

void HousingSceneLink::ClearWorkKind() { WorkZone(Context()).WorkKind = 0; }

void HousingSceneLink::StopWork() { WorkZone(Context()).StopWork(); }

void HousingSceneLink::ExemptMining() { WorkZone(Context()).MiningExempt = true; }

void HousingSceneLink::RecordPlotSowing(int32_t player, int32_t plot, uint16_t seed) {
    WorkZone(Context()).RecordSowing(player, plot, seed);
}

void HousingSceneLink::SetPlotGrowing(int32_t player, int32_t plot) { WorkZone(Context()).SetPlotFlag(player, plot); }

void HousingSceneLink::SetPlotStage(int32_t plot, uint8_t stage) { WorkZone(Context()).SetPlotStage(plot, stage); }

// The shapes 9 and 8 must equal the bytes their handlers read. The other four messages repeat
// records until the payload runs out, so they are registered without a fixed size.
void RegisterWorkHandlers(MessageRegistry& m) {
    m.Register(100, "Tqo_StageCtrl.HandleWorkResult", HandleWorkResult, RecordShape{9});
    m.Register(101, "Tqo_StageCtrl.HandleWorkStopped", HandleWorkStopped);
    m.Register(102, "Tqo_StageCtrl.HandleSowResult", HandleSowResult, RecordShape{8});
    m.Register(103, "Tqo_StageCtrl.HandleWorkZoneState", HandleWorkZoneState);
    m.Register(108, "Tqo_StageCtrl.HandleWorkZonePlots", HandleWorkZonePlots);
    m.Register(109, "Tqo_StageCtrl.HandleWorkProgress", HandleWorkProgress);
}

}  // namespace qc
