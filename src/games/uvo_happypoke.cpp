/*
 * Keeps at most one board in the HappyPoke slot and drives it from the server's messages and the
 * player's clicks. ShowBoard fills the slot and opens the window. A click then passes through
 * MouseDown, a confirmation question and PokeAnswered, which queues the poke and locks further
 * pokes until PokeResult arrives. Squares are marked from UpdateBoard and PokeResult, not from the
 * click itself, so the board shows what the server reported. BoardId ties those messages to the
 * board on screen.
 */
#include "games/uvo_happypoke.h"

#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "games/casino/casino_common.h"
#include "net/qo_comm.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "engine/texts/game_texts.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct GamesUvoHappypokeInstances {
    TUvo_HappyPoke* HappyPoke = nullptr;
};

// Returns a reference to the slot, so ShowBoard can fill it and Close can empty it through the
// same call.
TUvo_HappyPoke*& HappyPoke() { return Instance<GamesUvoHappypokeInstances>().HappyPoke; }

namespace {

void PokeNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// With no connection object the bytes are dropped silently; no caller learns of it.
void PokeQueue(const ByteString& bytes) {
    if (Commute() != nullptr) Commute()->QueueMessage(bytes);
}

}  // namespace

TUvo_HappyPoke::TUvo_HappyPoke() {
    SetBounds(120, 10, 680, 520);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("HaPoke1");
    // The label and mark pictures have a simplified Chinese variant with an "s" at the end of the
    // name; the background picture is shared.
    const bool simplified = IsSimplifiedChinese(false);
    LabelPicture = MenuPictureIndex(simplified ? "HaPoke2s" : "HaPoke2");
    MarkPicture = MenuPictureIndex(simplified ? "HaPoke6s" : "HaPoke6");
    CasinoButton(this, "cls002", 640, 12, 16, 16, [this] { Close(); });
}

// The slot is cleared only if it still points here, so destroying one board can't drop another
// that has taken its place.
TUvo_HappyPoke::~TUvo_HappyPoke() {
    if (HappyPoke() == this) HappyPoke() = nullptr;
}

// Works in screen coordinates. Squares are 54 by 38 with gaps of 11 and 2 between them, and a
// point in a gap hits nothing. Point (210, 140) gives column 2 (205 to 258) and row 2 (136 to
// 173), while x = 200 falls between columns 1 and 2. On false, column and row keep their old
// values.
bool TUvo_HappyPoke::SquareAt(int32_t x, int32_t y, int32_t& column, int32_t& row) {
    for (int32_t c = 1; c <= 10; ++c) {
        const int32_t left = 140 + 65 * (c - 1);
        if (x < left || x >= left + 54) continue;
        for (int32_t r = 1; r <= 10; ++r) {
            const int32_t top = 96 + 40 * (r - 1);
            if (y < top || y >= top + 38) continue;
            column = c;
            row = r;
            return true;
        }
    }
    return false;
}

// Positions off the board count as not poked, which also keeps the index in range. Column 3, row 4
// reads index 2 * 10 + 3 = 23.
bool TUvo_HappyPoke::Poked(int32_t column, int32_t row) const {
    if (column < 1 || column > 10 || row < 1 || row > 10) return false;
    return Squares[static_cast<std::size_t>((column - 1) * 10 + row - 1)] == 1;
}

void TUvo_HappyPoke::Open() { OpenCasinoWindow(*this); }

void TUvo_HappyPoke::Close() {
    PokeQueue(ByteString{'\x31', '\x47'});
    // Only the board's own modality ends here (another window may hold it).
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    TUvo_HappyPoke*& slot = HappyPoke();
    if (slot != this) return;
    // A form the menu handler doesn't know is deleted at once. The slot is emptied first, and
    // nothing may touch a member after the delete.
    if (MenuHandler() != nullptr && !MenuHandler()->IsRegistered(this)) {
        slot = nullptr;
        delete this;
        return;
    }
    CloseAndFreeLater(slot);
}

void TUvo_HappyPoke::MouseDown(uint32_t, int32_t x, int32_t y) {
    int32_t c = 0, r = 0;
    // SquareAt has to run before Poked because it fills c and r. PokingAllowed is 0 while a sent
    // poke waits for its result.
    if (PokingAllowed == 0 || !SquareAt(x, y, c, r) || Poked(c, r)) return;
    ChosenColumn = static_cast<uint8_t>(c);
    ChosenRow = static_cast<uint8_t>(r);
    // Hidden before the question is put: PokeAnswered shows the board again, so hiding it
    // afterwards could undo an answer that had already come.
    SetVisible(false);
    // The answer may come after the board has closed: it then finds no board. Without a
    // question dialog the board shows again at once.
    const bool asked = Context().Questions().AskOkCancel(0, "「戳戳乐」确定使用,游戏点数消费这一格？", [](bool ok, int32_t) {
        if (HappyPoke() != nullptr) HappyPoke()->PokeAnswered(ok);
    });
    if (!asked) SetVisible(true);
}

void TUvo_HappyPoke::PokeAnswered(bool ok) {
    SetVisible(true);
    if (!ok) return;
    // Ten bytes: the two code bytes, BoardWord and BoardId with the low byte first, then column
    // and row. A BoardWord of 0x0102 goes out as 02 01.
    ByteString msg{'\x31', '\x46'};
    msg.push_back(static_cast<char>(BoardWord & 0xFF));
    msg.push_back(static_cast<char>(BoardWord >> 8));
    for (int32_t i = 0; i < 4; ++i) msg.push_back(static_cast<char>((BoardId >> (8 * i)) & 0xFF));
    msg.push_back(static_cast<char>(ChosenColumn));
    msg.push_back(static_cast<char>(ChosenRow));
    PokeQueue(msg);
    PokingAllowed = 0;
}

void TUvo_HappyPoke::ShowBoard(PayloadReader& r) {
    const uint16_t word = r.UInt16();
    const uint32_t id = r.UInt32();
    std::array<uint8_t, 100> squares{};
    // The record is read into locals first, so the window is created or changed only after all 100
    // squares have been taken from the reader.
    for (uint8_t& s : squares) s = r.Byte();
    if (HappyPoke() == nullptr) {
        HappyPoke() = new TUvo_HappyPoke();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(HappyPoke());
    }
    TUvo_HappyPoke& w = *HappyPoke();
    w.Squares = squares;
    w.BoardWord = word;
    w.BoardId = id;
    w.Open();
}

void TUvo_HappyPoke::UpdateBoard(PayloadReader& r) {
    r.UInt16();  // not used
    const uint32_t id = r.UInt32();
    const uint8_t column = r.Byte(), row = r.Byte();
    r.Byte();  // not used
    const uint8_t left = r.Byte(), right = r.Byte();
    TUvo_HappyPoke* w = HappyPoke();
    // News about a board other than the one shown is ignored here, whereas PokeResult closes the
    // window in that case.
    if (w == nullptr || w->BoardId != id) return;
    if (column >= 1 && column <= 10 && row >= 1 && row <= 10) w->Squares[(column - 1) * 10u + row - 1] = 1;
    w->LeftCounter = left;
    w->RightCounter = right;
}

void TUvo_HappyPoke::PokeResult(PayloadReader& r) {
    r.UInt16();  // not used
    const uint32_t id = r.UInt32();
    const uint8_t column = r.Byte(), row = r.Byte(), result = r.Byte();
    const uint16_t item = r.UInt16();
    const uint8_t count = r.Byte();
    TUvo_HappyPoke* w = HappyPoke();
    if (w == nullptr) return;
    if (w->BoardId != id) return w->Close();
    if (result >= 2 && result <= 4) {
        // A square off the board marks nothing; the note still tells the result.
        if (column >= 1 && column <= 10 && row >= 1 && row <= 10) w->Squares[(column - 1) * 10u + row - 1] = 1;
        PokeNote(ByteString(LotteryResultNotes[result - 1]));
    } else if (result == 5) {
        PokeNote("点数不足");
    }
    // Any result for this board lifts the lock set by PokeAnswered, including results that mark no
    // square, so the player can try again.
    w->PokingAllowed = 1;
    if (item > 0) PokeNote("获得 " + CasinoItemName(item) + "*" + std::to_string(count));
}

void TUvo_HappyPoke::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(LabelPicture, Left + 14, Top + 24, platform::Rect{200, 0, 400, 50}, true);
    DrawMenuPictureRect(LabelPicture, Left + 344, Top + 24, platform::Rect{400, 0, 560, 50}, true);
    CasinoText(true, Left + 200, Top + 39, 12, 100, 0xFFFF, 0, std::to_string(LeftCounter));
    CasinoText(true, Left + 510, Top + 39, 12, 100, 0xF800, 0, std::to_string(RightCounter));
    // Marks use the same fixed screen origin and steps as SquareAt, not Left and Top. Change both
    // together, or clicks and marks will drift apart.
    for (int32_t c = 1; c <= 10; ++c)
        for (int32_t r = 1; r <= 10; ++r)
            if (Poked(c, r)) DrawMenuPicture(MarkPicture, 140 + 65 * (c - 1), 96 + 40 * (r - 1), true);
    // Modality is claimed on each paint while visible. Draw returns early for a hidden board, so
    // the board doesn't claim it while its question is being asked.
    if (MenuHandler() != nullptr && Visible) MenuHandler()->SetModal(true, this);
}

void TUvo_HappyPoke::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void CloseHappyPokeIfOpen() {
    if (HappyPoke() != nullptr) HappyPoke()->Close();
}

}  // namespace qc
