#include "ui/qo_form.h"

#include <cmath>

#include "base/errors.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_label.h"
#include "ui/qo_scroll.h"

namespace qc {

namespace {

// Layout-stream kinds of the children a window writes and reads.
constexpr int32_t kKindLabel = 1;
constexpr int32_t kKindEditor = 2;
// The smallest element record: 9 int32, 3 uint16, the caption length and the hint flag.
constexpr std::size_t kMinRecordBytes = 9 * 4 + 3 * 2 + 4 + 1;

const char* const kFrameSetA[8] = {"brd001", "brd003", "brd005", "brd007", "brd002", "brd004", "brd006", "brd008"};
const char* const kFrameSetB[9] = {"brd201", "brd202", "brd203", "brd204", "brd205",
                                   "brd206", "brd207", "brd208", "brd211"};
const char* const kFrameSetC[9] = {"brd301", "brd302", "brd304", "brd303", "brd305",
                                   "brd308", "brd307", "brd306", "brd309"};

}  // namespace

// ---- Tqo_Form ------------------------------------------------------------------------------------

Tqo_Form::Tqo_Form() : Tqo_GrBasic(nullptr) { LoadFrameSetA(); }

Tqo_Form::~Tqo_Form() {
    if (onDestroy_) onDestroy_();
}

void Tqo_Form::Draw(Tqo_MenuHandler& handler) {
    // Last child first, so the first child lies on top and wins the hover. By index with
    // a fresh bound: a child's draw may not remove children, but the walk stays safe.
    for (std::size_t i = Children.size(); i-- > 0;) {
        if (i >= Children.size()) continue;
        Children[i]->Draw(handler);
    }
}

void Tqo_Form::DrawWindow(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

TPoint Tqo_Form::GetClientOrigin() const {
    return TPoint{CheckedAdd(Left, BorderWidth), CheckedAdd(CheckedAdd(Top, BorderWidth), CaptionHeight)};
}

platform::Rect Tqo_Form::GetClientRect() const {
    return platform::Rect{CheckedAdd(Left, BorderWidth), CheckedAdd(CheckedAdd(Top, BorderWidth), CaptionHeight),
                          CheckedSub(CheckedAdd(Left, Width), BorderWidth),
                          CheckedSub(CheckedAdd(Top, Height), BorderWidth)};
}

void Tqo_Form::LoadFrameSetA() {
    // Slot 9 keeps its value in set A.
    for (int i = 0; i < 8; ++i) FramePictures[i] = MenuPictureIndex(kFrameSetA[i]);
}

void Tqo_Form::LoadFrameSetB() {
    for (int i = 0; i < 9; ++i) FramePictures[i] = MenuPictureIndex(kFrameSetB[i]);
}

void Tqo_Form::LoadFrameSetC() {
    for (int i = 0; i < 9; ++i) FramePictures[i] = MenuPictureIndex(kFrameSetC[i]);
}

void Tqo_Form::SaveToStream(ByteString& out) const {
    Tqo_GrBasic::SaveToStream(out);
    // Only labels and editors have a kind; other children are not written, and the
    // count says how many records follow.
    std::vector<std::pair<int32_t, const Tqo_GrBasic*>> written;
    for (const Tqo_GrBasic* c : Children) {
        if (dynamic_cast<const Tqo_Label*>(c) != nullptr)
            written.emplace_back(kKindLabel, c);
        else if (dynamic_cast<const Tqo_Editor*>(c) != nullptr)
            written.emplace_back(kKindEditor, c);
    }
    WriteInt32(out, Narrow<int32_t>(written.size()));
    for (const auto& [kind, c] : written) {
        WriteInt32(out, kind);
        c->SaveToStream(out);
    }
}

void Tqo_Form::LoadFromStream(TLayoutReader& in) {
    Tqo_GrBasic::LoadFromStream(in);
    const int32_t n = in.ReadInt32();
    // Every child needs a kind and a record: a count the stream cannot hold is refused
    // before anything is created.
    if (n < 0 || static_cast<uint64_t>(n) * (4 + kMinRecordBytes) > in.Remaining()) throw ReadError();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t kind = in.ReadInt32();
        Tqo_GrBasic* child = nullptr;
        if (kind == kKindLabel)
            child = new Tqo_Label(this);
        else if (kind == kKindEditor)
            child = new Tqo_Editor(this);
        else
            throw ReadError();  // only labels and editors are ever written
        child->LoadFromStream(in);  // owned by the window already, also when this raises
    }
}

// ---- Tqo_PopForm ---------------------------------------------------------------------------------

void Tqo_PopForm::Popup(int32_t x, int32_t y) {
    if (x != 0 && y != 0) {
        SetLeft(x);
        SetTop(y);
    }
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(this);
}

// ---- TMav_PopForm --------------------------------------------------------------------------------

void TMav_PopForm::BuildScrollButtons() {
    FirstShownRow = 0;
    ShownRows = 0;
    TopRow = 0;
    TrackPicture = MenuPictureIndex("ash011");

    UpButton = new Tqo_Button(this);
    UpButton->SetBounds(CheckedSub(Width, 18), 4, 15, 15);
    UpButton->Picture = MenuPictureIndex("npg001");
    UpButton->OnClick = [this] { ScrollUp(); };

    DownButton = new Tqo_Button(this);
    DownButton->SetBounds(CheckedSub(Width, 18), CheckedSub(Height, 19), 15, 15);
    DownButton->Picture = MenuPictureIndex("npg002");
    DownButton->OnClick = [this] { ScrollDown(); };

    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(CheckedSub(Width, 15), 20, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    Thumb->SetMinPos(20);
    Thumb->SetMaxPos(CheckedSub(Height, 31));
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { SyncThumb(); };

    // Round half to even (the default rounding mode).
    const double rows = std::nearbyint(static_cast<double>(Height) / 20.0) - 2;
    if (rows < 0 || rows > 255) throw RangeError();
    RowsPerPage = static_cast<uint8_t>(rows);
    Tag = 0;
}

void TMav_PopForm::Popup(int32_t x, int32_t y) {
    if (x != 0 && y != 0) {
        SetLeft(x);
        SetTop(y);
    }
    if (MenuHandler() != nullptr) MenuHandler()->SetPopForm(this);
}

void TMav_PopForm::SetRowCount(int32_t n) {
    TopRow = 0;
    RowCount = n;
    ShownRows = std::min<int32_t>(n, RowsPerPage);
}

void TMav_PopForm::ScrollUp() {
    if (TopRow >= 1) {
        --TopRow;
        SyncThumb();
    }
}

void TMav_PopForm::ScrollDown() {
    if (int64_t{TopRow} < int64_t{RowCount} - RowsPerPage) {
        ++TopRow;
        SyncThumb();
    }
}

void TMav_PopForm::ThumbMoved() {
    if (Thumb == nullptr || RowsPerPage >= RowCount) return;
    const int64_t range = int64_t{Thumb->MaxPos} - Thumb->MinPos;
    // A thumb without travel leaves the list where it is instead of dividing by zero.
    if (range == 0) return;
    TopRow = Narrow<int32_t>((int64_t{RowCount} - RowsPerPage) * (int64_t{Thumb->Top} - Thumb->MinPos) / range);
}

void TMav_PopForm::SyncThumb() {
    if (Thumb == nullptr) return;
    if (RowsPerPage >= RowCount) {
        Thumb->SetTop(Thumb->MinPos);
        return;
    }
    const int64_t top = int64_t{Thumb->MinPos} +
                        (int64_t{Thumb->MaxPos} - Thumb->MinPos) * TopRow / (int64_t{RowCount} - RowsPerPage);
    Thumb->SetTop(Narrow<int32_t>(top));
}

}  // namespace qc
