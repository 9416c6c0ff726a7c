// The small service messages of code 188 (practice, the item in use, owls, servants,
// hired masters, paid treatments, weather, auras, the important notice) and the
// holy-beast messages of code 169 with the battle discount flags.
#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "core/holy_beast_link.h"
#include "engine/sound/sound_player.h"
#include "engine/texts/game_texts.h"
#include "features/skills/life_handlers.h"
#include "features/skills/life_messages.h"
#include "features/skills/life_records.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_importantmes.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"
#include "scene/weather.h"
#include "ui/qo_cursor.h"
#include "world/man_extras.h"
#include "world/own_points.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_actions.h"

namespace qc {
namespace {

void StNote(ClientContext& c, const ByteString& text, uint8_t kind = 0) { c.MessageLog().AddNote(text, kind); }

// The result is null without a manager as well as for a character not found. A found character
// thus proves that ManManager() exists, and the handlers below use it then without a second test.
Tqo_Man* StVisible(uint32_t id) { return ManManager() != nullptr ? ManManager()->Find(static_cast<int32_t>(id)) : nullptr; }

// The server can name the same character in several messages, and this keeps each id in the list
// once.
void StAddOnce(std::vector<uint32_t>& list, uint32_t id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

void StStopPractice(ClientContext& c, const char* text) {
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    // Both practice fields are cleared before the note is given. Callers may run this twice for
    // one message, which repeats the clearing harmlessly and adds a second note.
    skill.PracticeValue = 0;
    skill.PracticeFlag = 0;
    StNote(c, text);
}

// 188/54: one step of automatic life-skill practice.
void HandlePracticeStep(ClientContext& c, PayloadReader& r) {
    const uint8_t index = r.Byte();
    // Places 0 to 10 are accepted. The test comes right after the byte is read, before any of the
    // role's values change.
    if (index > 10) throw RangeError();
    const uint8_t level = r.Byte();
    const uint32_t experience = r.UInt32();
    const uint16_t vigour = r.UInt16();
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // The new skill values must be stored before the total is taken below, so that the limit of
    // 400 is judged with this step included.
    role->TrainedSkills[index] = TTrainedSkill{level, static_cast<int32_t>(experience)};
    role->SetAttribute(22, vigour);
    if (GameCursor() != nullptr && GameCursor()->CursorNumber != 0) StNote(c, "生活技能 修练中...");
    const bool advanced = EnsureHighLevelSkill().AdvancedPractice != 0;
    if (GetTotalTrainingLevel(*role) >= 400) {
        StStopPractice(c, "已超过技能修练等级");
    } else if (advanced ? level >= 100 : level > 70) {
        StStopPractice(c, "修练技能等级不符");
    }
    // Vigour is judged apart from the limits above, so one message can bring both a limit note and
    // this one. 40 is still enough.
    if (vigour < 40) StStopPractice(c, "精不足 无法修炼");
}

void HandleActiveItemNotice(ClientContext& c, PayloadReader& r) {
    const uint16_t id = r.UInt16();
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    // Id 0 means no item is in use: name and tick are cleared together and no note is given.
    if (id == 0) {
        skill.ItemInUseName.clear();
        skill.ItemInUseTick = 0;
        return;
    }
    skill.ItemInUseName = SkillItemName(id);
    skill.ItemInUseTick = TickNow();
    StNote(c, skill.ItemInUseName + " 使用中");
}

void HandleOwlFoundItems(ClientContext& c, PayloadReader& r) {
    const uint16_t id = r.UInt16();
    // The unused fields are read past so that the count is taken from its right place. The note
    // needs just the id and the count.
    r.UInt16();
    r.Byte();
    const uint8_t count = r.Byte();
    r.Byte();
    StNote(c, ByteString("你的枭找到了") + std::to_string(count) + "个" + SkillItemName(id));
}

void HandleServantDismissed(ClientContext& c, PayloadReader&) {
    StNote(c, "钱不够 仆人已解雇, 需重设炼炉状态");
    // With this cleared, the next synthesis result counts SynthesisLeft down again instead of
    // testing the servant's price.
    EnsureHighLevelSkill().ServantHired = 0;
    LifeRecords().Stove.FurnaceState = 0;
    if (GameCursor() != nullptr) {
        GameCursor()->SetCursor(0);
        GameCursor()->SetActionMode(false);
    }
}

// The characters whose owl went out are shown without it; the own avatar among them also
// clears the own character's owl flag, which no other message clears.
void HandleOwlsGoneOut(ClientContext&, PayloadReader& r) {
    std::vector<uint32_t>& owls = LifeRecords().OwlsPresent;
    while (!r.AtEnd()) {
        const uint32_t id = r.UInt32();
        Tqo_Man* man = StVisible(id);
        if (man == nullptr) continue;
        std::erase(owls, id);
        man->Extras->HasOwl = 0;
        // The own avatar is recognised by comparing pointers, which is possible because the
        // manager was already needed to find the character.
        if (man == ManManager()->OwnAvatar()) OwnStatus().OwlAtHome = 0;
    }
}

void HandleOwlsPresent(ClientContext&, PayloadReader& r) {
    // Whole ids are counted beforehand: 10 remaining bytes give 2 ids, and the last 2 bytes stay
    // unread. The other id lists in these handlers run until the reader reports its end.
    const size_t ids = r.Remaining() / 4;
    LifeRecordsState& records = LifeRecords();
    for (size_t k = 0; k < ids; ++k) {
        const uint32_t id = r.UInt32();
        Tqo_Man* man = StVisible(id);
        if (man == nullptr) continue;
        man->Extras->HasOwl = 1;
        StAddOnce(records.OwlsPresent, id);
        OwnStatus().OwlAtHome = 1;
    }
}

void HandleOwlFlownAway(ClientContext& c, PayloadReader&) {
    StNote(c, "你雇用的枭已经飞走了");
    OwnStatus().OwlAtHome = 1;
}

// 188/62: hired masters walk beside the characters: figures 59000-59999 in the second
// master place, the others in the first; figure 0 sends both away.
void HandleHiredMasterList(ClientContext& c, PayloadReader& r) {
    while (!r.AtEnd()) {
        const uint32_t id = r.UInt32();
        // The figure is the low half of a four-byte field. The upper half is dropped, so it has no
        // part in the test for 0.
        const uint16_t figure = static_cast<uint16_t>(r.UInt32() & 0xFFFFu);
        Tqo_Man* man = StVisible(id);
        if (man == nullptr) continue;
        if (figure != 0) {
            // The sum wraps at 65536, which turns the range into one comparison: 59000 gives 0 and
            // 59999 gives 999, while 58999 gives 65535 and 60000 gives 1000. Values under 1000 go
            // to the fourth follower.
            if (static_cast<uint16_t>(figure + 6536) >= 1000) man->AttachThirdFollower(figure);
            else man->AttachFourthFollower(figure);
            continue;
        }
        // The note is for the own avatar alone, and the nonzero test keeps an own id that is not
        // set from matching. Both followers are removed for any character named with figure 0.
        if (ManManager()->OwnAvatarId != 0 && man->Id == ManManager()->OwnAvatarId) {
            StNote(c, "高手已离开, 从此要自食其力练功了");
        }
        man->RemoveThirdFollower();
        man->RemoveFourthFollower();
    }
}

void StMarkPlayers(ClientContext& c, PayloadReader& r, std::vector<uint32_t>& players, uint8_t& ownFlag) {
    while (!r.AtEnd()) {
        const uint32_t id = r.UInt32();
        // The id is read before this test, so skipping an unknown player keeps the list in step.
        // The own flag also depends on it: it is set just when the player list holds the own
        // character.
        if (PlayerManager() == nullptr || PlayerManager()->Find(static_cast<int32_t>(id)) == nullptr) continue;
        StAddOnce(players, id);
        if (static_cast<int32_t>(id) == c.OwnCharacter().OwnId()) ownFlag = 1;
    }
}

void HandleMeridianStateList(ClientContext& c, PayloadReader& r) {
    // The own flag is passed by reference, so the shared loop can serve this list and the
    // point-cap list with different targets.
    StMarkPlayers(c, r, LifeRecords().MeridianPlayers, OwnStatus().ChannelOpened);
}

void HandlePointCapStateList(ClientContext& c, PayloadReader& r) {
    StMarkPlayers(c, r, LifeRecords().PointCapPlayers, OwnPoints().PointCap);
}

// 188/64: weather code 0-7 and density code 1-3 (1 is the thickest).
void HandleWeatherChange(ClientContext& c, PayloadReader& r) {
    const uint8_t code = r.Byte();
    const uint8_t densityCode = r.Byte();
    WeatherSetting& records = ServerWeather();
    const int32_t map = c.OwnCharacter().MapId();
    // Lightning strikes in the weather there is; it brings no density of its own.
    if (code == 6) {
        // The test uses the kind already stored, since code 6 changes neither kind nor density. It
        // must return before the table below, whose entry 6 is 0 and would replace the present
        // weather.
        if (!MapAllowsWeather(records.Kind, map)) return;
        PlaySoundEffect("lighten", true);
        if (SceneCtrl() != nullptr) SceneCtrl()->SetLightning(true, TickNow());
        return;
    }
    if (code > 7) return;
    // The scale is turned round: code 1 gives density 3, code 2 gives 2 and code 3 gives 1.
    // Another code keeps the density that was stored before.
    if (densityCode >= 1 && densityCode <= 3) records.Density = static_cast<uint8_t>(4 - densityCode);
    // Indexed by the weather code, which the test above limits to 0 to 7. Codes 1 and 7 share kind
    // 2 and differ in density.
    static constexpr uint8_t kKinds[8] = {0, 2, 3, 5, 4, 6, 0, 2};
    records.Kind = kKinds[code];
    // Code 0 ends the weather: it overrides the density just read and also switches the lightning
    // off.
    if (code == 0) {
        records.Density = 0;
        if (SceneCtrl() != nullptr) SceneCtrl()->SetLightning(false, 0);
    }
    // This comes after the density code is applied, so code 7 has density 3 whatever the message
    // says.
    if (code == 7) records.Density = 3;
    if (!SceneWeather()) SceneWeather() = std::make_unique<TB_WeatherManager>();
    // Kind and density are stored even when the map does not allow this weather; just the showing
    // is held back.
    if (MapAllowsWeather(records.Kind, map)) SceneWeather()->SetWeather(records.Kind, records.Density);
}

void HandleMartialAuraStart(ClientContext&, PayloadReader& r) {
    const uint32_t id = r.UInt32();
    Tqo_Man* man = StVisible(id);
    if (man == nullptr) return;
    // The list keeps the id once, but the effect is started again with each message for a visible
    // character.
    StAddOnce(LifeRecords().MartialAuras, id);
    StartEffectShow(*man);
}

void HandleImportantNotice(ClientContext&, PayloadReader& r) {
    const ByteString text = r.Rest();
    // The notice window is made with the game windows and kept from then on; a notice
    // before the game stage has no line to run on and is dropped.
    if (ImportantMes() == nullptr) return;
    ImportantMes()->LastText = text;
    ImportantMes()->AddMessage(text, 0);
}

// ---- code 169: holy beasts -------------------------------------------------------------

void StUpdateBeast(int32_t n) {
    LifeHolyBeast& b = LifeRecords().HolyBeasts.at(static_cast<size_t>(n));
    // The old figure is passed in because beasts 6 to 8 keep it when their level is not 0 and
    // their stage is above 5.
    b.Figure = HolyBeastFigure(n, b.Level, b.Stage, b.Figure);
}

void HandleStageFlags112(ClientContext& c, PayloadReader& r) {
    StageFlagSets& flags = c.StageFlags();
    switch (r.Byte()) {
        case 1: flags.ReducedCostFlag1 = true; break;
        case 2: flags.ReducedCostFlag1 = false; break;
        case 3: flags.ReducedCostFlag2 = true; break;
        case 4: flags.ReducedCostFlag2 = false; break;
        default: break;
    }
}

void HandleHolyBeastStages(ClientContext&, PayloadReader& r) {
    while (!r.AtEnd()) {
        const uint8_t n = r.Byte();
        const uint8_t level = r.Byte();
        const uint8_t stage = r.Byte();
        // The number is tested before it is used as an index. Records before a bad one have
        // already been applied when the error is raised.
        if (n < 1 || n > 8) throw RangeError();
        LifeHolyBeast& b = LifeRecords().HolyBeasts[n];
        b.Level = level;
        b.Stage = stage;
        // Level and stage must be stored first, because the figure is worked out from the record
        // and not from the bytes read here.
        StUpdateBeast(n);
    }
}

void HandleSkillMasterRefused(ClientContext& c, PayloadReader& r) {
    // The pointer table is built on the first call and kept for the later ones.
    static const auto kSkills = TextPointers(LifeSkillNames);
    const uint8_t n = r.Byte();
    if (n > 10) throw RangeError();
    StNote(c, ByteString(PunctuationMarks[14]) + kSkills[n] + "』技能师,条件或所携物品不符", 2);
}

void StFeedTotal(ClientContext& c, PayloadReader& r, bool result) {
    const int32_t contribution = r.Int32();
    // A negative contribution is refused before the total is read and before any record changes.
    if (contribution < 0) throw RangeError();
    const int32_t total = r.Int32();
    LifeRecordsState& records = LifeRecords();
    records.LastContribution = contribution;
    const int32_t map = c.OwnCharacter().MapId();
    if (map >= 9601 && map <= 9613) {
        int32_t n = map - 9600;
        // Two runs of maps lead to the same beasts: 9601 to 9605 give 1 to 5, and 9606 to 9613
        // give 1 to 8. Map 9607, for example, gives 7 and then 2. On other maps just the last
        // contribution is kept.
        if (n - 5 > 0) n -= 5;
        records.HolyBeasts[static_cast<size_t>(n)].Total = total;
        StUpdateBeast(n);
        HolyBeastWindow().Get().FeedingTotal(total);
    }
    if (result) {
        StNote(c, ByteString("此次贡献喂养值:") + std::to_string(contribution), 2);
        StNote(c, ByteString("圣兽累计喂养值:") + std::to_string(total), 2);
    }
}

// Both messages have the same fields and update the same records; the result form also adds the
// two notes.
void HandleHolyBeastFeedTotal(ClientContext& c, PayloadReader& r) { StFeedTotal(c, r, false); }
void HandleHolyBeastFeedResult(ClientContext& c, PayloadReader& r) { StFeedTotal(c, r, true); }

// The shape counts the sub-code byte read here.
void StRegister(MessageRegistry& m, uint8_t code, uint8_t sub, const char* name, LifeHandler handler,
                RecordShape shape = {}) {
    // The sub-code is given as both ends of the range, so each registration covers one value. The
    // wrapper takes that byte off, and the handlers begin at the first field after it.
    m.Register(code, sub, sub, name, [handler](ClientContext& c, PayloadReader& r) {
        r.Byte();
        handler(c, r);
    }, shape);
}

}  // namespace

void RegisterLifeStateHandlers(MessageRegistry& m) {
    // The shape is the sum of the fields: sub-code, index and level take 3 bytes, experience 4 and
    // vigour 2, which makes 9. It must change together with the handler's reads.
    StRegister(m, 188, 54, "LandAndServiceMessage.PracticeStep", HandlePracticeStep, RecordShape{9});
    StRegister(m, 188, 55, "LandAndServiceMessage.ActiveItemNotice", HandleActiveItemNotice, RecordShape{3});
    StRegister(m, 188, 56, "LandAndServiceMessage.OwlFoundItems", HandleOwlFoundItems, RecordShape{8});
    StRegister(m, 188, 57, "LandAndServiceMessage.ServantDismissed", HandleServantDismissed);
    StRegister(m, 188, 58, "LandAndServiceMessage.OwlsGoneOut", HandleOwlsGoneOut, RecordShape{1, 4});
    StRegister(m, 188, 59, "LandAndServiceMessage.OwlsPresent", HandleOwlsPresent);
    StRegister(m, 188, 60, "LandAndServiceMessage.OwlFlownAway", HandleOwlFlownAway);
    // 61 (the NPC talk) is the transport's roadside encounter.
    StRegister(m, 188, 62, "LandAndServiceMessage.HiredMasterList", HandleHiredMasterList, RecordShape{1, 8});
    StRegister(m, 188, 63, "LandAndServiceMessage.MeridianStateList", HandleMeridianStateList, RecordShape{1, 4});
    StRegister(m, 188, 64, "LandAndServiceMessage.WeatherChange", HandleWeatherChange, RecordShape{3});
    StRegister(m, 188, 65, "LandAndServiceMessage.MartialAuraStart", HandleMartialAuraStart, RecordShape{5});
    StRegister(m, 188, 66, "LandAndServiceMessage.ImportantNotice", HandleImportantNotice);
    StRegister(m, 188, 96, "LandAndServiceMessage.PointCapStateList", HandlePointCapStateList, RecordShape{1, 4});

    StRegister(m, 169, 47, "ContestMessage.StageFlags112", HandleStageFlags112, RecordShape{2});
    // The sub-code byte stands first, then come three-byte entries of number, level and stage.
    StRegister(m, 169, 51, "ContestMessage.HolyBeastStages", HandleHolyBeastStages, RecordShape{1, 3});
    StRegister(m, 169, 52, "ContestMessage.SkillMasterRefused", HandleSkillMasterRefused, RecordShape{2});
    StRegister(m, 169, 53, "ContestMessage.HolyBeastFeedTotal", HandleHolyBeastFeedTotal, RecordShape{9});
    StRegister(m, 169, 54, "ContestMessage.HolyBeastFeedResult", HandleHolyBeastFeedResult, RecordShape{9});
}

}  // namespace qc
