#include "battle/art_settings_handlers.h"

#include <array>
#include <string>

#include "core/client_context.h"
#include "core/name_prompts.h"
#include "core/services/question_service.h"
#include "core/services/sea_service.h"
#include "base/byte_io.h"
#include "base/errors.h"
#include "base/random.h"
#include "battle/jq_main.h"
#include "core/stage_session.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_code_158.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "windows/mav_buildwugon.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_lightform.h"
#include "windows/uvo_editlight.h"
#include "net/msg_registry.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_arts.h"

namespace qc {
namespace {

constexpr size_t kOwnArtSize = 24;
constexpr size_t kPageSize = 2700;
// The learning points that a light edit and a learned self-created art take.
constexpr uint16_t kLightEditPoints = 10000;
constexpr uint16_t kLearnedArtPoints = 65200;

void ArtNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The own character pays `points` learning points (never below 0), and every art
// creation state becomes `state`.
void SpendArtPoints(uint16_t points, uint8_t state) {
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    role->StudyPoints = role->StudyPoints >= points ? static_cast<uint16_t>(role->StudyPoints - points) : 0;
    role->ArtCreationStates.fill(state);
}

TVy_KFManager::OwnArt ReadOwnArt(PayloadReader& r, bool nameToEnd) {
    TVy_KFManager::OwnArt a;
    a.ArtId = r.UInt16();
    a.A = r.Byte();
    a.B = r.Byte();
    a.C = r.Bytes(4);
    a.D = r.Byte();
    if (nameToEnd) {
        a.Name = r.Rest().substr(0, 14);
    } else {
        const ByteString field = r.Bytes(15);
        const size_t n = std::min<size_t>(static_cast<uint8_t>(field[0]), 14);
        a.Name = field.substr(1, n);
    }
    return a;
}

std::vector<TVy_KFManager::OwnArt> ReadOwnArts(PayloadReader& r) {
    std::vector<TVy_KFManager::OwnArt> arts;
    while (r.Remaining() >= kOwnArtSize) arts.push_back(ReadOwnArt(r, false));
    return arts;
}

const char* RefusalReason(uint8_t reason) {
    switch (reason) {
        case 1: return "被邀请人条件不符";
        case 3: return "实战经验不足";
        case 4: return "基本内功不足";
        case 5: return "名声不足";
        case 6: return "江湖历练不足";
        case 7: return "悟性不足";
        case 8: return "学习点数不足";
        case 9: return "精不足";
        case 10: return "神不足";
        case 11: return "内力不足";
        case 12: return "没有此种类的武功";
        case 13: return "对方在自创武功状态";
        case 14: return "基本武功不符或等级不足";
        case 15: return "线上同时创合体技人数过多";
        default: return nullptr;
    }
}

int32_t ReadArtPlayerId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("negative player id");
    return id;
}

// ComboSkillAnswer: the inviter's id and the answer byte (1 accept, 2 refuse).
void SendJointArtAnswer(int32_t inviter, uint8_t answer) {
    Required(MsgSender());
    ByteWriter w;
    w.Int32(inviter);
    w.Byte(answer);
    SendLanternRequest(*MsgSender(), 6, w.Buffer());
}

// The joint action toward the partner of a joint art.
void SendJointArtAction(int32_t partner) {
    Required(MsgSender());
    ActionValues v;
    v.target = partner;
    v.p2 = 1, v.p3 = 0, v.p4 = 1, v.p5 = 9, v.p6 = 2, v.p7 = 6;
    v.p8 = 11002;
    v.p9 = Random().Next(99999);
    SendAction(*MsgSender(), v);
}

// Sub-code 5: int32 inviter id, byte kind. A player busy with an own creation window
// refuses at once (his own creation goes on, so nothing is cancelled).
void JointArtInvitation(PayloadReader& r) {
    const int32_t inviter = ReadArtPlayerId(r);
    const uint8_t kind = r.Byte();
    if (Mav_MainWugon() != nullptr) return SendJointArtAnswer(inviter, 2);
    SelfArtCreation().CombinedKind = kind;
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(inviter) : nullptr;
    if (!p) return;
    Context().Questions().AskWithCountdown(inviter, p->GetDisplayName() + "想要邀你共创合体技武功", 30,
                                         [](bool ok, int32_t tag) {
                                             // The stage controller's answer sends the
                                             // fight request and the answer (or the refusal
                                             // and the cancel); the creation's own marks
                                             // follow it here.
                                             if (ok) {
                                                 SelfArtCreation().PartnerId = tag;
                                                 if (SceneCtrl()) SceneCtrl()->JointActionFlag = true;
                                             }
                                             OnComboSkillAnswer(Context(), ok, tag);
                                             if (!ok) {
                                                 SelfArtCreation().CombinedKind = 0;
                                                 SelfArtCreation().PartnerId = 0;
                                             }
                                         });
}

// Sub-code 6: int32 partner id, byte answer.
void JointArtRefused(PayloadReader& r) {
    const int32_t partner = ReadArtPlayerId(r);
    const uint8_t answer = r.Byte();
    SelfArtCreation().Creating = 0;
    SelfArtCreation().InvitePending = 0;
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(partner) : nullptr;
    if (!p) return;
    if (answer != 1) {
        ArtNote(p->GetDisplayName() + "不答应跟你共创合体技");
    } else {
        // The partner agreed: the joint action goes toward the partner.
        SelfArtCreation().PartnerId = partner;
        SendJointArtAction(partner);
        if (SceneCtrl()) SceneCtrl()->JointActionFlag = true;
    }
}

// Sub-code 7: byte kind, byte result, then for kind 2 two int32 ids.
void SelfChallengeResult(PayloadReader& r) {
    const uint8_t kind = r.Byte(), result = r.Byte();
    if (kind == 1 && (result == 1 || result == 2)) {
        SelfChallengeAnswered(false, result == 1, 0, {});
    } else if (kind == 2 && (result == 1 || result == 2)) {
        const int32_t first = ReadArtPlayerId(r);
        const int32_t second = ReadArtPlayerId(r);
        ByteWriter ids;
        ids.Int32(first);
        ids.Int32(second);
        SelfChallengeAnswered(true, result == 1, first, ids.Take());
    }
}

// The practice that a lost connection interrupted comes back with the art list: the
// practice window opens and resumes from the practice record it wrote (refilling on, its
// list top and its press again, when refilling was on), and a page boy is hired again
// when the follow-up bits ask for one (any of 0x16) and the own character can pay him.
void ResumePractice() {
    if (!CurrentSession() || CurrentSession()->Resume.Kind != 1 || Mav_DrillWugon()) return;
    const StageSession::ResumeRecord resume = CurrentSession()->Resume;
    CurrentSession()->Resume.Kind = 0;  // consumed once
    Mav_DrillWugon() = new TMav_DrillWugon();
    Mav_DrillWugon()->BindGlobal(Mav_DrillWugon());
    if (MenuHandler()) {
        MenuHandler()->AddForm(Mav_DrillWugon());
        MenuHandler()->ShowLater(Mav_DrillWugon());
    }
    Mav_DrillWugon()->ShowArtList(0);
    if (OwnRole()) OwnRole()->WorkState = 1;
    const StageSession::PracticeRecord& practice = CurrentSession()->Practice;
    if (Mav_DrillWugon())
        Mav_DrillWugon()->ResumePractice(practice.AutoRefill != 0, practice.ListTop, practice.PressX, practice.PressY);
    if ((resume.FollowUpBits & 0x16) == 0) return;
    if (OwnRole() && OwnRole()->Money > 999) {
        if (MsgSender()) SendSelfWugonCreate(*MsgSender(), 1);
        OwnRole()->BookBoyMark = 1;
    } else {
        ArtNote("金钱不足 无法雇用书僮");
    }
}

}  // namespace

// Byte sub-code s, then by sub-code.
void HandleArtAndBattleSettings(PayloadReader& r) {
    const uint8_t s = r.Byte();
    if (Jq()) {
        Jq()->LastSettingSubCode = s;
        if (s < 3) Jq()->SettingValues[s] = 0;
    }
    switch (s) {
        case 0: {
            const uint8_t v = r.Byte();
            if (Jq()) Jq()->SettingByte = v;
            break;
        }
        case 1: {
            if (Jq()) std::fill(std::begin(Jq()->FlagSlots), std::end(Jq()->FlagSlots), 0);
            while (r.Remaining() > 0) {
                const uint8_t slot = r.Byte();
                if (slot > 8) throw RangeError("battle flag slot " + std::to_string(slot));
                if (Jq()) Jq()->FlagSlots[slot] = 1;
            }
            break;
        }
        case 2: {
            const uint16_t v = r.UInt16();
            if (Jq()) Jq()->BattleValue = v;
            break;
        }
        case 3: {
            auto arts = ReadOwnArts(r);
            if (KFManager()) KFManager()->OwnArts = std::move(arts);
            ResumePractice();
            break;
        }
        case 4: ArtNote(r.Byte() == 1 ? "自创一般武学成功" : "自创一般武学失败"); break;
        case 10:
            SelfArtCreation().Creating = 0;
            ArtNote(r.Byte() == 1 ? "自创合体技成功" : "自创合体技失败");
            CloseSelfArtWindows();
            break;
        case 11: {
            const uint8_t v = r.Byte();
            SelfArtCreation().Creating = 0;
            if (v == 1) ArtNote("自创者取消，自创武功失败");
            else if (v == 2) ArtNote("对方离线，自创武功失败");
            CloseSelfArtWindows();
            break;
        }
        case 13: {
            const uint8_t v = r.Byte();
            if (v == 1) {
                ArtNote("修改光影成功");
                // A light edit costs 10,000 learning points (the server's own count follows).
                SpendArtPoints(kLightEditPoints, 0);
            } else {
                ArtNote("修改光影失败");
            }
            break;
        }
        case 14: {
            const uint8_t reason = r.Byte();
            if (const char* text = RefusalReason(reason)) ArtNote(text);
            SelfArtCreation().Creating = 0;
            if (reason >= 3 && reason <= 14 && SelfArtCreation().InvitePending != 0 && Mav_MainWugon() != nullptr)
                Context().Questions().AskOkCancel(0, "请邀请合体技对象", [](bool ok, int32_t) {
                    if (Mav_MainWugon() != nullptr) Mav_MainWugon()->OnInviteAnswer(ok);
                });
            break;
        }
        case 16: {
            const TVy_KFManager::OwnArt a = ReadOwnArt(r, true);
            if (!KFManager()) break;
            auto& list = KFManager()->OwnArts;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.ArtId == a.ArtId; });
            if (it == list.end()) list.push_back(a);
            else *it = a;
            break;
        }
        case 18: {
            const uint8_t n = r.Byte();
            AnswerSelfArtCreation(n);
            break;
        }
        case 19:
            // The move animations' speed list: its count is a byte, so a 256th entry is
            // a range error that ends the message after the entries before it.
            while (r.Remaining() >= 8) {
                TVy_KFManager::SpeedEntry e;
                e.CharacterId = r.Int32();
                e.Attribute = r.Int16();
                e.Value = r.UInt16();
                if (!KFManager()) continue;
                auto& list = KFManager()->SpeedList;
                Narrow<uint8_t>(list.size() + 1);
                list.push_back(e);
            }
            break;
        case 21: case 22: case 23: case 24: case 25: case 26: case 27: {
            const size_t page = static_cast<size_t>(s - 20);
            auto arts = ReadOwnArts(r);
            if (!KFManager()) break;
            auto& list = KFManager()->OwnArts;
            list.resize(kPageSize * page + arts.size());
            std::copy(arts.begin(), arts.end(), list.begin() + static_cast<std::ptrdiff_t>(kPageSize * page));
            break;
        }
        case 6: JointArtRefused(r); break;
        case 7: SelfChallengeResult(r); break;
        case 5: JointArtInvitation(r); break;
        case 8: {
            const ByteString data = r.Rest();
            if (data.size() < 2) throw RangeError("joint art data without the art id");
            if (Mav_MainWugon() != nullptr) Mav_MainWugon()->SetPartnerChoice(data);
            break;
        }
        case 9: {
            const int32_t owner = ReadArtPlayerId(r);
            const int32_t second = ReadArtPlayerId(r);
            std::array<int32_t, TMav_BuildLight::kSlots> frames{};
            for (int32_t& f : frames) f = r.Byte();
            const uint8_t sound = r.Byte();
            const bool known = sound >= 1 && sound <= 120;
            const bool own = owner == Context().OwnCharacter().OwnId();
            // The own demonstration names its effect from the 120-entry table: a number
            // outside it is refused before the scene switches.
            if (own && !known) throw RangeError("light demonstration: sound index outside 1-120");
            // The creation window lets go of the input; another performer's demonstration
            // takes its place on the screen.
            if (Mav_MainWugon() != nullptr) {
                if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == Mav_MainWugon())
                    MenuHandler()->SetModal(false, Mav_MainWugon());
                if (!own) Mav_MainWugon()->SetVisible(false);
            }
            if (known) {
                StartLightDemonstration(owner, second, kLightSounds[sound - 1u].EffectKey, frames);
            } else if (Uvo_EditLight() == nullptr && MenuHandler() != nullptr) {
                // Another performer's demonstration with an unknown effect still opens (with
                // its button bar), showing no effect.
                if (Mav_LightForm() != nullptr) Mav_LightForm()->SetVisible(false);
                Uvo_EditLight() = new TUVO_EditLight();
            }
            break;
        }
        case 12:
            if (r.Byte() == 1) StartLightEdit(SelfArtCreation().BasicLevel);
            else ArtNote("非创始者");
            break;
        case 15: {
            const uint16_t art = r.UInt16();
            const uint16_t level = r.UInt16();
            // The own martial art with that id takes the level (the own character exists
            // with the world, in which the message comes). An art not learned yet is
            // appended first, as the arts' progress operation appends one: a newly learned
            // art must show (taking a level alone would drop it), and for a new art adding
            // the level and taking it agree.
            bool found = false;
            for (TMartialArt* a = OwnRole() ? OwnRole()->MartialArts.data() : nullptr;
                 a && a != OwnRole()->MartialArts.data() + OwnRole()->MartialArts.size(); ++a) {
                if (art == 0 || a->ArtId != art) continue;
                a->Level = level;
                found = true;
                break;
            }
            if (!found && art != 0 && OwnRole() != nullptr) AddMartialArtProgress(*OwnRole(), art, level, 0);
            // A learned art costs the 65,200 learning points that creating it needs.
            SpendArtPoints(kLearnedArtPoints, 1);
            break;
        }
        case 17: break;  // the scene flag it ends is read by nothing, so none is kept
        case 20: Context().Sea().SeaBuildSwitch(r.Byte() == 1); break;
        default: break;  // only the sub-code is recorded
    }
}

void RegisterArtSettingsHandlers(MessageRegistry& m) {
    m.Register(182, "Tqo_StageCtrl.HandleArtAndBattleSettings",
               [](ClientContext&, PayloadReader& r) { HandleArtAndBattleSettings(r); }, RecordShape{1});
}

}  // namespace qc
