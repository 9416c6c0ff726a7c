#include "features/sects/mav_casino.h"

#include <algorithm>
#include <string>

#include "app/client_context.h"
#include "base/byte_io.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "world/qo_playermanager.h"

namespace qc {

TMav_Casino* Casino = nullptr;

namespace {

struct KindInfo {
    const char* title;
    uint8_t seats, tables;
    int32_t miniGame;
};
constexpr KindInfo kKinds[] = {{"围棋", 2, 16, 36},     {"象棋", 2, 16, 37},     {"麻将", 4, 40, 38},
                               {"五子棋", 2, 16, 39},   {"象棋麻将", 4, 40, 55}, {"步步高升", 4, 40, 56}};

const KindInfo* Kind(uint8_t k) { return k >= 1 && k <= 6 ? &kKinds[k - 1] : nullptr; }

const char* StakeText(uint8_t kind, uint8_t chip, uint8_t level) {
    static const char* const k5c1[] = {"底   5000 - 台  1000", "底  10000 - 台  2000", "底  50000 - 台 10000",
                                       "底 100000 - 台 20000"};
    static const char* const k5[] = {"底   5 - 台  1", "底  10 - 台  2", "底  50 - 台 10", "底 100 - 台 20"};
    static const char* const k6c1[] = {"一张牌 2000", "一张牌 4000", "一张牌 6000", "一张牌 8000"};
    static const char* const k6[] = {"一张牌 2", "一张牌 4", "一张牌 6", "一张牌 8"};
    if (level < 1 || level > 4) return "";
    if (kind == 5) return (chip == 1 ? k5c1 : k5)[level - 1];
    return (chip == 1 ? k6c1 : k6)[level - 1];
}

bool DirectoryName(int32_t id, ByteString& name) { return id > 0 && Context().World().PlayerName(id, name); }

uint8_t DirectoryFigure(int32_t id) {
    if (!PlayerManager) return 0;
    const Tqo_Player* p = PlayerManager->GetPlayer(PlayerManager->IndexOfId(id));
    return p ? TMav_Casino::FigureCode(p->BaseFigure) : 0;
}

void SendMisc(uint8_t sub, const ByteString& payload) {
    if (MsgSender) SendMiscRequest(*MsgSender, sub, payload);
}

}  // namespace

TMav_Casino::TMav_Casino() {
    SetBounds(50, 30, 700, 540);
    Picture = MenuPictureIndex("add013");
}

int32_t TMav_Casino::OwnId() const { return Context().OwnCharacter().OwnId(); }

int32_t TMav_Casino::MiniGameKind(uint8_t kind) { return Kind(kind) ? Kind(kind)->miniGame : 0; }

uint8_t TMav_Casino::FigureCode(uint8_t f) {
    return (f >= 11 && f <= 18) || (f >= 138 && f <= 145) ? static_cast<uint8_t>(f - 10) : f;
}

void TMav_Casino::Open() {
    GameKind = Context().Windows().TakePendingGameKind();
    const KindInfo* k = Kind(GameKind);
    Title = k ? k->title : "";
    TableCount = k && k->tables == 40 ? 40 : 16;
    ResetPlayerList();
    if (MenuHandler) MenuHandler->SetFocus(this);
    if (!Visible) SetVisible(true);
}

ByteString TMav_Casino::StakePrefix(int32_t chipAmount, uint8_t level) const {
    if (GameKind == 3) return {};
    ByteString s = GameKind == 5 || GameKind == 6 ? ByteString(StakeText(GameKind, ChipKind, level)) : std::to_string(chipAmount);
    if (s.size() < 22) s.append(22 - s.size(), ' ');
    return s;
}

// The kind-dependent chip bytes, the description and (apply) the table's text.
void TMav_Casino::ParseTableBody(PayloadReader& r, int32_t n, bool apply) {
    int32_t amount = 0;
    uint8_t level = 0;
    if (GameKind == 1 || GameKind == 2 || GameKind == 4) {
        ChipKind = r.Byte();
        amount = r.Int32();
    } else if (GameKind == 5 || GameKind == 6) {
        ChipKind = r.Byte();
        level = r.Byte();
    }
    const ByteString description = r.ShortString();
    if (!apply) return;
    CasinoTable& t = Tables[static_cast<size_t>(n)];
    t.Text = (StakePrefix(amount, level) + description).substr(0, 100);
    t.SeatCount = Kind(GameKind) ? Kind(GameKind)->seats : 2;
    t.ChipKind = ChipKind;
}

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
            if (id < 0) throw RangeError("negative seat id");
            t.SeatIds[s] = id;
        }
        ByteString owner;
        if (known && DirectoryName(t.SeatIds[1], owner)) t.OwnerName = owner;
    }
    RefreshPage();
}

void TMav_Casino::FillSlotSeat(CasinoSlot& slot, int32_t seat, int32_t id) {
    slot.Ids[static_cast<size_t>(seat)] = id;
    ByteString name;
    if (DirectoryName(id, name)) {
        slot.Names[static_cast<size_t>(seat)] = name;
        slot.Figures[static_cast<size_t>(seat)] = DirectoryFigure(id);
        slot.Blinks[static_cast<size_t>(seat)] = {TickNow(), 0,
                                                  static_cast<uint16_t>(3000 + Context().Random().Next(3000))};
    }
}

void TMav_Casino::UpdateTable(PayloadReader& r) {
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
    if (OnPage(n)) {
        CasinoSlot& slot = Slots[static_cast<size_t>(SlotOf(n))];
        slot.State = t.State;
        slot.SeatCount = t.SeatCount;
        FillSlotSeat(slot, 1, owner);
    }
    if (owner != 0 && owner == OwnId()) SetOwnTable(n);
}

void TMav_Casino::SeatTaken(PayloadReader& r) {
    if (!SameKind(r)) return;
    const uint8_t n = r.Byte();
    const int32_t p = r.Int32();
    if (n < 1 || n > kTables || p < 0) return;
    CasinoTable& t = Tables[n];
    const int32_t seats = std::min<int32_t>(t.SeatCount, 4);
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
        const int32_t s = seated() ? 0 : firstEmpty();
        if (s > 0) {
            t.SeatIds[static_cast<size_t>(s)] = p;
            CasinoSlot& slot = Slots[static_cast<size_t>(SlotOf(n))];
            FillSlotSeat(slot, s, p);
            if (n == OwnTable) SeatNames[static_cast<size_t>(s)] = slot.Names[static_cast<size_t>(s)];
            if (p == OwnId()) {
                Joinable = false;
                OwnTable = n;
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
    if (t.SeatIds[1] != 0 && t.SeatIds[1] == OwnId() && firstEmpty() == 0) CanStart = true;
}

void TMav_Casino::SeatLeft(PayloadReader& r) {
    if (!SameKind(r)) return;
    const uint8_t n = r.Byte();
    const int32_t p = r.Int32();
    if (n < 1 || n > kTables) return;
    CasinoTable& t = Tables[n];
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
    if (t.SeatIds[1] != 0 && t.SeatIds[1] == OwnId()) CanStart = false;
    if (p != 0 && p == OwnId()) {
        OwnTable = 0;
        Idle = true;
    }
}

void TMav_Casino::StartGame(PayloadReader& r) {
    if (!SameKind(r)) return;
    const uint8_t n = r.Byte();
    if (n == 0 || n != JoinedTable || n > kTables) return;
    const CasinoTable& t = Tables[n];
    SceneService::TableGameSetup setup;
    setup.table = n;
    for (int32_t s = 1; s <= std::min<int32_t>(t.SeatCount, 4); ++s) setup.seatIds.push_back(t.SeatIds[static_cast<size_t>(s)]);
    setup.moveTime = t.MoveTime;
    setup.chipKind = t.ChipKind;
    const int32_t kind = MiniGameKind(GameKind);
    LogNotBuilt("windows: hiding the martial-art practice window for a table game");
    Dispose();
    Context().Scene().StartSmallGame(kind, setup);
}

void TMav_Casino::TableClosed(PayloadReader& r) {
    if (!SameKind(r)) return;
    const uint8_t n = r.Byte();
    if (n < 1 || n > kTables) return;
    CasinoTable& t = Tables[n];
    auto it = std::find(PlayerNames.begin(), PlayerNames.end(), t.OwnerName);
    if (!t.OwnerName.empty() && it != PlayerNames.end()) {
        PlayerNames.erase(it);
        ResetPlayerList();
    }
    if (t.SeatIds[1] != 0 && t.SeatIds[1] == OwnId()) Configured = false;
    else if (n == OwnTable) SendPage(Page);
    t = CasinoTable{};
    if (OnPage(n)) Slots[static_cast<size_t>(SlotOf(n))] = CasinoSlot{};
    if (n == OwnTable) {
        for (auto& s : SeatNames) s.clear();
        OwnTable = 0;
        Joinable = CanStart = false;
        Idle = true;
    }
}

void TMav_Casino::AddLobbyPlayers(PayloadReader& r) {
    if (!SameKind(r)) return;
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
    if (!DirectoryName(id, name)) return;
    if (flag == 1) {
        if (id != OwnId() && std::find(PlayerNames.begin(), PlayerNames.end(), name) == PlayerNames.end())
            PlayerNames.push_back(name);
    } else {
        auto it = std::find(PlayerNames.begin(), PlayerNames.end(), name);
        if (it != PlayerNames.end()) PlayerNames.erase(it);
    }
    ResetPlayerList();
}

void TMav_Casino::Dispose() {
    PlayerNames.clear();
    if (Casino == this) CloseAndFreeLater(Casino);
}

void TMav_Casino::CloseForm() {
    SendPage(0);
    Dispose();
}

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

void TMav_Casino::ClearPage() {
    for (int32_t s = 1; s <= 8; ++s) {
        CasinoTable& t = Tables[static_cast<size_t>(8 * (Page - 1) + s)];
        const uint8_t chip = t.ChipKind;
        t = CasinoTable{};
        t.ChipKind = chip;
    }
}

void TMav_Casino::ResetPlayerList() {
    PlayerTopRow = 0;
    PlayerRowCount = static_cast<int32_t>(PlayerNames.size());
    PlayerRowsShown = std::min(PlayerRowCount, 6);
}

void TMav_Casino::SetOwnTable(int32_t n) {
    OwnTable = static_cast<uint8_t>(n);
    for (auto& s : SeatNames) s.clear();
    JoinedTable = static_cast<uint16_t>(n);
}

void TMav_Casino::SelectSlot(int32_t s) {
    if (s < 1 || s > 8) return;
    const CasinoSlot& slot = Slots[static_cast<size_t>(s)];
    if (slot.State != 0)
        for (int32_t i = 2; i <= 4; ++i) SeatNames[static_cast<size_t>(i)] = slot.Names[static_cast<size_t>(i)];
    for (int32_t i = 1; i <= std::min<int32_t>(slot.SeatCount, 4); ++i)
        if (slot.Ids[static_cast<size_t>(i)] == 0) Joinable = true;
}

bool TMav_Casino::HasFreeSeat() const {
    if (OwnTable < 1 || OwnTable > kTables) return false;
    const CasinoTable& t = Tables[OwnTable];
    int32_t taken = 0;
    for (int32_t s = 1; s <= std::min<int32_t>(t.SeatCount, 4); ++s)
        if (t.SeatIds[static_cast<size_t>(s)] != 0) ++taken;
    return taken < t.SeatCount;
}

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
    password.resize(6, ' ');
    ByteString payload;
    payload += static_cast<char>(GameKind);
    payload += static_cast<char>(OwnTable);
    payload += password;
    payload += static_cast<char>(MoveTimeSetting);
    payload += Description.substr(0, 100);
    SendMisc(25, payload);
    Idle = false;
}

void TMav_Casino::SendJoin(int32_t table) {
    if (table < 1 || table > kTables) return;
    ByteString payload;
    payload += static_cast<char>(GameKind);
    payload += static_cast<char>(table);
    if (Tables[static_cast<size_t>(table)].State == 3) {
        ByteString password = Password.substr(0, 6);
        password.resize(6, ' ');
        payload += password;
    }
    JoinedTable = static_cast<uint16_t>(table);
    Idle = false;
    SendMisc(26, payload);
}

void TMav_Casino::SendStart() { SendMisc(27, ByteString{static_cast<char>(GameKind), static_cast<char>(OwnTable)}); }

void TMav_Casino::SendCloseTable() { SendMisc(28, ByteString{static_cast<char>(GameKind), static_cast<char>(OwnTable)}); }

void TMav_Casino::SendPage(uint8_t page) { SendMisc(22, ByteString{static_cast<char>(GameKind), static_cast<char>(page)}); }

void TMav_Casino::Paint() { LogNotBuilt("sects: the game-table lobby window's drawing"); }

void TMav_Casino::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void HandleTableGameMessage(PayloadReader& r) {
    const uint8_t sub = r.Byte();
    MessageLogService& log = Context().MessageLog();
    switch (sub) {
        case 32:
            if (!Casino) {
                auto* c = new TMav_Casino();
                Casino = c;
                c->BindGlobal(Casino);
                if (MenuHandler) MenuHandler->AddForm(c);
                c->Open();
            }
            Casino->LoadTables(r);
            return;
        case 33: {
            r.Skip(2);
            const int32_t id = r.Int32();
            const uint8_t result = r.Byte();
            if (result != 1) {
                if (Casino) Casino->Idle = true;
                log.AddNote("此桌已经有人开局", 0);
            } else if (id == Context().OwnCharacter().OwnId()) {
                LogNotBuilt("sects: the game-table settings wizard");
            }
            return;
        }
        case 35: {
            const uint8_t result = r.Byte();
            if (result == 1) {
                if (Casino) Casino->UpdateTable(r);
            } else {
                if (Casino) Casino->Idle = true;
                log.AddNote("开桌失败", 0);
            }
            return;
        }
        case 36: {
            const uint8_t result = r.Byte();
            if (result != 0) {
                log.AddNote("加入成功", 0);
                if (Casino) Casino->Joinable = false;
            } else {
                log.AddNote("加入失败", 0);
                if (Casino) {
                    Casino->Idle = true;
                    Casino->JoinedTable = 0;
                }
            }
            return;
        }
        default: break;
    }
    if (!Casino) return;
    switch (sub) {
        case 37: Casino->SeatTaken(r); return;
        case 38:
            Casino->SeatLeft(r);
            LogNotBuilt("games: ending a running table game when the opponent leaves");
            return;
        case 39: Casino->StartGame(r); return;
        case 40: Casino->TableClosed(r); return;
        case 41: Casino->AddLobbyPlayers(r); return;
        case 42: Casino->LobbyPlayerChanged(r); return;
        default: return;
    }
}

}  // namespace qc
