/*
 * Runs the rearranging of a headquarters, from the request to the server through the toolbox and
 * mouse editing to the layout that is sent back. A grant opens the toolbox and fills the engine's
 * working set; mouse handlers only record presses and positions, and the per-frame step turns them
 * into placed, removed or carried pieces according to the toolbox mode. Finishing sends the
 * working set, while cancelling rebuilds from the slot. Around that sit the saved war-zone
 * layouts, the set-up of headquarters maps, clicks on structures, and the cabinet and store
 * windows. Windows and editing state live in one shared instance reached through
 * reference-returning accessors.
 */
#include "features/housing/rud_zonework.h"

#include <algorithm>

#include "base/byte_io.h"
#include "base/gbk_cut.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/hq_toggle_flag.h"
#include "engine/archive/data_root.h"
#include "engine/texts/game_texts.h"
#include "features/housing/headquarters_handlers.h"
#include "features/housing/rud_layout_rules.h"
#include "features/housing/uvo_kdraw.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "scene/vy_scene.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/b_combobox.h"
#include "ui/menu_handler.h"
#include "ui/picture_button.h"
#include "ui/qo_cursor.h"
#include "windows/qo_closebutton.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {

constexpr const char* kAltarFile = "prlfile\\Altar.dat";
constexpr const char* kClearedName = "清除总坛布置";
constexpr int32_t kViewSceneMode = 6, kEditSceneMode = 7;

void ZoneNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Flattens zone and place into the row-major order the file also uses: zone 2, place 3 gives 2 *
// 10 + 3 = 23. Out-of-range values are clamped to the nearest valid one, so an index never leaves
// the array, but a zone of -1 would quietly address zone 0. Callers that must tell "no zone" apart
// have to test for it first.
size_t AltarIndex(int32_t zone, int32_t place) {
    zone = std::clamp(zone, 0, AltarLayouts::kZones - 1);
    place = std::clamp(place, 0, AltarLayouts::kPlaces - 1);
    return size_t(zone) * AltarLayouts::kPlaces + size_t(place);
}

void ZoneSetSceneMode(int32_t mode) {
    if (SceneCtrl()) SceneCtrl()->SceneMode = mode;
}

// The player's own avatar decides the map when it exists; the scene controller's map is the
// fallback, and 0 means that neither is there. 0 fails every headquarters range test.
int32_t ZoneOwnMap() {
    if (ManManager() != nullptr && ManManager()->OwnAvatar() != nullptr) return ManManager()->OwnAvatar()->MapId;
    return SceneCtrl() ? SceneCtrl()->CurrentMapId : 0;
}

// The accessors below hand out references to these members, so callers both read and assign the
// window pointers through them. A null pointer means the window is not open.
struct FeaturesHousingZoneWorkInstances {
    TRud_ZoneWorkForm* Form = nullptr;
    TRud_BoxSelectMenu* BoxMenu = nullptr;
    TRud_ZoneStoreForm* StoreForm = nullptr;
    HeadquartersEditState Editing;
};

bool ChoosingSavedLayout() { return ChooseForm() != nullptr && ChooseForm()->Visible; }

// The toolbox goes at the end of the tick; the editing state ends with it.
void EndZoneWork() {
    // Assigning a fresh state drops Active, Pressed and Released together, so a button still held
    // when the editing ends cannot act on the next editing session.
    HeadquartersEditState& e = Instance<FeaturesHousingZoneWorkInstances>().Editing;
    e = HeadquartersEditState{};
    TRud_ZoneWorkForm*& form = Instance<FeaturesHousingZoneWorkInstances>().Form;
    // The modal hold is released while the form pointer is still valid, before the form is handed
    // over for closing.
    if (form != nullptr && MenuHandler() != nullptr) MenuHandler()->SetModal(false, form);
    CloseAndFreeLater(form);
}

}  // namespace

TRud_ZoneStoreForm*& ZoneStoreForm() { return Instance<FeaturesHousingZoneWorkInstances>().StoreForm; }
TRud_BoxSelectMenu*& BoxSelectMenu() { return Instance<FeaturesHousingZoneWorkInstances>().BoxMenu; }
TRud_ZoneWorkForm*& ZoneWorkForm() { return Instance<FeaturesHousingZoneWorkInstances>().Form; }
HeadquartersEditState& HeadquartersEditing() { return Instance<FeaturesHousingZoneWorkInstances>().Editing; }

// ---- saved layouts ----------------------------------------------------------------------

void AltarLayouts::Reset() {
    for (Place& p : places_) {
        p.Name = kClearedName;
        p.Entries.clear();
    }
}

// The layout is two consecutive blocks: 90 name slots of 33 bytes (2,970 bytes), then 90 entry
// blocks of 9,000 bytes, 812,970 bytes in all. For place 23 the name starts at 23 * 33 = 759 and
// its entries at 2,970 + 23 * 9,000 = 209,970. Resetting first means that a rejected file leaves
// the defaults and not a mix of old and new places.
bool AltarLayouts::Parse(std::string_view bytes) {
    Reset();
    // This exact size test is what allows the fixed offsets below to be read without further
    // bounds checks.
    if (bytes.size() != kFileBytes) return false;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t i = 0; i < places_.size(); ++i) {
        const uint8_t* name = b + i * (1 + kNameBytes);
        // The name is stored as a length byte followed by 32 bytes. A length above 32 is capped,
        // so that a damaged byte cannot pull the next slot into the name.
        const size_t length = std::min<size_t>(name[0], kNameBytes);
        places_[i].Name = ByteString(reinterpret_cast<const char*>(name + 1), length);
        const uint8_t* layout = b + places_.size() * (1 + kNameBytes) + i * kEntries * 6;
        for (int32_t e = 0; e < kEntries; ++e) {
            const Entry entry{LoadLEInt16(layout + e * 6), LoadLEInt16(layout + e * 6 + 2), LoadLEInt16(layout + e * 6 + 4)};
            // Kind 0 is the end mark, so nothing after it is read. A block with all 1,500 entries
            // in use has no mark, and the loop bound ends it instead.
            if (entry.Kind == 0) break;
            places_[i].Entries.push_back(entry);
        }
    }
    return true;
}

std::string AltarLayouts::Serialize() const {
    // The zero fill does real work: it pads the names, and it leaves kind 0 behind the last entry
    // written, which is the end mark Parse looks for.
    std::string out(kFileBytes, '\0');
    auto* b = reinterpret_cast<uint8_t*>(out.data());
    for (size_t i = 0; i < places_.size(); ++i) {
        uint8_t* name = b + i * (1 + kNameBytes);
        const size_t length = std::min<size_t>(places_[i].Name.size(), kNameBytes);
        name[0] = static_cast<uint8_t>(length);
        std::copy_n(places_[i].Name.data(), length, name + 1);
        uint8_t* layout = b + places_.size() * (1 + kNameBytes) + i * kEntries * 6;
        // Entries past the 1,500th are left out, because they would run into the next place's
        // block. An entry of kind 0 in the middle of the list would be written, but Parse would
        // stop there and drop the rest.
        const size_t used = std::min<size_t>(places_[i].Entries.size(), kEntries);
        for (size_t e = 0; e < used; ++e) {
            const Entry& entry = places_[i].Entries[e];
            StoreLE16(layout + e * 6, static_cast<uint16_t>(entry.Kind));
            StoreLE16(layout + e * 6 + 2, static_cast<uint16_t>(entry.X));
            StoreLE16(layout + e * 6 + 4, static_cast<uint16_t>(entry.Y));
        }
    }
    return out;
}

void AltarLayouts::Load() {
    const auto path = DataPath(kAltarFile);
    const std::optional<std::string> bytes = path ? platform::ReadWholeFile(*path) : std::nullopt;
    // No path, an unreadable file and a file of the wrong size all end in the same state, the
    // default names with empty layouts, so callers need no error path.
    if (!bytes || !Parse(*bytes)) Reset();
}

bool AltarLayouts::Save() const {
    const auto path = DataPath(kAltarFile);
    if (!path) return false;
    (void)platform::CreateDirs(path->parent_path());
    // The result of creating the directory is ignored because the write itself reports whether the
    // file could be stored.
    return platform::WriteFileReplacing(*path, Serialize());
}

AltarLayouts::Place& AltarLayouts::At(int32_t zone, int32_t place) { return places_[AltarIndex(zone, place)]; }
const AltarLayouts::Place& AltarLayouts::At(int32_t zone, int32_t place) const {
    return places_[AltarIndex(zone, place)];
}

ByteString AltarLayouts::ShownName(int32_t zone, int32_t place) const {
    const ByteString& stored = At(zone, place).Name;
    return IsSimplifiedChinese(false) ? ConvertBig5ToGb(stored) : stored;
}

void AltarLayouts::SetName(int32_t zone, int32_t place, const ByteString& typed) {
    // The cut comes before the conversion because CutGbk looks for character boundaries in GBK
    // text, which the converted name may no longer be.
    const ByteString cut = CutGbk(typed, kNameBytes);
    At(zone, place).Name = ConvertGbToBig5(cut, IsSimplifiedChinese(false));
}

int32_t AltarZoneOfMap(int32_t map) { return map >= 9606 && map <= 9613 ? map - 9606 : -1; }

const char* WarZoneName(int32_t map) {
    // The names are indexed by zone, so their order in the text table has to follow the maps from
    // 9606 upwards.
    static const auto kNames = TextPointers(FortressShortNames);
    const int32_t zone = AltarZoneOfMap(map);
    return zone >= 0 ? kNames[zone] : "";
}

// ---- the layout sent ----------------------------------------------------------------------

std::vector<std::array<uint8_t, 3>> HeadquartersLayoutToSend(TLayoutEngine& engine) {
    const bool warZone = AltarZoneOfMap(engine.CurrentMap()) >= 0;
    std::vector<std::array<uint8_t, 3>> out;
    for (const PieceRecord& r : engine.Working().Records) {
        if (r.Kind <= 0 || IsBeastStructure(r.Kind)) continue;
        if (r.Kind == 42 && (r.X == 90 || warZone)) continue;
        if (warZone && r.Kind >= 105 && r.Kind <= 154) continue;
        out.push_back({static_cast<uint8_t>(r.Kind), static_cast<uint8_t>(r.X), static_cast<uint8_t>(r.Y)});
    }
    return out;
}

void SendHeadquartersLayout(TLayoutEngine& engine) {
    // The triples are packed without separators, three bytes per piece: two pieces make a six-byte
    // body, and a layout with no pieces sends an empty one.
    std::string triples;
    for (const auto& t : HeadquartersLayoutToSend(engine)) triples.append(reinterpret_cast<const char*>(t.data()), 3);
    if (MsgSender() != nullptr) SendHeadquartersRequest(*MsgSender(), 5, engine.CurrentMap(), triples);
}

// Replaces the place's old entries completely, names it and writes the whole file at once. The
// entries pass through the same filter as a sent layout.
void SaveWorkingLayout(AltarLayouts& file, int32_t zone, int32_t place, TLayoutEngine& engine, const ByteString& typed) {
    AltarLayouts::Place& p = file.At(zone, place);
    p.Entries.clear();
    for (const auto& t : HeadquartersLayoutToSend(engine)) p.Entries.push_back({t[0], t[1], t[2]});
    file.SetName(zone, place, typed);
    file.Save();
}

// Answers whether a saved layout is affordable as if the present pieces were first taken back into
// stock. With a stock of 3, two pieces standing and six saved, the group ends at 3 + 2 - 6 = -1,
// one piece short. The result is indexed like engine.Groups, and kinds that belong to no group do
// not count.
std::vector<int32_t> SavedLayoutBalance(TLayoutEngine& engine, const AltarLayouts::Place& saved) {
    std::vector<int32_t> balance;
    for (const LayoutGroup& g : engine.Groups) balance.push_back(g.Stock);
    for (const PieceRecord& r : engine.Working().Records) {
        const int32_t g = r.Kind > 0 ? engine.GroupOfLayout(uint32_t(r.Kind)) : -1;
        if (g >= 0) ++balance[size_t(g)];
    }
    for (const AltarLayouts::Entry& e : saved.Entries) {
        const int32_t g = e.Kind > 0 ? engine.GroupOfLayout(uint32_t(e.Kind)) : -1;
        if (g >= 0) --balance[size_t(g)];
    }
    return balance;
}

bool LoadSavedLayout(TLayoutEngine& engine, const AltarLayouts::Place& saved) {
    // All groups are checked before any record is touched, so a refusal leaves the working set as
    // it was.
    const std::vector<int32_t> balance = SavedLayoutBalance(engine, saved);
    if (std::any_of(balance.begin(), balance.end(), [](int32_t b) { return b < 0; })) {
        ZoneNote("原料不够");
        return false;
    }
    std::vector<PieceRecord>& records = engine.Working().Records;
    // The number of records stays as it is and each one is overwritten. Records beyond the saved
    // entries become empty, which removes the old pieces; saved entries beyond the last record are
    // not loaded.
    for (size_t i = 0; i < records.size(); ++i) {
        PieceRecord& r = records[i];
        const AltarLayouts::Entry e = i < saved.Entries.size() ? saved.Entries[i] : AltarLayouts::Entry{};
        r.Kind = e.Kind;
        r.X = static_cast<uint16_t>(e.X);
        r.Y = static_cast<uint16_t>(e.Y);
    }
    // The loop above changes only the records, so the engine has to rebuild what it derives from
    // them before the new layout counts.
    engine.RebuildFromWorkingSet();
    return true;
}

// ---- editing --------------------------------------------------------------------------

void RequestHeadquartersLayoutEdit() {
    const int32_t map = ZoneOwnMap();
    // Integer division accepts 9600 to 9799; 9613 / 100 is 96 and passes, 9800 / 100 is 98 and
    // only gets the note.
    if (map / 100 != 96 && map / 100 != 97) return ZoneNote("在总坛内才能布置");
    if (MsgSender() != nullptr) SendHeadquartersRequest(*MsgSender(), 4, map, {});
}

void GrantHeadquartersLayoutEditing(const std::vector<std::pair<uint8_t, uint16_t>>& stock) {
    TRud_KDraw* engine = RudKDraw();
    // A toolbox that is already open is reused, so a second grant refreshes the stock instead of
    // stacking another window.
    if (ZoneWorkForm() == nullptr) {
        auto* form = new TRud_ZoneWorkForm();
        ZoneWorkForm() = form;
        form->BindGlobal(ZoneWorkForm());
        if (MenuHandler() != nullptr) {
            MenuHandler()->AddForm(form);
            MenuHandler()->SetFormVisible(form, true);
        }
    }
    if (engine != nullptr) {
        for (const auto& [layout, count] : stock) {
            // The gates' two halves share one stock.
            const uint16_t first = layout == 75 ? 76 : layout == 77 ? 78 : layout;
            // Stock belongs to a group and is matched by the group's first layout. Groups the
            // server does not mention keep the stock they had.
            for (LayoutGroup& g : engine->Groups)
                if (g.First == first) g.Stock = count;
        }
        // The order matters: the working set is loaded, the selection is cleared so that no piece
        // hangs on the cursor, and only then is the snapshot taken, so that an undo before the
        // first edit goes back to this same layout.
        engine->LoadWorkingSet();
        engine->SelectLayout(0);
        engine->SnapshotWorkingSet();
    }
    // The form's constructor already filled its list, but before the stock above was set, so the
    // rows have to be built again.
    ZoneWorkForm()->RefreshList();
    if (SceneCtrl() && SceneCtrl()->SceneMode == kViewSceneMode) ZoneSetSceneMode(kEditSceneMode);
    if (GameCursor()) GameCursor()->SetActionMode(false);
}

// The toolbox and the scene mode are put back even when there is no engine; only the walk grid and
// the sending depend on it. The toolbox buttons can call this because their form is freed later
// and not at once.
void FinishHeadquartersEditing() {
    TRud_KDraw* engine = RudKDraw();
    EndZoneWork();
    ZoneSetSceneMode(kViewSceneMode);
    if (engine == nullptr) return;
    engine->RebuildEditWalkGrid();
    SendHeadquartersLayout(*engine);
}

// The engine is rebuilt from the slot, so the edits in the working set are dropped. The message
// carries map 0 and no pieces.
void CancelHeadquartersEditing() {
    EndZoneWork();
    ZoneSetSceneMode(kViewSceneMode);
    if (MsgSender() != nullptr) SendHeadquartersRequest(*MsgSender(), 7, 0, {});
    if (RudKDraw() != nullptr) RudKDraw()->RebuildFromSlot();
}

// ---- the map -----------------------------------------------------------------------------

void SetUpHeadquartersMap(int32_t map) {
    TRud_KDraw* engine = RudKDraw();
    if (engine == nullptr) return;
    engine->SetCurrentMap(map);
    ByteString scene;
    // Pieces stand on the floor rectangle; characters walk a wider one.
    if (map >= 9606 && map <= 9613) {
        scene = std::to_string(map);
        engine->FloorLeft = 0, engine->FloorTop = 0, engine->FloorRight = TLayoutEngine::kGrid - 1,
        engine->FloorBottom = TLayoutEngine::kGrid - 1;
        engine->WalkRect.reset();
    } else if (map / 100 == 97) {
        scene = "1235";
        // The floor limits where pieces go, columns 62 to 77, while the walk rectangle below
        // reaches column 79, leaving two columns on that side that can be walked but not built on.
        engine->FloorLeft = 62, engine->FloorTop = 60, engine->FloorRight = 77, engine->FloorBottom = 81;
        engine->WalkRect = TLayoutEngine::CellRect{62, 60, 79, 81};
    } else {
        // The defence grounds (and a siege) share one interior.
        scene = "1234";
        engine->FloorLeft = 21, engine->FloorTop = 45, engine->FloorRight = 86, engine->FloorBottom = 84;
        engine->WalkRect = TLayoutEngine::CellRect{20, 45, 93, 84};
    }
    if (VySceneHandle() != nullptr) {
        VySceneHandle()->OwnMapId = map;
        VySceneHandle()->LoadSceneMap(scene);
        // The grid reaches 100 pixels past the scene map on every side.
        engine->GridW = VySceneHandle()->MapWidth + 200;
        engine->GridH = VySceneHandle()->MapHeight + 200;
    }
    engine->RebuildFromSlot();
    engine->PlaceFixedStructures();
    engine->RebuildWalkGrid();
}

void PlaceHeadquartersBattlePieces(int32_t map, const std::vector<std::array<uint8_t, 3>>& pieces) {
    TRud_KDraw* engine = RudKDraw();
    if (engine == nullptr) return;
    // The pieces go to the fought map's slot, which the battle reads its buildings from;
    // the player usually stands on that map already, so its layout stays as set up.
    if (engine->CurrentMap() != map) engine->SetCurrentMap(map);
    // The slot is looked up only after the possible map change, since the current slot goes with
    // the map. It is a reference to the live records and not a copy.
    const PieceSet& slot = engine->Slot(engine->CurrentSlot());
    for (const auto& p : pieces) {
        const bool standing = std::any_of(slot.Records.begin(), slot.Records.end(), [&](const PieceRecord& r) {
            return r.Kind == p[0] && r.X == p[1] && r.Y == p[2];
        });
        if (!standing) engine->PlaceHouseFurniture(static_cast<int16_t>(p[0]), p[1], p[2]);
    }
    engine->PlaceFixedStructures();
    engine->RebuildWalkGrid();
}

// Returning true means that the click was used up, not that a request went out: a rest is only
// asked for here and sent if the player agrees.
bool UseHeadquartersStructure(int32_t kind) {
    if (kind == 3 || (kind >= 33 && kind <= 35)) {
        Context().Questions().AskOkCancel(0, "是否要休息？", [](bool ok, int32_t) {
            // The sender is looked up again when the answer arrives, because the connection may
            // have gone while the question was open.
            if (ok && MsgSender() != nullptr) SendCommonRequest(*MsgSender(), 6, 0, {}, 0);
        });
        return true;
    }
    if (kind == 72 || kind == 80 || kind == 73 || kind == 74) {
        const bool unlocked = kind == 73 || kind == 74;
        // The byte sent and the flag kept are opposites: kinds 72 and 80 send 0 and set the flag
        // to 1, kinds 73 and 74 send 1 and set it to 0. The cabinet menu later builds its request
        // from the flag.
        if (MsgSender() != nullptr) SendHeadquartersRequest(*MsgSender(), 9, 0, std::string(1, unlocked ? '\1' : '\0'));
        HqToggleFlag() = unlocked ? 0 : 1;
        return true;
    }
    if (IsBeastStructure(kind)) {
        // The growth window refuses by itself while it or the feeding window is open.
        NpcWindows().Open("growth", "Tuvo_ZoneCompound_Pop", {"Open", {kind}, {}, {}});
        return true;
    }
    return false;
}

bool ClickHeadquartersStructure(int32_t x, int32_t y) {
    TRud_KDraw* engine = RudKDraw();
    if (engine == nullptr) return false;
    const layout_grid::Point cell = engine->PointToCell(x, y);
    const PieceSet& slot = engine->Slot(engine->CurrentSlot());
    for (const PieceRecord& r : slot.Records) {
        if (r.Kind <= 0) continue;
        // A record's X and Y name the piece's highest cell, and the piece extends from there
        // towards lower numbers. With X = 30 and Width = 3 it covers columns 28 to 30, because 30
        // - 3 + 1 = 28.
        if (cell.x < r.X - r.Width + 1 || cell.x > r.X || cell.y < r.Y - r.Depth + 1 || cell.y > r.Y) continue;
        // A piece under the cursor that has no use does not end the search, so a usable one
        // covering the same cell is still found.
        if (UseHeadquartersStructure(r.Kind)) return true;
    }
    return false;
}

// ---- the toolbox -------------------------------------------------------------------------

namespace {
constexpr int32_t kZoneListLeft = 5, kZoneListTop = 10;
}  // namespace

TRud_ZoneWorkForm::TRud_ZoneWorkForm() {
    SetBounds(660, 70, 140, 262);
    Picture = MenuPictureIndex("Zil001");
    // Whether this is a war zone is settled once, at construction, and fixes which buttons exist.
    // The toolbox therefore belongs to the map it was opened on.
    const bool warZone = AltarZoneOfMap(RudKDraw() != nullptr ? RudKDraw()->CurrentMap() : 0) >= 0;
    // The war zones list all their groups at once: no scrolling.
    if (!warZone) {
        NewPictureButton(this, 119, 200, 17, 20, "Scr001", [this] { ScrollUp(); });
        NewPictureButton(this, 119, 220, 17, 20, "Scr002", [this] { ScrollDown(); });
    }
    NewPictureButton(this, 5, 200, 57, 20, LocalePicture("Zil002s", "Zil002"), [] { FinishHeadquartersEditing(); });
    if (warZone) {
        NewPictureButton(this, 62, 200, 57, 20, LocalePicture("Btn_ARS", "Btn_AR"), [this] { AskSaveLayout(); });
        NewPictureButton(this, 62, 220, 57, 20, LocalePicture("Btn_ALS", "Btn_AL"), [this] { AskLoadLayout(); });
    } else {
        NewPictureButton(this, 62, 200, 57, 20, LocalePicture("Zil003s", "Zil003"), [this] { Undo(); });
        NewPictureButton(this, 62, 220, 57, 20, LocalePicture("Zil005s", "Zil005"), [this] {
            Mode = 2;
            HeadquartersEditing().Active = true;
        });
    }
    NewPictureButton(this, 5, 220, 57, 20, LocalePicture("Zil004s", "Zil004"), [this] {
        // While the choose window is open the mode is 4 or 5 and belongs to that window; switching
        // to delete here would pull it away from under the choice.
        if (ChoosingSavedLayout()) return;
        Mode = 1;
        HeadquartersEditing().Active = true;
    });
    NewPictureButton(this, 5, 240, 130, 20, LocalePicture("Zil006s", "Zil006"), [] {
        if (ChoosingSavedLayout() || RudKDraw() == nullptr) return;
        // The grid is rebuilt before it is switched, so what appears reflects the pieces as they
        // stand now.
        RudKDraw()->RebuildEditWalkGrid();
        RudKDraw()->WalkGridShown = !RudKDraw()->WalkGridShown;
    });
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(123, 0, 17, 17);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [] {
        if (!ChoosingSavedLayout()) CancelHeadquartersEditing();
    };
    close->Visible = true;
    if (warZone) Saved.Load();
    RefreshList();
    Visible = true;
}

void TRud_ZoneWorkForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t k = 0; k < kShownRows; ++k) {
        const int32_t row = FirstRow + k;
        if (row < 0 || static_cast<size_t>(row) >= Rows.size()) break;
        const uint16_t colour = row == SelectedRow ? 0xFFE0 : 0xFFFF;
        DrawSizedText(0, Left + kZoneListLeft, Top + kZoneListTop + kRowHeight * k, 0, colour, 0, 130, kRowHeight,
                      Rows[static_cast<size_t>(row)], true);
    }
}

void TRud_ZoneWorkForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void TRud_ZoneWorkForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const TPoint origin = ScreenPos();
    const int32_t lx = x - origin.X - kZoneListLeft, ly = y - origin.Y - kZoneListTop;
    if (lx < 0 || lx >= 130 || ly < 0 || ly >= kShownRows * kRowHeight) return;
    // The click is turned into a list row by whole row heights: 40 pixels down with FirstRow 2
    // gives 2 + 40 / 18 = 4. A click below the last group is left for SelectGroup to reject.
    SelectGroup(FirstRow + ly / kRowHeight);
}

void TRud_ZoneWorkForm::SelectGroup(int32_t row) {
    TRud_KDraw* engine = RudKDraw();
    // Modes 4 and 5 are locked here because a saved layout is being chosen; picking a group would
    // reset the mode and lose that choice.
    if (engine == nullptr || row < 0 || static_cast<size_t>(row) >= engine->Groups.size() || Mode >= 4) return;
    SelectedRow = row;
    Mode = 0;
    const LayoutGroup& g = engine->Groups[static_cast<size_t>(row)];
    // A group with nothing in stock can be highlighted, but layout 0 is selected, so a press on
    // the map has no piece to place.
    if (g.Stock == 0) {
        engine->SelectLayout(0);
        return;
    }
    HeadquartersEditing().Active = true;
    engine->SelectLayout(g.First);
}

// Row n always describes group n, and SelectGroup relies on this when it uses a row number as a
// group index. Leaving out or sorting rows would select the wrong group.
void TRud_ZoneWorkForm::RefreshList() {
    Rows.clear();
    TRud_KDraw* engine = RudKDraw();
    if (engine == nullptr) return;
    const HeadquartersTable table = HeadquartersTableOfMap(engine->CurrentMap(), engine->Siege);
    const int32_t zone = AltarZoneOfMap(engine->CurrentMap());
    std::vector<int32_t> shown;
    if (Mode == 5 && ChosenPlace >= 0 && zone >= 0) shown = SavedLayoutBalance(*engine, Saved.At(zone, ChosenPlace));
    else
        for (const LayoutGroup& g : engine->Groups) shown.push_back(g.Stock);
    for (size_t g = 0; g < shown.size(); ++g) {
        ByteString row = HeadquartersGroupName(table, static_cast<int32_t>(g));
        // Padding to 12 bytes lines the numbers up: a name of 8 bytes gets 4 spaces. A longer name
        // is not shortened, so its number follows directly.
        if (row.size() < 12) row.append(12 - row.size(), ' ');
        Rows.push_back(row + std::to_string(shown[g]));
    }
}

void TRud_ZoneWorkForm::Undo() {
    if (RudKDraw() == nullptr) return;
    RudKDraw()->SwapWithBackup();
    RefreshList();
}

void TRud_ZoneWorkForm::ScrollUp() {
    if (FirstRow > 0) --FirstRow;
    SelectedRow = -1;
}

void TRud_ZoneWorkForm::ScrollDown() {
    // Stops when the last row is at the bottom: with 14 rows and 10 shown, FirstRow goes no
    // further than 4. The highlight is dropped by scrolling in either direction.
    if (FirstRow + kShownRows < static_cast<int32_t>(Rows.size())) ++FirstRow;
    SelectedRow = -1;
}

void TRud_ZoneWorkForm::AskSaveLayout() {
    TRud_KDraw* engine = RudKDraw();
    if (ChoosingSavedLayout() || engine == nullptr) return;
    const int32_t zone = AltarZoneOfMap(engine->CurrentMap());
    if (zone < 0) return;
    Mode = 4;
    ChosenPlace = -1;
    // Map presses are ignored from here on. Cancelling the window restores mode 0 but not this
    // flag, so editing resumes only when a stocked group or the delete tool is chosen.
    HeadquartersEditing().Active = false;
    TB_ChooseForm::CreateShared();
    TB_ChooseForm* choose = ChooseForm();
    if (choose == nullptr) return;
    // The picked place is followed here: the window's own index goes by the shown text.
    choose->ShowChoice(ByteString(HqLayoutLabels[0]) + WarZoneName(engine->CurrentMap()), [this](bool ok, int32_t) {
        const ByteString typed = ChooseForm() != nullptr ? ChooseForm()->NameEditor->Text : ByteString();
        // The index argument is ignored in favour of ChosenPlace, since places can share a name;
        // after a reset all ten do. OK without a picked place is treated like a cancel.
        if (ok && ChosenPlace >= 0) return SaveLayoutTo(ChosenPlace, typed);
        Mode = 0;
        ChosenPlace = -1;
    });
    OfferPlaces(*choose, zone);
    // The place's stored name goes into the name editor when it is picked.
    choose->NameEditor->Tqo_GrBasic::SetVisible(true);
    choose->OnChange = [this, zone](int32_t index) {
        ChosenPlace = index >= 0 && index < AltarLayouts::kPlaces ? index : -1;
        if (ChooseForm() != nullptr && ChosenPlace >= 0) ChooseForm()->NameEditor->SetText(Saved.ShownName(zone, index));
    };
}

void TRud_ZoneWorkForm::OfferPlaces(TB_ChooseForm& choose, int32_t zone) {
    // The lines are added in place order, so the index of a picked line is also the place number.
    for (int32_t p = 0; p < AltarLayouts::kPlaces; ++p) choose.AddLine(Saved.At(zone, p).Name);
    choose.Combo->List->OnChange = [] {
        if (ChooseForm() != nullptr) ChooseForm()->ListChanged();
    };
}

void TRud_ZoneWorkForm::AskLoadLayout() {
    TRud_KDraw* engine = RudKDraw();
    if (ChoosingSavedLayout() || engine == nullptr) return;
    const int32_t zone = AltarZoneOfMap(engine->CurrentMap());
    if (zone < 0) return;
    Mode = 5;
    ChosenPlace = -1;
    HeadquartersEditing().Active = false;
    TB_ChooseForm::CreateShared();
    TB_ChooseForm* choose = ChooseForm();
    if (choose == nullptr) return;
    choose->ShowChoice(ByteString(HqLayoutLabels[1]) + WarZoneName(engine->CurrentMap()), [this](bool ok, int32_t) {
        if (ok && ChosenPlace >= 0) return LoadLayoutFrom(ChosenPlace);
        // The mode is reset before the refresh, because RefreshList shows balances for as long as
        // it finds mode 5 and a chosen place.
        Mode = 0;
        ChosenPlace = -1;
        RefreshList();
    });
    OfferPlaces(*choose, zone);
    choose->OnChange = [this, zone](int32_t index) {
        ChooseLoadPlace(index);
        if (ChooseForm() == nullptr || ChosenPlace < 0) return;
        const ByteString name = Saved.ShownName(zone, ChosenPlace);
        ChooseForm()->NameLabel->SetCaption(name);
        // Centres the name on x = 127, counting 8 pixels per byte: a 6-byte name is 48 wide and
        // starts at 127 - 24 = 103.
        ChooseForm()->NameLabel->SetBounds(127 - 4 * static_cast<int32_t>(name.size()), 63, 256, 24);
        ChooseForm()->NameLabel->SetVisible(true);
    };
}

void TRud_ZoneWorkForm::ChooseLoadPlace(int32_t place) {
    // An index outside the ten places becomes -1, which makes the refresh fall back to the plain
    // stock figures.
    ChosenPlace = place >= 0 && place < AltarLayouts::kPlaces ? place : -1;
    RefreshList();
}

void TRud_ZoneWorkForm::SaveLayoutTo(int32_t place, const ByteString& typed) {
    TRud_KDraw* engine = RudKDraw();
    const int32_t zone = engine != nullptr ? AltarZoneOfMap(engine->CurrentMap()) : -1;
    if (zone < 0 || place < 0 || place >= AltarLayouts::kPlaces) return;
    SaveWorkingLayout(Saved, zone, place, *engine, typed);
    // Saving also ends the editing and sends the layout, so the saved place and the layout sent
    // hold the same pieces.
    FinishHeadquartersEditing();
}

void TRud_ZoneWorkForm::LoadLayoutFrom(int32_t place) {
    TRud_KDraw* engine = RudKDraw();
    const int32_t zone = engine != nullptr ? AltarZoneOfMap(engine->CurrentMap()) : -1;
    if (zone < 0 || place < 0 || place >= AltarLayouts::kPlaces) return;
    ChosenPlace = place;
    // On a refusal the toolbox stays open with the place still chosen, so the refreshed list shows
    // the missing pieces as negative numbers. Only a successful load goes on to finish the editing
    // and send the layout.
    if (!LoadSavedLayout(*engine, Saved.At(zone, place))) {
        RefreshList();
        return;
    }
    FinishHeadquartersEditing();
}

// ---- the mouse and the frames -------------------------------------------------------------

void HeadquartersEditPress() {
    HeadquartersEditState& e = HeadquartersEditing();
    if (RudKDraw() == nullptr || !e.Active) return;
    // The snapshot is taken at the press, before the frame step changes anything, so one undo
    // covers everything done while the button was held.
    RudKDraw()->SnapshotWorkingSet();
    e.Pressed = true;
}

void HeadquartersEditRelease() {
    HeadquartersEditState& e = HeadquartersEditing();
    // A release counts only if its press is still open. This is how the step swallows the release
    // after a pick-up, by clearing Pressed itself.
    if (!e.Pressed) return;
    e.Pressed = false;
    e.Released = true;
}

void HeadquartersEditMouseMove(int32_t x, int32_t y) {
    HeadquartersEditing().MouseX = x;
    HeadquartersEditing().MouseY = y;
}

void HeadquartersEditRightPress() {
    if (RudKDraw() != nullptr && HeadquartersEditing().Active) RudKDraw()->NextVariant();
}

// Pressed lasts as long as the button is held, so modes 0 and 1 act on every frame and can place
// or delete along a drag. Released lasts for a single step. Modes 4 and 5 fall to the default and
// leave the map alone.
void HeadquartersEditStep() {
    TRud_KDraw* engine = RudKDraw();
    TRud_ZoneWorkForm* form = ZoneWorkForm();
    HeadquartersEditState& e = HeadquartersEditing();
    if (engine == nullptr || form == nullptr) return;
    if (e.Pressed || e.Released) {
        const layout_grid::Point cell = layout_grid::ScreenPointToCell(engine->GridW, engine->GridH, engine->CameraX,
                                                                       engine->CameraY, e.MouseX, e.MouseY);
        switch (form->Mode) {
        case 0:
            // The list is rebuilt only when a piece was really placed, since a refused cell leaves
            // the stock figures unchanged.
            if (e.Pressed && engine->PlacePiece(cell.x, cell.y)) form->RefreshList();
            break;
        case 1:
        case 2: {
            if (!e.Pressed) break;
            const std::vector<int32_t> at = engine->CollectPiecesAtCell(cell.x, cell.y);
            if (at.empty()) break;
            // The kind is copied before the record is removed, because the index no longer stands
            // for this piece afterwards and mode 2 still needs the kind for carrying.
            const int16_t kind = engine->Working().Records.at(static_cast<size_t>(at.front())).Kind;
            engine->RemoveWorkingRecord(at.front());
            engine->RebuildFromWorkingSet();
            if (engine->WalkGridShown) engine->RebuildEditWalkGrid();
            if (form->Mode == 2) {
                form->Mode = 3;
                engine->SelectLayout(static_cast<uint32_t>(kind));
                // The release that ends this press does not put the piece down.
                e.Pressed = false;
            }
            form->RefreshList();
            break;
        }
        case 3:
            // Carrying takes a second click: the first press picks the piece up, and the release
            // of the next one puts it down. The carry then ends and the mode returns to 0 whether
            // or not PlacePiece accepts the cell.
            if (e.Released && engine->CurrentLayout() != 0) {
                engine->PlacePiece(cell.x, cell.y);
                engine->SelectLayout(0);
                form->Mode = 0;
                form->RefreshList();
            }
            break;
        default:
            break;
        }
    }
    // Cleared on every step that reaches this point, whatever the mode, so a release nobody used
    // cannot put down a piece picked up later.
    e.Released = false;
}

// ---- the cabinet menu ----------------------------------------------------------------------

namespace {
constexpr const char* kBoxMenuRows[3] = {"储存物品", "领取物品", "取消"};
constexpr int32_t kBoxListLeft = 20, kBoxListTop = 20;
}  // namespace

TRud_BoxSelectMenu::TRud_BoxSelectMenu() {
    // The menu's size: its three rows inside the list's margin.
    SetBounds(0, 0, 2 * kBoxListLeft + 80, 2 * kBoxListTop + 3 * kRowHeight);
    Picture = MenuPictureIndex("ivt006");
}

void TRud_BoxSelectMenu::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t row = 0; row < 3; ++row)
        DrawSizedText(0, Left + kBoxListLeft, Top + kBoxListTop + kRowHeight * row, 0, 0xFFFF, 0, 80, kRowHeight,
                      kBoxMenuRows[row], true);
}

void TRud_BoxSelectMenu::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void TRud_BoxSelectMenu::MouseDown(uint32_t, int32_t x, int32_t y) {
    const TPoint origin = ScreenPos();
    // The subtraction is done in 64 bits so that extreme coordinates cannot overflow before the
    // range test.
    const int64_t lx = int64_t{x} - origin.X - kBoxListLeft, ly = int64_t{y} - origin.Y - kBoxListTop;
    // Only a click on the list reaches it; the margin around it is the menu's own.
    if (lx < 0 || lx >= 80 || ly < 0 || ly >= 3 * kRowHeight) return;
    // A row is chosen on its text (its length in 8-pixel cells, and 20 more); anywhere
    // else on the list chooses nothing, but the menu still closes.
    const int64_t row = ly / kRowHeight;
    // A row text of 4 bytes reacts over the first 4 * 8 + 20 = 52 pixels of the 80-pixel row;
    // beyond that the click counts as -1.
    const int64_t textRight = static_cast<int64_t>(ByteString(kBoxMenuRows[row]).size()) * 8 + 20;
    ChooseRow(lx < textRight ? static_cast<int32_t>(row) : -1);
}

void TRud_BoxSelectMenu::ChooseRow(int32_t row) {
    // Storing into the cabinet goes through the bank's item window.
    if (row == 0) NpcWindows().Open("economy", "TVy_BankHandle", NpcWindowCall{"OpenItemWindow", {}, {}, {}});
    // Taking out names the cabinet by the layout's toggle flag: 1 after a cabinet of kind
    // 72 or 80 was opened, 0 after one of kind 73 or 74.
    if (row == 1 && MsgSender() != nullptr)
        SendHeadquartersRequest(*MsgSender(), 10, 0, std::string(1, HqToggleFlag() != 0 ? '\1' : '\0'));
    // The menu lives for one showing, whatever the click chose: it goes at the end of the tick.
    if (BoxSelectMenu() == this) CloseAndFreeLater(BoxSelectMenu());
}

void TRud_BoxSelectMenu::OpenAt(int32_t x, int32_t y) {
    if (BoxSelectMenu() == nullptr) {
        BoxSelectMenu() = new TRud_BoxSelectMenu();
        BoxSelectMenu()->BindGlobal(BoxSelectMenu());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(BoxSelectMenu());
    }
    TRud_BoxSelectMenu* menu = BoxSelectMenu();
    // An open menu is moved instead of made again, and it keeps the size its constructor gave it.
    menu->SetBounds(x, y, menu->Width, menu->Height);
    menu->Visible = true;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(menu, true);
        MenuHandler()->SetFocus(menu);
    }
}

// ---- the store window ----------------------------------------------------------------------

ByteString HeadquartersStoreName(int32_t layout) {
    // Groups are found by their first layout only, so the second halves of the gates are mapped
    // first: 75 is looked up as 76. Any other layout that does not start a group yields an empty
    // name.
    const int32_t first = layout == 75 ? 76 : layout == 77 ? 78 : layout;
    for (const HeadquartersTable table :
         {HeadquartersTable::WarZone, HeadquartersTable::DefenceGround, HeadquartersTable::InnerHall}) {
        const std::vector<LayoutGroup> groups = HeadquartersGroups(table);
        for (size_t g = 0; g < groups.size(); ++g)
            if (groups[g].First == first) return HeadquartersGroupName(table, static_cast<int32_t>(g));
    }
    return {};
}

void TRud_ZoneStoreForm::RefreshList() {
    Rows.clear();
    for (const HeadquartersStoreEntry& e : Headquarters180().Store) {
        const ByteString name = HeadquartersStoreName(e.Kind);
        // Entries without a group name get no row, so a row number in this list need not match the
        // entry's position in the store.
        if (name.empty()) continue;
        // The entry's two words are the quantity and how many are in use.
        const int32_t quantity = e.ItemId, used = e.Count;
        Rows.push_back(StoreRow(name, quantity, used));
    }
    // The new list may be shorter than the old one, so the scroll position is corrected only after
    // all rows are in place.
    ClampFirstRow();
}

void TRud_ZoneStoreForm::Close() {
    // The open flag is lowered together with the window, so that the shared store state does not
    // go on reporting a window that is closing.
    Headquarters180().StoreOpen = false;
    CloseAndFreeLater(ZoneStoreForm());
}

void ShowHeadquartersStore() {
    if (ZoneStoreForm() == nullptr) {
        ZoneStoreForm() = new TRud_ZoneStoreForm();
        ZoneStoreForm()->BindGlobal(ZoneStoreForm());
        if (MenuHandler() != nullptr) {
            MenuHandler()->AddForm(ZoneStoreForm());
            MenuHandler()->SetFormVisible(ZoneStoreForm(), true);
        }
    }
    // Runs for a new window and for one already open, so a newly received store always replaces
    // the rows shown.
    ZoneStoreForm()->RefreshList();
}

}  // namespace qc
