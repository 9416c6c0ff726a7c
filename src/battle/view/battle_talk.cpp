/*
 * Paints one line of battle dialogue over the finished screen. The current story entry is unpacked
 * into a speaker number and a text id; the speaker leads to an NPC record, and record and id
 * together choose the picture: the own head, the own figure, a stored portrait or the NPC's
 * figure. Name and line follow beside it. The story state is only read here, so the same line is
 * painted again until other code moves it on.
 */
#include "battle/view/battle_talk.h"

#include <array>
#include <string>

#include "base/errors.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "battle/view/fight_overlays.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/npc_table.h"
#include "scene/rud_event.h"
#include "ui/qo_element.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint16_t kTalkLocalSpeaker = 38520;  // the local player
constexpr int32_t kTalkOwnHeadText = 50475;    // the local player's head picture

int32_t TalkPicture(const std::string& name) { return PictureDB() ? PictureDB()->IndexOfPicture(name) : -1; }

// The own character's head picture at (0, 400); a sex or face number outside the portrait
// table shows none.
void DrawOwnHead() {
    const Tqo_Role* role = OwnRole();
    if (!role || !PictureDB()) return;
    const int32_t sex = role->Gender;
    // Head numbers of sex 2 are shifted by 127 against the face column, so 130 means face 3.
    const int32_t face = sex == 2 ? int32_t{role->HeadNumber} - 127 : role->HeadNumber;
    try {
        DrawMenuPicture(PictureDB()->GetPortraitIndex(sex - 1, 3, face), 0, 400, true);
    } catch (const RangeError&) {
    }
}

}  // namespace

void DrawBattleTalk(TJq& jq, TJq_Fight& f) {
    const uint8_t k = f.FightKind;
    if (k != 3 && k != 6 && k != 9 && k != 18 && k != 32) return;
    if (!jq.StoryShowing) return;
    const auto& e = f.Story.at(CheckIndex(f.StoryIndex, f.Story.size()));
    // The low byte comes first: 0x78, 0x96 give 0x9678 = 38520, the local player.
    const auto speaker = static_cast<uint16_t>(e[0] | (e[1] << 8));
    // Widened to unsigned before shifting, so that a high byte of 128 or more does not reach the
    // sign bit of an int.
    const auto textId =
        static_cast<int32_t>(uint32_t{e[2]} | (uint32_t{e[3]} << 8) | (uint32_t{e[4]} << 16) | (uint32_t{e[5]} << 24));
    // Entry 0 means no record. It and a speaker beyond the index both leave `npc` null, which
    // selects the own head and the own name below.
    const int32_t n = speaker < NpcIdIndex().size() ? NpcIdIndex()[speaker] : 0;
    const NpcRd* npc = n != 0 && static_cast<size_t>(n) < NpcTable().size() ? &NpcTable()[static_cast<size_t>(n)] : nullptr;

    DrawMenuPicture(TalkPicture("TalkWin1"), 0, 460, true);
    platform::Surface* display = UiSurface();
    const TRect clip{0, 470, 120, 590};
    if (npc && textId != kTalkOwnHeadText) {
        if (speaker == kTalkLocalSpeaker) {
            // The local player's figure in its own avatar's clothes as the map shows them.
            const Tqo_Man* avatar = ManManager() ? ManManager()->OwnAvatar() : nullptr;
            std::array<uint16_t, 3> look{};
            // Without an avatar the three items stay 0.
            if (avatar) look = avatar->ShownWornItems();
            if (MainRole() && display)
                MainRole()->DrawRolePreview(60, 570, nullptr, f.S1(0).FigureCode, 2, 5, 0, look, *display, clip, 7, false);
        } else if (const uint16_t portrait = npc->Word(23); portrait != 0) {
            DrawMenuPicture(TalkPicture("f" + std::to_string(portrait)), 0, 400, true);
        } else if (MainRole() && display) {
            MainRole()->DrawNpcPreview(60, 570, nullptr, npc->Word(25), 2, 5, 0, *display, clip, 0);
        }
    } else {
        DrawOwnHead();
    }
    const ByteString text = RudEventPack() ? RudEventPack()->GetText(textId) : ByteString();
    const ByteString name = !npc || npc->Word(0) == kTalkLocalSpeaker ? f.S1(0).Name : CutText(npc->NpcName(), 20);
    DrawBattleText(2, 220, 500, CutText(name + ":", 21), 22, 0xFFE0);
    // The line starts 10 pixels further right for each byte of the name: 6 bytes put it at x =
    // 280.
    DrawBattleText(2, 220 + 10 * static_cast<int32_t>(name.size()), 500, text, 22, 0xFFE0);
}

}  // namespace qc
