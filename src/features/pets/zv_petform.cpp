/*
 * Runs the pet status window: it copies the active pet's record and the feed items of bag 3 into
 * the form, draws them, and turns clicks into server requests. Open fills both copies and takes
 * the modal state; after that the pet record is copied again on every drawn frame, so changed
 * values show without reopening. The feed cells hold no items themselves but ask the form for the
 * entry under them, which makes FeedTopRow the only state scrolling has to change. Prompt answers
 * and cell presses go through the global Zv_PetForm, because the window may have been dropped by
 * the time they arrive.
 */
#include "features/pets/zv_petform.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "core/client_context.h"
#include "core/dirty_words.h"
#include "base/game_tick.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "features/pets/pet_tables.h"
#include "features/pets/pet_window_parts.h"
#include "features/pets/uvo_petbankform.h"
#include "features/pets/zil_petskillform.h"
#include "features/pets/zv_petpointform.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "windows/qo_messageform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesPetsZvPetformInstances {
    Tzv_PetForm* Zv_PetForm = nullptr;
};

// Returns a reference to the stored pointer, so the opening and dropping helpers can set or clear
// the global through it.
Tzv_PetForm*& Zv_PetForm() { return Instance<FeaturesPetsZvPetformInstances>().Zv_PetForm; }

namespace {

void PetNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The own avatar's pet follower, null when there is none.
Tzv_Pet* OwnPetFollower() {
    Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    return own != nullptr ? own->Pet.get() : nullptr;
}

// The follower's sprite: it carries the pet's kind, which picks the sprite (a sprite
// number itself is kept as it is); 0 draws none.
int32_t PetFollowerSprite(const Tzv_Pet& pet) {
    if (pet.Kind >= 20500 && pet.Kind <= 20518) return pet.Kind;
    return std::max(0, Tqo_Role::GetPetFigure(pet.Kind));
}

void PetShowBox(const ByteString& text) {
    Required(MessageForm()).ShowMessageBox(text);
}

}  // namespace

Tzv_PetForm::Tzv_PetForm() {
    SetBounds(135, 58, 535, 421);
    Visible = true;
    Enabled = true;
    Picture = MenuPictureIndex("pad001");
    const bool s = IsSimplifiedChinese(false);
    AddPetButton(this, 72, 364, 48, 20, s ? "pad006s" : "pad006", [this] { Scold(); });
    AddPetButton(this, 138, 364, 48, 20, s ? "pad007s" : "pad007", [this] { Punish(); });
    AddPetButton(this, 205, 364, 48, 20, s ? "pad008s" : "pad008", [this] { Abandon(); });
    AddPetButton(this, 280, 364, 48, 20, s ? "pad022s" : "pad022", [this] { Rename(); });
    AddPetButton(this, 351, s ? 362 : 364, 48, 20, s ? "pad010s" : "pad010", [this] { OpenSkills(); });
    AddPetButton(this, 419, s ? 362 : 364, 48, 20, s ? "pad011s" : "pad011", [this] { OpenGrowthPoints(); });
    AddPetButton(this, 172, 390, 48, 20, s ? "pet002s" : "pet002", [this] { OpenBackpack(); });
    AddPetButton(this, 314, 390, 48, 20, s ? "pet003s" : "pet003", [this] { SendOut(); });
    AddPetCloseButton(this, 463, 36);
    AddPetButton(this, 222, 226, 16, 20, "pad002", [this] { ScrollFeed(-1); });
    AddPetButton(this, 222, 323, 16, 20, "pad003", [this] { ScrollFeed(1); });
    AddPetButton(this, 269, 322, 21, 18, "pad004", [this] { PageBack(); });
    AddPetButton(this, 465, 322, 21, 18, "pad005", [this] { PageForward(); });
    // Builds one slider thumb. Orientation 1 is used for the vertical feed slider, whose limits
    // are Top positions, and 0 for the horizontal page slider, whose limits are Left positions.
    const auto thumb = [this](int32_t x, int32_t y, uint8_t orientation, int32_t lo, int32_t hi) {
        auto* t = new Tqo_ScrollButton(this);
        t->SetBounds(x, y, 10, 10);
        t->Picture = MenuPictureIndex("scr003");
        t->Orientation = orientation;
        t->SetMinPos(lo);
        t->SetMaxPos(hi);
        t->Visible = true;
        t->Enabled = true;
        return t;
    };
    FeedThumb = thumb(218, kFeedThumbTop, 1, kFeedThumbTop, kFeedThumbBottom);
    FeedThumb->OnMove = [this] { FeedThumbMoved(); };
    FeedThumb->OnRelease = [this] { FeedThumbReleased(); };
    PageThumb = thumb(kPageThumbLeft, 320, 0, kPageThumbLeft, kPageThumbRight);
    PageThumb->OnMove = [this] { PageThumbMoved(); };
    PageThumb->OnRelease = [this] { PageThumbReleased(); };
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < kFeedColumns; ++c) {
            // Cells are stored row by row, four to a row: column 1 of row 2 is Cells[9], placed at
            // 98, 305.
            auto* cell = new Tzv_PetItemImage(this, *this, 1, c, r);
            cell->SetBounds(58 + 40 * c, 225 + 40 * r, 36, 36);
            Cells[static_cast<size_t>(r * kFeedColumns + c)] = cell;
        }
    // Starts the animation clock at creation, so the first frame step is not measured from tick 0.
    LastFrameTime = TickNow();
}

// ---- opening, closing and the pet's values ----------------------------------------------

void Tzv_PetForm::Open() {
    // The pet has to be read first, since the mood check at the end uses the fresh copy.
    ReadPetData();
    RefreshFeedList();
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (Pet.Mood < 50) PetNote("Q宝心情不好，无法用心帮你做事");
}

void Tzv_PetForm::Close() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, this);
    MenuHandler()->HideLater(this);
}

void Tzv_PetForm::ReadPetData() {
    const Tzv_Pet* follower = OwnPetFollower();
    // Without a follower or an own role the earlier values stay in place, so the window keeps
    // showing the last pet it read.
    if (follower == nullptr || OwnRole() == nullptr) return;
    SpriteNumber = PetFollowerSprite(*follower);
    Pet = OwnRole()->ActivePetRecord();
}

void Tzv_PetForm::RefreshFeedList() {
    // Clearing the whole array leaves item id 0 in all entries past FeedCount, and those are what
    // cells beyond the last item get to see.
    Feed.fill(FeedEntry{});
    FeedCount = 0;
    if (OwnRole() != nullptr) {
        const TRoleBag& bag = OwnRole()->Bag(3);
        // The bag's own length is clamped to its places, so a bad count cannot lead the loop
        // outside the array.
        const int32_t used = std::clamp(bag.Length, 0, TRoleBag::kPlaces);
        for (int32_t i = 0; i < used && FeedCount < kFeedCapacity; ++i) {
            const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (e.ItemId == 0 || !IsFeedItem(e.Id())) continue;
            Feed[static_cast<size_t>(FeedCount++)] =
                FeedEntry{e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, e.Price};
        }
    }
    VisibleRows = 3;
    // Rows in use, rounded up, plus two blank ones, which lets the last row with items scroll up
    // to the top of the three visible rows. Nine items give 9 / 4 + 3 = 5 rows, so the top row can
    // go to 2; eight give 4, and an empty list gives 2.
    FeedRowCount = FeedCount % kFeedColumns != 0 ? FeedCount / kFeedColumns + 3 : FeedCount / kFeedColumns + 2;
    // The top row stays; a list that shrank cannot leave it past its last row.
    FeedTopRow = std::clamp(FeedTopRow, 0, std::max(0, FeedRowCount - VisibleRows));
}

void Tzv_PetForm::FeedItem(int32_t index) {
    // An index outside the list is treated as item id 0 instead of being read.
    const uint16_t id = index >= 0 && index < kFeedCapacity ? Feed[static_cast<size_t>(index)].itemId : 0;
    const FeedAction action = FeedActionFor(id, Pet.Kind);
    // The rule depends on the pet's kind as well as the item. A wrong feed is answered locally
    // with a note and nothing is sent.
    if (action == FeedAction::WrongFeed) return PetNote("你喂错饲料啦....");
    if (MsgSender() == nullptr) return;
    switch (action) {
    case FeedAction::Feed: return SendPetCommand(*MsgSender(), id);
    case FeedAction::Feed14: return SendPetCommand14(*MsgSender());
    case FeedAction::Feed15: return SendPetCommand15(*MsgSender(), id);
    default: return;  // not a feed item: nothing happens
    }
}

// ---- the buttons ------------------------------------------------------------------------

void Tzv_PetForm::Scold() {
    if (Pet.Health == 1) return PetNote("生病的Q宝,对你的责骂毫无反应");
    if (MsgSender() != nullptr) SendPetScold(*MsgSender());
}

void Tzv_PetForm::Punish() {
    if (Pet.Health == 1) return PetNote("生病的Q宝,对你的处罚毫无反应");
    if (MsgSender() != nullptr) SendPetPunish(*MsgSender());
}

void Tzv_PetForm::Abandon() {
    // A pet that still has money or items cannot be abandoned; the check comes before the question
    // is asked.
    if (OwnRole() != nullptr && (OwnRole()->PetMoney != 0 || OwnRole()->PetCarriesItems()))
        return PetNote("目前Q宝还有金钱或物品,无法抛弃");
    Required(OKCancelForm());
    const ByteString question = CutGbk("确定要抛弃" + Pet.Name, 20);
    // The answer arrives later, so the callback captures nothing and looks up the role, the sender
    // and the window again.
    OKCancelForm()->AskOkCancel(0, question, [](bool ok, int32_t) {
        if (!ok || OwnRole() == nullptr) return;
        // The place asked about is the one still active when the answer comes.
        const uint8_t place = OwnRole()->ActivePet;
        // Only places 1 to 5 are sent; with any other active place the window closes without a
        // request.
        if (MsgSender() != nullptr && place >= 1 && place <= 5) SendPetTrain(*MsgSender(), place);
        if (Zv_PetForm() != nullptr) Zv_PetForm()->Close();
    });
}

void Tzv_PetForm::Rename() { AskName("请输入新的名字"); }

void Tzv_PetForm::AskName(const ByteString& caption) {
    Required(TextInputForm());
    TextInputForm()->PromptText(caption, [](bool ok, const ByteString& text) {
        if (Zv_PetForm() != nullptr) Zv_PetForm()->NameAnswered(ok, text);
    });
}

// Each refusal ends differently: a filtered word shows a message and stops, while an empty or
// overlong name opens the prompt again with the reason as its caption. Cancelling does nothing.
void Tzv_PetForm::NameAnswered(bool ok, const ByteString& text) {
    if (!ok) return;
    if (ContainsDirtyWord(text)) return PetShowBox("请输入正确名称");
    if (text.empty()) return AskName("名字不可为空白!请输入新的名字");
    // The limit counts bytes, and a Chinese character takes two in GBK: five characters make 10
    // and pass, six make 12 and are asked for again.
    if (text.size() <= 10) {
        if (MsgSender() != nullptr) SendPetRename(*MsgSender(), text);
        return;
    }
    AskName("名称最长五个中文字(十个英文字)!请输入新的名字");
}

void Tzv_PetForm::OpenSkills() {
    // One job skill or experience in a single life skill is enough. Otherwise the status window
    // stays open and only a message appears.
    const bool learned =
        Pet.JobSkill > 0 || std::any_of(Pet.LifeSkillExp.begin(), Pet.LifeSkillExp.end(), [](int32_t v) { return v > 0; });
    if (!learned) return PetShowBox(CutGbk(Pet.Name + "未学会任何技能", 24));
    DropPetForm();  // frees this window: nothing of it is used below
    OpenPetSkillWindow();
}

void Tzv_PetForm::OpenGrowthPoints() { OpenPetPointWindow(); }

void Tzv_PetForm::OpenBackpack() {
    // Does nothing while the bank window exists or the pet has no follower, so the status window
    // is not dropped without a replacement.
    if (Uvo_PetBankForm() != nullptr || OwnPetFollower() == nullptr) return;
    DropPetForm();  // freed at the end of the tick: nothing of it is used below
    OpenPetBankWindow();
}

void Tzv_PetForm::SendOut() {
    Tzv_Pet* follower = OwnPetFollower();
    if (follower == nullptr) return;
    // The errand's start tick and the follower's state are set locally at once, without waiting
    // for the server's answer. Dropping the form comes last because it ends this window's use.
    Context().Scene().SetPetErrandStart(TickNow());
    follower->OnErrand = 1;
    follower->ErrandTime = 0;
    if (MsgSender() != nullptr) SendPetRequest35(*MsgSender());
    DropPetForm();
}

// ---- scrolling --------------------------------------------------------------------------

void Tzv_PetForm::ScrollFeed(int32_t step) {
    // Only the sign of step matters; the list moves one row per call. The thumb is placed again
    // even when the row did not change.
    if (step > 0 && FeedTopRow < FeedRowCount - 3) ++FeedTopRow;
    if (step < 0 && FeedTopRow >= 1) --FeedTopRow;
    PlaceFeedThumb();
}

void Tzv_PetForm::PlaceFeedThumb() {
    const int32_t span = FeedRowCount - 3;
    // Also guards the division below: an empty list has 2 rows and a span of -1, and a span of 0
    // would divide by zero. With 5 rows the span is 2, so top row 1 puts the thumb at 250 + 58 * 1
    // / 2 = 279.
    if (span <= 0) return;  // nothing to move over
    FeedThumb->Top = kFeedThumbTop + (kFeedThumbBottom - kFeedThumbTop) * FeedTopRow / span;
}

void Tzv_PetForm::FeedThumbMoved() {
    // The inverse of PlaceFeedThumb, rounded down: with 5 rows a thumb at 300 gives 50 * 2 / 58 =
    // 1. For an empty list the factor is -1, and the max below turns the negative row into 0.
    const int32_t row = (FeedThumb->Top - kFeedThumbTop) * (FeedRowCount - 3) / (kFeedThumbBottom - kFeedThumbTop);
    FeedTopRow = std::max(0, row);
}

// While dragged, the thumb may rest between two rows; on release it snaps to the exact place of
// the current row, for example from 300 back to 279 with 5 rows.
void Tzv_PetForm::FeedThumbReleased() { PlaceFeedThumb(); }

void Tzv_PetForm::PageBack() {
    if (Page > 1) --Page;
    PlacePageThumb();
}

void Tzv_PetForm::PageForward() {
    if (Page < PageCount) ++Page;
    PlacePageThumb();
}

void Tzv_PetForm::PlacePageThumb() {
    // A single page has no distance to divide by, so the thumb stays at the left end. Pages count
    // from 1, hence the - 1 on both sides.
    PageThumb->Left = PageCount <= 1 ? kPageThumbLeft
                                     : kPageThumbLeft + (kPageThumbRight - kPageThumbLeft) * (Page - 1) / (PageCount - 1);
}

void Tzv_PetForm::PageThumbMoved() {
    // Rounds down to the page whose place the thumb has reached: with 3 pages, Left 370 gives 77 *
    // 2 / 155 + 1 = 1 and Left 371 gives 2. With one page the result is 1 wherever the thumb is.
    const int32_t page = (PageThumb->Left - kPageThumbLeft) * (PageCount - 1) / (kPageThumbRight - kPageThumbLeft) + 1;
    Page = static_cast<uint8_t>(std::clamp<int32_t>(page, 1, PageCount));
}

void Tzv_PetForm::PageThumbReleased() { PlacePageThumb(); }

// ---- the feed cells ---------------------------------------------------------------------

PetCellEntry Tzv_PetForm::CellEntry(const Tzv_PetItemImage& cell) {
    const int32_t index = cell.ListIndex();
    // A cell with no place in the list gets an empty entry, item id 0.
    if (index < 0 || index >= kFeedCapacity) return {};
    const FeedEntry& e = Feed[static_cast<size_t>(index)];
    return PetCellEntry{e.itemId, e.variant, e.itemByte, e.value};
}

void Tzv_PetForm::CellRightPressed(const Tzv_PetItemImage&, int32_t index) {
    // Goes through the global, which is cleared when the window is dropped, so a press arriving
    // after that feeds nothing.
    if (Zv_PetForm() != nullptr) Zv_PetForm()->FeedItem(index);
}

// ---- drawing ----------------------------------------------------------------------------

void Tzv_PetForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tzv_PetForm::DrawSprite() {
    if (SpriteNumber <= 0) return;
    // The period follows the pet's health and mood, so it is worked out before the frame is
    // stepped with it.
    FramePeriod = PetFramePeriod(Pet.Health, Pet.MoodState);
    StepPetFrame(Frame, LastFrameTime, FramePeriod);
    const PetSpriteOffset d = StatusWindowSpriteOffset(SpriteNumber);
    DrawPetPreview(this, Left + 145 + d.dx, Top + 145 + d.dy, SpriteNumber, Direction, Frame);
}

// The texts are drawn keyed: background 0 leaves the window picture showing.
void Tzv_PetForm::DrawAttributes() {
    // Copying on every frame is what brings the server's changes onto the screen while the window
    // is open.
    ReadPetData();
    const int32_t nameLength = static_cast<int32_t>(Pet.Name.size());
    if (nameLength > 0)
        DrawSizedText(2, Left + 62 + (168 - 14 * nameLength) / 2, Top + 189, 1, 0x07FF, 0, 24 * nameLength, 24,
                      Pet.Name, true);
    DrawSizedText(0, Left + 124, Top + 22, 0, 0xA815, 0, 420, 12, "欲喂食Q宝请在饲料图形上按下滑鼠右键", true);
    // The attribute lines belong to page 1; the name and the feeding hint above are drawn on every
    // page.
    if (Page != 1) return;
    const auto line = [this](int32_t k, const char* label, const ByteString& value, uint16_t colour, int32_t valueX) {
        const int32_t y = Top + 65 + 20 * k;
        DrawSizedText(0, Left + 280, y, 0, 0xFFE0, 0, 12 * static_cast<int32_t>(std::char_traits<char>::length(label)),
                      12, label, true);
        DrawSizedText(0, Left + valueX, y, 0, colour, 0, 12 * static_cast<int32_t>(value.size()), 12, value, true);
    };
    const auto number = [](int64_t v) { return ByteString(std::to_string(v)); };
    line(0, "驯服度", number(Pet.Tameness), TamenessColour(Pet.Tameness), 340);
    line(1, "成长值", number(Pet.Growth), kPetWhite, 340);
    line(2, "饱食度", number(Pet.Satiety), SatietyColour(Pet.Satiety), 340);
    line(3, "疲劳值", number(Pet.Fatigue), FatigueColour(Pet.Fatigue), 340);
    line(4, "学习力", number(Pet.Learning), kPetWhite, 340);
    line(5, "力量", number(Pet.Strength), kPetWhite, 340);
    line(6, "体能", number(Pet.Stamina), kPetWhite, 340);
    line(7, "速度", number(Pet.Speed), kPetWhite, 340);
    const char* mood = nullptr;
    uint16_t moodColour = kPetWhite;
    // The text and colour are used only when MoodText reports a match; otherwise the label stands
    // with an empty value.
    if (MoodText(Pet.MoodState, mood, moodColour)) line(8, "情绪", mood, moodColour, 340);
    else line(8, "情绪", ByteString(), kPetWhite, 340);
    if (Pet.Health == 1) line(9, "状态", "生病", kPetRed, 340);
    else line(9, "状态", "正常", kPetWhite, 340);
    // This label has four characters where the others have at most three, so its value starts 20
    // pixels further right.
    line(10, "成长点数", number(Pet.GrowthPoints), kPetWhite, 360);
}

void Tzv_PetForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The background picture has to come first, or it would cover the sprite and the texts.
    Paint();
    DrawSprite();
    DrawAttributes();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the single instance ----------------------------------------------------------------

void OpenPetStatusWindow() {
    EnsurePetWindow(Zv_PetForm());
    // The request goes out before the window opens, but Open does not wait for the answer; it
    // shows the values at hand and later frames pick up the new ones.
    if (MsgSender() != nullptr) SendPetRecreation(*MsgSender());
    Zv_PetForm()->Open();
}

// The growth-points window belongs to the status window and goes with it.
void DropPetForm() {
    // The form's own button handlers call this, so the window must not be destroyed on the spot:
    // the handler is still running inside it.
    CloseAndFreeLater(Zv_PetForm());
    DropPetPointForm();
}

}  // namespace qc
