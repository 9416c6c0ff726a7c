#include "features/events/server_event.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/casino_link.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "base/errors.h"
#include "base/gbk_cut.h"
#include "engine/util/locale_flag.h"
#include "base/net_message.h"
#include "kungfu/vy_kfmanager.h"
#include "engine/util/keys.h"
#include "features/events/attribute_weapon_events.h"
#include "features/events/battle_record_events.h"
#include "features/events/campaign_lobby.h"
#include "features/events/event_values.h"
#include "features/events/map_event_npcs.h"
#include "features/events/query_popup.h"
#include "features/events/quiz_contest.h"
#include "features/events/sect_war.h"
#include "features/growth/list_builder.h"
#include "net/msg_registry.h"
#include "net/out_codes_028_049.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/mouse_routing.h"
#include "world/battle_experience.h"
#include "windows/growth_window_links.h"
#include "windows/item_id_families.h"
#include "windows/list_notices.h"
#include "windows/mav_form.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/flash_pictures.h"
#include "world/own_points.h"
#include "world/qo_role.h"
#include "engine/texts/game_texts.h"

namespace qc {

namespace {

void EventNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void QueueOut(const OutMessage& m) {
    if (MsgSender() == nullptr) throw PlainError("no message builder");
    m.Queue(*MsgSender());
}

// The fixed replies to the server's check requests (keys.ini; never logged).
void SendCheckByte(uint8_t code, const char* setting) { QueueOut(OutMessage(code).Byte(Keys().Constant(setting, 1))); }

void SendCheckWord() {
    const std::string& word = Keys().Text("event_check_word_38");
    if (word.size() != 8) throw PlainError("event_check_word_38 must hold 8 characters");
    QueueOut(OutMessage(38).Text(word));
}

constexpr std::array<const char*, 8> MallPurchaseNotes = {
    "购买成功", "剩余点数不足,或商品已售完", "该物品已超过单日购买上限", "尚未开放", "商城购买人数太拥挤了，请等待",
    "点数不足", "购买失败", "物品信息有误"};
constexpr std::array<const char*, 4> PrizeGamePurchaseNotes = {"购买成功", "点数不足", "资格不符", "物品种类不对"};

// 95 and 99: the result of a purchase with points, as a note; results without a note
// (0 and above the table) show nothing.
template <size_t N>
void PurchaseNote(uint8_t result, const std::array<const char*, N>& notes) {
    if (result >= 1 && result <= N) EventNote(notes[result - 1]);
}

// 22: one of six event actions.
void EventAction(PayloadReader& r) {
    const uint8_t b = r.Byte();
    if (b < 1 || b > 24 || MsgSender() == nullptr) return;
    ActionValues v;
    v.target = 0;
    v.p2 = 1, v.p3 = 1, v.p4 = 0, v.p5 = 3, v.p6 = 0, v.p7 = 0;
    v.p8 = 12021 + (b - 1) / 4;
    v.p9 = Context().Random().Next(99999);  // 0..99,998
    SendAction(*MsgSender(), v);
}

// 23: the art table of the martial-art point window or the logout study.
void StoreArtTable(const std::vector<GrowthWindowLinks::ArtCap>& table) {
    if (GrowthWindowSlot().Get().FillMartialArtCaps(table)) return;
    // Without the point window the offline study keeps them; with neither they are dropped.
    if (!NpcWindows().Exists("TLix_LogoutStudy")) return;
    NpcWindowCall fill{"FillArtTable", {}, {}, {}};
    for (const GrowthWindowLinks::ArtCap& e : table) fill.values.insert(fill.values.end(), {e.art, e.level, e.value});
    NpcWindows().Open("games", "TLix_LogoutStudy", fill);
}

void ArtTable(PayloadReader& r) {
    std::vector<GrowthWindowLinks::ArtCap> table;
    try {
        while (!r.AtEnd()) {
            if (table.size() >= 50) throw RangeError("art table: a 51st record");
            GrowthWindowLinks::ArtCap e;
            e.art = r.UInt16();
            e.level = r.UInt16();
            e.value = r.Int32();
            table.push_back(e);
        }
    } catch (const GameError&) {
        // The entries before a cut record or a 51st one are stored; the error goes on.
        StoreArtTable(table);
        throw;
    }
    StoreArtTable(table);
}

// 24: the own martial-arts list. The copy is bounded by the payload: a payload shorter
// than the 450 bytes of the list raises before anything is copied.
void MartialArtList(PayloadReader& r) {
    const ByteString list = r.Bytes(450);
    if (OwnRole() == nullptr) return;
    PayloadReader in(list);
    for (TMartialArt& a : OwnRole()->MartialArts) {
        a.ArtId = in.UInt16();
        a.Level = in.UInt16();
        a.Experience = in.Int32();
        a.Reserved = in.Byte();
    }
}

// 38: the battle kill roster.
void KillRoster(PayloadReader& r) {
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const uint16_t kills = r.UInt16();
        // The name of a character in view, as it stands now.
        const Tqo_Man* man = ManManager() != nullptr && id != 0 ? ManManager()->Find(id) : nullptr;
        TKillRosterEntry* place = nullptr;
        for (auto& e : EventRole().KillRoster)
            if (e.PlayerId == id && id != 0) place = &e;
        if (place == nullptr)
            for (auto& e : EventRole().KillRoster)
                if (place == nullptr && e.PlayerId == 0) place = &e;
        if (place == nullptr) continue;  // all eight taken: dropped
        place->PlayerId = id;
        place->Kills = kills;
        if (man != nullptr) place->Name = CutGbk(man->GetName(), 30);
    }
}

// 82: the item-in-use state: the byte the timed items test before a second use.
void ItemInUse(PayloadReader& r) {
    const uint8_t b = r.Byte();
    uint8_t& inUse = ItemIdFamilyState().itemInUse;
    if (b == 1) {
        if (CurrentSession() != nullptr && CurrentSession()->ServerClockValue > 1199) inUse = 1;
    } else if (b == 2) {
        QueueOut(OutMessage(31).Int(Keys().Constant("event_check_reply_31", 4)));
    } else {
        inUse = 0;
        ActionClick(1, 16, 0, 0);
    }
}

// 109 / 110: the effect byte of known players.
void PlayerEffectByte(int32_t id, uint8_t b) {
    if (PlayerManager() == nullptr) return;
    if (Tqo_Player* p = PlayerManager()->Find(id)) p->EventMark = b;
}

// 117 / 118: the martial art's name from the catalogue (made at start-up).
ByteString ArtName(int32_t artId) { return Required(KFManager()).GetArtName(artId, 0); }

// The deletion date as the host's short date ("yyyy/m/d", one fixed format).
ByteString ShortDateText(double date) { return ShortDateToDisplayText(date); }

// 123: the character deletion date and its pop-up.
void DeletionDate(PayloadReader& r) {
    const uint64_t bits = static_cast<uint64_t>(r.Int64());
    double date = 0;
    std::memcpy(&date, &bits, sizeof date);
    if (!(date == date) || date > 2958465.0 || date < -693593.0) throw RangeError("deletion date out of range");
    EventRole().DeletionDate = date;
    if (date == 0 || Mav_Form() == nullptr) return;
    TMav_Form& f = *Mav_Form();
    f.SetBounds(280, 140, 295, 326);
    f.BackPicture = "cwugon2";
    f.Title = "您的角色将于下列时间被删除";
    f.TitleColor = 2113;
    f.TitleY = 60;
    f.Header = ShortDateText(date);
    f.HeaderColor = 2113;
    f.HeaderY = 90;
    f.HeaderX = Narrow<uint8_t>(f.Width / 2 - 4 * static_cast<int32_t>(f.Header.size()));
    f.LineColor = 31;
    // Lines 3 and 4 carry the menu; the blank lines around it are not hit.
    for (const ByteString& line : {ByteString(), ByteString(), ByteString(DeleteCharacterMenu[0]),
                                   ByteString(DeleteCharacterMenu[1]), ByteString(), ByteString()})
        f.AddListLine(line);
    f.OnChoose = ChooseDeletionNoticeLine;
    f.ShowListPopup(1);
}

// 130: light-shadow effects of a character, read with the shared reader.
void LightShadow(PayloadReader& r) {
    TNetCommon_Read in;
    in.SetBuffer(r.Rest());
    const uint8_t mode = in.ReadByte();
    if (mode == 0) return;
    const int32_t id = in.ReadInt();
    const int32_t own = OwnRole() != nullptr ? OwnRole()->CharacterId : 0;
    Tqo_Man* man = ManManager() != nullptr ? ManManager()->Find(id) : nullptr;
    auto effectName = [](uint16_t effect, ByteString& name) {
        const TFlashRecord* record = FlashPicManager() ? FlashPicManager()->FindRecord(effect) : nullptr;
        if (record) name = record->DisplayName;
        return record != nullptr;
    };
    switch (mode) {
        case 1:
            for (int k = 0; k < 3; ++k) {
                const uint16_t effect = in.ReadWord();
                const int32_t value = in.ReadInt();
                if (effect != 0 && man != nullptr && man->SetLightShadow(effect, value)) StartFlashPicture(*man, effect, value);
            }
            break;
        case 2:
        case 4: {
            const uint16_t effect = in.ReadWord();
            const int32_t value = in.ReadInt();
            if (man == nullptr) break;
            const bool set = man->SetLightShadow(effect, value);
            // The three effect slots are the character's flash-picture places: the picture
            // shows while its slot holds it.
            if (set) StartFlashPicture(*man, effect, value);
            ByteString name;
            if (mode == 2 && set && id == own && effectName(effect, name))
                EventNote("恭喜你！获得光影[" + name + "]");
            break;
        }
        case 3: {
            const uint16_t effect = in.ReadWord();
            if (man == nullptr) break;
            const bool removed = man->RemoveLightShadow(effect);
            StopFlashPicture(*man, effect);
            ByteString name;
            if (removed && id == own && effectName(effect, name)) EventNote("你已删除光影[" + name + "]");
            break;
        }
        default:
            break;
    }
}

void RunBranch(uint8_t sub, PayloadReader& r) {
    switch (sub) {
        case 22: EventAction(r); break;
        case 23: ArtTable(r); break;
        case 24: MartialArtList(r); break;
        case 25: EventRole().BattleValue = r.UInt16(); break;
        case 26: SendCheckByte(83, "event_check_reply_83"); break;
        case 27: SendCheckByte(18, "event_check_reply_18"); break;
        case 28: SendCheckWord(); break;
        case 29: SendCheckByte(22, "event_check_reply_22"); break;
        case 38: KillRoster(r); break;
        case 39: EventRole().SectBattleMoney = r.UInt16(); break;
        case 42: case 71: break;
        case 43: {
            // The five unique-skill points, which the character sheet and the point
            // window show; read whole before they are stored.
            std::array<uint8_t, 5> points{};
            for (auto& p : points) p = r.Byte();
            if (OwnRole() != nullptr)
                std::copy(points.begin(), points.end(), OwnRole()->SpecialSkillPoints.begin() + 1);
            break;
        }
        case 44: OwnPoints().SpecialSkillLeft = r.UInt16(); break;
        case 70: EventRole().ArtCapacity = r.UInt16(); break;
        case 72: {
            const uint8_t b = r.Byte();
            if (b == 1) BuildListPopup(26, {});
            else if (b == 2) EventNote("资格不符");
            else if (b == 3) EventNote("已领过奖品..");
            break;
        }
        case 82: ItemInUse(r); break;
        case 86: HandleTournamentQueryEvent(r); break;
        case 91: {
            const uint8_t b = r.Byte();
            if (b == 0) EventRole().SpecialBattle = false;
            else if (b == 1) EventRole().SpecialBattle = true;
            else if (b == 3) QueueOut(OutMessage(49, 9).Byte(5));
            break;
        }
        case 93: {
            // Bounded by the payload: a shorter one raises before anything is copied.
            const ByteString block = r.Bytes(80);
            std::memcpy(EventRole().ControlBarBlock.data(), block.data(), 80);
            break;
        }
        case 94: BuildListPopup(13, r.Rest()); break;
        case 95: PurchaseNote(r.Byte(), MallPurchaseNotes); break;
        case 99: PurchaseNote(r.Byte(), PrizeGamePurchaseNotes); break;
        case 100: BuildListPopup(16, r.Rest()); break;
        case 114: BuildListPopup(30, {}); break;
        case 109:
            while (!r.AtEnd()) {
                const int32_t id = r.Int32();
                PlayerEffectByte(id, r.Byte());
            }
            break;
        case 110: {
            const int32_t id = r.Int32();
            PlayerEffectByte(id, r.Byte());
            break;
        }
        case 111: {
            const int32_t points = r.Int32();
            if (points < 0) throw RangeError("game points with the top bit set");
            // The item mall's currency belongs to the own character.
            if (OwnRole() != nullptr) OwnRole()->GamePoints = static_cast<uint32_t>(points);
            Context().MessageLog().AddChatLineFrom(
                "系统讯息: 剩下点数:" + std::to_string(points) + "    可玩期限：永久免费", 12, true, -1);
            break;
        }
        case 117: {
            const uint16_t art = r.UInt16();
            EventNote("获得武功:" + ArtName(art));
            break;
        }
        case 118: {
            const uint16_t art = r.UInt16();
            const int32_t exp = r.Int32();
            EventNote("得到:" + ArtName(art) + "  " + "经验值:" + std::to_string(exp));
            break;
        }
        // The high part counts blocks of 2,000,000,000 of the combat experience, not money:
        // the total the control bar and the item limits read.
        case 121: BattleExperienceBlocks() = r.Byte(); break;
        case 123: DeletionDate(r); break;
        case 125: {
            const uint8_t b = r.Byte();
            if (b == 0) EventNote("兑换成功！");
            else if (b == 1) EventNote("兑换点数不足");
            else if (b == 2) EventNote("物品信息有误");
            break;
        }
        case 130: LightShadow(r); break;
        default: {
            if (IsCampaignEvent(sub)) {
                HandleCampaignEvent(sub, r);
                break;
            }
            if (IsMapEventNpcEvent(sub)) {
                HandleMapEventNpcEvent(sub, r);
                break;
            }
            if (IsSectWarEvent(sub)) {
                HandleSectWarEvent(sub, r);
                break;
            }
            if (IsQuizEvent(sub)) {
                HandleQuizEvent(sub, r);
                break;
            }
            if (IsAttributeWeaponEvent(sub)) {
                HandleAttributeWeaponEvent(sub, r);
                break;
            }
            // The casino windows' answers: the games parse them.
            if (CasinoLink::IsCasinoMessage(sub)) {
                CasinoLinks().Get().CasinoMessage(sub, r);
                break;
            }
            if (IsBattleRecordEvent(sub)) HandleBattleRecordEvent(sub, r);
            break;
        }
    }
}

}  // namespace

void HandleServerEvent(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    if (sub < 12 || sub > 130) return;
    RunBranch(sub, r);
}

void HandleServerEvent(const ByteString& payload) {
    PayloadReader r(payload);
    HandleServerEvent(Context(), r);
}

void RegisterEventHandlers(MessageRegistry& m) {
    // What each sub-code reads before it acts, the sub-code byte counted (none: what
    // there is, or the event's own part reads it).
    struct Row {
        uint8_t first, last;
        RecordShape shape;
    };
    static constexpr Row kRows[] = {
        {12, 24, {}}, {25, 25, RecordShape{3}}, {26, 38, {}}, {39, 39, RecordShape{3}}, {40, 42, {}},
        {43, 43, RecordShape{6}}, {44, 44, RecordShape{3}}, {45, 69, {}}, {70, 70, RecordShape{3}},
        {71, 71, {}}, {72, 72, RecordShape{2}}, {73, 90, {}}, {91, 91, RecordShape{2}}, {92, 92, {}},
        {93, 93, RecordShape{81}}, {94, 94, {}}, {95, 95, RecordShape{2}}, {96, 98, {}},
        {99, 99, RecordShape{2}}, {100, 109, {}}, {110, 110, RecordShape{6}}, {111, 111, RecordShape{5}},
        {112, 116, {}}, {117, 117, RecordShape{3}}, {118, 118, RecordShape{7}}, {119, 120, {}},
        {121, 121, RecordShape{2}}, {122, 124, {}}, {125, 125, RecordShape{2}}, {126, 255, {}},
    };
    for (const Row& row : kRows)
        m.Register(50, row.first, row.last, "HandleServerEvent",
                   static_cast<void (*)(ClientContext&, PayloadReader&)>(HandleServerEvent), row.shape);
}

}  // namespace qc
