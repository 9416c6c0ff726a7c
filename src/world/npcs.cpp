/*
 * Keeps the current map's NPCs in a table and runs each one from placement to removal: walking,
 * frames, speech, drawing and clicks. Placement records come in through LoadMapNpcs or
 * AddFromEvent and both pass through AddPlacement, which scales cells to pixels and applies the
 * visibility rules. After that, UpdateAll advances the shown NPCs and AddToDrawList hands the
 * visible ones to the map's draw list; a click goes to DoSelect. Map, double-hour and quarter are
 * read afresh through CurrentNpcClock, so the rules follow the scene. Removed NPCs stay allocated
 * until the next UpdateAll, because hover pointers and draw lists of the running frame may still
 * refer to them.
 */
#include "world/npcs.h"
#include "world/npc_shuffle.h"

#include "core/campaign_npc_link.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/game_set.h"
#include "core/stage_session.h"
#include "core/statue_title_link.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/npc_table.h"
#include "engine/texts/game_texts.h"
#include "text/qo_tpu_chin.h"
#include "net/qo_msgsender.h"
#include "net/out_message.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/npc_rules.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {
namespace {

// Colours in 5-6-5 form: 0xFFE0 has red and green full and blue empty, which gives yellow; 0x07FF
// has green and blue full, which gives cyan.
constexpr int32_t kNameWhite = 0xFFFF, kNameYellow = 0xFFE0, kNameCyan = 0x07FF, kSectGreen = 0x07E0;

// The sect name of an NPC's sect (entry sect - 10 of the sect-name table); a sect past the
// table's end has no name to show.
ByteString NpcSectName(int32_t sect) {
    // Sect 10 reads entry 0. Sect 9 would give -1, so the lower bound matters as much as the
    // table's end.
    const int32_t entry = sect - 10;
    if (entry < 0 || entry >= static_cast<int32_t>(SectNames.size())) return {};
    return ByteString(SectNames[entry]);
}

// Empty while no session exists, so a click can be logged at that time too.
ByteString AccountName() { return CurrentSession() ? CurrentSession()->Account : ByteString(); }

// Formats up to three numbers and then puts the account in the place of %s. A line with fewer %d
// still receives all three numbers; printf ignores surplus arguments.
void ClickLog(const char* format, long long a, long long b = 0, long long c = 0, bool error = true) {
    // The account goes in as it stands, after the numbers.
    std::string pattern(format);
    // Doubling the percent sign makes snprintf print a literal %s, which marks the account's place
    // in the finished text. Without it snprintf would take one of the numbers for a string
    // pointer.
    const std::size_t at = pattern.find("%s");
    if (at != std::string::npos) pattern.replace(at, 2, "%%s");
    // The numbers are passed as long long: each %d of the line reads one of them whole.
    for (std::size_t d = pattern.find("%d"); d != std::string::npos; d = pattern.find("%d", d + 4))
        pattern.replace(d, 2, "%lld");
    // Longer text is cut at 255 characters. The account is put in afterwards, so its length does
    // not count against the buffer, and a percent sign in it is not read as a format.
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern.c_str(), a, b, c);
    std::string line(buf);
    const std::size_t place = line.find("%s");
    if (place != std::string::npos) line.replace(place, 2, AccountName());
    if (error) LogError(line, "npc-click");
    else LogInfo(line, "npc-click");
}

// Scene modes 6 and 8 have no NPCs: loading, adding from events, updating and refreshing
// visibility all stop there.
bool SceneHasNpcs(int32_t mode) { return mode != 6 && mode != 8; }

}  // namespace

// Gathers the values that the rules compare. The player's own avatar decides the map when there is
// one; the scene's map id serves until then.
NpcRuleClock CurrentNpcClock() {
    NpcRuleClock c;
    SceneService& scene = Context().Scene();
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    c.mapId = own ? own->MapId : scene.CurrentMapId();
    const SceneService::CalendarValues cal = scene.Calendar();
    c.hour = cal.doubleHour;
    c.quarter = cal.quarter;
    return c;
}

// ---- one NPC -------------------------------------------------------------------------

Tqo_NPC::Tqo_NPC() { RestTime = 2600 + Random().Next(600); }

// Copies the NPC's row of the table into its fields. An index outside the table leaves the fields
// as they were, TableIndex included.
void Tqo_NPC::LoadTableValues(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(NpcTable().size())) return;
    TableIndex = index;
    const NpcRd& rd = NpcTable()[static_cast<std::size_t>(index)];
    Portrait = rd.Word(23);
    Sprite = rd.Word(25);
    // Both sprites start equal, so Draw's switch to AltSprite on the event maps changes nothing
    // until something sets it apart.
    AltSprite = Sprite;
    Sect = rd.Byte(82);
    // The word is read as a signed 16-bit number, so 65186 becomes -350. DrawName needs the sign
    // to tell its three colours apart.
    NameColourValue = static_cast<int16_t>(rd.Word(83));
}

// The result of the rules is not read here. The NPC goes in by mutable reference, so whatever
// changes in it changes inside that call.
void Tqo_NPC::RefreshShown() {
    const Tqo_NPCManager* table = NpcManager();
    NpcShownByRules(*this, CurrentNpcClock(), CurrentNpcSwitches(), table && table->HideGmNpcs);
}

void Tqo_NPC::SetShown(bool shown) {
    Shown = shown ? 1 : 0;
    // On map 8000 two NPCs always stay hidden.
    if (CurrentNpcClock().mapId == 8000 && (NpcId == 39003 || NpcId == 39007)) Shown = 0;
}

// Start and target both collapse onto the present position, so no part of an old walk is left to
// continue. RestStart is not touched: the rest already running goes on.
void Tqo_NPC::ResetWalk() {
    TargetX = StartX = X;
    TargetY = StartY = Y;
    FrameClock = TickNow();
    Walking = 0;
}

// Update does nothing for a hidden NPC, so its clocks grow old. Without new ones the rest would
// count as over and the NPC could walk off at its first update.
void Tqo_NPC::ShowWithClocks() {
    Shown = 1;
    FrameClock = RestStart = TickNow();
}

void Tqo_NPC::HideWithReset() {
    ResetWalk();
    Shown = 0;
}

uint8_t Tqo_NPC::DirectionTo(int32_t x, int32_t y, int32_t tx, int32_t ty) {
    const double A = static_cast<double>(x) - tx, B = static_cast<double>(ty) - y;
    auto sign = [](double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
    const int s1 = sign(0.41421 * A - B), s2 = sign(A - 0.41421 * B), s3 = sign(A + 0.41421 * B),
              s4 = sign(0.41421 * A + B);
    int octant = 0;
    if (s4 >= 0 && s3 < 0) octant = 1;
    if (s1 <= 0 && s4 < 0) octant = 2;
    if (s2 <= 0 && s1 > 0) octant = 3;
    if (s3 <= 0 && s2 > 0) octant = 4;
    if (s4 <= 0 && s3 > 0) octant = 5;
    if (s1 >= 0 && s4 > 0) octant = 6;
    if (s2 >= 0 && s1 < 0) octant = 7;
    return static_cast<uint8_t>((octant + 4) % 8);
}

void Tqo_NPC::PickWalkTarget() {
    // Kind 1 paces between two spots. From anywhere but the exact home spot it heads home first,
    // so a walk cut short by an obstacle is followed by a return.
    if (MoveKind == 1) {
        if (X == HomeX && Y == HomeY) {
            TargetX = SecondX;
            TargetY = SecondY;
        } else {
            TargetX = HomeX;
            TargetY = HomeY;
        }
        return;
    }
    // Other kinds leave the target unchanged; if it equals the position, Update ends the walk at
    // its next call.
    if (MoveKind < 2 || MoveKind > 5) return;
    const int32_t mode = Context().Scene().SceneMode();
    static constexpr int32_t kTile[] = {75, 110, 150, 190}, kScene[] = {100, 150, 200, 250};
    // The wander radius grows with the kind and depends on the scene: kind 3 gives 110 in mode 0
    // and 150 in mode 1, while other modes use 75 for every kind. The centre is the home spot, not
    // the present one, so the NPC does not drift away over many walks.
    const int32_t r = mode == 0 ? kTile[MoveKind - 2] : mode == 1 ? kScene[MoveKind - 2] : 75;
    uint16_t tx = 0, ty = 0;
    PickWanderSpot(HomeX, HomeY, r, tx, ty);
    TargetX = tx;
    TargetY = ty;
}

// One step of the NPC's life: it rests until RestTime has passed, walks to a target and rests
// again. FrameClock has two uses: at rest it times the frames, during a walk it holds the moment
// the walk began, which is why walking frames have WalkFrameClock. A hidden NPC is skipped whole,
// bubble and speech included.
void Tqo_NPC::Update() {
    if (!Shown) return;
    const uint32_t now = TickNow();
    if (Walking == 0) {
        // The subtraction is unsigned, so the elapsed time stays right when the tick counter wraps
        // round.
        if (now - FrameClock > FrameTime) {
            Frame = static_cast<uint8_t>(Frame >= 7 ? 0 : Frame + 1);
            FrameClock = now;
        }
        if (MoveKind != 0 && now - RestStart > static_cast<uint32_t>(RestTime)) {
            Walking = 1;
            // The target must be known before the direction is worked out, and the start is fixed
            // here because each later position is computed from it.
            PickWalkTarget();
            StartX = X;
            StartY = Y;
            FrameClock = RestStart = now;
            Direction = DirectionTo(X, Y, TargetX, TargetY);
        }
    } else {
        // Ends the walk at the last position stored in X and Y and begins a new rest from now.
        auto stop = [&] {
            RestStart = now;
            Walking = 0;
            StartX = X;
            StartY = Y;
        };
        // A walk of no length ends here; going on would divide by a distance of zero.
        if (TargetX == StartX && TargetY == StartY) {
            RestStart = now;
            Walking = 0;
            X = StartX;
            Y = StartY;
        } else {
            const int32_t dx = TargetX - StartX, dy = TargetY - StartY;
            // A leg must lie from -3000 to 2999 on both axes; a longer one is given up where the
            // NPC stands.
            if (dx < -3000 || dx >= 3000 || dy < -3000 || dy >= 3000) {
                stop();
            } else {
                const float distance = std::sqrt(static_cast<float>(dx) * dx + static_cast<float>(dy) * dy);
                const double elapsed = static_cast<double>(now - FrameClock);
                // The position comes from the start and the whole elapsed time, not from the last
                // step, so rounding does not add up. The NPC covers Speed * elapsed / 2000 along
                // the line: with Speed 60, 1000 ticks and a target 300 to the right of x 100, it
                // stands at 130.
                int32_t x = static_cast<int32_t>(StartX + dx / 2000.0 * Speed * elapsed / distance);
                int32_t y = static_cast<int32_t>(StartY + dy / 2000.0 * Speed * elapsed / distance);
                // Makes x + y even by moving one to the right. It comes before the clamp, which
                // may still end the walk on a target with an odd sum.
                if ((x + y) % 2 != 0) ++x;
                // Stops at the target instead of passing it. When start and target share an x,
                // both halves apply and x is held on that line, which also undoes the step to an
                // even sum.
                if ((TargetX >= StartX && x >= TargetX) || (TargetX <= StartX && x <= TargetX)) x = TargetX;
                if ((TargetY >= StartY && y >= TargetY) || (TargetY <= StartY && y <= TargetY)) y = TargetY;
                const int32_t mode = Context().Scene().SceneMode();
                // Blocked cells measure 16 pixels in mode 0 and 20 in mode 1. In other modes the
                // size is 0, which skips the test and the division by it.
                const int32_t cell = mode == 0 ? 16 : mode == 1 ? 20 : 0;
                // X and Y are not yet written, so an NPC that meets a blocked cell stays on its
                // last free spot.
                if (cell != 0 && Context().Scene().IsCellBlocked(x / cell, y / cell)) {
                    stop();
                } else {
                    X = x;
                    Y = y;
                    if (X == TargetX && Y == TargetY) {
                        RestStart = now;
                        Walking = 0;
                        StartX = TargetX;
                        StartY = TargetY;
                    }
                }
            }
        }
        // A FrameTime of 0 holds the picture still during a walk.
        if (FrameTime != 0 && now - WalkFrameClock > FrameTime) {
            WalkFrameClock = now;
            Frame = static_cast<uint8_t>(Frame >= 7 ? 0 : Frame + 1);
        }
    }
    if (BubbleOn && now - BubbleStart > 2000) {
        BubbleOn = 0;
        BubbleText.clear();
    }
    Tqo_NPCManager* table = NpcManager();
    // An empty first line means that the NPC has no speech, whatever the other lines hold.
    if (table && !SpeechLines[0].empty() && now - SpeechTime >= 4001) {
        // The turn belongs to the table and is shared by all its NPCs, so one speaker's change
        // moves the next speaker on as well. It is brought back to 0 before use, which keeps the
        // index from passing 9.
        if (table->SpeechTurn > 9) table->SpeechTurn = 0;
        SpeechTime = now;
        Speech = SpeechLines[static_cast<std::size_t>(table->SpeechTurn)];
        ++table->SpeechTurn;
    }
}

// Opens a bubble for about two seconds; a new text replaces the old one and restarts the time. The
// side is chosen now from the place on the screen: more than 400 pixels from the left edge it goes
// left, otherwise right, and it keeps that side if the camera moves.
void Tqo_NPC::Say(const ByteString& text) {
    const int32_t cameraX = MapCtrl() ? MapCtrl()->CameraLeft : 0;
    BubbleDx = X - cameraX > 400 ? -40 : 40;
    BubbleDy = -200;
    BubbleOn = 1;
    BubbleStart = TickNow();
    BubbleText = text;
}

// Draws the figure and, outside mode 0, the battle mark above it. Mode 0 returns early with the
// small figure, so the control bar's hiding and the sprite changes below do not reach it.
void Tqo_NPC::Draw(int32_t cameraX, int32_t cameraY, int32_t sceneMode, Tqo_PlainPic& target) {
    if (!MainRole()) return;
    // Action 1 is the walking set of pictures, 2 the standing one.
    const int32_t action = Walking ? 1 : 2;
    const int32_t sx = X - cameraX, sy = Y - cameraY;
    if (sceneMode == 0) {
        MainRole()->DrawNpcSpriteSmall(sx, sy, this, Sprite, action, Direction, Frame, target, 0, 0, 1, true, 0, 0);
        return;
    }
    const NpcRuleSwitches switches = CurrentNpcSwitches();
    const int32_t map = CurrentNpcClock().mapId;
    if (ControlBarHidesNpcs(switches, map)) return;
    int32_t sprite = Sprite;
    // The replacement sprite is local to this drawing; the NPC's own Sprite stays, and DoSelect
    // goes on testing that one.
    if (switches.kind == 3 && NpcId >= 60028 && NpcId <= 60063) sprite = 20435;
    else if (switches.kind == 4 && ((map >= 3301 && map <= 3305) || map == 3307)) sprite = AltSprite;
    const NpcSceneLink* link = NpcManager() ? NpcManager()->SceneLink() : nullptr;
    if (link && const_cast<NpcSceneLink*>(link)->SmallFigures())
        MainRole()->DrawNpcSpriteSmall(sx, sy, this, sprite, action, Direction, Frame, target, 0, 0, 1, true, 0, 0);
    else
        MainRole()->DrawNpcSprite(sx, sy, this, sprite, action, Direction, Frame, target, 0, 0, 1, true, 0, 0);
    // The label says that a battle is in progress.
    if (InBattle && ChineseRenderer())
        ChineseRenderer()->DrawTextOnPic(sx - 40, sy - 60, 1, 0xF800, 0, 300, 15, "战役进行中", target, true);
}

void Tqo_NPC::DrawName(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (!ChineseRenderer()) return;
    if (ControlBarHidesNpcs(CurrentNpcSwitches(), CurrentNpcClock().mapId)) return;
    const int32_t sx = X - cameraX - 40;
    int32_t y = Y - cameraY - 100;
    // These ranges read entries 0 to 27 and 42 to 44 of the sect names; other sects show no line.
    const ByteString sect = (Sect >= 10 && Sect <= 37) || (Sect >= 52 && Sect <= 54) ? NpcSectName(Sect) : ByteString();
    if (!sect.empty()) ChineseRenderer()->DrawText(sx, y, 0, kSectGreen, 0, 200, 15, sect, target, true);
    // The name moves down even when there is no sect line, so names stay at the same height above
    // all NPCs.
    y += 18;
    // 351 and more is white, -350 to 350 yellow, -351 and less cyan.
    const int32_t colour = NameColourValue > 350 ? kNameWhite : NameColourValue >= -350 ? kNameYellow : kNameCyan;
    // The block returns the height it used, and the name and its hover box both move down by it.
    if (NpcId == 41288) y += DrawStatueBlock(sx, y, colour, target);
    ChineseRenderer()->DrawText(sx, y, 0, colour, 0, 200, 15, Name, target, true);
    // The mouse on the name makes the NPC the hovered object.
    if (MenuHandler()) {
        // The hover box is 15 pixels high and counts 8 pixels for each byte of the name: a name of
        // 6 bytes spans 48 pixels. Where names overlap, the one drawn later wins.
        const int32_t mx = MenuHandler()->MouseX, my = MenuHandler()->MouseY;
        if (mx >= sx && mx < sx + 8 * static_cast<int32_t>(Name.size()) && my >= y && my < y + 15)
            MenuHandler()->HoverCandidate = this;
    }
}

// Draws the extra lines of a statue and returns how far its name must move down: 36 when lines
// were drawn, otherwise 0. The NPC's Number decides which record it shows.
int32_t Tqo_NPC::DrawStatueBlock(int32_t x, int32_t y, int32_t nameColour, platform::Surface& target) const {
    // The title statues of the three places: the place's title on the name line, its
    // holder 18 pixels lower.
    static constexpr uint16_t kTitlePlaces[] = {38, 39, 36};
    for (int32_t place = 1; place <= 3; ++place) {
        // Position in the list is the place: number 38 shows place 1, 39 place 2 and 36 place 3.
        if (Number != kTitlePlaces[place - 1]) continue;
        ChineseRenderer()->DrawText(x, y, 0, kNameYellow, 0, 160, 18, ByteString(PlaceRankNames[place - 1]), target,
                                    true);
        ChineseRenderer()->DrawText(x, y + 18, 0, kNameYellow, 0, 160, 18, StatueTitleRecords().Get().Title(place).HolderName,
                                    target, true);
        return 36;
    }
    // The ranking statues: the top organisation and its holder, once the record holds both
    // and a value.
    if (Number != 13 && Number != 14 && Number != 37) return 0;
    const StatueRanking r = StatueRankingRecord().Get().Ranking();
    if (r.OrganisationName.empty() || r.HolderName.empty() || r.Value == 0) return 0;
    ChineseRenderer()->DrawText(x, y, 0, nameColour, 0, 300, 50, r.OrganisationName + "-" + r.HolderName, target, true);
    return 36;
}

// Shows the line that Update chose last; it stays until the next change of line.
void Tqo_NPC::DrawSpeech(int32_t cameraX, int32_t cameraY, platform::Surface& target) const {
    if (!ChineseRenderer() || Speech.empty()) return;
    ChineseRenderer()->DrawText(X - cameraX - 80, Y - cameraY - 170, 0, kNameYellow, 0, 160, 18, Speech, target, true);
}

void Tqo_NPC::DrawBubble(int32_t cameraX, int32_t cameraY, platform::Surface& target) const {
    // Update clears the text when the time is over, and that is what takes the bubble off the
    // screen; BubbleOn is not asked here.
    if (!ChineseRenderer() || BubbleText.empty()) return;
    ChineseRenderer()->DrawText(X + BubbleDx - cameraX + 20, Y + BubbleDy - cameraY + 10, 0, kNameYellow, 0, 160, 18,
                              BubbleText, target, true);
}

// Tells the server which hero a click on an NPC chooses. The map decides the first byte (3 on the
// war maps, 1 on 17004, 4 on 17347) and the NPC the second; NPC 60265 sends 0 on all of them.
// Other pairs of map and NPC send nothing.
void Tqo_NPC::SendHeroChoice(int32_t map) const {
    // A confirmed hero choice sends no second one.
    if (MsgSender() == nullptr || Context().Battle().HeroChosen()) return;
    auto send = [](uint8_t kind, uint8_t value) { OutMessage(209, 2).Byte(kind).Byte(value).Queue(*MsgSender()); };
    const bool warMaps = map == 17174 || map == 17175 || (map >= 17316 && map <= 17333);
    if (warMaps && NpcId == 60265) send(3, 0);
    // Indexed by the id's distance from 60251: 60251 sends 5 and 60257 sends 1. The range test
    // where it is used keeps the index inside the seven entries.
    static constexpr uint8_t kHeroOf60251[] = {5, 4, 6, 3, 2, 7, 1};
    if (map == 17004 && NpcId == 60265) send(1, 0);
    if (map == 17004 && NpcId >= 60251 && NpcId <= 60257) send(1, kHeroOf60251[NpcId - 60251]);
    if (map == 17347 && NpcId == 60265) send(4, 0);
    struct Hero {
        uint16_t id;
        uint8_t second;
    };
    static constexpr Hero kHeroes[] = {{60797, 0x29}, {60799, 0x2A}, {60802, 0x2B}, {60803, 0x2C},
                                       {60804, 0x2D}, {60806, 0x2E}, {60820, 0x32}};
    for (const Hero& h : kHeroes) {
        if (h.id != NpcId) continue;
        // The same NPC has a different number on each kind of map: 60797 sends 16 on the war maps
        // and 0x29 on map 17347.
        if (warMaps) send(3, static_cast<uint8_t>(NpcId - 60781));
        if (map == 17347) send(4, h.second);
    }
}

// Tests the reach and opens nothing itself; DoSelect opens the window after a true result. Too far
// away, or without an own avatar, the player gets a note that the distance is too great. On
// success the cursor goes back to its normal form.
bool Tqo_NPC::OpenCraftingWithinReach() const {
    // The click point is where the mouse pressed, on the screen as the reach test takes it.
    const int32_t px = MenuHandler() ? MenuHandler()->MouseX : 0, py = MenuHandler() ? MenuHandler()->MouseY : 0;
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own == nullptr || !own->IsInItemReach(NpcId, px, py)) {
        Context().MessageLog().AddNote(ByteString("距离太远，无法合成物品"), 0);
        return false;
    }
    if (GameCursor()) GameCursor()->SetCursor(0);
    return true;
}

// Handles a click in stages. Riding or clicking too soon ends it; then come the actions tied to
// certain ids and maps, which let the click go on, then the crafting stations, which end it. What
// remains depends on the cursor: 0 runs the NPC's events, 1 and 2 ask for a battle, 25 opens
// crafting.
void Tqo_NPC::DoSelect() {
    const uint32_t now = TickNow();
    if (OwnRole() && OwnRole()->RideId != 0) {
        ClickLog("Tqo_NPC.DoSelect(qo_Role1.FGetOnCartID=%d)! account=%s", OwnRole()->RideId);
        return;
    }
    if (now - FSelectTime < Tqo_NPCManager::kClickGap) {
        ClickLog("Tqo_NPC.DoSelect(qo_NowTime=%d, FSelectTime=%d, qo_NPCGap=%d)! account=%s", now, FSelectTime,
                 Tqo_NPCManager::kClickGap);
        return;
    }
    // Set after the test, so refused clicks do not lengthen the wait.
    FSelectTime = now;
    // The contest grounds' campaign NPCs ask the control bar first; the click goes on.
    if (NpcId >= 60028 && NpcId <= 60063) CampaignNpcLinks().Get().CampaignNpcClicked(NpcId, HomeX, HomeY, InBattle);
    NpcSceneLink* link = NpcManager() ? NpcManager()->SceneLink() : nullptr;
    const int32_t map = CurrentNpcClock().mapId;
    // On the event maps a click on one of their own NPCs (55001-55004) prepares the
    // control bar's request, which a map event of the NPC sends later; the click goes on.
    const bool eventMaps = CurrentNpcSwitches().kind == 4 && ((map >= 3301 && map <= 3305) || map == 3307);
    if (eventMaps && NpcId >= 55001 && NpcId <= 55004) {
        OutMessage prepared(49, 186);
        // The home position is sent rather than the present one, which changes as the NPC walks.
        prepared.Word(NpcId).Word(static_cast<uint16_t>(HomeX)).Word(static_cast<uint16_t>(HomeY));
        Context().ControlBar().PrepareMessage(prepared.Bytes());
    }
    SendHeroChoice(map);
    // The pair-match hall's exchange NPC (id 39007, map-event number 199) asks to confirm
    // the coin exchange; the click goes on.
    if (map == 8000 && NpcId == 39007 && Number == 199) EventRuleSlot().Get().OpenCoinExchangeQuery();
    // A click on a puzzle NPC changes the puzzle's places round; the click goes on.
    if (NpcManager() && (NpcId == 41073 || NpcId == 41074) && map == 15195) ShuffleNpcPlaces(*NpcManager(), 2);
    if (NpcManager() && NpcId == 41231 && map >= 15462 && map <= 15468) ShuffleNpcPlaces(*NpcManager(), 1);
    // The id-specific click actions that end the click: the crafting stations open their
    // recipe window, the material store (41268) its list pop-up.
    if (NpcId >= 41262 && NpcId <= 41268) {
        if (!OpenCraftingWithinReach()) return;
        if (NpcId == 41268) {
            if (link) link->OpenListPopup(22);
        } else {
            TheWorkPlace().OpenCraftRecipes(NpcId);
        }
        return;
    }
    const int32_t kind = GameCursor() ? GameCursor()->CursorNumber : 0;
    // The statue of map 2800 shows the prizes of its figure's tab after the click's own
    // action; the NPC is read now, as that action may replace the map's NPCs.
    const bool statue =
        NpcId == 41288 && Number != 37 && Sprite >= 41379 && Sprite <= 41390 && CurrentNpcClock().mapId == 2800;
    // The sprites run in groups of three, one for each tab: 41379 gives tab 1, 41381 tab 3 and
    // 41382 tab 1 again. For other sprites the number has no meaning and is not used.
    const int32_t prizeTab = (Sprite - 41379) % 3 + 1;
    if (kind == 0) {
        const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
        // A group member who is not the leader cannot start the NPC's events. The click ends here
        // and is logged as information, not as an error.
        if (own && own->Group && own->IsGroupLeader == 0) {
            ClickLog("Tqo_NPC.DoSelect(qo_Cursor.Kind = %d)! account=%s", 0, 0, 0, false);
            return;
        }
        if (link) link->RunNpcEvents(*this);
    } else if ((kind == 1 || kind == 2) && Sect >= 10 && Sect <= 40) {
        // The cursor's action is used up before the id is tested, so a refused battle also clears
        // it.
        if (GameCursor()) GameCursor()->CancelAction();
        if (NpcId < 10000) {
            ClickLog("Tqo_NPC.DoSelect(aid = %d)! account=%s", NpcId);
            return;
        }
        // The avatar stops before the battle is requested.
        if (ManManager())
            if (Tqo_Man* own = ManManager()->OwnAvatar()) own->StopWalking();
        if (link) link->RequestNpcBattle(*this);
    } else if (kind == 25) {
        if (OpenCraftingWithinReach()) TheWorkPlace().OpenCraftRecipes(NpcId);
        return;
    }
    if (statue && link) link->ShowPrizeTab(prizeTab);
}

// ---- the table -----------------------------------------------------------------------

Tqo_NPCManager::Tqo_NPCManager() = default;
// Whatever still points at an NPC (the hovered object) lets go before the NPCs go.
Tqo_NPCManager::~Tqo_NPCManager() { Clear(); }

// Null for a place outside the table and for an empty one, so callers test the result once.
Tqo_NPC* Tqo_NPCManager::At(int32_t place) const {
    if (place < 0 || place >= Top) return nullptr;
    return npcs_[static_cast<std::size_t>(place)].get();
}

int32_t Tqo_NPCManager::PlaceOf(const Tqo_NPC& npc) const {
    for (int32_t i = 0; i < Top; ++i)
        if (npcs_[static_cast<std::size_t>(i)].get() == &npc) return i;
    return -1;
}

// Gives the element back as an NPC only while the table holds it; one that RemoveAt has retired
// gives null. The element must still be alive, as the cast reads the object.
Tqo_NPC* Tqo_NPCManager::AsHeldNpc(Tqo_Element* element) const {
    auto* npc = dynamic_cast<Tqo_NPC*>(element);
    return npc && PlaceOf(*npc) >= 0 ? npc : nullptr;
}

// The NPC id alone decides; number and name are not looked at.
bool Tqo_NPCManager::IsSkipped(int32_t, int32_t npcId, const ByteString&) const {
    return NpcPlacementSkipped(npcId, CurrentNpcClock());
}

// Creates an NPC in a free place and returns that place, or -1 when the rules skip it or the table
// is full. The name is not stored here; AddPlacement sets it.
int32_t Tqo_NPCManager::AddNpc(int32_t number, int32_t npcId, const ByteString& name) {
    if (IsSkipped(number, npcId, name)) return -1;
    int32_t place = -1;
    // Equal counts mean that there are no gaps below Top, so the NPC goes on the end; otherwise
    // the first gap is filled and Top stays.
    if (Count == Top) {
        if (Top >= kPlaces) return -1;
        place = Top;
    } else {
        for (int32_t i = 0; i < Top; ++i)
            if (!npcs_[static_cast<std::size_t>(i)]) {
                place = i;
                break;
            }
        if (place < 0) return -1;
    }
    auto npc = std::make_unique<Tqo_NPC>();
    npc->Number = static_cast<uint16_t>(number);
    npc->NpcId = static_cast<uint16_t>(npcId);
    // The id leads to a table row through the index; while no index is loaded, row 0 serves.
    npc->LoadTableValues(NpcIdIndex().empty() ? 0 : NpcIdIndex()[static_cast<uint16_t>(npcId)]);
    npcs_[static_cast<std::size_t>(place)] = std::move(npc);
    if (place == Top) ++Top;
    ++Count;
    return place;
}

int32_t Tqo_NPCManager::IdOfNumber(int32_t number) const {
    const Tqo_NPC* npc = FindByNumber(number);
    return npc ? npc->NpcId : -1;
}

// Returns the first match in table order, hidden NPCs included.
Tqo_NPC* Tqo_NPCManager::FindByNumber(int32_t number) const {
    for (int32_t i = 0; i < Top; ++i)
        if (Tqo_NPC* n = npcs_[static_cast<std::size_t>(i)].get(); n && n->Number == number) return n;
    return nullptr;
}

// Several NPCs can share an id, as the puzzle NPCs do; the first in table order is returned.
Tqo_NPC* Tqo_NPCManager::FindById(int32_t npcId) const {
    for (int32_t i = 0; i < Top; ++i)
        if (Tqo_NPC* n = npcs_[static_cast<std::size_t>(i)].get(); n && n->NpcId == npcId) return n;
    return nullptr;
}

// Takes an NPC out and fills its place with the last one, so places do not stay fixed: with Top 5,
// removing place 1 moves place 4 there and leaves Top at 4. A loop that removes while counting up
// must look at the same place again.
void Tqo_NPCManager::RemoveAt(int32_t place) {
    if (place < 0 || place >= Top || Top == 0) return;
    std::unique_ptr<Tqo_NPC>& slot = npcs_[static_cast<std::size_t>(place)];
    if (slot) {
        // What still refers to it this frame lets go now; the object itself lives to the
        // next frame's start, so a list drawn this frame never reaches freed memory.
        if (MenuHandler()) {
            if (MenuHandler()->HoverCandidate == slot.get()) MenuHandler()->HoverCandidate = nullptr;
            if (MenuHandler()->Hovered == slot.get()) MenuHandler()->Hovered = nullptr;
            if (MenuHandler()->PrevHovered == slot.get()) MenuHandler()->PrevHovered = nullptr;
        }
        retired_.push_back(std::move(slot));
    }
    const int32_t last = Top - 1;
    // Skipped when the removed place is the last one, where there is nothing to bring over.
    if (place != last) slot = std::move(npcs_[static_cast<std::size_t>(last)]);
    npcs_[static_cast<std::size_t>(last)].reset();
    --Top;
    if (Count > 0) --Count;
}

// Empties the table and frees the NPCs at once, the retired ones too, unlike RemoveAt. The hover
// pointers must therefore be cleared first.
void Tqo_NPCManager::Clear() {
    if (MenuHandler()) {
        // The cast picks out the NPCs, so a hovered object of another type stays hovered.
        for (Tqo_Element** ref : {&MenuHandler()->HoverCandidate, &MenuHandler()->Hovered, &MenuHandler()->PrevHovered})
            if (*ref && dynamic_cast<Tqo_NPC*>(*ref)) *ref = nullptr;
    }
    for (auto& n : npcs_) n.reset();
    retired_.clear();
    Count = Top = CopyCount = 0;
}

// Places one record and returns its place, or -1. With withSpeech the load, slot and event-map
// rules and the speech lines are applied as well; without it, only the visibility rules.
int32_t Tqo_NPCManager::AddPlacement(const NpcPlacement& r, bool withSpeech) {
    const int32_t mode = Context().Scene().SceneMode();
    // Record positions are in cells, 48 pixels wide in mode 0 and 20 in mode 1: cell 10 becomes
    // 480 or 200. The 48 is three of the 16-pixel cells that Update tests for blocking.
    const int32_t cell = mode == 0 ? 48 : mode == 1 ? 20 : 0;
    const int32_t place = AddNpc(r.Number, r.NpcId, r.Name);
    if (place < 0) return -1;
    Tqo_NPC& n = *npcs_[static_cast<std::size_t>(place)];
    n.SetName(r.Name);
    n.X = n.StartX = n.HomeX = r.HomeCellX * cell;
    n.Y = n.StartY = n.HomeY = r.HomeCellY * cell;
    n.TargetX = n.X;
    n.TargetY = n.Y;
    n.Direction = r.Direction;
    n.MoveKind = r.MoveKind;
    n.SecondX = r.SecondCellX * cell;
    n.SecondY = r.SecondCellY * cell;
    n.ShowFrom = r.ShowFrom;
    n.ShowTo = r.ShowTo;
    const NpcRuleClock clock = CurrentNpcClock();
    const NpcRuleSwitches switches = CurrentNpcSwitches();
    // Rest and frames count from now, so a new NPC stands for its whole RestTime before its first
    // walk.
    n.RestStart = n.FrameClock = TickNow();
    if (withSpeech) {
        // The load rules come before visibility, which must judge the NPC as they leave it.
        ApplyNpcLoadRules(n, clock);
        NpcShownByRules(n, clock, switches, HideGmNpcs);
        SpeechTurn = 0;
        n.SpeechTextId = r.SpeechTextId;
        if (n.SpeechTextId != 0 && link_) {
            // The first line shows at once; with SpeechTime set to now, Update changes it after
            // 4001 ticks at the earliest.
            n.Speech = link_->EventText(n.SpeechTextId);
            n.SpeechTime = TickNow();
            // The lines have consecutive text ids: a first id of 500 reads 500, 501, 502 and so
            // on.
            for (int32_t i = 0; i < Tqo_NPC::kSpeechLines; ++i)
                n.SpeechLines[static_cast<std::size_t>(i)] = link_->EventText(n.SpeechTextId + i);
        }
        ApplyNpcSlotRules(n, *this, clock, switches);
        ApplyNpcEventMapSprite(n, clock, switches);
    } else {
        NpcShownByRules(n, clock, switches, HideGmNpcs);
    }
    return place;
}

// Adds a map's records to the table without emptying it first, so what is already there stays.
// Records past the first 801 are ignored.
void Tqo_NPCManager::LoadMapNpcs(const std::vector<NpcPlacement>& records) {
    const int32_t mode = Context().Scene().SceneMode();
    if (!SceneHasNpcs(mode)) return;
    const int32_t map = CurrentNpcClock().mapId;
    // Cleared before the first placement, because AddPlacement runs the slot rules with this table
    // for each record.
    if (map >= 17216 && map <= 17235) EventSlots.fill(0);
    const std::size_t n = std::min<std::size_t>(records.size(), 801);
    for (std::size_t i = 0; i < n; ++i) AddPlacement(records[i], true);
    // The shuffle needs the whole group in place, so it follows the loop.
    if (map == 15195) ShuffleNpcPlaces(*this, 2);
    if (map >= 15462 && map <= 15468) ShuffleNpcPlaces(*this, 1);
}

// Deals the places on which the group's members stand out among them again. Each old place is
// given out exactly once, and a member may draw its own; with fewer than two members nothing
// moves.
void ShuffleNpcPlaces(Tqo_NPCManager& table, int32_t group) {
    if (group != 1 && group != 2) return;
    const std::size_t places = group == 1 ? 4 : 5;
    const auto inGroup = [group](uint16_t kind) { return group == 1 ? kind == 41231 : (kind == 41073 || kind == 41074); };
    std::vector<Tqo_NPC*> members;
    for (int32_t i = 0; i < table.Top && members.size() < places; ++i) {
        Tqo_NPC* n = table.At(i);
        if (n != nullptr && inGroup(n->NpcId)) members.push_back(n);
    }
    // A random order of the places the present NPCs stand on.
    std::vector<std::size_t> order(members.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    // Swaps from the end down, each entry with a random one at or before it, so the order stays a
    // permutation of 0 to size - 1.
    for (std::size_t k = order.size(); k > 1; --k)
        std::swap(order[k - 1], order[static_cast<std::size_t>(Random().Next(static_cast<int32_t>(k)))]);
    // All old places are copied before any is written. With order 2, 0, 1 the first member's place
    // goes to the third, the second's to the first and the third's to the second.
    std::vector<std::pair<int32_t, int32_t>> spots(members.size());
    for (std::size_t k = 0; k < members.size(); ++k)
        spots[order[k]] = {static_cast<uint16_t>(members[k]->X), static_cast<uint16_t>(members[k]->Y)};
    for (std::size_t k = 0; k < members.size(); ++k) {
        members[k]->X = members[k]->TargetX = spots[k].first;
        members[k]->Y = members[k]->TargetY = spots[k].second;
    }
}

// An NPC added by an event gets no speech lines; -1 also stands for a scene without NPCs.
int32_t Tqo_NPCManager::AddFromEvent(const NpcPlacement& record) {
    if (!SceneHasNpcs(Context().Scene().SceneMode())) return -1;
    return AddPlacement(record, false);
}

void Tqo_NPCManager::UpdateAll() {
    // Frees the NPCs removed during the last frame. It comes before the scene test, so they go in
    // scenes without NPCs too.
    retired_.clear();
    if (!SceneHasNpcs(Context().Scene().SceneMode())) return;
    const bool statueMap = CurrentNpcClock().mapId == 2800;
    for (int32_t i = 0; i < Top; ++i) {
        Tqo_NPC* n = npcs_[static_cast<std::size_t>(i)].get();
        if (!n || !n->Shown) continue;
        // The handler sits inside the loop, so one NPC's failure is logged and the others are
        // still updated.
        try {
            n->Update();
            // The large statue pictures of map 2800 stand on blocked cells.
            if (statueMap && link_ && n->Sprite >= 41378 && n->Sprite <= 41390)
                link_->BlockNpcFootprint(n->Sprite, n->X, n->Y);
        } catch (const std::exception& e) {
            LogError(std::string("NPC update failed: ") + e.what(), "npc-update");
        }
    }
}

// Hands the NPCs in view to the camera's draw list; modes other than 0 and 1 draw none.
void Tqo_NPCManager::AddToDrawList(Tqo_MapCtrl& camera, int32_t mode) {
    if (mode != 0 && mode != 1) return;
    const NpcRuleClock clock = CurrentNpcClock();
    const uint32_t tick = TickNow();
    for (int32_t i = 0; i < Top; ++i) {
        Tqo_NPC* n = npcs_[static_cast<std::size_t>(i)].get();
        // The timer rule can hide or show its NPC, so it runs before Shown is read, and for hidden
        // NPCs too.
        if (n) ApplyNpcMapTimerRule(*n, clock, tick);
        if (!n || !NpcDrawnByPlaceRules(*n, clock) || !n->Shown) continue;
        // The entry carries the table place, which RemoveAt may later give to another NPC.
        if (camera.InDrawBox(mode, n->X, n->Y))
            camera.AddToDrawList(DrawObjectKind::Npc, n->NpcId, i, n->X, n->Y);
    }
}

// Asks the rules again for every NPC, hidden ones included, since those may have to appear.
void Tqo_NPCManager::RefreshVisibility() {
    if (!SceneHasNpcs(Context().Scene().SceneMode())) return;
    for (int32_t i = 0; i < Top; ++i)
        if (Tqo_NPC* n = npcs_[static_cast<std::size_t>(i)].get()) n->RefreshShown();
}

void Tqo_NPCManager::OnHourChanged(int32_t hour) {
    // The new hour replaces the calendar's in the clock, so the rules see the same hour in both
    // arguments.
    NpcRuleClock clock = CurrentNpcClock();
    clock.hour = hour;
    for (int32_t i = 0; i < Top; ++i)
        if (Tqo_NPC* n = npcs_[static_cast<std::size_t>(i)].get()) ApplyNpcHourRule(*n, clock, hour);
}

void Tqo_NPCManager::OnQuarterChanged() {
    // Here the quarter comes from the calendar, which must already show the new one when this is
    // called.
    const NpcRuleClock clock = CurrentNpcClock();
    for (int32_t i = 0; i < Top; ++i)
        if (Tqo_NPC* n = npcs_[static_cast<std::size_t>(i)].get()) ApplyNpcQuarterRule(*n, clock);
}

}  // namespace qc
