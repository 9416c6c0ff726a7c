/*
 * Holds helpers shared by windows: calendar texts, directions between points and the pet-trade
 * click. The calendar formatters both rely on SplitGameDate, which rejects values outside the
 * range before any text is built.
 */
#include "windows/menu_fields.h"

#include <array>
#include <string>

#include "base/errors.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_common.h"
#include "world/followers.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {

constexpr int64_t kFieldQuartersPerDay = 96;
constexpr int64_t kFieldQuartersPerMonth = 2880;
constexpr int64_t kFieldQuartersPerYear = 34560;

const auto kFieldDoubleHours = TextPointers(EarthlyBranches);

}  // namespace

// Year is a single byte, hence the upper limit. Month and day count from 1 while the year counts
// from 0: 7104 quarters is two months and 14 days, giving year 0, month 3, day 15.
GameDate SplitGameDate(int64_t value) {
    if (value < 0 || value / kFieldQuartersPerYear > 255) throw RangeError("game date " + std::to_string(value));
    return {static_cast<uint8_t>(value / kFieldQuartersPerYear),
            static_cast<uint8_t>(value % kFieldQuartersPerYear / kFieldQuartersPerMonth + 1),
            static_cast<uint8_t>(value % kFieldQuartersPerMonth / kFieldQuartersPerDay + 1)};
}

ByteString PadNumber2(uint8_t n) { return (n <= 9 ? " " : "") + std::to_string(n); }

ByteString FormatGameDate(int64_t value, int32_t mode) {
    if (mode != 1) return {};
    const GameDate d = SplitGameDate(value);
    return PadNumber2(d.Month) + "月" + PadNumber2(d.Day) + "日";
}

ByteString FormatGameCalendar(int64_t value) {
    const GameDate d = SplitGameDate(value);
    // Lies in 0 to 95, so the double-hour index stays within 0 to 11: 50 gives index 6 and quarter
    // 2.
    const int64_t inDay = value % kFieldQuartersPerDay;
    return "沧岚" + std::to_string(d.Year + 1) + "年" + std::to_string(d.Month) + "月" + std::to_string(d.Day) + "日" +
           kFieldDoubleHours[static_cast<std::size_t>(inDay / 8)] + "时" + std::to_string(inDay % 8) + "刻";
}

int32_t Direction8(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    const double dx = static_cast<double>(ax) - bx;
    const double dy = static_cast<double>(by) - ay;
    // About the tangent of 22.5 degrees, so the lines r1 to r4 bound eight 45-degree sectors
    // centred on the directions. For A left of B by 10, r1 and r4 are both negative and d becomes
    // 2. Equal points fail each strict test and give 0.
    constexpr double t = 0.41421;
    const double r1 = t * dx - dy, r2 = dx - t * dy, r3 = dx + t * dy, r4 = t * dx + dy;
    int32_t d = 0;
    if (r4 >= 0 && r3 < 0) d = 1;
    if (r1 <= 0 && r4 < 0) d = 2;
    if (r2 <= 0 && r1 > 0) d = 3;
    if (r3 <= 0 && r2 > 0) d = 4;
    if (r4 <= 0 && r3 > 0) d = 5;
    if (r1 >= 0 && r4 > 0) d = 6;
    if (r2 >= 0 && r1 < 0) d = 7;
    return d;
}

int32_t OppositeDirection8(int32_t ax, int32_t ay, int32_t bx, int32_t by) { return (Direction8(ax, ay, bx, by) + 4) % 8; }

void PetTradePick() {
    if (Tqo_Man* man = CharacterUnderMouse()) {
        const int32_t id = man->GetRequestTargetId();
        // A character without a listed id ends the pick silently, before CancelAction is reached;
        // invitation and refusal both reach it.
        if (id == -1 || ManManager() == nullptr || ManManager()->IndexOfId(id) == -1) return;
        if (man->Pet == nullptr || man->Pet->Kind <= 0) {
            if (MsgSender() != nullptr) SendPetTradeInvite(*MsgSender(), id);
        } else {
            Context().MessageLog().AddNote("无法与身上已有Q宝的玩家进行交易", 0);
        }
        if (GameCursor() != nullptr) GameCursor()->CancelAction();
        return;
    }
    if (MenuHandler() != nullptr && dynamic_cast<Tqo_NPC*>(MenuHandler()->Hovered) != nullptr)
        Context().MessageLog().AddNote("欲进行Q宝交易请点选玩家", 0);
}

}  // namespace qc
