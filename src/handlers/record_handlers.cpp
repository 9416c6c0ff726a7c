#include "handlers/record_handlers.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "core/client_context.h"
#include "core/companion_battle_link.h"
#include "engine/sound/sound_player.h"
#include "engine/tables/item_table.h"
#include "net/msg_registry.h"
#include "ui/qo_cursor.h"
#include "windows/grill_link.h"
#include "windows/mav_form.h"
#include "windows/mav_studywugon.h"
#include "windows/qo_commandform.h"
#include "windows/qo_messageform.h"
#include "windows/world_map_ride.h"
#include "world/family_window_link.h"
#include "world/mav_itemnpc.h"
#include "world/air_lights.h"
#include "world/character_marks.h"
#include "world/children.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_firework_link.h"
#include "scene/scene_npc_services.h"
#include "scene/weather.h"

namespace qc {

namespace {

void Note(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

struct ItemKey {
    uint16_t Id;
    int16_t Variant;
    uint8_t Byte;
};

ItemKey ReadKey(PayloadReader& r) {
    ItemKey k{};
    k.Id = r.UInt16();
    k.Variant = r.Int16();
    k.Byte = r.Byte();
    return k;
}

// The name as the server pads it: blanks and control bytes at either end go.
ByteString TrimmedLanternName(const ByteString& raw) {
    size_t a = 0, b = raw.size();
    while (a < b && static_cast<uint8_t>(raw[a]) <= ' ') ++a;
    while (b > a && static_cast<uint8_t>(raw[b - 1]) <= ' ') --b;
    return raw.substr(a, b - a);
}

// 184/1: kind, map, player, x, y, 8 bytes of wish, the sender's name to the end. A known
// player is named by the directory.
void SkyLanternShown(ClientContext&, PayloadReader& r) {
    const uint16_t kind = r.UInt16();
    uint16_t map = r.UInt16();
    const int32_t player = r.Int32();
    int32_t x = r.Int32();
    int32_t y = r.Int32();
    const ByteString wish = r.Bytes(8);
    ByteString name = TrimmedLanternName(r.Rest());
    if (PlayerManager() != nullptr)
        if (const Tqo_Player* p = PlayerManager()->Find(player)) {
            name = p->GetDisplayName();
            const Tqo_Man* man = ManManager() != nullptr ? ManManager()->Find(player) : nullptr;
            // A lantern sent from a scheduled cart rises where the cart is.
            if (man != nullptr && man->CartRideId != 0)
                if (const auto cart = WorldMapRideSlot().Get().CartPosition(man->CartRideId)) {
                    map = man->MapId;
                    x = cart->x;
                    y = cart->y;
                }
        }
    Tzv_AirLightManager* lights = AirLightManager();
    if (lights == nullptr) lights = &CreateAirLightManager();
    lights->AddLight(name, kind, map, TickNow(), x, y, wish);
}

void PoisonApplyResult(ClientContext& c, PayloadReader& r) { Note(c, r.Byte() == 1 ? "抹施毒成功" : "抹施毒失败"); }

// 184/3: item id, value word, item byte, two bytes not used, the new value word.
void ItemVariantChanged(ClientContext&, PayloadReader& r) {
    const ItemKey k = ReadKey(r);
    r.Skip(2);
    const int16_t variant = r.Int16();
    if (Tqo_Role* role = OwnRole()) role->SetItemVariant(k.Id, k.Variant, variant, k.Byte);
}

// 184/5: the records of the own character; while the record window is open the list
// changes nothing, an empty one included.
void MartialRecordList(ClientContext& c, PayloadReader& r) {
    if (NpcWindows().Exists("TMav_RecordWugon")) return;
    if (r.AtEnd()) return Note(c, "目前没有任何武功记录");
    NpcWindows().Open("sects", "TMav_RecordWugon", {"Open", {}, r.Rest(), {}});
}

void MartialRecordResult(ClientContext& c, PayloadReader& r) { Note(c, r.Byte() == 1 ? "武功记录成功" : "武功记录失败"); }

// 184/7: a practice the server accepted shows its cursor; its time runs from now.
void PracticeCursor(ClientContext&, PayloadReader&) {
    Tqo_Cursor* cursor = GameCursor();
    if (cursor == nullptr) return;
    const int32_t n = cursor->CursorNumber;
    if (n == 47 || n == 65 || n == 67) {
        // Cursor 65 waits in its second stage: a refusal then releases its work.
        if (n == 65) cursor->WorkState = 2;
        cursor->LoadActionCursor(2, n, "cursor\\cur50_02.ani");
    }
    cursor->StartTime = TickNow();
    cursor->Services->FocusChatLine();
}

void PracticeInterrupted(ClientContext& c, PayloadReader&) {
    Note(c, "修练武学秘笈时，被PK走火入魔");
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
    if (SceneCtrl() != nullptr) SceneCtrl()->EffectWaiting = false;
}

// 184/9: art id, level, proficiency.
void MartialPracticeResult(ClientContext& c, PayloadReader& r) {
    const uint16_t art = r.UInt16();
    const uint16_t level = r.UInt16();
    const int32_t proficiency = r.Int32();
    if (Tqo_Role* role = OwnRole()) {
        for (TMartialArt& a : role->MartialArts) {
            if (a.ArtId != art || art == 0) continue;
            a.Level = level;
            a.Experience = proficiency;
            break;
        }
    }
    Note(c, "修练「" + c.Windows().MartialArtName(art) + "」，等级：" + std::to_string(level) + "，熟练度：" +
                std::to_string(proficiency));
}

// 184/10: the running map event's NPC dialogue shows again with its choices.
void EventDialogueRepeat(ClientContext&, PayloadReader&) {
    if (SceneCtrl() != nullptr) SceneCtrl()->RunNpcTalk();
}
// The place of a server treasure map, in the treasure window.
void TreasureLocation(ClientContext&, PayloadReader& r) {
    NpcWindows().Open("sects", "TMav_Treasure", {"Open", {0}, r.Rest(), {}});
}
// The check-in code and pass phrase of an introducer reward, in the bonus window.
void IntroducerRewards(ClientContext&, PayloadReader& r) {
    NpcWindows().Open("sects", "TMav_Bonus", {"Open", {3}, r.Rest(), {}});
}

// 184/16: the castration is done; the character sheet's "自宫" mark is the flag.
void EunuchDone(ClientContext& c, PayloadReader&) {
    Note(c, "自宫成功");
    if (Tqo_Role* role = OwnRole()) role->Attr37 = 1;
}

// 184/17: up to seven records fill the waist pack from place 0; the rest are skipped.
void WaistPackContents(ClientContext&, PayloadReader& r) {
    int place = 0;
    while (!r.AtEnd()) {
        const ItemKey k = ReadKey(r);
        if (place < 7)
            if (Tqo_Role* role = OwnRole()) role->SetWaistPackPlace(k.Id, k.Variant, place, 0, k.Byte);
        ++place;
    }
}

// 184/18: each record confirms the put-in of the waist-pack place held for it (state 22).
void WaistPackReleased(ClientContext&, PayloadReader& r) {
    while (!r.AtEnd()) {
        const ItemKey k = ReadKey(r);
        if (Tqo_Role* role = OwnRole()) role->ConfirmWaistPackPlace(k.Id, k.Variant, k.Byte);
    }
}

void BagEntriesReleased(ClientContext&, PayloadReader& r) {
    if (OwnRole() == nullptr) {
        while (!r.AtEnd()) ReadKey(r);
        return;
    }
    TRoleEntryIndex bags(*OwnRole());
    while (!r.AtEnd()) {
        const ItemKey k = ReadKey(r);
        bags.ReleaseWaitingEntry(k.Id, k.Variant, k.Byte);
    }
}

// The figure a transformation code gives. NPC ids (above 10000) stay as they are: the
// map draws a figure above 10000 as that NPC's sprite.
uint16_t TransformFigure(uint16_t code) {
    switch (code) {
        case 40022: case 41011: case 41012: case 41028: case 41038: case 41051: return 41087;
        default: break;
    }
    if (code > 10000) return code;
    static constexpr std::pair<uint16_t, uint16_t> kPlayerFigures[] = {
        {5, 6}, {6, 7}, {7, 8}, {8, 128}, {9, 129}, {10, 130}, {11, 132}, {12, 133}, {13, 134}};
    for (const auto& [from, to] : kPlayerFigures)
        if (code == from) return to;
    return code;
}

// The command panel keeps the own character's figure and its transformed mark (figure 0
// ends it).
void KeepOwnFigure(uint16_t figure) {
    OwnTransform().Figure = figure;
    OwnTransform().Transformed = figure != 0 ? 1 : 0;
}

// Marks a visible character with the figure (0 ends it; on map 3345 a character is never
// without one).
void MarkTransformed(Tqo_Man& man, uint16_t figure, int32_t mapId) {
    if (figure == 0 && mapId == 3345) figure = 10102;
    man.Transformed = figure != 0 ? 1 : 0;
    man.TransformSprite = figure;
}

// 184/150: records of character id and figure code; a single byte left after a record is
// its trailing byte. The own character with byte 1 is a guessing game: its figure shows
// after 5,000 ms.
void TransformShown(ClientContext& c, PayloadReader& r) {
    const int32_t ownId = c.OwnCharacter().OwnId();
    const int32_t mapId = c.Scene().CurrentMapId();
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const uint16_t figure = TransformFigure(r.UInt16());
        const uint8_t trailing = r.Remaining() == 1 ? r.Byte() : 0;
        if (id == ownId && trailing == 1) {
            if (GameCursor() == nullptr) return;
            GameCursor()->LoadScreenCursor(103, "cursor\\cur40_02.ani");
            GameCursor()->StartTimedAction(5000, [figure, mapId](uint32_t) {
                if (Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr)
                    MarkTransformed(*own, figure, mapId);
                Note(Context(), "猜错了");
            });
            return;
        }
        if (id == ownId) KeepOwnFigure(figure);
        Tqo_Man* man = ManManager() != nullptr ? ManManager()->Find(id) : nullptr;
        if (man == nullptr) continue;
        if (figure == 41107 || figure == 41109 || figure == 41111) SetTransformTick(id, TickNow());
        MarkTransformed(*man, figure, mapId);
    }
}

// 184/181: records of child id and figure code; children are listed 30,000,000 above.
void ChildTransformShown(ClientContext& c, PayloadReader& r) {
    const int32_t ownId = c.OwnCharacter().OwnId();
    const int32_t mapId = c.Scene().CurrentMapId();
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        uint16_t figure = TransformFigure(r.UInt16());
        if (id == ownId) KeepOwnFigure(figure);
        const int64_t listed = int64_t{id} + 30000000;
        if (listed > INT32_MAX) continue;
        TMav_ChildMan* child = ChildManager() != nullptr ? ChildManager()->Find(static_cast<int32_t>(listed)) : nullptr;
        if (child == nullptr) continue;
        // On map 3345 a child, as a character, is never without a figure.
        if (figure == 0 && mapId == 3345) figure = 10102;
        child->NpcFigure = figure != 0 ? 1 : 0;
        child->NpcSprite = figure;
    }
}

// 184/151, 152: records of item id and count go into the medicine box.
void MedicineBoxAdded(PayloadReader& r, uint8_t sub) {
    Tqo_Role* role = OwnRole();
    // The ids the box's counters hold and the free counters, kept for the message (nothing
    // here frees one): once every counter holds an id, an entry of any other id changes
    // nothing, and is passed over without two searches of the counters.
    std::bitset<65536> counted;
    size_t freeCounters = 0;
    if (role != nullptr)
        for (const TItemCounter& c : role->ItemCounters) {
            if (c.ItemId != 0) counted.set(static_cast<uint16_t>(c.ItemId));
            else ++freeCounters;
        }
    while (!r.AtEnd()) {
        const uint16_t item = r.UInt16();
        const uint16_t count = r.UInt16();
        if (role == nullptr || item == 0) continue;
        if (!counted[item]) {
            if (freeCounters == 0) continue;
            // The add takes a free counter for it.
            --freeCounters;
            counted.set(item);
        }
        role->AddToItemCounter(item, count);
    }
    if (sub == 151) OwnMedicineBoxFlag() = 1;
}

// 184/153, 154: records taken out; 153 puts the whole count into the bags.
void MedicineBoxTaken(PayloadReader& r, uint8_t sub) {
    Tqo_Role* role = OwnRole();
    // The ids the box's counters hold, marked once a message (nothing here adds one): an
    // entry of any other id leaves the counters as they are without a search of them.
    std::bitset<65536> counted;
    if (role != nullptr)
        for (const TItemCounter& c : role->ItemCounters)
            if (c.ItemId != 0) counted.set(static_cast<uint16_t>(c.ItemId));
    while (!r.AtEnd()) {
        const uint16_t item = r.UInt16();
        const uint16_t count = r.UInt16();
        if (role == nullptr) continue;
        if (counted[item]) {
            role->SubtractFromItemCounter(item, count);
            if (role->GetItemCounter(item) < 0) counted.reset(item);
        }
        if (sub == 153) role->ChangeItemCount(item, count, 0);
    }
}

void MedicineBoxAdded151(ClientContext&, PayloadReader& r) { MedicineBoxAdded(r, 151); }
void MedicineBoxAdded152(ClientContext&, PayloadReader& r) { MedicineBoxAdded(r, 152); }
void MedicineBoxTaken153(ClientContext&, PayloadReader& r) { MedicineBoxTaken(r, 153); }
void MedicineBoxTaken154(ClientContext&, PayloadReader& r) { MedicineBoxTaken(r, 154); }

void QuickPointEnded(ClientContext& c, PayloadReader&) {
    StudyPanel().QuickSpending = false;
    Note(c, "你的快速消点状态 已经结束了");
}

// The countdown of the quick point spending starts now; the cursor shows it (11, in
// action mode) until the study window sends the learning request.
void QuickPointStarted(ClientContext&, PayloadReader&) {
    StudyPanel().CountdownStart = TickNow();
    if (GameCursor() != nullptr) {
        GameCursor()->SetCursor(11);
        GameCursor()->SetActionMode(true);
    }
}

// 184/172: the quick-spending pill has run out; its points are shown. The pill is the one
// its use remembered when it started the quick point spending.
void PillExpired(ClientContext&, PayloadReader& r) {
    const int32_t points = r.Int32();
    const uint16_t item = StudyPanel().QuickSpendItem;
    const char* pill = item == 28165 ? "你的生生造化丹消了" : item == 28201 ? "你的神佑丹消了" : item == 63555 ? "你的特级神佑丹消了" : nullptr;
    const ByteString text = pill ? ByteString(pill) + std::to_string(points) + "学点" : ByteString();
    if (MessageForm() != nullptr) MessageForm()->ShowMessageBox(text);
}

// 184/173: fighter id, amount; "+" and the amount rise above that fighter.
void BattleGainShown(ClientContext&, PayloadReader& r) {
    const int32_t fighter = r.Int32();
    const uint16_t amount = r.UInt16();
    CompanionBattleLinks().Get().ShowGainRise(fighter, std::to_string(amount));
}

// 184/210: the server refused the cursor's use (1 golden PK time, 2 conditions).
void ItemCursorCheck(ClientContext&, PayloadReader& r) {
    const uint8_t result = r.Byte();
    if (GameCursor() != nullptr) GameCursor()->WorkResult(result);
}

// ---- world objects, campfire and grill ------------------------------------------------

ByteString ItemName(uint16_t id) { return ItemRecordOfId(id).Name.Str(); }

// An item leaves the bags: a free entry first, else the one standing on the shortcut bar.
void ConsumeItem(Tqo_Role& role, uint16_t id, int16_t variant, uint8_t itemByte) {
    if (!role.RemoveItem(id, variant, itemByte, 0)) role.RemoveItem(id, variant, itemByte, 20);
}

// ---- the storage bag (item 58276) --------------------------------------------------------

bool CarriesStorageBag() { return OwnRole() != nullptr && OwnRole()->CountItem(58276) >= 1; }

// 184/177: the stored entries; the bag's window opens in the kind the player chose. A
// take-out is refused at once when the character could carry nothing more. A kind other
// than store or take out opens nothing.
void StorageBagOpened(ClientContext& c, PayloadReader& r) {
    const ByteString entries = r.Rest();
    if (!CarriesStorageBag()) return;
    const int32_t kind = Mav_Form() != nullptr ? Mav_Form()->PurposeValue : 0;
    if (kind == 2) {
        const Tqo_Role& role = *OwnRole();
        if (role.GetWeightLimit() < role.GetCarriedWeight()) return Note(c, "身上负重已满");
        // All five bags count, as every other place check of the bag's window does.
        if (role.CountOccupiedPlaces(false) > 299) return Note(c, "空间不足");
    }
    if (kind == 1 || kind == 2) FamilyWindowLink().OpenStorageBag(static_cast<uint8_t>(kind), entries);
}

struct StorageBagRecord {
    uint16_t Id = 0;
    int16_t Value = 0;
    uint8_t ItemByte = 0;
};

std::vector<StorageBagRecord> ReadStorageBagRecords(PayloadReader& r) {
    std::vector<StorageBagRecord> out;
    while (!r.AtEnd()) {
        StorageBagRecord e;
        e.Id = r.UInt16();
        e.Value = r.Int16();
        e.ItemByte = r.Byte();
        out.push_back(e);
    }
    return out;
}

// 184/178: the stored items leave the bags.
void StorageBagPutResult(ClientContext& c, PayloadReader& r) {
    if (!CarriesStorageBag() || r.AtEnd()) return;
    const std::vector<StorageBagRecord> records = ReadStorageBagRecords(r);
    Note(c, "放置物品成功");
    Tqo_Role& role = *OwnRole();
    StorageBagHoldsItems() = 1;
    for (const StorageBagRecord& e : records) ConsumeItem(role, e.Id, e.Value, e.ItemByte);
}

// 184/179: the items taken out come into the bags.
void StorageBagTakeResult(ClientContext& c, PayloadReader& r) {
    if (r.AtEnd()) return;
    const std::vector<StorageBagRecord> records = ReadStorageBagRecords(r);
    Note(c, "取出物品成功");
    if (Tqo_Role* role = OwnRole())
        for (const StorageBagRecord& e : records) role->AddItem(e.Id, e.Value, e.ItemByte, 0);
}

void StorageBagState(ClientContext&, PayloadReader& r) {
    const uint8_t state = r.Byte();
    if (OwnRole()) StorageBagHoldsItems() = state == 1 ? 1 : 0;
}


// An object id of the world-object messages; one with its top bit set ends the message.
int32_t ReadObjectId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("a negative world object id");
    return id;
}

// 184/20: 10-byte records of id, x, y, food and fire; a cut record or a negative id ends
// the message, the records before it stay added.
void WorldObjectsShown(ClientContext&, PayloadReader& r) {
    TMav_ItemNpcManager& objects = EnsureItemNpcManager(item_npc_kind::kCampfire);
    while (!r.AtEnd()) {
        const ByteString record = r.Bytes(10);
        PayloadReader id(record);
        ReadObjectId(id);
        objects.AddCampfires(record);
    }
}

// 184/21: a new campfire (id, x, y).
void CampfireAdded(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const int32_t x = r.UInt16(), y = r.UInt16();
    EnsureItemNpcManager(item_npc_kind::kCampfire).AddCampfire(id, x, y);
}

// 184/22 to 25 change a campfire of the table; without a table there is none to change.
void GrillPlaced(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    if (ItemNpcManager()) ItemNpcManager()->SetCampfireFood(id, 1);
}
void CampfireFire(ClientContext&, PayloadReader& r) {
    const int32_t id = ReadObjectId(r);
    const uint8_t fire = r.Byte();
    if (ItemNpcManager()) ItemNpcManager()->SetCampfireFire(id, fire);
}
void CampfireFood(ClientContext&, PayloadReader& r) {
    const int32_t id = ReadObjectId(r);
    const uint8_t food = r.Byte();
    if (ItemNpcManager()) ItemNpcManager()->SetCampfireFood(id, food);
}
void CampfireGone(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    if (ItemNpcManager()) ItemNpcManager()->RemoveObject(id, item_npc_kind::kCampfire);
}

// 184/26: the grill's items (repeated item ids); the whole list is read before the window
// sees it, so a cut record changes nothing.
void GrillList(ClientContext&, PayloadReader& r) {
    std::vector<uint16_t> ids;
    while (!r.AtEnd()) ids.push_back(r.UInt16());
    GrillLink().ShowGrill(ids);
}
// 184/27, 28: one item came onto the grill / left it.
void GrillItemAdded(ClientContext&, PayloadReader& r) { GrillLink().AddToGrill(r.UInt16()); }
void GrillItemRemoved(ClientContext&, PayloadReader& r) { GrillLink().RemoveFromGrill(r.UInt16()); }

// 184/29: the item went onto the grill.
void GrillItemPlaced(ClientContext& c, PayloadReader& r) {
    const ItemKey k = ReadKey(r);
    c.MessageLog().AddNote(ItemName(k.Id) + "已经置入烤肉架", 0);
    if (Tqo_Role* role = OwnRole()) ConsumeItem(*role, k.Id, k.Variant, k.Byte);
}

// 184/30: the food is done and comes into the bags.
void GrillFoodDone(ClientContext& c, PayloadReader& r) {
    const ItemKey k = ReadKey(r);
    // The note comes once per kind of food: the command panel remembers the last one.
    if (!CommandForm() || k.Id != CommandForm()->CurrentItemId) {
        c.MessageLog().AddNote("香喷喷，热腾腾的" + ItemName(k.Id) + "，好烫哦！趁热吃吧！", 0);
        if (CommandForm()) CommandForm()->CurrentItemId = k.Id;
    }
    if (Tqo_Role* role = OwnRole()) role->AddItem(k.Id, k.Variant, k.Byte, 0);
}

// 184/31: what (1 campfire, 2 grill), result.
void CampfireResult(ClientContext& c, PayloadReader& r) {
    const uint8_t what = r.Byte();
    const uint8_t result = r.Byte();
    if (what != 1 && what != 2) return;
    if (result == 1) {
        if (Tqo_Role* role = OwnRole()) ConsumeItem(*role, what == 1 ? 45028 : 45029, 0, 200);
    } else {
        Note(c, what == 1 ? "造营火数量客满，请稍待..." : "放置烤肉架失败");
    }
}

// ---- sand castles (kind 6, one per builder) and the map's wish tree (kind 3) ----------

// 184/90: the castles of the map.
void SandCastleList(ClientContext&, PayloadReader& r) { EnsureItemNpcManager(item_npc_kind::kSandCastle).AddSandCastles(r.Rest()); }

// 184/91: a castle's progress.
void SandCastleProgress(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint8_t progress = r.Byte();
    EnsureItemNpcManager(item_npc_kind::kSandCastle).UpdateProgress(item_npc_kind::kSandCastle, id, 100, progress);
}

// 184/92: a castle was begun; the own builder's placing cursor is done.
void SandCastleBegun(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    const int32_t x = r.UInt16(), y = r.UInt16();
    const uint8_t style = r.Byte();
    EnsureItemNpcManager(item_npc_kind::kSandCastle).AddSandCastle(id, x, y, style, 15);
    if (id == c.OwnCharacter().OwnId() && GameCursor() != nullptr) GameCursor()->CancelAction();
}

void SandCastleRemoved(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    EnsureItemNpcManager(item_npc_kind::kSandCastle).RemoveObject(id, item_npc_kind::kSandCastle);
}

// 184/94: the own building attempt.
void SandCastleResult(ClientContext& c, PayloadReader& r) {
    if (r.Byte() != 1) {
        Note(c, "堆沙堡失败");
        return;
    }
    EnsureItemNpcManager(item_npc_kind::kSandCastle).SandCastleBuilt = 1;
    if (Tqo_Role* role = OwnRole()) ConsumeItem(*role, 63012, 0, 200);
}

// 184/95: a castle is finished; the organisation's count goes to the chat log.
void SandCastleFinished(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint32_t total = r.UInt32();
    EnsureItemNpcManager(item_npc_kind::kSandCastle).StartFinishingEffect(id);
    if (id == c.OwnCharacter().OwnId()) PlaySoundEffect("sg16");
    const Tqo_Player* builder = PlayerManager() != nullptr ? PlayerManager()->Find(id) : nullptr;
    if (builder == nullptr) return;
    c.MessageLog().AddChatLineFrom("<沙堡讯息>" + builder->GetName() + "堆好沙堡，目前组织累计沙堡数为" +
                                       std::to_string(total / 100) + "个",
                                   14, true, -1);
}

void SnowballThrown(ClientContext& c, PayloadReader& r) { c.Sea().ThrowStarted(r); }
void SnowballImpact(ClientContext& c, PayloadReader& r) { c.Sea().ThrowImpact(r); }

// 184/162: map id, x, y and the seconds the tree has been lit.
void WishTreeShown(ClientContext&, PayloadReader& r) {
    const uint16_t map = r.UInt16();
    const int32_t x = r.UInt16(), y = r.UInt16();
    const uint16_t seconds = r.UInt16();
    EnsureItemNpcManager(item_npc_kind::kWishTree).AddWishTree(map, x, y, seconds);
}

// 184/163: a wish hung on this map's tree: it rises as a text firework, relights the tree,
// takes a wish card from the own bags and goes to the chat log.
void WishTreeText(ClientContext& c, PayloadReader& r) {
    if (ItemNpcManager() == nullptr) return;
    TMav_ItemNpc* tree = ItemNpcManager()->WishTreeOf(c.OwnCharacter().MapId());
    if (tree == nullptr) return;
    const int32_t wisher = r.Int32();
    const ByteString wish = r.Rest();
    const Tqo_Player* p = PlayerManager() != nullptr ? PlayerManager()->Find(wisher) : nullptr;
    const ByteString name = p != nullptr ? p->GetName() : ByteString();
    const int32_t x = tree->X + 85 + c.Random().Next(30);
    const int32_t y = tree->Y + 270 + c.Random().Next(60);
    if (SceneCtrl()) AddLetterFirework(*SceneCtrl(), x, y, wish);
    if (Tqo_Role* role = OwnRole()) ConsumeItem(*role, 58108, 0, 200);
    tree->Change = 1;
    c.MessageLog().AddChatLineFrom("<圣诞心愿>" + name + ":" + wish, 14, true, -1);
}
// The map's snow goes on: the weather shows, and the manager takes the current map's own.
void SnowWeather(ClientContext& c, PayloadReader&) {
    if (SceneCtrl()) SceneCtrl()->WeatherOn = true;
    if (!SceneWeather()) SceneWeather() = std::make_unique<TB_WeatherManager>();
    RefreshMapWeather(c.OwnCharacter().MapId());
}

struct Member {
    uint8_t first, last;
    const char* name;
    void (*run)(ClientContext&, PayloadReader&);
    RecordShape shape = {};  // what the member reads before it acts, its sub-code included
};

constexpr Member kMembers[] = {
    {1, 1, "SkyLanternShown", SkyLanternShown, RecordShape{25}},
    {2, 2, "PoisonApplyResult", PoisonApplyResult, RecordShape{2}},
    {3, 3, "ItemVariantChanged", ItemVariantChanged, RecordShape{10}},
    {5, 5, "MartialRecordList", MartialRecordList},
    {6, 6, "MartialRecordResult", MartialRecordResult, RecordShape{2}},
    {7, 7, "PracticeCursor", PracticeCursor},
    {8, 8, "PracticeInterrupted", PracticeInterrupted},
    {9, 9, "MartialPracticeResult", MartialPracticeResult, RecordShape{9}},
    {10, 10, "EventDialogueRepeat", EventDialogueRepeat},
    {11, 11, "TreasureLocation", TreasureLocation},
    {13, 13, "IntroducerRewards", IntroducerRewards},
    {16, 16, "EunuchDone", EunuchDone},
    {17, 17, "WaistPackContents", WaistPackContents, RecordShape{1, 5}},
    {18, 18, "WaistPackReleased", WaistPackReleased, RecordShape{1, 5}},
    {19, 19, "BagEntriesReleased", BagEntriesReleased, RecordShape{1, 5}},
    {20, 20, "WorldObjectsShown", WorldObjectsShown},
    {21, 21, "WorldObjectShown", CampfireAdded, RecordShape{9}},
    {22, 22, "WorldObjectSpent", GrillPlaced, RecordShape{5}},
    {23, 23, "WorldObjectState", CampfireFire, RecordShape{6}},
    {24, 24, "WorldObjectPicture", CampfireFood, RecordShape{6}},
    {25, 25, "WorldObjectRemoved", CampfireGone, RecordShape{5}},
    {26, 26, "GrillContents", GrillList},
    {27, 27, "GrillItemAdded", GrillItemAdded, RecordShape{3}},
    {28, 28, "GrillItemRemoved", GrillItemRemoved, RecordShape{3}},
    {29, 29, "GrillItemPlaced", GrillItemPlaced, RecordShape{6}},
    {30, 30, "GrillFoodDone", GrillFoodDone, RecordShape{6}},
    {31, 31, "CampfireResult", CampfireResult, RecordShape{3}},
    {90, 90, "SandCastleObject", SandCastleList},
    {91, 91, "SandCastleObject", SandCastleProgress, RecordShape{6}},
    {92, 92, "SandCastleObject", SandCastleBegun, RecordShape{10}},
    {93, 93, "SandCastleObject", SandCastleRemoved, RecordShape{5}},
    {94, 94, "SandCastleObject", SandCastleResult, RecordShape{2}},
    {95, 95, "SandCastleObject", SandCastleFinished, RecordShape{9}},
    {150, 150, "TransformShown", TransformShown},
    {151, 151, "MedicineBoxAdded", MedicineBoxAdded151},
    {152, 152, "MedicineBoxAdded", MedicineBoxAdded152},
    {153, 153, "MedicineBoxTaken", MedicineBoxTaken153},
    {154, 154, "MedicineBoxTaken", MedicineBoxTaken154},
    {160, 160, "SnowballThrown", SnowballThrown},
    {161, 161, "SnowballHit", SnowballImpact},
    {162, 162, "WishTreeShown", WishTreeShown, RecordShape{9}},
    {163, 163, "WishTreeText", WishTreeText},
    {164, 164, "SnowWeather", SnowWeather},
    {170, 170, "QuickPointEnded", QuickPointEnded},
    {171, 171, "QuickPointStarted", QuickPointStarted},
    {172, 172, "PillExpired", PillExpired, RecordShape{5}},
    {173, 173, "BattleGainShown", BattleGainShown, RecordShape{7}},
    {177, 177, "StorageBagOpened", StorageBagOpened},
    {178, 178, "StorageBagPutResult", StorageBagPutResult},
    {179, 179, "StorageBagTakeResult", StorageBagTakeResult},
    {180, 180, "StorageBagState", StorageBagState, RecordShape{2}},
    {181, 181, "ChildTransformShown", ChildTransformShown},
    {210, 210, "ItemCursorCheck", ItemCursorCheck, RecordShape{2}},
};

}  // namespace

void RegisterRecordHandlers(MessageRegistry& m) {
    for (const Member& e : kMembers) {
        const auto run = e.run;
        m.Register(184, e.first, e.last, e.name, [run](ClientContext& c, PayloadReader& r) {
            r.Byte();  // the sub-code
            run(c, r);
        }, e.shape);
    }
}

}  // namespace qc
