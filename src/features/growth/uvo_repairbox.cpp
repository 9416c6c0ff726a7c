/*
 * Lists the carried items that a repair box can mend and sends the ticked ones to the server.
 * OpenRepairBox sets the box and then calls CollectItems, which fills Entries and the page count;
 * FillRows maps the current page onto Rows and recounts the ticks. Clicks and paging change
 * Entries or Page and end in FillRows. Rows points into Entries, so Entries must not grow or
 * shrink without a FillRows after it. RepairClick queues the request and closes the window without
 * changing the items.
 */
#include "features/growth/uvo_repairbox.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/growth/growth_controls.h"
#include "net/qo_comm.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct FeaturesGrowthRepairBoxInstances {
    Tuvo_RepairBox* Window = nullptr;
};

// What depends on the box item: its title line, the class of items it mends, and whether its use
// count is fixed. The class is the code for bag 1; bag 2 uses the next number.
struct RepairBoxKind {
    uint16_t id;
    const char* title;
    int32_t titleX;
    int32_t colour;
    int32_t repairClass;
    bool pack;  // one use, whatever the item byte
};
const RepairBoxKind kRepairBoxes[] = {
    {48030, LightBoxNames[0].data(), 250, 64512, 2101, false},
    {48031, LightBoxNames[1].data(), 250, 16777215, 2201, false},
    {48032, LightBoxNames[2].data(), 250, 16776960, 2301, false},
    {48041, "冰 系 修 复 盒", 210, 16777215, 2501, false},
    {58536, RepairPackNames[0].data(), 210, 64512, 2101, true},
    {58537, RepairPackNames[1].data(), 210, 16777215, 2201, true},
    {58538, RepairPackNames[2].data(), 210, 16776960, 2301, true},
};
// The classes of the table, each with its bag 2 partner one higher. CollectItems refuses other
// values, among them the 0 of a window whose box was never recognised.
constexpr int32_t kRepairClasses[] = {2101, 2102, 2201, 2202, 2301, 2302, 2501, 2502};

const RepairBoxKind* RepairBoxOf(uint16_t id) {
    for (const RepairBoxKind& k : kRepairBoxes)
        if (k.id == id) return &k;
    return nullptr;
}

void RepairText(int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
    DrawSizedText(0, x, y, 0, colour, 0, 200, 20, text, true);
}

}  // namespace

Tuvo_RepairBox*& RepairBoxWindow() { return Instance<FeaturesGrowthRepairBoxInstances>().Window; }

int32_t RepairRate(int32_t d, int32_t m) {
    // A record without a maximum would divide by zero: such an item counts as whole.
    if (m <= 0) return 100;
    // The division rounds down, so 254 of 255 gives 99 and a worn item never reads 100. ClickRow
    // relies on this when it refuses whole items.
    return d * 100 / m;
}

// Compares in fifths by multiplying, which avoids rounding. The tests run from best to worst and
// depend on that order. With a maximum of 100: 100 gives word 0, 80-99 word 1, 60-79 word 2, 40-59
// word 3, 20-39 word 4 and below 20 word 5.
RepairCondition RepairConditionOf(int32_t d, int32_t m) {
    const auto q = [](int i) { return QualityNames.items[static_cast<size_t>(i)].data(); };
    if (m <= 0) return {q(0), 2047};  // counted as whole, as its rate
    if (d == m) return {q(0), 2047};
    if (5 * d >= 4 * m) return {q(1), 2047};
    if (5 * d >= 3 * m) return {q(2), 2016};
    if (5 * d >= 2 * m) return {q(3), 65535};
    if (5 * d < m) return {q(5), 63488};
    return {q(4), 65504};
}

Tuvo_RepairBox::Tuvo_RepairBox() {
    SetBounds(90, 60, 640, 414);
    Picture = MenuPictureIndex("market02");
    CloseButton = GrowthButton(this, "cls002", 600, 20, 16, 16, [this] { Close(); });
    PageUpButton = GrowthButton(this, "pad018", 400, 105, 17, 20, [this] { PageUp(); });
    PageDownButton = GrowthButton(this, "pad019", 400, 352, 17, 20, [this] { PageDown(); });
    RepairButton = GrowthButton(this, "saf001", 475, 350, 56, 30, [this] { RepairClick(); });
}

// An unknown box id is stored, but RepairClass keeps its former value.
void Tuvo_RepairBox::SetBox(uint16_t boxId, uint8_t usesLeft) {
    BoxId = boxId;
    UsesLeft = usesLeft;
    if (const RepairBoxKind* k = RepairBoxOf(boxId)) RepairClass = k->repairClass;
}

// An unlisted class returns before the clear, leaving the earlier list in place. Without an own
// role the list becomes empty but still has one page.
void Tuvo_RepairBox::CollectItems() {
    if (std::find(std::begin(kRepairClasses), std::end(kRepairClasses), RepairClass) == std::end(kRepairClasses)) return;
    Entries.clear();
    if (const Tqo_Role* role = OwnRole()) {
        for (int32_t bag = 1; bag <= 2; ++bag) {
            const TRoleBag& b = role->Bags[static_cast<size_t>(bag - 1)];
            // The stated length is held to the size of the places array, so a larger value cannot
            // index past its end.
            const int32_t length = std::min(b.Length, TRoleBag::kPlaces);
            for (int32_t i = 0; i < length; ++i) {
                const TRoleItem& it = b.Places[static_cast<size_t>(i)];
                if (it.ItemId == 0) continue;
                const ItemRd& rd = ItemRecordOfId(it.Id());
                // Bag 1 must match the class itself and bag 2 the class plus one: box 48030 takes
                // items of code 2101 from bag 1 and 2102 from bag 2.
                if (rd.Bonus3Code != RepairClass + (bag - 1)) continue;
                RepairEntry e;
                e.ItemId = rd.Id;
                e.Name = rd.Name.Str().substr(0, 20);
                e.Variant = static_cast<uint16_t>(it.Variant);
                e.Durability = it.Durability;
                e.Rate = RepairRate(it.Durability, rd.MaxUses);
                e.RateText = std::to_string(e.Rate) + "％";
                Entries.push_back(std::move(e));
            }
        }
    }
    const auto n = static_cast<int32_t>(Entries.size());
    // Rounds up to full pages of ten, with at least one page: 0 items give 1, 10 give 1, 11 give 2
    // and 20 give 2.
    PageCount = n / 10 + 1 - (n >= 10 && n % 10 == 0 ? 1 : 0);
    FillRows();
}

void Tuvo_RepairBox::FillRows() {
    Rows.fill(nullptr);
    const auto n = static_cast<int32_t>(Entries.size());
    int32_t rows = n < 10 ? n : 10;
    // The last page shows the remainder, or ten when it comes out even: 25 items leave 5 rows on
    // page 3, and 20 leave 10 on page 2.
    if (n >= 10 && Page == PageCount) rows = n % 10 == 0 ? 10 : n % 10;
    for (int32_t r = 1; r <= rows; ++r) {
        const int32_t e = (Page - 1) * 10 + r;
        if (e >= 1 && e <= n) Rows[static_cast<size_t>(r - 1)] = &Entries[static_cast<size_t>(e - 1)];
    }
    // Counted over the whole list, not the page, so ticks on other pages also use up the box's
    // limit.
    SelectedCount = 0;
    for (const RepairEntry& e : Entries) SelectedCount += e.Selected ? 1 : 0;
}

void Tuvo_RepairBox::ClickRow(int32_t r) {
    if (r < 1 || r > 10 || Rows[static_cast<size_t>(r - 1)] == nullptr) return;
    const int32_t e = (Page - 1) * 10 + r;
    if (e < 1 || e > static_cast<int32_t>(Entries.size())) return;
    RepairEntry& entry = Entries[static_cast<size_t>(e - 1)];
    // The refusals apply to ticking alone; a tick can be taken away at any time. With 3 uses left
    // the fourth tick is refused, and the limit is tested before the item's condition.
    if (!entry.Selected) {
        if (SelectedCount + 1 > UsesLeft) return Context().MessageLog().AddNote("修复数量已达上限", 0);
        if (entry.Rate == 100) return Context().MessageLog().AddNote("此物品良率完整,无须修复", 0);
    }
    entry.Selected = !entry.Selected;
    FillRows();
}

void Tuvo_RepairBox::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (int32_t r = 1; r <= 10; ++r) {
        // Rows are 27 pixels high without gaps, and the lower bound of one is excluded because it
        // starts the next, so a click hits at most one row. Draw uses the same spacing.
        const int32_t top = Top + 100 + 27 * (r - 1);
        if (x >= Left + 100 && x < Left + 390 && y >= top && y < top + 27) ClickRow(r);
    }
}

void Tuvo_RepairBox::PageUp() {
    if (Page > 1) --Page;
    FillRows();
}

void Tuvo_RepairBox::PageDown() {
    if (Page < PageCount) ++Page;
    FillRows();
}

// Seven bytes of head come first, then five for each ticked item: id, variant and durability.
// Three items make 22 bytes. No item count is written, and the items follow list order, not the
// order of ticking.
void Tuvo_RepairBox::RepairClick() {
    if (SelectedCount == 0) return;
    ByteWriter w;
    w.Byte(155);
    w.Byte(29);
    w.UInt16(BoxId);
    w.UInt16(0);
    w.Byte(UsesLeft);
    for (const RepairEntry& e : Entries) {
        if (!e.Selected) continue;
        w.UInt16(e.ItemId);
        w.UInt16(e.Variant);
        w.Byte(e.Durability);
    }
    if (Commute() != nullptr) Commute()->QueueMessage(w.Take());
    Close();
}

void Tuvo_RepairBox::Close() {
    // The check keeps a window that is no longer the current one from closing its successor.
    // Freeing waits because the buttons arrive here from inside their own click.
    if (RepairBoxWindow() == this) CloseAndFreeLater(RepairBoxWindow());
}

void Tuvo_RepairBox::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("market04"), Left + 100, Top + 100, true);
    const auto heads = TextPointers(RefineColumnLabels);
    const int32_t xs[] = {95, 165, 288, 345};
    for (int32_t i = 0; i < 4; ++i) RepairText(Left + xs[i], Top + 80, 63488, heads[i]);
}

void Tuvo_RepairBox::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    SetBox(BoxId, UsesLeft);
    if (const RepairBoxKind* k = RepairBoxOf(BoxId)) {
        // The renderer keeps the low 16 bits of the wider title colours.
        DrawSizedText(2, Left + k->titleX, Top + 40, 1, static_cast<uint16_t>(k->colour & 0xFFFF), 0, 300, 20, k->title,
                      true);
        RepairText(Left + 400, Top + 50, 2016, "剩余使用次数:" + std::to_string(UsesLeft));
        if (!Entries.empty()) {
            const int32_t tick = MenuPictureIndex("seaf75");
            for (int32_t r = 1; r <= 10; ++r) {
                const RepairEntry* e = Rows[static_cast<size_t>(r - 1)];
                if (e == nullptr) continue;
                const int32_t y = Top + 108 + 27 * (r - 1);
                RepairText(Left + 135, y, 65535, e->Name);
                RepairText(Left + 288, y, 65535, e->RateText);
                if (e->Selected) DrawMenuPicture(tick, Left + 105, y, true);
                // The maximum is looked up again here, but the durability is the one copied by
                // CollectItems, so a change in the bag does not show until the list is collected
                // anew.
                const RepairCondition c = RepairConditionOf(e->Durability, ItemRecordOfId(e->ItemId).MaxUses);
                RepairText(Left + 332, y, c.colour, c.word);
            }
        }
    }
    // Repeated every frame, so the window takes focus and modality back if something else took
    // them in between.
    handler.SetFocus(this);
    handler.SetModal(true, this);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenRepairBox(uint16_t boxId, uint8_t itemByte) {
    // A second use while the window shows is ignored, which keeps the ticks already made.
    if (RepairBoxWindow() != nullptr && RepairBoxWindow()->Visible) return;
    const RepairBoxKind* kind = RepairBoxOf(boxId);
    if (RepairBoxWindow() == nullptr) {
        Context().Adopt(RepairBoxWindow(), new Tuvo_RepairBox());
        RepairBoxWindow()->BindGlobal(RepairBoxWindow());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(RepairBoxWindow());
    }
    RepairBoxWindow()->Visible = true;
    // Must come before CollectItems, which filters by the class set here. A pack gets one use, so
    // a single item can be ticked.
    RepairBoxWindow()->SetBox(boxId, kind != nullptr && kind->pack ? 1 : itemByte);
    RepairBoxWindow()->CollectItems();
}

}  // namespace qc
