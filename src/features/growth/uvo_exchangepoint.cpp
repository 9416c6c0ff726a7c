/*
 * Runs two separate windows, a greeting card that closes on any click and a panel for raising five
 * unique skills. Each lives in a global slot that its opener fills and its Close releases. The
 * panel reads the own role and the own points anew on each paint, so changed values appear without
 * a refresh call. Its plus buttons only check the conditions and pass the skill number to the
 * confirmation window; no points are changed here.
 */
#include "features/growth/uvo_exchangepoint.h"

#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/texts/game_texts.h"
#include "features/growth/growth_controls.h"
#include "features/growth/uvo_okcancelform.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_button.h"
#include "ui/qo_label.h"
#include "world/own_points.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Both pointers are null while their window is closed, and the openers use that to decide whether
// to create one.
struct FeaturesGrowthExchangePointInstances {
    TUvo_ReadBeatifyCard* Card = nullptr;
    Tuvo_ExchangePoint* Points = nullptr;
};

const auto kExchangeSkillNames = TextPointers(ResistanceNames);
constexpr float kExchangeWalkerSpeed = 0.004f;

// The third rebirth lets the five skills hold 250 points in all instead of 210.
bool ThirdRebirthDone() { return OwnPoints().PointCap != 0; }

void ExchangeNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Takes screen coordinates, not offsets from the window. The texts in Paint match the window's
// position of 150, 30, so moving the window means moving them as well.
void ExchangeText(int32_t x, int32_t y, uint16_t colour, int32_t style, const ByteString& text) {
    DrawSizedText(0, x, y, style, colour, 0, 250, 30, text, true);
}

}  // namespace

TUvo_ReadBeatifyCard*& BeatifyCardWindow() { return Instance<FeaturesGrowthExchangePointInstances>().Card; }
Tuvo_ExchangePoint*& ExchangePointWindow() { return Instance<FeaturesGrowthExchangePointInstances>().Points; }

// Maps a figure number to a portrait group and number. The second set of special figures lies 127
// above the first and shares its portraits: 13 and 140 both give number 11 of group 4, 18 and 145
// both give 16. Other figures use group 1 with the role's own byte, where values from 128 on lose
// 127: 128 gives 1, 130 gives 3.
PortraitChoice ExchangePortrait(int32_t f, uint8_t portraitByte) {
    if (f == 11 || f == 138) return {4, 2};
    if (f == 12 || f == 139) return {4, 4};
    if (f >= 13 && f <= 18) return {4, f - 2};
    if (f >= 140 && f <= 145) return {4, f - 129};
    return {1, portraitByte >= 128 ? portraitByte - 127 : portraitByte};
}

// ---- greeting card ----------------------------------------------------------------------

TUvo_ReadBeatifyCard::TUvo_ReadBeatifyCard() {
    SetBounds(250, 140, 376, 251);
    Picture = MenuPictureIndex("Beatify");
    // Picked once per window, so the text stays the same from frame to frame.
    CardNumber = 1 + Context().Random().Next(6);
}

void TUvo_ReadBeatifyCard::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // A number outside 1 to 6 falls back to the first card, which keeps the index into the
    // greeting lines in range. Each card owns 7 consecutive lines: card 3 reads entries 14 to 20.
    const int32_t card = CardNumber >= 1 && CardNumber <= 6 ? CardNumber - 1 : 0;
    for (int32_t i = 1; i <= 7; ++i)
        DrawSizedText(0, Left + 55, Top + 18 + 22 * i, 0, 65522, 0, 400, 20, ByteString(GreetingLines[7 * card + i - 1]), true);
    DrawSizedText(0, Left + 230, Top + 200, 0, 65522, 0, 200, 20, "沧岚录敬贺", true);
}

void TUvo_ReadBeatifyCard::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawWindow(handler);
}

void TUvo_ReadBeatifyCard::MouseDown(uint32_t, int32_t, int32_t) { Close(); }

// Marks the card visible before looking for the menu handler, so it counts as open even without
// one; focus and modal state need the handler.
void TUvo_ReadBeatifyCard::Open() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TUvo_ReadBeatifyCard::Close() {
    if (BeatifyCardWindow() == this) CloseAndFreeLater(BeatifyCardWindow());
}

// Returns false and leaves the shown card untouched when one is already open, so its greeting does
// not change.
bool OpenBeatifyCard() {
    if (BeatifyCardWindow() != nullptr) return false;
    Context().Adopt(BeatifyCardWindow(), new TUvo_ReadBeatifyCard());
    BeatifyCardWindow()->BindGlobal(BeatifyCardWindow());
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(BeatifyCardWindow());
    BeatifyCardWindow()->Open();
    return true;
}

// ---- unique-skill points ----------------------------------------------------------------

Tuvo_ExchangePoint::Tuvo_ExchangePoint() {
    // Paint places its skill texts by fixed screen coordinates that fit this position; the two
    // must change together.
    SetBounds(150, 30, 523, 458);
    Picture = MenuPictureIndex("inf007");
    CloseButton = GrowthButton(this, "cls002", 432, 70, 16, 16, [this] { Close(); });
    NameLabel = new Tqo_FixedLabel(this);
    NameLabel->SetBounds(71, 202, 128, 15);
    NameLabel->SetFontColor(65535);
    NameLabel->SetBackColor(0);
    NameLabel->SetAlignment(1);
    NameLabel->Visible = true;
    // The name is read once here, and stays blank when the role has no avatar or the avatar no
    // player record.
    if (OwnRole() != nullptr && OwnRole()->AvatarLink() != nullptr)
        if (const Tqo_Player* p = OwnRole()->AvatarLink()->PlayerRecord()) NameLabel->SetCaption(p->GetName());
    for (int32_t i = 1; i <= 5; ++i) {
        auto* b = new Tqo_AddButton(this);
        // Button i belongs to the text row at screen y 175 + 20 * i: with the window's top at 30
        // it starts 2 pixels below that, at 177 + 20 * i.
        b->SetBounds(385, 147 + 20 * i, 11, 11);
        b->Picture = MenuPictureIndex("lottery2");
        b->Tag = i;
        b->Visible = true;
        // The skill number is captured by value and runs from 1 to 5, as AddPointClick expects,
        // while PlusButtons counts from 0.
        b->OnClick = [this, i] { AddPointClick(i); };
        PlusButtons[static_cast<size_t>(i - 1)] = b;
    }
    Walker.Speed = kExchangeWalkerSpeed;
    // Started with the same clock that Paint passes to Step, so the first step measures from the
    // window's creation.
    Walker.Start(UiTick());
}

void Tuvo_ExchangePoint::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    const Tqo_Player* player = role->AvatarLink() != nullptr ? role->AvatarLink()->PlayerRecord() : nullptr;
    // Gender is used minus 1 as a table index, so a value of 0 has to be kept out.
    if (PictureDB() != nullptr && role->Gender >= 1) {
        // Figures outside the merchant ones show the own head-portrait number of group 1.
        const PortraitChoice pc = ExchangePortrait(player != nullptr ? player->BaseFigure : 0, role->HeadNumber);
        try {
            DrawMenuPicture(PictureDB()->GetPortraitIndex(role->Gender - 1, pc.group, pc.number), Left + 103,
                            Top + 130, true);
        } catch (const std::exception&) {
            // A portrait number outside the table: no portrait.
        }
    }
    // The small walking figure advances only while the panel is painted.
    Walker.Step(UiTick());
    // Takes slot numbers from 1 and shifts them to the array's zero base, so slot(5) reads
    // StatusSlots[4].
    const auto slot = [role](int32_t n) { return int32_t{role->StatusSlots[static_cast<size_t>(n - 1)]}; };
    // Two sums tell which group of status slots is in use; slots 1, 9 and 10 count in neither.
    const int32_t a = slot(2) + slot(3) + slot(4) + slot(6) + slot(7) + slot(8);
    int32_t b = slot(5);
    for (int32_t n = 11; n <= 27; ++n) b += slot(n);
    const char* first = "inf003";
    const char* second = "inf006";
    // The second group takes precedence: a = 3 with b = 0 selects inf002 and inf005, a = 3 with b
    // = 1 selects inf001 and inf004. Attr37 matters only when both sums are 0.
    if (a != 0 && b == 0) first = "inf002", second = "inf005";
    else if (b != 0) first = "inf001", second = "inf004";
    else if (role->Attr37 == 1) first = "inf008", second = "inf009";
    DrawMenuPicture(MenuPictureIndex(first), Left + 86, Top + 239, true);
    // The two walking frames lie side by side in one picture, each 12 pixels wide.
    const int32_t sx = Walker.AnimFrame != 0 ? 12 : 0;
    DrawMenuPictureRect(MenuPictureIndex(second), Left + 80 + Walker.GetX(), Top + 233 + Walker.GetY(),
                        platform::Rect{sx, 0, sx + 12, 12}, true);
    ExchangeText(370, 170, 65504, 1, "绝技");
    for (int32_t j = 1; j <= 5; ++j) {
        ExchangeText(380, 175 + 20 * j, 65504, 0, kExchangeSkillNames[j - 1]);
        // SpecialSkillPoints is read from index 1 to 5, matching the skill numbers, whereas the
        // names start at index 0.
        ExchangeText(510, 175 + 20 * j, 65535, 0, std::to_string(role->SpecialSkillPoints[static_cast<size_t>(j)]));
    }
    ExchangeText(380, 335, 65504, 0, "-------------------");
    ExchangeText(380, 350, 65504, 0, "剩余点数");
    ExchangeText(510, 350, 65535, 0, std::to_string(OwnPoints().SpecialSkillLeft));
    ExchangeText(530, 350, 65504, 0, ThirdRebirthDone() ? "/250" : "/210");
}

void Tuvo_ExchangePoint::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // Focus and modal state are claimed on each frame, except while the confirmation window is
    // visible; otherwise this panel would take the input away from it.
    if (OkCancelWindow() == nullptr || !OkCancelWindow()->Visible) {
        handler.SetFocus(this);
        handler.SetModal(true, this);
    }
    DrawWindow(handler);
}

void Tuvo_ExchangePoint::Close() {
    if (ExchangePointWindow() == this) CloseAndFreeLater(ExchangePointWindow());
}

// Checks the conditions for one more point and then asks for confirmation. 16299 study points are
// refused and 16300 pass; a skill at 79 may still rise, one at 80 may not.
void Tuvo_ExchangePoint::AddPointClick(int32_t skill) {
    if (skill < 1 || skill > 5 || OwnRole() == nullptr) return;
    if (OwnRole()->StudyPoints < 16300) return ExchangeNote("学点不足");
    if (OwnRole()->SpecialSkillPoints[static_cast<size_t>(skill)] >= 80) return ExchangeNote("此绝技点数已达上限！");
    // A confirmation window that still exists, visible or not, blocks a second question, so a
    // pending one keeps its skill number.
    if (OkCancelWindow() != nullptr) return;
    EnsureOkCancelWindow().Ask(0, static_cast<uint8_t>(skill));
}

// Creates the panel when there is none; an existing one is reused and made visible again.
void OpenExchangePoint() {
    if (ExchangePointWindow() == nullptr) {
        Context().Adopt(ExchangePointWindow(), new Tuvo_ExchangePoint());
        ExchangePointWindow()->BindGlobal(ExchangePointWindow());
    }
    ExchangePointWindow()->Visible = true;
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(ExchangePointWindow());
}

}  // namespace qc
