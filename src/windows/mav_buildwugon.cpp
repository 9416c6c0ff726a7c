/*
 * Leads the player through creating a martial art of his own, with one window whose Mode sets its
 * look and its next step. Mode 1 chooses an ordinary or a joint art, mode 2 the weapon kind, and
 * then a fight against oneself must be won. An ordinary art goes on to mode 3 for reference and
 * name; a joint art first invites a partner and then opens mode 4 on both sides.
 * StartLightBuilding takes over the finished choice. Since steps replace the window,
 * SelfArtCreation() carries the basic level and joint kind between them.
 */
#include "windows/mav_buildwugon.h"

#include <string>
#include <utility>

#include "base/byte_io.h"
#include "base/packers.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/dirty_words.h"
#include "core/services/question_service.h"
#include "core/stage_text.h"
#include "engine/tables/item_table.h"
#include "kungfu/mav_mainwugon.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/cursor_actions.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_scroll.h"
#include "ui/qo_editor.h"
#include "windows/command_battle_starts.h"
#include "windows/command_panel_fields.h"
#include "windows/command_party.h"
#include "windows/mav_lightform.h"
#include "windows/menu_fields.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_messageform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Creation stands beside the window pointer, not inside the window, because it has to outlive the
// window: the level stored in mode 2 is read when mode 3 or 4 finishes.
struct WindowsMavBuildWugonInstances {
    TMav_MainWugon* Window = nullptr;
    SelfArtCreationState Creation;
};

// Used for the search in Next, the refusal in ChooseRow and the level colour in the pop-up. The
// notes to the player spell out 60 in their text, so they must change together with it.
constexpr int32_t kLeastReferenceLevel = 60;
constexpr uint16_t kPickedTextColour = 0xFFE0;
constexpr uint16_t kOwnCaptionColour = 31;
constexpr uint16_t kOtherCaptionColour = 0x8410;
constexpr uint16_t kPlayerNameColour = 2113;

void CreationNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Sub codes sent from here: 5 invites a partner, 7 confirms a reference art, 10 gives the creation
// up. Without a message sender nothing goes out.
void SendCreationMessage(uint8_t subCode, const ByteString& payload) {
    if (MsgSender() != nullptr) SendLanternRequest(*MsgSender(), subCode, payload);
}

Tqo_Button* CreationButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

const char* FinishPictureName() { return IsSimplifiedChinese(false) ? "cwugon12" : "cwugon11"; }

// The kind of the partner's held weapon as a basic-art index; -1 for none of the six.
int32_t PartnerWeaponKind(const Tqo_Man& man) {
    const uint16_t weapon = man.WornItems[2].ItemId;
    // Item ids 18000 to 18999 take code 18 without asking GetWeaponSkillKind. Codes 0 and 18 both
    // mean art index 11, so item 18500 gives 11, while a weapon of code 12 gives 2.
    const int code = weapon >= 18000 && weapon <= 18999 ? 18 : GetWeaponSkillKind(weapon);
    switch (code) {
    case 0: case 18: return 11;
    case 11: return 0;
    case 12: return 2;
    case 13: return 4;
    case 14: return 1;
    case 15: return 3;
    default: return -1;
    }
}

// The answer comes later, when the window may be gone, so the callback looks it up again through
// the global instead of holding a pointer.
void AskForPartner() {
    Context().Questions().AskOkCancel(0, "请邀请合体技对象", [](bool ok, int32_t) {
        if (Mav_MainWugon() != nullptr) Mav_MainWugon()->OnInviteAnswer(ok);
    });
}

// The pick of a joint-art partner (cursor 50): a cancelled pick asks for a partner again.
class PartnerPickAction final : public CursorAction {
public:
    void PickCancel(Tqo_Cursor&) override { AskForPartner(); }
};

}  // namespace

// The action is static so that it stays valid for the rest of the run. Its number 50 must match
// the cursor that OnInviteAnswer sets, or a cancelled pick would not ask for a partner again.
void RegisterJointArtCursorActions(CursorActions& actions) {
    static PartnerPickAction partner;
    actions.Register(50, partner);
}

TMav_MainWugon*& Mav_MainWugon() { return qc::Instance<WindowsMavBuildWugonInstances>().Window; }
SelfArtCreationState& SelfArtCreation() { return qc::Instance<WindowsMavBuildWugonInstances>().Creation; }

// The requirement sets are tried in order up to the first failure, so passed counts an unbroken
// run. With one art already owned, sets 1 and 2 must pass: passed = 2 opens the window for art 2,
// while passed = 1 reports why set 2 failed. In that last branch failing cannot be 0, because
// ownArts is at most 2 and the loop must have stopped early.
void AnswerSelfArtCreation(uint8_t ownArts) {
    if (ownArts >= 3) return CreationNote("自创武功套数已满，每个人最多3套");
    int32_t passed = 0, failing = 0;
    for (int set = 1; set <= 3; ++set) {
        failing = CheckOwnArtRequirements(set).code;
        if (failing != 0) break;
        ++passed;
    }
    if (passed > ownArts) {
        CommandPanel().SelfCreatedArtKind = static_cast<uint8_t>(ownArts + 1);
        OpenMainWugon(1, 0);
    } else {
        CreationNote(OwnArtRequirementText(failing));
    }
}

// ---- the choice pop-up -------------------------------------------------------------

TMav_WugonPop::TMav_WugonPop(uint8_t kind) : Kind(kind) {
    SetBounds(90, 50, 184, kind == 2 ? 180 : 120);
    Picture = MenuPictureIndex(kind == 2 ? "cwugon29" : "cwugon6");
    // The dressing step uses the buttons and the thumb without a check, so they must be built
    // first.
    BuildScrollButtons();
    DressCwugonScrollButtons(*this);
    Visible = false;
}

// Places everything from the form's Width and Height, so the bounds must be set before the call.
void DressCwugonScrollButtons(TMav_PopForm& pop) {
    pop.UpButton->SetBounds(pop.Width - 16, 2, 15, 15);
    pop.UpButton->Picture = MenuPictureIndex("cwugon22");
    pop.DownButton->SetBounds(pop.Width - 16, pop.Height - 17, 15, 15);
    pop.DownButton->Picture = MenuPictureIndex("cwugon23");
    pop.Thumb->SetBounds(pop.Width - 15, 20, 13, 13);
    pop.Thumb->Picture = MenuPictureIndex("cwugon24");
    pop.TrackPicture = MenuPictureIndex("cwugon21");
}

void TMav_WugonPop::SetRows(std::vector<ByteString> rows) {
    Rows = std::move(rows);
    // The count comes from the member Rows, because the parameter has been moved from by now.
    SetRowCount(static_cast<int32_t>(Rows.size()));
    SyncThumb();
}

// Takes coordinates relative to the form. Rows stand 20 apart and react over 17 pixels, so the
// gaps between them give -1, as does a line below the last entry. With TopRow = 2, y = 45 falls on
// the second line (42 to 58) and gives row 3. Draw repeats these bounds for its highlight, so
// change both together.
int32_t TMav_WugonPop::RowAt(int32_t x, int32_t y) const {
    for (int32_t k = 0; k < ShownRows; ++k) {
        const int32_t top = 22 + 20 * k;
        if (x >= 5 && x <= 132 && y >= top && y <= top + 16) {
            const int32_t row = TopRow + k;
            return row < static_cast<int32_t>(Rows.size()) ? row : -1;
        }
    }
    return -1;
}

void TMav_WugonPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, Height}, false);
    // The track is drawn in two pieces that meet at Height - 29. At a height of 120 the upper
    // covers 20 to 91, and the lower adds rows 190 to 200 of the picture from 91 to 101.
    DrawMenuPictureRect(TrackPicture, Left + Width - 16, Top + 20, platform::Rect{0, 0, 15, Height - 49}, true);
    DrawMenuPictureRect(TrackPicture, Left + Width - 16, Top + Height - 29, platform::Rect{0, 190, 15, 200}, true);
    const int32_t mx = handler.MouseX - Left, my = handler.MouseY - Top;
    for (int32_t k = 0; k < ShownRows; ++k) {
        const std::size_t row = static_cast<std::size_t>(TopRow + k);
        if (row >= Rows.size()) break;
        const int32_t y = 22 + 20 * k;
        const bool hot = mx >= 5 && mx <= 132 && my >= y && my <= y + 16;
        DrawSizedText(0, Left + 5, Top + y, 0, hot ? 2016 : 31, hot ? 0xF800 : 0, 200, 15, Rows[row], !hot);
        // Levels points into the creation window's own list and is set for modes 3 and 4. The size
        // test also covers the time after Close has emptied that list.
        if (Levels != nullptr && row < Levels->size()) {
            const int32_t level = (*Levels)[row];
            DrawSizedText(0, Left + 141, Top + y, 0, level < kLeastReferenceLevel ? 0xF800 : 31, 0, 128, 15,
                          std::to_string(level), true);
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TMav_WugonPop::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = RowAt(x - Left, y - Top);
    if (row >= 0 && OnRow) OnRow(row);
}

// ---- the creation window -----------------------------------------------------------

TMav_MainWugon::TMav_MainWugon() { Visible = false; }

TMav_MainWugon::~TMav_MainWugon() {
    // This window owns the pop-up. It is taken out of the menu handler before the delete, so that
    // the handler keeps no pointer to a dead form.
    if (ChoicePop != nullptr) {
        if (MenuHandler() != nullptr) {
            if (MenuHandler()->PopForm == ChoicePop) MenuHandler()->SetPopForm(nullptr);
            MenuHandler()->RemoveForm(ChoicePop);
        }
        delete ChoicePop;
    }
    // The window is freed some time after Close, and by then the global may already hold its
    // successor, which must not be wiped out.
    if (Mav_MainWugon() == this) Mav_MainWugon() = nullptr;
}

bool TMav_MainWugon::IsInitiator() const { return Mode == 4 && Role == 1; }

// Mode 3 and the initiator in mode 4 get a name editor, a finish button and a close button. The
// invited partner gets just the confirm and choice buttons, which is why other methods test
// NameEditor before using it.
void TMav_MainWugon::BuildControls() {
    FramePicture = MenuPictureIndex("cwugon26");
    auto okCancel = [this](int32_t okX, int32_t okY) {
        OkButton = CreationButton(this, okX, okY, 48, 20, "yes001");
        OkButton->OnClick = [this] { Next(); };
    };
    auto editor = [this](int32_t x, int32_t y) {
        NameEditor = new Tqo_Editor(this);
        NameEditor->SetBounds(x, y, 150, 32);
        NameEditor->SetMaxLength(14);
        NameEditor->SetFontColor(kPickedTextColour);
    };
    auto finish = [this](int32_t x, int32_t y) {
        FinishButton = CreationButton(this, x, y, 90, 25, FinishPictureName());
        FinishButton->OnClick = [this] { Finish(); };
    };
    auto close = [this](int32_t x, int32_t y) {
        CloseButton = new Tqo_CloseButton(this);
        CloseButton->SetBounds(x, y, 16, 16);
        CloseButton->Picture = MenuPictureIndex("cls002");
        CloseButton->OnClick = [this] { Close(); };
    };
    int32_t choiceX = 213, choiceY = 86;
    if (Mode <= 2) {
        SetBounds(280, 130, 274, 184);
        BackPicture = MenuPictureIndex("cwugon1");
        okCancel(67, 135);
        CancelButton = CreationButton(this, 157, 135, 48, 20, "yes002");
        CancelButton->OnClick = [this] { Close(); };
    } else if (Mode == 3) {
        SetBounds(280, 110, 295, 326);
        BackPicture = MenuPictureIndex("cwugon2");
        editor(55, 201);
        choiceX = 223, choiceY = 127;
        finish(102, 259);
        close(264, 15);
    } else {
        SetBounds(190, 90, 520, 361);
        BackPicture = MenuPictureIndex("cwugon3");
        MarkPicture = MenuPictureIndex("cwugon25");
        LinePicture = MenuPictureIndex("cwugon16");
        if (IsInitiator()) {
            editor(48, 232);
            choiceX = 213, choiceY = 164;
            okCancel(113, 275);
            finish(92, 305);
            close(488, 17);
        } else {
            choiceX = 457, choiceY = 164;
            okCancel(357, 275);
        }
    }
    ChoiceButton = CreationButton(this, choiceX, choiceY, 17, 20, "ivt005");
    ChoiceButton->OnClick = [this] { ShowChoices(); };
}

// The meaning of value depends on Mode: the art class in mode 2, the weapon kind in mode 3, the
// player's role in mode 4; mode 1 ignores it. So OpenMainWugon(2, 2) asks for the kind of a joint
// art, and OpenMainWugon(4, 1) opens the initiator's joint window.
void TMav_MainWugon::FillTitles(int32_t value) {
    std::vector<ByteString> rows;
    ChoicePop->Levels = nullptr;
    switch (Mode) {
    case 1:
        Title = "选择自创武功分类";
        rows = {"一般武学", "合体技武学"};
        break;
    case 2:
        Title = "自创武功种类设定";
        if (value == 1 || value == 2) ArtClass = static_cast<uint8_t>(value);
        for (const WeaponKindRow& r : kWeaponKindRows) rows.push_back(r.Text);
        break;
    default: {
        Title = Mode == 3 ? "自创武功设定" : "自创合体技武功设定";
        if (Mode == 3) {
            Kind = static_cast<uint8_t>(value);
        } else {
            Role = static_cast<uint8_t>(value);
            Confirmed = 0;
            PartnerArtId = 0;
            PartnerArtName.clear();
            ArtName.clear();
            // In mode 4 value holds the role, so the kind has to come from the shared state.
            Kind = SelfArtCreation().CombinedKind;
        }
        ReferenceIds.clear();
        ReferenceLevels.clear();
        // Rows, ids and levels are filled side by side, so one row index serves all three. The
        // lowest level asked for is 0, so weak arts are listed too, with their level in another
        // colour.
        if (KFManager() != nullptr && OwnRole() != nullptr)
            for (const ReferenceArt& a : CollectReferenceArts(*KFManager(), *OwnRole(), Kind, 0)) {
                rows.push_back(a.Name);
                ReferenceIds.push_back(a.Id);
                ReferenceLevels.push_back(a.Level);
            }
        ChoicePop->Levels = &ReferenceLevels;
        break;
    }
    }
    ChoicePop->SetRows(std::move(rows));
}

void TMav_MainWugon::Create(uint8_t mode, int32_t value) {
    Mode = mode;
    // The role must be known before BuildControls, which asks IsInitiator where to put the
    // controls. FillTitles comes last because it writes into the pop-up.
    if (mode == 4) Role = static_cast<uint8_t>(value);
    BuildControls();
    ChoicePop = new TMav_WugonPop(1);
    ChoicePop->OnRow = [this](int32_t row) {
        if (MenuHandler() != nullptr && MenuHandler()->PopForm == ChoicePop) MenuHandler()->SetPopForm(nullptr);
        ChoicePop->SetVisible(false);
        ChooseRow(row);
    };
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(ChoicePop);
    FillTitles(value);
}

// Keeps to one creation window: an open one is closed first, which may tell the server that its
// creation is given up. The new window goes into the global before Create fills it.
TMav_MainWugon* OpenMainWugon(uint8_t mode, int32_t value) {
    if (Mav_MainWugon() != nullptr) Mav_MainWugon()->Close();
    // Without the user interface's menu handler there is nobody to show the window.
    if (MenuHandler() == nullptr) return nullptr;
    auto* w = new TMav_MainWugon();
    Mav_MainWugon() = w;
    w->Create(mode, value);
    MenuHandler()->AddForm(w);
    MenuHandler()->SetFocus(w);
    MenuHandler()->SetModal(true, w);
    w->SetVisible(true);
    return w;
}

// The ids stay in IdA and IdB, and OnReferenceConfirmed later compares IdA with the own id to tell
// the initiator. A player the character manager does not know gets no name here.
void TMav_MainWugon::ShowWithPlayers(const ByteString& data) {
    if (Mode == 4 && !data.empty()) {
        IdA = UnpackInt32Strict(data);
        IdB = UnpackInt32At(data, 5);
        if (const Tqo_ManManager* men = ManManager()) {
            if (const Tqo_Man* a = men->Find(IdA)) NameA = a->GetName();
            if (const Tqo_Man* b = men->Find(IdB)) NameB = b->GetName();
        }
    }
    SetVisible(true);
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

void TMav_MainWugon::ShowChoices() {
    // Once the reference art of a joint creation has been sent to the server, it can no longer be
    // changed.
    if (Mode == 4 && Confirmed != 0) return;
    int32_t dx = 44, dy = 105;
    if (Mode == 3) dx = 55, dy = 145;
    else if (Mode == 4) dx = IsInitiator() ? 45 : 289, dy = 184;
    ChoicePop->SetVisible(true);
    ChoicePop->Popup(Left + dx, Top + dy);
}

void TMav_MainWugon::ChooseRow(int32_t index) {
    // The text is cleared first and set again only after the checks below. A refused row therefore
    // leaves it empty, which Next and Finish take as nothing chosen.
    ChosenText.clear();
    if (index < 0 || index >= static_cast<int32_t>(ChoicePop->Rows.size())) return;
    const std::size_t row = static_cast<std::size_t>(index);
    if (Mode == 1) ChosenIndex = static_cast<uint8_t>(index);
    if (Mode == 2) {
        if (row >= kWeaponKindRows.size()) return;
        Kind = kWeaponKindRows[row].Kind;
        const Tqo_Role* role = OwnRole();
        if (role == nullptr) return;
        // Collects what CheckCreationKind judges. Kind is checked against the size of each list,
        // and beyond the end it counts as no equipped art or level 0. An empty weapon slot has
        // class 0 and is not looked up in the item table. An empty answer means that the kind is
        // allowed.
        CreationHolding h;
        h.ArtEquipped = Kind < role->EquippedArts.size() && role->EquippedArts[Kind] != 0;
        h.WeaponId = static_cast<uint16_t>(role->EquipSlots[6].ItemId);
        h.WeaponClass = h.WeaponId != 0 ? ItemRecordOfId(static_cast<uint16_t>(h.WeaponId)).Kind : 0;
        h.BasicLevel = Kind < role->Skills.size() ? role->Skills[Kind].Level : 0;
        if (const ByteString refusal = CheckCreationKind(Kind, CommandPanel().SelfCreatedArtKind, h); !refusal.empty())
            return CreationNote(refusal);
        ChosenIndex = Kind;
        // Saved outside the window because StartLightBuilding needs it after this window has been
        // replaced.
        SelfArtCreation().BasicLevel = h.BasicLevel;
    }
    // A reference at level 59 is refused, one at 60 is taken.
    if (Mode == 3 && row < ReferenceLevels.size() && ReferenceLevels[row] < kLeastReferenceLevel)
        return CreationNote("参考武学等级必须60级以上");
    ChosenText = ChoicePop->Rows[row];
    if (Mode >= 3 && row < ReferenceIds.size()) {
        ReferenceId = ReferenceIds[row];
        ReferenceLevel = ReferenceLevels[row];
        if (NameEditor != nullptr && MenuHandler() != nullptr) MenuHandler()->SetFocus(NameEditor);
    }
}

void TMav_MainWugon::Next() {
    if (ChosenText.empty()) return;
    if (Mode == 1) {
        // Rows count from 0 and art classes from 1: the second row, index 1, becomes class 2, the
        // joint art. The value is copied out before Close gives the window up.
        const int32_t artClass = ChosenIndex + 1;
        Close();
        OpenMainWugon(2, artClass);
        return;
    }
    if (Mode == 2) {
        // Looks for at least one art of this kind at level 60 or more. Without one, mode 3 would
        // have nothing to offer but rows that ChooseRow refuses.
        const bool found = KFManager() != nullptr && OwnRole() != nullptr &&
                           !CollectReferenceArts(*KFManager(), *OwnRole(), Kind, kLeastReferenceLevel).empty();
        if (!found) {
            CreationNote("身上没有符合此种类的武功或等级不足60级");
            Close();
            return;
        }
        // Hidden, not closed: ContinueAfterChallenge still needs Kind and ArtClass from this
        // window once the fight is won.
        SetVisible(false);
        Context().Questions().AskOkCancel(Kind, "自创武功前，必须自我挑战成功，你现在是否愿意接受跟自己战斗？",
                                          [](bool ok, int32_t tag) { SelfChallengeAnswer(ok, tag); });
        return;
    }
    // Mode 3 has no confirm button and ends through Finish. What follows is the joint window,
    // where the initiator must have a usable name before he is asked to confirm; the partner
    // enters none.
    if (Mode != 4) return;
    if (IsInitiator() && NameEditor != nullptr) {
        NameEditor->SetText(StripBlanks(NameEditor->Text));
        const ByteString& name = NameEditor->Text;
        if (name.empty()) return;
        if (IsBadArtName(name)) {
            CreationNote("请正确输入武功名称");
            if (MenuHandler() != nullptr) MenuHandler()->SetFocus(NameEditor);
            return;
        }
        if (KFManager() != nullptr && KFManager()->IsArtNameTaken(name)) return;
    }
    if (Confirmed != 0) return;
    Context().Questions().AskOkCancel(0, "确定选择参考「" + ChosenText + "」武功？", [](bool ok, int32_t) {
        if (Mav_MainWugon() != nullptr) Mav_MainWugon()->OnReferenceConfirmed(ok);
    });
}

void TMav_MainWugon::OnReferenceConfirmed(bool ok) {
    if (ok) {
        // The message holds the other player's id, the reference art as 16 bits and, from the
        // initiator, the name as the remaining bytes. If the own id is IdA, IdB is written, and
        // the other way round.
        ByteWriter w;
        const bool initiator = Context().OwnCharacter().OwnId() == IdA;
        w.Int32(initiator ? IdB : IdA);
        w.UInt16(static_cast<uint16_t>(ReferenceId));
        ByteString payload = w.Take();
        if (initiator && NameEditor != nullptr) {
            ArtName = NameEditor->Text;
            payload += ArtName;
        }
        SendCreationMessage(7, payload);
        // From here on ShowChoices and Next refuse a change, and Finish may go ahead once the
        // partner's art is known.
        Confirmed = 1;
    }
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, this);
}

void TMav_MainWugon::Finish() {
    if (Mode == 3 && NameEditor != nullptr) {
        if (ContainsDirtyWord(NameEditor->Text)) {
            if (MessageForm() != nullptr) MessageForm()->ShowMessageBox("请输入正确名称");
            return;
        }
        // Blanks go before the tests below, so a name made of blanks alone counts as empty.
        NameEditor->SetText(StripBlanks(NameEditor->Text));
        if (ChosenText.empty()) return;
        const ByteString name = NameEditor->Text;
        if (name.empty() || IsBadArtName(name)) {
            CreationNote("请正确输入武功名称");
            if (MenuHandler() != nullptr) MenuHandler()->SetFocus(NameEditor);
            return;
        }
        if (KFManager() != nullptr && KFManager()->IsArtNameTaken(name)) {
            CreationNote("武功名称已经有人命名");
            NameEditor->Clear();
            if (MenuHandler() != nullptr) MenuHandler()->SetFocus(NameEditor);
            return;
        }
        ArtName = name;
        StartLightBuilding();
        return;
    }
    if (Mode == 4 && Confirmed != 0) {
        // PartnerArtId stays 0 until SetPartnerChoice brings the other side's art, so the
        // initiator cannot finish alone.
        if (PartnerArtId == 0) return CreationNote("对方尚未确认");
        Kind = SelfArtCreation().CombinedKind;
        StartLightBuilding();
    }
}

void TMav_MainWugon::StartLightBuilding() {
    // The qc:: prefix is needed because this method hides the free function of the same name. The
    // first argument is 1 for an ordinary art and 2 for a joint one.
    qc::StartLightBuilding(Mode == 3 ? 1 : 2, ReferenceId, ReferenceLevel, SelfArtCreation().BasicLevel, ArtName, Kind,
                           PartnerArtId);
    // Must be set before Close, which would otherwise be free to report the creation as given up
    // although it goes on in the next window.
    HandedOn = 1;
    Close();
}

void TMav_MainWugon::ContinueAfterChallenge() {
    if (ArtClass == 1) {
        const uint8_t kind = Kind;
        Close();
        OpenMainWugon(3, kind);
        return;
    }
    // A joint art keeps this window, out of sight, to receive the invitation's answer and the
    // pick. The kind goes to the shared state, where the partner check and the mode 4 window read
    // it.
    SetVisible(false);
    SelfArtCreation().CombinedKind = Kind;
    AskForPartner();
}

void TMav_MainWugon::OnInviteAnswer(bool ok) {
    if (!ok) {
        SelfArtCreation().CombinedKind = 0;
        SendCreationMessage(10, {});
        Close();
        return;
    }
    Tqo_Cursor* cursor = GameCursor();
    if (cursor == nullptr) return;
    // Cursor 50 ties the pick to the action registered above, so cancelling it leads back to the
    // partner question.
    cursor->LoadScreenCursor(50, "cursor\\cur24_02.ani");
    cursor->SetCursor(50);
    cursor->BeginPick([] {
        if (Mav_MainWugon() != nullptr) Mav_MainWugon()->OnPartnerPicked();
    });
}

void TMav_MainWugon::OnPartnerPicked() {
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
    const Tqo_Man* picked = MenuHandler() != nullptr ? CharacterAt(MenuHandler()->MouseX, MenuHandler()->MouseY) : nullptr;
    if (picked == nullptr) return AskForPartner();
    if (picked->Id == Context().OwnCharacter().OwnId()) return;
    if (ManManager() == nullptr || ManManager()->IndexOfId(picked->Id) < 0) return AskForPartner();
    if (picked->Group != nullptr) {
        CreationNote("组队状态不能邀请");
        return AskForPartner();
    }
    SelfArtCreationState& s = SelfArtCreation();
    // The partner must hold a weapon of the kind chosen for the joint art. With a CombinedKind of
    // 2, a weapon of code 12 passes and one of code 11, which gives 0, is turned down and the
    // question comes again.
    if (PartnerWeaponKind(*picked) != s.CombinedKind) {
        CreationNote("对方装备武器不符");
        return AskForPartner();
    }
    ByteWriter w;
    w.Int32(picked->Id);
    w.Byte(s.CombinedKind);
    SendCreationMessage(5, w.Take());
    CreationNote("讯息已送出，等待对方回应");
    s.InvitePending = 1;
    s.Creating = 1;
}

// The first two bytes are the other side's art id and the rest is the new art's name. Data of just
// two bytes leaves ArtName alone, so a name entered on this side is kept.
void TMav_MainWugon::SetPartnerChoice(const ByteString& data) {
    PartnerArtId = UnpackInt16(data);
    PartnerArtName = KFManager() != nullptr ? KFManager()->GetArtName(PartnerArtId, 0) : ByteString();
    if (data.size() > 2) ArtName = data.substr(2);
}

void TMav_MainWugon::Close() {
    // Decided while Mode, Role and HandedOn still describe the step being left; HandedOn marks a
    // creation that goes on elsewhere or that the server has ended.
    if (CreationCloseCancels(Mode, Role, HandedOn != 0)) SendCreationMessage(10, {});
    ReferenceIds.clear();
    ReferenceLevels.clear();
    if (ChoicePop != nullptr) ChoicePop->SetVisible(false);
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    // Freed later because Close is called from the window's own buttons and methods, which are
    // still running.
    CloseAndFreeLater(Mav_MainWugon());
}

void TMav_MainWugon::Paint() {
    DrawMenuPicture(BackPicture, Left, Top, true);
    const auto text = [this](int32_t x, int32_t y, uint16_t colour, const ByteString& s, int32_t wrap = 200) {
        DrawSizedText(0, Left + x, Top + y, 0, colour, 0, wrap, 20, s, true);
    };
    if (Mode <= 2) {
        DrawMenuPicture(FramePicture, Left + 37, Top + 80, true);
        text(72, 40, 31, Title);
        text(47, 89, kPickedTextColour, ChosenText);
        return;
    }
    if (Mode == 3) {
        DrawMenuPicture(FramePicture, Left + 48, Top + 121, true);
        DrawMenuPicture(FramePicture, Left + 48, Top + 200, true);
        DrawSizedText(2, Left + 72, Top + 50, 0, 31, 0, 200, 20, Title, true);
        text(96, 100, kOwnCaptionColour, "自创参考武功");
        text(96, 180, kOwnCaptionColour, "自创武功命名");
        text(58, 130, kPickedTextColour, ChosenText);
        return;
    }
    const bool initiator = IsInitiator();
    // The initiator has the left half and the partner the right, on both screens. In the other
    // player's half, pictures stand where that player has buttons: the mark at 357, 275 is the
    // place of the partner's confirm button, and the one at 113, 275 that of the initiator's.
    if (initiator) {
        DrawMenuPicture(FramePicture, Left + 38, Top + 158, true);
        DrawMenuPicture(FramePicture, Left + 38, Top + 232, true);
        DrawMenuPicture(MarkPicture, Left + 357, Top + 275, true);
        DrawMenuPicture(LinePicture, Left + 336, Top + 305, true);
    } else {
        DrawMenuPicture(FramePicture, Left + 282, Top + 158, true);
        DrawMenuPicture(MarkPicture, Left + 113, Top + 275, true);
        DrawMenuPicture(LinePicture, Left + 92, Top + 305, true);
        DrawMenuPicture(LinePicture, Left + 336, Top + 305, true);
    }
    DrawSizedText(2, Left + 150, Top + 35, 0, 31, 0, 300, 20, Title, true);
    const auto centred = [](int32_t start, const ByteString& s) {
        // Centres a name in a field 128 wide at 8 pixels a byte: a name of 6 bytes in the left
        // field starts at 72 + 40 = 112.
        return start + (128 - 8 * static_cast<int32_t>(s.size())) / 2;
    };
    text(centred(72, NameA), 102, kPlayerNameColour, NameA);
    text(centred(316, NameB), 102, kPlayerNameColour, NameB);
    const uint16_t left = initiator ? kOwnCaptionColour : kOtherCaptionColour;
    const uint16_t right = initiator ? kOtherCaptionColour : kOwnCaptionColour;
    text(88, 138, left, "自创参考武功");
    text(333, 138, right, "自创参考武功");
    text(88, 212, left, "自创武功命名");
    text(333, 212, right, "自创武功命名");
    text(initiator ? 48 : 293, 167, kPickedTextColour, ChosenText);
    text(initiator ? 293 : 48, 167, kPickedTextColour, PartnerArtName);
    // On the initiator's screen the editor already shows the name in this place, so it is drawn
    // here for the partner alone.
    if (!initiator) text(48, 241, kPickedTextColour, ArtName);
    text(295, 241, kPickedTextColour, ArtName);
}

void TMav_MainWugon::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// For a joint art firstId is the initiator. A win opens mode 4 with role 1 for him and role 2 for
// the partner. After a loss the partner, who fought, sends the cancellation, and the initiator
// just gets a note.
void SelfChallengeAnswered(bool joint, bool won, int32_t firstId, const ByteString& ids) {
    if (!joint) {
        if (won) {
            if (Mav_MainWugon() != nullptr) Mav_MainWugon()->ContinueAfterChallenge();
            return;
        }
        CreationNote("自我挑战失败");
        if (Mav_MainWugon() != nullptr) Mav_MainWugon()->Close();
        SendCreationMessage(10, {});
        return;
    }
    if (won) {
        const uint8_t role = firstId == Context().OwnCharacter().OwnId() ? 1 : 2;
        if (TMav_MainWugon* w = OpenMainWugon(4, role)) w->ShowWithPlayers(ids);
    } else if (firstId == Context().OwnCharacter().OwnId()) {
        CreationNote("对方自我挑战失败");
    } else {
        CreationNote("自我挑战失败");
        SendCreationMessage(10, {});
    }
    SelfArtCreation().PartnerId = 0;
}

void CloseSelfArtWindows() {
    if (Mav_MainWugon() != nullptr) {
        // The server ended the creation: closing tells it nothing more.
        Mav_MainWugon()->HandedOn = 1;
        Mav_MainWugon()->Close();
    }
    // Runs even without a creation window, since the work may already have passed to the light
    // building, which closes this window when it starts.
    EndLightBuilding();
}

}  // namespace qc
