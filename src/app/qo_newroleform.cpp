/*
 * Lets the player build a new role: first a full-screen map on which a click picks the start
 * place, then a form for names, attributes, face, body and birthday. Buttons and sliders change
 * the plain fields (Attributes, FreePoints, Face, Body), and helper methods then bring texts,
 * button looks and slider positions back in line with them, so code that sets a field directly has
 * to call those helpers as well. SubmitNewRole checks the input and passes the name to the stage
 * controller, while BuildRoleRecord packs the current choices into bytes.
 */
#include "app/qo_newroleform.h"

#include <cmath>

#include "core/client_context.h"
#include "base/not_built.h"
#include "base/byte_io.h"
#include "core/main_window_link.h"
#include "core/stage_text.h"
#include "app/qo_loginform.h"
#include "app/qo_stagectrl.h"
#include "base/single_state.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "base/errors.h"
#include "base/random.h"
#include "engine/util/word_filter.h"
#include "net/account_messages.h"
#include "net/qo_msgsender.h"
#include "text/gb_big5.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/qo_birthdaypops.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct AppQoNewroleformInstances {
    Tqo_NewRoleForm* NewRoleForm = nullptr;
};

Tqo_NewRoleForm*& NewRoleForm() { return Instance<AppQoNewroleformInstances>().NewRoleForm; }
// Kind 1 judges a single byte and ignores the trail; kind 2 judges a two-byte pair. Other kinds
// forbid nothing.
bool ForbiddenNameCharLinks::ForbiddenNameChar(int kind, uint8_t lead, uint8_t trail) {
    if (kind == 1) return lead == 0 || lead == ' ';
    return kind == 2 && IsForbiddenNamePair(lead, trail);
}

// A function-local static, so this slot is shared by all contexts, unlike the form pointer above,
// which belongs to the context in use.
LinksSlot<ForbiddenNameCharLinks>& ForbiddenNameCharSlot() {
    static LinksSlot<ForbiddenNameCharLinks> slot;
    return slot;
}

namespace {

// A clickable circle on the intro map (centre and radius), the picture drawn while the mouse is
// inside it, that picture's screen position, and the map number that becomes StartMap.
struct Place {
    int32_t cx, cy, radius;
    const char* picture;
    int32_t px, py;
    uint16_t map;
};
// The order must match PlacePictures in the constructor, where entry 0 is the whole map and place
// i has its picture at i + 1.
constexpr std::array<Place, 4> kPlaces{{
    {125, 121, 30, "map008", 94, 100, 1305},
    {120, 522, 30, "map009", 86, 502, 3304},
    {742, 87, 50, "map007", 679, 44, 2802},
    {747, 457, 50, "home18", 685, 428, 8105},
}};

// Leftmost and rightmost Left values of the face and body sliders; each track is 52 pixels long.
constexpr int32_t kFaceL = 338, kFaceH = 390, kBodyL = 499, kBodyH = 551;

// Face and body codes carry the sex: below 128 is male, from 128 up is female. The range helpers
// below take the current code to find which range applies.
bool IsMale(uint8_t code) { return code < 128; }
uint8_t FaceLow(uint8_t face) { return IsMale(face) ? 1 : 128; }
uint8_t FaceHigh(uint8_t face) { return IsMale(face) ? Tqo_NewRoleForm::kMaleFaceMax : Tqo_NewRoleForm::kFemaleFaceMax; }
uint8_t BodyLow(uint8_t body) { return IsMale(body) ? 1 : 128; }
uint8_t BodyHigh(uint8_t body) { return IsMale(body) ? Tqo_NewRoleForm::kMaleBodyMax : Tqo_NewRoleForm::kFemaleBodyMax; }

// Greys the button that would step past an end of the range; call it after any change of the code.
void Follow(uint8_t code, uint8_t low, uint8_t high, Tqo_AddButton* prev, Tqo_AddButton* next) {
    prev->SetEnabledLook(code != low);
    next->SetEnabledLook(code != high);
}

// Maps a code linearly onto the track. The product is formed before the division so that the
// fraction is not lost early: a face code halfway through its range gives 338 + 26 = 364. Requires
// high > low, or it divides by zero.
int32_t PlaceSlider(int32_t l, int32_t h, int32_t code, int32_t low, int32_t high) {
    return l + (h - l) * (code - low) / (high - low);
}

Tqo_AddButton* MakeAddButton(Tqo_GrBasic* parent, int32_t left, int32_t top, int32_t w, int32_t h, const char* pic) {
    auto* b = new Tqo_AddButton(parent);
    b->SetBounds(left, top, w, h);
    b->Picture = MenuPictureIndex(pic);
    return b;
}

Tqo_Button* MakeButton(Tqo_GrBasic* parent, int32_t left, int32_t top, int32_t w, int32_t h, const char* pic) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(left, top, w, h);
    b->Picture = MenuPictureIndex(pic);
    return b;
}

Tqo_ScrollButton* MakeSlider(Tqo_GrBasic* parent, int32_t left, int32_t top, int32_t minPos, int32_t maxPos) {
    auto* s = new Tqo_ScrollButton(parent);
    s->SetBounds(left, top, 24, 20);
    s->Picture = MenuPictureIndex("new009");
    s->Orientation = 0;
    s->SetMinPos(minPos);
    s->SetMaxPos(maxPos);
    return s;
}

// Strips bytes of 32 and below at both ends; a text made only of such bytes becomes empty.
ByteString Trimmed(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<uint8_t>(s[a]) <= 32) ++a;
    while (b > a && static_cast<uint8_t>(s[b - 1]) <= 32) --b;
    return ByteString(s.substr(a, b - a));
}

// Pads to two places with a space: 7 becomes " 7" and 12 stays "12".
ByteString Padded(int32_t v) { return (v < 10 ? " " : "") + IntToStr(v); }

}  // namespace

// NameField has to be initialised first, because RoleName is initialised from that editor's text.
Tqo_NewRoleForm::Tqo_NewRoleForm() : NameField(new Tqo_Editor(this)), RoleName(NameField->Text) {
    BorderWidth = 0;
    CaptionHeight = 0;
    SetBounds(46, 10, 707, 579);
    Picture = MenuPictureIndex(ChoosePicture("frm016s", "frm016"));
    PlacePictures = {MenuPictureIndex(ChoosePicture("map006s", "map006")), MenuPictureIndex("map008"),
                     MenuPictureIndex("map009"), MenuPictureIndex("map007"), MenuPictureIndex("home18")};

    NicknameField = new Tqo_Editor(this);
    for (Tqo_Editor* f : {NameField, NicknameField}) {
        f->CaretPicture = MenuPictureIndex("crt007");
        f->SetMaxLength(16);
        f->SetFontColor(0xFFE0);
    }
    NameField->SetBounds(177, 85, 150, 20);
    NicknameField->SetBounds(177, 119, 150, 20);
    auto toNick = [this](uint16_t&, uint32_t) {
        if (MenuHandler()) MenuHandler()->SetFocus(NicknameField);
    };
    auto toName = [this](uint16_t&, uint32_t) {
        if (MenuHandler()) MenuHandler()->SetFocus(NameField);
    };
    NameField->OnEnter = toNick;
    NameField->OnTab = toNick;
    NicknameField->OnEnter = toName;
    NicknameField->OnTab = toName;

    // Each button opens its pop-up where the pop-up stands; the pop-up keeps the choice.
    MonthButton = MakeButton(this, 190, 157, 18, 20, "new010");
    MonthButton->OnClick = [] {
        if (MonthPop() != nullptr) MonthPop()->Popup(0, 0);
    };
    DayButton = MakeButton(this, 309, 157, 18, 20, "new010");
    DayButton->OnClick = [] {
        if (DatePop() != nullptr) DatePop()->Popup(0, 0);
    };

    // Rows are 34 pixels apart, so row 2 sits at 191 + 68 = 259. Raise buttons take slots 0 to 6
    // and lower buttons 7 to 13; the attribute methods rely on this offset of 7. Tag carries the
    // attribute index to the handler.
    for (int32_t i = 0; i < 7; ++i) {
        auto* up = MakeAddButton(this, 234, 191 + 34 * i, 15, 15, "new005");
        auto* down = MakeAddButton(this, 265, 191 + 34 * i, 15, 15, "new006");
        up->Tag = i;
        down->Tag = i;
        up->OnClickTag = [this](int32_t tag) { RaiseAttribute(tag); };
        down->OnClickTag = [this](int32_t tag) { LowerAttribute(tag); };
        AttributeButtons[static_cast<size_t>(i)] = up;
        AttributeButtons[static_cast<size_t>(i) + 7] = down;
    }
    PrevFaceButton = MakeAddButton(this, 313, 343, 18, 20, "new007");
    PrevFaceButton->SetEnabledLook(false);
    FaceSlider = MakeSlider(this, 338, 342, kFaceL, kFaceH);
    NextFaceButton = MakeAddButton(this, 416, 343, 18, 20, "new008");
    PrevBodyButton = MakeAddButton(this, 474, 374, 18, 20, "new007");
    PrevBodyButton->SetEnabledLook(false);
    BodySlider = MakeSlider(this, 499, 373, kBodyL, kBodyH);
    NextBodyButton = MakeAddButton(this, 577, 374, 16, 20, "new008");
    PrevFaceButton->OnClick = [this] { PrevFace(); };
    NextFaceButton->OnClick = [this] { NextFace(); };
    PrevBodyButton->OnClick = [this] { PrevBody(); };
    NextBodyButton->OnClick = [this] { NextBody(); };
    // While a slider moves, its position sets the code; on release the code sets the position,
    // which snaps the slider to the exact place of the chosen code.
    FaceSlider->OnMove = [this] { FaceSliderMoved(); };
    FaceSlider->OnRelease = [this] { PlaceFaceSlider(); };
    BodySlider->OnMove = [this] { BodySliderMoved(); };
    BodySlider->OnRelease = [this] { PlaceBodySlider(); };

    MaleButton = MakeButton(this, 313, 378, 40, 40, ChoosePicture("new001s", "add021"));
    FemaleButton = MakeButton(this, 400, 378, 40, 40, ChoosePicture("new002s", "add022"));
    RerollButton = MakeButton(this, 154, 468, 52, 28, ChoosePicture("new003s", "add023"));
    CreateButton = MakeButton(this, 522, 457, 80, 28, ChoosePicture("new004s", "add024"));
    MaleButton->OnClick = [this] { ChooseMale(); };
    FemaleButton->OnClick = [this] { ChooseFemale(); };
    RerollButton->OnClick = [this] { RequestReroll(); };
    CreateButton->OnClick = [this] { SubmitNewRole(); };

    // Has to come after the button loop, since it changes the look of all fourteen attribute
    // buttons. Without a stage controller the attributes start at zero.
    ResetAttributes(StageCtrl() ? StageCtrl()->StartAttributes : std::array<uint8_t, 7>{});
    if (MenuHandler()) MenuHandler()->AddForm(this);
}

void Tqo_NewRoleForm::FocusName() {
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) {
        MenuHandler()->SetFocus(NameField);
    } else {
        SetVisible(true);
    }
}

int32_t Tqo_NewRoleForm::PlaceAt(int32_t x, int32_t y) {
    for (size_t i = 0; i < kPlaces.size(); ++i) {
        const float dx = static_cast<float>(x - kPlaces[i].cx);
        const float dy = static_cast<float>(y - kPlaces[i].cy);
        // The rim itself is outside: (143, 145) is exactly 30 from the first centre (18 and 24
        // away) and does not hit it.
        if (std::sqrt(dx * dx + dy * dy) < static_cast<float>(kPlaces[i].radius)) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Tqo_NewRoleForm::GetCursor() {
    if (!Intro) return 0;
    // Without a menu handler the point is (0, 0), which lies in none of the circles, so the plain
    // cursor is returned.
    const int32_t mx = MenuHandler() ? MenuHandler()->MouseX : 0;
    const int32_t my = MenuHandler() ? MenuHandler()->MouseY : 0;
    return PlaceAt(mx, my) >= 0 ? 4 : 0;
}

// ---- attributes ------------------------------------------------------------------------

void Tqo_NewRoleForm::RenewTexts(int32_t index) {
    // The at() calls throw on an index outside the arrays instead of writing past them.
    ValueTexts.at(static_cast<size_t>(index)) = IntToStr(Attributes.at(static_cast<size_t>(index)));
    FreePointsText = IntToStr(FreePoints);
}

// Starts a fresh distribution from the given values, which also become the floor that
// LowerAttribute works down to. Clearing RerollSent at the end lets the player ask for another
// set.
void Tqo_NewRoleForm::ResetAttributes(const std::array<uint8_t, 7>& values) {
    const TMainWindowLink& w = MainWindowLink();
    // The first flag that is set wins, in the order B, C, D, A: with B and C both set the pool is
    // 12, not 32. With none set it is 5.
    FreePoints = w.PointPoolB ? 12 : w.PointPoolC ? 32 : w.PointPoolD ? 15 : w.PointPoolA ? 12 : 5;
    for (size_t i = 0; i < 7; ++i) {
        BaseValues[i] = values[i];
        Attributes[i] = values[i];
        AttributeButtons[i + 7]->SetEnabledLook(false);
        AttributeButtons[i]->SetEnabledLook(true);
        RenewTexts(static_cast<int32_t>(i));
    }
    RerollSent = false;
}

// Moves one point from the pool to an attribute. The index is checked before any state changes,
// and the button looks are updated last because they depend on the new values.
void Tqo_NewRoleForm::RaiseAttribute(int32_t index) {
    const size_t i = static_cast<size_t>(CheckIndex(index, 7));
    Attributes[i] = CheckedAdd(Attributes[i], 1);
    FreePoints = CheckedSub(FreePoints, 1);
    RenewTexts(index);
    AttributeButtons[i + 7]->SetEnabledLook(true);
    for (size_t k = 0; k < 7; ++k)
        if (Attributes[k] == kAttributeMax) AttributeButtons[k]->SetEnabledLook(false);
    // Spending the last point greys all seven raise buttons, including those of attributes still
    // below the maximum.
    if (FreePoints == 0)
        for (size_t k = 0; k < 7; ++k) AttributeButtons[k]->SetEnabledLook(false);
}

// Gives one point back to the pool, the reverse of RaiseAttribute.
void Tqo_NewRoleForm::LowerAttribute(int32_t index) {
    const size_t i = static_cast<size_t>(CheckIndex(index, 7));
    Attributes[i] = CheckedSub(Attributes[i], 1);
    FreePoints = CheckedAdd(FreePoints, 1);
    RenewTexts(index);
    AttributeButtons[i]->SetEnabledLook(true);
    for (size_t k = 0; k < 7; ++k) {
        if (Attributes[k] == BaseValues[k]) AttributeButtons[k + 7]->SetEnabledLook(false);
        // The pool now holds at least one point, so raise buttons greyed by an empty pool come
        // back, except for attributes at the maximum.
        if (Attributes[k] < kAttributeMax) AttributeButtons[k]->SetEnabledLook(true);
    }
}

void Tqo_NewRoleForm::RequestReroll() {
    // One request per set of values: further clicks are dropped until ResetAttributes clears the
    // flag.
    if (RerollSent) return;
    if (MsgSender()) SendNewRoleOption(*MsgSender(), 3);
    RerollSent = true;
}

// ---- appearance ------------------------------------------------------------------------

void Tqo_NewRoleForm::FollowFaceButtons() { Follow(Face, FaceLow(Face), FaceHigh(Face), PrevFaceButton, NextFaceButton); }
void Tqo_NewRoleForm::FollowBodyButtons() { Follow(Body, BodyLow(Body), BodyHigh(Body), PrevBodyButton, NextBodyButton); }

void Tqo_NewRoleForm::ChooseMale() {
    // Only Face is tested, so Face and Body must always be of the same sex. The swap parks the
    // other sex's choice in OtherFace and OtherBody, and switching back restores it.
    if (IsMale(Face)) return;
    std::swap(Face, OtherFace);
    std::swap(Body, OtherBody);
    FollowFaceButtons();
    FollowBodyButtons();
    // The sliders are placed again because the swap changes both the code and the range it is
    // measured against.
    PlaceFaceSlider();
    PlaceBodySlider();
}

void Tqo_NewRoleForm::ChooseFemale() {
    if (!IsMale(Face)) return;
    std::swap(Face, OtherFace);
    std::swap(Body, OtherBody);
    FollowFaceButtons();
    FollowBodyButtons();
    PlaceFaceSlider();
    PlaceBodySlider();
}

void Tqo_NewRoleForm::PrevFace() {
    if (Face <= FaceLow(Face)) return;  // the disabled button's guard, kept for direct calls
    --Face;
    FollowFaceButtons();
    PlaceFaceSlider();
}

void Tqo_NewRoleForm::NextFace() {
    if (Face >= FaceHigh(Face)) return;
    ++Face;
    FollowFaceButtons();
    PlaceFaceSlider();
}

void Tqo_NewRoleForm::PrevBody() {
    if (Body <= BodyLow(Body)) return;
    --Body;
    // Codes 5 and 131 are not offered, so the step jumps over them: 6 goes to 4, and 132 goes to
    // 130.
    if (Body == 5 || Body == 131) --Body;
    FollowBodyButtons();
    PlaceBodySlider();
}

void Tqo_NewRoleForm::NextBody() {
    if (Body >= BodyHigh(Body)) return;
    ++Body;
    // The same gap going up: 4 goes to 6. The range maximum must therefore not be 5 or 131, or
    // this second step would leave the range.
    if (Body == 5 || Body == 131) ++Body;
    FollowBodyButtons();
    PlaceBodySlider();
}

void Tqo_NewRoleForm::PlaceFaceSlider() {
    FaceSlider->Left = PlaceSlider(kFaceL, kFaceH, Face, FaceLow(Face), FaceHigh(Face));
}

void Tqo_NewRoleForm::PlaceBodySlider() {
    BodySlider->Left = PlaceSlider(kBodyL, kBodyH, Body, BodyLow(Body), BodyHigh(Body));
}

// The inverse of PlaceSlider: Left 338 gives the lowest code and 390 the highest. The range comes
// from the current Face, so dragging cannot change the sex. Both directions truncate, so a
// position and its code need not match exactly until the release handler places the slider again.
void Tqo_NewRoleForm::FaceSliderMoved() {
    const int32_t low = FaceLow(Face), high = FaceHigh(Face);
    const int32_t code = low + (FaceSlider->Left - kFaceL) * (high - low) / (kFaceH - kFaceL);
    Face = static_cast<uint8_t>(std::clamp(code, low, high));
    FollowFaceButtons();
}

void Tqo_NewRoleForm::BodySliderMoved() {
    const int32_t low = BodyLow(Body), high = BodyHigh(Body);
    int32_t code = std::clamp(low + (BodySlider->Left - kBodyL) * (high - low) / (kBodyH - kBodyL), low, high);
    // Lands on the neighbour below the gap (4 or 130), so dragging cannot select a code that the
    // step buttons skip.
    if (code == 5 || code == 131) --code;
    Body = static_cast<uint8_t>(code);
    FollowBodyButtons();
}

// ---- the name ----------------------------------------------------------------------------

bool Tqo_NewRoleForm::IsPrintableText(std::string_view text) {
    if (text.empty()) return false;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b >= 0x80) {
            // The second byte is skipped unseen, so a lone lead byte at the end still passes here;
            // IsValidName is the one that refuses it.
            i += 2;
        } else if (b > 32) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// Checks the name character by character, by single bytes or two-byte pairs. An empty text passes,
// so SubmitNewRole calls IsPrintableText first.
bool Tqo_NewRoleForm::IsValidName(std::string_view text) {
    static constexpr std::string_view kForbidden = "!#$%&()+/<=?[\\]{}";
    size_t i = 0;
    while (i < text.size()) {
        const auto l = static_cast<uint8_t>(text[i]);
        if (l >= 0x80) {
            if (i + 1 >= text.size()) return false;  // a lone lead byte at the end
            const auto t = static_cast<uint8_t>(text[i + 1]);
            if (ForbiddenNameCharSlot().Get().ForbiddenNameChar(2, l, t)) return false;
            if (!IsBig5Char(text.substr(i, 2))) return false;
            // These four tests narrow what IsBig5Char let through, by lead byte and trail range:
            // 0xC7 0x88 gets past this line, while 0xC7 0x89 is refused.
            if (l == 0xC7 && t >= 0x89) return false;
            if (l == 0xC8 && t >= 0x2B && t <= 0xD3) return false;
            if (l == 0xA1 && t >= 0x1E) return false;
            if (l == 0xFA && t >= 0x1E) return false;
            i += 2;
        } else {
            // The slot's rule is asked as well as the fixed list, so a replaced rule can forbid
            // more bytes but cannot allow one from kForbidden.
            const bool forbiddenByWorld = ForbiddenNameCharSlot().Get().ForbiddenNameChar(1, l, 0);
            if (forbiddenByWorld || kForbidden.find(static_cast<char>(l)) != std::string_view::npos) return false;
            ++i;
        }
    }
    return true;
}

void Tqo_NewRoleForm::ShowBox(const char* text) {
    Context().Windows().ShowBoxThen(text, nullptr);
}

// Tests the texts first, then the points, and shows one box for the first failure.
void Tqo_NewRoleForm::SubmitNewRole() {
    if (Busy) return;
    const ByteString& n = NameField->Text;
    const ByteString& k = NicknameField->Text;
    if (!IsPrintableText(n) || !IsPrintableText(k) || Trimmed(n) == "系统" || !IsValidName(n) ||
        ContainsDirtyWord(n) || ContainsDirtyWord(k)) {
        ShowBox("请输入正确玩家姓名及外号");
        return;
    }
    if (FreePoints != 0) {
        ShowBox("创建角色前,需要把属性点全部分配！");
        return;
    }
    // Set only after both checks, so a refusal leaves the form ready for another try, while a
    // second click after success is ignored.
    Busy = true;
    // The names passed the word filter above; the stage controller keeps the name for the
    // pending slot (roles created + 1) and sends the creation request.
    if (StageCtrl()) StageCtrl()->RequestCreateRole(n);
    if (MenuHandler()) MenuHandler()->SetModal(true, nullptr);
}

// The field order is the record's format: map (2 bytes), each name with a length byte in front,
// seven attributes, face, body, month, day. That is 15 bytes plus the two names, so names of 4 and
// 6 bytes give 25.
ByteString Tqo_NewRoleForm::BuildRoleRecord() const {
    ByteWriter r;
    r.UInt16(static_cast<uint16_t>(StartMap));
    for (const ByteString* s : {&NameField->Text, &NicknameField->Text}) {
        r.Byte(Narrow<uint8_t>(s->size()));
        r.Bytes(*s);
    }
    for (int32_t a : Attributes) r.Byte(Narrow<uint8_t>(a));
    r.Byte(Face);
    r.Byte(Body);
    r.Byte(Narrow<uint8_t>(BirthMonth()));
    r.Byte(Narrow<uint8_t>(BirthDay()));
    return r.Take();
}

// The pop-up's Tag is the only store of the chosen month; without a pop-up the value is 1.
// BirthDay works the same way.
int32_t Tqo_NewRoleForm::BirthMonth() const { return MonthPop() != nullptr ? MonthPop()->Tag : 1; }
int32_t Tqo_NewRoleForm::BirthDay() const { return DatePop() != nullptr ? DatePop()->Tag : 1; }

// ---- drawing and the intro map -------------------------------------------------------------

void Tqo_NewRoleForm::Paint() {
    if (Intro) {
        DrawMenuPicture(PlacePictures[0], 0, 0, false);
        const int32_t spot = MenuHandler() ? PlaceAt(MenuHandler()->MouseX, MenuHandler()->MouseY) : -1;
        if (spot >= 0) {
            const Place& p = kPlaces[static_cast<size_t>(spot)];
            DrawMenuPicture(PlacePictures[static_cast<size_t>(spot) + 1], p.px, p.py, false);
        }
        return;
    }
    DrawMenuPicture(Picture, Left, Top, false);
    const uint32_t now = UiTick();
    // The animation moves at most one frame per 100 ms, however often the window is painted.
    if (TickPassed(now, LastStepTime, 100)) {
        ++FrameCounter;
        const bool slow = Body == 1 || Body == 2 || Body == 128;
        // Slow bodies run 15 frames in actions from 4 up and 12 in the others; the remaining
        // bodies run 7.
        const uint8_t limit = slow ? (Action >= 4 ? 15 : 12) : 7;
        // The fast case needs >=, because the player can switch from a slow body in mid-action: a
        // counter of 11 becomes 12, already past 7, and an equality test would miss it.
        const bool due = slow ? FrameCounter == limit : FrameCounter >= limit;
        if (due) {
            // The actions cycle 2, 4, 3, 2; slow bodies replace the 4 with 4 plus a random amount.
            if (Action == 2) Action = slow ? static_cast<uint8_t>(4 + qc::Random().Next(3)) : 4;
            else if (Action == 3) Action = 2;
            else Action = 3;
            FrameCounter = 0;
        }
        // Taken from the current tick rather than advanced by 100, so a long pause is not followed
        // by a burst of catch-up frames.
        LastStepTime = now;
    }
    if (MainRole() != nullptr && UiSurface() != nullptr) {
        std::array<uint16_t, 3> colours{};
        MainRole()->DrawRolePreview(580, 310, this, Body, Action, 4, FrameCounter, colours, *UiSurface(), TRect{0, 0, 0, 0}, 0,
                                  false);
    }
    if (PictureDB() != nullptr && UiSurface() != nullptr) {
        // Female codes are shifted to count from 1 as the male ones do: 128 becomes 1 and 130
        // becomes 3.
        const int32_t portrait = Face < 128 ? PictureDB()->GetPortraitIndex(0, 0, Face)
                                            : PictureDB()->GetPortraitIndex(1, 0, Face - 127);
        DrawMenuPicture(portrait, Left + 315, Top + 198, true);
    }
    DrawSizedText(0, Left + 159, Top + 158, 0, 0x0841, 0, 20, 15, Padded(BirthMonth()), true);
    DrawSizedText(0, Left + 278, Top + 158, 0, 0x0841, 0, 20, 15, Padded(BirthDay()), true);
    // Uses the same 34-pixel step as the attribute buttons in the constructor; change both
    // together or the values drift from their rows.
    for (size_t i = 0; i < ValueTexts.size(); ++i)
        DrawSizedText(0, Left + 188, Top + 190 + 34 * static_cast<int32_t>(i), 0, 0x0841, 0, 48, 20, ValueTexts[i], true);
    DrawSizedText(0, Left + 196, Top + 428, 0, 0x0841, 0, 48, 20, FreePointsText, true);
}

void Tqo_NewRoleForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Returns before the base class draws, so the fields and buttons stay off the screen while the
    // map is up.
    if (Intro) {
        handler.SetHovered(this);  // the whole screen is the map
        return;
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// Any click ends the map, even one outside the places; StartMap then keeps the value it had.
void Tqo_NewRoleForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (!Intro) return;
    Intro = false;
    const int32_t spot = PlaceAt(x, y);
    if (spot >= 0) {
        StartMap = kPlaces[static_cast<size_t>(spot)].map;
        // GetCursor asks for cursor 4 over a place, so the plain one is put back as the map
        // closes.
        if (GameCursor()) GameCursor()->SetCursor(0);
    }
}

}  // namespace qc
