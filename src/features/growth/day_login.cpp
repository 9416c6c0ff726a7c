/*
 * Draws the daily-login window and sends the claim for its reward. The streak word and last claim
 * day stay on the own character and are read afresh for each paint and claim, so the window keeps
 * no copy of them. Painting turns the word into a display day, then into the listed rows; claiming
 * bypasses both and looks up the stored day. The shared window pointer is set on opening and
 * cleared on closing, and other code tests it to learn whether the window is open.
 */
#include "features/growth/day_login.h"

#include <algorithm>
#include <cstdio>

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/order_image_link.h"
#include "core/server_clock.h"
#include "engine/tables/effect_table.h"
#include "engine/tables/item_table.h"
#include "net/out_topup.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "world/qo_role.h"

namespace qc {

struct GrowthDayLoginInstances {
    TDay_Login* Day_Login = nullptr;
};

TDay_Login*& Day_Login() { return Instance<GrowthDayLoginInstances>().Day_Login; }

namespace {

// Without a table this is 0, which makes the listed range start at -15 or lower; Record then finds
// nothing and the list stays empty.
int32_t MaxDay() { return DayLoginItemTable() ? DayLoginItemTable()->GetMaxLoginDay() : 0; }

const DayLoginItemRd* Record(int32_t day) { return DayLoginItemTable() ? DayLoginItemTable()->FindLoginDay(day) : nullptr; }

void Note(const char* text) { Context().MessageLog().AddNote(text, 0); }

// The plus sign goes in only before a later entry, so a skipped slot leaves no stray sign: 2 of A,
// an empty slot and 1 of C give "AX2+CX1".
ByteString RewardText(const DayLoginItemRd& r) {
    ByteString out;
    const std::pair<uint16_t, uint16_t> rewards[] = {
        {r.RewardItem1, r.RewardCount1}, {r.RewardItem2, r.RewardCount2}, {r.RewardItem3, r.RewardCount3}};
    for (const auto& [id, count] : rewards) {
        if (id == 0 || count == 0) continue;
        if (!out.empty()) out += "+";
        out += ItemRecordOfId(id).Name.Str() + "X" + std::to_string(count);
    }
    return out;
}

// Bold (style 1) unless said otherwise: the list's rows are plain.
void Text(int32_t x, int32_t y, int32_t colour, int32_t back, int32_t width, const ByteString& s, bool large = false,
          int32_t style = 1) {
    if (!ChineseRenderer() || !UiSurface()) return;
    if (large) ChineseRenderer()->DrawLargeText(x, y, style, colour, back, width, 20, s, *UiSurface(), back == 0);
    else ChineseRenderer()->DrawText(x, y, style, colour, back, width, 20, s, *UiSurface(), back == 0);
}

}  // namespace

// The cast drops the time of day, so differences between two of these values count calendar days
// and not spans of 24 hours.
int32_t DayLoginToday() { return static_cast<int32_t>(ServerDateTime()); }

// With a table of 30 days, day 5 claimed yesterday shows as day 6, unclaimed, and day 30 claimed
// yesterday wraps to day 1. Day 5 left unclaimed yesterday falls back to day 1. If the last claim
// day is today, the stored state is shown as it is.
DayLoginDay DayLoginDisplayDay(uint16_t word, int32_t lastClaimDay, int32_t today, int32_t maxDay) {
    uint8_t days = 0, claimed = 0;
    TDayLoginItemTBManager::SplitWord(word, days, claimed);
    DayLoginDay out{days, claimed != 0};
    const int32_t diff = today - lastClaimDay;
    if (diff == 1) {
        if (out.claimed) {
            ++out.day;
            if (out.day > maxDay) out.day = 1;
        } else {
            out.day = 1;
        }
        out.claimed = false;
    } else if (diff != 0) {
        // A gap of two or more days breaks the streak; a last claim day later than today lands
        // here too.
        out = {1, false};
    }
    return out;
}

std::vector<int32_t> DayLoginListedDays(int32_t displayDay) {
    std::vector<int32_t> days;
    // The list starts at the shown day until fewer than sixteen days remain. With 30 days, day 6
    // lists 6 to 21, while day 20 lists 15 to 30. A table shorter than sixteen days gives a start
    // of 0 or below, and the lookup drops the days that do not exist.
    const int32_t s = std::min(MaxDay() - 15, displayDay);
    for (int32_t k = s; k <= s + 15; ++k)
        if (Record(k) != nullptr) days.push_back(k);
    return days;
}

TDay_Login::TDay_Login() {
    Left = 160;
    Top = 35;
    Width = 500;
    Height = 450;
    SetBorderWidth(8);
    Picture = MenuPictureIndex("cser_1");
    auto* close = new Tqo_Button(this);
    close->SetBounds(470, 0, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { Close(); };
    // The three reward pictures of the window's foot, with their tooltips.
    constexpr int32_t kRewardPictures[] = {37435, 37473, 37474};
    for (int32_t i = 0; i < 3; ++i) OrderImageLinks().Get().MakeOrderImage(this, 200 + 40 * i, 387, kRewardPictures[i]);
}

void TDay_Login::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("cser_3"), Left + 24, Top + 40, true);
    Text(Left + 170, Top + 15, 0x07FF, 0, 300, "每日登入好礼", true);
    Text(Left + 70, Top + 50, 0xFFE0, 0, 200, "连续登入天数");
    Text(Left + 230, Top + 50, 0xFFE0, 0, 200, "奖励内容");
    const Tqo_Role* role = OwnRole();
    const DayLoginDay d = role != nullptr ? DayLoginDisplayDay(role->DailyLoginWord, role->LastClaimDay, DayLoginToday(), MaxDay())
                                          : DayLoginDay{};
    const std::vector<int32_t> days = DayLoginListedDays(d.day);
    for (size_t i = 0; i < days.size(); ++i) {
        const int32_t k = days[i];
        // The row comes from the position in the list, not from the day number, so a day the table
        // lacks leaves no gap.
        const int32_t y = Top + 70 + 19 * static_cast<int32_t>(i);
        int32_t colour = 0xFFFF;
        if (k == d.day) {
            // The highlight is a run of spaces on a red ground, drawn before the row's text so
            // that the text lies on top.
            Text(Left + 70, y, 0, 0xF800, 500, ByteString(46, ' '), false, 0);
            colour = d.claimed ? 0xFC00 : 0xFFE0;
        }
        char row[64];
        // "%0.2d": the precision alone pads with zeros.
        std::snprintf(row, sizeof row, "第 %.2d 天可得到：", k);
        Text(Left + 70, y, colour, 0, 500, row, false, 0);
        if (const DayLoginItemRd* r = Record(k)) Text(Left + 230, y, colour, 0, 200, RewardText(*r), false, 0);
    }
    Text(Left + 24, Top + 400, 0xFC00, 0, 300, "奖励限当天领取");
    Text(Left + 24, Top + 420, 0xFC00, 0, 300, "登入以凌晨0点为基准");
    Text(Left + 355, Top + 400, 0xFFE0, 0, 200, "领取奖励", true);
    DrawMenuPictureRect(MenuPictureIndex("Life07"), Left + 355, Top + 425, platform::Rect{0, 0, 100, 2}, true);
}

void TDay_Login::Draw(Tqo_MenuHandler& handler) {
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TDay_Login::MouseDown(uint32_t, int32_t x, int32_t y) {
    // This area covers the claim label that Paint draws as plain text at the same offsets, down to
    // the line under it; move them together.
    if (x >= Left + 355 && x < Left + 455 && y >= Top + 400 && y < Top + 425) Claim();
}

bool TDay_Login::Claim() {
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return false;
    const uint16_t word = role->DailyLoginWord;
    if (DayLoginToday() - role->LastClaimDay == 0 && (word >> 8) != 0) {
        Note("今日奖励已经领取!");
        return false;
    }
    // The stored day, as the server sent it (the list may show the next one).
    const DayLoginItemRd* r = Record(word & 0xFF);
    if (r == nullptr) {
        Note("领取失败，请确认空间负重。");
        return false;
    }
    int64_t weight = 0, pieces = 0;
    const std::pair<uint16_t, uint16_t> rewards[] = {
        {r->RewardItem1, r->RewardCount1}, {r->RewardItem2, r->RewardCount2}, {r->RewardItem3, r->RewardCount3}};
    for (const auto& [id, count] : rewards) {
        // The product is taken in 64 bits: a weight of 40,000 times a count of 65,535 would not
        // fit in 32.
        weight += int64_t{ItemRecordOfId(id).Weight} * count;
        pieces += count;
    }
    // Both limits are strict and each piece counts as one place: with 297 places taken 2 pieces
    // pass, with 298 they do not.
    if (role->GetWeightLimit() > role->GetCarriedWeight() + weight && role->CountOccupiedPlaces(false) + pieces < 300) {
        if (MsgSender()) SendDayLoginRewardClaim(*MsgSender());
        return true;
    }
    Note("领取失败，请确认空间负重。");
    return false;
}

void TDay_Login::Close() {
    // Another instance may already hold the pointer, so only the window it names clears it.
    if (Day_Login() == this) Day_Login() = nullptr;
    // The close button calls this from inside its own click: the window is freed at the
    // end of the tick, not under the button.
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) MenuHandler()->CloseAndFreeLater(this);
    else delete this;
}

void OpenDayLogin() {
    if (Day_Login() != nullptr) Day_Login()->Close();
    auto* w = new TDay_Login();
    Day_Login() = w;
    w->Visible = true;
    if (MenuHandler()) {
        MenuHandler()->AddForm(w);
        MenuHandler()->SetFocus(w);
        MenuHandler()->SetModal(true, w);
    }
}

}  // namespace qc
