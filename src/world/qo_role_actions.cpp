// The own character's book reading, healing cursor, advanced-work step, marriage answer
// and sect-equipment check.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "base/game_tick.h"
#include "core/client_context.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_153_155.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/role_actions.h"
#include "world/role_arts.h"
#include "world/sect_gang_tables.h"

namespace qc {

namespace {

// Turns the own character's actions into server requests. An action first tests its conditions
// against the role, then either writes a note and stops, or sends a message or changes the cursor;
// nothing here deducts a cost from the role. Healing and choosing a marriage partner take two
// steps: the cursor is armed with a callback, and the request waits for the pick. The
// sect-equipment check depends on the current map: it takes off banned pieces, then sends request
// 9 or 10 depending on what bag 1 holds.
void ActionNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// The reading cursor: animated, busy, its animation counted from now.
void StartReadingCursor() {
    Tqo_Cursor* cursor = GameCursor();
    // ReadBook sends its request before coming here, so a missing cursor costs only the animation.
    if (cursor == nullptr) return;
    cursor->LoadActionCursor(0, 15, "cursor\\cur29_02.ani");
    cursor->StartTime = TickNow();
}

// One of these ids in bag 1 is enough for CheckSectEquipment to treat the set as carried.
constexpr std::array<uint16_t, 6> kContestEquipment{11128, 12122, 13062, 14050, 15073, 18057};
constexpr std::array<int32_t, 7> kLeaveMaps{2100, 2201, 2401, 3100, 4000, 5100, 5101};

// The 0 of the default case doubles as "not a contest sect" for IsContestSect. A new sect needs a
// map inside 1706..1721 as well, or the branch of CheckSectEquipment that compares headquarters is
// not reached.
int32_t SectHeadquartersMap(uint16_t sect) {
    switch (sect) {
    case 10: return 1710;
    case 15: return 1713;
    case 19: return 1714;
    case 23: return 1715;
    case 32: return 1718;
    case 36: return 1720;
    default: return 0;
    }
}

bool IsContestSect(uint16_t sect) { return SectHeadquartersMap(sect) != 0; }

void SendSectRequest(int64_t subCode, uint16_t sect) {
    if (MsgSender() == nullptr) return;
    // Low byte first, whatever the host's byte order: sect 300 (0x012C) goes out as 2C 01. The
    // view is given its length of 2 because the high byte is 0 for sects below 256 and would
    // otherwise end the text early.
    const char bytes[2] = {static_cast<char>(sect & 0xFF), static_cast<char>(sect >> 8)};
    SendContestRequest(*MsgSender(), subCode, std::string_view(bytes, 2));
}

}  // namespace

Tqo_Man* CharacterUnderPoint(int32_t x, int32_t y) {
    if (ManManager() == nullptr || MapCtrl() == nullptr) return nullptr;
    // The scan does not stop at a hit, so where figures overlap the one with the highest index
    // wins.
    Tqo_Man* found = nullptr;
    for (int32_t i = 0; i < ManManager()->Count; ++i) {
        Tqo_Man* man = ManManager()->GetMan(i);
        if (man != nullptr && man->FigureContains(MapCtrl()->CameraLeft, MapCtrl()->CameraTop, x, y)) found = man;
    }
    return found;
}

void BeginHealing(const Tqo_Role& role) {
    const bool armed = std::any_of(role.EquippedArts.begin(), role.EquippedArts.end(),
                                   [](uint16_t art) { return art == 1906 || art == 1322; });
    if (!armed) return ActionNote("需装备恒山慈悲疗法或者逍遥仙鹤术");
    if (role.Shen == 0) return ActionNote("神不足");
    if (role.Jing == 0) return ActionNote("精不足");
    Tqo_Cursor* cursor = GameCursor();
    if (cursor == nullptr) return;
    cursor->SetCursor(6);
    // The callback runs later and captures nothing, so it does not hold on to role. Shen and Jing
    // are not tested again when the target is picked.
    cursor->BeginPick([] { OnHealTarget(); });
}

// Finds the target from the mouse position at the moment of the call. Only the low six bits of the
// action state count: 0x42 is refused just like 2.
void OnHealTarget() {
    if (MenuHandler() == nullptr) return;
    const Tqo_Man* target = CharacterUnderPoint(MenuHandler()->MouseX, MenuHandler()->MouseY);
    // The character's condition is its action state; 2 is fighting.
    if (target == nullptr || (target->ActionState & 0x3F) == 2) return;
    if (MsgSender() != nullptr) SendPowerUse(*MsgSender(), 9, target->Id);
}

void SendAdvancedWorkStep(uint8_t step) {
    Tqo_Cursor* cursor = GameCursor();
    const Tqo_Role* role = OwnRole();
    // Copied before the reset at the end, so the message of step 3 still carries the old state and
    // kind. Without a cursor both go out as 0.
    const uint8_t state = cursor != nullptr ? cursor->WorkState : 0;
    const uint8_t value = cursor != nullptr ? cursor->WorkKind : 0;
    // Work state 4 carries no tool.
    const bool tool = state != 4 && role != nullptr;
    if (MsgSender() != nullptr) {
        // The 32 of the step takes the place of the sub-code: the step goes out as 160/32,
        // the sub-code of the resource work.
        SendAdvancedWork(*MsgSender(), 32, step, state, tool ? role->ToolDurability : 0, tool ? role->ToolVariant : 0,
                         tool ? role->ToolItemId : 0, value);
    }
    if (step == 3 && cursor != nullptr) cursor->WorkState = cursor->WorkKind = 0;
}

// Answer 0 sends a request at once, answer 1 hands partnerPick over to the cursor, and other
// answers do nothing.
void OnMarriageChoice(bool confirmed, int32_t answer, std::function<void()> partnerPick) {
    if (!confirmed) return;
    if (answer == 0) {
        if (MsgSender() != nullptr) SendWeddingRequest(*MsgSender(), std::string_view("\x01", 1));
    } else if (answer == 1) {
        if (Tqo_Cursor* cursor = GameCursor()) {
            cursor->SetCursor(6);
            cursor->BeginPick(std::move(partnerPick));
        }
        ActionNote("请慎重点选你的结婚对象");
    }
}

void ReadBook(Tqo_Role& role, uint16_t itemId, int16_t variant, uint8_t durability) {
    auto send = [&](int16_t v, uint8_t d) {
        if (MsgSender()) SendBookRead(*MsgSender(), itemId, v, d);
    };
    // The three listed books have their own conditions; every other item id is taken as a book
    // that teaches an art and needs a free place in the list.
    switch (itemId) {
    case 35041:
        if (role.Shen < 15) return ActionNote("神不足");
        if (role.SpecialSkillLevel > 50) return ActionNote("此书已阅读完毕");
        send(variant, durability);
        return StartReadingCursor();
    case 35048:
        if (role.Shen < 20) return ActionNote("神不足");
        if (role.Attr55 <= 0) return ActionNote("煞气已除");
        send(variant, durability);
        return StartReadingCursor();
    case 35052:
        if (role.Jing < 20) return ActionNote("精不足");
        if (role.Shen < 20) return ActionNote("神不足");
        if (role.StudyPoints < 1) return ActionNote("学习点数不足");
        // Mode 1 holds when the art is missing or below the level, so a character without art 1007
        // or with it at 29 may read on, while one at 30 is turned away.
        if (!HasMartialArtLevel(role, 1007, 30, 1)) return ActionNote("武功等级过高，无法再练");
        return send(variant, durability);
    default: {
        if (role.MartialArtCount >= Tqo_Role::kMartialArtPlaces) return ActionNote("可以学习的特殊武功已经满了");
        // Half of Attr32 lowers the cost, down to a floor of 2: Attr32 of 0 needs 20 Shen, 11
        // needs 15 (the half is rounded down), 36 and more need 2.
        const int32_t need = std::max(20 - role.Attr32 / 2, 2);
        if (role.Shen < need) return ActionNote("神不足");
        return send(0, 0);
    }
    }
}

void CheckSectEquipment(Tqo_Role& role) {
    const int32_t map = Context().Scene().CurrentMapId();
    const uint16_t sect = role.GetFactionId();
    if (map == 64 || map == 1744) {
        bool any = false;
        for (int slot = 1; slot <= 9; ++slot) {
            const int16_t id = role.EquipSlots[slot].ItemId;
            if (id == 0 || !Tqo_Role::IsTournamentBannedItem(static_cast<uint16_t>(id))) continue;
            role.Unequip(slot);
            any = true;
        }
        if (any) ActionNote("进入武林大会会场，卸下总坛装备");
    }
    const TRoleBag& bag1 = role.Bag(1);
    // Worked out after the unequip loop, so it sees bag 1 as that loop left it. The cap keeps the
    // scan inside the array if Length is larger.
    const bool carried = std::any_of(bag1.Places.begin(), bag1.Places.begin() + std::min(bag1.Length, Tqo_Role::kBagPlaces),
                                     [](const TRoleItem& e) {
                                         return e.ItemId != 0 && std::find(kContestEquipment.begin(), kContestEquipment.end(),
                                                                           e.Id()) != kContestEquipment.end();
                                     });
    // The note is a warning only: with 386 items or more the request still goes out. It is skipped
    // when a piece is already carried.
    auto enter = [&] {
        if (role.ItemTotal > 385) ActionNote("身上物品太多，门派装备可能放不下");
        if (!carried) SendSectRequest(9, sect);
    };
    const Tqo_FactionManager* sects = FactionManager();
    // Handles all cases except a sect above 100 on map 1744 or 2000, which fall through to the
    // end.
    if (sect <= 100 || (map != 1744 && map != 2000)) {
        if (map >= 1706 && map <= 1721 && IsContestSect(sect)) {
            if (SectHeadquartersMap(sect) != map) return;
            // Only an entry of the own sect with flag 0 stops the request. A missing table or a
            // sect not listed in it lets the request through.
            if (sects != nullptr)
                for (int i = 1; i <= 11; ++i)
                    if (sects->SectFlags[i].SectId == sect && sects->SectFlags[i].EntryFlag == 0) return;
            enter();
        } else if (std::find(kLeaveMaps.begin(), kLeaveMaps.end(), map) != kLeaveMaps.end() && IsContestSect(sect)) {
            if (carried) SendSectRequest(10, sect);
        }
        return;
    }
    if (map == 1744) {
        // Here the table is required, unlike above: without it nothing is sent. The request names
        // the own sect, not the one in place 12.
        if (sects != nullptr && sects->SectFlags[12].SectId > 100 && sects->SectFlags[12].EntryFlag == 1) enter();
    } else if (carried) {
        SendSectRequest(10, sect);
    }
}

}  // namespace qc
