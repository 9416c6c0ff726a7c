/*
 * Lists the five defences with their totals and the numbers left, from two sources that arrive
 * separately. Opening the window counts the placed defences in the stored layout; SetRemaining
 * later reads the depot amounts, adds the two and rebuilds the text lines, so CountPlaced has to
 * run first. Paint draws the ten lines of the current page.
 */
#include "features/sea/hoj_inquiredepot.h"

#include <string>

#include "engine/texts/game_texts.h"
#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_label.h"
#include "windows/qo_closebutton.h"

namespace qc {
namespace {

struct InquireDepotInstances {
    THoj_InquireDepotForm* window = nullptr;
};

struct DepotLine {
    const char* name;
    uint8_t kind;
    uint16_t itemId;
};
// The five defences in the order of the constant fortress building names.
static_assert(decltype(FortressBuildNames)::size() == 5);
// The row index is shared by Placed, Remaining, Total and Lines; kind is matched against the
// layout's elements and itemId against the depot records.
const std::array<DepotLine, 5> kDepotLines{{{FortressBuildNames.items[0].data(), 30, 49053},
                                            {FortressBuildNames.items[1].data(), 40, 49054},
                                            {FortressBuildNames.items[2].data(), 20, 49055},
                                            {FortressBuildNames.items[3].data(), 50, 49056},
                                            {FortressBuildNames.items[4].data(), 60, 49057}}};

// Pads with spaces on the right. Text already at the width or longer is returned whole, which
// pushes the following columns along.
ByteString DepotPadded(ByteString s, size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

}  // namespace

THoj_InquireDepotForm*& InquireDepotForm() { return Instance<InquireDepotInstances>().window; }

void OpenInquireDepotForm(const ByteString& layout) {
    // A window that is already open keeps its counts, and the new layout is ignored.
    if (InquireDepotForm()) return;
    Context().Adopt(InquireDepotForm(), new THoj_InquireDepotForm());
    InquireDepotForm()->BindGlobal(InquireDepotForm());
    if (MenuHandler()) MenuHandler()->AddForm(InquireDepotForm());
    InquireDepotForm()->CountPlaced(layout);
}

THoj_InquireDepotForm::THoj_InquireDepotForm() {
    // No size of its own: only its buttons take the mouse.
    SetBounds(101, 45, 0, 0);
    Picture = MenuPictureIndex("alf001");
    Enabled = true;
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(559, 25, 17, 17);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { Close(); };
    // Each page button jumps straight to its page: the upper one to 0, the lower one to 1.
    auto page = [this](int32_t y, const char* picture, int32_t to) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(516, y, 17, 20);
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = [this, to] { Page = to; };
        return b;
    };
    for (Tqo_Button* b : {static_cast<Tqo_Button*>(close), page(85, "Scr001", 0), page(307, "Scr002", 1)})
        b->Visible = b->Enabled = true;
    auto* heading = new Tqo_Label(this);
    heading->SetBounds(130, 88, 320, 18);
    heading->SetFontColor(0xFFE0);
    heading->SetBackColor(0);
    heading->SetCaption("物品名称        全部数量       剩余数量");
    heading->Visible = true;
    for (size_t i = 0; i < kDepotLines.size(); ++i) Lines[i] = kDepotLines[i].name;
    SetVisible(false);
}

void THoj_InquireDepotForm::CountPlaced(const ByteString& layout) {
    Placed = {};
    if (layout.size() < 2) return;
    ByteReader r(layout);
    const int32_t count = r.UInt16();
    // The size test stops after the last whole element whatever the count says: with count 3 and
    // 20 bytes, the elements ending at 11 and 20 are counted and the third, which would end at 29,
    // is not.
    for (int32_t i = 0; i < count && size_t(2 + 9 * (i + 1)) <= layout.size(); ++i) {
        const uint8_t kind = r.Byte();
        r.Skip(8);
        for (size_t k = 0; k < kDepotLines.size(); ++k)
            if (kDepotLines[k].kind == kind) ++Placed[k];
    }
}

void THoj_InquireDepotForm::SetRemaining(const ByteString& payload) {
    ByteReader r(payload);
    // Trailing bytes short of a full record are skipped. A repeated id keeps its last amount, and
    // an id not listed keeps the amount it had before.
    for (size_t at = 0; at + 7 <= payload.size(); at += 7) {
        const uint16_t id = r.UInt16();
        r.Skip(3);
        const uint16_t amount = r.UInt16();
        for (size_t k = 0; k < kDepotLines.size(); ++k)
            if (kDepotLines[k].itemId == id) Remaining[k] = amount;
    }
    for (size_t k = 0; k < kDepotLines.size(); ++k) {
        // 3 placed and 2 left give a total of 5 and a line of the name, 5 and 2 in padded columns;
        // with a total of 0 the line stays the bare name.
        Total[k] = static_cast<uint16_t>(Placed[k] + Remaining[k]);
        Lines[k] = kDepotLines[k].name;
        if (Total[k] == 0) continue;
        Lines[k] = DepotPadded(Lines[k], 20) + DepotPadded(std::to_string(Total[k]), 14) +
                   DepotPadded(std::to_string(Remaining[k]), 14);
    }
}

void THoj_InquireDepotForm::Show() {
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) MenuHandler()->SetFormVisible(this, true);
    else SetVisible(true);
}

void THoj_InquireDepotForm::Close() {
    // The modal state is released before the window is given up, so the handler does not go on
    // naming it as its modal window.
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, nullptr);
    if (InquireDepotForm() == this) CloseAndFreeLater(InquireDepotForm());
}

void THoj_InquireDepotForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t k = 0; k < 10; ++k) {
        // Lines holds 20 entries, so Page must stay 0 or 1. Empty entries leave their row blank.
        const ByteString& line = Lines[size_t(Page * 10 + k)];
        if (!line.empty()) DrawSizedText(0, Left + 130, Top + 110 + 22 * k, 0, 0xFFFF, 0, 320, 20, line, true);
    }
}

}  // namespace qc
