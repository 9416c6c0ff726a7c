#include "features/economy/vy_bodyguard.h"

#include <algorithm>
#include <string>

#include "base/not_built.h"
#include "core/client_context.h"
#include "features/economy/economy_module.h"
#include "net/out_codes_050_088.h"
#include "net/qo_msgsender.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "world/battle_experience.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr int32_t kValuableCombat = 100000;
constexpr uint32_t kValuableFame = 100;
constexpr uint32_t kValuableJianghu = 100;

bool InEscortRanges(uint16_t id, std::initializer_list<std::pair<uint16_t, uint16_t>> ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [id](const auto& r) { return id >= r.first && id <= r.second; });
}

void EscortNote(ClientContext& context, const char* text) { context.MessageLog().AddNote(text, 0); }

// Walks the used places of bag 3, then bag 5, until `take` answers true.
template <typename Take>
bool WalkJobBags(const Tqo_Role& role, Take take) {
    for (int bag : {3, 5}) {
        const TRoleBag& b = role.Bag(bag);
        const int32_t used = std::clamp(b.Length, 0, TRoleBag::kPlaces);
        for (int32_t i = 0; i < used; ++i) {
            const TRoleItem& e = b.Places[static_cast<size_t>(i)];
            if (e.ItemId != 0 && take(e)) return true;
        }
    }
    return false;
}

TVy_BodyGaurdHandle& EscortRecord(ClientContext& context, uint8_t mode, bool fresh) {
    std::unique_ptr<TVy_BodyGaurdHandle>& job = context.Module<EconomyModule>().EscortJob;
    if (!job || fresh) {
        job = std::make_unique<TVy_BodyGaurdHandle>();
        job->Mode = mode;
    }
    return *job;
}

}  // namespace

EscortWork EscortWorkClass(uint16_t id) {
    if (InEscortRanges(id, {{47001, 47036}, {47091, 47114}, {47163, 47163}})) return EscortWork::Parcel;
    if (InEscortRanges(id, {{47037, 47072}, {47085, 47090}, {47115, 47138}, {47147, 47161}})) return EscortWork::Goods;
    if (InEscortRanges(id, {{47073, 47084}, {47139, 47146}, {47162, 47162}})) return EscortWork::Letter;
    if (InEscortRanges(id, {{51019, 51054}, {51204, 51209}, {51283, 51320}, {51501, 51501}})) return EscortWork::Protection;
    return EscortWork::None;
}

int32_t EscortFeePerPiece(int32_t tablePrice) { return std::max(100, tablePrice / 20); }

int32_t ValuableEscortState(const Tqo_Role& role) {
    int32_t state = 0;
    WalkJobBags(role, [&state](const TRoleItem& e) {
        if (e.Id() == 50522) state = 2;
        else if (e.Id() == 51321) state = 1;
        return state != 0;
    });
    return state;
}

bool FindAgencyWorkItem(const Tqo_Role& role, TJobWorkItem& found) {
    return WalkJobBags(role, [&found](const TRoleItem& e) {
        const EscortWork w = EscortWorkClass(e.Id());
        if (w == EscortWork::None || w == EscortWork::Letter) return false;
        found = TJobWorkItem{e.Id(), static_cast<uint16_t>(e.Variant), e.Durability};
        return true;
    });
}

bool CheckValuableEscort(ClientContext& context) {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return false;
    if (BattleExperience(*role) < kValuableCombat) {
        EscortNote(context, "实战经验不足100000,无法运送贵重镖");
        return false;
    }
    if (role->Attr61 < kValuableFame) {
        EscortNote(context, "名声不足100,无法运送贵重镖");
        return false;
    }
    if (role->Attr68 < kValuableJianghu) {
        EscortNote(context, "江湖历练不足100,无法运送贵重镖");
        return false;
    }
    if (ValuableEscortState(*role) == 1) {
        EscortNote(context, "目前没有贵重镖可供运送...");
        return false;
    }
    return true;
}

void HandInWorkItem(ClientContext& context) {
    std::unique_ptr<TVy_BodyGaurdHandle>& job = context.Module<EconomyModule>().EscortJob;
    if (!job) return;
    TJobWorkItem found;
    if (OwnRole() == nullptr || !FindAgencyWorkItem(*OwnRole(), found)) {
        EscortNote(context, "您的身上没有打工物品");
        job.reset();
        return;
    }
    job->WorkItem = found;
    if (MsgSender() != nullptr) SendBodyguardWorkItem(*MsgSender(), found.ItemId, found.Variant, found.ItemByte);
}

void InstallEscortOpeners(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    ClientContext* ctx = &context;
    NpcServiceWindows::Opener o;
    o.exists = [ctx] { return ctx->Module<EconomyModule>().EscortJob != nullptr; };
    o.open = [ctx](const NpcWindowCall& call) {
        const uint8_t mode = static_cast<uint8_t>(call.values.empty() ? 0 : call.values.front());
        if (call.operation == "DeliverWorkGoods") {
            EscortRecord(*ctx, mode, false);
            HandInWorkItem(*ctx);
        } else if (call.operation == "AskValuableWorkKind") {
            // The valuable work always starts a new record.
            EscortRecord(*ctx, mode, true);
            if (CheckValuableEscort(*ctx)) LogNotBuilt("economy", "TVy_BodyGaurdHandle.OfferValuableJobs");
        } else {
            LogNotBuilt("economy", "TVy_BodyGaurdHandle." + call.operation);
        }
    };
    scene->NpcWindows().Register("TVy_BodyGaurdHandle", std::move(o));
}

}  // namespace qc
