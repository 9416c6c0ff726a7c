/*
 * Shows the stored death notices, sends small queries under message 49 according to the chosen
 * line, and works out marker offsets for special maps. The parts share no state of their own;
 * lines outside the expected values are ignored.
 */
#include "windows/list_notices.h"

#include "base/bytestring.h"
#include "base/errors.h"
#include "core/game_set.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "windows/mav_form.h"

namespace qc {

namespace {

// Without a message sender the request is dropped silently.
void QueueNoticeRequest(uint8_t sub) {
    if (MsgSender() != nullptr) OutMessage(49, sub).Queue(*MsgSender());
}

}  // namespace

void ShowDeathNotices(int32_t line) {
    if (line != 1 && line != 2) return;
    if (Mav_Form() == nullptr) throw PlainError("memory not load");
    TMav_Form& f = *Mav_Form();
    f.SetBounds(150, 120, 500, 400);
    f.BackPicture = "ash005";
    f.Header = "注:此公告只纪录最近期死亡资讯";
    f.HeaderColor = 0xF800;
    f.HeaderX = 15;
    f.TitleColor = 0xF800;
    f.LargeTitle = true;
    f.LineColor = 31;
    f.LineX = 15;
    f.HoverHighlight = false;
    f.ShiftScrollBar(0, 10);
    f.Title = ByteString("死亡公告查询-") + (line == 1 ? "被杀公告" : "杀人公告");
    // Without a game set the pop-up still opens, with its title and no lines.
    if (const Tqo_GameSet* set = GameSet())
        for (const ByteString& notice : line == 1 ? set->DeathLog : set->KillerLog) f.AddListLine(notice);
    f.ShowListPopup(2);
}

void ChooseTimeQuery(int32_t line) {
    if (line == 1) QueueNoticeRequest(133);
    if (line == 2) QueueNoticeRequest(181);
}

void ChooseDeletionNoticeLine(int32_t line) {
    if (line == 4) QueueNoticeRequest(195);
}

void ChooseItemEffectQuery(int32_t line) {
    // The line travels as a single byte, hence the upper limit of 255.
    if (line < 1 || line > 255) return;
    if (MsgSender() != nullptr) OutMessage(49, 189).Byte(line).Queue(*MsgSender());
}

// The position is subtracted from a fixed origin. At (100, 50), map 1368 gives (115, 36) and map
// 16081 gives (-350, 60).
SpecialMapOffset GetSpecialMapOffset(int32_t mapId, int32_t x, int32_t y) {
    if (mapId == 1368 || mapId == 1640 || (mapId >= 15935 && mapId <= 15950)) return {true, 215 - x, 86 - y};
    if (mapId >= 16081 && mapId <= 16100) return {true, -x - 250, 110 - y};
    return {};
}

}  // namespace qc
