/*
 * Shows and runs the child's pages in a single modal window whose kind, 1 to 9, picks the
 * controls, the data and the painter. OpenChildMenu makes the window, the constructor builds the
 * controls for the kind, and ShowPage copies texts from the child manager and takes modality. Draw
 * then paints by kind, while MouseDown turns clicks into tab changes and marks. The list kinds 7
 * to 9 share ListNames, TabItems and TabFlags, which are matched by position and so must change
 * together. Confirm ends a list page: kinds 7 and 8 send their marks as a ten-slot block, kind 9
 * writes them to the local game settings.
 */
#include "features/sects/mav_childmenu.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/command_battle_starts.h"
#include "windows/menu_fields.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/children.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSectsChildMenuInstances {
    TMav_ChildMenu* Window = nullptr;
};

// Returned by reference so that opening and closing can write the slot itself. Non-null means a
// window is open, and answers that arrive late compare it with their own window before touching
// any member.
TMav_ChildMenu*& ChildMenuWindow() { return Instance<FeaturesSectsChildMenuInstances>().Window; }

namespace {

// Both carrier ids are above 32767, so the int16_t cast in ChildCarrierWeightLimit turns them
// negative: 58413 is passed as -7123 and 58415 as -7121.
constexpr uint16_t kBigCarrier = 58413;
constexpr uint16_t kSmallCarrier = 58415;
constexpr uint8_t kCarrierByte = 200;

// The resources of the four life skills, one list per tab of the kept-resource page.
std::vector<uint16_t> ChildMenuRange(uint16_t from, uint16_t to) {
    // Both ends are included: 44051 to 44067 gives 17 ids. The upper end must stay below 65535,
    // where the 16-bit counter would wrap to 0 and the loop would not end.
    std::vector<uint16_t> ids;
    for (uint16_t id = from; id <= to; ++id) ids.push_back(id);
    return ids;
}

// The fishing tab of the own filter lists more fish than the child's kept resources.
std::vector<uint16_t> KeptResourceTab(int32_t tab, bool ownFilter = false) {
    // This list has 23 ids against 18 in the default case: 44057 to 44060 and 58249 come in
    // addition. The order matters as well as the content, because KeepSwitchIndex turns a position
    // in the list into a position among the saved switches.
    if (ownFilter && tab == 4) {
        std::vector<uint16_t> ids = ChildMenuRange(44051, 44067);
        for (uint16_t id : {58249, 28197, 28198, 40937, 40938, 40939}) ids.push_back(id);
        return ids;
    }
    // Tabs count from 1 in the order of kKeptTabLabels; tab 4 is served by the default case.
    switch (tab) {
        case 1: return {44151, 44152, 44153, 44154, 44155, 44156, 44169};
        case 2: return {44001, 44002, 44003, 44004, 44005, 44006, 44007, 44023, 44026, 44022, 44035};
        case 3: {
            std::vector<uint16_t> ids{44206, 44207, 44208, 44209, 44210, 44212, 44213, 44214,
                                      44215, 44216, 44217, 44223, 44224, 44225, 44230};
            for (uint16_t id : ChildMenuRange(55701, 55717)) ids.push_back(id);
            return ids;
        }
        default: {
            std::vector<uint16_t> ids = ChildMenuRange(44051, 44056);
            for (uint16_t id : ChildMenuRange(44061, 44067)) ids.push_back(id);
            for (uint16_t id : {28197, 28198, 40937, 40938, 40939}) ids.push_back(id);
            return ids;
        }
    }
}

// The own filter's further ids of a tab: kept with marks like the rest but never shown.
std::vector<uint16_t> FilterFurtherIds(int32_t tab) {
    // FillTab appends these behind the ids of KeptResourceTab, so they never get a row. Their
    // order fixes which saved switch belongs to which id, so inserting one in the middle would
    // shift the meaning of those after it.
    std::vector<uint16_t> ids;
    auto add = [&ids](uint16_t from, uint16_t to) {
        for (uint16_t id : ChildMenuRange(from, to)) ids.push_back(id);
    };
    switch (tab) {
        case 1: add(61724, 61744), add(36041, 36050); break;
        case 2: add(61745, 61765), add(36011, 36020); break;
        case 3: add(59601, 59607), add(59634, 59640), add(59667, 59673); break;
        default: add(59501, 59507); break;
    }
    return ids;
}

// The battle pick-up candidates, in the order shown (some ids come twice).
constexpr uint16_t kPickupCandidates[] = {
    33002, 31002, 27075, 20027, 27072, 24020, 12055, 12050, 12049, 14015, 33001, 31004, 31001, 13001, 29001,
    32002, 31005, 31008, 28006, 28001, 12002, 34001, 32007, 11007, 40001, 24022, 14017, 12003, 11004, 27071,
    11005, 11008, 31004, 11063, 11006, 12001, 22024, 15012, 11003, 11002, 34006, 11001, 23001, 13002, 31006,
    12006, 15017, 12004, 11065, 12005, 11066, 12052, 26033, 27073, 25022, 20026, 28007, 41014, 27070, 12053,
    11067, 32010, 28005, 13023, 13021, 14016, 15019, 12054, 25024, 23027, 22027, 27074, 26031, 26032, 18012,
    23026, 18011, 25023, 27077, 22025, 14018, 15018, 11062, 24021, 13022, 27076, 27077, 28048, 12008, 12054};

// Indexed by tab number minus one. The fifth label has no list behind it: on page 7 it asks the
// keep-everything question, and page 9 draws just the first four.
constexpr const char* kKeptTabLabels[] = {"伐木", "采矿", "农夫", "捕鱼", "全留"};

ByteString ChildMenuItemName(uint16_t id) { return ByteString(ItemRecordOfId(id).Name.Str()); }

void ChildMenuText(int32_t x, int32_t y, uint16_t colour, uint16_t back, const ByteString& text) {
    DrawSizedText(0, x, y, 0, colour, back, 250, 30, text, true);
}

// With no sender the request is dropped silently and the caller carries on, so the window closes
// either way.
void SendChildMenuRequest(uint8_t sub, const ByteString& payload) {
    if (MsgSender()) SendChildRequest(*MsgSender(), sub, payload);
}

// The ten slots of a 20-byte block (little-endian ids, 0 empty).
std::vector<uint16_t> ChildMenuSlots(const ByteString& block) {
    // Zeros stay in the result, so callers skip them. A short block gives fewer ids and an odd
    // last byte is ignored: 5 bytes yield two ids.
    std::vector<uint16_t> ids;
    ByteReader r(block);
    for (int32_t i = 0; i < TMav_ChildMenu::kMaxMarks && r.Remaining() >= 2; ++i) ids.push_back(r.UInt16());
    return ids;
}

// All four edges count as inside, so rectangles that share an edge would both match; the callers
// leave gaps between theirs.
bool InChildMenuRect(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

}  // namespace

// The upper half of the byte range selects the girls' pictures, numbered from 1, while the lower
// half counts from 0: 128 gives "hgd101", 0 gives "hbd100" and 200 gives "hgd1073".
ByteString ChildPortraitKey(uint8_t look) {
    return look >= 128 ? "hgd10" + std::to_string(look - 127) : "hbd10" + std::to_string(look);
}

std::array<ByteString, 4> ChildSkillRows(const ByteString& settings) {
    // The block opens with the four skills, a level byte and an int32 proficiency each;
    // its last four bytes are not shown here. A short block shows zeros.
    std::array<ByteString, 4> rows;
    ByteReader r(settings);
    for (ByteString& row : rows) {
        uint8_t level = 0;
        int32_t proficiency = 0;
        // A record is read whole or not at all. From a 12-byte block the first two skills are
        // read, the two bytes left over are not touched, and the last two rows show zeros.
        if (r.Remaining() >= 5) {
            level = r.Byte();
            proficiency = r.Int32();
        }
        // The row is 15 characters at its widest, 3 for the level and 12 for the number, so 32
        // bytes always hold it. The fixed widths keep the columns under the heading that
        // PaintSkills draws.
        char text[32];
        std::snprintf(text, sizeof text, "%3s%12s", std::to_string(level).c_str(), std::to_string(proficiency).c_str());
        row = text;
    }
    return rows;
}

// Nine names fill the left column, from y 156 down to 316. The tenth would land at 336, so it goes
// to the top of a second column at x 327 instead.
std::pair<int32_t, int32_t> ChildNameListPlace(int32_t i, int32_t count) {
    if (count >= 10 && i == 9) return {327, 156};
    return {215, 156 + 20 * i};
}

// The larger carrier is tested first and the limits do not add up: carrying both still gives 300,
// and carrying neither gives 50.
int32_t ChildCarrierWeightLimit(const TMav_ChildManager& manager) {
    if (manager.CountCarriedItem(static_cast<int16_t>(kBigCarrier), kCarrierByte) > 0) return 300;
    if (manager.CountCarriedItem(static_cast<int16_t>(kSmallCarrier), kCarrierByte) > 0) return 200;
    return 50;
}

// Each group of kinds returns early, so the code at the end runs for kinds 7 to 9 alone. Only
// those have a ListScrollBar, OkButton and CancelButton; other code must check the kind or the
// pointer before using them.
TMav_ChildMenu::TMav_ChildMenu(uint8_t pageKind) : PageKind(pageKind) {
    auto* close = new Tqo_CloseButton(this);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CloseMenu(); };
    if (PageKind == 4) {
        close->SetBounds(472, 12, 16, 16);
        BuildSalePage();
        return;
    }
    if (PageKind == 5 || PageKind == 6) {
        close->SetBounds(560, 56, 16, 16);
        BuildItemPages();
        return;
    }
    if (PageKind <= 3) {
        SetBounds(240, 30, 523, 458);
        Picture = MenuPictureIndex(PageKind == 3 ? "frm004" : "inf007");
        close->SetBounds(435, 67, 16, 16);
        // Started here with the current tick, the figure is then moved on by PaintWalkingFigure at
        // each drawing.
        WalkingFigure.Speed = 0.004f;
        WalkingFigure.Start(UiTick());
        if (PageKind == 3) BuildEquipPage();
        // The two arrows step through the three sub-pages of the skills page. Both are created
        // here, and ShowPage hides the back arrow, since the page opens at the first.
        if (PageKind == 2) {
            PrevButton = new Tqo_Button(this);
            PrevButton->SetBounds(267, 95, 36, 20);
            PrevButton->Picture = MenuPictureIndex("arr201");
            PrevButton->OnClick = [this] { PrevSubPage(); };
            NextButton = new Tqo_Button(this);
            NextButton->SetBounds(340, 95, 36, 20);
            NextButton->Picture = MenuPictureIndex("arr202");
            NextButton->OnClick = [this] { NextSubPage(); };
        }
        return;
    }
    SetBounds(290, 45, 317, 449);
    Picture = MenuPictureIndex("lote04");
    close->SetBounds(290, 11, 16, 16);
    // The meaning of a picture slot depends on the kind. PaintList takes 0 as the header strip, 1
    // as the mark boxes and 2 to 5 as the corners, whereas ShowPage loads other pictures into 0
    // and 2 for kinds 1 and 2.
    Pictures[0] = MenuPictureIndex("Life01");
    Pictures[1] = MenuPictureIndex("Skl007");
    Pictures[2] = MenuPictureIndex("bullet01");
    Pictures[3] = MenuPictureIndex("bullet02");
    Pictures[4] = MenuPictureIndex("bullet03");
    Pictures[5] = MenuPictureIndex("bullet04");
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(70, 390, 56, 30);
    OkButton->Picture = MenuPictureIndex("Buy002");
    OkButton->OnClick = [this] { Confirm(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(190, 390, 56, 30);
    CancelButton->Picture = MenuPictureIndex("Buy003");
    CancelButton->OnClick = [this] { ClearMarks(); };
    // The scroll bar's own pictures; its height gives the rows per page.
    ListScrollBar = new TMav_ScrollBar(this);
    ListScrollBar->SetBounds(287, 120, 25, 265);
    // Must come after the scroll bar exists, because both fill methods reset it and give it the
    // row count.
    if (PageKind == 8) FillPickups();
    else FillTab();
}

// An unknown kind gives false. If a window is already open the result is true even when it shows
// another kind; that window stays as it is and no new one is made.
bool OpenChildMenu(uint8_t kind) {
    if (kind < 1 || kind > 9) return false;
    if (ChildMenuWindow() != nullptr) return true;
    auto* w = new TMav_ChildMenu(kind);
    ChildMenuWindow() = w;
    w->BindGlobal(ChildMenuWindow());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->ShowPage();
    return true;
}

// Rebuilds the visible names for the current tab on every call, but loads the marks of all four
// tabs just once. Row n of ListNames is entry n of TabItems for the tab, since both start with the
// same KeptResourceTab list.
void TMav_ChildMenu::FillTab() {
    const bool ownFilter = PageKind == 9;
    const auto fixed = KeptResourceTab(TabIndex, ownFilter);
    ListNames.clear();
    for (uint16_t id : fixed) ListNames.push_back(ChildMenuItemName(id));
    ListScrollBar->ResetPosition();
    ListScrollBar->SetRowCount(static_cast<int32_t>(ListNames.size()));
    // Tab 1 always has ids, so empty flags mean the first call. Without this return, changing tabs
    // would reload the stored marks and lose what the player has just set.
    if (!TabFlags[0].empty()) return;
    for (int32_t t = 0; t < 4; ++t) {
        std::vector<uint16_t>& ids = TabItems[static_cast<size_t>(t)];
        ids = KeptResourceTab(t + 1, ownFilter);
        if (ownFilter)
            for (uint16_t id : FilterFurtherIds(t + 1)) ids.push_back(id);
        TabFlags[static_cast<size_t>(t)].assign(ids.size(), 0);
    }
    MarkCount = 0;
    if (ownFilter) return LoadFilterMarks();
    const TMav_ChildManager* m = ChildManager();
    if (m == nullptr) return;
    // The block doesn't say which tab a slot came from, so every tab is searched for each id.
    for (uint16_t slot : ChildMenuSlots(m->KeptResources1)) {
        if (slot == 0) continue;
        ++MarkCount;  // counted even when no tab lists it
        for (size_t t = 0; t < 4; ++t)
            for (size_t k = 0; k < TabItems[t].size(); ++k)
                if (TabItems[t][k] == slot) TabFlags[t][k] = 1;
    }
}

// Builds the single list of page 8 in TabItems[0] and TabFlags[0], then applies the stored slots
// to it.
void TMav_ChildMenu::FillPickups() {
    ListNames.clear();
    TabItems[0].clear();
    for (uint16_t id : kPickupCandidates) {
        ListNames.push_back(ChildMenuItemName(id));
        TabItems[0].push_back(id);
    }
    TabFlags[0].assign(TabItems[0].size(), 0);
    if (const TMav_ChildManager* m = ChildManager()) {
        for (uint16_t slot : ChildMenuSlots(m->KeptResources2)) {
            // Finds the first match only, so an id that is listed twice, such as 31004, gets one
            // mark for its slot and takes up one of the ten places rather than two.
            const auto at = std::find(TabItems[0].begin(), TabItems[0].end(), slot);
            if (at != TabItems[0].end()) {
                TabFlags[0][static_cast<size_t>(at - TabItems[0].begin())] = 1;
            } else if (slot != 0) {
                // A stored id that is not a candidate gets its own marked row at the top;
                // otherwise it would drop out of the block on the next confirmation. All three
                // lists shift by one together. Two such slots A and B end up as B, A.
                ListNames.insert(ListNames.begin(), ChildMenuItemName(slot));
                TabItems[0].insert(TabItems[0].begin(), slot);
                TabFlags[0].insert(TabFlags[0].begin(), 1);
            }
        }
    }
    // The row count is set after the stored slots are merged, as that step can add rows.
    ListScrollBar->ResetPosition();
    ListScrollBar->SetRowCount(static_cast<int32_t>(ListNames.size()));
    Recount();
}

// Takes a snapshot of the texts and loads for the kind, then shows the window. The strings stored
// here stay unchanged until this runs again, whereas PaintStatus reads the names, ValueF and
// RefillThreshold from the manager at every drawing.
void TMav_ChildMenu::ShowPage() {
    TMav_ChildManager* m = ChildManager();
    const TMav_ChildMan* child = m != nullptr ? m->OwnChild : nullptr;
    // With no child the look is 0, which leads to the male text and portrait "hbd100" rather than
    // an empty page.
    const uint8_t look = child != nullptr ? child->Face : 0;
    SexText = look >= 128 ? "女" : "男";
    if (PageKind == 1 && m != nullptr) {
        BirthdayText = FormatGameCalendar(m->BirthDate);
        // The first parent is the mother, the second the father.
        GuardianText = m->Keeper == m->FirstParent    ? m->FirstParentName
                       : m->Keeper == m->SecondParent ? m->SecondParentName
                                                      : ByteString();
        ItemCountText = std::to_string(m->GetCarriedCount());
        // Reads as load over limit: a load of 120 with just the small carrier shows "120/200".
        WeightText = std::to_string(m->GetCarriedWeight()) + "/" + std::to_string(ChildCarrierWeightLimit(*m));
    }
    if (PageKind == 2 && m != nullptr) {
        // Empty slots are left out, so the names close up without gaps and there are at most ten,
        // which is what ChildNameListPlace has room for.
        KeptNames.clear();
        PickupNames.clear();
        const std::vector<uint16_t> kept = ChildMenuSlots(m->KeptResources1);
        const std::vector<uint16_t> pickups = ChildMenuSlots(m->KeptResources2);
        for (uint16_t id : kept)
            if (id != 0) KeptNames.push_back(ChildMenuItemName(id));
        for (uint16_t id : pickups)
            if (id != 0) PickupNames.push_back(ChildMenuItemName(id));
    }
    // Page 5 starts from the child's load and number of items, page 6 from those of the own role.
    if (PageKind == 5 && m != nullptr) {
        BaseWeight = m->GetCarriedWeight();
        BasePlaces = m->GetCarriedCount();
    } else if (PageKind == 6 && OwnRole() != nullptr) {
        BaseWeight = OwnRole()->GetCarriedWeight();
        BasePlaces = OwnRole()->GetItemCount();
    }
    PortraitPicture = MenuPictureIndex(ChildPortraitKey(look).c_str());
    // These are the two pictures PaintWalkingFigure uses. The kind test keeps them from
    // overwriting the header and corner pictures of the list pages.
    if (PageKind <= 2) {
        Pictures[0] = MenuPictureIndex("inf003");
        Pictures[2] = MenuPictureIndex("inf006");
    }
    if (!Visible) SetVisible(true);
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    // After the window's showing (and the focus's), which shows its controls too.
    if (PrevButton != nullptr) PrevButton->SetVisible(false);
}

// Modality is given up only if this window holds it, as a question or prompt may have it instead.
// The slot test makes a second call harmless. The window's own button handlers call this, so the
// object has to outlive the call.
void TMav_ChildMenu::CloseMenu() {
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (ChildMenuWindow() == this) CloseAndFreeLater(ChildMenuWindow());
}

// From 1 to 2 the back arrow appears; from 2 to 3 the forward arrow goes as well. The page is held
// at 3 even if this is called again there.
void TMav_ChildMenu::NextSubPage() {
    PrevButton->SetVisible(true);
    if (++SubPage >= 3) {
        NextButton->SetVisible(false);
        SubPage = 3;
    }
}

// Mirror of NextSubPage: from 3 it goes to 2 and brings the forward arrow back, and from 2 or
// below it settles at 1 and hides the back arrow.
void TMav_ChildMenu::PrevSubPage() {
    NextButton->SetVisible(true);
    if (SubPage <= 2) {
        PrevButton->SetVisible(false);
        SubPage = 1;
    } else {
        --SubPage;
    }
}

// Called once a question or prompt is done, to make this window modal again. It does nothing if
// the window has been closed in the meantime.
void TMav_ChildMenu::BackToModal() {
    if (ChildMenuWindow() == this && MenuHandler()) MenuHandler()->SetModal(true, this);
}

// Counts from the flags afresh instead of adjusting a total. Page 8 has one list, the others four;
// for page 9 the ids without a row are counted too.
void TMav_ChildMenu::Recount() {
    MarkCount = 0;
    const size_t tabs = PageKind == 8 ? 1 : 4;
    for (size_t t = 0; t < tabs; ++t)
        MarkCount += static_cast<int32_t>(std::count(TabFlags[t].begin(), TabFlags[t].end(), 1));
}

// Tab 5 exists on page 7 only and leaves TabIndex alone, so the list behind the question stays the
// same. For the rest FillTab swaps the rows and keeps the marks.
void TMav_ChildMenu::ClickTab(int32_t tab) {
    if ((PageKind != 7 && PageKind != 9) || tab < 1 || tab > (PageKind == 7 ? 5 : 4)) return;
    if (tab == 5) return AskKeepAll();
    TabIndex = static_cast<uint16_t>(tab);
    FillTab();
}

// Takes a row as EntryAt returns it. The limit applies to setting a mark only: with ten set, a
// further one is refused with a note, but any of the ten can still be cleared.
void TMav_ChildMenu::ToggleEntry(int32_t n) {
    std::vector<uint8_t>& flags = TabFlags[PageKind == 8 ? 0 : static_cast<size_t>(TabIndex - 1)];
    if (n < 0 || static_cast<size_t>(n) >= flags.size()) return;
    uint8_t& mark = flags[static_cast<size_t>(n)];
    // The own filter has no limit: every resource is either kept or discarded.
    if (mark == 0 && MarkCount >= kMaxMarks && PageKind != 9) {
        Context().MessageLog().AddNote("最多只能设定10项", 0);
        return;
    }
    // Marks must be exactly 0 or 1, because Recount, MarkedSlots and PaintList compare them with
    // 1.
    mark = mark == 0 ? 1 : 0;
    Recount();
}

// Payload 1 asks for everything; Confirm uses the same sub codes with payload 2 when it sends a
// list. A yes closes the window without sending the marks, and a no returns to the page with them
// intact.
void TMav_ChildMenu::AskEverything(const char* question, uint8_t sub) {
    Context().Questions().AskOkCancel(0, question, [this, sub](bool ok, int32_t) {
        // The answer comes later, when the window may be gone. The comparison uses nothing but the
        // pointer's value, so it has to stand before any use of a member.
        if (ChildMenuWindow() != this) return;
        if (!ok) return BackToModal();
        SendChildMenuRequest(sub, ByteString(1, '\x01'));
        CloseMenu();
    });
}

void TMav_ChildMenu::AskKeepAll() { AskEverything("确定小孩做技能时，开采系所获得的资源全部保留", 25); }

void TMav_ChildMenu::AskPickAll() { AskEverything("是否设定小孩在战斗中，捡取所有掉落的物品", 26); }

void TMav_ChildMenu::AskItemName() {
    Tqo_TextInputForm* prompt = TextInputForm();
    if (prompt == nullptr) return;  // no prompt, no name to look up
    prompt->PromptText("请输入物品名称", [this](bool ok, const ByteString& text) {
        if (ChildMenuWindow() != this) return;
        // A cancelled prompt and an unknown name both give -1: the list stays as it was and the
        // page becomes modal again.
        const int32_t index = ok ? FindItemIndexByName(text) : -1;
        if (index >= 0) {
            ListNames.insert(ListNames.begin(), text);
            TabItems[0].insert(TabItems[0].begin(), ItemTable()[static_cast<size_t>(index)].Id);
            // The new row starts without a mark, so MarkCount stays right and the limit of ten
            // still holds; the player marks it with a click like any other row.
            TabFlags[0].insert(TabFlags[0].begin(), 0);
            ListScrollBar->ResetPosition();
            ListScrollBar->SetRowCount(static_cast<int32_t>(ListNames.size()));
        }
        BackToModal();
    });
}

// Packs the marks into the 20-byte form that ChildMenuSlots reads. They follow tab and row order,
// not the order of clicking: marks on 44002 and then 44151 give 44151, 44002 and eight zeros. No
// marks give twenty zero bytes.
ByteString TMav_ChildMenu::MarkedSlots() const {
    ByteWriter w;
    int32_t taken = 0;
    const size_t tabs = PageKind == 8 ? 1 : 4;
    for (size_t t = 0; t < tabs; ++t)
        for (size_t k = 0; k < TabFlags[t].size() && taken < kMaxMarks; ++k)
            if (TabFlags[t][k] == 1) {
                w.UInt16(TabItems[t][k]);
                ++taken;
            }
    for (; taken < kMaxMarks; ++taken) w.UInt16(0);
    return w.Take();
}

namespace {
// Where mark k of tab t stands among the settings' keep switches: the ids shown as rows in
// the skill's short array, the further ids after them in its long one.
size_t KeepSwitchIndex(size_t t, size_t k) {
    // Tab 1 has 7 shown ids, so for t = 0 mark 3 is found at offset[0] + 3, while mark 9 is the
    // third further id, at offset[4] + 2. The list must be asked for with the own filter's flag,
    // as FillTab does, or the split on the fishing tab would be wrong.
    const size_t fixed = KeptResourceTab(static_cast<int32_t>(t) + 1, true).size();
    const bool further = k >= fixed;
    return static_cast<size_t>(Tqo_GameSet::kKeepArrayOffset[t + (further ? 4 : 0)]) + (further ? k - fixed : k);
}
}  // namespace

// Without settings the marks stay clear. Any non-zero switch becomes 1, the value the other
// methods test for. MarkCount is not set here; page 9 neither shows it nor has a limit.
void TMav_ChildMenu::LoadFilterMarks() {
    const Tqo_GameSet* settings = GameSet();
    if (settings == nullptr) return;
    for (size_t t = 0; t < 4; ++t)
        for (size_t k = 0; k < TabFlags[t].size(); ++k)
            TabFlags[t][k] = settings->KeepSwitches[KeepSwitchIndex(t, k)] != 0 ? 1 : 0;
}

void TMav_ChildMenu::SaveFilterMarks() {
    Tqo_GameSet* settings = GameSet();
    if (settings == nullptr) return;
    // Every switch is written before the list is rebuilt from them. Ids without a row go back with
    // the mark they were loaded with.
    for (size_t t = 0; t < 4; ++t)
        for (size_t k = 0; k < TabFlags[t].size(); ++k) settings->KeepSwitches[KeepSwitchIndex(t, k)] = TabFlags[t][k];
    // The list of the resources whose mark is clear, the ones work throws away.
    settings->BuildUsableItemList();
}

// Page 9 is settled locally and sends nothing. Pages 7 and 8 send two requests, first payload 2
// under the sub code AskEverything uses, then the ten slots under 18 or 19.
void TMav_ChildMenu::Confirm() {
    if (PageKind == 9) {
        SaveFilterMarks();
        Context().MessageLog().AddNote("设定技能要保留的资源 完成", 0);
        return CloseMenu();
    }
    if (PageKind != 7 && PageKind != 8) return;
    const ByteString slots = MarkedSlots();
    const bool kept = PageKind == 7;
    SendChildMenuRequest(kept ? 25 : 26, ByteString(1, '\x02'));
    SendChildMenuRequest(kept ? 18 : 19, slots);
    // Provisional: the manager takes the slots before the server confirms them, and a
    // refusal is not undone here.
    if (TMav_ChildManager* m = ChildManager()) (kept ? m->KeptResources1 : m->KeptResources2) = slots;
    CloseMenu();
}

// Page 8 clears its whole list, but page 7 clears just the tab in view, so marks on the other
// three tabs remain and still count towards the ten.
void TMav_ChildMenu::ClearMarks() {
    if (PageKind == 8) std::fill(TabFlags[0].begin(), TabFlags[0].end(), 0);
    else if (PageKind == 7) std::fill(TabFlags[TabIndex - 1u].begin(), TabFlags[TabIndex - 1u].end(), 0);
    // The own filter clears the rows the tab shows; the further ids, which have no row,
    // keep their marks (nothing here could set them again).
    else if (PageKind == 9)
        std::fill_n(TabFlags[TabIndex - 1u].begin(), std::min(ListNames.size(), TabFlags[TabIndex - 1u].size()), 0);
    Recount();
}

// The rectangles must equal those PaintList gives its links, or highlight and click would
// disagree. Tab 2 spans Left + 95 to Left + 127 on page 7 and Left + 105 to Left + 137 on page 9.
int32_t TMav_ChildMenu::TabAt(int32_t x, int32_t y) const {
    if (PageKind == 7) {
        for (int32_t i = 1; i <= 5; ++i)
            if (InChildMenuRect(x, y, Left + 5 + 45 * i, Top + 44, Left + 37 + 45 * i, Top + 60)) return i;
    } else if (PageKind == 9) {
        for (int32_t i = 1; i <= 4; ++i)
            if (InChildMenuRect(x, y, Left - 5 + 55 * i, Top + 44, Left + 27 + 55 * i, Top + 60)) return i;
    }
    return -1;
}

// Rows are 20 apart and 17 pixels high, so three pixels between them hit nothing. With FirstRow 5,
// a click at Top + 185 falls in the third row shown, j = 2, and gives entry 7. A row past the end
// of the list gives -1.
int32_t TMav_ChildMenu::EntryAt(int32_t x, int32_t y) const {
    if (PageKind < 7 || ListScrollBar == nullptr) return -1;
    for (int32_t j = 0; j < ListScrollBar->ShownRows; ++j)
        if (InChildMenuRect(x, y, Left + 30, Top + 140 + 20 * j, Left + 222, Top + 156 + 20 * j)) {
            const int32_t n = ListScrollBar->FirstRow + j;
            return n < static_cast<int32_t>(ListNames.size()) ? n : -1;
        }
    return -1;
}

// Links and tabs are tried first and return at once; what is left is tested against the rows. On
// kinds 1 to 6 both TabAt and EntryAt give -1, so a click changes nothing here.
void TMav_ChildMenu::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (PageKind == 7) {
        if (InChildMenuRect(x, y, Left + 46, Top + 75, Left + 174, Top + 91))
            return Context().Windows().BuildClassListPopup(255, 120, ByteString());
        if (const int32_t tab = TabAt(x, y); tab > 0) return ClickTab(tab);
    } else if (PageKind == 8) {
        if (InChildMenuRect(x, y, Left + 180, Top + 44, Left + 244, Top + 64)) return AskPickAll();
        if (InChildMenuRect(x, y, Left + 180, Top + 100, Left + 276, Top + 116)) return AskItemName();
    } else if (const int32_t tab = TabAt(x, y); tab > 0) {
        return ClickTab(tab);
    }
    if (const int32_t n = EntryAt(x, y); n >= 0) ToggleEntry(n);
}

// ---- drawing --------------------------------------------------------------------------

void TMav_ChildMenu::PaintChildName() {
    const TMav_ChildManager* m = ChildManager();
    const TMav_ChildMan* child = m != nullptr ? m->OwnChild : nullptr;
    const ByteString name = child != nullptr ? child->Name : ByteString();
    // Centres the name in a field 130 wide, at 8 pixels per byte, not per character: 6 bytes take
    // 48 pixels and start at Left + 113. Beyond 16 bytes the start moves left of the field.
    const int32_t nameX = Left + 72 + (130 - 8 * static_cast<int32_t>(name.size())) / 2;
    ChildMenuText(nameX, Top + 208, 0xFFFF, 0, name);
}

void TMav_ChildMenu::PaintWalkingFigure() {
    DrawMenuPicture(PortraitPicture, Left + 103, Top + 130, true);
    // The figure advances only while it is being drawn. It comes last so that it lies over the
    // portrait and its background picture.
    WalkingFigure.Step(UiTick());
    DrawMenuPicture(Pictures[0], Left + 86, Top + 239, true);
    // The picture holds two frames side by side, each 12 wide; any non-zero AnimFrame picks the
    // second.
    const int32_t frame = WalkingFigure.AnimFrame != 0 ? 12 : 0;
    DrawMenuPictureRect(Pictures[2], Left + 80 + WalkingFigure.GetX(), Top + 233 + WalkingFigure.GetY(),
                        platform::Rect{frame, 0, frame + 12, 12}, true);
}

void TMav_ChildMenu::PaintSkills() {
    PaintChildName();
    const TMav_ChildManager* m = ChildManager();
    if (SubPage == 1) {
        ChildMenuText(Left + 215, Top + 136, 0xFFE0, 0, "一般技能  等级    熟练度");
        // The order in which the skills stand in the settings block, which differs from the tab
        // order of kKeptTabLabels. Changing it would put the levels beside the wrong names.
        static constexpr const char* kSkillNames[] = {"伐木", "捕鱼", "采矿", "农夫"};
        const auto rows = ChildSkillRows(m != nullptr ? m->Settings : ByteString());
        for (int32_t i = 0; i < 4; ++i) {
            ChildMenuText(Left + 231, Top + 156 + 20 * i, 0xFFFF, 0, kSkillNames[i]);
            ChildMenuText(Left + 304, Top + 156 + 20 * i, 0xFFFF, 0, rows[static_cast<size_t>(i)]);
        }
    } else {
        const bool kept = SubPage == 2;
        ChildMenuText(Left + 285, Top + 136, 0xFFE0, 0, kept ? "保留资源" : "设定捡取物品");
        // A non-zero switch replaces the list with a single line, even if slots are stored as
        // well.
        const bool all = m != nullptr && (kept ? m->KeepResources : m->SecondSwitch) != 0;
        if (all) {
            ChildMenuText(Left + 230, Top + 156, 0xFFFF, 0, kept ? "全部保留" : "全部捡取");
        } else {
            const std::vector<ByteString>& names = kept ? KeptNames : PickupNames;
            const int32_t count = static_cast<int32_t>(names.size());
            for (int32_t i = 0; i < count; ++i) {
                const auto [x, y] = ChildNameListPlace(i, count);
                ChildMenuText(Left + x, Top + y, 0xFFFF, 0, names[static_cast<size_t>(i)]);
            }
        }
    }
    PaintWalkingFigure();
}

void TMav_ChildMenu::PaintStatus() {
    PaintChildName();
    const TMav_ChildManager* m = ChildManager();
    const TMav_ChildMan* child = m != nullptr ? m->OwnChild : nullptr;
    const ByteString name = child != nullptr ? child->Name : ByteString();
    static constexpr const char* kLabels[] = {"姓名:",     "性别:",         "生日:",          "父亲名字:",    "母亲名字:",
                                              "监护人:",   "身上物品数量:", "负重/负重Max:", "补气的最低值:", "补内力的最低值:"};
    for (int32_t i = 0; i < 10; ++i) ChildMenuText(Left + 215, Top + 136 + 20 * i, 0xFFE0, 0, kLabels[i]);
    if (m != nullptr) {
        // Matched with kLabels by index, so both need the same ten entries in the same order. The
        // father's row comes first, hence SecondParentName before FirstParentName. Without a
        // manager the labels stand alone.
        const struct {
            int32_t x;
            ByteString text;
        } values[] = {{263, name},
                      {263, SexText},
                      {263, BirthdayText},
                      {295, m->SecondParentName},
                      {295, m->FirstParentName},
                      {279, GuardianText},
                      {327, ItemCountText},
                      {335, WeightText},
                      {327, std::to_string(m->ValueF)},
                      {343, std::to_string(m->RefillThreshold)}};
        for (int32_t i = 0; i < 10; ++i) ChildMenuText(Left + values[i].x, Top + 136 + 20 * i, 0xFFFF, 0, values[i].text);
    }
    PaintWalkingFigure();
}

void TMav_ChildMenu::PaintList(const Tqo_MenuHandler& handler) {
    DrawMenuPicture(Pictures[2], Left + 11, Top + 11, true);
    DrawMenuPicture(Pictures[3], Left + 274, Top + 11, true);
    DrawMenuPicture(Pictures[4], Left + 11, Top + 405, true);
    DrawMenuPicture(Pictures[5], Left + 274, Top + 405, true);
    // The header is joined from two cuts of one picture: 233 pixels from its start, then 23 from x
    // 300, placed at Left + 263, exactly where the first ends.
    DrawMenuPictureRect(Pictures[0], Left + 30, Top + 35, platform::Rect{0, 0, 233, 34}, true);
    DrawMenuPictureRect(Pictures[0], Left + 263, Top + 35, platform::Rect{300, 0, 323, 34}, true);
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    // Tests the mouse against the rectangle the click code uses, so what lights up is what a click
    // hits. The selected tab stays lit without the mouse.
    auto link = [&](int32_t x, int32_t y, int32_t right, int32_t bottom, const ByteString& text, bool selected) {
        const bool over = selected || InChildMenuRect(mx, my, x, y, right, bottom);
        ChildMenuText(x, y, 0xFFFF, over ? 0x001F : 0, text);
    };
    if (PageKind == 7) {
        for (int32_t i = 1; i <= 5; ++i)
            link(Left + 5 + 45 * i, Top + 44, Left + 37 + 45 * i, Top + 60, kKeptTabLabels[i - 1], i == TabIndex);
        link(Left + 46, Top + 75, Left + 174, Top + 91, "[设定资源归放处]", false);
        ChildMenuText(Left + 46, Top + 95, 0x0841, 0, "(设定做技能时获得资源的筛选)");
        ChildMenuText(Left + 46, Top + 115, 0x0841, 0, "共已设定   项(最多10项)");
        // Written over the gap left in the line above: four characters of two bytes at 8 pixels
        // per byte take 64, and 46 + 64 gives 110.
        char count[8];
        std::snprintf(count, sizeof count, "%2d", MarkCount);
        ChildMenuText(Left + 110, Top + 115, 0xFFFF, 0, count);
    } else if (PageKind == 9) {
        for (int32_t i = 1; i <= 4; ++i)
            link(Left - 5 + 55 * i, Top + 44, Left + 27 + 55 * i, Top + 60, kKeptTabLabels[i - 1], i == TabIndex);
        ChildMenuText(Left + 46, Top + 75, 0x0841, 0, "(设定做技能时获得资源的筛选)");
        ChildMenuText(Left + 46, Top + 95, 0xFFFF, 0, "(黑方块->保留,白方块->舍弃)");
    } else {
        ChildMenuText(Left + 70, Top + 44, 0xFFFF, 0x001F, "设定捡取物品");
        link(Left + 180, Top + 44, Left + 244, Top + 64, "全部保留", false);
        link(Left + 180, Top + 100, Left + 276, Top + 116, "输入物品名称", false);
    }
    const std::vector<uint8_t>& flags = TabFlags[PageKind == 8 ? 0 : static_cast<size_t>(TabIndex - 1)];
    for (int32_t j = 0; j < ListScrollBar->ShownRows; ++j) {
        // Rows beyond the end of the list are left blank. On page 9 the flags outnumber the names,
        // so the names decide where drawing stops.
        const size_t n = static_cast<size_t>(ListScrollBar->FirstRow + j);
        if (n >= ListNames.size()) break;
        const int32_t y = Top + 140 + 20 * j;
        const bool over = InChildMenuRect(mx, my, Left + 30, y, Left + 222, y + 16);
        ChildMenuText(Left + 70, y, over ? 0xF800 : 0xFFE0, over ? 0x07E0 : 0, ListNames[n]);
        // The empty box is drawn for every row and the filled one on top of it if the mark is set.
        DrawMenuPictureRect(Pictures[1], Left + 40, y + 2, platform::Rect{11, 0, 23, 12}, true);
        if (n < flags.size() && flags[n] == 1)
            DrawMenuPictureRect(Pictures[1], Left + 40, y + 2, platform::Rect{0, 0, 11, 12}, true);
    }
}

void TMav_ChildMenu::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
}

// The background goes first, then the page, and the form's own drawing last, since the background
// would cover anything drawn before it.
void TMav_ChildMenu::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (PageKind == 1) PaintStatus();
    else if (PageKind == 2) PaintSkills();
    else if (PageKind == 3) PaintEquipPage();
    else if (PageKind == 4) PaintSalePage();
    else if (PageKind == 5 || PageKind == 6) PaintItemPages();
    else if (PageKind >= 7) PaintList(handler);
    // The right and bottom edges are outside here, unlike in InChildMenuRect.
    if (handler.MouseX >= Left && handler.MouseX < Left + Width && handler.MouseY >= Top && handler.MouseY < Top + Height)
        handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
