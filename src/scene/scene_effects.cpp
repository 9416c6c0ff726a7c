// The scene's effect queue: the effects of happened events run one at a time, the head
// waiting while something it opened (the NPC dialogue box above all) is open. Every way
// out of an effect, an error included, finishes it, so the queue never stays blocked.
#include <exception>

#include "core/client_context.h"
#include "base/diag.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_effect_kinds.h"
#include "scene/scene_lottery_link.h"
#include "scene/scene_shop_link.h"

namespace qc {

namespace {
NpcShopLink* installedShop = nullptr;
}  // namespace

NpcShopLink& SceneNpcShop() {
    static NpcShopLink none;
    return installedShop ? *installedShop : none;
}

void SetSceneNpcShop(NpcShopLink* link) { installedShop = link; }

namespace {
LotteryLink* installedLottery = nullptr;
}  // namespace

LotteryLink& SceneLottery() {
    static LotteryLink none;
    return installedLottery ? *installedLottery : none;
}

void SetSceneLottery(LotteryLink* link) { installedLottery = link; }

TRud_Effect& Tqo_SceneCtrl::QueueEffect(const TTouchRecord& source) {
    EffectSources.push_back(source);
    Effects.emplace_back();
    EffectCount = static_cast<int32_t>(Effects.size());
    return Effects.back();
}

void Tqo_SceneCtrl::FinishEffect() {
    EffectWaiting = false;
    if (RudEventPack()) {
        RudEventPack()->WaitServer = false;
        // Only the dialogue-box effects set this hold, and the box is closed when its
        // effect finishes: a hold left over would refuse every later touch.
        RudEventPack()->CloseFight = false;
    }
    if (!Effects.empty()) {
        Effects.pop_front();
        EffectSources.pop_front();
    }
    EffectCount = static_cast<int32_t>(Effects.size());
}

void Tqo_SceneCtrl::ClearEffects() {
    Effects.clear();
    EffectSources.clear();
    EffectCount = 0;
    EffectWaiting = false;
}

void Tqo_SceneCtrl::QueueEventEffects(int32_t eventIndex) {
    TRud_EventPack* pack = RudEventPack();
    if (!pack) return;
    for (int32_t f : pack->EffectList)
        if (pack->HasEffect(f)) pack->Effect(f).CopyTo(QueueEffect(pack->TouchedRecord), eventIndex);
}

void Tqo_SceneCtrl::AnswerEventCheck(bool yes) {
    TRud_EventPack* pack = RudEventPack();
    if (!pack) return;
    if (pack->FWaitResult) {
        pack->HappenByIndex(yes ? pack->BattleWinEvent : pack->BattleLoseEvent, pack->TouchedRecord);
        pack->FWaitResult = false;
    } else {
        pack->WaitServer = false;
    }
}

void Tqo_SceneCtrl::AnswerRestOffer(bool accepted) {
    if (accepted && MsgSender()) {
        // A rest bought through the travelling merchant (the command panel's pending item
        // 58204) is paid with the panel's pending option first.
        WindowsService& panel = Context().Windows();
        if (panel.TalkTarget() == 58204) {
            SendPersonalRequest(*MsgSender(), 15, ByteString("\x01", 1) + static_cast<char>(panel.ServiceByte()));
            panel.SetTalkTarget(0);
        }
        SendSceneRequest1(*MsgSender());
    }
    if (RudEventPack()) {
        RudEventPack()->CloseFight = false;
        RudEventPack()->WaitServer = false;
    }
    FinishEffect();
}

void Tqo_SceneCtrl::RunEffect() {
    EffectWaiting = true;
    if (Effects.empty()) {
        FinishEffect();
        return;
    }
    try {
        const TRud_Effect& head = Effects.front();
        const TTouchRecord source = EffectSources.front();
        if (head.Kind == 10) {
            // The NPC shop: the effect waits until the shop window closes.
            if (!SceneNpcShop().OpenNpcShop(head.Param)) FinishEffect();
            return;
        }
        EffectEnd end = EffectEnd::Now;
        // Kinds without a handler do nothing on the client and end at once.
        if (!RunEffectKind(*this, head, source, end) || end == EffectEnd::Now) FinishEffect();
    } catch (const std::exception& e) {
        LogWarning(std::string("map-event effect failed: ") + e.what(), "scene-events");
        FinishEffect();
    }
}

void Tqo_SceneCtrl::RunNpcTalk() {
    TRud_EventPack* pack = RudEventPack();
    if (!pack) return;
    pack->CloseFight = true;
    const TRud_Effect& q = pack->CollectedQuestion;
    const bool keepText = q.Param == 54186;
    const ByteString text = keepText ? ByteString() : pack->GetText(q.Param);
    std::vector<ByteString> answers;
    for (const TAnswer& a : q.Answers) answers.push_back(pack->GetText(a.TextId));
    const TTouchRecord source = EffectSources.empty() ? TTouchRecord{} : EffectSources.front();
    const bool shown = Context().Windows().ShowNpcQuestion(
        source.name, source.kind == TTouchRecord::Npc ? source.id : -1, text, keepText, answers,
        [this](int32_t answer) {
            if (answer >= 0) OnTalkChoice(static_cast<uint32_t>(answer));
        });
    if (!shown) FinishEffect();
}

bool Tqo_SceneCtrl::OnTalkChoice(uint32_t answer) {
    TRud_EventPack* pack = RudEventPack();
    if (!pack || Effects.empty()) return false;
    const TRud_Effect& head = Effects.front();
    // A collected question (kind 32) keeps its answers in the package, not in the effect.
    const std::vector<TAnswer>& answers = head.Kind == 32 ? pack->CollectedQuestion.Answers : head.Answers;
    if (answer >= answers.size() || !EffectSources.front().Valid()) return false;
    const int32_t event = answers[answer].EventIndex;
    const TTouchRecord source = EffectSources.front();
    return pack->HappenByIndex(event, source);
}

}  // namespace qc
