/*
 * Keeps the client's state of the shipyard screen: builder slots, stock pages, ship places and the
 * part being swapped. Server notices come in through HandleMessage, which changes these records;
 * Tick advances the building stages and time bars; Draw paints what the records say. Mouse input
 * mostly sends requests and leaves stock and places alone until the matching notice arrives.
 * EnterBuildingScreen has to run before drawing or ticking does anything, because it loads the
 * screen and resets the records. LeaveShipyardScreen undoes the screen switch and, when the
 * building has ended, also deletes the shipyard object.
 */
#include "features/sea/mav_buildship.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_donewboat.h"
#include "features/sea/mav_doshipitem.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "windows/qo_commandform.h"
#include "windows/qo_controlform.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

// Holder of the one shipyard object; the pointer is null until EnsureBuildShip makes it and again
// after FreeBuildShip.
struct FeaturesSeaMavBuildshipInstances {
    TMav_BuildShip* BuildShip = nullptr;
};

TMav_BuildShip*& BuildShip() { return Instance<FeaturesSeaMavBuildshipInstances>().BuildShip; }

// Creates the shipyard on first use and returns the same object afterwards, until FreeBuildShip
// clears the pointer.
TMav_BuildShip& EnsureBuildShip() {
    if (!BuildShip()) Context().Adopt(BuildShip(), new TMav_BuildShip());
    return *BuildShip();
}

// Calling this with no shipyard is harmless, since deleting null does nothing. The pointer is
// cleared so that later null tests, such as the one in the hire question's callback, see that the
// object is gone.
void FreeBuildShip() {
    delete BuildShip();
    BuildShip() = nullptr;
}

namespace {

constexpr int32_t kMapSceneMode = 1;
constexpr int32_t kShipyardSceneMode = 5;
// A refund that would bring the local money to this sum or above is not added.
constexpr uint32_t kDiscardMoneyLimit = 6000000;
// Part id put into the cabin place, which EnterBuildingScreen fills itself.
constexpr int32_t kCabinPartId = 99;

// Ship types 1..6: their single places and two ranges of consecutive places.
struct TypePlaces {
    // Unused entries at the end stay 0, so a search must skip zeros.
    std::array<uint8_t, 10> singles;
    // Both ends of a range belong to it; a start of 0 means the type has no such range.
    uint8_t firstFrom, firstTo, secondFrom, secondTo;
};
// Indexed by type - 1. Type 1, for example, has places 5, 9 and 10 and 14 to 17, and no second
// range.
constexpr std::array<TypePlaces, 6> kTypePlaces{{
    {{5, 10, 9}, 14, 17, 0, 0},
    {{2, 5, 10, 9, 11}, 14, 17, 28, 30},
    {{1, 4, 6, 10, 9, 11, 12}, 14, 19, 28, 33},
    {{1, 3, 4, 6, 10, 9, 11, 12}, 14, 22, 28, 33},
    {{1, 2, 3, 4, 5, 6, 10, 9, 11}, 14, 22, 28, 37},
    {{1, 3, 4, 5, 6, 10, 9, 11, 12}, 14, 23, 28, 38},
}};

// A 60 by 60 screen square. The right and bottom edges lie outside: with left 730, x from 730 to
// 789 hits.
struct Rect60 {
    int32_t left, top;
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < left + 60 && y >= top && y < top + 60; }
};
constexpr std::array<Rect60, 4> kBuilderRects{{{730, 77}, {730, 181}, {730, 286}, {730, 386}}};
constexpr std::array<Rect60, 12> kFixedPlaceRects{{{143, 96},
                                                   {330, 84},
                                                   {487, 150},
                                                   {108, 202},
                                                   {328, 190},
                                                   {523, 226},
                                                   {22, 110},
                                                   {610, 110},
                                                   {81, 296},
                                                   {563, 296},
                                                   {36, 422},
                                                   {609, 422}}};
// Stock bar squares are 83 pixels apart: slot 1 starts at x 77, slot 7 at 77 + 83 * 6 = 575.
Rect60 BarRect(int32_t slot) { return {77 + 83 * (slot - 1), 529}; }
// Takes a screen rect number 1..21, not a place number. Rects 1 to 12 have fixed spots, 13 to 17
// form the middle row and 18 to 21 the lower row. A number below 1 would index before the table.
Rect60 PlaceRect(int32_t rect) {
    if (rect <= 12) return kFixedPlaceRects[size_t(rect - 1)];
    if (rect <= 17) return {162 + 79 * (rect - 13), 367};
    return {193 + 83 * (rect - 18), 433};
}

ClientContext& Ctx() { return Context(); }
void Note(const ByteString& text) { Ctx().MessageLog().AddNote(text, 0); }
// Gives -1 when there is no own role. Ids read by ReadId are never negative, so a notice cannot
// match a missing role by accident.
int32_t OwnId() { return OwnRole() ? OwnRole()->CharacterId : -1; }

// Both bounds are allowed values. Notices pass through here before their numbers index the fixed
// arrays; the throw abandons the rest of the notice.
void CheckRange(int32_t v, int32_t lo, int32_t hi, const char* what) {
    if (v < lo || v > hi) throw RangeError(std::string("shipyard: ") + what + " out of range");
}

// A character id of a notice; a negative one is a protocol error.
int32_t ReadId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("shipyard: negative character id");
    return id;
}

// The player's name, empty when the id is not in the player list.
bool PlayerName(int32_t id, ByteString& name) {
    // On failure the caller's name is left untouched, so callers must test the result.
    Tqo_PlayerManager* players = PlayerManager();
    const Tqo_Player* p = players ? players->Find(id) : nullptr;
    if (p == nullptr) return false;
    name = p->GetName();
    return true;
}

// Reads the command form's value and sets it to 0, so one command is used up by one notice. The
// result is 0 when there is no form or nothing is waiting.
int32_t TakeCommandTarget() {
    if (CommandForm() == nullptr) return 0;
    const int32_t v = CommandForm()->LastTargetValue;
    CommandForm()->LastTargetValue = 0;
    return v;
}

void SetSceneMode(int32_t mode) {
    if (SceneCtrl()) SceneCtrl()->SceneMode = mode;
}

void ShowControlBar(bool visible) {
    if (ControlForm() && MenuHandler()) MenuHandler()->SetFormVisible(ControlForm(), visible);
}

}  // namespace

// The two windows close before the shipyard is freed. With end true the object is deleted, so a
// member function calling this must return at once without touching its own fields.
void LeaveShipyardScreen(bool end) {
    CloseDoShipItem();
    CloseBuildStock();
    if (end) FreeBuildShip();
    SetSceneMode(kMapSceneMode);
    ShowControlBar(true);
}

// ---------------------------------------------------------------- part table

TMav_BuildShip::TMav_BuildShip() {
    // If the table cannot be found or read, ShipItems stays empty: names come out empty and kinds
    // as 0, and the screen still runs.
    if (const auto path = DataPath("dat\\ShipItem.dat"))
        if (auto bytes = platform::ReadWholeFile(*path)) ShipItems = ParseShipItems(ByteString(*bytes));
    selectedSlot_.fill(1);
}

TMav_BuildShip::~TMav_BuildShip() = default;

// Searches from the back, so of two records with the same part id the later one counts. Gives -1
// for an unknown part or an empty table.
int32_t TMav_BuildShip::FindShipItem(int32_t partId) const {
    for (size_t i = ShipItems.size(); i-- > 0;)
        if (ShipItems[i].PartId == partId) return static_cast<int32_t>(i);
    return -1;
}

ByteString TMav_BuildShip::PartName(int32_t partId) const {
    const int32_t i = FindShipItem(partId);
    return i < 0 ? ByteString() : ShipItems[size_t(i)].Name;
}

uint8_t TMav_BuildShip::PartKind(int32_t partId) const {
    const int32_t i = FindShipItem(partId);
    return i < 0 ? 0 : ShipItems[size_t(i)].PartKind;
}

// The key is B and the last three decimal digits: part 7 gives B007, and 1070 gives B070.
ByteString TMav_BuildShip::PictureKey(int32_t partId) {
    const int32_t v = partId % 1000;
    // Asked for each of thousands of entries of a record: three digits laid out by hand.
    if (v >= 0) {
        const char key[4] = {'B', static_cast<char>('0' + v / 100), static_cast<char>('0' + v / 10 % 10),
                             static_cast<char>('0' + v % 10)};
        return ByteString(key, 4);
    }
    // Reached only for a negative id; -5 becomes B-005.
    char key[8];
    std::snprintf(key, sizeof key, "B%.3d", v);
    return key;
}

// The kind of part a place accepts. MarkShipPlaces stores it in the place's Number, and
// RequestPlacePart compares it with the kind of the chosen part. 0 stands for a number that is no
// place.
int32_t TMav_BuildShip::PlaceKind(int32_t place) {
    if ((place >= 1 && place <= 3) || place == 7 || place == 8) return 1;
    if (place >= 4 && place <= 6) return 2;
    if (place == 10) return 3;
    if (place == 9) return 4;
    if (place == 11 || place == 12) return 5;
    if (place >= 13 && place <= kPlaces) return 6;
    return 0;
}

// The cabin belongs to every ship, so it is answered before the type is tested. For type 2, place
// 15 lies in 14..17 and place 29 in 28..30, while 20 is in neither range nor among the singles.
bool TMav_BuildShip::TypeHasPlace(int32_t type, int32_t place) {
    if (place == kCabinPlace) return true;
    if (type < 1 || type > 6) return false;
    const TypePlaces& t = kTypePlaces[size_t(type - 1)];
    // Without the zero test, place 0 would match the unused entries.
    for (uint8_t p : t.singles)
        if (p != 0 && p == place) return true;
    if (t.firstFrom != 0 && place >= t.firstFrom && place <= t.firstTo) return true;
    return t.secondFrom != 0 && place >= t.secondFrom && place <= t.secondTo;
}

// The first test matters: with no captain and no own role both ids are -1 and would otherwise
// compare equal.
bool TMav_BuildShip::IsCaptain() const { return CaptainId >= 0 && CaptainId == OwnId(); }

// Without a message sender the request is dropped silently.
void TMav_BuildShip::SendRequest(int32_t subCode, const ByteString& payload) {
    if (MsgSender()) SendShipRequest(*MsgSender(), subCode, payload);
}

// ---------------------------------------------------------------- notices

void TMav_BuildShip::NewShipAccepted() {
    // The player who ordered the ship becomes its captain. The ship type is the value the command
    // form kept from the order, and taking it here clears it, so it must be read once and kept in
    // ShipType.
    CaptainId = OwnId();
    ShipType = TakeCommandTarget();
    PayNewShip(ShipType);
}

// Fields are read in payload order, even those a case barely uses, because each read moves the
// reader on. Too short or out-of-range data ends in an error; unknown sub codes are ignored.
void TMav_BuildShip::HandleMessage(ClientContext& c, uint8_t sub, PayloadReader& r) {
    switch (sub) {
    case 1:
        if (r.Byte() == 1) NewShipAccepted();
        return;
    case 2: return AskHire(c, r);
    case 3: {
        const uint8_t answer = r.Byte();
        const int32_t builder = ReadId(r);
        ByteString name;
        if (!PlayerName(builder, name)) return;
        // 2 is a refusal and 3 means the builder lacks materials or skill, the same numbers
        // AnswerHire sends. Other answers show nothing.
        if (answer == 2) Note(name + "不答应");
        else if (answer == 3) Note(name + "条件不足");
        return;
    }
    case 4: return EnterBuildingScreen(c, r);
    case 5: {
        // The list replaces the builder slots completely. They are emptied first, so a slot that
        // the notice leaves out ends up free.
        for (ShipSlot& b : builders_) b = ShipSlot{};
        while (!r.AtEnd()) {
            const int32_t slot = r.Byte();
            const int32_t id = ReadId(r);
            const int32_t part = r.Byte();
            CheckRange(slot, 1, kBuilders, "builder slot");
            FillBuilder(slot, id, part);
        }
        return;
    }
    case 6: return SetStock(r);
    case 7: {
        const int32_t id = ReadId(r);
        const int32_t slot = r.Byte();
        const int32_t part = r.Byte();
        CheckRange(slot, 1, kBuilders, "builder slot");
        FillBuilder(slot, id, part);
        // The captain and the builder get a running time bar, because RunTimeBars makes them
        // report when it is full. Other players just see the builder's slot filled.
        if (IsCaptain() || id == OwnId()) {
            static constexpr std::array<int32_t, 4> kBarTops{136, 241, 346, 446};
            auto bar = std::make_unique<TMav_TimeBar>();
            // The last box is the bar's spot below the builder square: for slot 1, x from 732 to
            // 794 and y from 136 to 148.
            bar->Start(3, SeaBox{0, 0, 48, 6}, 120, 31, 21, SeaBox{732, kBarTops[size_t(slot - 1)], 794, kBarTops[size_t(slot - 1)] + 12},
                       TickNow());
            TimeBars[size_t(slot - 1)] = std::move(bar);
            // Cleared so that the new bar's first report goes out at once instead of waiting for
            // the resend delay of an earlier one.
            StockReported[size_t(slot - 1)] = false;
        }
        return;
    }
    case 8: {
        const int32_t id = ReadId(r);
        const int32_t slot = r.Byte();
        CheckRange(slot, 1, kBuilders, "builder slot");
        // This notice answers the builder's report; dropping the bar stops the repeats.
        TimeBars[size_t(slot - 1)].reset();
        return BuilderLeft(id, slot);
    }
    case 9: {
        const int32_t id = ReadId(r);
        const int32_t slot = r.Byte();
        const uint8_t durability = r.Byte();
        CheckRange(slot, 1, kBuilders, "builder slot");
        TimeBars[size_t(slot - 1)].reset();
        return PartFinished(id, slot, durability);
    }
    case 10: {
        const uint32_t amount = r.UInt32();
        const int32_t place = r.Byte();
        const int32_t part = r.Byte();
        const uint8_t durability = r.Byte();
        // Place 0 is allowed here, unlike in the other notices: it means the part came from the
        // stock, not from the ship.
        CheckRange(place, 0, kPlaces, "place");
        // The sum is made in 64 bits so that it cannot wrap before the comparison. Money 5900000
        // plus 50000 is stored as 5950000; another 50000 would reach 6000000, so the money then
        // stays as it is.
        if (IsCaptain() && OwnRole() && uint64_t{OwnRole()->Money} + amount < kDiscardMoneyLimit)
            OwnRole()->SetAttribute(60, int64_t{OwnRole()->Money} + amount);
        PartDiscarded(part, durability, place);
        Note("船长已成功丢弃" + PartName(part));
        return;
    }
    case 11: {
        const int32_t place = r.Byte();
        const int32_t part = r.Byte();
        const uint8_t durability = r.Byte();
        CheckRange(place, 1, kPlaces, "place");
        return PartPlaced(place, part, durability);
    }
    case 12:
        if (!IsCaptain()) LeaveShipyardScreen(true);
        return;
    case 13: {
        const uint8_t result = r.Byte();
        // The note must come before leaving, which deletes this object and ShipName with it.
        if (result == 1) Note("恭喜你建造「" + ShipName + "」号，大功告成");
        else Note("建造「" + ShipName + "」号，尚未完成，加油！");
        return LeaveShipyardScreen(true);
    }
    case 40: {
        const int32_t place = r.Byte();
        const uint8_t result = r.Byte();
        CheckRange(place, 1, kPlaces, "place");
        // The part may come off the ship: the place is emptied and the copy made by HoldPlacePart
        // goes to the stock.
        if (result == 1) {
            ClearPlace(place);
            if (HeldFlag) ReturnHeldPart();
        } else if (result == 2) {
            // The held copy stays held; the next placement answer returns it to the stock.
            Note("仓库已满");
        }
        return;
    }
    default: return;
    }
}

// Another player offers to hire this one. Site and hire byte are kept because the answer has to
// send them back; CaptainId becomes the hirer for now, and AnswerHire takes that back unless the
// offer is accepted.
void TMav_BuildShip::AskHire(ClientContext& c, PayloadReader& r) {
    const int32_t hirer = ReadId(r);
    const int32_t part = r.Byte();
    const int32_t price = r.Int32();
    const int32_t site = r.Byte();
    const int32_t hire = r.Byte();
    CheckRange(site, 0, 127, "site");
    CheckRange(hire, 0, 127, "hire byte");
    SiteNumber = site;
    HireByte = hire;
    ByteString name;
    if (!PlayerName(hirer, name)) return;
    CaptainId = hirer;
    // The part id travels as the question's tag and comes back to AnswerHire as its partId.
    c.Questions().AskOkCancel(part,
                              name + "愿意出价 " + std::to_string(price) + "元" + "聘雇你帮他制造" + PartName(part) +
                                  "，你是否答应？",
                              [](bool ok, int32_t tag) {
                                  // The shipyard is looked up again instead of being captured,
                                  // since it may have been freed while the question was open.
                                  if (BuildShip()) BuildShip()->AnswerHire(ok, tag);
                              });
}

// Answers with 1 for accepted, 2 for declined and 3 for willing but short of materials or skill.
// CanBuildPart runs only after a yes, so a refusal shows no note about missing items.
void TMav_BuildShip::AnswerHire(bool ok, int32_t partId) {
    uint8_t answer = 2;
    if (ok) answer = CanBuildPart(partId) ? 1 : 3;
    ByteWriter w;
    w.Int32(CaptainId);
    w.Byte(static_cast<uint8_t>(SiteNumber));
    w.Byte(answer);
    w.Byte(static_cast<uint8_t>(HireByte));
    SendRequest(3, w.Buffer());
    // Cleared after the request is built, which still needs the hirer's id. A captain left here
    // after a refusal would make EnterBuildingScreen skip the value from the command form.
    if (answer != 1) CaptainId = -1;
}

// Tests materials first, then skills, and stops at the first shortage, so the player sees one note
// at a time. Nothing is taken here; ConsumePartMaterials does that when the part is finished.
bool TMav_BuildShip::CanBuildPart(int32_t partId) {
    const int32_t i = FindShipItem(partId);
    // A part missing from the table has no listed needs and counts as buildable; a known part
    // without an own role does not.
    if (i < 0 || OwnRole() == nullptr) return i < 0;
    const ShipItemRecord& rec = ShipItems[size_t(i)];
    for (const ShipItemRecord::Material& m : rec.Materials) {
        if (m.ItemId == 0) continue;
        if (!OwnRole()->CompareItemCount(m.ItemId, 0, m.Count)) {
            Note(ItemRecordOfId(m.ItemId).Name.Str() + "原料不够");
            return false;
        }
    }
    for (const ShipItemRecord::Skill& s : rec.Skills) {
        // Skill numbers start at 1 and index TrainedSkills from 0. 0 marks an unused entry, and
        // numbers above 11 are passed over.
        if (s.Number == 0 || s.Number > 11) continue;
        if (OwnRole()->TrainedSkills[size_t(s.Number - 1)].Level < s.Level) {
            Note(ByteString(LifeSkillNames[s.Number - 1]) + "技能不足");
            return false;
        }
    }
    return true;
}

// Takes one piece per round, trying a free entry first and a linked one only if that fails. A
// count of 0 or less removes nothing, and running out of items is not reported.
void TMav_BuildShip::RemoveCarriedItems(int32_t count, uint16_t item) {
    if (OwnRole() == nullptr) return;
    for (int32_t n = 0; n < count; ++n)
        if (!OwnRole()->RemoveItem(item, 0, 200, entry_state::kFree))
            OwnRole()->RemoveItem(item, 0, 200, entry_state::kLinked);
}

void TMav_BuildShip::PayNewShip(int32_t type) {
    if (type < 1 || type > 6 || OwnRole() == nullptr) return;
    const NewShipRecipe& cost = NewShipRecipes()[size_t(type - 1)];
    // Recipe prices are in units of ten thousand: a Price of 5 costs 50000.
    const uint32_t price = uint32_t{cost.Price} * 10000u;
    // The server accepts only a player who has the money; a local copy below the price
    // stops at 0 instead of wrapping round.
    const uint32_t money = OwnRole()->Money;
    if (money < price) LogError("shipyard: local money " + std::to_string(money) + " below the new ship's price");
    // The comparison guards the unsigned subtraction. With money 30000 and price 50000, the result
    // would otherwise be a huge number instead of 0.
    OwnRole()->SetAttribute(60, money < price ? 0 : int64_t{money - price});
    for (const auto& [item, count] : cost.Materials)
        if (count > 0) RemoveCarriedItems(count, item);
}

// Takes the table's materials for one part out of the own bags. PartFinished calls it only when
// this player was the builder.
void TMav_BuildShip::ConsumePartMaterials(int32_t partId) {
    const int32_t i = FindShipItem(partId);
    if (i < 0) return;
    for (const ShipItemRecord::Material& m : ShipItems[size_t(i)].Materials)
        if (m.ItemId != 0) RemoveCarriedItems(m.Count, m.ItemId);
}

// Opens the screen for one ship. The head of the payload is read and the site checked before any
// field changes, so a bad head leaves the old state alone.
void TMav_BuildShip::EnterBuildingScreen(ClientContext&, PayloadReader& r) {
    const int32_t site = r.Byte();
    const int32_t type = r.Byte();
    const uint8_t n = r.Byte();
    const ByteString name = r.Bytes(n);
    CheckRange(site, 0, 127, "site");
    SiteNumber = site;
    ShipType = type;
    ShipName = name;
    // A hired builder already has the hirer as captain, and so does a player whose new ship was
    // just accepted. Anyone else takes the id from the command form.
    if (CaptainId == -1) CaptainId = TakeCommandTarget();
    // The order matters: LoadScreen wipes all slots, so the places can be marked and filled only
    // after it.
    LoadScreen();
    EnterScreen();
    MarkShipPlaces();
    while (!r.AtEnd()) {
        const int32_t place = r.Byte();
        const int32_t part = r.Byte();
        const uint8_t durability = r.Byte();
        CheckRange(place, 1, kPlaces, "place");
        FillPart(Place(place), part, durability);
    }
    // The cabin is set after the loop, so it wins over an entry for the same place. Its picture
    // key is given directly, as PictureKey would make B099 from the part id.
    ShipSlot& cabin = Place(kCabinPlace);
    cabin.PartId = kCabinPartId;
    cabin.Key = "B070";
    cabin.Shown = 1;
    cabin.Present = 1;
    FirstMiddle = 13;
    FirstLower = 28;
}

// Present says whether this ship type has the place, Number which kind of part fits there. Both
// must outlive any part: ClearPlace and PartPlaced leave them as set here.
void TMav_BuildShip::MarkShipPlaces() {
    for (int32_t p = 1; p <= kPlaces; ++p) {
        Place(p).Present = TypeHasPlace(ShipType, p) ? 1 : 0;
        Place(p).Number = PlaceKind(p);
    }
}

// Fills a slot with a builder and the part in work. An unknown player gets an empty name; a known
// one is cut to 16 bytes.
void TMav_BuildShip::FillBuilder(int32_t slot, int32_t builderId, int32_t partId) {
    ShipSlot& b = Builder(slot);
    b.PartId = static_cast<uint16_t>(partId);
    b.Number = slot;
    b.Name = PartName(partId);
    b.Key = PictureKey(partId);
    b.Shown = 1;
    b.Present = 1;
    BuilderIds[size_t(slot - 1)] = builderId;
    ByteString name;
    b.BuilderName = PlayerName(builderId, name) ? name.substr(0, 16) : ByteString();
    // Remembers the slot the captain works in himself.
    if (builderId == CaptainId) OwnBuilderSlot = slot;
    // Parts 10 to 19 and 60 to 69 use figure P004 throughout. Others start with P003, and Tick
    // changes the figure at stages 2 and 3.
    const int32_t category = partId / 10;
    BuilderFigure[size_t(slot - 1)] = category == 1 || category == 6 ? "P004" : "P003";
}

// Empties slots, stock, timers and selection, but not CaptainId, SiteNumber, ShipType or ShipName.
// EnterBuildingScreen sets those before LoadScreen calls this, so clearing them here would lose
// the ship just entered.
void TMav_BuildShip::ResetRecords() {
    for (ShipSlot& b : builders_) b = ShipSlot{};
    for (ShipSlot& p : places_) p = ShipSlot{};
    for (auto& page : stock_)
        for (ShipSlot& s : page) s = ShipSlot{};
    selectedSlot_.fill(1);
    ProgressTimer.fill(0), AnimationTimer.fill(0), ProgressFrame.fill(0), AnimationFrame.fill(0);
    Held = ShipSlot{};
    HeldFlag = false;
    for (auto& bar : TimeBars) bar.reset();
    BuilderIds.fill(0);
    Selection = 0;
    SelectedBar = 0;
    OwnBuilderSlot = 0;
}

// When this player was the builder, the records are wiped and the screen closes, though the
// shipyard object itself stays. For anyone else only the slot is freed.
void TMav_BuildShip::BuilderLeft(int32_t builderId, int32_t slot) {
    if (builderId == OwnId()) {
        ResetRecords();
        LeaveShipyardScreen(false);
        return;
    }
    Builder(slot) = ShipSlot{};
}

void TMav_BuildShip::PartFinished(int32_t builderId, int32_t slot, uint8_t durability) {
    // Read first, because ResetRecords and the last line both empty the slot that holds the part
    // id.
    const int32_t part = Builder(slot).PartId;
    // A hired builder is done: he pays the materials and leaves, and the part goes into the stock
    // of those who stay.
    if (builderId == OwnId() && !IsCaptain()) {
        ConsumePartMaterials(part);
        ResetRecords();
        LeaveShipyardScreen(false);
        return;
    }
    // Reads the part from the builder's slot, so the slot may be emptied only afterwards.
    StoreFinishedPart(slot, durability);
    // Only the client that built the part gives up its materials; a captain whose part a
    // hired builder made keeps his own bags.
    if (builderId == OwnId()) ConsumePartMaterials(part);
    Builder(slot) = ShipSlot{};
}

// ---------------------------------------------------------------- stock and places

ShipSlot* TMav_BuildShip::PageSelectedPart(int32_t page) {
    // Pages outside 1..kPages give null, so callers can ask for FirstPage + c - 1 without checking
    // it. An empty selected slot gives null too.
    if (page < 1 || page > kPages) return nullptr;
    const int32_t slot = SelectedSlot(page);
    if (slot < 1 || slot > kPageSlots) return nullptr;
    ShipSlot& s = Stock(page, slot);
    return s.PartId != 0 ? &s : nullptr;
}

// A stock entry or a place filled with a part: its kind, name and picture from the table.
void TMav_BuildShip::FillPart(ShipSlot& s, int32_t partId, uint8_t durability) {
    s.PartId = static_cast<uint16_t>(partId);
    s.Durability = durability;
    // In a stock entry Number is the part's kind, which RequestPlacePart matches against the
    // place's kind.
    s.Number = PartKind(partId);
    s.Name = PartName(partId);
    s.Key = PictureKey(partId);
    s.Shown = 1;
    s.Present = 1;
}

void TMav_BuildShip::FillStock(int32_t page, int32_t slot, int32_t partId, uint8_t durability) {
    FillPart(Stock(page, slot), partId, durability);
}

namespace {

// The text a stock entry sorts by, "<part>#<durability>" (at most "255#255"), packed
// into a number whose order is the texts' order: its characters from the top byte down,
// the bytes after the text zero (below every character, so a text sorts before the
// longer ones it begins).
uint64_t StockSortKey(uint8_t part, uint8_t durability) {
    // Part 5 with durability 12 is the text 5#12 and packs to 0x3523313200000000.
    uint64_t key = 0;
    // The longest text has seven characters, written at shifts 56 down to 8, so the shift never
    // goes below 0.
    int shift = 56;
    const auto put = [&](uint8_t c) {
        key |= uint64_t{c} << shift;
        shift -= 8;
    };
    // Writes the number without leading zeros but keeps inner ones: 105 gives 1, 0, 5 and 7 gives
    // just 7.
    const auto number = [&](uint8_t v) {
        if (v >= 100) put(static_cast<uint8_t>('0' + v / 100));
        if (v >= 10) put(static_cast<uint8_t>('0' + v / 10 % 10));
        put(static_cast<uint8_t>('0' + v % 10));
    };
    number(part);
    put('#');
    number(durability);
    return key;
}

}  // namespace

// Replaces the whole stock with the part and durability pairs of the notice, one page for each run
// of parts with the same tens.
void TMav_BuildShip::SetStock(PayloadReader& r) {
    struct Entry {
        uint64_t key;
        uint32_t order;  // the server's order, for entries of one text
        uint8_t part, durability;
    };
    std::vector<Entry> entries;
    entries.reserve(r.Remaining() / 2);
    while (!r.AtEnd()) {
        const uint8_t part = r.Byte();
        const uint8_t durability = r.Byte();
        entries.push_back({StockSortKey(part, durability), static_cast<uint32_t>(entries.size()), part, durability});
    }
    // The server's order is kept only as far as the texts sort: "105#9" before "20#1".
    // Each entry placed takes a place of its own and the first that finds none ends the
    // list with a range error, so no more than the stock's places and one more are ever
    // reached: only those are put in order.
    const size_t reached = std::min(entries.size(), static_cast<size_t>(kPages) * kPageSlots + 1);
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(reached), entries.end(),
                      [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
    entries.resize(reached);
    for (auto& page : stock_)
        for (ShipSlot& s : page) s = ShipSlot{};
    int32_t page = 0, slot = 0, category = -1;
    for (const Entry& e : entries) {
        const int32_t part = e.part;
        // A new page starts whenever the tens change from one entry to the next. As the order is
        // that of texts, parts 10, 100 and 11 follow each other and open pages 1, 2 and 3.
        if (page == 0 || part / 10 != category) {
            ++page;
            slot = 1;
            CheckRange(page, 1, kPages, "stock page");
            SelectedSlot(page) = 1;
        } else {
            ++slot;
            // A run longer than a page ends in an error; the entries placed before it stay in the
            // stock.
            CheckRange(slot, 1, kPageSlots, "stock slot");
        }
        category = part / 10;
        FillStock(page, slot, part, e.durability);
    }
    LoadStockBar();
}

void TMav_BuildShip::LoadStockBar() {
    FirstPage = 1;
    LoadBarPictures(FirstPage);
}

// Drops the bar selection when the page shown in the selected square has no part. Pictures are
// fetched later, when Draw asks Picture for them.
void TMav_BuildShip::LoadBarPictures(int32_t firstPage) {
    for (int32_t c = 1; c <= 7; ++c)
        if (PageSelectedPart(firstPage + c - 1) == nullptr && SelectedBar == c) SelectedBar = 0;
}

// Expects a page in 1..kPages. Gives the lowest free slot, or -1 when the page is full.
int32_t TMav_BuildShip::FreeStockSlot(int32_t page) const {
    for (int32_t s = 1; s <= kPageSlots; ++s)
        if (stock_[size_t(page - 1)][size_t(s - 1)].PartId == 0) return s;
    return -1;
}

int32_t TMav_BuildShip::StockCount() const {
    int32_t n = 0;
    for (const auto& page : stock_)
        for (const ShipSlot& s : page) n += s.PartId != 0 ? 1 : 0;
    return n;
}

// Takes the first entry with the same part and durability; equal entries are interchangeable, so
// it does not matter which one is found. Page and slot are left untouched when nothing matches.
bool TMav_BuildShip::FindStockPart(int32_t partId, uint8_t durability, int32_t& page, int32_t& slot) const {
    for (int32_t p = 1; p <= kPages; ++p)
        for (int32_t s = 1; s <= kPageSlots; ++s) {
            const ShipSlot& e = stock_[size_t(p - 1)][size_t(s - 1)];
            if (e.PartId != 0 && e.PartId == partId && e.Durability == durability) {
                page = p, slot = s;
                return true;
            }
        }
    return false;
}

// Puts the part on the page of its category, else in slot 1 of the first empty page;
// false when there is no room. A part coming back from the ship (`returned`) into a slot
// past the first shows the panel's arrows; a finished part leaves them as they are.
bool TMav_BuildShip::StorePart(int32_t partId, uint8_t durability, bool returned) {
    const int32_t category = partId / 10;
    int32_t page = -1, slot = -1;
    for (int32_t p = 1; p <= kPages && page < 0; ++p) {
        // Slot 1 speaks for the whole page: RemoveStockPart closes gaps, so a page with any part
        // has one there. A full page is skipped and the search goes on to a later page of the
        // category.
        const ShipSlot& first = Stock(p, 1);
        if (first.PartId == 0 || first.PartId / 10 != category) continue;
        const int32_t free = FreeStockSlot(p);
        if (free < 0) continue;
        page = p, slot = free;
    }
    for (int32_t p = 1; p <= kPages && page < 0; ++p)
        if (Stock(p, 1).PartId == 0) page = p, slot = 1;
    // The total is limited as well as the pages, so a free slot alone is not enough. Nothing has
    // been changed up to here.
    if (page < 0 || StockCount() >= kStockLimit) return false;
    FillStock(page, slot, partId, durability);
    SelectedSlot(page) = static_cast<uint8_t>(slot);
    // Moves the seven-square bar just far enough to show the page. With FirstPage 1 and page 9,
    // FirstPage becomes 3 and square 7 is selected.
    if (page < FirstPage) FirstPage = page;
    if (page > FirstPage + 6) FirstPage = page - 6;
    SelectedBar = page - FirstPage + 1;
    PanelPartNumber = slot;
    if (returned && slot >= 2) PanelArrowsShown = true;
    LoadBarPictures(FirstPage);
    return true;
}

void TMav_BuildShip::StoreFinishedPart(int32_t builderSlot, uint8_t durability) {
    const int32_t part = Builder(builderSlot).PartId;
    if (part != 0) StorePart(part, durability, false);
}

// The flag goes down first, so the same held part is not put back twice.
void TMav_BuildShip::ReturnHeldPart() {
    HeldFlag = false;
    StorePart(Held.PartId, Held.Durability, true);
}

// Closes the gap by moving the later entries down one and emptying the last slot. Removing slot 2
// of 4 moves 3 and 4 to 2 and 3, and the selection goes to slot 1. An emptied page keeps its
// number until StorePart fills it again.
void TMav_BuildShip::RemoveStockPart(int32_t page, int32_t slot) {
    auto& p = stock_[size_t(page - 1)];
    // Slot counts from 1, so begin() + slot is already the entry after the removed one; for the
    // last slot nothing moves.
    std::move(p.begin() + slot, p.end(), p.begin() + slot - 1);
    p.back() = ShipSlot{};
    SelectedSlot(page) = static_cast<uint8_t>(std::max(1, slot - 1));
    PanelPartNumber = SelectedSlot(page);
    if (p[0].PartId == 0 && SelectedBar == page - FirstPage + 1) SelectedBar = 0;
    LoadBarPictures(FirstPage);
}

// Present and Number stay, so the place is still drawn as an empty square and can take another
// part of its kind.
void TMav_BuildShip::ClearPlace(int32_t place) {
    ShipSlot& p = Place(place);
    p.PartId = 0, p.Durability = 0, p.Name.clear(), p.Key.clear(), p.Shown = 0;
}

// Place 0 means a stock part, found by its values because the notice names no slot. If no entry
// matches, the stock stays as it is.
void TMav_BuildShip::PartDiscarded(int32_t partId, uint8_t durability, int32_t place) {
    if (place != 0) return ClearPlace(place);
    int32_t page = 0, slot = 0;
    if (FindStockPart(partId, durability, page, slot)) RemoveStockPart(page, slot);
}

// Keeps a copy while a request is out; the place keeps its part until the answer comes.
void TMav_BuildShip::HoldPlacePart(int32_t place) {
    Held = Place(place);
    HeldFlag = true;
}

// Asks the server to put the page's selected part into a place. Stock and place do not change
// here; PartPlaced does that when notice 11 arrives.
void TMav_BuildShip::RequestPlacePart(int32_t page, int32_t place) {
    ShipSlot* part = PageSelectedPart(page);
    if (part == nullptr) return;
    if (part->Number != Place(place).Number) {
        Note("装错位置");
        Selection = 0;
        return;
    }
    // An occupied place means a swap: the old part is copied now, and PartPlaced returns it to the
    // stock.
    if (Place(place).PartId != 0) HoldPlacePart(place);
    ByteWriter w;
    w.Byte(static_cast<uint8_t>(SiteNumber));
    w.Byte(static_cast<uint8_t>(place));
    w.Byte(static_cast<uint8_t>(part->PartId & 0xFF));
    w.Byte(part->Durability);
    SendRequest(6, w.Buffer());
}

// The middle row shows five places of 13..27, so the last window starts at 23.
void TMav_BuildShip::ShowMiddleRowFrom(int32_t first) { FirstMiddle = std::clamp(first, 13, 23); }
// The lower row shows four places, so a window starting at 39 ends at 42.
void TMav_BuildShip::ShowLowerRowFrom(int32_t first) { FirstLower = std::clamp(first, 28, 39); }

void TMav_BuildShip::PartPlaced(int32_t place, int32_t partId, uint8_t durability) {
    int32_t page = 0, slot = 0;
    // The new part leaves the stock before the old one comes back. The other way round, a full
    // stock would have no room for the returned part.
    if (FindStockPart(partId, durability, page, slot)) RemoveStockPart(page, slot);
    if (HeldFlag) ReturnHeldPart();
    ShipSlot& p = Place(place);
    // Number and Present are not written, so the place keeps the kind and presence given by
    // MarkShipPlaces.
    p.PartId = static_cast<uint16_t>(partId);
    p.Durability = durability;
    p.Name = PartName(partId);
    p.Key = PictureKey(partId);
    p.Shown = 1;
    // Bring the place into its row's window.
    if (place >= 13 && place <= 27) {
        // With FirstMiddle 13 the window ends at 17. Place 20 makes the row start at 20, while
        // place 25 gives a start of 23, so that 27 stays the last one shown.
        if (place < FirstMiddle || (place > FirstMiddle + 4 && place < 24)) ShowMiddleRowFrom(place);
        else if (place > FirstMiddle + 4) ShowMiddleRowFrom(23);
    } else if (place >= 28) {
        if (place < FirstLower || (place > FirstLower + 3 && place < 40)) ShowLowerRowFrom(place);
        else if (place > FirstLower + 3) ShowLowerRowFrom(39);
    }
    Selection = 0;
}

// ---------------------------------------------------------------- the screen

int32_t TMav_BuildShip::HitBuilder(int32_t x, int32_t y) {
    for (int32_t i = 1; i <= 4; ++i)
        if (kBuilderRects[size_t(i - 1)].Contains(x, y)) return i;
    return -1;
}

int32_t TMav_BuildShip::HitBar(int32_t x, int32_t y) {
    for (int32_t i = 1; i <= 7; ++i)
        if (BarRect(i).Contains(x, y)) return i;
    return -1;
}

// The result is a screen rect, not a place; PlaceOfRect has to turn it into one, as the rows
// scroll.
int32_t TMav_BuildShip::HitPlaceRect(int32_t x, int32_t y) {
    for (int32_t i = 1; i <= 21; ++i)
        if (PlaceRect(i).Contains(x, y)) return i;
    return -1;
}

bool TMav_BuildShip::InDiscardArea(int32_t x, int32_t y) { return x >= 716 && x < 748 && y >= 540 && y < 584; }

// With FirstMiddle 20, rect 15 shows place 20 + 15 - 13 = 22. The result changes with the row
// windows, so it must be worked out when it is used.
int32_t TMav_BuildShip::PlaceOfRect(int32_t rect) const {
    if (rect <= 12) return rect;
    if (rect <= 17) return FirstMiddle + rect - 13;
    return FirstLower + rect - 18;
}

// Emptying the picture store also forgets failed lookups, so they are tried again with the newly
// opened archive. If the archive is missing or broken, the screen still counts as loaded and
// simply lacks pictures.
void TMav_BuildShip::LoadScreen() {
    pictures_.clear();
    archive_.reset();
    const auto path = DataPath("pic\\MavBoat.mrg");
    if (path && platform::FileExists(*path)) {
        try {
            archive_ = std::make_unique<Tqo_MrgFile>("pic\\MavBoat.mrg");
        } catch (const std::exception& e) {
            LogError(std::string("shipyard: ") + e.what());
        }
    }
    ResetRecords();
    ScreenLoaded = true;
}

// Pictures are loaded on first use and then kept. A failure is kept too, as null, so a missing
// picture is not searched for and logged on every frame. The pointer holds until LoadScreen
// empties the store or the shipyard is deleted.
const Tqo_Mem8bit* TMav_BuildShip::Picture(const ByteString& key) {
    if (key.empty()) return nullptr;
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        auto pic = std::make_unique<Tqo_Mem8bit>();
        bool loaded = false;
        if (archive_) {
            try {
                if (const int32_t entry = archive_->FindEntry(key); entry >= 0) {
                    pic->LoadFromArchive(*archive_, entry);
                    loaded = pic->Width() > 0;
                }
            } catch (const std::exception& e) {
                LogError("shipyard: picture " + key + ": " + e.what());
            }
        }
        it = pictures_.emplace(key, loaded ? std::move(pic) : nullptr).first;
    }
    return it->second.get();
}

// Shows both rows and the stock bar from their start and swaps the control bar for the stock
// window. LeaveShipyardScreen is the counterpart.
void TMav_BuildShip::EnterScreen() {
    FirstMiddle = 13, FirstLower = 28, FirstPage = 1;
    SetSceneMode(kShipyardSceneMode);
    ShowControlBar(false);
    OpenBuildStock();
}

void TMav_BuildShip::DrawPart(Tqo_PlainPic& target, const ShipSlot& part, int32_t x, int32_t y) {
    const Tqo_Mem8bit* pic = Picture(part.Key);
    if (pic == nullptr) return;
    if (part.PartId >= 100) return target.Blit(x, y, *pic, 0);
    // Part pictures hold the building stages side by side, 52 pixels each. Columns 104 to 156 are
    // the third stage, the finished part.
    target.BlitRect(x, y, *pic, TRect{104, 0, 156, 52}, 0);
}

// Later pictures cover earlier ones, so the order window comes last. A picture that cannot be
// loaded is left out.
void TMav_BuildShip::Draw(Tqo_PlainPic& target) {
    if (!ScreenLoaded) return;
    if (const Tqo_Mem8bit* bg = Picture("bsea001")) target.Blit(0, 0, *bg, 0);
    if (const Tqo_Mem8bit* plate = Picture("bname")) target.Blit(32, 12, *plate, 1);
    for (int32_t i = 1; i <= kBuilders; ++i) {
        const ShipSlot& b = Builder(i);
        const int32_t f = ProgressFrame[size_t(i - 1)];
        // Stage 0 means Tick has not started this slot yet; it would also give a negative source
        // column below.
        if (b.PartId == 0 || f < 1) continue;
        const Rect60 r = kBuilderRects[size_t(i - 1)];
        // Stage 2 takes columns 52 to 104 of the part's picture.
        if (const Tqo_Mem8bit* part = Picture(b.Key)) target.BlitRect(r.left + 5, r.top + 5, *part, TRect{(f - 1) * 52, 0, f * 52, 52}, 0);
        const int32_t a = AnimationFrame[size_t(i - 1)];
        // The figure's frames lie one below the other, 50 pixels high: frame 3 takes rows 150 to
        // 200.
        if (const Tqo_Mem8bit* fig = Picture(BuilderFigure[size_t(i - 1)]))
            target.BlitRect(r.left + 13, r.top + 17, *fig, TRect{0, a * 50, 50, a * 50 + 50}, 1);
    }
    const Tqo_Mem8bit* empty = Picture("Empty");
    for (int32_t rect = 1; rect <= 21; ++rect) {
        const int32_t place = PlaceOfRect(rect);
        if (place < 1 || place > kPlaces) continue;
        const ShipSlot& p = Place(place);
        const Rect60 r = PlaceRect(rect);
        if (p.Present != 0 && empty) target.Blit(r.left, r.top, *empty, 0);
        if (p.PartId != 0) DrawPart(target, p, r.left + 5, r.top + 5);
    }
    for (int32_t c = 1; c <= 7; ++c)
        if (const ShipSlot* part = PageSelectedPart(FirstPage + c - 1)) {
            const Rect60 r = BarRect(c);
            DrawPart(target, *part, r.left + 5, r.top + 5);
        }
    if (OrderWindowOpen) {
        if (const Tqo_Mem8bit* order = Picture("bcomp1")) target.Blit(200, 25, *order, 1);
        if (const Tqo_Mem8bit* part = Picture(OrderPictureKey)) target.Blit(385, 90, *part, 0);
    }
}

// Time bars run first, so a bar that fills up is handled before the stages advance. Slots without
// a part are skipped.
void TMav_BuildShip::Tick(uint32_t now) {
    if (!ScreenLoaded) return;
    RunTimeBars(now);
    for (size_t i = 0; i < size_t(kBuilders); ++i) {
        if (builders_[i].PartId == 0) continue;
        if (now - ProgressTimer[i] > kStageMs) {
            // The stage stops at 3 and holds there until the slot is reset, whatever the time bar
            // says.
            ProgressFrame[i] = static_cast<uint8_t>(std::min(3, ProgressFrame[i] + 1));
            const int32_t category = builders_[i].PartId / 10;
            if (category != 1 && category != 6) {
                if (ProgressFrame[i] == 2) BuilderFigure[i] = "P001";
                if (ProgressFrame[i] == 3) BuilderFigure[i] = "P002";
            }
            ProgressTimer[i] = now;
        }
        if (now - AnimationTimer[i] > kAnimationMs) {
            // The figure loops through eight frames, 0 to 7.
            AnimationFrame[i] = static_cast<uint8_t>(AnimationFrame[i] >= 7 ? 0 : AnimationFrame[i] + 1);
            AnimationTimer[i] = now;
        }
    }
}

// Reports full time bars to the server. The captain reports once and drops the bar at once; a
// hired builder keeps it, and so keeps reporting, until a notice removes it.
void TMav_BuildShip::RunTimeBars(uint32_t now) {
    for (size_t i = 0; i < size_t(kBuilders); ++i) {
        if (!TimeBars[i]) continue;
        TimeBars[i]->Advance(now);
        if (TimeBars[i]->Finished == 0) continue;
        ByteWriter w;
        w.Byte(static_cast<uint8_t>(SiteNumber));
        w.Byte(static_cast<uint8_t>(i + 1));
        if (!IsCaptain() && BuilderIds[i] == OwnId()) {
            // The builder reports the full bar once, and again only when no answer
            // (186/8 or 9, which frees the bar) came within five seconds: repeating it
            // every frame would send fifty requests a second while the answer is on its way.
            if (StockReported[i] && now - StockReportTime[i] < kStockResendMs) continue;
            StockReported[i] = true;
            StockReportTime[i] = now;
            SendRequest(4, w.Buffer());
            continue;
        }
        if (IsCaptain()) SendRequest(4, w.Buffer());
        AnimationFrame[i] = 0, ProgressFrame[i] = 0, ProgressTimer[i] = 0;
        if (OwnBuilderSlot == int32_t(i + 1)) OwnBuilderSlot = 0;
        TimeBars[i].reset();
    }
}

// Asks the server to end the building; the screen closes when notice 13 arrives, not here.
void TMav_BuildShip::EndClicked() {
    if (OrderWindowOpen || !IsCaptain()) return;
    SendRequest(7, ByteString(1, static_cast<char>(SiteNumber)));
}

// Opens the order window after checking the stock, since a finished part would need a slot. While
// OrderWindowOpen is set, the mouse handlers ignore clicks on the screen behind it.
void TMav_BuildShip::OpenPartOrder() {
    if (!StockHasRoom()) return Note("仓库已满，无法建造");
    if (OrderWindowOpen || DoShipItem()) return;
    OrderWindowOpen = true;
    // An empty key makes Picture return null, so no part is drawn until LoadOrderPicture sets one.
    OrderPictureKey.clear();
    OpenDoShipItem();
}

// Part 7 gives m007. Masking to 0..255 keeps the number at three digits, which fit the buffer.
void TMav_BuildShip::LoadOrderPicture(int32_t partId) {
    char key[8];
    std::snprintf(key, sizeof key, "m%03d", partId & 0xFF);
    OrderPictureKey = key;
}

// A slot outside 1..4 is pulled to the nearest one, so the table is never read out of bounds.
std::pair<int32_t, int32_t> TMav_BuildShip::BuilderOrigin(int32_t slot) {
    const Rect60 r = kBuilderRects[size_t(std::clamp(slot, 1, 4) - 1)];
    return {r.left, r.top};
}

std::pair<int32_t, int32_t> TMav_BuildShip::BarOrigin(int32_t slot) {
    const Rect60 r = BarRect(slot);
    return {r.left, r.top};
}

std::pair<int32_t, int32_t> TMav_BuildShip::PlaceRectOrigin(int32_t rect) {
    const Rect60 r = PlaceRect(std::clamp(rect, 1, 21));
    return {r.left, r.top};
}

// A click on a free builder square orders a part, which is for the captain alone. Any other click
// may pick up a part.
void TMav_BuildShip::MouseDown(int32_t x, int32_t y) {
    if (OrderWindowOpen) return;
    const int32_t b = HitBuilder(x, y);
    if (b > 0 && Builder(b).PartId == 0) {
        if (!IsCaptain()) return Note("你不是船长，无法使用");
        return OpenPartOrder();
    }
    PickUp(x, y);
}

// Starts a drag by setting Selection: 1 to 7 for a stock bar square, 100 + rect for a part on the
// ship, so rect 5 gives 105. MouseUp tells the two sources apart by this value.
void TMav_BuildShip::PickUp(int32_t x, int32_t y) {
    if (OrderWindowOpen) return;
    const int32_t c = HitBar(x, y);
    if (c > 0 && PageSelectedPart(FirstPage + c - 1) != nullptr) {
        if (!IsCaptain()) return Note("你不是船长，无法使用");
        Selection = c;
        // Choosing another square makes the panel show that page's selected slot; clicking the
        // same square again leaves the panel alone.
        if (c != SelectedBar) {
            PanelArrowsShown = true;
            PanelPartNumber = SelectedSlot(FirstPage + c - 1);
        }
        SelectedBar = c;
        return;
    }
    const int32_t r = HitPlaceRect(x, y);
    if (r < 1 || r == 7 || r == 8 || r == 13) return;
    if (!IsCaptain()) return Note("你不是船长，无法使用");
    const int32_t place = PlaceOfRect(r);
    if (place >= 1 && place <= kPlaces && Place(place).PartId != 0) Selection = 100 + r;
}

// Ends the drag: ship to stock bar takes a part off, stock bar to ship places it, and either
// source to the discard area throws it away.
void TMav_BuildShip::MouseUp(int32_t x, int32_t y) {
    if (!IsCaptain() || Selection == 0 || OrderWindowOpen) return;
    const int32_t sel = Selection;
    // Cleared before the target is known, so a release over nothing drops the part.
    Selection = 0;
    const int32_t bar = HitBar(x, y);
    if (bar > 0 && sel > 100) {
        const int32_t place = PlaceOfRect(sel - 100);
        // The copy is needed because notice 40 empties the place before the part goes to the
        // stock.
        HoldPlacePart(place);
        ByteWriter w;
        w.Byte(static_cast<uint8_t>(SiteNumber));
        w.Byte(static_cast<uint8_t>(place));
        return SendRequest(20, w.Buffer());
    }
    const int32_t r = HitPlaceRect(x, y);
    if (r > 0 && r != 7 && r != 8 && sel >= 1 && sel <= 7) {
        // With the row at its start this rect shows place 13, which takes no part by mouse.
        if (r == 13 && FirstMiddle == 13) return;
        const int32_t place = PlaceOfRect(r);
        if (place < 1 || place > kPlaces || Place(place).Present == 0) return;
        // The selection stays until the answer.
        Selection = sel;
        return RequestPlacePart(FirstPage + sel - 1, place);
    }
    if (InDiscardArea(x, y)) {
        const ShipSlot* part = nullptr;
        // 0 tells the server the part comes from the stock; notice 10 uses the same meaning when
        // it reports the discard.
        int32_t place = 0;
        if (sel >= 1 && sel <= 7) {
            part = PageSelectedPart(FirstPage + sel - 1);
        } else if (sel > 100) {
            place = PlaceOfRect(sel - 100);
            if (place >= 1 && place <= kPlaces) part = &Place(place);
        }
        if (part == nullptr || part->PartId == 0) return;
        ByteWriter w;
        w.Byte(static_cast<uint8_t>(SiteNumber));
        w.Byte(static_cast<uint8_t>(place));
        w.Byte(static_cast<uint8_t>(part->PartId & 0xFF));
        w.Byte(part->Durability);
        SendRequest(5, w.Buffer());
    }
}

}  // namespace qc
