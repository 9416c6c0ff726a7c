/*
 * Fills the shared list pop-up with choices drawn from the player's own character: worn weapon,
 * bags, arts, spirits and life skills. BuildOwnCharacterList picks a builder by kind; the builder
 * resets the pop-up through Begin, adds lines with parallel value lists, installs the choose
 * procedure and then shows it. A chosen line number is turned back into values through those
 * lists, in most kinds confirmed by a question, and sent as a short byte message. Two choices lead
 * on to a second list instead, by calling BuildOwnCharacterList again with the values packed into
 * a decimal payload. The pop-up is the shared state, so answers to questions work on values
 * captured when the line was chosen.
 */
#include "features/growth/list_own_kinds.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_io.h"
#include "base/errors.h"
#include "core/client_context.h"
#include "core/stage_weapon_records.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/growth/list_common.h"
#include "kungfu/vy_kfmanager.h"
#include "net/qo_comm.h"
#include "ui/qo_element.h"
#include "windows/list_exchange.h"
#include "windows/list_growth.h"
#include "windows/mav_form.h"
#include "windows/weapon_record_texts.h"
#include "world/qo_role.h"

namespace qc {

using namespace listbuild;

namespace {

// These tables count from 0 while list lines, spirit kinds and advanced skill slots count from 1,
// hence the "- 1" at those lookups.
const auto kLongNames = TextPointers(SpecialSkillBattleNames);
const auto kGods = TextPointers(GuardianSpiritNames);
const auto kLifeSkills = TextPointers(LifeSkillNamesShort);
// Both ends are included, eleven ids in all. Kind 29 cuts the struck crystal off its payload as
// the first five digits, so the ids must keep exactly five digits.
constexpr uint16_t kFirstCrystal = 44076, kLastCrystal = 44086;
constexpr int32_t kBurstCode = 11;

// Any rank other than 2 or 3, 0 included, reads as the first one.
const char* RankName(uint8_t rank) { return rank == 2 ? "月" : rank == 3 ? "星" : "日"; }

void Queue(const ByteString& message) {
    Required(Commute()).QueueMessage(message);
}

// Opens a message with its two leading bytes; callers append the fields in the order they are to
// be sent.
ByteString Head(uint8_t code, uint8_t sub) { return ByteString{static_cast<char>(code), static_cast<char>(sub)}; }

// Keeps the low 16 bits without a range check: 70000 would go out as 4464 and -1 as 65535.
ByteString LE16(int64_t v) {
    ByteWriter w;
    w.UInt16(static_cast<uint16_t>(v));
    return w.Take();
}

// The answer may run after the list has changed, so callers capture plain values by copy and fetch
// the pop-up again if they still need it.
void Ask(int32_t tag, const ByteString& name, std::function<void(bool, int32_t)> answer) {
    Context().Questions().AskOkCancel(tag, "确定选择「" + name + "」？", std::move(answer));
}

// Returns a copy of slot 6, or a default slot while there is no own role, so callers need no null
// check.
TEquipSlot WornWeapon() { return OwnRole() != nullptr ? OwnRole()->EquipSlots[6] : TEquipSlot{}; }

// A weapon record belongs to the worn weapon when its key is the weapon's value word; a
// free record (key 0) belongs to none.
bool BelongsToWorn(const TWeaponRecord& r) {
    return r.Key != 0 && r.Key == static_cast<uint16_t>(WornWeapon().Variant);
}

TWeaponRecord RecordOf(StageWeaponRecords::Kind kind, int number) {
    return Context().WeaponRecords().Record(kind, number);
}

// The catalogue's weapon kind of an art (its first skill kind); -1 when the catalogue does
// not know the art.
int32_t CatalogueWeaponKind(int32_t art) {
    if (KFManager() == nullptr) return -1;
    const KFAtrRecord* a = KFManager()->AttributeAt(KFManager()->FindArtIndex(art));
    return a != nullptr ? a->SkillKinds[0] : -1;
}

ByteString ArtName(int32_t art) { return KFManager() != nullptr ? KFManager()->GetArtName(art, 0) : ByteString(); }

TMav_Form* Form() {
    return &Required(Mav_Form());
}

// The line's entry of a value list; -1 outside it.
int32_t ValueAt(const std::vector<int32_t>& list, int32_t line) {
    return line >= 1 && static_cast<size_t>(line) <= list.size() ? list[static_cast<size_t>(line - 1)] : -1;
}
ByteString TextAt(const std::vector<ByteString>& list, int32_t line) {
    return line >= 1 && static_cast<size_t>(line) <= list.size() ? list[static_cast<size_t>(line - 1)] : ByteString();
}

// ---- kind 6: weapon attributes ----------------------------------------------------------

// The attribute is given: the burst attribute opens the art list (its point goes with the
// art), any other sends its point.
void ApplyWeaponAttribute(int32_t line, int32_t param) {
    // Reached once the player has agreed. The burst point is not sent here because AskBurstArt
    // sends it together with the art; sending it in both places would spend it twice.
    const int32_t code = AttributeCodeOfLine(line);
    if (code == kBurstCode) {
        // The point's parameter travels as decimal text, which BurstArts reads back into
        // PurposeValue.
        BuildOwnCharacterList(7, std::to_string(param));
        return;
    }
    Queue(Head(49, 54) + static_cast<char>(code) + LE16(param));
}

// Second step after the choice is confirmed. Only the burst line can raise a further question;
// every other line goes straight on to ApplyWeaponAttribute.
void ConfirmWeaponAttribute(int32_t line, int32_t param) {
    if (line == 5) {
        // Past level 9 the burst attribute's art is fixed: warn before the art list opens.
        const TEquipSlot worn = WornWeapon();
        bool warn = false;
        // The warning concerns these six item ids alone; with any other weapon worn the art list
        // opens at once.
        if (worn.ItemId >= 15901 && worn.ItemId <= 15906) {
            for (int n = 1; n <= 2 && !warn; ++n) {
                const TWeaponRecord r = RecordOf(StageWeaponRecords::kSpecial, n);
                // The level must be exactly 9 in either of the record's two attribute places, so
                // that the point about to be given is the tenth.
                warn = BelongsToWorn(r) &&
                       ((r.AKind == kBurstCode && r.AValue == 9) || (r.BKind == kBurstCode && r.BValue == 9));
            }
        }
        if (warn) {
            // The function returns while this question is open; the lambda carries on if the
            // player agrees, and a refusal sends nothing.
            Context().Questions().AskOkCancel(line, "投第10点后将无法更换「爆」属性武功！", [line, param](bool ok, int32_t) {
                if (ok) ApplyWeaponAttribute(line, param);
            });
            return;
        }
    }
    ApplyWeaponAttribute(line, param);
}

void ChooseWeaponAttribute(int32_t line) {
    const TMav_Form* f = Mav_Form();
    // The range check also guards the name lookup below, which reads index line - 1 of the short
    // names.
    if (f == nullptr || line < 1 || line > 11) return;
    const int32_t param = f->PurposeValue;
    // The question quotes the line's short name.
    Ask(line, ByteString(SpecialSkillShortNames[line - 1]), [line, param](bool ok, int32_t) {
        if (ok) ConfirmWeaponAttribute(line, param);
    });
}

void WeaponAttributes(std::string_view payload) {
    TMav_Form& f = Begin(kShapeD, "请设定武器属性", false, 50);
    // Set after Begin, which resets the pop-up. A payload that is not a number stops the build
    // here, before anything is shown.
    f.PurposeValue = DecimalOf(payload);
    TWeaponRecord worn;
    // The first record that belongs to the worn weapon supplies the levels; if none does, the
    // default record stays in place.
    for (int n = 1; n <= StageWeaponRecords::kSpecialCount; ++n) {
        const TWeaponRecord r = RecordOf(StageWeaponRecords::kSpecial, n);
        if (BelongsToWorn(r)) {
            worn = r;
            break;
        }
    }
    for (int n = 1; n <= 11; ++n) {
        // Single-digit numbers get a leading space so that " 9." lines up with "10.".
        ByteString line = ByteString(n <= 9 ? " " : "") + std::to_string(n) + "." + kLongNames[n - 1];
        for (const auto& [code, level] : {std::pair{worn.AKind, worn.AValue}, std::pair{worn.BKind, worn.BValue}}) {
            if ((code >= 1 && code <= 4 && code == n) || (code >= 11 && code <= 17 && code == n + 6))
                line += "  +" + std::to_string(level);
        }
        f.AddListLine(line);
    }
    f.OnChoose = ChooseWeaponAttribute;
    f.ShowListPopup(1);
    f.ListStyle = 1;  // the two exclusive zones in red and blue; showing resets the style
}

// ---- kinds 7 and 23: the art paired with the burst attribute ------------------------------

void AskBurstArt(int32_t line, bool attributeWeapon) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    // The art id comes from the value list, not from the displayed text, so rewording a line does
    // not change what is sent.
    const int32_t art = ValueAt(f->ValueList1, line);
    if (art < 0) return;
    const int32_t param = f->PurposeValue;
    // The line is "n." + name: the question names the art without its number.
    const ByteString text = TextAt(f->Lines, line);
    // The first dot ends the number, so "3.Name" becomes "Name" and a later dot inside the name
    // survives. A text without a dot is used whole.
    const size_t dot = text.find('.');
    const ByteString name = dot == ByteString::npos ? text : text.substr(dot + 1);
    Ask(line, name, [art, param, attributeWeapon](bool ok, int32_t) {
        if (!ok) return;
        if (attributeWeapon) {
            // An attribute weapon sends art and parameter in one message. The other kind needs
            // two, the attribute point first and then the art that goes with it.
            Queue(Head(49, 116) + LE16(art) + LE16(param));
        } else {
            Queue(Head(49, 54) + static_cast<char>(11) + LE16(param));
            Queue(Head(49, 56) + LE16(art) + LE16(param));
        }
    });
}

// Lists the learned arts whose catalogue kind fits the worn weapon. Kind 23 looks in the twenty
// attribute records, kind 7 in the two special ones. Each listed line pushes its art id to
// ValueList1, which AskBurstArt reads by line number.
void BurstArts(uint8_t kind, std::string_view payload) {
    const bool attributeWeapon = kind == 23;
    TMav_Form& f = Begin(kShapeD, "请设定『爆』搭配的武功", false, 50);
    f.PurposeValue = DecimalOf(payload);
    // The pop-up's reset keeps the header's x; this kind sets it where the text fits.
    if (!attributeWeapon) Header(f, "  投第10点后将无法更换属性武功！", 20);
    if (OwnRole() != nullptr) {
        int count = 0;
        for (const TMartialArt& a : OwnRole()->MartialArts) {
            // Empty places (id 0) and ids above 9999 are left out before the catalogue is asked.
            if (a.ArtId == 0 || a.ArtId > 9999) continue;
            const int32_t artKind = CatalogueWeaponKind(a.ArtId);
            if (artKind < 0) continue;  // the catalogue does not know the art: no record matches
            const int last = attributeWeapon ? 20 : 2;
            for (int n = 1; n <= last; ++n) {
                const TWeaponRecord r =
                    RecordOf(attributeWeapon ? StageWeaponRecords::kAttribute : StageWeaponRecords::kSpecial, n);
                if (!BelongsToWorn(r)) continue;
                // For a special weapon, name index 1 means kind 12 and the others are one lower,
                // so 5 gives 4.
                const int32_t weaponKind = attributeWeapon ? AncientWeaponKind(r.ItemId)
                                           : r.NameIndex == 1 ? 12
                                                              : r.NameIndex - 1;
                // Kind 0 matches no art by kind. Art 2708 is also listed for kind 12 whatever its
                // own catalogue kind is.
                const bool listed = (weaponKind != 0 && artKind == weaponKind) || (a.ArtId == 2708 && weaponKind == 12);
                if (listed) {
                    f.AddListLine(std::to_string(++count) + "." + ArtName(a.ArtId));
                    f.ValueList1.push_back(a.ArtId);
                }
                // A special weapon's first record decides; an attribute weapon tries all
                // twenty, but an art is listed once.
                if (listed || !attributeWeapon) break;
            }
        }
    }
    f.OnChoose = [attributeWeapon](int32_t line) { AskBurstArt(line, attributeWeapon); };
    f.ShowListPopup(2);
}

// ---- kind 10: weapons to crystallise ------------------------------------------------------

bool IsCrystallisable(uint16_t id) {
    const int a = id / 1000, b = id / 100 % 10, c = id % 100;
    return (a == 11 || a == 12 || a == 13 || a == 14 || a == 15 || a == 18) && b >= 5 && b <= 7 && c >= 21 && c <= 30;
}

void CrystalWeapons() {
    TMav_Form& f = Begin(kShapeD, "请选择要晶化的武器", false, 50);
    // This kind has no payload, so -1 marks that there is no value to carry.
    f.PurposeValue = -1;
    if (OwnRole() != nullptr) {
        const TRoleBag& bag = OwnRole()->Bag(1);
        int count = 0;
        // Bounded by the bag's length and by the size of the place array, so a length beyond the
        // array cannot read past its end.
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
            const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (e.ItemId == 0 || !IsCrystallisable(e.Id())) continue;
            const ByteString name = ItemNameOrEmpty(e.Id());
            // The line and its four list entries are pushed together, after all the skips. Pushing
            // one without the others would shift every later line onto the wrong weapon.
            f.AddListLine(std::to_string(++count) + "." + name);
            f.TextList.push_back(name);
            f.ValueList1.push_back(e.Id());
            f.ValueList2.push_back(static_cast<uint16_t>(e.Variant));
            f.ValueList3.push_back(e.Durability);
        }
    }
    f.OnHover = ShowLineItemTip;
    f.OnChoose = [](int32_t line) {
        const TMav_Form* form = Mav_Form();
        if (form == nullptr || ValueAt(form->ValueList1, line) < 0) return;
        const int32_t id = ValueAt(form->ValueList1, line), word = ValueAt(form->ValueList2, line),
                      item = ValueAt(form->ValueList3, line);
        Ask(line, TextAt(form->TextList, line), [id, word, item](bool ok, int32_t) {
            if (!ok) return;
            Queue(Head(155, 62) + LE16(id) + LE16(word) + static_cast<char>(item));
            // The lines stay on the pop-up but their values go, so another click finds -1 in
            // ValueAt and sends nothing until the list is built again.
            if (TMav_Form* form = Mav_Form()) {
                form->TextList.clear();
                form->ValueList1.clear();
                form->ValueList2.clear();
                form->ValueList3.clear();
            }
        });
    };
    f.ShowListPopup(2);
}

// ---- kind 24: the attribute to forget -----------------------------------------------------

void AttributesToForget() {
    TMav_Form& f = Begin(kShapeC, "请选择要遗忘的属性", true, 30);
    // Finds the worn weapon's first matching record and lists its attributes, at most two; the
    // break at the end keeps later records out.
    for (int n = 1; n <= 20; ++n) {
        const TWeaponRecord r = RecordOf(StageWeaponRecords::kAttribute, n);
        if (!BelongsToWorn(r)) continue;
        for (const auto& [code, level] : {std::pair{r.AKind, r.AValue}, std::pair{r.BKind, r.BValue}}) {
            if (code == 0) continue;
            const ByteString name = WeaponAttributeName(code);
            f.AddListLine("属性:" + name + "  " + " 等级:" + std::to_string(level));
            f.TextList.push_back(name);
            f.ValueList1.push_back(code);
        }
        break;
    }
    f.OnChoose = [](int32_t line) {
        const TMav_Form* form = Mav_Form();
        if (form == nullptr || ValueAt(form->ValueList1, line) < 0) return;
        const int32_t code = ValueAt(form->ValueList1, line);
        Ask(line, TextAt(form->TextList, line), [code](bool ok, int32_t) {
            // The weapon's value word is read when the player answers, while the attribute code
            // was taken when the line was chosen.
            if (ok) Queue(Head(49, 118) + LE16(static_cast<uint16_t>(WornWeapon().Variant)) + LE16(code));
        });
    };
    f.ShowListPopup(1);
}

// ---- kinds 27-29: crystals ----------------------------------------------------------------

ByteString CrystalLine(uint16_t id) { return PadRight(ItemNameOrEmpty(id), 18); }

void ClearCrystalLists(TMav_Form& f) {
    f.TextList.clear();
    f.ValueList1.clear();
    f.ValueList2.clear();
}

// Kinds 27 and 28 share this list and differ in what a choice does: 27 sends the request at once,
// 28 goes on to the list of target crystals. The payload is the bag place of the item to be used.
void CarriedCrystals(uint8_t kind, std::string_view payload) {
    TMav_Form& f = Begin(kShapeD, "请选择要敲打的水晶", false, 50);
    f.PurposeValue = DecimalOf(payload);
    // One line per crystal id, with the free count of that id, in the order first met.
    std::vector<std::pair<uint16_t, int32_t>> counts;
    if (OwnRole() != nullptr) {
        const TRoleBag& bag = OwnRole()->Bag(4);
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
            const uint16_t id = bag.Places[static_cast<size_t>(i)].Id();
            if (id < kFirstCrystal || id > kLastCrystal) continue;
            // The count is asked for by id, not by place. A crystal lying in two places is
            // therefore counted the same way twice, and the second result replaces the first
            // instead of being added to it.
            const int32_t count = OwnRole()->CountFreeItem(id);
            auto it = std::find_if(counts.begin(), counts.end(), [id](const auto& c) { return c.first == id; });
            if (it != counts.end()) it->second = count;
            else if (counts.size() < 600) counts.emplace_back(id, count);
        }
    }
    for (const auto& [id, count] : counts) {
        f.AddListLine(CrystalLine(id) + "   X" + std::to_string(count));
        f.TextList.push_back(ItemNameOrEmpty(id));
        f.ValueList1.push_back(id);
        f.ValueList2.push_back(count);
    }
    const bool strike = kind == 27;
    f.OnChoose = [strike](int32_t line) {
        TMav_Form* form = Mav_Form();
        if (form == nullptr || ValueAt(form->ValueList1, line) < 0) return;
        const int32_t crystal = ValueAt(form->ValueList1, line), place = form->PurposeValue;
        Ask(line, TextAt(form->TextList, line), [strike, crystal, place](bool ok, int32_t) {
            if (!ok) return;
            if (strike) {
                // The item is used at its bag place first, then the request for the crystal
                // follows.
                Context().OwnCharacter().UseItemAt(3, place, 0);
                Queue(Head(49, 125) + LE16(crystal));
                if (Mav_Form() != nullptr) ClearCrystalLists(*Mav_Form());
            } else {
                // Packs two numbers into one payload by joining their digits: crystal 44080 and
                // place 7 become "440807". TargetCrystals takes them apart again.
                BuildOwnCharacterList(29, std::to_string(crystal) + std::to_string(place));
            }
        });
    };
    f.ShowListPopup(2);
}

void TargetCrystals(std::string_view payload) {
    TMav_Form& f = Begin(kShapeD, "请选择要敲打的水晶", false, 50);
    f.PurposeValue = DecimalOf(payload);
    // Offers all eleven crystals of the range, whether or not the player carries them.
    for (uint16_t id = kFirstCrystal; id <= kLastCrystal; ++id) {
        f.AddListLine(CrystalLine(id));
        f.TextList.push_back(ItemNameOrEmpty(id));
        f.ValueList1.push_back(id);
    }
    f.OnChoose = [](int32_t line) {
        TMav_Form* form = Mav_Form();
        if (form == nullptr || ValueAt(form->ValueList1, line) < 0) return;
        const int32_t chosen = ValueAt(form->ValueList1, line);
        // Turning the number back into text restores the joined digits, since a crystal id does
        // not start with 0. "440807" then splits into 44080 and 7, and fewer than six digits would
        // leave no place to read.
        const std::string combined = std::to_string(form->PurposeValue);
        Ask(line, TextAt(form->TextList, line), [chosen, combined](bool ok, int32_t) {
            // The struck crystal's five digits, then the hammer's bag place.
            if (!ok || combined.size() < 6) return;
            const int32_t struck = DecimalOf(combined.substr(0, 5));
            Context().OwnCharacter().UseItemAt(3, DecimalOf(combined.substr(5)), 0);
            Queue(Head(49, 126) + LE16(struck) + LE16(chosen));
            if (Mav_Form() != nullptr) ClearCrystalLists(*Mav_Form());
        });
    };
    f.ShowListPopup(2);
}

// ---- kinds 34-36: lodging, recalling and dismissing a guardian spirit --------------------

void GuardianSpirits(uint8_t kind) {
    // Indexed by kind - 34, so this builder must be called with kinds 34 to 36 alone.
    static constexpr const char* kTitles[3] = {"确定要寄祀守护神？", "确定要请回守护神？", "确定要送走守护神？"};
    TMav_Form& f = Begin(kShapeC, kTitles[kind - 34], true, 30);
    const auto& spirits = Context().WeaponRecords().Foster;
    for (int entry = 1; entry <= 2; ++entry) {
        const TFosterRecord& s = spirits[static_cast<size_t>(entry - 1)];
        // An entry without a kind from 1 to 6 is skipped, which also keeps the name lookup inside
        // its table.
        if (s.Kind < 1 || s.Kind > 6) continue;
        const bool lodged = s.EndTime > 0;
        // Kind 35 lists the spirits with an end time above 0; kinds 34 and 36 list the others.
        if (lodged != (kind == 35)) continue;
        const ByteString name = kGods[s.Kind - 1];
        // Each of the three lists pads its names to 20 bytes; the question names the spirit.
        f.AddListLine(PadRight(name, 20));
        f.TextList.push_back(name);
        f.ValueList1.push_back(entry);
    }
    f.OnChoose = [kind](int32_t line) {
        const TMav_Form* form = Mav_Form();
        if (form == nullptr || ValueAt(form->ValueList1, line) < 0) return;
        const auto entry = static_cast<char>(ValueAt(form->ValueList1, line));
        Ask(line, TextAt(form->TextList, line), [kind, entry](bool ok, int32_t) {
            if (!ok) return;
            // Kinds 34 and 35 share one message and are told apart by its third byte, 1 or 2; kind
            // 36 has a message of its own without that byte.
            if (kind == 34) Queue(Head(49, 148) + '\x01' + entry);
            else if (kind == 35) Queue(Head(49, 148) + '\x02' + entry);
            else Queue(Head(49, 149) + entry);
        });
    };
    f.ShowListPopup(1);
}

// ---- kinds 32, 33: offerings to the spirit the guardian window shows ----------------------

// The guardian window's slot (1 or 2), 0 when it selects none.
uint8_t CurrentGuardianSlot() {
    const uint8_t slot = Context().WeaponRecords().GuardianSlot;
    return slot == 1 || slot == 2 ? slot : 0;
}

void Offerings() {
    TMav_Form& f = Begin(kShapeC, "供奉何物？", true, 30);
    for (const uint16_t id : {uint16_t{44093}, uint16_t{44091}}) {
        f.AddListLine(PadRight(ItemNameOrEmpty(id), 20));
        f.ValueList1.push_back(id);
    }
    // There is no question in this kind; choosing the line sends the offering at once, for the
    // slot the guardian window shows at that moment.
    f.OnChoose = [](int32_t line) {
        const TMav_Form* form = Mav_Form();
        if (form == nullptr || ValueAt(form->ValueList1, line) < 0) return;
        Queue(Head(49, 141) + LE16(ValueAt(form->ValueList1, line)) + static_cast<char>(CurrentGuardianSlot()));
    };
    f.ShowListPopup(1);
}

void FlowerOffering() {
    const uint8_t slot = CurrentGuardianSlot();
    // Leaves before Begin, so the pop-up keeps its earlier content. The check also protects the
    // slot - 1 index below.
    if (slot == 0) return;
    TMav_Form& f = Begin(kShapeC, "确定供花？", true, 30);
    const uint8_t offered = Context().WeaponRecords().Foster[slot - 1u].Offerings;
    f.AddListLine(PadRight("供花值:" + std::to_string(offered) + "/9", 20));
    f.OnChoose = [](int32_t) { Queue(Head(49, 142) + LE16(37185) + static_cast<char>(CurrentGuardianSlot())); };
    f.ShowListPopup(1);
}

// ---- kinds 37-43: life skills -------------------------------------------------------------

struct SkillLine {
    ByteString text, name;
    // The meaning of tier depends on the list: in the combined lists (kind 40 and up) it is the
    // tier 1 to 3, in the single-tier lists it holds the skill's level. Rank is 0 except for
    // second-tier skills.
    int32_t skill, tier, rank;
};

// Kind 37 gathers the first tier, 38 the second, 39 the third, and 40 and up all three in that
// order, each line then opening with its tier. Without an own role the result is empty.
std::vector<SkillLine> SkillLines(uint8_t kind) {
    std::vector<SkillLine> lines;
    if (OwnRole() == nullptr) return lines;
    const Tqo_Role& role = *OwnRole();
    const bool all = kind >= 40;
    if (kind == 37 || all) {
        for (int i = 0; i < 11; ++i) {
            const uint8_t level = role.TrainedSkills[static_cast<size_t>(i)].Level;
            // Level 0 means the skill is not learned and gets no line.
            if (level == 0) continue;
            const ByteString name = kLifeSkills[i];
            lines.push_back({ByteString(all ? "一阶  " : "") + name + " 等级:" + std::to_string(level), name, i,
                             all ? 1 : level, 0});
        }
    }
    if (kind == 38 || all) {
        for (const TAdvancedSkill& s : role.AdvancedSkills) {
            // Slots outside 1 to 11 are skipped, which keeps the name index in range. The slot
            // itself becomes the line's skill value, so this tier counts from 1 while the first
            // and third pass on their index from 0.
            if (s.Slot < 1 || s.Slot > 11) continue;
            const ByteString name = kLifeSkills[s.Slot - 1];
            const ByteString ranked = ByteString("(") + RankName(s.Category) + ")" + name;
            ByteString text;
            // The combined list shows the rank for every second-tier skill; the single list
            // replaces it with four spaces for slots 5, 10 and 11.
            if (all) text = "二阶  " + ranked;
            else text = (s.Slot == 5 || s.Slot == 10 || s.Slot == 11) ? "    " + name : ranked;
            lines.push_back({text + " 等级:" + std::to_string(s.Level), name, s.Slot, all ? 2 : s.Level, s.Category});
        }
    }
    if (kind == 39 || all) {
        for (int i = 0; i < 11; ++i) {
            const uint8_t level = role.ThirdSkills[static_cast<size_t>(i)].Level;
            if (level == 0) continue;
            const ByteString name = kLifeSkills[i];
            lines.push_back({ByteString(all ? "三阶  " : "") + name + " 等级:" + std::to_string(level), name, i,
                             all ? 3 : level, 0});
        }
    }
    return lines;
}

void LifeSkills(uint8_t kind, std::string_view payload) {
    TMav_Form& f = Begin(kShapeD, "请选择技能", false, 50);
    f.PurposeValue = DecimalOf(payload);
    for (const SkillLine& l : SkillLines(kind)) {
        f.AddListLine(l.text);
        f.TextList.push_back(l.name);
        f.ValueList1.push_back(l.skill);
        f.ValueList2.push_back(l.tier);
        f.ValueList3.push_back(l.rank);
    }
    f.OnChoose = [](int32_t line) {
        const TMav_Form* form = Mav_Form();
        if (form == nullptr || ValueAt(form->ValueList1, line) < 0) return;
        // PurposeValue holds the id of the item that opened the list. Ids 28299, 28300 and 28301
        // force tier 1, 2 and 3; 28302 to 28305 use the tier stored with the line.
        const int32_t item = form->PurposeValue, skill = ValueAt(form->ValueList1, line);
        const int32_t lineTier = ValueAt(form->ValueList2, line), rank = ValueAt(form->ValueList3, line);
        // The item decides the tier: one per tier, or the line's own for the last four.
        int32_t tier = item == 28299 ? 1 : item == 28300 ? 2 : item == 28301 ? 3 : lineTier;
        // Any other item id ends the choice here, without a question or a message.
        if (item < 28299 || item > 28305) return;
        Ask(line, TextAt(form->TextList, line), [item, skill, tier, rank](bool ok, int32_t) {
            if (!ok) return;
            // The rank byte carries a value for tier 2 alone and is 0 otherwise, so the message
            // keeps the same length for all tiers.
            Queue(Head(49, 162) + static_cast<char>(skill) + static_cast<char>(tier) +
                  static_cast<char>(tier == 2 ? rank : 0) + LE16(item));
            // The list's values are spent with the request; the grades go too where the book
            // listed any.
            if (TMav_Form* spent = Mav_Form()) {
                spent->TextList.clear();
                spent->ValueList1.clear();
                spent->ValueList2.clear();
                if (item != 28299 && item != 28301) spent->ValueList3.clear();
            }
        });
    };
    f.ShowListPopup(2);
}

// ---- kind 45: the "真武系统" values -----------------------------------------------------

struct ZhenwuEffect {
    // Name and note point into the game's tables instead of holding copies, and both are read as
    // null-terminated strings.
    const char* name;
    int32_t maximum;
    const char* note;
};
// The seven effects: names and notes from the game's tables, with their maximums.
const std::array<ZhenwuEffect, 7> kZhenwuEffects = [] {
    constexpr int32_t kMaximums[7] = {800, 800, 650, 650, 450, 500, 250};
    std::array<ZhenwuEffect, 7> rows{};
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {SecretMoveNames.items[i].data(), kMaximums[i], AttributePointHelp.items[i].data()};
    return rows;
}();

// Every frame while the mouse rests on a line: the effect's note below the list.
void ShowZhenwuEffectNote(int32_t index) {
    // The index counts from 0 here, unlike the line numbers given to the choose procedures, so 0
    // to 6 cover the seven effects.
    if (index < 0 || index > 6) return;
    const ByteString note = kZhenwuEffects[index].note;
    // The width grows with the note's length in bytes, ten for each: a 30-byte note gets 300.
    DrawSizedText(0, 333, 320, 0, 31, 0, Narrow<int32_t>(10 * note.size()), 16, note, false);
}

void ZhenwuValues() {
    TMav_Form& f = Begin(kShapeA, "真武系统", true, 20);
    Header(f, "真武效果            现有值/最大值", 50);
    f.LineColor = kGrey;
    for (std::size_t n = 0; n < std::size(kZhenwuEffects); ++n) {
        // The own character's event words 1-7 are the effects' current values.
        const int32_t value = OwnRole() != nullptr ? OwnRole()->EventWords[n + 1] : 0;
        char line[64];
        // The name is padded to 20 bytes so the figures line up, for example "120/800" in the
        // first row. A text too long for the buffer is cut, not written past its end.
        std::snprintf(line, sizeof line, "    %-20s%d/%d", kZhenwuEffects[n].name, value, kZhenwuEffects[n].maximum);
        f.AddListLine(line);
    }
    f.OnHover = ShowZhenwuEffectNote;
    f.ShowListPopup(2);
}

}  // namespace

int32_t AttributeCodeOfLine(int32_t line) { return line <= 4 ? line : line + 6; }

// False means the kind does not belong here and nothing was touched. True means it was handled,
// even when no list was shown, as for kind 33 without a selected slot.
bool BuildOwnCharacterList(uint8_t kind, std::string_view payload) {
    const bool ours = kind == 6 || kind == 7 || kind == 10 || kind == 23 || kind == 24 || (kind >= 27 && kind <= 29) ||
                      (kind >= 32 && kind <= 43) || kind == 45;
    if (!ours) return false;
    if (Form() == nullptr) return true;
    switch (kind) {
        case 6: WeaponAttributes(payload); break;
        case 7: case 23: BurstArts(kind, payload); break;
        case 10: CrystalWeapons(); break;
        case 32: Offerings(); break;
        case 33: FlowerOffering(); break;
        case 24: AttributesToForget(); break;
        case 27: case 28: CarriedCrystals(kind, payload); break;
        case 29: TargetCrystals(payload); break;
        case 34: case 35: case 36: GuardianSpirits(kind); break;
        case 45: ZhenwuValues(); break;
        // Takes kinds 37 to 43, the ones left over after the check at the top. A kind added to
        // that check but not given a case here would end up as a life skill list.
        default: LifeSkills(kind, payload); break;
    }
    return true;
}

}  // namespace qc
