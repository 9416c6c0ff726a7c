// The sect-skill charge messages of code 50 (sub-codes 3-11): the automatic charge of
// the fighters' sect skills and of the own character, as the first-level handler of code
// 50 passes them on (3-9 only in a battle, 10 and 11 always).
#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "battle/jq_main.h"
#include "battle/link/sect_charge_messages.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "windows/mav_studywugon.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct BattleLinkSectChargeInstances {
    OwnCharge Charge;
};

void StartClock(KTime& clock, int32_t duration) {
    clock.MarkLap();
    clock.TimerStart = TickNow();
    clock.Duration = duration;
    clock.Running = 1;
}

// The first present side-1 fighter with this id, searching one place past the fighters in
// use (a fighter that joined after the count was sent is still found).
int32_t ChargeFighter(TJq_Fight& f, int32_t id) {
    for (int32_t i = 0; i < std::min<int32_t>(f.Side1Count + 1, TJq_Fight::kSideSlots); ++i)
        if (f.S1(i).Present && f.S1(i).CharId == id) return i;
    return -1;
}

void ChargeStart(TJq_Fight& f, PayloadReader& r) {
    const int32_t id = r.Int32();
    r.Byte();  // not used
    const uint8_t duration = r.Byte();
    const int32_t i = ChargeFighter(f, id);
    if (i < 0) return;
    Human& h = f.S1(i);
    StartClock(h.StatusClock ? *h.StatusClock : f.AttachStatusClock(i), duration);
}

void ChargeEnd(ClientContext& c, TJq_Fight& f, PayloadReader& r) {
    const int32_t i = ChargeFighter(f, r.Int32());
    if (i < 0) return;
    Human& h = f.S1(i);
    if (h.StatusClock) h.StatusClock->Running = 0;
    c.MessageLog().AddNote(CutGbk(h.Name + "门派技能结束", 32), 2);
}

}  // namespace

OwnCharge& OwnSectCharge() { return Instance<BattleLinkSectChargeInstances>().Charge; }

void HandleSectChargeMessage(ClientContext& c, uint8_t sub, PayloadReader& r) {
    OwnCharge& own = OwnSectCharge();
    if (sub == 10) {
        if (OwnRole()) OwnRole()->WarSceneFlags = {1, 1};
        return;
    }
    if (sub == 11) {
        // Under the server mode learning several points waits the timed study.
        StudyPanel().ServerMode = true;
        return;
    }
    TJq_Fight* f = Jq() ? Jq()->Fight() : nullptr;
    if (sub == 7) {
        StartClock(own.Clock, 300);
        own.Charging = 1;
        if (f) {
            own.SavedTurn = f->S1(0).Speed;
            f->S1(0).Speed = 1;
        }
        return;
    }
    if (sub == 8) {
        own.Clock.Running = 0;
        own.Charging = 0;
        if (f) f->S1(0).Speed = own.SavedTurn;
        own.Clock.TimerStart = 0;
        own.SavedTurn = 1;
        return;
    }
    if (!f) return;
    switch (sub) {
        case 3: FightServer(*f).S1(0).ChargeMode = r.Byte(); return;
        case 4: return ChargeStart(*f, r);
        case 5: return ChargeEnd(c, *f, r);
        case 6:
            c.MessageLog().AddNote("门技自动集气(停止)", 2);
            f->S1(0).SectAutoCharge = 0;
            return;
        default: return;
    }
}

void BattleFeatureMessages::HandleSectSkillCharge(uint8_t subCode, PayloadReader& rest) {
    HandleSectChargeMessage(Context(), subCode, rest);
}

bool BattleFeatureMessages::EndExpiredContestTimer() {
    KTime& clock = OwnSectCharge().Clock;
    if (!clock.Running) return false;
    // Whole seconds since the start, as the length counts them.
    const uint32_t seconds = (TickNow() - clock.TimerStart) / 1000;
    if (static_cast<int64_t>(seconds) <= clock.Duration) return false;
    clock.Running = 0;
    return true;
}

}  // namespace qc
