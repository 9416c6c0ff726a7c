// The text over a character: the speech bubble with its name, the stack of title lines
// (rank titles, sect and gang, life-skill title, nickname and name), the ranking emblems
// and the flying name.
#include <algorithm>
#include <array>

#include "core/client_context.h"
#include "core/game_set.h"
#include "core/main_window_link.h"
#include "base/game_tick.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "platform/surface.h"
#include "text/qo_tpu_chin.h"
#include "world/mav_itemnpc.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_race.h"
#include "world/sect_gang_tables.h"
#include "world/world_utils.h"

namespace qc {

namespace {

constexpr int32_t kRed = 0xF800, kWhite = 0xFFFF, kYellow = 0xFFE0, kCyan = 0x07FF, kGreen = 0x07E0;
constexpr int32_t kTitleGold = 0xFE04;
// The line the first gang's picture takes.
constexpr int32_t kTopGangPictureLine = 20;
constexpr int32_t kLine = 18, kTitleWidth = 200, kRaceWidth = 300;

// The life titles pair a level word with one of the first ten life skills.
static_assert(NoviceRankNames.size() == 10 && LifeSkillNamesRanking.size() >= 10);

// Emblem offsets by the number of emblems still to draw. The ninth place (a gang holding
// every ranking place) continues the map view's zig-zag one row lower on the right; the
// cart view's sixth to eighth continue its rows the same way.
constexpr std::array<std::array<int32_t, 2>, 9> kEmblemOffsets{
    {{-28, -78}, {-5, -78}, {14, -60}, {-50, -60}, {30, -42}, {-71, -42}, {49, -24}, {-90, -24}, {68, -6}}};
constexpr std::array<std::array<int32_t, 2>, 8> kCartEmblemOffsets{
    {{-18, -78}, {-40, -60}, {4, -60}, {-56, -42}, {20, -42}, {-72, -24}, {36, -24}, {-88, -6}}};

Tqo_Chinese* Text() { return ChineseRenderer().get(); }

bool OwnIsGameMaster() {
    const int32_t own = ManManager() ? ManManager()->OwnAvatarId : 0;
    return (own >= 90 && own <= 400) || (own >= 4 && own <= 6) || own == 1020 || own == 1069;
}

}  // namespace

uint32_t Tqo_Man::TickNowForMan() { return TickNow(); }

int32_t Tqo_Man::NameColour(int32_t repute, int32_t infamy) {
    if (infamy >= 1) return kRed;
    if (repute >= 351) return kWhite;
    if (repute <= -351) return kCyan;
    return kYellow;
}

int32_t Tqo_Man::BubbleNameColour(int32_t repute, int32_t infamy) {
    if (infamy > 0) return kRed;
    return repute > 0 ? kWhite : repute == 0 ? kYellow : kCyan;
}

ByteString Tqo_Man::LifeTitleText(uint8_t title) {
    if (title < 1 || title > 100) return {};
    return ByteString(NoviceRankNames[(title - 1) / 10]) + ByteString(LifeSkillNamesRanking[(title - 1) % 10]);
}

ByteString Tqo_Man::BuiltInSectName(uint16_t id) { return id >= 10 && id <= 41 ? ByteString(SectNames[id - 10]) : ByteString(); }

void Tqo_Man::EmblemOffset(int32_t j, bool cartView, int32_t& dx, int32_t& dy) {
    const int32_t last = cartView ? static_cast<int32_t>(kCartEmblemOffsets.size()) : 9;
    const int32_t i = std::clamp(j, 1, last) - 1;
    const auto& o = cartView ? kCartEmblemOffsets[static_cast<size_t>(i)] : kEmblemOffsets[static_cast<size_t>(i)];
    dx = o[0];
    dy = o[1];
}

int32_t Tqo_Man::EmblemBase(int32_t count) {
    if (count <= 0) return 0;
    if (count == 1) return -74;
    // Every two more emblems raise the row by one line; nine continue the rule.
    return -74 - 18 * (count / 2);
}

void Tqo_Man::ShowSpeech(const ByteString& text, bool onlyKnownItems) {
    SpeechOffsetX = -83;
    SpeechOffsetY = -118;
    Speaking = 1;
    SpeechStart = TickNow();
    SpeechText = ExpandItemLinks(text, onlyKnownItems);
}

void Tqo_Man::DrawSpeech(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (ActionState == 10) return;
    const int32_t ride = OwnRole() ? OwnRole()->RideId : 0;
    const bool cartView = ride != 0 && Context().Carts().RideViewActive();
    if (ride != 0 && !cartView) return;
    int32_t ax = X - cameraX, ay = Y - cameraY;
    if (cartView) {
        const int32_t hundreds = (ride / 100) % 10;
        if (!(hundreds == 5 || hundreds == 6)) ax = X, ay = Y;
    } else if (Aboard && Context().Sea().ShipSceneActive()) {
        ax = DrawnX - cameraX, ay = DrawnY - cameraY;
    }
    const int32_t bx = ax + SpeechOffsetX, by = ay + SpeechOffsetY;
    if (!SpeechText.empty() && Text()) {
        Text()->DrawText(bx + 10, by + 8, 0, BubbleNameColour(Repute, Infamy), 0, 128, kLine, GetName(), target, true);
        Text()->DrawText(bx + 6, by + 26, 0, kWhite, 0, 168, kLine, SpeechText, target, true);
    }
    if (CheerTrigger) {
        CheerTrigger = 0;
        CheerShown = 1;
        CheerStart = TickNow();
    }
    if (!CheerShown) return;
    const int64_t elapsed = static_cast<uint32_t>(TickNow() - CheerStart);
    if (elapsed > 14999) {
        CheerShown = 0;
        return;
    }
    if (!PictureDB()) return;
    const int32_t picture = PictureDB()->IndexOfPicture("ptface1");
    if (picture < 0) return;
    const int32_t frame = static_cast<int32_t>((elapsed / 200) % 4);
    PictureDB()->DrawPictureRect(picture, target, ax - 50, ay - 200, TRect{frame * 88, 0, frame * 88 + 88, 88}, true);
}

void Tqo_Man::DrawHawkingBubble(int32_t cameraX, int32_t cameraY, int32_t sceneMode, platform::Surface& target) {
    if ((StatusFlags & kStallMarkBit) == 0 || HawkCount == 0) return;
    const int32_t dx = HawkX - cameraX, dy = HawkY - cameraY;
    if (dx < -200 || dx > 1000 || dy < -120 || dy > 720) return;
    const bool right = dx >= 400;
    const int32_t pictureX = right ? dx - 135 : dx + 15;
    const int32_t textX = right ? dx - 125 : dx + 37;
    const int32_t bubbleY = sceneMode == 0 ? dy - 140 : sceneMode == 1 ? dy - 155 : dy;
    if (PictureDB()) {
        const int32_t picture = PictureDB()->IndexOfPicture(right ? "vendor03" : "vendor04");
        if (picture >= 0) PictureDB()->DrawPicture(picture, target, pictureX, bubbleY, true);
    }
    const uint32_t now = TickNow();
    if (static_cast<uint32_t>(now - HawkTick) > 3000) {
        HawkTick = now;
        const uint8_t next = HawkIndex > 3 ? 0 : static_cast<uint8_t>(HawkIndex + 1);
        // An empty line gives way to the next filled one, else to the first filled one; with
        // every line empty the index stays.
        int32_t found = -1;
        for (int32_t i = next; i < 5 && found < 0; ++i)
            if (!HawkTexts[static_cast<size_t>(i)].empty()) found = i;
        for (int32_t i = 0; i < 5 && found < 0; ++i)
            if (!HawkTexts[static_cast<size_t>(i)].empty()) found = i;
        if (found >= 0) HawkIndex = static_cast<uint8_t>(found);
    }
    if (Text() && HawkIndex < 5)
        Text()->DrawText(textX, bubbleY + 15, 0, HawkColour, 0, 100, 25, HawkTexts[HawkIndex], target, true);
}

void Tqo_Man::DrawEmblems(int32_t fx, int32_t fy, bool cartView, platform::Surface& target) const {
    const Tqo_Player* p = Player();
    if (!p || !OrgManager() || p->OrgId == 0) return;
    const Tqo_OrgManager& orgs = *OrgManager();
    const int32_t last = cartView ? 8 : 9;
    int32_t j = orgs.RankedPlaces(p->OrgId, last);
    if (j == 0) return;
    const int32_t base = fy + EmblemBase(j);
    auto draw = [&](int32_t place) {
        int32_t dx = 0, dy = 0;
        EmblemOffset(j, cartView, dx, dy);
        const int32_t picture = PictureDB() ? PictureDB()->IndexOfPicture(Tqo_OrgManager::kEmblemNames[static_cast<size_t>(place - 1)]) : -1;
        if (picture >= 0) PictureDB()->DrawPicture(picture, target, fx + dx, base + dy, true);
        --j;
    };
    for (int32_t place = 8; place >= 1; --place)
        if (static_cast<uint16_t>(orgs.OrgRanking[static_cast<size_t>(place)]) == p->OrgId) draw(place);
    if (!cartView && static_cast<uint16_t>(orgs.OrgRanking[9]) == p->OrgId) draw(9);
}

void Tqo_Man::DrawTitles(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (FigureHidden || ActionState == 10) return;
    const bool atSea = Context().Sea().ShipSceneActive();
    const int32_t fx = (atSea ? DrawnX : X) - cameraX, fy = (atSea ? DrawnY : Y) - cameraY;
    DrawEmblems(fx, fy, false, target);
    if (!Text()) return;
    const int32_t col = fx - 40;
    // The game master's display switch draws the labels close above the feet.
    int32_t y = NpcManager() != nullptr && NpcManager()->GmDisplay ? fy - 20 : fy - 118;
    const Tqo_Player* p = Player();
    Tqo_PlayerManager* dir = PlayerManager();
    auto line = [&](const ByteString& text, int32_t colour, int32_t style) {
        Text()->DrawText(col, y, style, colour, 0, kTitleWidth, kLine, text, target, true);
        y += kLine;
    };
    // The game-master line: the id of the hovered character; a battling character becomes
    // the one watched, and the server's value for it shows one line above.
    if (MainWindowLink().GmToggle && (!GameSet() || GameSet()->Options[64] == 0) && OwnIsGameMaster()) {
        BattleService& battle = Context().Battle();
        if ((ActionState & 0x3F) != 2) {
            if (battle.GmWatchedId() != 0) battle.SetGmWatchedId(0);
        } else {
            if (!IsOwnAvatar() && Id != battle.GmWatchedId()) {
                battle.SetGmWatchedId(Id);
                if (MsgSender()) SendRankTitleRequest(*MsgSender(), 2, Id);
            }
            if (const int32_t value = battle.GmShownValue(); value != 0) {
                // "战场": the label as it was once written down read "驹初", the Big5 bytes of
                // "戰場" taken for GBK.
                Text()->DrawText(col, y - kLine, 0, kYellow, 0, kTitleWidth, kLine,
                                 "第 " + std::to_string(value) + " 战场", target, true);
            }
        }
        line(ByteString(std::to_string(Id)), kYellow, 0);
    }
    if (dir) {
        const bool ranked = Id != 0 && std::find(dir->TitleIds.begin(), dir->TitleIds.end(), Id) != dir->TitleIds.end();
        if (dir->SelfArtFirstId != 0 && dir->SelfArtFirstId == Id) line("自创第一人", ranked ? kCyan : kTitleGold, 1);
        for (size_t i = 0; i < dir->TitleIds.size(); ++i)
            if (Id != 0 && dir->TitleIds[i] == Id) line(ByteString(LeaderTitleNames[i]), kTitleGold, 1);
        if (dir->WarGodId != 0 && dir->WarGodId == Id) line("战神", kTitleGold, 1);
    }
    const uint16_t orgId = p ? p->OrgId : 0;
    const int16_t topOrg = OrgManager() ? OrgManager()->TopOrgId : 0;
    if (orgId != 0 && orgId == static_cast<uint16_t>(topOrg)) {
        // The first gang's own picture stands in for its title where the data has one.
        const int32_t picture = PictureDB() ? PictureDB()->IndexOfPicture("org1st") : -1;
        if (picture < 0) {
            line("天下第一帮", kTitleGold, 1);
        } else {
            PictureDB()->DrawPicture(picture, target, col, y, true);
            y += kTopGangPictureLine;
        }
        line(OrgManager()->NameOf(orgId), kRed, 1);
    }
    // "群雄之首" belongs to the ranking record's leader, but the record the server sends
    // holds no leader id (an organisation, its value, kind and names): no one shows it.
    if (p && p->FactionId != 0) {
        ByteString sect;
        if (p->FactionId > 99) sect = p->FactionName + " " + p->FactionTitle;
        else if (p->FactionId >= 10 && p->FactionId <= 41) sect = BuiltInSectName(p->FactionId);
        else sect = p->FactionName;  // sects without a built-in name show the table's name
        if (FactionManager()) sect += FactionManager()->GetTitle(Id, p->ShownFigure);
        if (!sect.empty()) line(sect, kGreen, 0);
    }
    if (orgId != 0 && orgId != static_cast<uint16_t>(topOrg) && OrgManager() && OrgManager()->Find(static_cast<int16_t>(orgId)))
        line(OrgManager()->NameOf(orgId), kRed, 1);
    if (LifeTitle != 0 && GameSet() && GameSet()->Options[68] != 0) line(LifeTitleText(LifeTitle), kTitleGold, 0);
    const int32_t colour = NameColour(Repute, Infamy);
    // The directory entry found above serves every line (each lookup is a hash search).
    const int32_t nicknameY = y;
    line(p ? p->Nickname : ByteString(), colour, 0);
    const int32_t shadow = p && p->ListMarkB ? 0xA815 : p && p->ListMarkA ? 0x001F : 0;
    Text()->DrawText(col, y, 0, colour, shadow, kTitleWidth, kLine, GetDisplayName(), target, shadow == 0);
    DrawRaceLines(col, nicknameY, target);
}

void Tqo_Man::DrawRaceLines(int32_t col, int32_t nicknameY, platform::Surface& target) {
    const OwnRaceState& race = OwnRace();
    if (Context().Scene().CurrentMapId() != OwnRaceState::kRaceMap || race.RaceStarted != 1) return;
    const int32_t place = race.PlaceOf(Id);
    if (place < 0) return;
    const OwnRaceState::Racer& racer = race.Racers[static_cast<size_t>(place)];
    const HorseKind* horse = HorseKindRow(racer.Mount);
    ByteString name = horse ? ByteString(horse->Name) : ByteString();
    if (IsOwnAvatar() && race.Sprinting) name += " (状态:冲刺)";
    Text()->DrawText(col, nicknameY + 38, 0, kYellow, 0, kRaceWidth, kLine, name, target, true);
    if (!IsOwnAvatar()) return;
    // The race speed shown is the one the race table keeps for the own place.
    const int32_t speed = racer.Speed;
    const uint16_t barColour = speed >= 10 ? kGreen : speed >= 6 ? kYellow : kRed;
    if (speed > 0) target.FillRect({col, nicknameY + 56, col + 10 * speed, nicknameY + 59}, barColour);
    Text()->DrawText(col, nicknameY + 60, 0, kCyan, 0, kRaceWidth, kLine, "Speed:" + std::to_string(speed) + "/10", target,
                     true);
}

void Tqo_Man::DrawTitlesInCart(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (ActionState == 10) return;
    const bool screen = CartRideId <= 500;
    const int32_t fx = screen ? X : X - cameraX, fy = screen ? Y : Y - cameraY;
    DrawEmblems(fx, fy, true, target);
    if (!Text()) return;
    const int32_t col = fx - 40;
    int32_t y = fy - 118;
    const Tqo_Player* p = Player();
    auto line = [&](const ByteString& text, int32_t colour, int32_t style) {
        Text()->DrawText(col, y, style, colour, 0, kTitleWidth, kLine, text, target, true);
        y += kLine;
    };
    if (MainWindowLink().GmToggle) line(ByteString(std::to_string(Id)), kYellow, 0);
    if (p && p->FactionId != 0) {
        // Founded sects have no built-in name: their own name stands in its place.
        ByteString sect = p->FactionId > 99 ? p->FactionName : BuiltInSectName(p->FactionId);
        if (FactionManager()) sect += FactionManager()->GetTitle(Id, GetFigure());
        if (!sect.empty()) line(sect, kGreen, 0);
    }
    if (p && p->OrgId != 0 && OrgManager()) line(OrgManager()->NameOf(p->OrgId), kRed, 1);
    if (LifeTitle != 0 && GameSet() && GameSet()->Options[68] != 0) line(LifeTitleText(LifeTitle), kTitleGold, 0);
    const int32_t colour = NameColour(Repute, Infamy);
    line(GetNickname(), colour, 0);
    Text()->DrawText(col, y, 0, colour, 0, kTitleWidth, kLine, GetName(), target, true);
}

void Tqo_Man::DrawFlightName(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (!(EffectBits & 2) || !Text()) return;
    const int32_t fx = (Aboard ? DrawnX : X) - cameraX, fy = (Aboard ? DrawnY : Y) - cameraY;
    Text()->DrawText(fx - 50, fy, 0, NameColour(Repute, Infamy), 0, kTitleWidth, kLine, GetDisplayName(), target, true);
}

bool Tqo_Man::FigureContains(int32_t cameraX, int32_t cameraY, int32_t px, int32_t py) const {
    if (ActionState == 10 || FigureHidden) return false;
    const int32_t fx = X - cameraX, fy = Y - cameraY;
    // The figure's box: about a character's width and height above its foot point.
    return px >= fx - 20 && px < fx + 20 && py >= fy - 90 && py < fy;
}

}  // namespace qc
