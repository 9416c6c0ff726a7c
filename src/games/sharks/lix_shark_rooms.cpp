/*
 * Covers everything before a race: listing the rooms, joining or creating one, waiting in it and
 * handing over when the race begins. Server messages enter through GamesSharkWindowLinks and go to
 * the list window, which creates the room window when first needed and passes it its record.
 * Clicks go the other way as requests. Creating a room runs through a chain of prompts whose
 * answers wait in the New fields until the last one is given. Close and Leave normally tell the
 * server, so RaceStarting or SilentClose has to be set before them when it already knows.
 */
#include "games/sharks/lix_shark_rooms.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/shark_link.h"
#include "engine/texts/game_texts.h"
#include "games/lix_selectform.h"
#include "games/sharks/lix_shark_menu.h"
#include "games/sharks/lix_shark_race.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/picture_button.h"
#include "ui/qo_button.h"
#include "ui/qo_element.h"
#include "ui/widget_world.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr uint32_t kSharkBlinkMs = 250;
constexpr int32_t kMoneyStakeLimit = 6000000, kCoinStakeLimit = 6000;
constexpr uint16_t kSharkDarkText = 0x0841, kSharkTitle = 0x001F;

struct GamesSharkRoomInstances {
    TLix_SharkRaceMenu* List = nullptr;
};

uint16_t SharkLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
int32_t SharkLe32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}
void SharkPut16(ByteString& m, uint32_t v) {
    m.push_back(static_cast<char>(v & 0xFF));
    m.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Low half first, so the bytes come out in little-endian order: 6000000 is 0x005B8D80 and goes out
// as 80 8D 5B 00.
void SharkPut32(ByteString& m, uint32_t v) {
    SharkPut16(m, v & 0xFFFF);
    SharkPut16(m, v >> 16);
}

// Requests of the race windows: 159, the sub-code, the fields.
void SendSharkRequest(uint8_t sub, const ByteString& fields = {}) {
    ByteString m{'\x9F', static_cast<char>(sub)};
    SendWidgetMessage(m + fields);
}
ByteString SharkTableField(uint16_t table) {
    ByteString f;
    SharkPut16(f, table);
    return f;
}

void SharkNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The number word of 1 to 10; empty for any other number.
ByteString SharkNumberWord(int32_t n) {
    return n >= 1 && n <= 10 ? ByteString(ChineseNumerals[n - 1]) : ByteString();
}

ByteString SharkCurrencyName(uint8_t currency) {
    if (currency == 1) return "沧岚币";
    if (currency == 2) return "娱乐币";
    return ByteString();
}

// The name of a player in the player list; false when the id is not listed.
bool SharkPlayerName(int32_t id, ByteString& name) { return id != 0 && Context().World().PlayerName(id, name); }

// Money is unsigned while stakes are signed. The cap turns a balance of 3000000000 into 2147483647
// instead of a negative number that would fail every stake check. Without a role the answer is 0.
int32_t SharkOwnMoney() { return OwnRole() != nullptr ? static_cast<int32_t>(std::min<uint32_t>(OwnRole()->Money, INT32_MAX)) : 0; }

// Centres the text on the column, counting 8 pixels a byte. "2/5" with a base of 8 gets (8 - 24) /
// 2 = -8 and so starts 8 pixels left of X; longer text moves further left.
void SharkCell(TLix_StrList& line, const ByteString& text, int32_t offsetBase) {
    line.Text = text;
    line.TextOffset = (offsetBase - 8 * static_cast<int32_t>(text.size())) / 2;
}

void SharkDrawText(bool large, int32_t x, int32_t y, uint16_t colour, uint16_t back, int32_t wrap,
                   const ByteString& text) {
    if (UiSurface() == nullptr || ChineseRenderer() == nullptr || text.empty()) return;
    if (large) ChineseRenderer()->DrawLargeText(x, y, 0, colour, back, wrap, 20, text, *UiSurface(), true);
    else ChineseRenderer()->DrawText(x, y, 0, colour, back, wrap, 20, text, *UiSurface(), true);
}

class GamesSharkWindowLinks final : public SharkWindowLinks {
public:
    void RaceRoomMessage(uint8_t subCode, const ByteString& payload) override {
        // Creates the list on first use, since a room message may be what opens it. The other
        // links leave a window that does not exist alone.
        SharkRaceMenu().HandleMessage(subCode, payload);
    }
    void CloseRaceList(bool raceStarting) override {
        TLix_SharkRaceMenu* list = Lix_SharkRaceMenu();
        if (list == nullptr) return;
        if (raceStarting) list->RaceStarting = 1;
        list->Close();
    }
    void PetSharkChanged() override {
        if (Lix_SharkMenu() != nullptr) Lix_SharkMenu()->RefreshAttributes();
    }
    void PetSharkGone() override {
        if (Lix_SharkMenu() != nullptr) Lix_SharkMenu()->Close();
    }
    void PetSharkMessage(uint8_t subCode, const ByteString& payload) override {
        if (Lix_SharkMenu() != nullptr) Lix_SharkMenu()->HandleMessage(subCode, payload);
    }
    bool RaceRunning() override { return RunningSharkRace() != nullptr; }
    void RaceMessage(uint8_t subCode, const ByteString& payload) override {
        TLix_SharkRace* race = RunningSharkRace();
        if (race == nullptr) {
            // Sub-code 28 is the one message that may start a race; with no race running, any
            // other is dropped.
            if (subCode != 28 || SceneCtrl() == nullptr || !SceneCtrl()->StartSmallGame(59)) return;
            // The race begins: neither the room nor the list tells the server it closes.
            if (TLix_SharkRaceMenu* list = Lix_SharkRaceMenu()) {
                if (list->RoomWindow != nullptr) {
                    // The flag must be set before Leave, or the room would send its own leave
                    // request. Leave also shows the list again, so the list is closed after the
                    // room and not before.
                    list->RoomWindow->SilentClose = 1;
                    list->RoomWindow->Leave();
                }
                list->RaceStarting = 1;
                list->Close();
            }
            race = RunningSharkRace();
            if (race == nullptr) return;
        }
        race->HandleMessage(subCode, payload);
    }
};

struct GamesSharkLinkInstances {
    GamesSharkWindowLinks Links;
};

}  // namespace

// Reads offsets 0 to 13 without a check, so the caller has to make sure of the size. A full room
// record begins with the same 14 bytes, which is why ShowRoom finds the currency at 9 and the
// stake at 10.
TLix_SharkRoom TLix_SharkRoom::Read(const uint8_t* b) {
    TLix_SharkRoom r;
    r.Table = SharkLe16(b);
    r.Status = b[2];
    r.HostId = SharkLe32(b + 3);
    r.Players = b[7];
    r.Limit = b[8];
    r.Currency = b[9];
    r.Stake = SharkLe32(b + 10);
    return r;
}

TLix_SharkRaceMenu*& Lix_SharkRaceMenu() { return Instance<GamesSharkRoomInstances>().List; }

TLix_SharkRaceMenu& SharkRaceMenu() {
    if (Lix_SharkRaceMenu() == nullptr) {
        Context().Adopt(Lix_SharkRaceMenu(), new TLix_SharkRaceMenu());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Lix_SharkRaceMenu());
    }
    return *Lix_SharkRaceMenu();
}

void InstallSharkWindowLinks() { SharkWindows().Set(&Instance<GamesSharkLinkInstances>().Links); }

// ---- the race list ------------------------------------------------------------------------

TLix_SharkRaceMenu::TLix_SharkRaceMenu() {
    SetBounds(150, 35, 500, 400);
    background_ = MenuPictureIndex("ash005");
    JoinPicture = MenuPictureIndex("amuse04");
    JoinLitPicture = MenuPictureIndex("amuse05");
    CloseButton = NewPictureButton(this, 470, 13, 16, 16, "cls002", [this] { Close(); });
    CloseButton->Cursor = 9;
    JoinButton = NewPictureButton(this, 192, 340, 48, 20, "amuse04", [this] { JoinOrCreate(); });
    LeaveButton = NewPictureButton(this, 260, 340, 48, 20, "amuse06", [this] { Close(); });
    ResetLines();
    Visible = false;
}

TLix_SharkRaceMenu::~TLix_SharkRaceMenu() {
    // Clears the shared pointer if it still points here, so SharkRaceMenu can build a new window
    // later instead of returning a dead one.
    if (Lix_SharkRaceMenu() == this) Lix_SharkRaceMenu() = nullptr;
}

TLix_SmallMenu& TLix_SharkRaceMenu::Room() {
    if (RoomWindow == nullptr) {
        RoomWindow = new TLix_SmallMenu();
        Context().Adopt(RoomWindow, RoomWindow);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(RoomWindow);
    }
    return *RoomWindow;
}

void TLix_SharkRaceMenu::ResetLines() {
    static constexpr int32_t kHeadX[4] = {20, 112, 244, 344}, kRowX[4] = {28, 120, 268, 408};
    static const auto kHead = TextPointers(TableColumnLabels);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) {
            TLix_StrList& line = Lines[r][c];
            line = TLix_StrList{};
            line.X = r == 0 ? kHeadX[c] : kRowX[c];
            line.Y = 100 + 20 * r;
            line.Text = r == 0 ? ByteString(kHead[c]) : c == 0 ? SharkNumberWord(r) : c == 3 ? ByteString("/") : ByteString("无");
        }
    // Cleared with the rows, so that after a race the next list shown reports its closing to the
    // server again.
    RaceStarting = 0;
}

void TLix_SharkRaceMenu::ShowList(const ByteString& payload) {
    SetVisible(true);
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
    HoveredRow = SelectedRow = 0;
    Armed = 0;
    ResetLines();
    Rooms = {};
    RoomCount = 0;
    if (payload.empty()) return;
    if (payload.size() < 2) throw RangeError("shark room list");
    const auto* bytes = reinterpret_cast<const uint8_t*>(payload.data());
    // Only five slots exist, and a cut message holds fewer records than it announces.
    const std::size_t whole = (payload.size() - 2) / TLix_SharkRoom::kBytes;
    // Takes the smallest of the announced number, the slots and the whole records present. With
    // 14-byte records, a payload of 44 bytes announcing 7 rooms gives (44 - 2) / 14 = 3, so three
    // are kept and a warning is logged.
    const std::size_t count = std::min<std::size_t>({SharkLe16(bytes), kSlots, whole});
    if (SharkLe16(bytes) > count)
        LogWarning("shark room list: " + std::to_string(SharkLe16(bytes)) + " rooms announced, " + std::to_string(count) + " kept");
    for (std::size_t i = 0; i < count; ++i) Rooms[i] = TLix_SharkRoom::Read(bytes + 2 + i * TLix_SharkRoom::kBytes);
    RoomCount = static_cast<int32_t>(count);
    for (std::size_t i = 0; i < count; ++i)
        if (Rooms[i].Table != 0 && Rooms[i].Table <= kSlots) WriteRow(Rooms[i], true);
}

// The table number is the row index and row 0 holds the headings, so callers pass 1 to kSlots. A
// list writes over freshly reset rows and can leave unknown values alone; an update must replace
// what an earlier room left there.
void TLix_SharkRaceMenu::WriteRow(const TLix_SharkRoom& room, bool fromList) {
    auto& row = Lines[room.Table];
    ByteString name;
    if (SharkPlayerName(room.HostId, name)) SharkCell(row[1], name, 16);
    else if (!fromList) SharkCell(row[1], "无", 16);
    if (room.Currency != 0)
        SharkCell(row[2], SharkCurrencyName(room.Currency) + std::to_string(room.Stake), fromList ? 0 : 16);
    else if (!fromList)
        SharkCell(row[2], "无", 16);
    if (fromList || room.Players != 0)
        SharkCell(row[3], std::to_string(room.Players) + "/" + std::to_string(room.Limit), 8);
    else
        SharkCell(row[3], "/", 8);
}

// A host id of 0 marks a free slot, so a table number alone is not enough for a match.
int32_t TLix_SharkRaceMenu::FindRoom(uint16_t table) const {
    for (int s = 0; s < kSlots; ++s)
        if (Rooms[s].Table == table && Rooms[s].HostId != 0) return s;
    return -1;
}

void TLix_SharkRaceMenu::UpdateRoom(const TLix_SharkRoom& room) {
    if (room.Table == 0) return;
    const int32_t s = FindRoom(room.Table);
    if (s == -1) {
        // A closed room that was never listed takes no slot. A new room takes the first
        // free slot: after a middle room closed, the slot at the room count may be live.
        if (room.HostId != 0) {
            if (RoomCount >= kSlots) throw RangeError("shark room update: five rooms listed");
            for (auto& slot : Rooms)
                if (slot.HostId == 0) {
                    slot = room;
                    break;
                }
            ++RoomCount;
        }
    } else if (room.HostId == 0) {
        Rooms[s] = TLix_SharkRoom{};
        --RoomCount;
    } else {
        Rooms[s] = room;
    }
    // A table number beyond the rows keeps its slot but is not drawn, as there is no line for it.
    if (room.Table <= kSlots) WriteRow(room, false);
}

void TLix_SharkRaceMenu::MouseDown(uint32_t, int32_t, int32_t) {
    // The hovered row comes from the last Draw. A click beside the rows keeps the selection and
    // checks it again against the present rooms.
    if (HoveredRow >= 1 && HoveredRow <= kSlots) SelectedRow = HoveredRow;
    SelectRow(SelectedRow);
}

// Decides what the join button will do. Armed with ChosenSlot -1 means the row's table is free and
// a room can be created; armed with a slot means joining that room. A running race or a full room
// leaves the button unarmed.
void TLix_SharkRaceMenu::SelectRow(uint8_t row) {
    Armed = 0;
    ChosenSlot = -1;
    if (row == 0) return;
    const int32_t s = FindRoom(row);
    if (s != -1) {
        if (Rooms[s].Status == 1) return SharkNote("比赛尚在进行中，无法加入...");
        if (Rooms[s].Players >= Rooms[s].Limit) return;
        ChosenSlot = s;
    }
    Armed = 1;
}

void TLix_SharkRaceMenu::JoinOrCreate() {
    if (!Armed) return;
    // Disarmed at once, so a second click does nothing until a row is chosen again.
    Armed = 0;
    if (ChosenSlot == -1) {
        // The row number becomes the table number and is saved before the selection is cleared.
        // Draw blinks the button just while it is armed, so the plain picture is put back by hand.
        NewTable = SelectedRow;
        SelectedRow = 0;
        JoinButton->Picture = JoinPicture;
        if (TextInputForm() == nullptr) return;
        TextInputForm()->PromptNumber("请输入人数上限(2~5人)", 0,
                                      [this](bool ok, int32_t n) { MaxPlayersEntered(ok, n); });
        return;
    }
    const TLix_SharkRoom& room = Rooms[ChosenSlot];
    if (room.Currency == 1 && SharkOwnMoney() < room.Stake) return SharkNote("沧岚币筹码不足，无法加入游戏");
    if (room.Currency == 2 && SharkRecord().Get().EntertainmentCoins() < room.Stake)
        return SharkNote("娱乐币筹码不足，无法加入游戏");
    SendSharkRequest(0x19, SharkTableField(room.Table));
}

void TLix_SharkRaceMenu::MaxPlayersEntered(bool ok, int32_t n) {
    if (!ok) return;
    // A number outside 2 to 5 asks again, while cancelling ends the chain without sending
    // anything.
    if (n >= 2 && n <= 5) {
        NewLimit = static_cast<uint8_t>(n);
        if (Lix_SelectForm() == nullptr) return;
        Lix_SelectForm()->ShowChoices(TextLines(ChipTypeMenu),
                                      [this](bool answered, int32_t line) { CurrencyChosen(answered, line); });
        return;
    }
    if (TextInputForm() != nullptr)
        TextInputForm()->PromptNumber("请输入人数上限(2~5人)", 0,
                                      [this](bool answered, int32_t m) { MaxPlayersEntered(answered, m); });
}

void TLix_SharkRaceMenu::CurrencyChosen(bool ok, int32_t line) {
    // Closing the list closes the choice too; that answer opens nothing new.
    if (!ok || closing_) return;
    if (line == 1 || line == 2) {
        NewCurrency = static_cast<uint8_t>(line);
        return PromptStake();
    }
    if (Lix_SelectForm() != nullptr)
        Lix_SelectForm()->ShowChoices(TextLines(ChipTypeMenu),
                                      [this](bool answered, int32_t l) { CurrencyChosen(answered, l); });
}

void TLix_SharkRaceMenu::PromptStake() {
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptNumber(NewCurrency == 1 ? "  请输入此局筹码      0~6000000两" : "  请输入此局筹码       0~6000两", 0,
                                  [this](bool ok, int32_t a) { StakeEntered(ok, a); });
}

void TLix_SharkRaceMenu::StakeEntered(bool ok, int32_t a) {
    if (!ok) return;
    // The stake may equal the balance or the limit but not exceed either. With 10000 coins, 6000
    // passes and 6001 is refused in the coin check below; with 5000 coins, 5500 is refused too. A
    // refusal asks for the stake again and keeps the limit and currency.
    if (NewCurrency == 1 && (SharkOwnMoney() < a || a > kMoneyStakeLimit)) {
        SharkNote("金钱不足！");
        return PromptStake();
    }
    if (NewCurrency == 2 && (SharkRecord().Get().EntertainmentCoins() < a || a > kCoinStakeLimit)) {
        SharkNote("你没这么多娱乐币喔!");
        return PromptStake();
    }
    NewStake = a;
    // The fields are table (2 bytes), limit (1), currency (1) and stake (4), eight bytes after the
    // request code and sub-code.
    ByteString fields = SharkTableField(NewTable);
    fields.push_back(static_cast<char>(NewLimit));
    fields.push_back(static_cast<char>(NewCurrency));
    SharkPut32(fields, static_cast<uint32_t>(NewStake));
    SendSharkRequest(0x15, fields);
}

void TLix_SharkRaceMenu::Close() {
    // Leave comes first because it shows the list again, which the SetVisible(false) below then
    // undoes. It also sends the room's own leave request, unless silent, ahead of the list's.
    if (RoomWindow != nullptr && RoomWindow->Visible) RoomWindow->Leave();
    // Choose may answer through CurrencyChosen. The flag covers that one call, so the answer
    // cannot open another prompt while the list is closing.
    closing_ = true;
    if (Lix_SelectForm() != nullptr && Lix_SelectForm()->Visible) Lix_SelectForm()->Choose();
    closing_ = false;
    if (TextInputForm() != nullptr && TextInputForm()->Visible) {
        TextInputForm()->Cancel();
        if (MenuHandler() != nullptr) MenuHandler()->HideLater(TextInputForm());
    }
    SetVisible(false);
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    if (!RaceStarting) SendSharkRequest(0x14);
}

void TLix_SharkRaceMenu::ShowAgain() {
    SetVisible(true);
    JoinButton->Picture = JoinPicture;
}

void TLix_SharkRaceMenu::HandleMessage(uint8_t subCode, const ByteString& payload) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(payload.data());
    switch (subCode) {
        case 23: return ShowList(payload);
        case 24:
            if (Visible) {
                // The server asked for the close, so Close must not report it back.
                RaceStarting = 1;
                Close();
            }
            return;
        case 25:
            if (payload.size() < TLix_SharkRoom::kBytes) throw RangeError("shark room update");
            return UpdateRoom(TLix_SharkRoom::Read(bytes));
        case 26:
            if (RoomWindow != nullptr && RoomWindow->Visible) {
                RoomWindow->SilentClose = 1;
                RoomWindow->Leave();
            }
            return;
        case 29:
            // ShowRoom throws on a short record before it changes anything, and the list then
            // stays visible.
            Room().ShowRoom(payload);
            SetVisible(false);
            return;
        case 30:
            if (RoomWindow != nullptr) {
                // Unlike 26, this does not ask whether the room is visible; Leave then still
                // brings the list back.
                RoomWindow->SilentClose = 1;
                RoomWindow->Leave();
            }
            return;
        case 34:
            if (payload.size() >= 2 && SharkLe16(bytes) != 0)
                SharkNote("你成功开启" + ByteString(TableOrdinalParts[0]) + SharkNumberWord(SharkLe16(bytes)) + ByteString(TableOrdinalParts[1]));
            return;
        case 35:
            if (payload.size() >= 2 && RoomWindow != nullptr && RoomWindow->Visible &&
                RoomWindow->Table() == SharkLe16(bytes)) {
                RoomWindow->SilentClose = 1;
                RoomWindow->Leave();
            }
            return;
        default: return;
    }
}

void TLix_SharkRaceMenu::Paint() {
    DrawMenuPicture(background_, Left, Top, true);
    SharkDrawText(true, Left + 190, Top + 45, kSharkTitle, 0, 200, "斗鱼场比赛");
    for (int r = 0; r < 6; ++r) {
        uint16_t colour = kSharkDarkText, back = 0;
        if (r != 0 && r == SelectedRow) colour = 0xF800;
        else if (r != 0 && r == HoveredRow) colour = 0x07E0, back = 0xF800;
        for (const TLix_StrList& line : Lines[r])
            SharkDrawText(false, Left + line.X + line.TextOffset, Top + line.Y, colour, back, 200, line.Text);
    }
}

void TLix_SharkRaceMenu::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Worked out after Paint, so a row's highlight follows the mouse one frame later.
    HoveredRow = 0;
    for (int r = 1; r <= kSlots; ++r) {
        const int32_t y = Top + 100 + 20 * r;
        // Uses the row heights set in ResetLines: row 2 covers 140 to 159 below Top. Change both
        // together.
        if (handler.MouseX >= Left + 20 && handler.MouseX < Left + 520 && handler.MouseY >= y && handler.MouseY < y + 20) {
            HoveredRow = static_cast<uint8_t>(r);
            break;
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    if (Armed && TickNow() - BlinkTime > kSharkBlinkMs) {
        BlinkPhase ^= 1;
        JoinButton->Picture = BlinkPhase ? JoinLitPicture : JoinPicture;
        BlinkTime = TickNow();
    }
    Tqo_Form::Draw(handler);
}

// ---- the room ------------------------------------------------------------------------------

TLix_SmallMenu::TLix_SmallMenu() {
    SetBounds(250, 35, 300, 400);
    background_ = MenuPictureIndex("ash004");
    const bool simplified = IsSimplifiedChinese(false);
    HostPicture = MenuPictureIndex(simplified ? "amuse09" : "amuse07");
    HostBlinkPicture = MenuPictureIndex(simplified ? "amuse10" : "amuse08");
    GuestPicture = MenuPictureIndex(simplified ? "LixCk1s" : "LixCk1");
    GuestBlinkPicture = MenuPictureIndex(simplified ? "LixCk2s" : "LixCk2");
    CloseButton = NewPictureButton(this, 265, 13, 16, 16, "cls002", [this] { Leave(); });
    CloseButton->Cursor = 9;
    ActButton = NewPictureButton(this, 92, 340, 48, 20, simplified ? "amuse09" : "amuse07", [this] { Act(); });
    LeaveButton = NewPictureButton(this, 160, 340, 48, 20, "amuse06", [this] { Leave(); });
    ResetRows();
    Visible = false;
}

uint16_t TLix_SmallMenu::Table() const { return SharkLe16(Record.data()); }
// Seats count from 1. Seat 3 starts at 14 + 2 * 26 = 66, with its player id there and its ready
// flag 25 bytes on, at 91.
int32_t TLix_SmallMenu::SeatPlayer(int seat) const { return SharkLe32(Record.data() + 14 + 26 * (seat - 1)); }
uint8_t TLix_SmallMenu::SeatReady(int seat) const { return Record[14 + 26 * (seat - 1) + 25]; }

void TLix_SmallMenu::ResetRows() {
    for (int i = 0; i < kSeats; ++i) {
        for (TLix_StrList& line : Rows[i]) {
            line = TLix_StrList{};
            line.Width = 128;
            line.Height = 20;
            line.Color = kSharkDarkText;
            line.Text = "无";
        }
        Rows[i][0].X = 50, Rows[i][0].Y = 80 + 40 * i, Rows[i][0].Text = SharkNumberWord(i + 1);
        Rows[i][1].X = 50, Rows[i][1].Y = 100 + 40 * i;
        Rows[i][2].X = 198, Rows[i][2].Y = 100 + 40 * i;
    }
    // Cleared for each room shown, so a flag left by an earlier close cannot swallow this room's
    // leave request.
    SilentClose = 0;
    HoveredRow = -1;
}

void TLix_SmallMenu::ShowRoom(const ByteString& record) {
    if (record.size() < kRecordBytes) throw RangeError("shark room record");
    SetVisible(true);
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
    AllReady = 0;
    ResetRows();
    std::copy_n(reinterpret_cast<const uint8_t*>(record.data()), kRecordBytes, Record.begin());
    if (SceneCtrl() != nullptr) {
        // Kept outside the window because the race reads the stake from here for its prize line.
        SceneCtrl()->SharkBetKind = Record[9];
        SceneCtrl()->SharkBetValue = SharkLe32(Record.data() + 10);
    }
    if (Table() == 0) return;
    for (int s = 1; s <= kSeats; ++s) {
        ByteString name;
        // A player missing from the player list keeps the reset texts, although the seat still
        // counts for LastSeat below.
        if (!SharkPlayerName(SeatPlayer(s), name)) continue;
        const uint8_t* seat = Record.data() + 14 + 26 * (s - 1);
        Rows[s - 1][0].Text = name;
        Rows[s - 1][1].Text = ByteString(reinterpret_cast<const char*>(seat + 5), std::min<uint8_t>(seat[4], 16));
        Rows[s - 1][2].Text =
            std::to_string(SharkLe16(seat + 21)) + ByteString(WinLossShort[0]) + std::to_string(SharkLe16(seat + 23)) +
            ByteString(WinLossShort[1]);
    }
    Rows[0][0].Text += "(桌长)";
    const int32_t own = Context().OwnCharacter().OwnId();
    Host = own == SeatPlayer(1) ? 1 : 0;
    if (Host) {
        TestAllReady();
    } else {
        ReadyPending = 0;
        for (int s = 2; s <= kSeats; ++s)
            if (SeatPlayer(s) == own) {
                // Holds what the button would do next. A ready flag of 0 gives 1: the button
                // blinks and Act sends 1. A flag of 1 gives 0: it rests and Act sends 2.
                ReadyPending = static_cast<uint8_t>(1 - SeatReady(s));
                break;
            }
    }
    LastSeat = 0;
    for (int s = 1; s <= kSeats; ++s)
        if (SeatPlayer(s) != 0) LastSeat = s;
    ActButton->Picture = Host ? HostPicture : GuestPicture;
}

// Looks at each seat up to the room's limit, the host's included, so with a limit of 3 the flags
// of seats 1 to 3 must all be set. The result decides whether the host's button blinks and whether
// Act sends the start.
void TLix_SmallMenu::TestAllReady() {
    AllReady = 1;
    for (int s = 1; s <= std::min<int>(Limit(), kSeats); ++s)
        if (SeatReady(s) == 0) AllReady = 0;
}

void TLix_SmallMenu::Act() {
    if (!Host) {
        ByteString fields = SharkTableField(Table());
        fields.push_back(ReadyPending ? '\x01' : '\x02');
        SendSharkRequest(0x17, fields);
    } else if (AllReady) {
        SendSharkRequest(0x18, SharkTableField(Table()));
    }
}

void TLix_SmallMenu::Leave() {
    SetVisible(false);
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    // The list comes back on silent closes too, so a caller that wants both windows gone closes
    // the list afterwards.
    if (Lix_SharkRaceMenu() != nullptr) Lix_SharkRaceMenu()->ShowAgain();
    if (SilentClose) {
        SilentClose = 0;
        return;
    }
    if (Host) SendSharkRequest(0x16, SharkTableField(Table()));
    else SendSharkRequest(0x1A);
}

void TLix_SmallMenu::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::RightMouseDown(shift, x, y);
    if (!Host || HoveredRow < 0) return;
    // Rows count from 0 and seats from 1: row 1 is seat 2. Seats below 2 are refused, so the host
    // cannot remove itself. The seat is stored because the answer arrives later.
    KickRow = HoveredRow + 1;
    ByteString name;
    if (KickRow < 2 || KickRow > kSeats || !SharkPlayerName(SeatPlayer(KickRow), name)) return;
    Context().Questions().AskOkCancel(0, "确定是踢除" + name + "?", [this](bool ok, int32_t) { KickAnswer(ok); });
}

void TLix_SmallMenu::KickAnswer(bool ok) {
    if (MenuHandler() != nullptr) {
        // The room takes back modality and focus after the question, whatever the answer was.
        MenuHandler()->SetModal(true, this);
        MenuHandler()->SetFocus(this);
    }
    if (!ok) return;
    ByteString fields = SharkTableField(Table());
    SharkPut32(fields, static_cast<uint32_t>(SeatPlayer(KickRow)));
    SendSharkRequest(0x1B, fields);
}

void TLix_SmallMenu::Paint() {
    DrawMenuPicture(background_, Left, Top, true);
    // A room record of table 0 (or beyond the number words) shows no title.
    const ByteString word = SharkNumberWord(Table());
    if (!word.empty()) SharkDrawText(true, Left + 114, Top + 40, kSharkTitle, 0, 200, ByteString(TableOrdinalParts[0]) + word + ByteString(TableOrdinalParts[1]));
    for (int i = 0; i < LastSeat && i < kSeats; ++i)
        for (const TLix_StrList& line : Rows[i]) {
            const bool hovered = i == HoveredRow;
            SharkDrawText(false, Left + line.X + line.TextOffset, Top + line.Y,
                          hovered ? 0x07E0 : static_cast<uint16_t>(line.Color), hovered ? 0xF800 : 0, 200, line.Text);
        }
    // Starts at the second seat: the host's row gets no ready mark.
    for (int i = 1; i < LastSeat && i < kSeats; ++i)
        SharkDrawText(false, Left + 25, Top + 90 + 40 * i, 0xFFE0, 0xF800, 16, SeatReady(i + 1) ? "√" : "  ");
}

void TLix_SmallMenu::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (TickNow() - BlinkTime > kSharkBlinkMs) {
        // The button blinks when a press is due: for the host once all are ready, for a guest not
        // yet ready.
        const bool blinking = Host ? AllReady != 0 : ReadyPending != 0;
        if (blinking) {
            BlinkPhase ^= 1;
            ActButton->Picture = BlinkPhase ? (Host ? HostBlinkPicture : GuestBlinkPicture) : (Host ? HostPicture : GuestPicture);
        }
        BlinkTime = TickNow();
    }
    // Skips the host's row. Each hit area is 40 high and so takes in both text lines of a seat.
    for (int row = 1; row < LastSeat && row < kSeats; ++row) {
        HoveredRow = -1;
        const int32_t y = Top + Rows[row][0].Y;
        if (handler.MouseX >= Left + 50 && handler.MouseX < Left + 550 && handler.MouseY >= y && handler.MouseY < y + 40) {
            HoveredRow = row;
            break;
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
