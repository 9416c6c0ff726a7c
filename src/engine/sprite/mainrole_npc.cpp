// Drawing the sprites that are drawn by number: NPCs, monsters, mounts, self-animating
// objects, and the marker and shadow sprites under characters. The per-sprite placement,
// pose and shadow rules are art tuning data; the rows known so far are listed here and
// every sprite without a row takes the default (no offset, no pose change).
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/sprite/mainrole.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineSpriteMainroleNpcInstances {
    // Step counter behind the pictures chosen for 42001 to 42003 and 42007 to 42014 in
    // AdjustNpcPose. Those sprites share it, so it advances once per AdjustNpcPose call for one of
    // them, not once per sprite.
    int32_t NpcPoseCounter = 0;
};

int32_t& NpcPoseCounter() { return Instance<EngineSpriteMainroleNpcInstances>().NpcPoseCounter; }

namespace {

struct Range {
    int32_t Lo, Hi;
};

// Both ends of a range count, so a single number is written {n, n}. The ranges are scanned in turn
// and need no sorting.
bool In(int32_t v, std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
        if (v >= r.Lo && v <= r.Hi) return true;
    return false;
}

// Multiplies before dividing and drops the fraction towards zero: 110 becomes 82, and -33 becomes
// -24 rather than -25.
constexpr int32_t ThreeQuarters(int32_t v) { return (3 * v) / 4; }

// The attacking sprites whose attack runs 20 frames.
bool AttacksInTwenty(int32_t s) {
    return In(s, {{10001, 10001}, {10014, 10014}, {10021, 10024}, {10050, 10050}, {10054, 10054}, {10056, 10056},
                  {10060, 10061}, {10066, 10066}, {10071, 10071}, {10073, 10073}, {10086, 10086}, {10089, 10089},
                  {10097, 10097}, {10101, 10102}, {10108, 10108}, {10110, 10112}, {10114, 10114}, {10116, 10120},
                  {10126, 10128}, {10135, 10135}, {10139, 10140}, {10142, 10143}, {10146, 10146}, {10149, 10149},
                  {10155, 10155}, {10166, 10168}, {10176, 10176}, {10179, 10179}, {10189, 10191}, {10207, 10207},
                  {10215, 10217}, {10219, 10219}, {10221, 10221}, {10223, 10223}, {10225, 10225}, {10233, 10233},
                  {10237, 10237}, {10240, 10240}, {10253, 10254}, {10258, 10258}, {10264, 10264}, {10271, 10271},
                  {10295, 10295}, {10301, 10303}, {10308, 10309}, {10312, 10312}, {10315, 10315}, {10320, 10320},
                  {10327, 10327}, {10330, 10330}, {10332, 10332}, {10335, 10335}, {10340, 10340}, {10344, 10344},
                  {10346, 10346}, {10348, 10348}, {10351, 10352}, {10354, 10354}, {10356, 10356}, {10358, 10358},
                  {10361, 10361}, {10365, 10365}, {10368, 10370}, {10377, 10377}, {10382, 10382}, {10385, 10385},
                  {10387, 10388}, {10410, 10413}, {10415, 10415}});
}

// The ten-frame figures (companions and summoned fighters); `last` closes the 44001 run.
bool TenFrameGroup(int32_t s, int32_t last) {
    // The end of the run differs by action because 44092 and 44093 have the ten-frame length for
    // some actions only. WrapNpcFrame passes 44091 for action 3, 44092 for action 1 and 44093 for
    // the others.
    return In(s, {{41051, 41054}, {41056, 41056}, {41292, 41294}, {41391, 41399}, {44001, last}});
}

// The gaps between these ranges matter: numbers such as 41051, 41057, 41076 and 41192 have later
// branches of their own in AdjustNpcPose, which this earlier test would otherwise take over.
bool SinglePoseObject(int32_t s) {
    return In(s, {{41001, 41050}, {41055, 41055}, {41058, 41075}, {41087, 41093}, {41096, 41181}, {41195, 41291},
                  {41295, 41377}, {43001, 43999}});
}

// Offsets of the single-pose objects, by sprite - 41000.
std::pair<int32_t, int32_t> SinglePoseOffset(int32_t index) {
    switch (index) {
        case 1: return {10, 10};
        case 25: return {40, 0};
        case 26: return {67, 5};
        default: return {0, 0};
    }
}

int32_t Offset20500(int32_t s) {
    switch (s) {
        case 20500: return 33;
        case 20501: return 56;
        case 20507: return 80;
        default: return 0;
    }
}

// The fixed position offsets of the placement table.
std::pair<int32_t, int32_t> PlacementOffset(int32_t s) {
    // Full-size values; DrawNpcSpriteAt scales them for the small drawing, where (-47, -115)
    // becomes (-35, -86).
    if (s == 10540) return {0, 30};
    if (s == 10594 || s == 10595) return {0, 40};
    if (s == 10683 || s == 10685) return {0, -80};
    if (s == 10698) return {25, -33};
    if (s == 10716) return {-47, -115};
    if (s >= 41123 && s <= 41126) return {0, 50};
    if (s == 44092 || s == 44095) return {0, -30};
    if (s == 44096) return {0, -60};
    return {0, 0};
}

// The pose overrides of the placement table.
void PoseOverride(int32_t s, int32_t& action, int32_t& direction) {
    // Runs on the direction as the caller gave it, before it is checked against 0 to 7. Halving
    // folds the eight directions into 0 to 3, and dividing by eight turns them all into 0. Apply
    // it once per drawing: direction 6 of sprite 10664 becomes 3, and a second pass would make it
    // 1.
    if (In(s, {{10664, 10667}, {10727, 10730}})) {
        action = 2;
        direction /= 2;
    } else if (In(s, {{10689, 10689}, {10717, 10722}, {10761, 10771}})) {
        action = 2;
        direction /= 8;
    } else if (s == 42015 || s == 42016) {
        direction /= 2;
    } else if (s == 10700 || s == 10709 || s == 10713 || s == 10714) {
        // Turns the figure one direction back, wrapping at the start: 5 becomes 4 and 0 becomes 7.
        direction = direction == 0 ? 7 : direction - 1;
    }
}

bool HasNoGroundPart(int32_t s) {
    return In(s, {{10680, 10698}, {10723, 10784}, {10788, 10788}, {10790, 10791}});
}

bool TakesStandardShadow(int32_t s, bool small) {
    if (!((s >= 10000 && s <= 19999) || (s % 20700 >= 1 && s % 20700 <= 6))) return false;
    if (In(s, {{10546, 10552}, {10568, 10569}, {10589, 10589}, {10614, 10617}})) return false;
    return small || s != 10788;
}

// Where the standard shadow sits, relative to its usual place: (SX, change of SY).
std::pair<int32_t, int32_t> ShadowOffset(int32_t s, int32_t action, int32_t direction) {
    // Expects the action and direction left by PoseOverride and AdjustNpcPose. The change of SY is
    // at full size and is added to baseY - 68, so 10787 has its shadow at baseY - 32 for action 2
    // and at baseY otherwise.
    if (s == 10561 || (s >= 10570 && s <= 10588) || s == 15063) return {0, -20};
    if (s >= 10590 && s <= 10596) return {0, -40};
    if (s == 10787) return {0, action == 2 ? 36 : 68};
    if (s == 10789) return {0, 12};
    if (s == 10792) return {0, 36};
    if (s == 10793) return {0, -18};
    if (s == 10786 && action == 3 && direction == 0) return {35, -20};
    return {0, 0};
}

}  // namespace

// Picks the length of the animation run from action and sprite, then wraps the frame into it;
// pairs without a row get 8. For sprite 10001, frame 27 becomes 7 in action 3 (length 20) but 3 in
// action 1 (length 8).
int32_t WrapNpcFrame(int32_t s, int32_t action, int32_t frame) {
    int32_t n = 8;
    if (action == 3) {
        if (AttacksInTwenty(s)) n = 20;
        else if (s == 10674) n = 11;
        else if (s == 10675) n = 13;
        else if (s == 10676 || s == 10677) n = 14;
        else if (s == 20714) n = 17;
        else if (TenFrameGroup(s, 44091)) n = 10;
        else if (s == 44092 || s == 44095) n = 19;
        else if (s == 44093 || s == 44094) n = 12;
        else if (s == 44096) n = 15;
    } else if (action == 1) {
        if (s == 20712) n = 12;
        else if (TenFrameGroup(s, 44092)) n = 10;
    } else if (action == 2 || action == 4 || action == 5 || action == 6) {
        if (TenFrameGroup(s, 44093)) n = 10;
    }
    return frame % n;
}

// Rewrites the pose in place for sprites whose pictures are not stored by the usual action and
// direction; the first matching branch decides. The result is true when the sprite must get no
// ground part. It expects a frame already wrapped, and for action 2 already halved, and it may
// replace the sprite number itself.
bool AdjustNpcPose(int32_t& x, int32_t& y, int32_t& sprite, int32_t& action, int32_t& direction, int32_t& frame,
                   bool fullScale) {
    auto sc = [fullScale](int32_t v) { return fullScale ? v : ThreeQuarters(v); };
    const int32_t s = sprite;
    if (s >= 20500 && s <= 20518) {
        y += sc(Offset20500(s));
        return false;
    }
    if (s >= 20601 && s <= 20609) {
        frame %= 4;
        return false;
    }
    // These have one picture, stored as action 4, direction 0, frame 0, so whatever pose was asked
    // for is dropped. Sprite 41026 also moves by (67, 5), or by (50, 3) at three quarters.
    if (SinglePoseObject(s)) {
        action = 4;
        direction = 0;
        frame = 0;
        const auto [dx, dy] = SinglePoseOffset(s - 41000);
        x += sc(dx);
        y += sc(dy);
        return true;
    }
    if (In(s, {{41051, 41054}, {41056, 41056}, {41292, 41294}, {41391, 41399}, {44001, 44091}})) {
        // Their group offsets are tuning data not known here: no offset.
        if (action == 1 || action == 2) frame = 9;
        // Must follow the test of the old action just above. Actions 1 and 2 hold frame 9, the
        // last of the ten, while action 3 plays through; the later wrap uses length 10 for this
        // group and leaves 9 alone.
        action = 3;
        direction = 0;
        return true;
    }
    if (s == 41057 || (s >= 41182 && s <= 41191)) {
        action = 3;
        direction = 0;
        return false;
    }
    if (s == 41076 || s == 41078 || s == 41077 || s == 41079) {
        action = 3;
        direction = 0;
        frame %= (s == 41076 || s == 41078) ? 20 : 4;
        return false;
    }
    if (s >= 41192 && s <= 41194) {
        y += s == 41192 ? 31 : s == 41193 ? 51 : 55;
        action = 3;
        direction = 0;
        return false;
    }
    // The false result lets DrawNpcSpriteAt reach its ground part, where 41378 is drawn beneath
    // the other numbers of this range.
    if (s >= 41378 && s <= 41390) {
        action = 2;
        direction = 0;
        frame = 0;
        return false;
    }
    if (In(s, {{42001, 42003}, {42007, 42014}})) {
        action = 4;
        direction = 0;
        frame = 0;
        // The two cycle lengths share one counter, so the remainder also brings a value left by
        // the longer cycle into range: after 15, a twelve-step sprite continues at 16 % 12 = 4.
        NpcPoseCounter() = (NpcPoseCounter() + 1) % ((s >= 42011 && s <= 42014) ? 16 : 12);
        if (NpcPoseCounter() < 0) NpcPoseCounter() = 0;
        // Each picture stays for four counter steps and has its own sprite number. For 42001 a
        // counter of 8 gives 420010 + 2 + 1 = 420013; twelve steps give pictures 1 to 3, sixteen
        // give 1 to 4.
        sprite = s * 10 + NpcPoseCounter() / 4 + 1;
        return true;
    }
    if (s >= 42004 && s <= 42024 && s != 42015 && s != 42016) {
        // 42007 to 42014 were taken by the branch above, so this sets the loop length for 42004 to
        // 42006 and 42017 to 42024. Frame 7 of 42024 becomes 3.
        const int32_t n = s <= 42006 ? 6 : s == 42017 ? 2 : s == 42024 ? 4 : (s >= 42018 && s <= 42023) ? 3 : 0;
        if (n == 0) return false;
        action = 1;
        direction = 0;
        frame %= n;
        return false;
    }
    if (s >= 65001 && s <= 65009) {
        action = 4;
        direction = 0;
        frame = 0;
        return true;
    }
    if (s >= 66002 && s <= 66004) {
        action = 4;
        direction = 0;
        frame = 0;
        return false;
    }
    return false;
}

// A sprite without frames for the wanted action falls back to its walk, then to its
// standing frames; the frame index is kept as it is for the standing fallback.
int32_t Tmainrole::LoadNpcWithFallback(int32_t sprite, int32_t& action, int32_t direction, int32_t& frame,
                                       bool rewrapOnWalk) {
    // The action comes back as the one last tried, and a negative index means that none of the
    // three could be loaded; the callers then draw nothing.
    int32_t idx = LoadNpc(sprite, action, direction);
    if (idx < 0) {
        action = 1;
        // A frame from a longer run would lie outside the eight walk frames: attack frame 13
        // becomes 5. If the walk is missing too, the standing attempt goes on with this wrapped
        // value.
        if (rewrapOnWalk) frame %= 8;
        idx = LoadNpc(sprite, 1, direction);
    }
    if (idx < 0) {
        action = 2;
        idx = LoadNpc(sprite, 2, direction);
    }
    return idx;
}

void Tmainrole::DrawNpcFrame(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action,
                             int32_t direction, int32_t frame, Tqo_PlainPic& picture, int32_t transform,
                             uint8_t checker) {
    x = ClampDrawCoord(x);
    y = ClampDrawCoord(y);
    // Wrapped again here because AdjustNpcPose may have changed the action, and because ground
    // pictures come in with an action of their own.
    frame = WrapNpcFrame(sprite, action, frame);
    if (direction < 0 || direction > 7) direction = 4;
    const int32_t idx = LoadNpcWithFallback(sprite, action, direction, frame, true);
    if (idx < 0) return;
    const SpriteCacheSlot& s = npc_.Slot(idx);
    const SpriteFrameInfo* fi = s.Frame(frame);
    if (!fi) return;
    int32_t px = x + fi->Dx, py = y + fi->Dy;
    // Fixed corrections on top of the frame's own offset. They belong to full-size drawing;
    // DrawNpcFrameSmall has its own list.
    if (sprite == 10677) px -= 10, py += 20;
    else if (sprite == 10660) py += 20;
    else if (sprite == 20484) py -= 20;
    else if (sprite == 42103) py += 32;
    else if (sprite == 42105) py += 13;
    else if (sprite >= 65006 && sprite <= 65009) py -= 15;
    DrawSlotFrame(s, frame, s.Palette.data(), -1, px, py, false, checker, transform, owner, picture);
}

void Tmainrole::DrawNpcFrameSmall(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action,
                                  int32_t direction, int32_t frame, Tqo_PlainPic& picture, int32_t transform,
                                  uint8_t checker) {
    x = ClampDrawCoord(x);
    y = ClampDrawCoord(y);
    // Part of the small drawing's vertical position is built in here, so its callers subtract
    // less: 4 in DrawNpcSpriteAt, where the full-size path subtracts 52. Changing this value moves
    // small sprites and their small shadows together.
    y -= 39;
    frame = WrapNpcFrame(sprite, action, frame);
    if (direction < 0 || direction > 7) direction = 4;
    const int32_t idx = LoadNpcWithFallback(sprite, action, direction, frame, true);
    if (idx < 0) return;
    const SpriteCacheSlot& s = npc_.Slot(idx);
    const SpriteFrameInfo* fi = s.Frame(frame);
    if (!fi) return;
    int32_t px = x + ThreeQuarters(fi->Dx), py = y + ThreeQuarters(fi->Dy);
    // Set by hand rather than scaled from the full-size list: 10677 moves by (-5, 10) against
    // (-10, 20), while 42103 keeps 32.
    if (sprite == 10660) py += 10;
    else if (sprite == 10677) px -= 5, py += 10;
    else if (sprite == 42103) py += 32;
    else if (sprite == 42105) py += 13;
    DrawSlotFrame(s, frame, s.Palette.data(), -1, px, py, true, checker, transform, owner, picture);
}

void Tmainrole::DrawNpcSprite(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action,
                              int32_t direction, int32_t frame, Tqo_PlainPic& picture, int32_t transform,
                              uint8_t checker, uint8_t drawSprite, bool drawShadow, uint8_t markerKind, uint8_t lift) {
    DrawNpcSpriteAt(false, x, y, owner, sprite, action, direction, frame, picture, transform, checker, drawSprite,
                    drawShadow, markerKind, lift);
}

void Tmainrole::DrawNpcSpriteSmall(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action,
                                   int32_t direction, int32_t frame, Tqo_PlainPic& picture, int32_t transform,
                                   uint8_t checker, uint8_t drawSprite, bool drawShadow, uint8_t markerKind,
                                   uint8_t lift) {
    DrawNpcSpriteAt(true, x, y, owner, sprite, action, direction, frame, picture, transform, checker, drawSprite,
                    drawShadow, markerKind, lift);
}

// Shared by both sizes. It settles position and pose first, then draws the ground part, then the
// sprite, so that the sprite covers its shadow. The ground step also sets the y at which the
// sprite is drawn, so turning drawShadow off can move the sprite as well as remove the shadow.
void Tmainrole::DrawNpcSpriteAt(bool small, int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite,
                                int32_t action, int32_t direction, int32_t frame, Tqo_PlainPic& picture,
                                int32_t transform, uint8_t checker, uint8_t drawSprite, bool drawShadow,
                                uint8_t markerKind, uint8_t lift) {
    x = ClampDrawCoord(x);
    y = ClampDrawCoord(y);
    // The three-quarter drawing takes three quarters of every full-size offset.
    auto sc = [small](int32_t v) { return small ? ThreeQuarters(v) : v; };
    auto frameAt = [&](int32_t fx, int32_t fy, int32_t sp, int32_t ac, int32_t di, int32_t fr, uint8_t ch) {
        if (small) DrawNpcFrameSmall(fx, fy, owner, sp, ac, di, fr, picture, transform, ch);
        else DrawNpcFrame(fx, fy, owner, sp, ac, di, fr, picture, transform, ch);
    };
    // 1. Pre-shift.
    if (sprite == 10549) y -= sc(110);
    else if (sprite == 10717) x -= sc(7), y += sc(4);
    // 2. Placement and pose.
    const auto [ox, oy] = PlacementOffset(sprite);
    x += sc(ox);
    y += sc(oy);
    // Has to come before the action check and the halving below, since it can change the action to
    // 2: sprite 10664 asked for action 5 passes the check only because of this call.
    PoseOverride(sprite, action, direction);
    // 3. - 7.
    frame = WrapNpcFrame(sprite, action, frame);
    if (HasNoGroundPart(sprite)) drawShadow = false;
    // Checks the action that was asked for. AdjustNpcPose sets action 4 for many objects, so
    // testing after it would stop them from being drawn.
    if (action < 1 || action > 3) return;
    if (direction < 0 || direction > 7) direction = 4;
    // Kept because the branches of the ground part measure from this line, not from the y that
    // AdjustNpcPose may have moved.
    const int32_t baseY = y;
    y = baseY - (small ? 4 : 52);
    // Standing frames each last two steps, so 6 and 7 both show frame 3; 44093 uses its ten frames
    // singly. Wrapping must come first: frame 9 wraps to 1 and gives 0, whereas halving first
    // would give 4.
    if (action == 2 && sprite != 44093) frame /= 2;
    // 8.
    const bool noShadow = AdjustNpcPose(x, y, sprite, action, direction, frame, !small);
    // 9. The ground part.
    if (drawShadow && !noShadow) {
        // A marker takes the place of the shadow and leaves y alone. Kind 2 draws sprite 66003 at
        // y + 71, or at y + 21 for the small drawing, which also uses the full-size frame routine
        // here.
        if (markerKind >= 1 && markerKind <= 3) {
            DrawNpcFrame(x, y + (small ? 19 : 69) + markerKind, owner, 66001 + markerKind, 4, 0, 0, picture,
                         transform, 0);
        } else if (TakesStandardShadow(sprite, small)) {
            const auto [sx, dy] = ShadowOffset(sprite, action, direction);
            const int32_t sy = baseY - (small ? 20 : 68) + sc(dy);
            // The lift moves the shadow alone; the sprite's y does not include it.
            frameAt(x + sc(sx) - 4, sy + lift, 65005, 4, 0, 0, 1);
            if (small) y = baseY - (sprite == 10123 ? 9 : 12);
            else y = baseY - (sprite == 10123 ? 38 : 52);
        } else {
            const int32_t s = sprite;
            if (s == 20484) {
                static constexpr std::array<std::array<int32_t, 3>, 8> kPieces{{{65006, -4, 0},
                                                                               {65007, -14, 24},
                                                                               {65008, -19, 17},
                                                                               {65009, -14, 14},
                                                                               {65006, -4, 5},
                                                                               {65007, -2, 30},
                                                                               {65008, -8, 17},
                                                                               {65009, -8, 8}}};
                // One row per direction: piece sprite, x offset, y offset. The index relies on the
                // direction having been brought into 0 to 7 above. Direction 5 at full size puts
                // 65007 at x - 2 and baseY - 68 + 30, before the frame routine adds its own
                // offsets.
                const auto& p = kPieces[static_cast<std::size_t>(direction)];
                const int32_t sy = baseY - (small ? 20 : 68);
                frameAt(x + sc(p[1]), sy + sc(p[2]), p[0], 4, 0, 0, 1);
            } else if (In(s, {{20500, 20506}, {20509, 20514}, {20516, 20518}, {20581, 20592}, {42104, 42104},
                              {42106, 42106}})) {
                // These sprites carry their own ground picture, stored as action 6 for standing
                // and 5 otherwise. It takes the same direction and frame as the body so that the
                // two move together.
                frameAt(x, y, s, action == 2 ? 6 : 5, direction, frame, 1);
            } else if (s >= 20601 && s <= 20609) {
                frameAt(x, y, s, 5, direction, frame, 1);
            } else if (s == 41094 || s == 41095) {
                if (small) DrawNpcFrame(x, y, owner, s, 4, direction, frame, picture, transform, 0);
                else DrawNpcFrame(x, y, owner, s, 4, direction, frame, picture, transform, checker);
            } else if (!small && s >= 41192 && s <= 41194) {
                // Replaces the shift made by AdjustNpcPose instead of adding to it: 41192 is drawn
                // at baseY - 40 here, but at baseY - 21 when the ground part is off.
                y = baseY - (s == 41192 ? 40 : s == 41193 ? 14 : 8);
            } else if (!small && s == 42021) {
                y = baseY - 288;
            } else if (!small && s >= 66002 && s <= 66004) {
                DrawNpcFrame(x, y, owner, s, 4, 0, 0, picture, transform, 1);
            } else {
                y = baseY - (small ? 20 : 68);
            }
            // Comes after the branches above so that the base picture shares the sprite's final y.
            // 41378 is outside the range because it would otherwise be drawn twice.
            if (s >= 41379 && s <= 41390) frameAt(x, y, 41378, action, direction, frame, 0);
        }
    }
    // 10. The sprite itself.
    if (drawSprite == 1) frameAt(x, y, sprite, action, direction, frame, checker);
}

// Follows the pose steps of DrawNpcSpriteAt but draws no shadow or marker, takes no placement
// offset, and goes through buffer_ to a display surface.
void Tmainrole::DrawNpcPreview(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action,
                               int32_t direction, int32_t frame, platform::Surface& display, const TRect& clipRect,
                               int32_t transform) {
    x = ClampDrawCoord(x);
    y = ClampDrawCoord(y);
    // Draws the base picture first, so that it lies underneath. It passes the y from before the
    // shift of 52, which the inner call makes itself; 41378 is outside the range, so the recursion
    // ends after one level.
    if (sprite >= 41379 && sprite <= 41390)
        DrawNpcPreview(x, y, owner, 41378, action, direction, frame, display, clipRect, transform);
    PoseOverride(sprite, action, direction);
    frame = WrapNpcFrame(sprite, action, frame);
    if (direction < 0 || direction > 7) direction = 4;
    if (action == 2 && sprite != 44093) frame /= 2;
    y -= 52;
    AdjustNpcPose(x, y, sprite, action, direction, frame, false);
    if (direction < 0 || direction > 7) direction = 4;
    // With false, the frame is not wrapped again for the walk, so an attack frame above 7 is
    // looked up unchanged; if no such frame is found, the check below ends the drawing.
    const int32_t idx = LoadNpcWithFallback(sprite, action, direction, frame, false);
    if (idx < 0) return;
    const SpriteCacheSlot& s = npc_.Slot(idx);
    const SpriteFrameInfo* fi = s.Frame(frame);
    const uint8_t* px = s.FramePixels(frame);
    if (!fi || !px) return;
    buffer_.Expand(0, 0, 0, fi->Width, fi->Height, px, std::size_t{fi->Width} * fi->Height, s.Palette.data(),
                   transform);
    int32_t py = y + fi->Dy;
    if (sprite == 42103) py += 32;
    else if (sprite == 42105 || sprite == 10571 || sprite == 10573) py += 13;
    else if (sprite == 10572) py += 21;
    PutBufferOnDisplay(display, x + fi->Dx, py, clipRect);
}

// A reduced form of the small drawing: no placement offset, pose override or marker, and the
// checker argument is fixed at 1. Here a nonzero drawSprite draws the sprite, where
// DrawNpcSpriteAt wants exactly 1.
void Tmainrole::DrawNpcGhostSmall(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action,
                                  int32_t direction, int32_t frame, Tqo_PlainPic& picture, int32_t transform,
                                  uint8_t drawSprite, bool drawShadow) {
    x = ClampDrawCoord(x);
    y = ClampDrawCoord(y);
    // A fixed length of 8 for all sprites, so a 20-frame attack repeats its first eight frames: 13
    // becomes 5.
    frame %= 8;
    if (action < 1 || action > 3) return;
    if (direction < 0 || direction > 7) direction = 4;
    const int32_t baseY = y;
    y = baseY - 4;
    if (action == 2 && sprite != 44093) frame /= 2;
    const bool noShadow = AdjustNpcPose(x, y, sprite, action, direction, frame, false);
    if (drawShadow && !noShadow) {
        // Applies to sprites outside 10000 to 19999 too: they get no shadow picture, but their y
        // still moves from baseY - 4 to baseY - 20.
        y = baseY - 20;
        if (sprite >= 10000 && sprite <= 19999) {
            DrawNpcFrameSmall(x - 4, baseY - 20, owner, 65005, 4, 0, 0, picture, transform, 1);
            y = baseY - 12;
        }
    }
    if (drawSprite != 0) DrawNpcFrameSmall(x, y, owner, sprite, action, direction, frame, picture, transform, 1);
}

}  // namespace qc
