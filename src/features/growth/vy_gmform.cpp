/*
 * Carries a game master's command from a click on a row to the message sent. MouseDown finds the
 * row, RunCommand checks the own id's right to it and sets Command, then acts at once or opens a
 * prompt whose answer arrives later in one of the Entered methods. Those methods get only the
 * typed value, so Command and the ids kept from earlier prompts must hold until the chain ends.
 * The scrolling methods of GmRowScroll serve the list windows too and work from the range that
 * ShowRows sets.
 */
#include "features/growth/vy_gmform.h"

#include <string>

#include "base/errors.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/gm_monitor.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "scene/fight_place.h"
#include "scene/vy_scene.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "features/growth/growth_controls.h"
#include "features/growth/vy_gmlists.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/npcs.h"

namespace qc {
namespace {

// The pending ids sit beside the window pointer and not in the window, so they outlive a window
// that is freed.
struct FeaturesGrowthGmInstances {
    TVy_GMForm* Window = nullptr;
    int32_t PendingPlayerId = 0;
    int32_t PendingItemId = 0;
};

int32_t& PendingItemId() { return Instance<FeaturesGrowthGmInstances>().PendingItemId; }

// Row labels of lists A, B and C (a row with one label has it in all three).
struct RowLabels {
    const char* a;
    const char* b;
    const char* c;
};
// The place in this table is the row number less one, and RowRefusal and RunCommand know the rows
// by number alone: a row added or moved here shifts the meaning of both. The first label must be
// set in each row, as LabelsFor falls back on it when b or c is null.
constexpr RowLabels kRows[22] = {
    {"禁言", "禁言", "禁言(无此权限)"},
    {"解言", "解言", "解言(无此权限)"},
    {"跳到身边", nullptr, nullptr},
    {"断线", nullptr, nullptr},
    {"锁帐号", "锁帐号", "锁帐号(无此权限)"},
    {"查询同场景玩家ID", nullptr, nullptr},
    {"查玩家IP", nullptr, nullptr},
    {"抓某人到身边", nullptr, nullptr},
    {"帮玩家改名字(无此权限)", "帮玩家改名字", "帮玩家改名字(无此权限)"},
    {"查询玩家被锁状况", "查询玩家被锁状况", "查询玩家被锁状况(无此权限)"},
    {"关人", "关人", "关人(无此权限)"},
    {"放人", "放人", "放人(无此权限)"},
    {"要物品", "无", "无"},
    {"删组织", "无", "无"},
    {"查玩家ID", nullptr, nullptr},
    {"查玩家属性", nullptr, nullptr},
    {"查玩家被关状况", nullptr, nullptr},
    {"观战", nullptr, nullptr},
    {"解锁", "解锁", "解锁(无此权限)"},
    {"地表透明", nullptr, nullptr},
    {"战斗插槽", nullptr, nullptr},
    {"查询实战经验", nullptr, nullptr},
};

bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Lists B and C share no id, and an id from 70 to 400 in neither takes list A: 158 is in B, 160 in
// C, 100 in A.
bool ListB(int32_t id) {
    return id == 81 || id == 82 || id == 86 || id == 89 || id == 90 || id == 96 || In(id, 157, 159);
}
bool ListC(int32_t id) { return In(id, 101, 156) || In(id, 160, 400); }

}  // namespace

TVy_GMForm*& GmForm() { return Instance<FeaturesGrowthGmInstances>().Window; }
int32_t& PendingGmPlayerId() { return Instance<FeaturesGrowthGmInstances>().PendingPlayerId; }

// The silent refusal is tested first because 351 to 360 also lies inside 70 to 400. For id 355,
// row 1 gives 2 at once, while row 3 goes on to the second test and gives 0.
int32_t TVy_GMForm::RowRefusal(int32_t ownId, int32_t row) {
    // Rights come from the server's game-master flag and these id ranges only; no machine
    // address widens them.
    if (In(ownId, 351, 360) && row != 3 && row != 6 && row != 7 && row != 16) return 2;
    if (!In(ownId, 70, 400)) return 0;
    const bool refused = row == 1 || row == 2 || row == 5 || row == 10 || row == 11 || row == 12 || row == 19 ||
                         (row == 9 && !ListB(ownId));
    return refused ? 1 : 0;
}

std::vector<ByteString> TVy_GMForm::LabelsFor(int32_t ownId) {
    std::vector<ByteString> labels;
    if (!In(ownId, 70, 400)) return labels;
    for (const RowLabels& r : kRows) {
        const char* label = r.a;
        if (ListB(ownId) && r.b != nullptr) label = r.b;
        if (ListC(ownId) && r.c != nullptr) label = r.c;
        labels.emplace_back(label);
    }
    return labels;
}

TVy_GMForm::TVy_GMForm(int32_t ownId) : OwnId(ownId) {
    SetBounds(300, 64, 280, 368);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("add015");
    // The close button hides the window 250 ms after its press (its pressed look); the
    // window is kept.
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(223, 5, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->Visible = true;
    BuildScrollControls(this, Height);
    CommandLabels = LabelsFor(ownId);
    RowCount = static_cast<int32_t>(CommandLabels.size());
    HighRank = In(ownId, 300, 400) ? 1 : 0;
}

TVy_GMForm::~TVy_GMForm() = default;

// While the thumb is dragged, ThumbMoved turns its place into a first row; on release, PlaceThumb
// turns that row back into a place, so the thumb jumps to the row's exact spot. The callbacks hold
// a bare pointer to this object, which must live as long as the three controls.
void GmRowScroll::BuildScrollControls(Tqo_Form* owner, int32_t height) {
    UpButton = GrowthButton(owner, "scr007", 230, 60, 12, 12, [this] { ScrollUp(); });
    DownButton = GrowthButton(owner, "scr008", 230, height - 32, 12, 12, [this] { ScrollDown(); });
    ThumbHighest = height - 50;
    Thumb = new Tqo_ScrollButton(owner);
    Thumb->SetBounds(231, kThumbLowest, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    Thumb->Visible = true;
    Thumb->SetMinPos(kThumbLowest);
    Thumb->SetMaxPos(ThumbHighest);
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { PlaceThumb(); };
}

void GmRowScroll::ScrollUp() {
    if (TopRow < 1) return;
    --TopRow;
    PlaceThumb();
}

void GmRowScroll::ScrollDown() {
    // The highest first row is the range less 12, so 10 for 22 rows. With 12 rows or fewer the
    // limit is 0 or below and the button does nothing.
    if (TopRow >= ScrollRange - kPageRows) return;
    ++TopRow;
    PlaceThumb();
}

void GmRowScroll::ThumbMoved() {
    if (Thumb == nullptr || ScrollRange <= kPageRows || ThumbHighest <= kThumbLowest) return;
    // Rounds down: with 22 rows and the track from 78 to 318, a thumb at 198 gives 10 * 120 / 240
    // = 5, and row 10 comes only at the very end of the track.
    TopRow = (ScrollRange - kPageRows) * (Thumb->Top - kThumbLowest) / (ThumbHighest - kThumbLowest);
}

void GmRowScroll::PlaceThumb() {
    if (Thumb == nullptr) return;
    // The reverse of ThumbMoved: a first row of 5 out of 22 gives 78 + 240 * 5 / 10 = 198. The
    // short-list case also avoids a division by zero at exactly 12 rows.
    Thumb->Top = ScrollRange <= kPageRows
                     ? kThumbLowest
                     : kThumbLowest + (ThumbHighest - kThumbLowest) * TopRow / (ScrollRange - kPageRows);
}

void GmRowScroll::ShowRows(Tqo_Form* owner, int32_t rowCount) {
    ScrollRange = rowCount;
    // Right only while TopRow is within the range; then it is the smaller of rowCount and 12. A
    // caller that changes the number of rows must correct TopRow first, as TVy_GmListForm::Fill
    // does.
    VisibleRows = rowCount < TopRow + kPageRows ? rowCount : kPageRows;
    owner->Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(owner);
    MenuHandler()->SetModal(true, owner);
}

void TVy_GMForm::ShowModal() { ShowRows(this, RowCount); }

void DrawGmListFrame(int32_t picture, int32_t left, int32_t top) {
    DrawMenuPicture(picture, left, top, true);
    const int32_t track = MenuPictureIndex("scr004");
    DrawMenuPictureRect(track, left + 239, top + 85, {0, 0, 10, 40}, true);
    DrawMenuPictureRect(track, left + 239, top + 125, {0, 100, 10, 296}, true);
}

void TVy_GMForm::Paint() {
    DrawGmListFrame(Picture, Left, Top);
    if (ChineseRenderer() && UiSurface())
        ChineseRenderer()->DrawLargeText(Left + 35, Top + 15, 0, 0x07FF, 0x0000, 300, 20, "沧岚GM特异功能", *UiSurface(),
                                         true);
}

void TVy_GMForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ChineseRenderer() && UiSurface()) {
        for (int32_t i = 0; i < VisibleRows; ++i) {
            const int32_t k = TopRow + i;
            if (k < 0 || k >= static_cast<int32_t>(CommandLabels.size())) break;
            // A row takes 17 of its 21 pixels, so a gap of 4 belongs to no row. MouseDown repeats
            // these bounds, and both must change together or the lit row is not the one clicked.
            const int32_t x = Left + 10, y = Top + 80 + 21 * i;
            const bool over = handler.MouseX >= x && handler.MouseX <= Left + 224 && handler.MouseY >= y &&
                              handler.MouseY <= Top + 96 + 21 * i;
            ChineseRenderer()->DrawText(x, y, 0, over ? 0xFFE0 : 0xFFFF, over ? 0xF800 : 0x0000, 300, 20,
                                        CommandLabels[static_cast<size_t>(k)], *UiSurface(), true);
            if (k == ChosenRow)
                ChineseRenderer()->DrawText(x, y, 0, 0xFFE0, 0x0000, 300, 20, CommandLabels[static_cast<size_t>(k)],
                                            *UiSurface(), true);
        }
    }
    // Hover and children only: painting again would cover the rows.
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TVy_GMForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (int32_t i = 0; i < VisibleRows; ++i) {
        if (x < Left + 10 || x > Left + 224 || y < Top + 80 + 21 * i || y > Top + 96 + 21 * i) continue;
        ChosenRow = TopRow + i;
        RunCommand(ChosenRow);
        return;
    }
}

void TVy_GMForm::Note(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

Tqo_TextInputForm* TVy_GMForm::PromptFor(int32_t number) {
    // The first prompt is the common text prompt; the others are the user-interface core's
    // three game-master prompts.
    if (number <= 1) return TextInputForm();
    return GmPrompt(number - 2);
}

void TVy_GMForm::AskNumber(int32_t prompt, const ByteString& caption, void (TVy_GMForm::*answer)(bool, int32_t)) {
    // The first prompt is the common text prompt (made at start-up); the others are the
    // core's game-master prompts, made on first use.
    Tqo_TextInputForm* p = PromptFor(prompt);
    if (p == nullptr) return;
    // Only the method pointer is kept, and the window is looked up again when the answer comes: it
    // may have been freed or replaced by then, and a kept pointer would dangle. With no window the
    // answer is dropped.
    p->PromptNumber(caption, 0, [answer](bool ok, int32_t v) {
        if (GmForm() != nullptr) (GmForm()->*answer)(ok, v);
    });
}

void TVy_GMForm::AskText(int32_t prompt, const ByteString& caption,
                         void (TVy_GMForm::*answer)(bool, const ByteString&)) {
    Tqo_TextInputForm* p = PromptFor(prompt);
    if (p == nullptr) return;
    p->PromptText(caption, [answer](bool ok, const ByteString& text) {
        if (GmForm() != nullptr) (GmForm()->*answer)(ok, text);
    });
}

void TVy_GMForm::SendA(int32_t playerId, int32_t command) {
    if (MsgSender() != nullptr) SendGmCommand(*MsgSender(), playerId, command);
}

void TVy_GMForm::RunCommand(int32_t k) {
    const int32_t row = k + 1;
    CheckRange(row, 1, 255);
    Command = static_cast<uint8_t>(row);
    const int32_t refusal = RowRefusal(OwnId, row);
    if (refusal == 2) return;
    if (refusal == 1) return Note("无此权限");
    // Row 6 takes number 22 and the rows after it move down by one: row 7 is command 6, row 16 is
    // 15, row 22 is 21. The refusal test counts in rows, so it works on the number from before
    // this step.
    if (row == 6) Command = 22;
    else if (row >= 7) Command = static_cast<uint8_t>(row - 1);
    switch (Command) {
        case 9: case 16: {
            SendA(k, Command);
            // The server answers with its list; the next F9 builds a new window.
            if (GmForm() == this) CloseAndFreeLater(GmForm());
            return;
        }
        case 12: return AskNumber(1, "请输入ID", &TVy_GMForm::NumberEntered);
        case 13: return AskText(1, "请输入组织名称", &TVy_GMForm::OrgNameEntered);
        case 14: return AskText(1, "请输入玩家姓名", &TVy_GMForm::TextEntered);
        case 15:
            // Minutes first, then the player id through SecondNumberEntered. Without HighRank the
            // id is asked at once and MonitorMinutes stays 0.
            if (HighRank) return AskNumber(1, "请输入监控时间(分钟)", &TVy_GMForm::SecondNumberEntered);
            return AskNumber(1, "请输入玩家ID", &TVy_GMForm::PlayerIdEntered);
        case 17: return AskNumber(1, "请输入玩家ID", &TVy_GMForm::WatchIdEntered);
        case 19:
            if (MenuHandler() != nullptr) MenuHandler()->LastGmFunction.Code = 19;
            return ToggleDisplaySwitches();
        case 20:
            if (In(OwnId, 90, 400)) AskNumber(1, "请输入场次号码", &TVy_GMForm::PlayerIdEntered);
            return;
        case 22:
            if (In(OwnId, 300, 400)) ListMapCharacters();
            return;
        default: return AskNumber(1, "请输入玩家ID", &TVy_GMForm::PlayerIdEntered);
    }
}

void TVy_GMForm::ToggleDisplaySwitches() {
    Tqo_NPCManager* npcs = NpcManager();
    // Labels close above the characters' feet.
    if (In(OwnId, 90, 400) && npcs != nullptr) npcs->GmDisplay = !npcs->GmDisplay;
    if (!In(OwnId, 300, 400)) return;
    // The scene map's layers above the characters, and the NPCs 41000-41999.
    if (VySceneHandle() != nullptr) VySceneHandle()->ShowAllLayers = !VySceneHandle()->ShowAllLayers;
    if (npcs == nullptr) return;
    npcs->HideGmNpcs = !npcs->HideGmNpcs;
    npcs->RefreshVisibility();
}

// Commands 5, 8 and 10 need a second value: they keep the id and ask on with another prompt, as
// the one that just answered is still closing. The others leave the switch and send at once.
void TVy_GMForm::PlayerIdEntered(bool ok, int32_t v) {
    if (!ok) return;  // a cancelled prompt ends its chain, the battle-match request included
    switch (Command) {
        case 8:
            PendingGmPlayerId() = v;
            return AskText(2, "请输入新名字", &TVy_GMForm::TextEntered);
        case 10:
            PendingGmPlayerId() = v;
            return AskNumber(3, "请输入天数(3 or 7)", &TVy_GMForm::NumberEntered);
        case 5:
            PendingGmPlayerId() = v;
            return AskNumber(3, "请输入锁帐号时间(分钟)", &TVy_GMForm::LockMinutesEntered);
        case 15: {
            // The monitor: the server's answer also goes to the monitor file, and with
            // minutes typed the main loop asks for this player again every interval.
            GmMonitor& monitor = GameMasterMonitor();
            monitor.On = true;
            monitor.Minutes = MonitorMinutes;
            monitor.Target = v;
            break;
        }
        // Row 19 goes out as 17. Row 18 has Command 17 itself but ends in WatchIdEntered, which
        // sends a fight request instead, so the two do not meet.
        case 18: Command = 17; break;
        case 3: JumpTarget = v; break;
        default: break;
    }
    // Commands 20 and 21 both go out as 20. Command itself is left alone, so the next line still
    // tells them apart: only 20 adds the rank title request.
    SendA(v, Command == 21 ? 20 : Command);
    if (Command == 20 && MsgSender() != nullptr) SendRankTitleRequest(*MsgSender(), 3, v);
}

void TVy_GMForm::TextEntered(bool ok, const ByteString& text) {
    if (!ok) return;
    // Stored before the send, because SendA passes no name: GmTypedName hands it out from here.
    TypedName = text;
    SendA(PendingGmPlayerId(), Command);
}

void TVy_GMForm::NumberEntered(bool ok, int32_t v) {
    if (!ok) return;
    if (Command == 10) {
        CheckRange(v, 0, 255);
        if (MsgSender() != nullptr) MsgSender()->SendGmJail(PendingGmPlayerId(), 10, v);
        return;
    }
    if (Command == 12) {
        ItemTarget = v;
        AskNumber(4, "请输入物品名称", &TVy_GMForm::SecondNumberEntered);
    }
}

void TVy_GMForm::OrgNameEntered(bool ok, const ByteString& text) {
    if (ok && MsgSender() != nullptr) SendGmCommandString(*MsgSender(), PendingGmPlayerId(), Command, text);
}

void TVy_GMForm::LockMinutesEntered(bool ok, int32_t v) {
    if (ok && MsgSender() != nullptr) SendGmCommandText(*MsgSender(), PendingGmPlayerId(), Command, v);
}

// Serves two chains: for command 15 the value is minutes and a player id follows; for command 12
// it is the item id and the amount follows.
void TVy_GMForm::SecondNumberEntered(bool ok, int32_t v) {
    if (!ok) return;
    if (Command == 15) {
        MonitorMinutes = v;
        return AskNumber(3, "    请输入玩家ID        （Monitor）", &TVy_GMForm::PlayerIdEntered);
    }
    CheckRange(v, 0, 65535);
    PendingItemId() = v;
    AskNumber(3, "请选择数量", &TVy_GMForm::AmountEntered);
}

// Ends the chain with two messages in a fixed order. The first carries the full player id and then
// its low 16 bits, so 70000 goes as 70000 and 4464; the second carries the item and the amount.
void TVy_GMForm::AmountEntered(bool ok, int32_t v) {
    if (!ok) return;
    CheckRange(v, 0, 255);
    if (MsgSender() == nullptr) return;
    // The item request's first message goes only at the end of its chain, for the player
    // typed in it (never for a player id kept from an earlier command).
    SendGmCommandText(*MsgSender(), ItemTarget, 12, ItemTarget & 0xFFFF);
    SendGmCommandValue(*MsgSender(), ItemTarget, 12, PendingItemId(), v);
}

// Does not read Command, so the picker's second option can call it directly with the id it holds,
// without a prompt.
void TVy_GMForm::WatchIdEntered(bool ok, int32_t v) {
    if (!ok) return;
    if (MenuHandler() != nullptr) {
        Tqo_MenuHandler::LastGmFunctionRec& r = MenuHandler()->LastGmFunction;
        r = {};
        r.Number1 = v;
        r.Code = 17;
    }
    SendFightRequest(FillFightPlace(v, 1, 6, 2, 1, 0), 0, 0);
}

void OpenGmWindow() {
    // F9 ends a running monitor.
    GameMasterMonitor().On = false;
    // A window that was only hidden comes back with its scroll place, chosen row and typed name.
    // The own id is read when the window is made, and its labels and rights rest on that value
    // until it is freed.
    if (GmForm() == nullptr) {
        const int32_t own = static_cast<int32_t>(Context().OwnCharacter().OwnId());
        Context().Adopt(GmForm(), new TVy_GMForm(own));
        GmForm()->BindGlobal(GmForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(GmForm());
    }
    GmForm()->ShowModal();
}

ByteString GmTypedName() { return GmForm() != nullptr ? GmForm()->TypedName : ByteString(); }

}  // namespace qc
