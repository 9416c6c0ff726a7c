/*
 * Runs the dialogue box: pages of text, a speaker's portrait or sprite, and up to six answers.
 * ShowMessage, ShowPages and ShowConversation fill the state and set Restart, and the next Paint
 * picks the first page, its arrows and its speaker. The arrows lead through NextPage until the
 * pages run out, while a press on an answer runs the callback and closes the box. Both ways of
 * closing hide the window, release the modal state if it is held here and finish the scene's
 * effect.
 */
#include "windows/qo_talkform.h"

#include <algorithm>
#include <cmath>

#include "core/client_context.h"
#include "base/single_state.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/npc_table.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoTalkformInstances {
    Tqo_TalkForm* TalkForm = nullptr;
};

Tqo_TalkForm*& TalkForm() { return Instance<WindowsQoTalkformInstances>().TalkForm; }

namespace {

constexpr uint16_t kWhite = 0xFFFF, kRed = 0xF800;

// Left + 102 less the name's byte length times 3.4, truncated.
int32_t NameXFor(int32_t left, const ByteString& name) {
    // A 6-byte name gives 20.4, truncated to 20, so it starts at left + 82; longer names start
    // further left.
    return left + 102 - static_cast<int32_t>(std::trunc(static_cast<double>(name.size()) * 3.4));
}

ByteString CutPage(const ByteString& text) { return text.substr(0, Tqo_TalkForm::kPageBytes); }

bool Inside(const platform::Rect& r, int32_t x, int32_t y) {
    // The right and bottom edges lie outside, so two rectangles that touch never both hold the
    // same point.
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The player's own portrait from the portrait table, by sex and base figure.
int32_t OwnPortrait() {
    if (PictureDB() == nullptr) return -1;
    const OwnCharacterService::HudValues v = Context().OwnCharacter().Hud();
    const int32_t f = v.baseFigure;
    int32_t group = 4, number = 0;
    // Group 4 has fixed numbers for special figures. Figures 13 to 18 and 140 to 145 both map to 5
    // to 10, so 15 and 142 each give 7.
    if (f == 11 || f == 138) number = 1;
    else if (f == 12 || f == 139) number = 3;
    else if (f >= 13 && f <= 18) number = f - 8;
    else if (f >= 140 && f <= 145) number = f - 135;
    else {
        // Any other figure is looked up by face in group 0. For sex code 2 the face number is
        // lowered by 127, so 130 becomes 3.
        group = 0;
        number = v.sexCode == 2 ? v.faceNumber - 127 : v.faceNumber;
    }
    try {
        return PictureDB()->GetPortraitIndex(v.sexCode - 1, group, number);
    } catch (const std::exception&) {
        return -1;  // a sex code or face number outside the table: no portrait
    }
}

}  // namespace

Tqo_TalkForm::Tqo_TalkForm() {
    SetBounds(100, 100, 591, 339);
    Picture = MenuPictureIndex("tlk002");
    // Both arrows do the same thing; SetArrows shows at most one, and its place tells whose page
    // it is.
    const auto arrow = [this](int32_t y) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(490, y, 36, 20);
        b->Picture = MenuPictureIndex("arr202");
        b->OnClick = [this] { NextPage(); };
        return b;
    };
    UpperArrow = arrow(190);
    LowerArrow = arrow(300);
    for (int32_t i = 0; i < kMaxAnswers; ++i) {
        // Starting rows of 17 pixels, which SetAnswer replaces as answers come in. Row 0 matters
        // without answers too: Draw puts the player's page text there.
        AnswerRects[static_cast<std::size_t>(i)] =
            platform::Rect{Left + 205, Top + 228 + 17 * i, Left + 400, Top + 245 + 17 * i};
        AnswerColours[static_cast<std::size_t>(i)] = kWhite;
    }
}

void Tqo_TalkForm::Clear() {
    Answers = {};
    SpeakerName.clear();
    // The loop is bounded by PageCount, so the count may be zeroed only after it.
    for (int32_t i = 0; i < PageCount && i < kMaxPages; ++i) Pages[static_cast<std::size_t>(i)].clear();
    PageCount = 0;
    HasAnswers = false;
    AnswerCount = 0;
}

void Tqo_TalkForm::SetSpeaker(const ByteString& name) {
    SpeakerName = name;
    // The name's place is fixed here from the form's current Left and Top; Draw uses it as it
    // stands.
    NameY = Top + 211;
    NameX = NameXFor(Left, name);
}

bool Tqo_TalkForm::SetNpcById(int32_t id) {
    // The range is checked before narrowing, because 65537 would become 1 and could find a
    // different NPC.
    const uint16_t index = id >= 0 && id <= 0xFFFF ? FindNpcRecord(static_cast<uint16_t>(id)) : 0;
    // The search answers 0 for an id it does not hold; record 0 is not that NPC.
    if (index == 0 || index >= NpcTable().size() || NpcTable()[index].NpcId() != id) {
        Portrait = Sprite = -1;  // no picture, and no sprite to draw in its place
        return false;
    }
    const NpcRd& r = NpcTable()[index];
    const uint16_t portrait = r.Word(23);
    // A portrait number of 0 gives -1, which makes Paint fall back to the sprite. Otherwise the
    // picture's name is "s" and the number, as in s12.
    Portrait = portrait != 0 ? MenuPictureIndex(("s" + std::to_string(portrait)).c_str()) : -1;
    Sprite = r.Word(25);
    return true;
}

// Writes page 0 and leaves PageCount alone; ShowMessage sets the count to 1.
void Tqo_TalkForm::SetMessageLine(const ByteString& text) { Pages[0] = CutPage(text); }

void Tqo_TalkForm::SetAnswer(int32_t index, const ByteString& text) {
    if (index < 0 || index >= kMaxAnswers) return;  // the box holds six answers
    const auto i = static_cast<std::size_t>(index);
    // Each started run of 40 bytes takes a 15-pixel line: 41 bytes give 80 / 40 = 2 lines, or 30
    // pixels. An empty answer has no height, so no press can hit it.
    const int32_t height = static_cast<int32_t>((text.size() + 39) / 40) * 15;
    // Builds on the previous answer's bottom, so answers must be set in rising order. If answer 0
    // is 30 pixels high it ends at Top + 260, and answer 1 starts at Top + 262.
    const int32_t top = index == 0 ? Top + 230 : AnswerRects[i - 1].Bottom + 2;
    AnswerRects[i] = platform::Rect{Left + 205, top, Left + 520, top + height};
    Answers[i] = text;
    // The last index set decides the count, so setting a lower one again drops the answers above
    // it.
    AnswerCount = index + 1;
    HasAnswers = true;
}

void Tqo_TalkForm::SetAnswers(const std::vector<ByteString>& texts) {
    for (std::size_t i = 0; i < texts.size() && i < kMaxAnswers; ++i) SetAnswer(static_cast<int32_t>(i), texts[i]);
}

void Tqo_TalkForm::ShowModal(bool now) {
    if (MenuHandler() == nullptr) {
        SetVisible(true);
        return;
    }
    if (now) {
        MenuHandler()->SetModal(true, this);
        MenuHandler()->SetFocus(this);
    } else {
        MenuHandler()->ShowLater(this);
        MenuHandler()->SetModal(true, this);
    }
    // Drops a hide still queued by an earlier close, which could otherwise take away the box just
    // shown.
    MenuHandler()->CancelHide(this);
}

void Tqo_TalkForm::ShowMessage(AnswerCallback callback) {
    PageCount = 1;
    onAnswer_ = std::move(callback);
    // Makes the next Paint start from page 0 again, whatever page the last dialogue ended on.
    Restart = true;
    ShowModal(true);
}

void Tqo_TalkForm::FillPages(const std::vector<ByteString>& texts) {
    // More pages than the box holds are dropped.
    const std::size_t n = std::min<std::size_t>(texts.size(), kMaxPages);
    Restart = true;
    PageCount = static_cast<int32_t>(n);
    CurrentPage = 0;
    for (std::size_t i = 0; i < n; ++i) Pages[i] = CutPage(texts[i]);
}

void Tqo_TalkForm::ShowPages(const std::vector<ByteString>& texts) {
    FillPages(texts);
    ShowModal(false);
}

void Tqo_TalkForm::ShowConversation(const std::vector<int32_t>& speakers, const std::vector<ByteString>& texts) {
    if (texts.empty()) return;
    PageSpeakers = speakers;
    // Gives each text a speaker: missing ones become 0, which stands for the player, and surplus
    // ones are cut off.
    PageSpeakers.resize(texts.size(), 0);
    const int32_t first = PageSpeakers[0];
    // The second search needs no test of its own, as SetNpcById answers true only after matching
    // the record to this same id.
    if (SetNpcById(first)) SetSpeaker(NpcTable()[FindNpcRecord(static_cast<uint16_t>(first))].NpcName());
    FillPages(texts);
    ShowModal(false);
}

int32_t Tqo_TalkForm::SpeakerOfPage(int32_t page) const {
    if (page < 0 || static_cast<std::size_t>(page) >= PageSpeakers.size()) return 0;
    return PageSpeakers[static_cast<std::size_t>(page)];
}

bool Tqo_TalkForm::PlayersPage() const {
    if (MultiSpeaker) return SpeakerOfPage(CurrentPage) == 0;
    // Without MultiSpeaker the pages alternate: 0 and 2 are the player's, 1 and 3 the other
    // speaker's. A box with answers has no player's page.
    return CurrentPage % 2 == 0 && !HasAnswers;
}

void Tqo_TalkForm::SetArrows() {
    // On the last page of a box with answers no arrow shows; the way on is to pick an answer.
    if (CurrentPage == PageCount - 1 && HasAnswers) {
        UpperArrow->SetVisible(false);
        LowerArrow->SetVisible(false);
        return;
    }
    // HasAnswers is not asked here, unlike in PlayersPage, so the arrows still alternate on the
    // pages before the answers.
    const bool player = MultiSpeaker ? SpeakerOfPage(CurrentPage) == 0 : CurrentPage % 2 == 0;
    LowerArrow->SetVisible(player);
    UpperArrow->SetVisible(!player);
}

void Tqo_TalkForm::TakeSpeakerOfPage() {
    if (!MultiSpeaker) return;
    const int32_t id = SpeakerOfPage(CurrentPage);
    // A player's page keeps the stored speaker, since Paint and Draw take the own character's
    // portrait and name for it.
    if (id == 0) return;
    if (SetNpcById(id)) SetSpeaker(NpcTable()[FindNpcRecord(static_cast<uint16_t>(id))].NpcName());
}

void Tqo_TalkForm::ChooseFirstPage() {
    // Skips leading empty pages but stops at the last one even if it is empty. Two empty pages
    // before a filled third start the box at page 2.
    CurrentPage = 0;
    while (CurrentPage < PageCount - 1 && Pages[static_cast<std::size_t>(CurrentPage)].empty()) ++CurrentPage;
    SetArrows();
    TakeSpeakerOfPage();
}

void Tqo_TalkForm::CloseAfterPages() {
    if (MenuHandler() != nullptr) {
        MenuHandler()->HideLater(this);
        // Released only if this form holds it, so another window's modal state is left alone.
        if (MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    } else {
        SetVisible(false);
    }
    Context().Scene().FinishEffect();
    // Reset for the next dialogue, which alternates its speakers unless the flag is set again.
    MultiSpeaker = false;
}

void Tqo_TalkForm::NextPage() {
    if (CurrentPage >= PageCount - 1) {
        CloseAfterPages();
        return;
    }
    // Empty pages are passed over, and running off the end closes the box: from page 0 of three,
    // with 1 and 2 empty, the search reaches 3 and closes.
    ++CurrentPage;
    while (CurrentPage < PageCount && Pages[static_cast<std::size_t>(CurrentPage)].empty()) ++CurrentPage;
    if (CurrentPage >= PageCount) {
        CloseAfterPages();
        return;
    }
    SetArrows();
    TakeSpeakerOfPage();
}

void Tqo_TalkForm::Paint() {
    // Waiting until the paint lets answers set after the show call, but before this frame, count
    // when SetArrows picks the arrows.
    if (Restart) {
        Restart = false;
        ChooseFirstPage();
    }
    DrawMenuPicture(Picture, Left, Top, true);
    int32_t portrait = Portrait;
    // A Portrait of -2 means the player's own in a box without MultiSpeaker; with it, -2 means no
    // portrait, as -1 does, and the sprite may be drawn instead.
    if (PlayersPage() || (!MultiSpeaker && Portrait == -2)) portrait = OwnPortrait();
    else if (Portrait == -1 || (MultiSpeaker && Portrait == -2)) portrait = -1;
    if (portrait >= 0) {
        DrawMenuPicture(portrait, Left + 50, Top + 58, false);
    } else if (!PlayersPage() && Sprite >= 0 && MainRole() != nullptr && UiSurface() != nullptr) {
        // Sprite -1 (an NPC the table does not hold) draws nothing.
        const platform::Rect clip{Left + 50, Top + 58, Left + 170, Top + 178};
        MainRole()->DrawNpcPreview(Left + 110, Top + 158, this, Sprite, 0, 5, 2, *UiSurface(), clip, 0);
    }
}

void Tqo_TalkForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const bool answersShown = HasAnswers && CurrentPage == PageCount - 1;
    if (answersShown)
        for (int32_t i = 0; i < AnswerCount; ++i)
            AnswerColours[static_cast<std::size_t>(i)] =
                Inside(AnswerRects[static_cast<std::size_t>(i)], handler.MouseX, handler.MouseY) ? kRed : kWhite;
    Paint();

    if (PlayersPage() || (!MultiSpeaker && Portrait == -2)) {
        const ByteString own = Context().OwnCharacter().Hud().name;
        DrawSizedText(0, NameXFor(Left, own), NameY, 0, kWhite, 0, 200, 20, own, true);
    } else {
        DrawSizedText(0, NameX, NameY, 0, kWhite, 0, 200, 20, SpeakerName, true);
    }
    const ByteString& page = HasAnswers ? Pages[0] : Pages[static_cast<std::size_t>(std::clamp(CurrentPage, 0, kMaxPages - 1))];
    // The player's words appear at the first answer row, low in the box, and other text near the
    // top.
    if (!HasAnswers && PlayersPage())
        DrawSizedText(0, AnswerRects[0].Left, AnswerRects[0].Top, 0, kWhite, 0, 335, 20, page, true);
    else
        DrawSizedText(0, Left + 205, Top + 48, 0, kWhite, 0, 335, 20, page, true);
    if (answersShown) {
        static constexpr std::array<const char*, kMaxAnswers> kLabels{"1.", "2.", "3.", "4.", "5.", "6."};
        for (int32_t i = 0; i < AnswerCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const platform::Rect& r = AnswerRects[k];
            DrawSizedText(0, r.Left, r.Top, 0, AnswerColours[k], 0, 335, 17, kLabels[k], true);
            DrawSizedText(0, r.Left + 18, r.Top, 0, AnswerColours[k], 0, 335, 17, Answers[k], true);
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tqo_TalkForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (!HasAnswers) return;
    // A press that hits no answer leaves -1 here and the box stays open.
    ChosenAnswer = -1;
    for (int32_t i = 0; i < AnswerCount; ++i)
        if (Inside(AnswerRects[static_cast<std::size_t>(i)], x, y)) ChosenAnswer = i;
    if (ChosenAnswer < 0) return;
    // Released before the callback runs, so the callback can make another window modal without
    // this line undoing it.
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    // Copied because the callback may call ShowMessage, which assigns onAnswer_; the copy stays
    // alive until the call returns.
    AnswerCallback cb = onAnswer_;
    if (cb) cb(ChosenAnswer);
    if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
    else SetVisible(false);
    Context().Scene().FinishEffect();
}

}  // namespace qc
