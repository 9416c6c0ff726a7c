/*
 * Runs the lobby window of the table games, from the server's table list to the start of a game.
 * HandleTableGameMessage creates the window on the first list and passes later messages to it.
 * They update Tables, the full records, and Slots, the eight tables of the shown page, from which
 * the seats are painted. OwnTable is the table clicked or sat at, JoinedTable the one StartGame
 * accepts; Idle, Joinable and CanStart decide which clicks work. Most clicks only send a request,
 * and the state follows with the answer. The window goes away through Dispose when it is closed or
 * a game starts.
 */
#include "features/sects/mav_casino.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "net/out_code_152.h"
#include "features/sects/mav_casinomenu.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"
#include "core/services/small_game_service.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_scroll.h"
#include "windows/mav_drillwugon.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_playermanager.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSectsMavCasinoInstances {
    TMav_Casino* Casino = nullptr;
};

TMav_Casino*& Casino() { return Instance<FeaturesSectsMavCasinoInstances>().Casino; }

namespace {

// What the lobby needs to know of a game kind: title, seats per table, number of tables, and the
// number under which the scene starts the game.
struct KindInfo {
    const char* title;
    uint8_t seats, tables;
    int32_t miniGame;
};
// The place in this table is the game kind less one, and that kind is sent to the server, so the
// order is fixed. Kind 3 is the third entry: four seats, 40 tables, mini game 38.
constexpr KindInfo kKinds[] = {{"围棋", 2, 16, 36},     {"象棋", 2, 16, 37},     {"麻将", 4, 40, 38},
                               {"五子棋", 2, 16, 39},   {"象棋麻将", 4, 40, 55}, {"步步高升", 4, 40, 56}};

// Null for a kind outside 1 to 6, so callers test the result or fall back to a default.
const KindInfo* Kind(uint8_t k) { return k >= 1 && k <= 6 ? &kKinds[k - 1] : nullptr; }

// Stake labels exist only for kinds 5 and 6 and levels 1 to 4; anything else gives an empty text.
// Kind 5, chip 1, level 2 gives the second entry of TableStakeLabelsHigh.
const char* LobbyStakeText(uint8_t kind, uint8_t chip, uint8_t level) {
    static const auto k5c1 = TextPointers(TableStakeLabelsHigh);
    static const auto k5 = TextPointers(TableStakeLabelsLow);
    static const auto k6c1 = TextPointers(CardStakeLabelsHigh);
    static const auto k6 = TextPointers(CardStakeLabelsLow);
    if (level < 1 || level > 4 || (kind != 5 && kind != 6)) return "";
    if (kind == 5) return (chip == 1 ? k5c1 : k5)[level - 1];
    return (chip == 1 ? k6c1 : k6)[level - 1];
}

// Id 0 marks an empty seat, so it is turned down before the lookup, and `name` is then left
// untouched.
bool DirectoryName(int32_t id, ByteString& name) { return id > 0 && Context().World().PlayerName(id, name); }

// Gives 0 for a player who is not in the player manager; Paint draws no figure for that code.
uint8_t DirectoryFigure(int32_t id) {
    if (!PlayerManager()) return 0;
    const Tqo_Player* p = PlayerManager()->GetPlayer(PlayerManager()->IndexOfId(id));
    return p ? TMav_Casino::FigureCode(p->BaseFigure) : 0;
}

void SendMisc(uint8_t sub, const ByteString& payload) {
    if (MsgSender()) SendMiscRequest(*MsgSender(), sub, payload);
}

// Makes the password exactly six bytes, cutting a longer one and filling a shorter one with
// blanks: "abc" is sent with three blanks after it.
ByteString PaddedPassword(const ByteString& text) {
    ByteString p = text.substr(0, 6);
    p.resize(6, ' ');
    return p;
}

Tqo_Button* LobbyButton(Tqo_GrBasic* owner, int32_t x, int32_t y, int32_t w, int32_t h, int32_t picture,
                        std::function<void()> onClick) {
    auto* b = new Tqo_Button(owner);
    b->SetBounds(x, y, w, h);
    b->Picture = picture;
    b->OnClick = std::move(onClick);
    return b;
}

// Top of the first player row relative to the window. Drawing and hit test both use it, with 20
// pixels from row to row.
constexpr int32_t kLobbyRowTop = 335;
// The player list thumb's travel, relative to the window.
constexpr int32_t kThumbTop = 335, kThumbBottom = 418;

}  // namespace

TMav_Casino::TMav_Casino() {
    SetBounds(263, 0, 538, 507);
    Picture = MenuPictureIndex("amuse01");
    TableTwoPic = MenuPictureIndex("amuse02");
    TableFourPic = MenuPictureIndex("amuse03");
    TablePic = TableTwoPic;
    HoverPic = MenuPictureIndex("amuse11");
    OwnTableMarkPic = MenuPictureIndex("amuse23");
    InfoPanelPic = MenuPictureIndex("add013");
    JoinPic = MenuPictureIndex("amuse04");
    JoinLitPic = MenuPictureIndex("amuse05");
    const bool simplified = IsSimplifiedChinese(false);
    StartPic = MenuPictureIndex(simplified ? "amuse09" : "amuse07");
    StartLitPic = MenuPictureIndex(simplified ? "amuse10" : "amuse08");
    ScrollTrackPic = MenuPictureIndex("cwugon21");
    ThumbPic = MenuPictureIndex("cwugon24");
    static const char* const kFigures[] = {"amuse17", "amuse18", "amuse19", "amuse20"};
    // FigurePics is filled from index 1 because Paint indexes it directly with figure codes 1 to
    // 4. The special pictures start at 0, since Paint takes 128 off their codes.
    for (size_t i = 0; i < 4; ++i) FigurePics[i + 1] = MenuPictureIndex(kFigures[i]);
    static const char* const kSpecial[] = {"amuse12", "amuse13", "amuse14", "amuse15", "amuse16"};
    for (size_t i = 0; i < 5; ++i) SpecialFigurePics[i] = MenuPictureIndex(kSpecial[i]);
    // Seat corners relative to the window, for two rows of four tables, 117 pixels apart across
    // and 136 down. Slot 6 is the second table of the lower row, so its seat 1 lies at 50 + 117 =
    // 167, 79 + 136 = 215.
    for (int32_t s = 1; s <= 8; ++s) {
        const int32_t c = (s - 1) % 4;
        const int16_t dy = s <= 4 ? 0 : 136;
        auto& seats = SeatPositions[static_cast<size_t>(s)];
        seats[1] = {static_cast<int16_t>(50 + 117 * c), static_cast<int16_t>(79 + dy)};
        seats[2] = {static_cast<int16_t>(111 + 117 * c), static_cast<int16_t>(98 + dy)};
        seats[3] = {static_cast<int16_t>(92 + 117 * c), static_cast<int16_t>(65 + dy)};
        seats[4] = {static_cast<int16_t>(67 + 117 * c), static_cast<int16_t>(112 + dy)};
    }
    PrevPageButton = LobbyButton(this, 495, 109, 21, 31, MenuPictureIndex("cwugon8"), [this] { PreviousPage(); });
    NextPageButton = LobbyButton(this, 495, 186, 21, 31, MenuPictureIndex("cwugon9"), [this] { NextPage(); });
    JoinButton = LobbyButton(this, 54, 428, 48, 20, JoinPic, [this] { Join(); });
    LeaveButton = LobbyButton(this, 122, 428, 48, 20, MenuPictureIndex("amuse06"), [this] { Leave(); });
    StartButton = LobbyButton(this, 190, 428, 48, 20, StartPic, [this] { Start(); });
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(479, 20, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CloseForm(); };
    LobbyButton(this, 475, 317, 15, 15, MenuPictureIndex("cwugon22"), [this] {
        if (PlayerTopRow > 0) --PlayerTopRow;
        PlacePlayerThumb();
    });
    LobbyButton(this, 475, 434, 15, 15, MenuPictureIndex("cwugon23"), [this] {
        // Stops when the last row is in view: with 10 players and 6 rows shown, the top row goes
        // no further than 4.
        if (PlayerTopRow + PlayerRowsShown < PlayerRowCount) ++PlayerTopRow;
        PlacePlayerThumb();
    });
    PlayerThumb = new Tqo_ScrollButton(this);
    PlayerThumb->Orientation = 1;
    PlayerThumb->SetBounds(476, kThumbTop, 13, 13);
    PlayerThumb->Picture = ThumbPic;
    PlayerThumb->SetMinPos(kThumbTop);
    PlayerThumb->SetMaxPos(kThumbBottom);
    // Turns the thumb's place into a top row, the reverse of PlacePlayerThumb. With 10 players, 6
    // shown and the thumb 41 pixels down its 83 pixel travel, 4 * 41 / 83 gives row 1.
    PlayerThumb->OnMove = [this] {
        if (PlayerRowsShown >= PlayerRowCount) return;
        PlayerTopRow = (PlayerRowCount - PlayerRowsShown) * (PlayerThumb->Top - kThumbTop) / (kThumbBottom - kThumbTop);
    };
    // Dragging leaves the thumb between rows; on release it jumps to the place of the row it
    // chose. Row 1 of the example above is 335 + 83 / 4 = 355.
    PlayerThumb->OnRelease = [this] { PlacePlayerThumb(); };
}

// Puts the thumb where the top row belongs. A list that fits is handled first, since the
// difference in the other branch would then be zero and the division would fail.
void TMav_Casino::PlacePlayerThumb() {
    if (PlayerThumb == nullptr) return;
    PlayerThumb->Top = PlayerRowsShown >= PlayerRowCount
                           ? kThumbTop
                           : kThumbTop + (kThumbBottom - kThumbTop) * PlayerTopRow / (PlayerRowCount - PlayerRowsShown);
}

ByteString TMav_Casino::StakeLevelText(uint8_t kind, uint8_t chipKind, uint8_t level) {
    return LobbyStakeText(kind, chipKind, level);
}

// Seat 1 is the owner's seat. The test for a zero own id keeps an empty seat 1 from passing as the
// player's own table.
bool TMav_Casino::OwnsTable(int32_t n) const {
    return n >= 1 && n <= kTables && OwnId() != 0 && Tables[static_cast<size_t>(n)].SeatIds[1] == OwnId();
}

int32_t TMav_Casino::OwnId() const { return Context().OwnCharacter().OwnId(); }

int32_t TMav_Casino::MiniGameKind(uint8_t kind) { return Kind(kind) ? Kind(kind)->miniGame : 0; }

// Folds two ranges of figure codes down by 10, 11 to 18 and 138 to 145, and leaves the rest alone:
// 12 becomes 2, 140 becomes 130.
uint8_t TMav_Casino::FigureCode(uint8_t f) {
    return (f >= 11 && f <= 18) || (f >= 138 && f <= 145) ? static_cast<uint8_t>(f - 10) : f;
}

// Must run before the first LoadTables, because GameKind decides how the table records are read.
// An unknown kind gets an empty title and 16 tables.
void TMav_Casino::Open() {
    // The command panel keeps the chooser's choice until this first table list takes it.
    GameKind = Context().Windows().TakePendingGameKind();
    const KindInfo* k = Kind(GameKind);
    Title = k ? k->title : "";
    TableCount = k && k->tables == 40 ? 40 : 16;
    TablePic = TableCount == 40 ? TableFourPic : TableTwoPic;
    ResetPlayerList();
    if (MenuHandler()) MenuHandler()->SetFocus(this);
    if (!Visible) SetVisible(true);
}

// Kind 3 has no stake. For the others the text is filled up to 22 bytes, so the description after
// it starts in the same column: an amount of 500 is followed by 19 blanks.
ByteString TMav_Casino::StakePrefix(int32_t chipAmount, uint8_t level) const {
    if (GameKind == 3) return {};
    ByteString s = GameKind == 5 || GameKind == 6 ? ByteString(LobbyStakeText(GameKind, ChipKind, level)) : std::to_string(chipAmount);
    if (s.size() < 22) s.append(22 - s.size(), ' ');
    return s;
}

// The kind-dependent chip bytes, the description and (apply) the table's text.
void TMav_Casino::ParseTableBody(PayloadReader& r, int32_t n, bool apply) {
    int32_t amount = 0;
    uint8_t level = 0;
    // The body's layout depends on the kind: 1, 2 and 4 carry a chip byte and an amount, 5 and 6 a
    // chip byte and a level, 3 neither. ChipKind belongs to the window, so the last record read
    // sets it for the whole lobby.
    if (GameKind == 1 || GameKind == 2 || GameKind == 4) {
        ChipKind = r.Byte();
        amount = r.Int32();
    } else if (GameKind == 5 || GameKind == 6) {
        ChipKind = r.Byte();
        level = r.Byte();
    }
    const ByteString description = r.ShortString();
    // Only here, after the reads, may a record be dropped; otherwise the reader would not stand at
    // the seat ids that follow.
    if (!apply) return;
    CasinoTable& t = Tables[static_cast<size_t>(n)];
    // The 100 byte limit covers the stake prefix and the description together.
    t.Text = (StakePrefix(amount, level) + description).substr(0, 100);
    t.SeatCount = Kind(GameKind) ? Kind(GameKind)->seats : 2;
    t.ChipKind = ChipKind;
}

// Reads table records until the data ends. Each holds number, state, move time, the kind's body
// and two or four seat ids, so a wrong seat count would shift every record after the first.
void TMav_Casino::LoadTables(PayloadReader& r) {
    const size_t seats = Kind(GameKind) && Kind(GameKind)->seats == 4 ? 4 : 2;
    while (!r.AtEnd()) {
        const uint8_t n = r.Byte();
        if (n == 0) return;  // the records before stay; the page is not refreshed
        const bool known = n <= kTables;
        CasinoTable scratch;
        CasinoTable& t = known ? Tables[n] : scratch;
        t.State = r.Byte();
        t.MoveTime = r.Byte();
        // A number above 96 is read through and dropped (the sound form of skipping it).
        ParseTableBody(r, known ? n : 0, known);
        for (size_t s = 1; s <= seats; ++s) {
            const int32_t id = r.Int32();
            // A negative id means the data cannot be trusted, so reading stops with an exception.
            // What was stored before it stays, and the page is not refreshed.
            if (id < 0) throw RangeError("negative seat id");
            t.SeatIds[s] = id;
        }
        ByteString owner;
        if (known && DirectoryName(t.SeatIds[1], owner)) t.OwnerName = owner;
    }
    // Slots are copies, so new table records show only after this.
    RefreshPage();
}

// Sets all the slot's values for one seat together. Id 0 fails the name lookup and takes the other
// branch, so this call also empties a seat.
void TMav_Casino::FillSlotSeat(CasinoSlot& slot, int32_t seat, int32_t id) {
    slot.Ids[static_cast<size_t>(seat)] = id;
    ByteString name;
    if (DirectoryName(id, name)) {
        slot.Names[static_cast<size_t>(seat)] = name;
        slot.Figures[static_cast<size_t>(seat)] = DirectoryFigure(id);
        // A random wait of 3000 to 5999 ticks before the first blink keeps the figures from
        // blinking in step.
        slot.Blinks[static_cast<size_t>(seat)] = {TickNow(), 0,
                                                  static_cast<uint16_t>(3000 + Context().Random().Next(3000))};
    } else {
        // A player the directory does not know takes the seat without a name or figure.
        slot.Names[static_cast<size_t>(seat)].clear();
        slot.Figures[static_cast<size_t>(seat)] = 0;
        slot.Blinks[static_cast<size_t>(seat)] = {};
    }
}

void TMav_Casino::UpdateTable(PayloadReader& r) {
    // This takes the game kind off the reader, so the table number comes next. A message for
    // another kind of lobby is ignored.
    if (!SameKind(r)) return;
    const uint8_t n = r.Byte();
    if (n < 1 || n > kTables) return;
    CasinoTable& t = Tables[n];
    t.State = r.Byte();
    t.MoveTime = r.Byte();
    ParseTableBody(r, n, true);
    const int32_t owner = r.Int32();
    if (owner < 0) throw RangeError("negative seat id");
    t.SeatIds[1] = owner;
    ByteString name;
    if (DirectoryName(owner, name)) t.OwnerName = name;
    // A table on another page changes only its record; RefreshPage copies it when that page is
    // loaded.
    if (OnPage(n)) {
        CasinoSlot& slot = Slots[static_cast<size_t>(SlotOf(n))];
        slot.State = t.State;
        slot.SeatCount = t.SeatCount;
        FillSlotSeat(slot, 1, owner);
    }
    // A table opened by the player becomes both OwnTable and JoinedTable. Without the second,
    // StartGame would ignore the start of his own game.
    if (owner != 0 && owner == OwnId()) SetOwnTable(n);
}

void TMav_Casino::SeatTaken(PayloadReader& r) {
    if (!SameKind(r)) return;
    const uint8_t n = r.Byte();
    const int32_t p = r.Int32();
    if (n < 1 || n > kTables || p < 0) return;
    CasinoTable& t = Tables[n];
    // The limit of 4 keeps the seat loops within the seats a table record and a slot have,
    // whatever SeatCount says.
    const int32_t seats = std::min<int32_t>(t.SeatCount, 4);
    // The search starts at seat 2, as seat 1 is the owner's. It gives 0 when the table is full.
    auto firstEmpty = [&] {
        for (int32_t s = 2; s <= seats; ++s)
            if (t.SeatIds[static_cast<size_t>(s)] == 0) return s;
        return 0;
    };
    auto seated = [&] {
        for (int32_t s = 2; s <= seats; ++s)
            if (t.SeatIds[static_cast<size_t>(s)] == p) return true;
        return false;
    };
    if (OnPage(n)) {
        // A player already seated here gives 0, so a repeated message does not seat him twice.
        const int32_t s = seated() ? 0 : firstEmpty();
        if (s > 0) {
            t.SeatIds[static_cast<size_t>(s)] = p;
            CasinoSlot& slot = Slots[static_cast<size_t>(SlotOf(n))];
            FillSlotSeat(slot, s, p);
            if (n == OwnTable) SeatNames[static_cast<size_t>(s)] = slot.Names[static_cast<size_t>(s)];
            // The player's own seat is confirmed: the table becomes his, and the join button stops
            // blinking.
            if (p == OwnId()) {
                Joinable = false;
                OwnTable = n;
                JoinButton->Picture = JoinPic;
            }
        }
    } else if (n == OwnTable) {
        const int32_t s = firstEmpty();
        if (s > 0) {
            t.SeatIds[static_cast<size_t>(s)] = p;
            ByteString name;
            if (DirectoryName(p, name)) SeatNames[static_cast<size_t>(s)] = name;
        }
    }
    // Only the owner may start, and only with every seat taken: a table for four needs three
    // players besides him.
    if (t.SeatIds[1] != 0 && t.SeatIds[1] == OwnId() && firstEmpty() == 0) CanStart = true;
}

void TMav_Casino::SeatLeft(PayloadReader& r) {
    if (!SameKind(r)) return;
    const uint8_t n = r.Byte();
    const int32_t p = r.Int32();
    if (n < 1 || n > kTables) return;
    CasinoTable& t = Tables[n];
    // Seat 1 is left out because an owner does not leave a seat, he closes the table, which
    // TableClosed handles.
    for (int32_t s = 2; s <= std::min<int32_t>(t.SeatCount, 4); ++s) {
        if (t.SeatIds[static_cast<size_t>(s)] != p) continue;
        t.SeatIds[static_cast<size_t>(s)] = 0;
        if (OnPage(n)) {
            CasinoSlot& slot = Slots[static_cast<size_t>(SlotOf(n))];
            slot.Ids[static_cast<size_t>(s)] = 0;
            slot.Names[static_cast<size_t>(s)].clear();
            slot.Figures[static_cast<size_t>(s)] = 0;
        }
        if (n == OwnTable) SeatNames[static_cast<size_t>(s)].clear();
        break;
    }
    // With a seat free again, the owner has to wait until SeatTaken finds the table full.
    if (t.SeatIds[1] != 0 && t.SeatIds[1] == OwnId()) {
        CanStart = false;
        StartButton->Picture = StartPic;
    }
    // The player himself has left, so no table is his, and clicks on tables work again.
    if (p != 0 && p == OwnId()) {
        OwnTable = 0;
        Idle = true;
    }
}

void TMav_Casino::StartGame(PayloadReader& r) {
    if (!SameKind(r)) return;
    const uint8_t n = r.Byte();
    // JoinedTable is 0 when no table was joined, so number 0 needs its own test. A start at
    // another table is not the player's concern.
    if (n == 0 || n != JoinedTable || n > kTables) return;
    const CasinoTable& t = Tables[n];
    SceneService::TableGameSetup setup;
    setup.table = n;
    // Seat order is kept, with the owner first. An empty seat would go along as id 0.
    for (int32_t s = 1; s <= std::min<int32_t>(t.SeatCount, 4); ++s) setup.seatIds.push_back(t.SeatIds[static_cast<size_t>(s)]);
    setup.moveTime = t.MoveTime;
    setup.chipKind = t.ChipKind;
    const int32_t kind = MiniGameKind(GameKind);
    if (Mav_DrillWugon() != nullptr) Mav_DrillWugon()->SetVisible(false);
    // The setup and the kind are copied before this point, because Dispose gives up the window and
    // its tables. Nothing after it may use a member.
    Dispose();
    Context().Scene().StartSmallGame(kind, setup);
}

void TMav_Casino::TableClosed(PayloadReader& r) {
    if (!SameKind(r)) return;
    const uint8_t n = r.Byte();
    if (n < 1 || n > kTables) return;
    CasinoTable& t = Tables[n];
    // The owner's name is needed here to take him off the player list, so this has to come before
    // the record is cleared.
    auto it = std::find(PlayerNames.begin(), PlayerNames.end(), t.OwnerName);
    if (!t.OwnerName.empty() && it != PlayerNames.end()) {
        PlayerNames.erase(it);
        ResetPlayerList();
    }
    // After closing his own table the owner must go through the settings menu again before he can
    // open another. A guest at the closed table asks the server for the page anew.
    if (t.SeatIds[1] != 0 && t.SeatIds[1] == OwnId()) Configured = false;
    else if (n == OwnTable) SendPage(Page);
    t = CasinoTable{};
    if (OnPage(n)) Slots[static_cast<size_t>(SlotOf(n))] = CasinoSlot{};
    // Puts the window back to where no table is chosen: names gone, both buttons dark, clicks on
    // tables allowed.
    if (n == OwnTable) {
        for (auto& s : SeatNames) s.clear();
        OwnTable = 0;
        Joinable = CanStart = false;
        JoinButton->Picture = JoinPic;
        StartButton->Picture = StartPic;
        Idle = true;
    }
}

void TMav_Casino::AddLobbyPlayers(PayloadReader& r) {
    if (!SameKind(r)) return;
    // Fewer than four bytes left over are ignored. The player himself, ids without a known name
    // and names already listed are skipped.
    while (r.Remaining() >= 4) {
        const int32_t id = r.Int32();
        ByteString name;
        if (id == OwnId() || !DirectoryName(id, name)) continue;
        if (std::find(PlayerNames.begin(), PlayerNames.end(), name) == PlayerNames.end()) PlayerNames.push_back(name);
    }
    ResetPlayerList();
}

void TMav_Casino::LobbyPlayerChanged(PayloadReader& r) {
    if (!SameKind(r)) return;
    const int32_t id = r.Int32();
    const uint8_t flag = r.Byte();
    ByteString name;
    if (!DirectoryName(id, name)) return ResetPlayerList();
    // Flag 1 adds the player, any other value removes him. Adding passes over the player himself
    // and a name already listed.
    if (flag == 1) {
        if (id != OwnId() && std::find(PlayerNames.begin(), PlayerNames.end(), name) == PlayerNames.end())
            PlayerNames.push_back(name);
    } else {
        auto it = std::find(PlayerNames.begin(), PlayerNames.end(), name);
        if (it != PlayerNames.end()) PlayerNames.erase(it);
    }
    ResetPlayerList();
}

// The instance is compared first, so a window that is no longer the current one cannot close its
// successor.
void TMav_Casino::Dispose() {
    PlayerNames.clear();
    if (Casino() == this) CloseAndFreeLater(Casino());
}

void TMav_Casino::CloseForm() {
    // An owner closes his table on the way out. Anyone else sends page 0, which the page buttons
    // cannot reach, as they keep Page at 1 or more.
    if (OwnTable != 0 && OwnsTable(OwnTable)) SendCloseTable();
    else SendPage(0);
    RestoreInterruptedCursor(false);
    Dispose();
}

// What the command panel switched off when it opened the chooser comes back: the drilling
// cursor, the automatic work, or the skill, alchemy or other work cursor.
void RestoreInterruptedCursor(bool plainWork) {
    Tqo_Cursor* cursor = GameCursor();
    if (!cursor) return;
    SmallGameService& games = Context().SmallGames();
    // The kind noted in the cursor picks what to bring back. It is set to 0 at the end, so a
    // second call changes nothing.
    switch (cursor->AutomationKind) {
    case 1: {
        const TMav_DrillWugon* drill = Mav_DrillWugon();
        if (drill && drill->Visible && !cursor->PracticeFlag)
            cursor->LoadActionCursor(0, 45, "cursor\\cur36_02.ani");
        break;
    }
    case 2:
        // With plainWork only the cursor comes back. Otherwise automatic work must be in state 5:
        // work kinds 2 to 4 are started again and get the cursor, kind 1 gets just the cursor.
        if (plainWork) {
            cursor->SetScreenCursor(22);
        } else if (games.OwnAutoWorkState() == 5) {
            const uint8_t work = games.OwnAutoWorkKind();
            if (work >= 2 && work <= 4) games.StartAutoWork(2);
            if (work >= 1 && work <= 4) cursor->SetScreenCursor(22);
        }
        break;
    case 3:
        // The first match wins. ResumeAlchemyStove is more than a test, so it is called only when
        // the cursor number is not 47, and the last two cases apply only if it fails.
        if (cursor->CursorNumber == 47) cursor->SetScreenCursor(47);
        else if (games.ResumeAlchemyStove()) cursor->SetScreenCursor(89);
        else if (cursor->CursorKind == 2) cursor->SetScreenCursor(65);
        else if (cursor->CursorNumber == 88) cursor->SetScreenCursor(88);
        break;
    default:
        break;
    }
    cursor->AutomationKind = 0;
}

// Copies the page's eight records into Slots. Slot 3 of page 2 is table 8 * 1 + 3 = 11. Names and
// figures are looked up again, and the blinking starts afresh.
void TMav_Casino::RefreshPage() {
    for (int32_t s = 1; s <= 8; ++s) {
        CasinoSlot& slot = Slots[static_cast<size_t>(s)];
        slot = CasinoSlot{};
        const CasinoTable& t = Tables[static_cast<size_t>(8 * (Page - 1) + s)];
        slot.State = t.State;
        slot.SeatCount = t.SeatCount;
        for (int32_t seat = 1; seat <= std::min<int32_t>(t.SeatCount, 4); ++seat)
            FillSlotSeat(slot, seat, t.SeatIds[static_cast<size_t>(seat)]);
    }
}

// Empties the records of the page about to be requested, so a table missing from the answer shows
// as empty and not with old data. The chip kind alone is kept.
void TMav_Casino::ClearPage() {
    for (int32_t s = 1; s <= 8; ++s) {
        CasinoTable& t = Tables[static_cast<size_t>(8 * (Page - 1) + s)];
        const uint8_t chip = t.ChipKind;
        t = CasinoTable{};
        t.ChipKind = chip;
    }
}

// Has to follow a change to PlayerNames, since scrolling and drawing rely on the counts set here.
// The list goes back to the top, with at most six rows shown.
void TMav_Casino::ResetPlayerList() {
    PlayerTopRow = 0;
    PlayerRowCount = static_cast<int32_t>(PlayerNames.size());
    PlayerRowsShown = std::min(PlayerRowCount, 6);
    PlacePlayerThumb();
}

void TMav_Casino::SetOwnTable(int32_t n) {
    OwnTable = static_cast<uint8_t>(n);
    for (auto& s : SeatNames) s.clear();
    JoinedTable = static_cast<uint16_t>(n);
}

// Shows the guests of a table that was clicked and makes it joinable if a seat is free. It never
// clears Joinable, so MouseDown does that beforehand.
void TMav_Casino::SelectSlot(int32_t s) {
    if (s < 1 || s > 8) return;
    const CasinoSlot& slot = Slots[static_cast<size_t>(s)];
    if (slot.State != 0)
        for (int32_t i = 2; i <= 4; ++i) SeatNames[static_cast<size_t>(i)] = slot.Names[static_cast<size_t>(i)];
    for (int32_t i = 1; i <= std::min<int32_t>(slot.SeatCount, 4); ++i)
        if (slot.Ids[static_cast<size_t>(i)] == 0) Joinable = true;
}

// Counts seat 1 as well. A record without seats gives false, as 0 is not less than 0.
bool TMav_Casino::HasFreeSeat() const {
    if (OwnTable < 1 || OwnTable > kTables) return false;
    const CasinoTable& t = Tables[OwnTable];
    int32_t taken = 0;
    for (int32_t s = 1; s <= std::min<int32_t>(t.SeatCount, 4); ++s)
        if (t.SeatIds[static_cast<size_t>(s)] != 0) ++taken;
    return taken < t.SeatCount;
}

// Frees the player's seat at once, without waiting for the server, in the table record, the shown
// slot and the name panel alike. It sends nothing; Leave has done that before.
void TMav_Casino::LeaveSeat() {
    if (JoinedTable < 1 || JoinedTable > kTables) return;
    CasinoTable& t = Tables[JoinedTable];
    if (t.SeatCount < 2) return;
    for (int32_t s = 2; s <= std::min<int32_t>(t.SeatCount, 4); ++s) {
        if (t.SeatIds[static_cast<size_t>(s)] != OwnId() || OwnId() == 0) continue;
        t.SeatIds[static_cast<size_t>(s)] = 0;
        if (OnPage(JoinedTable)) {
            CasinoSlot& slot = Slots[static_cast<size_t>(SlotOf(JoinedTable))];
            slot.Ids[static_cast<size_t>(s)] = 0;
            slot.Names[static_cast<size_t>(s)].clear();
            slot.Figures[static_cast<size_t>(s)] = 0;
        }
        SeatNames[static_cast<size_t>(s)].clear();
        OwnTable = 0;
        JoinedTable = 0;
        Idle = true;
        return;
    }
}

void TMav_Casino::SendTableSettings() {
    // The password goes to the server only; it is never logged or shown.
    ByteString password = TableAccess == 1 ? ByteString(6, ' ') : Password.substr(0, 6);
    // The password has no length byte, so it must fill six bytes for the move time to be found
    // after it. An open table sends six blanks.
    password.resize(6, ' ');
    ByteString payload;
    payload += static_cast<char>(GameKind);
    payload += static_cast<char>(OwnTable);
    payload += password;
    payload += static_cast<char>(MoveTimeSetting);
    payload += Description.substr(0, 100);
    SendMisc(25, payload);
    // Blocks clicks on other tables while the request is under way. A refusal, leaving or the
    // closing of the table allows them again.
    Idle = false;
}

void TMav_Casino::SendJoin(int32_t table, const ByteString& password) {
    if (table < 1 || table > kTables) return;
    ByteString payload;
    payload += static_cast<char>(GameKind);
    payload += static_cast<char>(table);
    // Only a table in state 3 takes a password; for the others the payload ends after the table
    // number.
    if (Tables[static_cast<size_t>(table)].State == 3) payload += PaddedPassword(password);
    // Noted before the answer comes, because StartGame checks it. A refused join sets it back to
    // 0.
    JoinedTable = static_cast<uint16_t>(table);
    Idle = false;
    SendMisc(26, payload);
}

void TMav_Casino::SendStart() { SendMisc(27, ByteString{static_cast<char>(GameKind), static_cast<char>(OwnTable)}); }

void TMav_Casino::SendCloseTable() { SendMisc(28, ByteString{static_cast<char>(GameKind), static_cast<char>(OwnTable)}); }

void TMav_Casino::SendPage(uint8_t page) { SendMisc(22, ByteString{static_cast<char>(GameKind), static_cast<char>(page)}); }

// ---- the window ------------------------------------------------------------------------

void TMav_Casino::PreviousPage() {
    if (Page <= 1) return;
    // The page number changes first, so ClearPage empties the records of the new page, which is
    // then requested.
    --Page;
    ClearPage();
    SendPage(Page);
    SelectedRow = -1;
}

void TMav_Casino::NextPage() {
    // Eight tables to a page: 16 tables make two pages, 40 make five.
    if (Page >= TableCount / 8) return;
    ++Page;
    ClearPage();
    SendPage(Page);
    SelectedRow = -1;
}

void TMav_Casino::Join() {
    // Joinable is set only when a clicked table has a free seat, so without such a click the
    // button does nothing.
    if (!Joinable || OwnTable < 1 || OwnTable > kTables) return;
    switch (Tables[OwnTable].State) {
        case 3: {
            // Another table may be clicked while the prompt is open, so the number is copied. The
            // window is looked up again in the answer, as it may have been closed by then.
            const uint8_t table = OwnTable;
            Context().Windows().PromptText("请输入该桌通行密码", [table](bool ok, const ByteString& text) {
                if (!ok || !Casino()) return;
                Casino()->SendJoin(table, text);
            });
            return;
        }
        case 2: SendJoin(OwnTable); return;
        case 1: Context().MessageLog().AddNote("开桌设定中...", 0); return;
        default: return;
    }
}

void TMav_Casino::Leave() {
    // While Joinable is set the table has only been chosen, so there is no seat to give up.
    if (OwnTable == 0 || Joinable) return;
    // An owner's request closes the whole table; the rest of the state is cleared when TableClosed
    // gets the server's message.
    if (OwnsTable(OwnTable)) {
        SendCloseTable();
        JoinedTable = 0;
        return;
    }
    const CasinoTable& t = Tables[OwnTable];
    for (size_t s = 2; s <= 4; ++s) {
        if (OwnId() == 0 || t.SeatIds[s] != OwnId()) continue;
        // The request must go out before LeaveSeat, which sets OwnTable to 0, the number this
        // payload carries.
        SendMisc(24, ByteString{static_cast<char>(GameKind), static_cast<char>(OwnTable)});
        LeaveSeat();
        return;
    }
}

void TMav_Casino::Start() {
    if (!CanStart || !OwnsTable(OwnTable)) return;
    SendStart();
    // Cleared at once, so a second click does not send the start twice.
    CanStart = false;
}

// Called on every Draw, so the blinking depends on the window being shown. Both buttons change
// over after more than 250 ticks and share one phase bit.
void TMav_Casino::Animate() {
    const uint32_t now = TickNow();
    if (CanStart && now - StartBlinkTime > 250) {
        BlinkPhase ^= 1;
        StartButton->Picture = BlinkPhase ? StartLitPic : StartPic;
        StartBlinkTime = now;
    }
    if (Joinable && now - JoinBlinkTime > 250) {
        BlinkPhase ^= 1;
        JoinButton->Picture = BlinkPhase ? JoinLitPic : JoinPic;
        JoinBlinkTime = now;
    }
    // A button that stops blinking may have been left lit, so it gets its dark picture back here.
    if (!CanStart) StartButton->Picture = StartPic;
    if (!Joinable) JoinButton->Picture = JoinPic;
    for (size_t s = 1; s <= 8; ++s) {
        CasinoSlot& slot = Slots[s];
        for (size_t seat = 1; seat <= std::min<size_t>(slot.SeatCount, 4); ++seat) {
            if (slot.Ids[seat] == 0) continue;
            CasinoSlot::Blink& b = slot.Blinks[seat];
            // Frame 0 lasts for the seat's own delay, frame 1 for at least 81 ticks. Each blink
            // draws the next delay anew, from 3000 to 7999 ticks.
            if (b.Frame == 0 && now - b.StartTime > b.Delay) {
                b.Frame = 1;
                b.Delay = static_cast<uint16_t>(3000 + Context().Random().Next(5000));
                b.StartTime = now;
            } else if (b.Frame == 1 && now - b.StartTime >= 81) {
                b.Frame = 0;
                b.StartTime = now;
            }
        }
    }
}

// Gives the slot 1 to 8 under a screen point, or 0 between the tables. The point 170, 200 within
// the window lies in the second column (161 to 263) of the lower row (189 to 295), which is slot
// 6.
int32_t TMav_Casino::CellAt(int32_t x, int32_t y) const {
    const int32_t rx = x - Left, ry = y - Top;
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t c = 0; c < 4; ++c) {
            const int32_t top = row == 0 ? 53 : 189;
            if (rx >= 44 + 117 * c && rx <= 146 + 117 * c && ry >= top && ry <= top + 106) return row * 4 + c + 1;
        }
    return 0;
}

// Gives the shown row, not the index in the list; the caller adds PlayerTopRow. Three pixels
// between rows belong to none and give -1. The right edge is passed in because clicks reach to 496
// and the hover colour only to 472.
int32_t TMav_Casino::PlayerRowAt(int32_t x, int32_t y, int32_t right) const {
    const int32_t rx = x - Left, ry = y - Top;
    for (int32_t i = 0; i < PlayerRowsShown; ++i)
        if (rx >= 276 && rx <= right && ry >= kLobbyRowTop + 20 * i && ry <= kLobbyRowTop + 16 + 20 * i) return i;
    return -1;
}

// Tries the names at the own table first, then the player list, and the tables last. The names
// choose a whisper partner and work at any time, the tables only while Idle is set.
void TMav_Casino::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t rx = x - Left, ry = y - Top;
    WindowsService& windows = Context().Windows();
    if (OwnTable != 0) {
        const CasinoSlot& slot = Slots[static_cast<size_t>(SlotOf(OwnTable))];
        if (rx >= 90 && rx <= 218 && ry >= 349 && ry <= 365) {
            windows.SetWhisperPartner(slot.Ids[1]);
            return;
        }
        for (int32_t j = 2; j <= std::min<int32_t>(slot.SeatCount, 4); ++j) {
            // Has to match the height at which DrawOwnTablePanel writes the name: both give 369
            // for seat 2.
            const int32_t top = 349 + 20 * (j - 1);
            if (rx >= 42 && rx <= 170 && ry >= top && ry <= top + 16 && slot.Ids[static_cast<size_t>(j)] != 0) {
                windows.SetWhisperPartner(slot.Ids[static_cast<size_t>(j)]);
                return;
            }
        }
    }
    if (const int32_t row = PlayerRowAt(x, y, 496); row >= 0) {
        // Kept as an index into the whole list, so the highlight stays with the player when the
        // list is scrolled.
        SelectedRow = PlayerTopRow + row;
        if (SelectedRow < static_cast<int32_t>(PlayerNames.size()) && PlayerManager()) {
            const Tqo_Player* p = PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(PlayerNames[static_cast<size_t>(SelectedRow)]));
            if (p) windows.SetWhisperPartner(p->Id);
        }
        return;
    }
    if (!Idle) return;
    const int32_t slot = CellAt(x, y);
    if (slot == 0) return;
    const int32_t n = 8 * (Page - 1) + slot;
    // The last choice is undone before the new table is looked at; SelectSlot sets Joinable again
    // if a seat is free.
    Joinable = false;
    JoinButton->Picture = JoinPic;
    OwnTable = static_cast<uint8_t>(n);
    // State 0 is a table nobody has opened. With the settings made, the player only confirms and
    // they are sent; without them the settings menu opens first.
    if (Tables[static_cast<size_t>(n)].State == 0) {
        if (Configured && OKCancelForm()) {
            OKCancelForm()->AskOkCancel(0, "确定要开第" + std::to_string(n) + "桌？", [](bool ok, int32_t) {
                if (ok && Casino()) Casino()->SendTableSettings();
            });
        } else if (!Configured) {
            OpenCasinoMenu(2);
        }
    } else if (HasFreeSeat()) {
        // HasFreeSeat looks at OwnTable, so that had to be set above. A full table is chosen but
        // cannot be joined.
        SelectSlot(slot);
    }
}

void TMav_Casino::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // The scroll track is put together from two pieces of one picture, its top 41 rows and its
    // rows from 142 to 201.
    DrawMenuPictureRect(ScrollTrackPic, Left + 483, Top + 342, platform::Rect{0, 0, 15, 41}, true);
    DrawMenuPictureRect(ScrollTrackPic, Left + 483, Top + 382, platform::Rect{0, 142, 15, 201}, true);
    for (int32_t c = 0; c < 4; ++c) {
        DrawMenuPicture(TablePic, Left + 44 + 117 * c, Top + 53, true);
        DrawMenuPicture(TablePic, Left + 44 + 117 * c, Top + 189, true);
    }
    for (size_t s = 1; s <= 8; ++s) {
        const CasinoSlot& slot = Slots[s];
        for (size_t seat = 1; seat <= std::min<size_t>(slot.SeatCount, 4); ++seat) {
            if (slot.Ids[seat] == 0) continue;
            const uint8_t code = slot.Figures[seat];
            // Codes outside 1 to 4 and 128 to 132 have no picture, so the seat is drawn empty
            // although it is taken.
            int32_t pic = -1;
            if (code >= 1 && code <= 4) pic = FigurePics[code];
            else if (code >= 128 && code <= 132) pic = SpecialFigurePics[static_cast<size_t>(code - 128)];
            if (pic < 0) continue;
            const auto [sx, sy] = SeatPositions[s][seat];
            const int32_t f = slot.Blinks[seat].Frame;
            // Each figure picture holds two frames of 26 pixels side by side; frame 1 is cut from
            // x 26 to 52.
            DrawMenuPictureRect(pic, Left + sx, Top + sy, platform::Rect{26 * f, 0, 26 * f + 26, 26}, true);
        }
    }
    DrawSizedText(2, Left + 240, Top + 20, 0, 0x0841, 0, 200, 20, Title, true);
    DrawSizedText(0, Left + 492, Top + 164, 0, 0x0841, 0, 100, 20,
                  std::to_string(Page) + "/" + std::to_string(TableCount / 8), true);
}

void TMav_Casino::DrawOwnTablePanel(int32_t mx, int32_t my) {
    const CasinoTable& t = Tables[OwnTable];
    auto name = [&](int32_t x, int32_t y, const ByteString& text) {
        // The same rectangle as in MouseDown, so a name that lights up is one that can be clicked.
        const bool hover = mx >= Left + x && mx <= Left + x + 128 && my >= Top + y && my <= Top + y + 16;
        if (hover) DrawSizedText(0, Left + x, Top + y, 0, 0xFFFF, 0x0841, 200, 20, text, false);
        else DrawSizedText(0, Left + x, Top + y, 0, 0x0841, 0, 200, 20, text, true);
    };
    if (!t.OwnerName.empty()) {
        DrawSizedText(0, Left + 42, Top + 327, 0, 0x0841, 0, 200, 20, "桌号:" + std::to_string(OwnTable), true);
        DrawSizedText(0, Left + 42, Top + 349, 0, 0x0841, 0, 200, 20, "桌长:", true);
        name(90, 349, t.OwnerName);
    }
    // These names come from SeatNames, not from the slots, so they stay on show while another page
    // is open.
    for (int32_t j = 2; j <= 4; ++j) {
        const ByteString& seat = SeatNames[static_cast<size_t>(j)];
        if (seat.empty()) continue;
        name(42, 329 + 20 * j, seat);
        DrawSizedText(0, Left + 218, Top + 329 + 20 * j, 0, 0xF800, 0, 200, 20, "准备中", true);
    }
}

void TMav_Casino::DrawPlayerList(int32_t mx, int32_t my) {
    const int32_t hover = PlayerRowAt(mx, my, 472);
    for (int32_t i = 0; i < PlayerRowsShown; ++i) {
        const int32_t index = PlayerTopRow + i;
        if (index < 0 || index >= static_cast<int32_t>(PlayerNames.size())) break;
        const int32_t y = Top + kLobbyRowTop + 20 * i;
        uint16_t fore = 0x001F, back = 0;
        // Selection goes before hover, so the selected row keeps its colours under the mouse.
        if (index == SelectedRow) fore = 0xFFFF, back = 0x001F;
        else if (i == hover) fore = 0x07E0, back = 0xF800;
        DrawSizedText(0, Left + 276, y, 0, fore, back, 200, 20, PlayerNames[static_cast<size_t>(index)], back == 0);
        DrawSizedText(0, Left + 420, y, 0, fore, back, 200, 20, "未加入", back == 0);
    }
}

// Draws the details of the table under the mouse at a screen position. State and names come from
// the slot, move time and text from the table record.
void TMav_Casino::DrawInfoPanel(int32_t slot, int32_t ox, int32_t oy) {
    const int32_t n = 8 * (Page - 1) + slot;
    const CasinoSlot& s = Slots[static_cast<size_t>(slot)];
    const CasinoTable& t = Tables[static_cast<size_t>(n)];
    auto text = [&](int32_t x, int32_t y, uint16_t colour, const ByteString& value) {
        DrawSizedText(0, ox + x, oy + y, 0, colour, 0, 200, 20, value, true);
    };
    DrawMenuPicture(InfoPanelPic, ox, oy, true);
    text(10, 10, 0xFFE0, "桌号:" + std::to_string(n));
    static const char* const kStates[] = {"", "欠脚中", "公开桌", "私人桌"};
    // The test keeps a state the table has no word for from reading past the array.
    if (s.State <= 3) text(106, 10, 0xFFE0, kStates[s.State]);
    text(10, 30, 0xFFFF, ("桌长:" + s.Names[1]).substr(0, 21));
    for (size_t j = 2; j <= 4; ++j) text(10, 50 + 20 * static_cast<int32_t>(j - 2), 0xFFFF, ("玩家：" + s.Names[j]).substr(0, 22));
    if (t.MoveTime != 0) {
        const std::string m = std::to_string(t.MoveTime);
        // The move time is in minutes for kinds 1 and 2, for 25 or 10 moves, and in seconds for
        // the others: a value of 5 reads 5分 or 5秒.
        const ByteString line = GameKind == 1   ? "出手时间：25手," + m + "分"
                                : GameKind == 2 ? "出手时间：10手," + m + "分"
                                                : "出手时间：" + m + "秒";
        text(10, 110, 0xFFFF, line);
        text(14, 130, 0xFFFF, "---");
        // Only chip kinds 1 and 2 have a currency name; the test guards the index into
        // CurrencyNames.
        if (ChipKind == 1 || ChipKind == 2)
            text(38, 130, 0xFFE0, ByteString("台桌讯息(") + ByteString(CurrencyNames[ChipKind - 1u]) + ")");
        text(166, 130, 0xFFFF, "---");
    } else {
        text(10, 110, 0xFFFF, "出手时间：");
        text(14, 130, 0xFFFF, "-------");
        text(70, 130, 0xFFE0, "台桌讯息");
        text(134, 130, 0xFFFF, "-------");
    }
    DrawSizedText(0, ox + 10, oy + 150, 0, 0xFFFF, 0, 176, 20, t.Text, true);
}

void TMav_Casino::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // Runs before Paint, so that blink frames and button pictures are up to date when drawn.
    Animate();
    Paint();
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    if (OwnTable >= 1 && OwnTable <= kTables && Tables[OwnTable].State != 0) DrawOwnTablePanel(mx, my);
    DrawPlayerList(mx, my);
    // The mark appears only once a request has cleared Idle; a table that was merely clicked does
    // not get it.
    if (OwnTable != 0 && !Idle && OnPage(OwnTable)) {
        const int32_t s = SlotOf(OwnTable), c = (s - 1) % 4;
        DrawMenuPicture(OwnTableMarkPic, Left + 42 + 117 * c, Top + (s <= 4 ? 50 : 186), true);
    }
    // No hover frame or details while the settings menu is open.
    if (!CasinoMenu()) {
        if (const int32_t s = CellAt(mx, my); s != 0) {
            const int32_t c = (s - 1) % 4, dy = s <= 4 ? 0 : 136;
            DrawMenuPicture(HoverPic, Left + 42 + 117 * c, Top + 50 + dy, true);
            // The panel opens to the left of its table; for the first column it begins 159 pixels
            // outside the window.
            DrawInfoPanel(s, Left + 117 * c - 159, Top + 30 + dy);
        }
    }
    if (ScreenRectContains(mx, my)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}
// Ends the running table game when another player in it leaves. It needs no lobby window, as that
// is disposed of before a game starts. The player's own id is passed over, and so is mini game 56.
void EndTableGameLeftBy(int32_t playerId) {
    Tqo_SceneCtrl* scene = SceneCtrl();
    if (scene == nullptr || scene->SceneMode != 3) return;
    const int32_t kind = scene->SmallGameKind;
    if (!((kind >= 36 && kind <= 39) || kind == 55)) return;
    if (playerId == Context().OwnCharacter().OwnId()) return;
    const std::vector<int32_t>& players = scene->TablePlayers;
    if (std::find(players.begin(), players.end(), playerId) == players.end()) return;
    scene->EndSmallGame();
    Context().MessageLog().AddNote("对方已离开此局", 0);
}

// Takes the sub code off the message and sends the rest to its handler. Codes 33, 35, 36 and 38 do
// some of their work even without a window; 32 creates one.
void HandleTableGameMessage(PayloadReader& r) {
    const uint8_t sub = r.Byte();
    MessageLogService& log = Context().MessageLog();
    switch (sub) {
        case 32:
            // Only the first list creates the window. It is registered and opened before
            // LoadTables, which needs the kind that Open takes over.
            if (!Casino()) {
                auto* c = new TMav_Casino();
                Casino() = c;
                c->BindGlobal(Casino());
                if (MenuHandler()) MenuHandler()->AddForm(c);
                c->Open();
            }
            Casino()->LoadTables(r);
            return;
        case 33: {
            r.Skip(2);
            const int32_t id = r.Int32();
            const uint8_t result = r.Byte();
            // A refusal makes the tables clickable again. On success only the player named in the
            // message gets the settings menu.
            if (result != 1) {
                if (Casino()) Casino()->Idle = true;
                log.AddNote("此桌已经有人开局", 0);
            } else if (id == Context().OwnCharacter().OwnId()) {
                OpenCasinoMenu(2);
            }
            return;
        }
        case 35: {
            // The result comes before the game kind, so it has to be read here for UpdateTable to
            // start at the right byte.
            const uint8_t result = r.Byte();
            if (result == 1) {
                if (Casino()) Casino()->UpdateTable(r);
            } else {
                if (Casino()) Casino()->Idle = true;
                log.AddNote("开桌失败", 0);
            }
            return;
        }
        case 36: {
            const uint8_t result = r.Byte();
            // On success Idle stays false and JoinedTable is kept, so no other table can be
            // clicked and StartGame will accept this one.
            if (result != 0) {
                log.AddNote("加入成功", 0);
                if (Casino()) Casino()->Joinable = false;
            } else {
                log.AddNote("加入失败", 0);
                if (Casino()) {
                    Casino()->Idle = true;
                    Casino()->JoinedTable = 0;
                }
            }
            return;
        }
        default: break;
    }
    if (sub == 38) {
        // The leaving player's id (after the game kind and the table number) ends the
        // running table game he plays in, with or without the lobby window.
        PayloadReader leaver = r;
        // Read from a copy of the reader, so SeatLeft below still finds the game kind and the
        // table number in `r`.
        leaver.Byte();
        leaver.Byte();
        const int32_t id = leaver.Int32();
        if (Casino()) Casino()->SeatLeft(r);
        EndTableGameLeftBy(id);
        return;
    }
    // The remaining codes only change the lobby, so without a window they are dropped.
    if (!Casino()) return;
    switch (sub) {
        case 37: Casino()->SeatTaken(r); return;
        case 39: Casino()->StartGame(r); return;
        case 40: Casino()->TableClosed(r); return;
        case 41: Casino()->AddLobbyPlayers(r); return;
        case 42: Casino()->LobbyPlayerChanged(r); return;
        default: return;
    }
}

}  // namespace qc
