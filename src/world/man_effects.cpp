// The character effects of the visible-characters table: the timed hit and title effects
// and their pictures, the animation counters the painter reads, and the light-body
// flight (the own character's jump to a chosen cell, the heart flight and the couple
// flight).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "ui/qo_cursor.h"
#include "world/archive_pictures.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

namespace {
struct WorldManEffectsInstances {
    FlightArtKinds* Source = nullptr;
};

// Unsigned subtraction keeps the test right when the tick counter wraps: since 4294967290 and now
// 200 give 206 ms. The new start is `now`, so a late call makes one step and does not catch up on
// missed ones.
bool Steps(uint32_t now, uint32_t& since, uint32_t interval) {
    if (static_cast<int64_t>(static_cast<uint32_t>(now - since)) <= interval) return false;
    since = now;
    return true;
}

// The own character's flight length in seconds: its second-variant value for a shown
// figure with bit 7, else the first, divided by 50.
int32_t OwnFlightSeconds(const Tqo_Man& man) {
    // The division drops the remainder, so a value of 520 gives 10. Without an own role the length
    // is 0.
    if (!OwnRole()) return 0;
    return ((man.GetFigure() & 0x80) ? OwnRole()->Shen : OwnRole()->Jing) / 50;
}

// Returns a reference because PlaceOnRing also writes through it; aboard a ship the drawn position
// is the one read and moved.
int32_t& CurrentX(Tqo_Man& man) { return man.ShipId != 0 ? man.DrawnX : man.X; }
int32_t& CurrentY(Tqo_Man& man) { return man.ShipId != 0 ? man.DrawnY : man.Y; }
}  // namespace

// The default answer -1 lies outside the kinds of FlightRangeFor and so leads to range 0.
int32_t FlightArtKinds::ArtKind(int32_t) { return -1; }

// Hands out the pointer itself by reference, so a caller can set the source by assignment. While
// it is null, FlightRangeFromArt uses a default object.
FlightArtKinds*& FlightArtKindSource() { return Instance<WorldManEffectsInstances>().Source; }

// ---- animation counters -----------------------------------------------------------------

void Tqo_ManManager::AdvanceEffectCounters() {
    // One reading of the clock serves all four counters, each of which has its own start tick and
    // interval.
    const uint32_t now = TickNow();
    if (Steps(now, EffectFrameTick, 200)) EffectFrame = (EffectFrame + 1) % 6;
    if (Steps(now, TitleFrameTick, 200) && PlayerManager()) {
        // 0 up to 12, then 5 to 12 again.
        auto step = [](int32_t& frame) { frame = frame >= 12 ? 5 : frame + 1; };
        // A title place without an id keeps its frame where it stopped; the others advance
        // independently.
        const auto& ids = PlayerManager()->TitleIdsB;
        if (ids[0] != 0) step(TitleFrameB1);
        if (ids[1] != 0) step(TitleFrameB2);
        if (ids[2] != 0) step(TitleFrameB3);
    }
    // The ranking record holds an entry from place 1 on.
    const bool ranked = OrgManager() && std::any_of(OrgManager()->OrgRanking.begin() + 1, OrgManager()->OrgRanking.end(),
                                                    [](int16_t id) { return id != 0; });
    // Steps comes first in the condition, so its tick restarts even while nobody is ranked.
    // RankFrame then holds its value; otherwise it runs from 1 to 16 and back to 1.
    if (Steps(now, RankFrameTick, 100) && ranked) {
        RankFrame = RankFrame >= 16 ? 1 : RankFrame + 1;
    }
    if (Steps(now, BlinkFrameTick, 200)) BlinkFrame = (BlinkFrame + 1) % 4;
}

// ---- pictures -------------------------------------------------------------------------

const Tqo_Mem8bit* Tqo_ManManager::EffectPicture(int32_t place) {
    // The order is fixed by the drawing code: DrawHitEffectB asks for places 1 to 4 by its kind,
    // and DrawHitEffectA for 5 and 6 as 4 plus its kind.
    static constexpr std::array<std::pair<const char*, const char*>, 7> kEntries = {{
        {"pic\\KongFu3.mrg", "184"},
        {"pic\\KongFu.mrg", "029"},
        {"pic\\KongFu.mrg", "076"},
        {"pic\\KongFu.mrg", "086"},
        {"pic\\KongFu3.mrg", "187"},
        {"pic\\ItemNpc1.mrg", "year9201"},
        {"pic\\ItemNpc1.mrg", "year9202"},
    }};
    if (place < 0 || place >= 7) return nullptr;
    auto& slot = EffectPictures[static_cast<std::size_t>(place)];
    if (!slot) {
        const auto& [archive, entry] = kEntries[static_cast<std::size_t>(place)];
        slot = LoadArchivePicture(archive, entry);
        // An absent picture stays an empty one, so the archive is not opened every frame.
        if (!slot) slot = std::make_unique<Tqo_Mem8bit>();
    }
    // The table owns the picture and the caller only borrows it. The empty placeholder has no
    // pixels and is reported as null, so callers need a single test.
    return slot->Pixels() ? slot.get() : nullptr;
}

// Place 0 is the upper heart and place 1 the lower one in DrawFlightHearts. StartFlight calls this
// for both only to fill the slots.
const Tqo_Mem8bit* Tqo_ManManager::HeartPicture(int32_t place) {
    if (place < 0 || place >= 2) return nullptr;
    auto& slot = HeartPictures[static_cast<std::size_t>(place)];
    if (!slot) {
        slot = LoadArchivePicture("pic\\ItemNpc1.mrg", place == 0 ? "mLheart2" : "mLheart1");
        if (!slot) slot = std::make_unique<Tqo_Mem8bit>();
    }
    return slot->Pixels() ? slot.get() : nullptr;
}

const Tqo_Mem8bit* Tqo_ManManager::TitleEffectPicture() {
    if (!TitlePicture) {
        TitlePicture = LoadArchivePicture("pic\\KongFu3.mrg", "199");
        if (!TitlePicture) TitlePicture = std::make_unique<Tqo_Mem8bit>();
    }
    return TitlePicture->Pixels() ? TitlePicture.get() : nullptr;
}

namespace {
// A picture of an archive kept in its slot; an absent one stays an empty picture, so the
// archive is not opened every frame.
const Tqo_Mem8bit* CachedPicture(std::unique_ptr<Tqo_Mem8bit>& slot, const char* archive, const char* entry) {
    // A slot has three states: null means not tried yet, a picture without pixels means tried and
    // absent, and anything else is ready to draw.
    if (!slot) {
        slot = LoadArchivePicture(archive, entry);
        if (!slot) slot = std::make_unique<Tqo_Mem8bit>();
    }
    return slot->Pixels() ? slot.get() : nullptr;
}
}  // namespace

const Tqo_Mem8bit* Tqo_ManManager::RankGlowPicture(bool sceneMap) {
    // The slot and the entry name must switch together, or one view would keep showing the other's
    // cached picture.
    return CachedPicture(KingPictures[sceneMap ? 1 : 0], "pic\\king.mrg", sceneMap ? "king" : "kings");
}

const Tqo_Mem8bit* Tqo_ManManager::TitleAnimationPicture(int32_t place, bool sceneMap) {
    static constexpr std::array<const char*, 6> kEntries = {"3", "2", "1", "6", "5", "4"};
    if (place < 1 || place > 3) return nullptr;
    // Slots 0 to 2 belong to the tile view and 3 to 5 to the scene map: place 2 on a scene map
    // gives 4 and so entry "5".
    const std::size_t at = static_cast<std::size_t>(place - 1 + (sceneMap ? 3 : 0));
    return CachedPicture(TenthPictures[at], "pic\\Tenth.mrg", kEntries[at]);
}

const Tqo_Mem8bit* Tqo_ManManager::EventEmblemPicture(int32_t mark) {
    static constexpr std::array<const char*, 7> kEntries = {"187", "195", "185", "169", "176", "184", "207"};
    // Marks 4 to 10 map to slots 0 to 6; mark 7, for example, takes slot 3 and entry "169".
    if (mark < 4 || mark > 10) return nullptr;
    const std::size_t at = static_cast<std::size_t>(mark - 4);
    return CachedPicture(EmblemPictures[at], "pic\\KongFu3.mrg", kEntries[at]);
}

// ---- timed effects --------------------------------------------------------------------

void Tqo_ManManager::StartHitEffectA(int32_t place) {
    // Both hit effects and the title effect share one set of frame, start and kind fields.
    // Starting one therefore restarts the timing for any other whose bit is still set.
    Tqo_Man* man = GetMan(place);
    if (!man) return;
    man->EffectBits = static_cast<uint8_t>(man->EffectBits | 1);
    man->EffectFrame = 0;
    man->EffectSteps = 0;
    man->EffectLength = 15000;
    man->EffectStart = TickNow();
    man->EffectKind = EffectVariant;
    man->EffectValue = EffectVariant == 1 ? 125 : 100;
    man->EffectFrameTime = EffectVariant == 1 ? 250 : 180;
}

void Tqo_ManManager::StartHitEffectB(int32_t place) {
    Tqo_Man* man = GetMan(place);
    if (!man) return;
    man->EffectBits = static_cast<uint8_t>(man->EffectBits | 16);
    man->EffectFrame = 0;
    man->EffectSteps = 0;
    man->EffectLength = 10000;
    man->EffectStart = TickNow();
    man->EffectKind = EffectVariant;
    // For another variant the old value and frame time remain, but DrawHitEffectB leaves on such a
    // kind before it reads them.
    if (EffectVariant >= 1 && EffectVariant <= 4) {
        man->EffectValue = 0;
        man->EffectFrameTime = 80;
    }
}

void Tqo_ManManager::StartTitleEffect(int32_t id) {
    Tqo_Man* man = Find(id);
    if (!man) return;
    man->EffectBits = static_cast<uint8_t>(man->EffectBits | 4);
    man->EffectFrame = 0;
    man->EffectSteps = 0;
    man->EffectLength = 15000;
    man->EffectStart = TickNow();
    // The title effect is stepped from the time of its last frame, not from EffectStart as the hit
    // effects are, so this field needs a start value too.
    man->EffectFrameSince = man->EffectStart;
    man->EffectKind = EffectVariant;
    man->EffectValue = 0;
    man->EffectFrameTime = 180;
}

void Tqo_ManManager::StopTitleEffect(int32_t place) {
    // Only bit 4 is cleared; the hit effects and a flight of the same character keep running.
    if (Tqo_Man* man = GetMan(place)) man->EffectBits = static_cast<uint8_t>(man->EffectBits & ~4);
}

// ---- the light-body jump ----------------------------------------------------------------

uint8_t Tqo_ManManager::FlightRangeFor(int32_t kind, int32_t level) {
    struct Row {
        int32_t from, to, range;
    };
    // The outer index is the art kind and each row is an inclusive band of levels: kind 2 at level
    // 75 falls into 61 to 90 and gives 6. A level outside the bands gives 0, as level 30 does for
    // kind 0.
    static const std::array<std::vector<Row>, 6> kRows = {{
        {{31, 60, 2}, {61, 90, 4}, {91, 120, 6}, {121, 150, 7}, {151, 180, 8}, {181, 600, 9}},
        {{26, 50, 2}, {51, 75, 4}, {76, 100, 6}, {101, 130, 7}, {131, 160, 8}, {161, 190, 9}, {191, 600, 10}},
        {{1, 30, 2}, {31, 60, 4}, {61, 90, 6}, {91, 120, 8}, {121, 150, 10}, {151, 180, 12}, {181, 600, 13}},
        {{1, 25, 2}, {26, 50, 4}, {51, 75, 6}, {76, 100, 8}, {101, 125, 10}, {126, 150, 12}, {151, 175, 14},
         {176, 600, 16}},
        {{1, 20, 2}, {21, 40, 4}, {41, 60, 6}, {61, 80, 8}, {81, 100, 10}, {101, 120, 12}, {121, 140, 14},
         {141, 160, 16}, {161, 180, 18}, {181, 600, 20}},
        {{1, 20, 3}, {21, 40, 6}, {41, 60, 9}, {61, 80, 11}, {81, 99, 13}, {100, 600, 15}},
    }};
    // Catches the -1 of an unknown art before it is used as an index.
    if (kind < 0 || kind > 5) return 0;
    for (const Row& row : kRows[static_cast<std::size_t>(kind)]) {
        if (level >= row.from && level <= row.to) return static_cast<uint8_t>(row.range);
    }
    return 0;
}

uint8_t Tqo_ManManager::FlightRangeFromArt() {
    uint8_t range = 0;
    if (OwnRole()) {
        // The art chosen for the light-body skill (basic skill 8).
        const uint16_t artId = OwnRole()->EquippedArts[7];
        int32_t kind = 1;
        // An id above 9998 is not looked up and keeps kind 1.
        if (artId <= 9998) {
            static FlightArtKinds missing;
            kind = (FlightArtKindSource() ? FlightArtKindSource() : &missing)->ArtKind(artId);
        }
        range = FlightRangeFor(kind, OwnRole()->GetMartialArtLevel(artId));
    }
    // A range of 0 is reported to the player, also when there is no own role, so this is no silent
    // query and should not be called every frame.
    if (range == 0) Context().MessageLog().AddNote("轻功等级不足", 0);
    return range;
}

void Tqo_ManManager::DrawFlightRange(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    const Tqo_Man* own = OwnAvatar();
    if (!own) return;
    // The range is worked out once and kept until a jump spends it. If it comes out as 0, the mode
    // is switched off below, which keeps the note from being repeated with each draw.
    if (FlightRange == 0) {
        const Tqo_Role* role = OwnRole();
        int32_t range = 0;
        // Item ids are kept in 16 bits; 45307 lies above the signed range.
        if (role && static_cast<uint16_t>(role->EquipSlots[3].ItemId) == 45307) range = 12;
        else if (role && role->EquipSlots[9].ItemId == 26099) range = 10;
        else range = FlightRangeFromArt() * 2;
        // The widest row gives 20, doubled to 40, so the value fits the byte.
        FlightRange = static_cast<uint8_t>(std::clamp(range, 0, 255));
        if (FlightRange == 0) {
            FlightMode = 0;
            return;
        }
    }
    if (!FlightTile) {
        FlightTile = std::make_unique<Tqo_PlainPic>();
        uint16_t* pixels = FlightTile->SetSize(16, 16);
        std::fill(pixels, pixels + 16 * 16, uint16_t{0x0208});
    }
    const int32_t column = own->X / 16, row = own->Y / 16, range = FlightRange;
    SceneService& scene = Context().Scene();
    for (int32_t dy = -range; dy <= range; ++dy) {
        for (int32_t dx = -range; dx <= range; ++dx) {
            // Counting steps along both axes makes the area a diamond: range 2 covers 12 cells
            // around the own one, which is itself left out.
            const int32_t d = std::abs(dx) + std::abs(dy);
            if (d == 0 || d > range) continue;
            const int32_t c = column + dx, r = row + dy;
            if (scene.IsCellBlocked(c, r)) continue;
            target.BlitAdditive(c * 16 - cameraX, r * 16 - cameraY, *FlightTile, 0);
        }
    }
}

void Tqo_ManManager::FlightJump(int32_t x, int32_t y) {
    // The mode ends with any choice, even one refused below; only the range outlives a refusal.
    FlightMode = 0;
    if (FlightRange == 0) return;
    const Tqo_Man* own = OwnAvatar();
    if (!own) return;
    const int32_t column = x / 16, row = y / 16;
    // A blocked cell or the own one is no jump: the range stays for the next choice.
    if (Context().Scene().IsCellBlocked(column, row)) return;
    if (column == own->X / 16 && row == own->Y / 16) return;
    // The builder takes the range as its allowance (which clears it) and sends only a jump
    // within it.
    if (MsgSender()) SendHorseMove(*MsgSender(), own->X, own->Y, x, y);
    // Zero makes the next DrawFlightRange work the range out again from the gear and art worn
    // then.
    FlightRange = 0;
}

// ---- heart flight and couple flight -------------------------------------------------------

std::array<Tqo_Man::RingPoint, 8> Tqo_ManManager::ComputeRing(int32_t cx, int32_t cy, int32_t r) {
    // The ring is a circle on a ground plane whose y is doubled, so on the map it shows as an
    // ellipse half as high as wide. Points run from the top (0) over the left (2) and the bottom
    // (4) to the right (6). Around (100, 100) with r 30, point 0 is (100, 85), point 1 (79, 89)
    // and point 6 (130, 100).
    const double X = cx, Y = 2.0 * cy;
    const double s = std::sqrt(static_cast<double>(r) * r / 2.0);
    const double xPlusS = std::nearbyint(X + s), yPlusS = std::nearbyint(Y + s);
    // The opposite side is mirrored from the rounded value instead of rounded itself, so both
    // diagonals stay equally far from the middle: 121 and 79 around 100.
    const double xMinusS = 2 * X - xPlusS, yMinusS = 2 * Y - yPlusS;
    const std::array<std::pair<double, double>, 8> plane = {{
        {X, Y - r}, {xMinusS, yMinusS}, {X - r, Y}, {xMinusS, yPlusS},
        {X, Y + r}, {xPlusS, yPlusS}, {X + r, Y}, {xPlusS, yMinusS},
    }};
    std::array<Tqo_Man::RingPoint, 8> points{};
    for (std::size_t i = 0; i < 8; ++i) {
        const double px = std::trunc(plane[i].first), py = std::trunc(plane[i].second * 0.5);
        // Points are stored in 16 bits, so the casts need this range. StartFlight builds the ring
        // before it changes the character, and a throw therefore leaves no half-started flight.
        if (px < 0 || px > 65535 || py < 0 || py > 65535) throw RangeError("flight ring off the map");
        points[i] = {static_cast<uint16_t>(px), static_cast<uint16_t>(py)};
    }
    return points;
}

namespace {
// Puts a flier on ring point 6 with its walk toward ring point 7.
void PlaceOnRing(Tqo_Man& man) {
    // Point 6 is the right end of the ring. StartFlight centres the ring 30 to the left with
    // radius 30, so the first flier starts exactly where it stands.
    const Tqo_Man::RingPoint& start = man.RingPoints[6];
    const Tqo_Man::RingPoint& next = man.RingPoints[7];
    CurrentX(man) = start.X;
    CurrentY(man) = start.Y;
    man.FromX = start.X;
    man.FromY = start.Y;
    man.TargetX = next.X;
    man.TargetY = next.Y;
    // The walk needs its start, target and time set together, since its progress is measured from
    // all three.
    man.WalkStart = TickNow();
    man.SetMotion(6, 0, 8, 100);
}
}  // namespace

void Tqo_ManManager::StartFlight(int32_t place) {
    Tqo_Man* man = GetMan(place);
    if (!man) return;
    // The results are dropped; the calls load both hearts now instead of during the first drawn
    // frame.
    HeartPicture(0);
    HeartPicture(1);
    man->RingPoints = ComputeRing(CurrentX(*man) - 30, CurrentY(*man), 30);
    man->EffectBits = static_cast<uint8_t>(man->EffectBits | 2);
    PlaceOnRing(*man);
    man->Frame = 0;
    man->FlightFrame = 0;
    // Must match the walk target that PlaceOnRing has just set, ring point 7.
    man->RingIndex = 7;
    man->FlightFrameTime = 100;
    man->FlightHeight = 0;
    man->FlightSpeed = 255;
    man->FlightPhase = 1;
    man->FlightDescending = 0;
    man->FlightCouple = 0;
    man->Direction = 2;
    // Only the own character's length can be taken from its role. Others get 10000, a large value
    // that normally loses when StartCoupleFlight takes the smaller one.
    man->FlightSeconds = man->IsOwnAvatar() ? OwnFlightSeconds(*man) : 10000;
    man->FlightStart = TickNow();
    man->FlightFrameSince = man->FlightStart;
}

void Tqo_ManManager::StopFlight(int32_t place) {
    if (Tqo_Man* man = GetMan(place)) man->ClearFlight();
}

void Tqo_ManManager::StartCoupleFlight(int32_t idA, int32_t idB) {
    Tqo_Man* a = Find(idA);
    Tqo_Man* b = Find(idB);
    if (!a || !b) return;
    // Afterwards `a` is the one already flying, if there is one, and `b` the one who joins. With
    // neither in flight the two are swapped as well, so idB's character starts the ring; with both
    // in flight nothing is changed.
    if (!(a->EffectBits & 2)) std::swap(a, b);
    if ((a->EffectBits & 2) && (b->EffectBits & 2)) return;
    if (!(a->EffectBits & 2)) StartFlight(IndexOfId(a->Id));
    // The joiner takes over the partner's ring and is moved onto it, wherever it stood before. It
    // needs `a` to have a ring, which is why StartFlight runs first.
    b->RingPoints = a->RingPoints;
    PlaceOnRing(*b);
    // The joiner starts at frame 3 and ring index 3, while its partner's frame is set back to 0
    // below.
    b->FlightFrame = 3;
    b->RingIndex = 3;
    b->FlightFrameTime = 60;
    b->FlightHeight = 0;
    b->FlightSpeed = 255;
    b->FlightPhase = 0;
    b->Direction = 7;
    if (b->IsOwnAvatar()) {
        b->FlightSeconds = OwnFlightSeconds(*b);
        if (GameCursor()) {
            GameCursor()->LoadScreenCursor(54, "cursor\\Cur25_02.ani");
            GameCursor()->SetCursor(54);
            GameCursor()->SetActionMode(true);
        }
    } else if (a->IsOwnAvatar()) {
        b->FlightSeconds = a->FlightSeconds;
    } else {
        b->FlightSeconds = 10000;
    }
    // Both end together at the shorter length: 12 for the own character and 10000 for the other
    // give 12 for both.
    const int32_t seconds = std::min(a->FlightSeconds, b->FlightSeconds);
    a->FlightSeconds = b->FlightSeconds = seconds;
    b->FlightDescending = 0;
    b->EffectBits = static_cast<uint8_t>(b->EffectBits | 2);
    a->FlightFrame = 0;
    a->FlightCouple = b->FlightCouple = 1;
    // One clock reading for both replaces the earlier start of a partner already in flight, so the
    // two stay in step.
    const uint32_t now = TickNow();
    a->FlightStart = b->FlightStart = now;
    a->FlightFrameSince = b->FlightFrameSince = now;
}

void Tqo_ManManager::EndCoupleFlight(int32_t idA, int32_t idB) {
    // Works in two ways: when both are in flight they are only set to descend, otherwise whoever
    // is found is stopped at once.
    const std::array<int32_t, 2> ids = {idA, idB};
    int32_t flying = 0;
    for (int32_t id : ids) {
        Tqo_Man* man = Find(id);
        if (!man || !(man->EffectBits & 2)) continue;
        ++flying;
        // Down from where it is, by its height.
        man->FromX = CurrentX(*man);
        man->FromY = CurrentY(*man);
        man->TargetX = man->FromX;
        // The height is added to y because y grows downward: at y 300 with height 40 the character
        // comes down at 340.
        man->TargetY = man->FromY + man->FlightHeight;
        man->WalkStart = TickNow();
        man->FlightSpeed = 101;
        man->FlightDescending = 1;
    }
    // Both are descending now, so their flights must not be cleared here.
    if (flying == 2) return;
    for (int32_t id : ids) {
        Tqo_Man* man = Find(id);
        if (!man) continue;
        // FlightCouple is read before StopFlight clears the flight; a lone flight of the own
        // character leaves attribute and cursor alone.
        if (man->IsOwnAvatar() && man->FlightCouple) {
            // Bit 7 of the figure selects the attribute, as it selects the value in
            // OwnFlightSeconds.
            Context().OwnCharacter().SetAttribute((man->GetFigure() & 0x80) ? 26 : 22, 0);
            if (GameCursor()) GameCursor()->CancelAction();
        }
        StopFlight(IndexOfId(id));
    }
}

// ---- drawing on a character -------------------------------------------------------------

namespace {
// The frame of a hit effect: one step whenever the time since the start passes the frame
// time times the steps taken so far.
void StepHitFrame(Tqo_Man& man, int32_t frames) {
    const int64_t elapsed = static_cast<int64_t>(static_cast<uint32_t>(TickNow() - man.EffectStart));
    // Comparing with the total of steps keeps the pace tied to the start: at 180 ms a frame and 2
    // steps taken, the third comes after 360 ms. After a pause each call adds one step until the
    // count has caught up.
    if (elapsed > static_cast<int64_t>(man.EffectFrameTime) * man.EffectSteps) {
        ++man.EffectSteps;
        man.EffectFrame = (man.EffectFrame + 1) % frames;
    }
}
}  // namespace

void Tqo_Man::DrawHitEffectA(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    if (!(EffectBits & 1)) return;
    // The effect ends itself here when it is drawn, so the bit of a character that is not drawn
    // stays set past the length.
    if (static_cast<int64_t>(static_cast<uint32_t>(TickNow() - EffectStart)) > EffectLength) {
        EffectBits = static_cast<uint8_t>(EffectBits & ~1);
        return;
    }
    StepHitFrame(*this, 15);
    if (!ManManager() || (EffectKind != 1 && EffectKind != 2)) return;
    const Tqo_Mem8bit* picture = ManManager()->EffectPicture(4 + EffectKind);
    if (!picture) return;
    // Frames are stacked downward, 100 wide and 110 high: frame 3 covers rows 330 to 439.
    const TRect src{0, EffectFrame * 110, 100, EffectFrame * 110 + 110};
    target.BlitRectAdditive(X - cameraX - 50, Y - cameraY - 100, *picture, src, 0);
}

void Tqo_Man::DrawHitEffectB(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    if (!(EffectBits & 16)) return;
    if (static_cast<int64_t>(static_cast<uint32_t>(TickNow() - EffectStart)) > EffectLength) {
        EffectBits = static_cast<uint8_t>(EffectBits & ~16);
        return;
    }
    int32_t side = 0, frames = 0, dx = 0, dy = 0;
    // The kind fixes frame size, frame count and offset together; they must fit the strip that
    // EffectPicture returns for the same number.
    switch (EffectKind) {
        case 1: case 2: side = 150, frames = 10, dx = -75, dy = -110; break;
        case 3: side = 230, frames = 16, dx = -130, dy = -140; break;
        case 4: side = 200, frames = 14, dx = -100, dy = -120; break;
        default: return;
    }
    StepHitFrame(*this, frames);
    const Tqo_Mem8bit* picture = ManManager() ? ManManager()->EffectPicture(EffectKind) : nullptr;
    if (!picture) return;
    const TRect src{0, EffectFrame * side, side, EffectFrame * side + side};
    target.BlitRectAdditive(X - cameraX + dx, Y - cameraY + dy, *picture, src, 0);
}

void Tqo_Man::DrawTitleEffect(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    if (!(EffectBits & 4)) return;
    const int32_t mode = Context().Scene().SceneMode();
    // Unlike StepHitFrame this restarts from the current time, so a pause costs frames instead of
    // being caught up.
    if (static_cast<int64_t>(static_cast<uint32_t>(TickNow() - EffectFrameSince)) > EffectFrameTime) {
        EffectFrameSince = TickNow();
        EffectFrame = (EffectFrame + 1) % 14;
    }
    int32_t dy = 0;
    // A scene mode not named here draws nothing, though the frame has already moved on.
    if (mode == 0 || mode == 8) dy = -105;
    else if (mode == 1 || mode == 6) dy = -120;
    else return;
    const Tqo_Mem8bit* picture = ManManager() ? ManManager()->TitleEffectPicture() : nullptr;
    if (!picture) return;
    const TRect src{0, EffectFrame * 150, 150, EffectFrame * 150 + 150};
    target.BlitRect(X - cameraX - 75, Y - cameraY + dy, *picture, src, 1);
}

namespace {
// Frame n of a strip of w x h frames added onto the target at (x, y): side by side in a
// picture wide enough for two, else stacked downward; n wraps at the frames it holds.
void BlitStripFrame(Tqo_PlainPic& target, int32_t x, int32_t y, const Tqo_Mem8bit& picture, int32_t w, int32_t h,
                    int32_t n) {
    const bool across = picture.Width() >= 2 * w;
    const int32_t count = across ? picture.Width() / w : picture.Height() / h;
    if (count <= 0) return;
    // The second modulo turns a negative n into a valid frame: -1 of 6 becomes 5.
    n = ((n % count) + count) % count;
    const TRect src = across ? TRect{n * w, 0, n * w + w, h} : TRect{0, n * h, w, n * h + h};
    target.BlitRectAdditive(x, y, picture, src, 1);
}
}  // namespace

void Tqo_Man::DrawTitleOverlays(int32_t cameraX, int32_t cameraY, bool sceneMap, Tqo_PlainPic& target) {
    Tqo_ManManager* table = ManManager();
    if (!table || !PlayerManager() || Id == 0) return;
    const int32_t fx = X - cameraX, fy = Y - cameraY;
    const auto& titleB = PlayerManager()->TitleIdsB;
    const bool animated = std::find(titleB.begin(), titleB.end(), Id) != titleB.end();
    // The rank glow goes with the rank titles (not over a title animation) and with the
    // directory's id list; a character in both shows it once. Without a rank title the
    // glow gear's two glows (150 and 200 pixels) would follow, but no picture of the
    // table is theirs, so none is drawn.
    // Its frame follows the table's always-running effect counter.
    if ((!animated && IsTitledPlayer(Id)) || IsInPlayerIdListA(Id)) {
        // The glow's frame size depends on the view and must match the picture that
        // RankGlowPicture picks by the same flag.
        if (const Tqo_Mem8bit* glow = table->RankGlowPicture(sceneMap)) {
            if (sceneMap) BlitStripFrame(target, fx - 80, fy - 150, *glow, 160, 180, table->EffectFrame);
            else BlitStripFrame(target, fx - 60, fy - 110, *glow, 120, 135, table->EffectFrame);
        }
    }
    const Tqo_Player* p = Player();
    // The same bounds guard the picture table and the index into AuraFrames, which takes the mark
    // itself without the shift by 4.
    if (p && p->EventMark >= 4 && p->EventMark <= 10) {
        if (const Tqo_Mem8bit* emblem = table->EventEmblemPicture(p->EventMark)) {
            const int32_t side = p->EventMark == 7 ? 210 : 200;
            BlitStripFrame(target, fx - 102, fy - 137, *emblem, side, side, Extras->AuraFrames[p->EventMark]);
        }
    }
    struct TitleFrame {
        int32_t w, h, dx, dy;
    };
    // One row for each title place: frame width and height, then the offset from the character's
    // position. The order is that of TitleIdsB and of the frame counters below.
    static constexpr std::array<TitleFrame, 3> kTile = {{{240, 240, -120, -150}, {240, 240, -120, -170}, {102, 69, -50, -40}}};
    static constexpr std::array<TitleFrame, 3> kScene = {{{206, 210, -100, -150}, {178, 194, -90, -150}, {136, 92, -70, -50}}};
    const std::array<int32_t, 3> frames = {table->TitleFrameB1, table->TitleFrameB2, table->TitleFrameB3};
    for (std::size_t k = 0; k < 3; ++k) {
        // Only the first matching place is drawn, so an id held in two places shows the lower one.
        // A missing picture ends the search too.
        if (titleB[k] != Id) continue;
        const Tqo_Mem8bit* anim = table->TitleAnimationPicture(static_cast<int32_t>(k) + 1, sceneMap);
        if (!anim) break;
        const TitleFrame& f = sceneMap ? kScene[k] : kTile[k];
        BlitStripFrame(target, fx + f.dx, fy + f.dy, *anim, f.w, f.h, frames[k]);
        break;
    }
    // The ranking leader's overlay: the ranking record the server sends holds no leader
    // id (an organisation, its value, kind and names), so no one shows it.
}

void Tqo_Man::DrawFlightHearts(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    if (!ManManager()) return;
    // The ring's middle is the anchor the hearts stand on.
    const int32_t ax = RingPoints[0].X - cameraX;
    // Points 0 and 4 are the top and bottom of the ring, so their mean is its middle: 85 and 115
    // give 100.
    const int32_t ay = (RingPoints[0].Y + RingPoints[4].Y) / 2 - cameraY;
    const TRect src{0, FlightFrame * 180, 240, FlightFrame * 180 + 180};
    // The upper heart follows the flier's y and height and is left out during the descent; the
    // lower one stays at the ring's middle throughout.
    if (!FlightDescending) {
        if (const Tqo_Mem8bit* upper = ManManager()->HeartPicture(0))
            target.BlitRect(ax - 120, CurrentY(*this) - cameraY - FlightHeight - 145, *upper, src, 1);
    }
    if (const Tqo_Mem8bit* lower = ManManager()->HeartPicture(1)) target.BlitRect(ax - 120, ay - 100, *lower, src, 1);
}

}  // namespace qc
