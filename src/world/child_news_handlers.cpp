/*
 * Takes the children's messages of code 191 apart by their sub-code byte and applies each one to
 * the child, kid, player, man and role tables, the family windows and the message log. Most
 * sub-codes go through HandleChildNews, which reads the sub-code and leaves the reader on the
 * first byte after it. Two pairs, 71/72 and 74/75, are registered with entry points of their own
 * and read the sub-code themselves. The manager pointers can be null, so they are tested before
 * use. The pregnancy dates are the only state kept here, shared by the birth, waiting and dates
 * handlers.
 */
#include "world/child_news_handlers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "core/name_prompts.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "engine/util/locale_flag.h"
#include "net/msg_registry.h"
#include "world/children.h"
#include "world/family_window_link.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/own_marriage.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_work.h"
#include "world/child_ids.h"

namespace qc {

struct WorldChildNewsInstances {
    PregnancyDates Pregnancy;
};

// Hands out the shared object itself, so the handlers below change the dates by assigning through
// the reference.
PregnancyDates& OwnPregnancy() { return Instance<WorldChildNewsInstances>().Pregnancy; }

namespace {

// The one state in which a child holds a plot; EndPlotWork frees the plot only while State still
// has this value.
constexpr uint8_t kWorkingPlot = 4;
constexpr uint8_t kStoppedWork = 7;
// Also fixes the registered record length of sub-code 73, which is one byte more for the sub-code.
constexpr size_t kChildSettingsBytes = 24;

void ChildNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

int32_t ChildOwnId() { return OwnRole() ? OwnRole()->CharacterId : 0; }
// The 0 covers only a sum outside the int32 range. With no own role the sum is still taken, from
// parent id 0.
int32_t OwnChildIdOf() { return ChildIdOf(ChildOwnId()).value_or(0); }

// Reads eight raw bytes as a double in the machine's own byte order. Infinity and NaN become 0,
// which the dates use for "none", so they reach neither the date text nor the tests against 0.
double ReadMoment(PayloadReader& r) {
    const ByteString raw = r.Bytes(8);
    double v = 0;
    std::memcpy(&v, raw.data(), sizeof v);
    return std::isfinite(v) ? v : 0;
}

// Refuses a negative id by throwing, before the callers have changed a table. Zero passes.
int32_t ChildNonNegativeId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("negative child id");
    return id;
}

void StopTitleEffectOf(int32_t id) {
    if (ManManager()) ManManager()->StopTitleEffect(ManManager()->IndexOfId(id));
}

// 191/61: a child is born; the mother's pregnancy mark and title effect end.
void HandleChildBorn(ClientContext& c, PayloadReader& r) {
    // Sex 2 and 1 choose the note; another value gives no note, but the pregnancy still ends
    // below.
    const uint8_t sex = r.Byte();
    if (sex == 2) ChildNote(c, "恭喜你生了一个漂亮的女儿");
    else if (sex == 1) ChildNote(c, "恭喜你生了一个胖嘟嘟的儿子");
    // The mother's mark ends: the own one when the own character carried the child,
    // otherwise the spouse's.
    PregnancyDates& dates = OwnPregnancy();
    // The spouse is the mother unless the own Current date is set. That date must be tested before
    // it is cleared, as it is the only sign of which of the two carried the child. NextPossible
    // stays as it was.
    int32_t mother = OwnMarriage().SpouseId;
    if (dates.Current != 0) {
        mother = ChildOwnId();
        dates.Current = 0;
    }
    if (PlayerManager())
        if (Tqo_Player* p = PlayerManager()->Find(mother)) p->Titled = 0;
    StopTitleEffectOf(mother);
}

void HandlePregnancyWait(ClientContext& c, PayloadReader& r) {
    const double next = ReadMoment(r);
    ChildNote(c, DateTimeToDisplayText(next) + "之后,才能再怀孕");
    // Replaces both dates at once: the next possible one is stored and the current pregnancy
    // becomes 0, so a later birth message would be put down to the spouse.
    OwnPregnancy() = PregnancyDates{next, 0};
    if (PlayerManager()) PlayerManager()->UnmarkTitled({ChildOwnId()});
}

void HandleChildList(ClientContext& c, PayloadReader& r, uint8_t sub) {
    // Only 63 brings list data; for 64 the popup is built from an empty string.
    c.Windows().BuildClassListPopup(191, sub, sub == 63 ? r.Rest() : ByteString());
}

// 191/66: the child given to the system; attribute 61 and the money come back. The message
// carries nothing meant for attribute 69 (good and evil), which stays as it is.
void HandleChildGivenAway(ClientContext& c, PayloadReader& r) {
    const uint32_t value = r.UInt32();
    const uint32_t money = r.UInt32();
    if (Tqo_Role* role = OwnRole()) {
        // Both numbers go to SetAttribute as received; nothing is added to the old values here.
        role->SetAttribute(61, value);
        role->SetAttribute(60, money);
    }
    ChildNote(c, "已成功将小孩送给系统");
}

void HandleChildWindow(ClientContext&, PayloadReader& r) { FamilyWindowLink().ShowVisitChildren(r.Rest()); }

// One item as the messages carry it, five bytes: id 2, value 2, use 1. The id is unsigned here but
// the child tables hold it as int16, so id 40000 is stored there as -25536. Comparisons with those
// tables need the same cast.
struct ChildItem {
    uint16_t Id = 0;
    int16_t Value = 0;
    uint8_t Use = 0;
};

ChildItem ReadChildItem(PayloadReader& r) {
    ChildItem i;
    i.Id = r.UInt16();
    i.Value = r.Int16();
    i.Use = r.Byte();
    return i;
}

void HandleItemsToChild(ClientContext& c, PayloadReader& r) {
    // An empty list ends here, so the success note appears only when at least one byte of items
    // follows.
    if (r.AtEnd()) return;
    ChildNote(c, "放置物品成功");
    // One index over the role's bags serves the whole message; without an own role it stays empty
    // and only the child's side changes.
    std::optional<TRoleEntryIndex> bags;
    if (Tqo_Role* role = OwnRole()) bags.emplace(*role);
    while (!r.AtEnd()) {
        const ChildItem i = ReadChildItem(r);
        if (ChildManager()) ChildManager()->AddCarriedItem(static_cast<int16_t>(i.Id), i.Value, i.Use);
        // The second call, with 20 as its last argument, runs only when the first one reports that
        // it removed nothing.
        if (bags && !bags->RemoveItem(i.Id, i.Value, i.Use, 0)) bags->RemoveItem(i.Id, i.Value, i.Use, 20);
    }
}

void HandleItemsFromChild(ClientContext& c, PayloadReader& r) {
    if (r.AtEnd()) return;
    ChildNote(c, "取出物品成功");
    while (!r.AtEnd()) {
        const ChildItem i = ReadChildItem(r);
        if (OwnRole()) OwnRole()->AddItem(i.Id, i.Value, i.Use, 0);
        // RemoveCarriedItem takes use before value, while AddCarriedItem takes value before use.
        // Swapping them would still compile.
        if (ChildManager()) ChildManager()->RemoveCarriedItem(1, static_cast<int16_t>(i.Id), i.Use, i.Value);
    }
}

// Handles putting on (71) and taking off (72) in two stages: the look of whichever child is named,
// then the full equipment and carried items of the own child only.
void HandleChildEquipment(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    const int32_t child = ChildNonNegativeId(r);
    const ChildItem i = ReadChildItem(r);
    const uint8_t place = r.Byte();
    TMav_ChildManager* m = ChildManager();
    if (m == nullptr) return;
    // A child shows only its weapon, clothes and headwear.
    const int32_t slot = place == 1 ? 0 : place == 3 ? 1 : place == 6 ? 2 : -1;
    // With 71, place 3 fills Worn[1]; with 72 it empties it. Place 5 gives slot -1 and leaves the
    // look alone.
    if (TMav_ChildMan* shown = m->Find(child); shown != nullptr && slot >= 0)
        shown->Worn[static_cast<size_t>(slot)] = sub == 71 ? WornItem{static_cast<int16_t>(i.Id), i.Value, i.Use} : WornItem{};
    if (child != OwnChildIdOf()) return;
    // Guards the index into Equipment below. It comes after the own-child test, so an odd place
    // for another child is ignored instead of raising an error.
    if (place < 1 || place > 9) throw RangeError("child equipment place");
    WornItem& worn = m->Equipment[place];
    if (sub == 71) {
        // What the place held goes back into the bags; the pending bag entry leaves them.
        if (worn.Id != 0) m->AddCarriedItem(worn.Id, worn.Value, worn.Byte);
        worn = WornItem{static_cast<int16_t>(i.Id), i.Value, i.Use};
        m->RemoveCarriedItem(3, static_cast<int16_t>(i.Id), i.Use, i.Value);
    } else {
        // Taking off puts back the item named in the message, and then clears the place.
        m->AddCarriedItem(static_cast<int16_t>(i.Id), i.Value, i.Use);
        worn = WornItem{};
    }
    // Called last, when the equipment and the carried items already hold the new state.
    FamilyWindowLink().ChildEquipmentChanged(sub, i.Id, static_cast<uint16_t>(i.Value), i.Use, place);
}

void HandleChildMenu(ClientContext&, PayloadReader& r) {
    // The block is kept undecoded, exactly as received, and stored before the menu is opened.
    const ByteString settings = r.Bytes(kChildSettingsBytes);
    if (ChildManager()) ChildManager()->Settings = settings;
    FamilyWindowLink().OpenChildMenu(2);
}

void HandleCountedItems(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    // Sub-code 75 has four bytes of money ahead of the skipped byte, 74 does not. Counted from the
    // sub-code, the records therefore start at offset 2 for 74 and at offset 6 for 75.
    if (sub == 75) {
        const uint32_t money = r.UInt32();
        if (OwnRole()) OwnRole()->SetAttribute(60, money);
    }
    r.Byte();
    const ByteString records = r.Rest();
    if (!ChildManager()) return;
    if (sub == 74) ChildManager()->AddCarriedItemsCounted(records);
    else ChildManager()->RemoveCarriedItems(records);
}

// A child working a plot leaves it empty when it stops.
void EndPlotWork(TMav_ChildMan& child) {
    // Callers must run this before they overwrite State; otherwise the test fails and the plot is
    // never emptied.
    if (child.State != kWorkingPlot) return;
    child.Working = 0;
    // Needs the plot number, so it comes before Plot is cleared.
    TheWorkPlace().SetPlotStage(child.Plot, 0);
    child.Plot = 0;
}

void HandleChildState(ClientContext&, PayloadReader& r) {
    const int32_t id = ChildNonNegativeId(r);
    const uint8_t state = r.Byte();
    TMav_ChildManager* m = ChildManager();
    // The index is kept besides the pointer because StartFade works by place.
    const int32_t place = m ? m->IndexOfId(id) : -1;
    TMav_ChildMan* child = m ? m->GetChild(place) : nullptr;
    // A child that is not in the table ends the message here, and the kid list is left unchanged
    // too.
    if (child == nullptr) return;
    child->State = state;
    if (KidManager()) KidManager()->SetKidState(id, state);
    // States 5 and 6 start fade 1; the return message, 77, starts fade 2 for a child leaving them.
    if (state == 5 || state == 6) m->StartFade(place, 1);
    if (state == kWorkingPlot && id == OwnChildIdOf()) child->StartFarmWork();
}

// 191/77: a child comes back to its parent.
void HandleChildReturned(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    if (KidManager()) KidManager()->SetKidState(id, 0);
    TMav_ChildManager* m = ChildManager();
    if (m == nullptr) return;
    int32_t place = m->IndexOfId(id);
    const bool held = place >= 0;
    // A child not yet in the table is placed beside its parent, with -1 because it has no place.
    // The held flag keeps the fade branch below from placing it a second time.
    if (!held) place = m->PlaceNextToParent(id, -1);
    if (TMav_ChildMan* child = m->GetChild(place)) {
        // The old state decides on the fade, the move and the freeing of the plot, so State is set
        // to 0 only after all three.
        if (child->State == 5 || child->State == 6) {
            m->StartFade(place, 2);
            if (held) m->PlaceNextToParent(id, place);
        }
        EndPlotWork(*child);
        child->State = 0;
    }
    if (ManManager())
        if (const auto parentId = ParentIdOf(id))
            if (Tqo_Man* parent = ManManager()->Find(*parentId)) parent->HasChildCompanion = 1;
}

void HandleChildRemoved(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    if (ChildManager()) ChildManager()->RemoveChild(id);
    // The parent's mark is cleared whether or not the child was in the child table. A parent id
    // out of range skips the look-up.
    if (PlayerManager())
        if (const auto parentId = ParentIdOf(id))
            if (Tqo_Player* p = PlayerManager()->Find(*parentId)) p->HasChild = 0;
}

void HandleChildSkillStopped(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    TMav_ChildManager* m = ChildManager();
    // A child can only be found through a manager, so m is not null inside this block.
    if (TMav_ChildMan* child = m ? m->Find(id) : nullptr) {
        EndPlotWork(*child);
        child->State = kStoppedWork;
        m->WorkSkill = 0;
        // A work pick still waiting for the player's click on the map ends with the work.
        TheWorkPlace().EndChildPick();
        if (id == OwnChildIdOf()) ChildNote(c, "工具或种子用完，小孩停止做技能");
    }
    // Outside the block above, so the kid list learns of the stop even when the child table does
    // not hold the child.
    if (KidManager()) KidManager()->SetKidState(id, kStoppedWork);
}

ByteString ChildItemName(uint16_t id) { return ByteString(ItemRecordOfId(id).Name.Str()); }

void HandleChildPickedUp(ClientContext& c, PayloadReader& r) {
    const uint16_t id = r.UInt16();
    // The message names only the item, so the entry gets value 0 and the full number of uses from
    // the item record.
    if (ChildManager()) ChildManager()->AddCarriedItem(static_cast<int16_t>(id), 0, ItemRecordOfId(id).MaxUses);
    ChildNote(c, "小孩捡到" + ChildItemName(id));
}

// Gives the note only; the carried items are not changed here.
void HandleChildDropped(ClientContext& c, PayloadReader& r) { ChildNote(c, ChildItemName(r.UInt16()) + "掉落地上"); }

void HandleChildViewList(ClientContext&, PayloadReader& r) { FamilyWindowLink().SetVisitTimes(r.Rest()); }

void HandleChildNamePrompt(ClientContext& c, PayloadReader& r) {
    // Kept in shared state because the answer arrives later, and the callback receives only the
    // context, the ok flag and the text.
    ChildAwaitingName() = r.UInt16();
    // The callback copies this pointer, so the context must outlive the open prompt.
    ClientContext* context = &c;
    c.TextPrompt().Prompt(0, "请为小孩取名",
                          [context](bool ok, const ByteString& t) { OnChildNamePromptAnswer(*context, ok, t); });
    c.TextPrompt().HideCancel();
}

void HandleKeepResources(ClientContext& c, PayloadReader& r) {
    // Only the value 1 switches it on. Every other value switches it off, without a note.
    const bool on = r.Byte() == 1;
    if (ChildManager()) ChildManager()->KeepResources = on ? 1 : 0;
    if (on) ChildNote(c, "设定技能要保留的资源 完成");
}

void HandleSecondSetting(ClientContext&, PayloadReader& r) {
    const bool on = r.Byte() == 1;
    if (ChildManager()) ChildManager()->SecondSwitch = on ? 1 : 0;
}

// Changes one entry of the child's carried items, with no note and no change to the role's bags,
// unlike 69 and 70.
void HandleChildBagItem(ClientContext&, PayloadReader& r, bool add) {
    const ChildItem i = ReadChildItem(r);
    TMav_ChildManager* m = ChildManager();
    if (m == nullptr) return;
    if (add) m->AddCarriedItem(static_cast<int16_t>(i.Id), i.Value, i.Use);
    else m->RemoveCarriedItem(1, static_cast<int16_t>(i.Id), i.Use, i.Value);
}

void HandleOwnChildState(ClientContext&, PayloadReader& r) {
    const uint8_t state = r.Byte();
    if (ChildManager() && ChildManager()->OwnChild) ChildManager()->OwnChild->State = state;
    if (KidManager()) KidManager()->SetKidState(OwnChildIdOf(), kStoppedWork);
}

void HandlePregnancyDates(ClientContext&, PayloadReader& r) {
    // Both dates are read into a local first, so the shared dates change only once the two reads
    // are done.
    PregnancyDates dates;
    dates.NextPossible = ReadMoment(r);
    dates.Current = ReadMoment(r);
    OwnPregnancy() = dates;
    if (dates.Current != 0 && ManManager()) ManManager()->StartTitleEffect(ChildOwnId());
}

void HandleChildUseByte(ClientContext&, PayloadReader& r) {
    const int16_t id = r.Int16();
    const int16_t value = r.Int16();
    const uint8_t oldUse = r.Byte();
    const uint8_t newUse = r.Byte();
    TMav_ChildManager* m = ChildManager();
    if (m == nullptr) return;
    // Changes the first entry that matches id, value and old use, then stops. Of two equal entries
    // with use 10 and a new use of 9, one becomes 9 and the other stays at 10.
    for (auto& bag : m->Bags)
        for (CarriedEntry& e : bag)
            if (e.Id == id && e.Value == value && e.Use == oldUse) {
                e.Use = newUse;
                return;
            }
}

void HandlePregnancyMarks(ClientContext&, PayloadReader& r, bool mark) {
    const uint16_t n = r.UInt16();
    // The ids are collected first and handed over in a single call; a count of 0 passes an empty
    // list.
    std::vector<int32_t> ids;
    for (uint16_t i = 0; i < n; ++i) ids.push_back(r.Int32());
    if (PlayerManager() == nullptr) return;
    if (mark) PlayerManager()->MarkTitled(ids);
    else PlayerManager()->UnmarkTitled(ids);
}

void HandleResourcePlace(ClientContext& c, PayloadReader& r) {
    static constexpr const char* kPlaces[] = {"设定资源放置小孩身上 完成", "设定资源放置钱庄 完成",
                                              "设定资源放置保险箱 完成"};
    const uint8_t where = r.Byte();
    // The byte is the index into the three texts, so the bound must follow the array's size.
    // Larger values give no note.
    if (where <= 2) ChildNote(c, kPlaces[where]);
}

// A sub-code takes effect only if it has both a case here and a range in
// RegisterChildNewsHandlers. The pairs 71/72 and 74/75 have no case, as they are registered
// elsewhere in that list.
void HandleChildNews(ClientContext& c, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    switch (sub) {
    case 61: return HandleChildBorn(c, r);
    case 62: return HandlePregnancyWait(c, r);
    case 63: case 64: return HandleChildList(c, r, sub);
    case 66: return HandleChildGivenAway(c, r);
    case 67: return HandleChildWindow(c, r);
    case 69: return HandleItemsToChild(c, r);
    case 70: return HandleItemsFromChild(c, r);
    case 73: return HandleChildMenu(c, r);
    case 76: return HandleChildState(c, r);
    case 77: return HandleChildReturned(c, r);
    case 78: return HandleChildRemoved(c, r);
    case 79: return HandleChildSkillStopped(c, r);
    case 80: return HandleChildPickedUp(c, r);
    case 81: return HandleChildDropped(c, r);
    case 84: return HandleChildViewList(c, r);
    case 85: return HandleChildNamePrompt(c, r);
    case 86: return ChildNote(c, "设定技能要保留的资源 完成");
    case 87: return ChildNote(c, "设定战斗时要捡的物品 完成");
    case 90: return HandleKeepResources(c, r);
    case 91: return HandleSecondSetting(c, r);
    case 92: return HandleChildBagItem(c, r, true);
    case 93: return HandleChildBagItem(c, r, false);
    case 94: return HandleOwnChildState(c, r);
    case 95: return HandlePregnancyDates(c, r);
    case 96: return c.Windows().CloseListPopup();
    case 97: return ChildNote(c, "小孩空间或负重不足");
    case 98: return HandleChildUseByte(c, r);
    case 99: return HandlePregnancyMarks(c, r, true);
    case 100: return HandlePregnancyMarks(c, r, false);
    case 102: return ChildNote(c, "输入密码或暗码错误");
    case 103: return HandleResourcePlace(c, r);
    default: return;  // 88, 89 and from 104 on carry nothing this client reads
    }
}

// Registered directly, so the reader still stands on the sub-code, which the handler needs to tell
// 71 from 72.
void HandleChildEquipmentPart(ClientContext& c, PayloadReader& r) { HandleChildEquipment(c, r); }
void HandleCountedItemsPart(ClientContext& c, PayloadReader& r) { HandleCountedItems(c, r); }

}  // namespace

// The ranges leave out 65, 68, 82, 83 and 101, so a range must not be widened across these gaps.
void RegisterChildNewsHandlers(MessageRegistry& m) {
    m.Register(191, 61, 64, "Tqo_StageCtrl.ChildMessage", HandleChildNews);
    m.Register(191, 66, 67, "Tqo_StageCtrl.ChildMessage", HandleChildNews);
    m.Register(191, 69, 70, "Tqo_StageCtrl.ChildMessage", HandleChildNews);
    // Eleven bytes: sub-code 1, child id 4, item 5, place 1. A change to what HandleChildEquipment
    // reads must change this number as well.
    m.Register(191, 71, 72, "Tqo_StageCtrl.ChildMessage", HandleChildEquipmentPart, RecordShape{11});
    m.Register(191, 73, 73, "Tqo_StageCtrl.ChildMessage", HandleChildNews, RecordShape{1 + kChildSettingsBytes});
    // Given no record shape, since the item records run to the end of the payload and 75 has the
    // money in addition.
    m.Register(191, 74, 75, "Tqo_StageCtrl.ChildMessage", HandleCountedItemsPart);
    // 76-81 read at least an item id (80, 81) after the sub-code.
    m.Register(191, 76, 81, "Tqo_StageCtrl.ChildMessage", HandleChildNews, RecordShape{3});
    m.Register(191, 84, 100, "Tqo_StageCtrl.ChildMessage", HandleChildNews);
    m.Register(191, 102, 255, "Tqo_StageCtrl.ChildMessage", HandleChildNews);
}

}  // namespace qc
