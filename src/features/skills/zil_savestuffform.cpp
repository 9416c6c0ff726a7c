/*
 * Lets the player pick bag items in two modal deposit windows and turns each pick into store
 * requests. A cell click goes to LeftClick or RightClick, which fill the Pending fields; a right
 * click also fills Groups through CountItem. The safe box then waits for FeeAnswer before it asks
 * anything, while the storage box asks at once. Typed numbers come back through AmountTyped and
 * answers through Confirm, which sends the requests. Both windows share one SingleEntry flag,
 * which must be set before the question goes out because FeeAnswer and Confirm choose their path
 * by it. A hired porter's state lives in the high-level skill object and outlasts the safe-box
 * window.
 */
#include "features/skills/zil_savestuffform.h"

#include <algorithm>
#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/out_code_158.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_153_155.h"
#include "net/out_message.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "scene/scene_module.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

namespace {
bool PorterHired();
void EndPorterRun(bool sendCancel);

// The hired porter as a move to a porter-free map sees it.
class SkillsPorterLink final : public PorterLink {
public:
    // The qc:: prefix is needed: inside the class the plain name finds this method first, and the
    // call would recurse without end.
    bool PorterHired() override { return qc::PorterHired(); }
    // The move effect sends the cancel and its own note.
    void DismissPorter() override { EndPorterRun(false); }
};
}  // namespace

// One set per Instance lookup. SingleEntry is shared, so a click in either window replaces the
// choice the other one made.
struct FeaturesSkillsSaveStuffInstances {
    Tzil_SaveStuffForm* SafeBoxWindow = nullptr;
    Tuvo_SaveStuffForm* StorageBoxWindow = nullptr;
    uint8_t SingleEntry = 0;
};

// Without a scene module nothing is installed. The link is a function-local static, so the pointer
// handed over stays valid until the program ends.
void InstallPorterLink(ClientContext& context) {
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        // The link holds no state: one object serves every context.
        static SkillsPorterLink porter;
        scene->Porter().Set(&porter);
    }
}

// These return the slot itself, not a copy of the pointer, so WindowOf can fill it and CloseWindow
// can compare it and pass it on.
Tzil_SaveStuffForm*& SaveStuffForm() { return Instance<FeaturesSkillsSaveStuffInstances>().SafeBoxWindow; }
Tuvo_SaveStuffForm*& StorageBoxStuffForm() { return Instance<FeaturesSkillsSaveStuffInstances>().StorageBoxWindow; }
uint8_t& SaveStuffSingleEntry() { return Instance<FeaturesSkillsSaveStuffInstances>().SingleEntry; }

namespace {

constexpr uint16_t kWaistPack = 40943;
// In porter mode a left click trims a larger PendingCount to a multiple of this, and Confirm sends
// a request at once only from this count upwards.
constexpr int32_t kPorterBatch = 50;
// Money that must remain after the fee in a porter run. With a cost of 2000, a player holding 2999
// would keep 999 and is refused; 3000 is enough.
constexpr int64_t kPorterMoneyFloor = 1000;
// The safe-box store carries its number in one byte outside porter mode.
constexpr int32_t kOneByteMax = 255;

void Note(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }
ByteString NameOf(uint16_t itemId) { return ItemRecordOfId(itemId).Name.Str(); }

// The handlers take the number that comes back with the answer as the amount to store, so callers
// pass that amount as the tag.
void Ask(int32_t tag, const ByteString& text, void (*answer)(bool, int32_t)) {
    Context().Questions().AskOkCancel(tag, text, [answer](bool ok, int32_t t) { answer(ok, t); });
}

// The range 1..count is only shown in the text here; AmountTyped enforces it. Without an input
// form no prompt appears and the pick goes no further.
void Prompt(const ByteString& name, int32_t count, void (*answer)(bool, int32_t)) {
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptNumber("您将存入" + name + "  请输入数量 1.." + std::to_string(count), 0,
                                  [answer](bool ok, int32_t n) { answer(ok, n); });
}

// The answers go to the window open when they come; a closed window takes none.
void SafeBoxConfirm(bool ok, int32_t amount) {
    if (SaveStuffForm() != nullptr) SaveStuffForm()->Confirm(ok, amount);
}
void SafeBoxAmount(bool ok, int32_t n) {
    if (SaveStuffForm() != nullptr) SaveStuffForm()->AmountTyped(ok, n);
}
void StorageBoxConfirm(bool ok, int32_t amount) {
    if (StorageBoxStuffForm() != nullptr) StorageBoxStuffForm()->Confirm(ok, amount);
}
void StorageBoxAmount(bool ok, int32_t n) {
    if (StorageBoxStuffForm() != nullptr) StorageBoxStuffForm()->AmountTyped(ok, n);
}

Tzil_HighLevelSkill* Porter() { return HighLevelSkill(); }
// A non-zero PorterTarget is the one sign of a hired porter, so clearing it is enough to end a
// run.
bool PorterHired() { return Porter() != nullptr && Porter()->PorterTarget != 0; }

// Clears the target and start time but leaves PorterItems as they are; Close empties those itself.
// The cancel message is optional because a map move sends its own.
void EndPorterRun(bool sendCancel) {
    if (Tzil_HighLevelSkill* p = Porter()) {
        p->PorterTarget = 0;
        p->PorterStartTime = 0;
    }
    if (sendCancel && MsgSender() != nullptr) SendPorterCancel(*MsgSender());
}

// The callers are methods of the window being closed, and some go on to post notes or end the
// porter run. The object must therefore outlive this call, which is why the freeing is deferred. A
// window that is not the one in the slot only gives up its modal state.
template <typename T>
void CloseWindow(T*& slot, T* window) {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, window);
    if (slot == window) CloseAndFreeLater(slot);
}

// An existing window is returned as it is, with its old pending values, and is not added to the
// menu handler a second time. Only a new one is adopted, bound to its slot and registered.
template <typename T>
T& WindowOf(T*& slot) {
    if (slot == nullptr) {
        Context().Adopt(slot, new T());
        slot->BindGlobal(slot);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    }
    return *slot;
}

}  // namespace

// ---- cells ------------------------------------------------------------------------------

Tzil_ItemImageForStrongBox::Tzil_ItemImageForStrongBox(SaveStuffFormBase* form, int32_t column, int32_t row)
    : TVy_BagItemCell(form, column, row), form_(form) {
    // Cells are 36 pixels wide on a 40 pixel grid, which leaves a gap of 4. Column 2, row 1 lands
    // at 159, 202.
    SetBounds(79 + 40 * column, 162 + 40 * row, 36, 36);
}

// The store runs at the press; no drag is left behind.
void Tzil_ItemImageForStrongBox::MouseDown(uint32_t, int32_t, int32_t) {
    Hovering = false;
    form_->LeftClick(Index());
}

void Tzil_ItemImageForStrongBox::RightMouseDown(uint32_t, int32_t, int32_t) { form_->RightClick(Index()); }

// ---- shared -----------------------------------------------------------------------------

SaveStuffFormBase::SaveStuffFormBase(bool storageBox) {
    SetBounds(150, 30, 625, 414);
    Picture = MenuPictureIndex("frm004");
    MakeTabs(76, 139, IsSimplifiedChinese(false));
    // Four rows of five cells, built row by row. Each cell gets the form as its parent, and no
    // pointer to it is kept here.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) {
            if (storageBox)
                new Tuvo_ItemImageForStrongBox(this, c, r);
            else
                new Tzil_ItemImageForStrongBox(this, c, r);
        }
    MakeScrollBar(280, 159, 26, 166);
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(440, 65, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [this] { Close(); };
    Visible = true;
    // Comes last, so that the tabs, cells and scroll bar exist when the first bag is selected.
    SelectTab(1);
}

void SaveStuffFormBase::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

// The form reports itself as hovered before its children draw, so a child that reports itself
// later in the same pass is not overwritten by the form.
void SaveStuffFormBase::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    DrawTabsAndChildren(handler);
}

// The mode is stored before the menu handler test, because SendStore and the click handlers read
// it whether or not the window could be focused.
void SaveStuffFormBase::Open(uint8_t porterMode) {
    PorterMode = porterMode;
    Visible = true;
    UpdateScrollBar();
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// The registration test keeps a form that the menu handler no longer lists from becoming modal.
void SaveStuffFormBase::ModalAgain() {
    if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(this)) MenuHandler()->SetModal(true, this);
}

// Rebuilds Groups from scratch, one group per distinct durability byte in order of first
// appearance. Entries with bytes 30, 20, 30 give the groups 30 x 2 and 20 x 1, LowestItemByte 20
// and the result 3. With no role or a tab outside 1 to 4 the result is 0, Groups is empty and
// LowestItemByte stays at 200.
int32_t SaveStuffFormBase::CountItem(uint16_t itemId, int32_t tab) {
    Groups.clear();
    LowestItemByte = 200;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || tab < 1 || tab > 4) return 0;
    const TRoleBag& bag = role->Bag(tab);
    // The stored length is clamped to the array size, so a negative or oversized value cannot lead
    // the loop outside Places.
    const int32_t length = std::clamp(bag.Length, 0, TRoleBag::kPlaces);
    int32_t counted = 0;
    for (int32_t i = 0; i < length; ++i) {
        const TRoleItem& e = bag.Places[static_cast<std::size_t>(i)];
        if (e.ItemId == 0 || e.Id() != itemId) continue;
        LowestItemByte = std::min(LowestItemByte, e.Durability);
        auto g = std::find_if(Groups.begin(), Groups.end(), [&](const Group& x) { return x.ItemByte == e.Durability; });
        if (g == Groups.end()) {
            // An entry that would need a group beyond the cap is not counted either. The result
            // thus stays equal to the sum of the group counts, and Shares can cover any amount up
            // to it.
            if (Groups.size() >= kGroupsMax) continue;
            Groups.push_back({e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, 0});
            // push_back may move the vector's storage, so the iterator is taken again before the
            // count is raised.
            g = Groups.end() - 1;
        }
        ++g->Count;
        ++counted;
    }
    return counted;
}

// Fills the amount greedily from the first group on. With groups of 2 and 1, an amount of 2 takes
// only the first and 3 takes both. An amount above the total yields just the total, and zero or
// less yields an empty list.
std::vector<SaveStuffFormBase::Group> SaveStuffFormBase::Shares(int32_t amount) const {
    std::vector<Group> out;
    for (const Group& g : Groups) {
        if (amount <= 0) break;
        if (g.Count <= 0) continue;
        Group share = g;
        share.Count = std::min(amount, g.Count);
        amount -= share.Count;
        out.push_back(share);
    }
    return out;
}

// Although const, this resets the cursor's quick slot, and it does so before any check, so a click
// on an empty cell resets it too. The returned pointer refers into the live bag and must not be
// kept beyond the click.
const TRoleItem* SaveStuffFormBase::ClickedEntry(int32_t index) const {
    // A click here moves no quick slot's item.
    if (GameCursor() != nullptr) GameCursor()->QuickSlot = 255;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || index < 0 || index >= TRoleBag::kPlaces || CurrentTab < 1 || CurrentTab > 4) return nullptr;
    const TRoleItem& e = role->Bag(CurrentTab).Places[static_cast<std::size_t>(index)];
    if (e.ItemId == 0 || e.EntryState() == 20) return nullptr;
    return &e;
}

bool SaveStuffFormBase::PickEntry(int32_t index) {
    const TRoleItem* e = ClickedEntry(index);
    if (e == nullptr) return false;
    const uint16_t id = e->Id(), variant = static_cast<uint16_t>(e->Variant);
    const uint8_t itemByte = e->Durability;
    // Stands before the pending fields are written, so an item the mall rejects leaves the earlier
    // pick untouched.
    if (Context().Mall().RejectActivatedItem(id, static_cast<int16_t>(variant), itemByte)) return false;
    PendingItemId = id, PendingVariant = variant, PendingItemByte = itemByte;
    // The pending fields are already overwritten when a refusal comes, so callers must stop on
    // false and not rely on the old values.
    return !RefuseStore(id);
}

// The first rule that matches decides the note, and no later rule runs.
bool SaveStuffFormBase::RefuseStore(uint16_t itemId) {
    if ((GameSet() != nullptr && GameSet()->IsUnmovableItem(false, itemId))) {
        Note("此物品不可储存");
        return true;
    }
    // The pack itself may be stored; it is refused only while it still has items in it.
    if (itemId == kWaistPack && Context().OwnCharacter().WaistPackHasItems()) {
        Note("请先卸下霹雳腰包上的东西");
        return true;
    }
    if (ItemRecordOfId(itemId).Kind == 10 || !CanTransferItem(itemId, 1)) {
        Note("此物品不可储存");
        return true;
    }
    return false;
}

// ---- safe box ---------------------------------------------------------------------------

bool Tzil_SaveStuffForm::PorterRun() const { return PorterMode == 1 && PorterHired(); }

// The width of the number follows the mode the window was opened in, not whether a porter is still
// hired. Callers have to keep the number within one byte when PorterMode is not 1.
void Tzil_SaveStuffForm::SendStore(uint16_t itemId, uint16_t variant, uint8_t itemByte, int32_t number) const {
    if (MsgSender() == nullptr) return;
    OutMessage m(153, 37);
    m.Word(itemId).Word(variant).Byte(itemByte);
    if (PorterMode == 1)
        m.Word(number);
    else
        m.Byte(number);
    m.Queue(*MsgSender());
}

void Tzil_SaveStuffForm::LeftClick(int32_t index) {
    // With every porter slot taken, Confirm would find no place to record another item, so the
    // pick is refused before anything is asked.
    if (PorterRun() && std::all_of(Porter()->PorterItems.begin(), Porter()->PorterItems.end(),
                                   [](const Tzil_HighLevelSkill::PorterSlot& s) { return s.ItemId != 0; }))
        return Note("脚夫要送物品已超过上限3个物品");
    if (!PickEntry(index)) return;
    // Rounds down to full batches: 130 becomes 100. A count below 50 is left alone, and Confirm
    // then records the item without sending it.
    if (PorterMode == 1 && PendingCount > kPorterBatch) PendingCount -= PendingCount % kPorterBatch;
    // Set before the request because FeeAnswer reads it to choose between a plain question and the
    // number prompt. The deposit pauses after the request until that answer arrives.
    SaveStuffSingleEntry() = 1;
    if (MsgSender() != nullptr) SendStrongBoxPut(*MsgSender(), PendingItemId, PendingVariant, PendingItemByte);
}

// During a porter run items are chosen by left click only, so a right click does nothing.
void Tzil_SaveStuffForm::RightClick(int32_t index) {
    if (PorterRun()) return;
    const TRoleItem* e = ClickedEntry(index);
    if (e == nullptr) return;
    const uint16_t id = e->Id(), variant = static_cast<uint16_t>(e->Variant);
    if (RefuseStore(id)) return;
    SaveStuffSingleEntry() = 0;
    // Must run before the pending fields are set, since it also computes LowestItemByte. The
    // request names that lowest byte, not the clicked entry's own. The groups it leaves behind are
    // what AmountTyped and Confirm split the typed number over.
    PendingCount = CountItem(id, CurrentTab);
    PendingItemId = id, PendingVariant = variant, PendingItemByte = LowestItemByte;
    if (MsgSender() != nullptr) SendStrongBoxPut(*MsgSender(), id, variant, LowestItemByte);
}

void Tzil_SaveStuffForm::FeeAnswer(uint16_t itemId, uint32_t fee) {
    // Dropping the top bit keeps Fee from turning negative in the signed field: 0x80000005 becomes
    // 5.
    Fee = static_cast<int32_t>(fee & 0x7FFFFFFFu);
    ItemName = NameOf(itemId);
    // The porter case is tested first because a left click in a porter run sets the single-entry
    // flag as well. Its question shows no price and carries PendingCount as the amount.
    if (PorterRun()) return Ask(PendingCount, ItemName + "请问您愿意储存吗", SafeBoxConfirm);
    if (SaveStuffSingleEntry() == 1)
        return Ask(1, ItemName + " " + "此物品储存的费用共要" + std::to_string(Fee) + "元" + "请问您愿意储存吗",
                   SafeBoxConfirm);
    Prompt(ItemName, PendingCount, SafeBoxAmount);
}

// The prompt had taken over as modal window, so this one takes the role back first, even when the
// player cancelled or typed zero.
void Tzil_SaveStuffForm::AmountTyped(bool ok, int32_t number) {
    ModalAgain();
    if (!ok || number <= 0) return;
    if (number > PendingCount) return Note("您没有那么多 " + ItemName + " 请重新输入");
    // Each group's share goes out in one byte: a share the request cannot carry is
    // refused here rather than cut.
    if (PorterMode != 1)
        for (const Group& g : Shares(number))
            if (g.Count > kOneByteMax) return Note("请输入正确数字");
    // Multiplied in 64 bits: 5000 pieces at a fee of 1000000 cost 5000000000, more than an int32_t
    // holds.
    const int64_t cost = int64_t{number} * Fee;
    Ask(number, ItemName + " " + "此物品储存的费用共要" + std::to_string(cost) + "元" + "请问您愿意储存吗", SafeBoxConfirm);
}

void Tzil_SaveStuffForm::Confirm(bool ok, int32_t amount) {
    Tzil_HighLevelSkill* porter = Porter();
    if (!ok) {
        // A refusal after the first porter item is recorded drops only the current question. The
        // window stays open and the run keeps what was already chosen.
        if (porter != nullptr && porter->PorterItems[0].ItemId != 0) return;
        EndPorterRun(porter != nullptr && porter->ServantHired != 0);
        SaveStuffSingleEntry() = 0;
        return CloseWindow(SaveStuffForm(), this);
    }
    // A negative amount counts as zero, so the cost cannot become a credit. Without a role the
    // money is 0 and any positive cost is refused.
    const int64_t cost = int64_t{Fee} * std::max(amount, 0);
    const int64_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    if (cost > money) {
        // The porter's cancel (and its note) belongs to a porter run only.
        const bool hired = PorterHired();
        EndPorterRun(hired);
        SaveStuffSingleEntry() = 0;
        CloseWindow(SaveStuffForm(), this);
        return Note("您的钱不够喔");
    }
    // PorterRun is true only when Porter() is not null, so the pointer is used without a further
    // test in this block.
    if (PorterRun()) {
        if (money - cost < kPorterMoneyFloor) {
            Note("您的钱不够喔");
            return EndPorterRun(true);
        }
        // The start time is set anew with each item added, not only with the first.
        porter->PorterStartTime = TickNow();
        // Takes the first free slot, so items fill the array from index 0. The tests of
        // PorterItems[0] elsewhere rely on this to mean that something was chosen.
        for (Tzil_HighLevelSkill::PorterSlot& slot : porter->PorterItems)
            if (slot.ItemId == 0) {
                slot = {PendingItemId, PendingVariant, PendingItemByte};
                break;
            }
        if (PendingCount < kPorterBatch) return;  // the porter's rounds take it later
        if (MsgSender() != nullptr) {
            // Target 1 sends the goods to the bank; any other non-zero target uses the safe-box
            // request.
            if (porter->PorterTarget == 1)
                SendBankItem(*MsgSender(), 0, PendingItemId, PendingVariant, PendingItemByte, PendingCount);
            else
                SendStore(PendingItemId, PendingVariant, PendingItemByte, PendingCount);
        }
        return Note("脚夫正在帮你存放东西");
    }
    if (SaveStuffSingleEntry() == 1) {
        // FeeAnswer asks with an amount of 1 on this path. The bounds keep the number within the
        // one-byte field.
        if (amount >= 1 && amount <= kOneByteMax) SendStore(PendingItemId, PendingVariant, PendingItemByte, amount);
        return;
    }
    // Every group of the item stores its own share, one request each.
    for (const Group& g : Shares(amount))
        if (g.Count <= kOneByteMax) SendStore(g.ItemId, g.Variant, g.ItemByte, g.Count);
}

// The flag is cleared and the window closed in every case; what follows touches only the porter.
// If the first slot is filled, PorterTarget stays set and the run goes on without the window.
// Otherwise the item list is emptied and the hire is cancelled with the server.
void Tzil_SaveStuffForm::Close() {
    SaveStuffSingleEntry() = 0;
    CloseWindow(SaveStuffForm(), this);
    Tzil_HighLevelSkill* porter = Porter();
    if (porter == nullptr || porter->PorterTarget == 0) return;
    if (porter->PorterItems[0].ItemId != 0) return Note("脚夫运送物品设定完成 雇用成功");
    porter->PorterItems = {};
    EndPorterRun(true);
    Note("脚夫运送物品尚未设定完成 雇用失败");
}

// ---- storage box ------------------------------------------------------------------------

void Tuvo_SaveStuffForm::SendStore(uint16_t itemId, uint16_t variant, uint8_t itemByte, int32_t number) const {
    if (Commute() == nullptr) return;
    OutMessage m(49, 121);
    m.Byte(BoxIndex).Word(itemId).Word(variant).Byte(itemByte).Word(number);
    Commute()->QueueMessage(m.Bytes());
}

void Tuvo_SaveStuffForm::LeftClick(int32_t index) {
    if (!PickEntry(index)) return;
    SaveStuffSingleEntry() = 1;
    // No fee has to be fetched, so the question follows at once. The number passed along does not
    // matter here: Confirm stores exactly one piece for a single entry.
    Ask(PendingCount, NameOf(PendingItemId) + "请问您愿意储存吗", StorageBoxConfirm);
}

void Tuvo_SaveStuffForm::RightClick(int32_t index) {
    // While the safe-box window serves a hired porter, right clicks in this window are ignored
    // too.
    if (PorterHired() && SaveStuffForm() != nullptr && SaveStuffForm()->PorterMode == 1) return;
    const TRoleItem* e = ClickedEntry(index);
    if (e == nullptr) return;
    const uint16_t id = e->Id();
    if (RefuseStore(id)) return;
    SaveStuffSingleEntry() = 0;
    PendingCount = CountItem(id, CurrentTab);
    // LowestItemByte is valid only after CountItem, so this line has to follow it.
    PendingItemId = id, PendingVariant = static_cast<uint16_t>(e->Variant), PendingItemByte = LowestItemByte;
    Prompt(NameOf(id), PendingCount, StorageBoxAmount);
}

// The name is looked up again from the pending id because this window keeps no name between steps.
void Tuvo_SaveStuffForm::AmountTyped(bool ok, int32_t number) {
    ModalAgain();
    if (!ok || number <= 0) return;
    const ByteString name = NameOf(PendingItemId);
    if (number > PendingCount) return Note("您没有那么多 " + name + " 请重新输入");
    Ask(number, name + " " + "请问您愿意储存吗", StorageBoxConfirm);
}

void Tuvo_SaveStuffForm::Confirm(bool ok, int32_t amount) {
    // A refusal here leaves the window open for the next pick, unlike the safe box, which may
    // close on it.
    if (!ok) return;
    if (SaveStuffSingleEntry() == 1) return SendStore(PendingItemId, PendingVariant, PendingItemByte, 1);
    // Every group of the item stores its own share, one request each.
    for (const Group& g : Shares(amount)) SendStore(g.ItemId, g.Variant, g.ItemByte, g.Count);
}

void Tuvo_SaveStuffForm::Close() {
    SaveStuffSingleEntry() = 0;
    CloseWindow(StorageBoxStuffForm(), this);
}

// ---- openers ----------------------------------------------------------------------------

void OpenSaveStuffForm(uint8_t porterMode) { WindowOf(SaveStuffForm()).Open(porterMode); }

// An open window is reused for another box: only the index changes, and it is set before the
// window is shown. Mode 0 keeps porter handling out of this window.
void OpenStorageBoxStuffForm(uint8_t boxIndex) {
    Tuvo_SaveStuffForm& w = WindowOf(StorageBoxStuffForm());
    w.BoxIndex = boxIndex;
    w.Open(0);
}

}  // namespace qc
