// Rearranging an organisation's headquarters: the requests that start, finish and cancel
// the editing, the layout the server is sent, the set-up of a headquarters map on entering
// it, the clicks on its beds, cabinets and beast structures, and the war zones' saved
// layouts, which the client keeps in "prlfile\Altar.dat".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "features/housing/store_list_form.h"
#include "ui/qo_form.h"

namespace qc {

class TB_ChooseForm;
class TLayoutEngine;

// The saved layouts of the eight war zones (and one spare place row): per zone ten places,
// each a name and up to 1,500 (kind, x, y) entries; kind 0 ends the used part.
class AltarLayouts {
public:
    static constexpr int32_t kZones = 9, kPlaces = 10, kEntries = 1500, kNameBytes = 32;
    static constexpr size_t kFileBytes = size_t{kZones} * kPlaces * (1 + kNameBytes) + size_t{kZones} * kPlaces * kEntries * 6;
    struct Entry {
        int16_t Kind = 0, X = 0, Y = 0;
    };
    struct Place {
        ByteString Name;  // as stored (Big5 under the simplified display)
        std::vector<Entry> Entries;  // the used part
    };

    AltarLayouts() { Reset(); }
    // Every name "清除总坛布置", every layout empty.
    void Reset();
    // The file's bytes; a file of any other size counts as missing (false, and reset).
    bool Parse(std::string_view bytes);
    std::string Serialize() const;
    // Read from / write to "prlfile\Altar.dat" under the data root; the write replaces the
    // whole file, so a failed write leaves the old one.
    void Load();
    bool Save() const;

    Place& At(int32_t zone, int32_t place);
    const Place& At(int32_t zone, int32_t place) const;
    // The name as shown and a name typed by the player (converted for the file under the
    // simplified display, cut to 32 bytes at a character boundary).
    ByteString ShownName(int32_t zone, int32_t place) const;
    void SetName(int32_t zone, int32_t place, const ByteString& typed);

private:
    std::array<Place, size_t{kZones} * kPlaces> places_;
};

// The zone index of a war-zone map (0 for 9606 .. 7 for 9613), -1 for other maps.
int32_t AltarZoneOfMap(int32_t map);
// The title name of a war zone ("破军" .. "五毒城"), empty for other maps.
const char* WarZoneName(int32_t map);

// The pieces of the working set that the server is sent, in working-set order: not the
// beast structures, nor the fences of column 90, nor on the war zones their fences and
// fixed structures (layouts 105-154).
std::vector<std::array<uint8_t, 3>> HeadquartersLayoutToSend(TLayoutEngine& engine);
// 147/5: the map and the triples.
void SendHeadquartersLayout(TLayoutEngine& engine);

// Saving the working layout into a place, and the balance of each group of the map's table
// if the place's layout were loaded (stock + pieces of the group standing now - pieces of
// the group in the saved layout).
void SaveWorkingLayout(AltarLayouts& file, int32_t zone, int32_t place, TLayoutEngine& engine, const ByteString& typed);
std::vector<int32_t> SavedLayoutBalance(TLayoutEngine& engine, const AltarLayouts::Place& saved);
// Loads a saved place into the working set: false with "原料不够" when a balance is below 0
// (nothing changes).
bool LoadSavedLayout(TLayoutEngine& engine, const AltarLayouts::Place& saved);

// The headquarters toolbox: the groups of the map's table with their stock (or, while a
// saved layout is chosen for loading, their balance), the place, delete and pick-up modes,
// undo, the walk grid, and on the war zones saving and loading layouts in place of undo
// and pick-up.
class TRud_ZoneWorkForm : public Tqo_Form {
public:
    static constexpr int32_t kShownRows = 10;
    static constexpr int32_t kRowHeight = 18;

    TRud_ZoneWorkForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void SelectGroup(int32_t row);
    void RefreshList();
    void Undo();
    void ScrollUp();
    void ScrollDown();
    // "Btn_AR" and "Btn_AL": the choose window offers the zone's ten places.
    void AskSaveLayout();
    void AskLoadLayout();
    // A place chosen for loading: the list shows each group's balance.
    void ChooseLoadPlace(int32_t place);
    // OK in the choose window.
    void SaveLayoutTo(int32_t place, const ByteString& typed);
    void LoadLayoutFrom(int32_t place);

    // 0 place, 1 delete, 2 pick up, 3 carry, 4 saving a layout, 5 loading a layout.
    uint8_t Mode = 0;
    int32_t FirstRow = 0;
    int32_t SelectedRow = -1;
    int32_t ChosenPlace = -1;
    std::vector<ByteString> Rows;
    AltarLayouts Saved;

private:
    void OfferPlaces(TB_ChooseForm& choose, int32_t zone);
};

// The toolbox while the headquarters is being arranged (null otherwise).
TRud_ZoneWorkForm*& ZoneWorkForm();

// The cabinet menu (180/9): "储存物品" stores into the cabinet through the bank's item
// window, "领取物品" asks for the cabinet's items (147/10), "取消"; any click on its list
// closes it, also one beside a row's text that chooses nothing (ChooseRow(-1)).
class TRud_BoxSelectMenu : public Tqo_Form {
public:
    static constexpr int32_t kRowHeight = 18;
    TRud_BoxSelectMenu();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void ChooseRow(int32_t row);
    // Opens (making it first) at the screen point.
    static void OpenAt(int32_t x, int32_t y);
};
TRud_BoxSelectMenu*& BoxSelectMenu();

// The headquarters store (180/7): one row per stored group, its name, quantity and what
// is still free (quantity - used).
class TRud_ZoneStoreForm : public TFurnitureStoreForm {
public:
    // Rebuilds the rows from the store the server sent.
    void RefreshList();
    void Close() override;
};
TRud_ZoneStoreForm*& ZoneStoreForm();
// 180/7 once the store is read: opens the window (or redraws it).
void ShowHeadquartersStore();
// A store row's group name: war-zone table first, then the defence grounds', then the
// halls' (75 is named as 76, 77 as 78); empty when none has it.
ByteString HeadquartersStoreName(int32_t layout);

// The mouse in scene mode 7, and the step of each frame (place, delete, pick up, carry).
struct HeadquartersEditState {
    bool Active = false;
    bool Pressed = false;
    bool Released = false;
    int32_t MouseX = 0, MouseY = 0;
};
HeadquartersEditState& HeadquartersEditing();
void HeadquartersEditPress();
void HeadquartersEditRelease();
void HeadquartersEditMouseMove(int32_t x, int32_t y);
void HeadquartersEditRightPress();
void HeadquartersEditStep();

// The command to rearrange the headquarters: 147/4 with the own map on a 96xx or 97xx map,
// else "在总坛内才能布置".
void RequestHeadquartersLayoutEdit();
// 180/5 result 1: each (layout, stock) sets the groups' stock, the working set takes the
// slot's layout, and scene mode 6 becomes 7.
void GrantHeadquartersLayoutEditing(const std::vector<std::pair<uint8_t, uint16_t>>& stock);
// The end of the editing: finishing sends the layout (147/5), cancelling 147/7 and rebuilds
// the layout from the slot; both return to scene mode 6.
void FinishHeadquartersEditing();
void CancelHeadquartersEditing();

// A headquarters map is entered (or built): its scene map and floor, the slot's layout
// with the fixed structures, and the walk grid.
void SetUpHeadquartersMap(int32_t map);
// The pieces (kind, cell x, cell y) of a headquarters battle's cell file stamped on the
// layout of map `map`, then the fixed structures and the walk grid. A piece already
// standing in that slot (same kind and cell, from an earlier battle there) is not placed
// twice.
void PlaceHeadquartersBattlePieces(int32_t map, const std::vector<std::array<uint8_t, 3>>& pieces);
// A left click at map pixel (x, y) in a headquarters: true when it hit a bed, a cabinet or
// a beast structure.
bool ClickHeadquartersStructure(int32_t x, int32_t y);
// The click on a structure of kind `kind` (its module or its cell): false when that kind
// does nothing.
bool UseHeadquartersStructure(int32_t kind);

}  // namespace qc
