/*
 * Applies the server's message 183 about mercenaries, pets, pet trades, the ghost pet and poison
 * mines to the client's state. The registered handler reads a sub-code, finds its row in kMembers
 * and runs that row's function on the same reader, so the function starts at the first field after
 * the sub-code. Fields are taken strictly in the order they were sent, which makes the order of
 * the reads part of the protocol. The functions share the own role, its companions, the pet bag,
 * the errand flags and the visible characters, and many finish with a note or a message box.
 */
#include "features/pets/pets_handlers.h"

#include <algorithm>
#include <optional>
#include <array>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/gbk_cut.h"
#include "core/client_context.h"
#include "core/companion_battle_link.h"
#include "core/game_set.h"
#include "core/poison_mine_link.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/pets/companion_state.h"
#include "features/pets/pet_tables.h"
#include "features/pets/mercenary_windows.h"
#include "features/pets/uvo_petbankform.h"
#include "features/pets/zv_petlistform.h"
#include "features/pets/zv_pettradeform.h"
#include "net/msg_registry.h"
#include "ui/menu_handler.h"
#include "windows/growth_window_links.h"
#include "windows/qo_messageform.h"
#include "windows/rud_mapform.h"
#include "world/character_marks.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_companions.h"

namespace qc {
namespace {

void Note(ClientContext& c, const ByteString& text, uint8_t kind = 0) { c.MessageLog().AddNote(text, kind); }

void Box(const ByteString& text) {
    Required(MessageForm()).ShowMessageBox(text);
}

// The throw leaves the handler at once; whatever it had already changed stays changed.
int32_t NonNegative(PayloadReader& r) {
    const int32_t v = r.Int32();
    if (v < 0) throw RangeError("negative value");
    return v;
}

Tqo_Man* Visible(int32_t id) { return ManManager() != nullptr ? ManManager()->Find(id) : nullptr; }
Tqo_Man* OwnAvatar() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }
// Null without a character manager, without an own avatar or when that avatar has no pet, so
// callers test the result.
Tzv_Pet* OwnFollowerPet() {
    Tqo_Man* own = OwnAvatar();
    return own != nullptr ? own->Pet.get() : nullptr;
}
// What an errand value sets on a character's pet follower: its errand flag (1-6; the own
// follower's are kept with the pet bag, the others' with the character marks), playing
// (99) or practising (100 and above).
void MarkPetErrand(Tzv_Pet& pet, int32_t errand, int32_t characterId, bool own) {
    // Errand 1 is kept at place 0 and errand 6 at place 5. Values of 0 and 7 to 98 change nothing.
    // Marks are set here and not cleared; QPetErrandResult clears the own ones.
    if (errand >= 1 && errand <= 6) {
        const size_t place = static_cast<size_t>(errand - 1);
        if (own) PetErrandFlags()[place] = 1;
        else PetErrandMarks(characterId)[place] = 1;
    } else if (errand == 99) {
        pet.Playing = 1;
        pet.PlayStarted = 1;
    } else if (errand >= 100) {
        pet.Training = 1;
    }
}

ByteString PlayerName(int32_t id) {
    if (PlayerManager() != nullptr)
        if (const Tqo_Player* p = PlayerManager()->Find(id)) return p->Name;
    return {};
}

// ---- mercenaries -------------------------------------------------------------------

// 183/1: byte not used, result, LE32 money, the name to the end.
void MercenaryHireResult(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint8_t result = r.Byte();
    const int32_t money = r.Int32();
    const ByteString name = r.Rest();
    Tqo_Role* role = OwnRole();
    if (result == 1) {
        // The message carries the new balance, not the price, so it replaces the old amount. The
        // failure branch does the same.
        if (role != nullptr) role->Money = static_cast<uint32_t>(money);
        RoleCompanions& m = OwnCompanions();
        // Takes the first free of the four places and sets its flag alone; ReadMercenaryList fills
        // in the values. With no place free nothing is marked.
        for (int p = 1; p <= 4; ++p) {
            if (m.Mercenaries[p].InUse) continue;
            m.Mercenaries[p].InUse = 1;
            break;
        }
        Box("雇用佣兵" + name + "成功" + "," + "欲使用佣兵请至佣兵商人处领取");
    } else if (result == 2) {
        if (role != nullptr) role->Money = static_cast<uint32_t>(money);
        Box("雇用佣兵" + name + "失败" + "!");
    } else {
        Box("");
    }
}

// 183/2: result; the NPC service that asked waits for FinishEffect either way.
void MercenaryStoreResult(ClientContext& c, PayloadReader& r) {
    const uint8_t result = r.Byte();
    if (result == 1) OwnCompanions().ActiveMercenary = 0;
    else if (result == 2) Box("存放佣兵失败");
    c.Scene().FinishEffect();
}

// 183/3 (shows the window) and 183/7 (stores and closes it): count, then records.
void ReadMercenaryList(ClientContext& c, PayloadReader& r, bool show) {
    // An empty payload works with the window as it is, which may be null. Otherwise the window
    // comes as a reference, so the pointer is valid wherever count is above 0.
    Tzv_MercenaryForm* window = r.AtEnd() ? Zv_MercenaryForm() : &MercenaryWindow();
    const uint8_t count = r.AtEnd() ? 0 : r.Byte();
    RoleCompanions& places = OwnCompanions();
    // The page is not in the message: it is the one last requested, and it selects both the note
    // for an empty list and the mode the window is shown in.
    const int32_t page = MercenaryRequestedPage();
    if (count == 0) {
        // An empty refresh changes no place and leaves the window open.
        if (!show) return;
        if (window != nullptr) {
            if (page == 2) Note(c, "目前无多余佣兵可供领取...");
            else if (page == 3) Note(c, "目前无佣兵可解雇");
        }
        c.Scene().FinishEffect();
        return;
    }
    window->Records.resize(count);
    for (int i = 0; i < count; ++i) {
        // Record i goes to place i + 1, and the places end at 4. A fifth record ends the message
        // with the first four already stored.
        if (i >= 4) throw RangeError("a fifth mercenary");
        const MercenaryKindRow* kind = FindMercenaryKind(r.Byte());
        // A record is read and checked in full before its place is reset below, so a bad field
        // leaves that place as it was.
        if (kind == nullptr) throw RangeError("mercenary kind");
        const ByteString name = CutGbk(r.ShortString(), 10);
        const uint8_t level = r.Byte();
        const int32_t experience = NonNegative(r);
        const int32_t qi = NonNegative(r);
        const int32_t maxQi = NonNegative(r);
        const uint8_t mode = r.Byte();
        TRoleMercenary& p = places.Mercenaries[static_cast<size_t>(i + 1)];
        p = TRoleMercenary{};
        p.Name = name;
        p.Id = kind->Id;
        p.Level = level;
        p.Experience = experience;
        p.Qi = qi;
        p.QiMax = maxQi;
        p.ActionMode = mode;
        p.InUse = 1;
        window->Records[i] = PetService::MercenaryRecord{kind->Id, name, level, experience, qi, maxQi, mode};
    }
    if (show) window->ShowMode(static_cast<uint8_t>(page));
    else window->CloseModal();
}

void MercenaryList(ClientContext& c, PayloadReader& r) { ReadMercenaryList(c, r, true); }
void MercenaryListRefresh(ClientContext& c, PayloadReader& r) { ReadMercenaryList(c, r, false); }

// 183/4: the active place, as it comes.
void ActiveMercenaryPlace(ClientContext&, PayloadReader& r) { OwnCompanions().ActiveMercenary = r.Byte(); }

// 183/5: place, result.
void MercenaryDismissResult(ClientContext&, PayloadReader& r) {
    const uint8_t place = r.Byte();
    const uint8_t result = r.Byte();
    ByteString text;
    if (result == 1) {
        text = "解雇佣兵成功";
        RoleCompanions& m = OwnCompanions();
        // Keeps the number on the same mercenary when the later places move up: with 3 active,
        // dismissing 1 makes 2 active. Dismissing the active one leaves none active, and
        // dismissing a later one changes nothing here.
        if (place == m.ActiveMercenary) m.ActiveMercenary = 0;
        else if (place < m.ActiveMercenary) --m.ActiveMercenary;
        RemoveMercenaryPlace(m, place);
    } else if (result == 2) {
        text = "解雇佣兵失败";
    }
    Box(text);
}

// 183/6: mode, result.
void MercenaryModeResult(ClientContext& c, PayloadReader& r) {
    const uint8_t mode = r.Byte();
    const uint8_t result = r.Byte();
    ByteString text;
    if (result == 1) {
        text = "更改佣兵属性成功";
        SetMercenaryValue(OwnCompanions(), MercenaryField::ActionMode, mode);
        // A running battle is told through its link in addition to the stored value.
        if (c.Battle().InBattle()) CompanionBattleLinks().Get().SetMercenaryActionMode(mode);
    } else if (result == 2) {
        text = "更改佣兵属性失败";
    }
    Box(text);
}

// 183/8: level, experience, qi, maximum qi of the active mercenary.
void MercenaryStats(ClientContext&, PayloadReader& r) {
    if (r.AtEnd()) return;
    const uint8_t level = r.Byte();
    const int32_t experience = r.Int32();
    const int32_t qi = r.Int32();
    const int32_t maxQi = r.Int32();
    RoleCompanions& m = OwnCompanions();
    SetMercenaryValue(m, MercenaryField::Level, level);
    SetMercenaryValue(m, MercenaryField::Experience, experience);
    SetMercenaryValue(m, MercenaryField::Qi, qi);
    SetMercenaryValue(m, MercenaryField::QiMax, maxQi);
    // The window's copy is taken from the stored mercenary after the setters have run, not from
    // the message, so the window shows what was really kept.
    const TRoleMercenary& p = ActiveMercenary(m);
    if (Tzv_MercenaryForm* w = Zv_MercenaryForm(); w != nullptr && !w->Records.empty()) {
        w->Records[0].Level = p.Level;
        w->Records[0].Experience = p.Experience;
        w->Records[0].Qi = p.Qi;
        w->Records[0].MaxQi = p.QiMax;
    }
}

// 183/9: 16-byte records of character id, kind, fixed 10-byte name.
void MercenaryFollowers(ClientContext&, PayloadReader& r) {
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const uint16_t kind = r.UInt16();
        // The record is read to its end before the character is looked up. Someone out of view is
        // then skipped with the reader already at the next record, 16 bytes on.
        const ByteString name = r.Bytes(10);
        if (name.size() < 10) throw RangeError("mercenary follower name");
        Tqo_Man* man = Visible(id);
        if (man == nullptr) continue;
        if (kind != 0) man->AttachBodyguard(kind, name);
        else man->RemoveBodyguard();
    }
}

// ---- Q-pets ----------------------------------------------------------------------------

TRolePet* ActivePet() {
    Tqo_Role* role = OwnRole();
    if (role == nullptr || role->ActivePet < 1 || role->ActivePet > 5) return nullptr;
    return &role->PetPlaces[role->ActivePet];
}

ByteString ActivePetName() {
    const TRolePet* p = ActivePet();
    return p != nullptr ? p->Name : ByteString();
}

// The raw value is stored in any case, but the state follows only for 0 to 100: a mood of 30 gives
// state 4, while 120 keeps the state the pet had.
void SetMood(TRolePet& p, uint8_t mood) {
    p.Mood = mood;
    if (const int state = PetMoodState(mood); state >= 0) p.MoodState = static_cast<uint8_t>(state);
}

// Values other than 0 and 1 are ignored and the old health stays.
void SetHealth(TRolePet& p, uint8_t health) {
    if (health <= 1) p.Health = health;
}

// The pet trade window's pending flag is read and cleared by the purchase and abandon results.
bool TakeTradeSettled() { return TakePetTradePending(); }

// 183/10: byte not used, result, LE32 own money.
void QPetBuyResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t result = r.Byte();
    const int32_t money = r.Int32();
    Tqo_Role* role = OwnRole();
    if (result == 1) {
        if (role != nullptr) {
            // The first free of the five places becomes both occupied and active. Its kind and
            // name are not in this message. With no place free the active pet stays the same.
            for (int i = 1; i <= 5; ++i) {
                if (role->PetPlaces[i].InUse) continue;
                role->PetPlaces[i].InUse = 1;
                role->ActivePet = static_cast<uint8_t>(i);
                break;
            }
            role->Money = static_cast<uint32_t>(money);
        }
        // Asking for the flag also clears it, so it is asked once in the branch that needs it. A
        // result other than 1 or 2 leaves it pending.
        Note(c, TakeTradeSettled() ? "完成Q宝交易!" : "购买Q宝成功!", 2);
    } else if (result == 2) {
        if (role != nullptr) role->Money = static_cast<uint32_t>(money);
        Note(c, TakeTradeSettled() ? "Q宝交易失败!" : "购买Q宝失败!", 1);
    } else {
        Note(c, "", 0);
    }
}

// 183/11: result, 10-byte name.
void QPetRenameResult(ClientContext& c, PayloadReader& r) {
    const uint8_t result = r.Byte();
    const ByteString name = r.Bytes(10);
    ByteString text;
    if (result == 1) {
        text = "更改Q宝名称成功!";
        // The name field has a fixed length, so the text ends at its first zero byte; without one,
        // find returns npos and the whole field is used.
        if (ActivePet() != nullptr) SetPetName(*OwnRole(), CutGbk(name.substr(0, name.find('\0')), 10));
    } else if (result == 2) {
        text = "更改Q宝名称失败!";
    }
    Note(c, text);
}

// 183/12 (opens the foster-care list) and 183/22: count, then up to five records.
void ReadPetList(PayloadReader& r, bool open) {
    const uint8_t count = r.Byte();
    // A count of 0 changes no place and does not open the list either.
    if (count == 0) return;
    if (count > 5) throw RangeError("pet count");
    Tqo_Role* role = OwnRole();
    for (int i = 1; i <= count; ++i) {
        if (r.AtEnd()) continue;  // place left as it is
        // Each record starts with a byte that is not used but must be read to reach the kind.
        r.Byte();
        TRolePet p;
        p.Kind = r.UInt16();
        p.Name = CutGbk(r.ShortString(), 10);
        p.Tameness = r.Byte();
        p.Growth = NonNegative(r);
        p.Satiety = r.Byte();
        p.Fatigue = r.Byte();
        p.Learning = r.Byte();
        p.Strength = r.Byte();
        p.Stamina = r.Byte();
        p.Speed = r.Byte();
        const uint8_t mood = r.Byte();
        const uint8_t health = r.Byte();
        p.GrowthPoints = r.Byte();
        p.FosterTime = NonNegative(r);
        p.JobSkill = NonNegative(r);
        for (int32_t& e : p.LifeSkillExp) e = NonNegative(r);
        if (role == nullptr) continue;
        TRolePet& place = role->PetPlaces[i];
        // The old state and health go into the new record first, because SetMood and SetHealth
        // keep what they find when the received value is out of range. Without this such a value
        // would leave the defaults of a fresh record.
        const uint8_t oldMoodState = place.MoodState, oldHealth = place.Health;
        p.MoodState = oldMoodState;
        p.Health = oldHealth;
        SetMood(p, mood);
        SetHealth(p, health);
        p.InUse = 1;
        // The place is written in one step after the whole record was read, so a record that fails
        // halfway leaves the old pet untouched.
        place = p;
    }
    if (open) OpenPetListWindow();
}

void QPetList(ClientContext&, PayloadReader& r) { ReadPetList(r, true); }
void QPetListRefresh(ClientContext&, PayloadReader& r) { ReadPetList(r, false); }

// 183/13: result; FinishEffect after the box.
void QPetFosterResult(ClientContext& c, PayloadReader& r) {
    if (r.AtEnd()) return;
    const uint8_t result = r.Byte();
    ByteString text;
    if (result == 1) {
        text = "寄养Q宝成功!";
        // The pet keeps its place in the list; what ends is its being the active one.
        if (OwnRole() != nullptr) OwnRole()->ActivePet = 0;
    } else if (result == 2) {
        text = "寄养Q宝失败!";
    }
    Box(text);
    c.Scene().FinishEffect();
}

// 183/14: the active place; the own avatar walks with that pet.
void ActiveQPet(ClientContext&, PayloadReader& r) {
    if (r.AtEnd()) return;
    const uint8_t place = r.Byte();
    if (OwnRole() == nullptr) return;
    // Stored before ActivePet() is asked, since that function reads this number.
    OwnRole()->ActivePet = place;
    const TRolePet* p = ActivePet();
    Tqo_Man* own = OwnAvatar();
    if (p == nullptr || own == nullptr) return;
    // Attaches the pet before the copy, so that there is a follower to receive the values.
    own->AttachPet(p->Kind, p->Name);
    CopyActivePetToFollower(*OwnRole());
}

// 183/15: result. Abandoning empties the pet bag with its pending requests.
void QPetAbandonResult(ClientContext&, PayloadReader& r) {
    if (r.AtEnd()) return;
    const uint8_t result = r.Byte();
    ByteString text;
    if (result == 1) {
        if (Tqo_Role* role = OwnRole()) {
            RemovePetPlace(*role, 0);
            role->ActivePet = 0;
        }
        OwnPetBag().Clear();
        text = TakeTradeSettled() ? "完成Q宝交易!" : "抛弃Q宝成功!";
    } else if (result == 2) {
        text = TakeTradeSettled() ? "Q宝交易失败!" : "抛弃Q宝失败!";
    }
    Box(text);
}

// 183/16: result, pairs (attribute, value).
void QPetGrowthResult(ClientContext&, PayloadReader& r) {
    const uint8_t result = r.Byte();
    while (!r.AtEnd()) {
        const uint8_t attribute = r.Byte();
        const uint8_t value = r.Byte();
        // Without an active pet the loop still reads the remaining pairs, so the message is used
        // up in full.
        if (ActivePet() == nullptr) continue;
        // The pairs are applied whatever the result byte says; result 2 adds the box at the end.
        // An unknown attribute is skipped together with its value.
        switch (attribute) {
        case 1: SetPetValue(*OwnRole(), PetField::Learning, value); break;
        case 2: SetPetValue(*OwnRole(), PetField::Strength, value); break;
        case 3: SetPetValue(*OwnRole(), PetField::Stamina, value); break;
        case 4: SetPetValue(*OwnRole(), PetField::Speed, value); break;
        default: break;
        }
    }
    if (result == 2) Box("Q宝成长失败!");
}

// 183/17-21, 25, 26: one result byte, the pet's name and the care text.
void CareResult(ClientContext& c, PayloadReader& r, const char* text) {
    // Announces the outcome and changes no value of the pet; QPetStats is the handler that stores
    // new values.
    if (r.Byte() == 1) Note(c, ActivePetName() + text, 2);
    else Note(c, "", 0);
}
void QPetFeedResult(ClientContext& c, PayloadReader& r) { CareResult(c, r, "吃完食物后,一脸满足的样子"); }
void QPetTrainResult(ClientContext& c, PayloadReader& r) { CareResult(c, r, "经过训练后,变得更加聪明乖巧了"); }
void QPetGiftResult(ClientContext& c, PayloadReader& r) { CareResult(c, r, "收到礼物后,一脸很兴奋的样子"); }
void QPetPunishResult(ClientContext& c, PayloadReader& r) {
    CareResult(c, r, "经过处罚后,更乖巧了,但一脸闷闷不乐的样子");
}
void QPetScoldResult(ClientContext& c, PayloadReader& r) {
    CareResult(c, r, "经过责骂后,稍微听话了点,但看来不是很高兴");
}
void QPetTreatResult(ClientContext& c, PayloadReader& r) { CareResult(c, r, "经过一番治疗后,恢复健康了"); }
void QPetRestResult(ClientContext& c, PayloadReader& r) { CareResult(c, r, "经过一夜的休息,精神饱满,活泼乱跳的"); }

// 183/23: character id, kind, name.
void QPetFollower(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t kind = r.UInt16();
    const ByteString name = r.Rest();
    Tqo_Man* man = Visible(id);
    if (man == nullptr) return;
    // Kind 0 means that the character has no pet any more.
    if (kind != 0) man->AttachPet(kind, CutGbk(name, 10));
    else man->RemovePet();
}

// 183/24: the active pet's values and name.
void QPetStats(ClientContext&, PayloadReader& r) {
    if (r.AtEnd()) return;
    const uint8_t tameness = r.Byte();
    const int32_t growth = r.Int32();
    // Declarators in one declaration are initialised from left to right, so these reads follow the
    // order of the bytes. Passing the same calls as arguments of one function call would lose that
    // order.
    const uint8_t satiety = r.Byte(), fatigue = r.Byte(), learning = r.Byte(), strength = r.Byte();
    const uint8_t stamina = r.Byte(), speed = r.Byte(), mood = r.Byte(), health = r.Byte();
    const uint8_t points = r.Byte();
    const uint16_t kind = r.UInt16();
    const int32_t jobSkill = r.Int32();
    std::array<int32_t, 6> exp{};
    for (int32_t& e : exp) e = r.Int32();
    const ByteString name = r.Rest();
    // Tested after all fields are read, and no value is set before this point, so a read that
    // throws leaves the pet unchanged.
    if (ActivePet() == nullptr) return;
    // Through the own character's setters, which keep the avatar's pet follower.
    Tqo_Role& role = *OwnRole();
    const int place = role.ActivePet;
    SetPetValue(role, PetField::Tameness, tameness);
    SetPetValue(role, PetField::Growth, growth);
    SetPetValue(role, PetField::Satiety, satiety);
    SetPetValue(role, PetField::Fatigue, fatigue);
    SetPetValue(role, PetField::Learning, learning);
    SetPetValue(role, PetField::Strength, strength);
    SetPetValue(role, PetField::Stamina, stamina);
    SetPetValue(role, PetField::Speed, speed);
    SetPetValue(role, PetField::Mood, mood);
    SetPetMoodStateFromMood(role, place, mood);
    SetPetHealthState(role, place, health);
    SetPetValue(role, PetField::GrowthPoints, points);
    SetPetKind(role, kind);
    SetPetName(role, CutGbk(name, 10));
    SetPetValue(role, PetField::JobSkill, jobSkill);
    // Relies on the six life skill fields standing one after another in PetField, starting with
    // Life1: i = 2 sets the field two after it.
    for (size_t i = 0; i < exp.size(); ++i)
        SetPetValue(role, static_cast<PetField>(static_cast<size_t>(PetField::Life1) + i), exp[i]);
}

// 183/32: work kind, text index; its own range errors add nothing.
void QPetWorkHelp(ClientContext& c, PayloadReader& r) {
    if (r.Remaining() < 2) return;
    const uint8_t kind = r.Byte();
    const uint8_t index = r.Byte();
    bool valid = false;
    const ByteString text = PetWorkHelpText(kind, index, valid);
    if (valid) Note(c, ActivePetName() + text);
}

// ---- pet bag, errands and money ---------------------------------------------------------

uint8_t ItemWeight(uint16_t itemId) { return ItemRecordOfId(itemId).Weight; }

// Names an item the way the pet bag messages do, in 5 bytes: two for the id, two for the variant
// and one more byte.
struct ItemKey {
    uint16_t Id;
    uint16_t Variant;
    uint8_t Byte;
};

// Moves the reader on by 5 bytes, which is why the loops over pending requests run while at least
// 5 remain and ignore a shorter tail.
ItemKey ReadKey(PayloadReader& r) {
    ItemKey k{};
    k.Id = r.UInt16();
    k.Variant = r.UInt16();
    k.Byte = r.Byte();
    return k;
}

// 183/35: the whole bag, record by record.
void PetBagList(ClientContext&, PayloadReader& r) {
    PetBag& bag = OwnPetBag();
    // Emptied before the run is opened on the bag, so that the records are added to an empty bag.
    // The pending requests are not touched.
    bag.Bank = {};
    bag.LifeSkill = {};
    bag.Weight = 0;
    bag.ItemCount = 0;
    PetBagRun adds(bag);
    while (!r.AtEnd()) {
        const ItemKey k = ReadKey(r);
        adds.Add(k.Id, k.Variant, k.Byte);
        bag.Weight += ItemWeight(k.Id);
        ++bag.ItemCount;
        // The mark belongs to the pet's errand state and is set only while the own avatar has a
        // pet following it.
        if (k.Id == 58205)
            if (OwnFollowerPet() != nullptr) OwnPetErrandState().CarriesSpecialItem = 1;
    }
}

// 183/36: the records put on the pet; empty = the put failed (the pending text stays).
void PetBagPutResult(ClientContext& c, PayloadReader& r) {
    if (r.AtEnd()) return Note(c, "将物品放于宠物身上失败", 2);
    PetBag& bag = OwnPetBag();
    Tqo_Role* role = OwnRole();
    PayloadReader pending(bag.PendingPut);
    // Everything in the pending request goes back to the own bags first, and the loop below then
    // takes out what was confirmed. With A and B pending and only A confirmed, B ends with the
    // role and A with the pet.
    while (pending.Remaining() >= 5) {
        const ItemKey k = ReadKey(pending);
        if (role != nullptr) role->AddItem(k.Id, static_cast<int16_t>(k.Variant), k.Byte, 0);
    }
    bag.PendingPut.clear();
    PetBagRun adds(bag);
    // Only removals from the own bags from here on: each finds its entry through an index.
    std::optional<TRoleEntryIndex> bags;
    // Made after the items were given back, so the index covers them too.
    if (role != nullptr) bags.emplace(*role);
    while (!r.AtEnd()) {
        const ItemKey k = ReadKey(r);
        bag.Weight += ItemWeight(k.Id);
        // The reader is at its end once the last record has been read, so the note appears once
        // per message and not once per item.
        if (r.AtEnd()) Note(c, "已成功将物品放于宠物身上", 2);
        if (bags) bags->RemoveItem(k.Id, static_cast<int16_t>(k.Variant), k.Byte, 0);
        adds.Add(k.Id, k.Variant, k.Byte);
    }
}

// 183/37: the records taken off the pet; empty = the take failed.
void PetBagTakeResult(ClientContext& c, PayloadReader& r) {
    if (r.AtEnd()) return Note(c, "将宠物身上物品取回失败", 2);
    PetBag& bag = OwnPetBag();
    Tqo_Role* role = OwnRole();
    PayloadReader pending(bag.PendingTake);
    // The mirror of putting: the pending items leave the own bags first, and the loop below adds
    // those that were confirmed. With A and B pending and only A confirmed, both go out and A
    // comes back.
    while (pending.Remaining() >= 5) {
        const ItemKey k = ReadKey(pending);
        if (role != nullptr) role->RemoveItem(k.Id, static_cast<int16_t>(k.Variant), k.Byte, 0);
    }
    bag.PendingTake.clear();
    PetBagRun removals(bag);
    while (!r.AtEnd()) {
        const ItemKey k = ReadKey(r);
        bag.Weight -= ItemWeight(k.Id);
        if (role != nullptr) role->AddItem(k.Id, static_cast<int16_t>(k.Variant), k.Byte, 0);
        removals.Remove(k.Id, k.Variant, k.Byte);
        if (r.AtEnd()) Note(c, "已成功从宠物身上取回物品", 2);
    }
}

// Returns the end of the sentence about a found person, by the map's number. QPetErrandResult
// searches the first text for the word "海外" to decide whether a position is kept, so rewording it
// there would change that decision.
ByteString FoundPersonEnding(int map) {
    auto in = [map](int a, int b) { return map >= a && map <= b; };
    if (map == 9122 || in(9801, 9825) || in(10100, 10102) || in(10200, 10201) || in(10300, 10311) ||
        in(10400, 10404))
        return "行踪  但此人正在海外 位置将不会显示于地图";
    if (in(9501, 9521)) {
        static const char* const kAreas[] = {"西夏", "星宿海", "恒山", "恒山", "恒山", "华山", "青城",
                                             "血刀门", "大理", "崆峒", "崆峒", "崆峒", "峨嵋", "京城",
                                             "京城", "少林寺", "武当", "灵鹫宫", "梅村", "扬州小镇", "欣合村"};
        // The table must keep its 21 entries in map order: map 9501 reads the first, 9503 the
        // third and 9521 the last.
        return ByteString("行踪  此人正在") + kAreas[map - 9501] + "的耕种区";
    }
    return "行踪  位置将显示于地图(用绿点表示)";
}

// 183/38: errand, result, then what the errand brought back.
void QPetErrandResult(ClientContext& c, PayloadReader& r) {
    const uint8_t errand = r.Byte();
    const uint8_t result = r.Byte();
    PetBag& bag = OwnPetBag();
    Tqo_Role* role = OwnRole();
    auto outcome = [](uint8_t good) {
        if (Tzv_Pet* pet = OwnFollowerPet()) pet->ReturnGood = good;
    };
    if (errand >= 1 && errand <= 5) {
        outcome(result == 1 ? 1 : 0);
        if (result != 1) {
            Note(c, PetErrandText(errand, 2), 2);
        } else {
            ByteString earned;
            // Errands 1 to 4 send the pet's money ahead of the items; errand 5 has no such field,
            // and reading one would swallow the start of its first item.
            if (errand != 5) {
                const int32_t money = NonNegative(r);
                if (role != nullptr) {
                    // The message holds the new total, so the gain is the difference and must be
                    // taken before SetPetMoney overwrites the old amount: from 300 to 450 gives
                    // 150. The 64-bit subtraction cannot overflow.
                    earned = std::to_string(static_cast<int64_t>(money) - role->PetMoney);
                    SetPetMoney(*role, money);
                }
            }
            PetBagRun changes(bag);  // one kind of change for the whole message
            while (!r.AtEnd()) {
                const ItemKey k = ReadKey(r);
                // Errand 2 brings items into the bag and errand 4 changes the byte of items
                // already there. Errands 1, 3 and 5 take items out.
                if (errand == 2) changes.Add(k.Id, k.Variant, k.Byte);
                else if (errand == 4) changes.SetByte(k.Id, k.Variant, k.Byte);
                else changes.Remove(k.Id, k.Variant, k.Byte);
            }
            Note(c, ByteString(PetErrandText(errand, 1)) + (errand == 1 ? earned + "元。" : ByteString()), 2);
        }
    } else if (errand == 6) {
        if (result == 1) {
            const int32_t player = NonNegative(r);
            const uint16_t map = r.UInt16();
            int32_t x = NonNegative(r);
            int32_t y = NonNegative(r);
            const ByteString ending = FoundPersonEnding(map);
            // Abroad, the real coordinates are replaced by -2000 before they are stored in both
            // places below, so the true position is not kept.
            if (ending.find("海外") != ByteString::npos) x = y = -2000;
            OwnPetBag().Found = FoundMark{map, x, y};
            // The world map shows the found place as its green dot, as a located player's.
            LastLocated() = LocatedPlace{TickNow(), map, x, y};
            outcome(1);
            Note(c, "你的宠物已成功找到" + PlayerName(player) + ending, 2);
        } else if (result == 2) {
            outcome(0);
            Note(c, "Q宝找不到你想找的人！", 2);
        } else {
            // Any other result means the person is in the same scene: the errand counts as good,
            // but no position is stored.
            outcome(1);
            Note(c, "你要找的人跟你同场景", 2);
        }
    } else if (errand == 99) {
        outcome(1);
    }
    // Reached only when every field was there: a cut message leaves the flags set.
    if (Tzv_Pet* pet = OwnFollowerPet()) {
        // All six flags are cleared together, whichever errand ended, but only while the own pet
        // follows.
        PetErrandFlags().fill(0);
        pet->Playing = 0;
        pet->PlayStarted = 0;
    }
}

// 183/39: own money, the active pet's money.
void PetMoneyResult(ClientContext& c, PayloadReader& r) {
    const int32_t money = r.Int32();
    const int32_t petMoney = r.Int32();
    if (Tqo_Role* role = OwnRole()) {
        // Both amounts are new totals and replace the old ones.
        role->Money = static_cast<uint32_t>(money);
        SetPetMoney(*role, petMoney);
    }
    // The note confirms a transfer made in the pet bank window.
    if (Uvo_PetBankForm() != nullptr) Note(c, "宠物金额存取成功", 2);
}

// 183/33: errand value, errand.
void QPetErrandStart(ClientContext& c, PayloadReader& r) {
    const int32_t value = r.Int32();
    const uint8_t errand = r.Byte();
    Tzv_Pet* pet = OwnFollowerPet();
    if (pet != nullptr) {
        OwnPetErrandState().Value = value;
        // The character id 0 is not used here, because the own pet's errands go to the own flags.
        MarkPetErrand(*pet, errand, 0, true);
    }
    // The start time is set even when no pet follows the avatar.
    c.Scene().SetPetErrandStart(TickNow());
    // The errand notes: errands 1 to 6, then 99.
    if (errand >= 1 && errand <= 6) Note(c, ByteString(PetBusyNotes[errand - 1]));
    else if (errand == 99) Note(c, ByteString(PetBusyNotes[6]));
    else if (errand >= 100) Note(c, "你的宠物正在修行");
}

// 183/34: result, skill.
void QPetPracticeResult(ClientContext& c, PayloadReader& r) {
    const uint8_t result = r.Byte();
    ByteString text = "Q宝修行失败";
    if (result == 1) {
        // The skill byte is read after a success only; a failure keeps the text set above.
        const uint8_t skill = r.Byte();
        const TRolePet* p = ActivePet();
        // Skill 0 is the trade of the pet's own kind, named by the item record whose id is that
        // kind. Skills 1 to 6 take their names from the list, skill 1 the first; a higher number
        // leaves the note empty.
        if (skill == 0) {
            const ByteString kindText = p != nullptr ? ByteString(ItemRecordOfId(static_cast<uint16_t>(p->Kind)).Name.Str()) : "";
            text = ActivePetName() + "已成功修练到" + kindText + "的职业技能";
        } else if (skill <= 6) {
            text = ActivePetName() + "已成功修练到" + ByteString(PetTradeSkillNames[skill - 1]);
        } else {
            text.clear();
        }
    }
    Note(c, text);
    // Practice ends after a failure as well as after a success.
    if (Tzv_Pet* pet = OwnFollowerPet()) {
        pet->Training = 0;
        pet->Away = 0;
    }
}

// 183/40, 41, 42: pets going away, coming back, shown on an errand.
void QPetAwayOrBack(PayloadReader& r, bool back) {
    const int32_t id = r.Int32();
    const uint16_t kind = r.UInt16();
    Tqo_Man* man = Visible(id);
    if (man == nullptr) return;
    if (kind == 0) return man->RemovePet();
    if (!man->Pet) return;
    man->Pet->Away = back ? 0 : 1;
    if (back) man->Pet->Returning = 1;
}
void QPetAway(ClientContext& c, PayloadReader& r) {
    // The own pet went out to play (no errand): said once, before the record is read.
    if (Tzv_Pet* pet = OwnFollowerPet()) {
        const std::array<uint8_t, 6>& flags = PetErrandFlags();
        const bool errand = std::any_of(flags.begin(), flags.end(), [](uint8_t f) { return f != 0; });
        // A set errand flag means that the pet left to work, so the note about playing is left
        // out.
        if (!errand && pet->Playing) {
            Note(c, "Q宝出去游玩了.......");
            pet->PlayStarted = 1;
        }
    }
    QPetAwayOrBack(r, false);
}
void QPetBack(ClientContext&, PayloadReader& r) { QPetAwayOrBack(r, true); }
void QPetErrandShown(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint8_t state = r.Byte();
    // The errand byte is part of the message for state 1 alone; in other states it must not be
    // read.
    const uint8_t errand = state == 1 ? r.Byte() : 0;
    Tqo_Man* man = Visible(id);
    if (man == nullptr || !man->Pet) return;
    Tzv_Pet& pet = *man->Pet;
    if (state == 1) {
        pet.Away = 1;
        pet.OnErrand = 1;
        // For the own avatar the errand goes to the own flags, for others to the marks kept under
        // their id.
        MarkPetErrand(pet, errand, id, man == OwnAvatar());
    } else if (state == 2) {
        pet.Away = 0;
        pet.OnErrand = 0;
    }
}
void QPetPracticeStart(ClientContext&, PayloadReader&) {
    if (Tzv_Pet* pet = OwnFollowerPet()) pet->Training = 1;
}

// 183/44: player id, kind; the note comes twice.
void QPetVisit(ClientContext& c, PayloadReader& r) {
    // The visit mark is the own avatar's cheer ("ptface1" for 15,000 ms).
    if (Tqo_Man* own = OwnAvatar()) own->CheerTrigger = 1;
    const int32_t id = r.Int32();
    const uint8_t kind = r.Byte();
    ByteString text = PlayerName(id);
    // The kind picks the sentence after the name; a kind other than 1 or 2 leaves the name by
    // itself.
    if (kind == 1 || kind == 2) text += ByteString(PetCourierNotes[kind - 1]);
    Note(c, text);
    Note(c, text);
}

// ---- trade ------------------------------------------------------------------------------

// 183/27: only with the Q-pet trade switch (game option 74) on.
void QPetTradeOpen(ClientContext&, PayloadReader& r) {
    // With the switch off, or without game settings, nothing of the message is read and no trade
    // opens.
    if (GameSet() == nullptr || GameSet()->Options[74] == 0) return;
    const int32_t owner = NonNegative(r);
    const int32_t buyer = NonNegative(r);
    PetTradePet pet;
    pet.Tameness = r.Byte();
    pet.Growth = static_cast<uint32_t>(NonNegative(r));
    pet.Satiety = r.Byte();
    pet.Fatigue = r.Byte();
    pet.Learning = r.Byte();
    pet.Strength = r.Byte();
    pet.Stamina = r.Byte();
    pet.Speed = r.Byte();
    pet.Mood = r.Byte();
    pet.Health = r.Byte();
    pet.GrowthPoints = r.Byte();
    pet.Kind = r.UInt16();
    // The trade opens after the pet has been read in full, so a read that throws opens nothing.
    PetTradeOpened(owner, buyer, pet);
}

// 183/28: LE32 not used (not negative), action (1 add, 2 remove), 6-byte records (id,
// variant, item byte, one byte not used) to the end; a record cut short ends the message.
void QPetTradeItems(ClientContext&, PayloadReader& r) {
    NonNegative(r);
    const uint8_t action = r.Byte();
    while (!r.AtEnd()) {
        const uint16_t id = r.UInt16();
        const uint16_t variant = r.UInt16();
        const uint8_t itemByte = r.Byte();
        r.Byte();
        // Records take effect one by one, so those before a failing one stay applied.
        PetTradeTable(action, id, variant, itemByte);
    }
}

// 183/29: LE32 not used (not negative), LE32 money.
void QPetTradeMoney(ClientContext&, PayloadReader& r) {
    NonNegative(r);
    PetTradeMoneySet(static_cast<uint32_t>(NonNegative(r)));
}

// 183/30: the trade is done: the window settles first.
void QPetTradeDone(ClientContext& c, PayloadReader&) {
    PetTradeSettled();
    Note(c, "完成Q宝交易!", 2);
}

// 183/31: state, then for states 0-3 the player id.
void QPetTradeState(ClientContext& c, PayloadReader& r) {
    const uint8_t state = r.Byte();
    // States above 3 carry no player id, so none is read and 0 stands in for it.
    const int32_t id = state <= 3 ? r.Int32() : 0;
    // With the window open it handles the state itself; the notes below are for a state that
    // arrives without it.
    if (Zv_PetTradeForm() != nullptr) return Zv_PetTradeForm()->ApplyState(state, id);
    switch (state) {
    case 0: Note(c, "交易取消"); break;
    case 2: Note(c, "Server取消交易"); break;
    case 4: Note(c, "对方可拥有的Q宝数量已满,无法进行Q宝交易"); break;
    default: break;  // 1 and 3 mark the partner in the window, and note only with it
    }
}

// ---- ghost pet and poison mines ------------------------------------------------------------

// 183/50: a kind byte and its value (1 LE16 growth; 2, 5, 6 LE32 HP, experience, maximum
// HP; 3, 4 a byte hunger, skill); other kinds are ignored.
void GhostPetValue(ClientContext&, PayloadReader& r) {
    // The window opens before anything is read: a cut message still leaves it open.
    GrowthWindowSlot().Get().GhostPetStatus(0, 0);
    const uint8_t kind = r.Byte();
    uint32_t value = 0;
    switch (kind) {
        case 1: value = r.UInt16(); break;
        case 2: case 5: case 6: value = r.UInt32(); break;
        case 3: case 4: value = r.Byte(); break;
        default: break;  // other values only open the window
    }
    // For a kind outside 1 to 6 the value stays 0.
    GrowthWindowSlot().Get().GhostPetStatus(kind, value);
}
// 183/51: the confirmed name, the rest of the payload, at most 10 bytes cut at a
// character's end (the window keeps no more).
void GhostPetName(ClientContext&, PayloadReader& r) { GrowthWindowSlot().Get().GhostPetNamed(CutGbk(r.Rest(), 10)); }

// 183/52, 53 (laid) and 54 (lifted): 4-byte records (mine word, i, j) on the battle's
// cells; nothing without a battle.
void PoisonMinesLaidOrLifted(ClientContext& c, PayloadReader& r, bool laid) {
    if (!c.Battle().FightRunning()) return;
    PoisonMineLink& mines = PoisonMineLinks().Get();
    while (!r.AtEnd()) {
        const uint16_t mine = r.UInt16();
        const uint8_t i = r.Byte();
        const uint8_t j = r.Byte();
        // Checked before the cell is used. The mines of earlier records in the message stay as
        // they were placed or lifted.
        if (i > 250 || j > 250) throw RangeError("mine cell");
        if (laid) mines.PlaceMine(mine, i, j);
        else mines.RemoveMine(i, j);
    }
    // After the loop, so that one mark covers the whole message; lifting mines does not set it.
    if (laid) mines.MarkMinesChanged();
}
void PoisonMinesPlaced(ClientContext& c, PayloadReader& r) { PoisonMinesLaidOrLifted(c, r, true); }
void PoisonMinesRemoved(ClientContext& c, PayloadReader& r) { PoisonMinesLaidOrLifted(c, r, false); }

// 183/55: the player who stepped on a mine is named, and the fighter marked.
void PoisonMineStepped(ClientContext& c, PayloadReader& r) {
    if (!c.Battle().FightRunning()) return;
    const int32_t id = NonNegative(r);
    // An unknown player gets neither the note nor the mark, since there is no name to show.
    if (PlayerManager() == nullptr || PlayerManager()->Find(id) == nullptr) return;
    Note(c, PlayerName(id) + "踩到蛊毒地雷", 2);
    PoisonMineLinks().Get().MarkMineHit(id);
}

// The rows must stay in rising order of sub-code, because the lookup is a binary search. The codes
// 45 to 49 have no row, and 52 and 53 share one function.
constexpr PetMessageMember kMembers[] = {
    {1, "MercenaryHireResult", MercenaryHireResult},
    {2, "MercenaryStoreResult", MercenaryStoreResult},
    {3, "MercenaryList", MercenaryList},
    {4, "ActiveMercenary", ActiveMercenaryPlace},
    {5, "MercenaryDismissResult", MercenaryDismissResult},
    {6, "MercenaryModeResult", MercenaryModeResult},
    {7, "MercenaryListRefresh", MercenaryListRefresh},
    {8, "MercenaryStats", MercenaryStats},
    {9, "MercenaryFollowers", MercenaryFollowers},
    {10, "QPetBuyResult", QPetBuyResult},
    {11, "QPetRenameResult", QPetRenameResult},
    {12, "QPetList", QPetList},
    {13, "QPetFosterResult", QPetFosterResult},
    {14, "ActiveQPet", ActiveQPet},
    {15, "QPetAbandonResult", QPetAbandonResult},
    {16, "QPetGrowthResult", QPetGrowthResult},
    {17, "QPetFeedResult", QPetFeedResult},
    {18, "QPetTrainResult", QPetTrainResult},
    {19, "QPetGiftResult", QPetGiftResult},
    {20, "QPetPunishResult", QPetPunishResult},
    {21, "QPetScoldResult", QPetScoldResult},
    {22, "QPetListRefresh", QPetListRefresh},
    {23, "QPetFollower", QPetFollower},
    {24, "QPetStats", QPetStats},
    {25, "QPetTreatResult", QPetTreatResult},
    {26, "QPetRestResult", QPetRestResult},
    {27, "QPetTradeOpen", QPetTradeOpen},
    {28, "QPetTradeItems", QPetTradeItems},
    {29, "QPetTradeMoney", QPetTradeMoney},
    {30, "QPetTradeDone", QPetTradeDone},
    {31, "QPetTradeState", QPetTradeState},
    {32, "QPetWorkHelp", QPetWorkHelp},
    {33, "QPetErrandStart", QPetErrandStart},
    {34, "QPetPracticeResult", QPetPracticeResult},
    {35, "PetBagList", PetBagList},
    {36, "PetBagPutResult", PetBagPutResult},
    {37, "PetBagTakeResult", PetBagTakeResult},
    {38, "QPetErrandResult", QPetErrandResult},
    {39, "PetMoneyResult", PetMoneyResult},
    {40, "QPetAway", QPetAway},
    {41, "QPetBack", QPetBack},
    {42, "QPetErrandShown", QPetErrandShown},
    {43, "QPetPracticeStart", QPetPracticeStart},
    {44, "QPetVisit", QPetVisit},
    {50, "GhostPetValue", GhostPetValue},
    {51, "GhostPetName", GhostPetName},
    {52, "PoisonMinesPlaced", PoisonMinesPlaced},
    {53, "PoisonMinesPlaced", PoisonMinesPlaced},
    {54, "PoisonMinesRemoved", PoisonMinesRemoved},
    {55, "PoisonMineStepped", PoisonMineStepped},
};

void HandleMercenaryAndPet(ClientContext& c, PayloadReader& r) {
    const uint8_t subCode = r.Byte();
    // A sub-code without a row is ignored, and the rest of its message stays unread.
    if (const PetMessageMember* m = FindMercenaryAndPetMember(subCode)) m->Run(c, r);
}

// The work-help notes (`ChildActionLines`) are ten rows of eleven by work kind; the rows
// are filled from the front and end in empty entries.

}  // namespace

// The span points to a constant array that lives as long as the program, so callers may keep it.
std::span<const PetMessageMember> MercenaryAndPetMembers() { return kMembers; }

const PetMessageMember* FindMercenaryAndPetMember(uint8_t subCode) {
    // Finds the first row whose code is not below the wanted one. For 46 that is the row of 50, so
    // the equality test below is needed; for 60 it is the end, which must be ruled out before the
    // row is read.
    const auto* it = std::lower_bound(std::begin(kMembers), std::end(kMembers), subCode,
                                      [](const PetMessageMember& m, uint8_t s) { return m.SubCode < s; });
    return it != std::end(kMembers) && it->SubCode == subCode ? it : nullptr;
}

// Kinds count from 1 and the table from 0: kind 1 reads the first row and kind 10 the tenth. Other
// kinds give null, which ReadMercenaryList treats as an error.
const MercenaryKindRow* FindMercenaryKind(int kind) {
    return kind >= 1 && kind <= 10 ? &MercenaryKindTable()[static_cast<size_t>(kind - 1)] : nullptr;
}

// Turns a mood of 0 to 100 into the state that MoodText and PetFramePeriod read: 24 gives 3, 25
// gives 4, 50 gives 0 and 76 gives 2. The -1 tells SetMood to keep the old state.
int PetMoodState(int mood) {
    if (mood < 0 || mood > 100) return -1;
    if (mood <= 24) return 3;
    if (mood <= 49) return 4;
    if (mood <= 75) return 0;
    return 2;
}

// `valid` reports the range and not the content, because a row may end in empty entries and an
// empty text is then a proper answer.
ByteString PetWorkHelpText(int kind, int index, bool& valid) {
    valid = kind >= 0 && kind <= 9 && index >= 0 && index <= 10;
    if (!valid) return {};
    // Each kind has eleven entries in a row: kind 2 with index 3 reads entry 25, and the last one
    // read is 109.
    return ByteString(ChildActionLines[kind * 11 + index]);
}

// Registers a single handler for code 183; telling the sub-codes apart is left to
// HandleMercenaryAndPet.
void RegisterPetMessageHandlers(MessageRegistry& m) {
    m.Register(183, "HandleMercenaryAndPetMessage", HandleMercenaryAndPet, RecordShape{1});
}

}  // namespace qc
