/*
 * Keeps projectiles and the bursts of their impacts in two pools. HandleThrow turns a throw
 * message into a projectile whose elevation is looked up by bearing and distance; HandleImpact
 * turns an impact message into a burst, which may follow a character. UpdateThrows moves the
 * projectiles and then frees those that landed, while DrawBurstsIfActive steps, draws and then
 * frees the bursts. BurstsActive lets that drawing return early while there is no burst. The
 * functions share one manager through the slot that AmmuManager returns.
 */
#include "features/sea/mav_ammumanager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/random.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/sound/sound_player.h"
#include "features/sea/mav_ammufire.h"
#include "features/sea/mav_ammunition.h"
#include "features/sea/mav_boat.h"
#include "platform/files.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

struct FeaturesSeaMavAmmumanagerInstances {
    TMav_AmmuManager* AmmuManager = nullptr;
    bool RangeFaultLogged = false;
};

TMav_AmmuManager*& AmmuManager() { return Instance<FeaturesSeaMavAmmumanagerInstances>().AmmuManager; }

TMav_AmmuManager& EnsureAmmuManager() {
    if (!AmmuManager()) Context().Adopt(AmmuManager(), new TMav_AmmuManager());
    return *AmmuManager();
}

void FreeAmmuManager() {
    TMav_AmmuManager*& m = AmmuManager();
    delete m;
    m = nullptr;
}

namespace {

// A length byte and up to 123 characters: 31 fields of 3 characters with one separator between
// them take 31 * 4 - 1 = 123.
constexpr size_t kRangeRecordSize = 124;

// A field of 3 characters, blanks around it ignored; false when empty, not a number or
// outside 0-65,535.
bool RangeField(const ByteString& text, size_t at, uint16_t& value) {
    if (at >= text.size()) return false;
    std::string f = text.substr(at, 3);
    const size_t b = f.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    f = f.substr(b, f.find_last_not_of(' ') - b + 1);
    uint32_t v = 0;
    for (const char ch : f) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + uint32_t(ch - '0');
    }
    if (v > 65535) return false;
    value = static_cast<uint16_t>(v);
    return true;
}

void LogRangeFault(const std::string& what) {
    bool& logged = Instance<FeaturesSeaMavAmmumanagerInstances>().RangeFaultLogged;
    if (!logged) LogError("sea: dat\\snowlen.dat: " + what + "; the rows before it are kept");
    logged = true;
}

}  // namespace

TMav_AmmuManager::TMav_AmmuManager() {
    const auto path = DataPath("dat\\snowlen.dat");
    if (!path) return;
    const auto bytes = platform::ReadWholeFile(*path);
    // No file: the whole table stays 0 and every throw gets elevation 45.
    if (bytes) LoadRangeTable(ByteString(*bytes));
}

TMav_AmmuManager::~TMav_AmmuManager() {
    if (AmmuManager() == this) AmmuManager() = nullptr;
}

bool TMav_AmmuManager::LoadRangeTable(const ByteString& file) {
    RangeTable = {};
    for (size_t r = 0; r * kRangeRecordSize < file.size(); ++r) {
        if (r >= RangeTable.size()) {
            LogRangeFault("more than 360 records");
            return false;
        }
        if (file.size() - r * kRangeRecordSize < kRangeRecordSize) {
            LogRangeFault("a short last record");
            return false;
        }
        const size_t at = r * kRangeRecordSize;
        // The length byte can claim up to 255; it is cut to the 123 characters of the record, so
        // the text never runs into the next one.
        const size_t n = std::min<size_t>(static_cast<uint8_t>(file[at]), kRangeRecordSize - 1);
        const ByteString text = file.substr(at + 1, n);
        // Parsed into a local row and stored after all 31 fields pass, so a bad record leaves its
        // table row at 0 and not half filled.
        RangeRow row{};
        for (size_t k = 0; k < row.size(); ++k) {
            if (!RangeField(text, 4 * k, row[k])) {
                LogRangeFault("a bad field in record " + std::to_string(r + 1));
                return false;
            }
        }
        RangeTable[r] = row;
    }
    return true;
}

int32_t TMav_AmmuManager::SpawnThrow(int32_t id, int32_t kind, int32_t elevation, int32_t sx, int32_t sy, int32_t tx,
                                     int32_t ty, bool report, bool npcShooter, int32_t gunClass,
                                     uint8_t snowballKind) {
    if (throws_.FreeSlot() < 0) return -1;
    auto a = TMav_Ammunition::Make(id, kind, gunClass, sx, sy, tx, ty, elevation, TMav_Ammunition::kBallistic, report,
                                   npcShooter);
    a->SnowballKind = snowballKind;
    return throws_.Add(std::move(a));
}

void TMav_AmmuManager::SpawnShell(int32_t id, int32_t kind, int32_t elevation, int32_t sx, int32_t sy, int32_t tx,
                                  int32_t ty, bool report, bool npcShooter, int32_t gunClass) {
    if (throws_.FreeSlot() < 0) return;
    throws_.Add(TMav_Ammunition::Make(id, kind, gunClass, sx, sy, tx, ty, elevation, TMav_Ammunition::kLobbed, report,
                                      npcShooter));
}

// Keeps the character's position less the burst's, so the burst can be placed again wherever the
// character goes: a character at x 400 and a burst at 370 give 30, and with the character at 420
// the burst moves to 390. A target missing from the table leaves CharacterId 0, and the burst
// stays at its point.
int32_t TMav_AmmuManager::SpawnBurst(int32_t id, int32_t kind, int32_t x, int32_t y, int32_t target,
                                     uint8_t hitStyle) {
    if (bursts_.FreeSlot() < 0) return -1;
    auto b = std::make_unique<TMav_AmmuFire>(kind);
    b->Id = id;
    b->X = x;
    b->Y = y;
    if (target != 0 && ManManager()) {
        if (const Tqo_Man* m = ManManager()->Find(target)) {
            b->CharacterId = target;
            b->OffsetX = m->X - x;
            b->OffsetY = m->Y - y;
            // The character table shows the next hit look in this style.
            ManManager()->EffectVariant = hitStyle;
        }
    }
    // Needed with each new burst: without it the draw routine returns at once and would neither
    // step nor free the burst.
    BurstsActive = true;
    return bursts_.Add(std::move(b));
}

void TMav_AmmuManager::FreeThrowsById(int32_t id) {
    for (int32_t i = 0; i < throws_.Mark(); ++i)
        if (const TMav_Ammunition* a = throws_.At(i); a && a->Id == id) throws_.Clear(i);
    throws_.RecomputeMark(true);
}

void TMav_AmmuManager::FreeBurstsById(int32_t id) {
    for (int32_t i = 0; i < bursts_.Mark(); ++i)
        if (const TMav_AmmuFire* b = bursts_.At(i); b && b->Id == id) bursts_.Clear(i);
    bursts_.RecomputeMark(true);
}

// Takes the first match in the order of the nearby list, not the closest character. For x = 500 it
// accepts a character's X from 395 to 594, since the head point lies 5 pixels to the right.
ByteString TMav_AmmuManager::FindHitTarget(int32_t x, int32_t y) const {
    int32_t hit = 0;
    if (ManManager()) {
        uint8_t count = 0;
        std::array<int32_t, Tqo_ManManager::kNearbyPlaces> ids{};
        ManManager()->CollectNearbyIds(count, ids);
        for (size_t i = 0; i < std::min<size_t>(count, ids.size()) && hit == 0; ++i) {
            const Tqo_Man* m = ManManager()->Find(ids[i]);
            if (!m) continue;
            const int32_t hx = m->X + 5, hy = m->Y - 40;
            if (hx >= x - 100 && hx < x + 100 && hy >= y - 100 && hy < y + 100) hit = ids[i];
        }
    }
    ByteWriter w;
    w.Int32(hit);
    return w.Take();
}

// Gives degrees clockwise from straight up: 90 is right, 270 left. The ratio |dx| / |dy| is the
// tangent of the angle to the vertical, and k is the first table entry, 1 to 90, that reaches it.
// The direction d, 0 for up and then counterclockwise in eighths, picks the quadrant in which k
// counts. Equal heights are answered first, so the divisor is never 0.
int32_t TMav_AmmuManager::ThrowBearing(int32_t d, int32_t sx, int32_t sy, int32_t tx, int32_t ty) {
    if (sy == ty) return sx > tx ? 270 : 90;
    // The ratio and its comparison with the tangents are in single precision: a ratio such
    // as 7 / 100 rounds up in single precision and so lies above the tangent 0.07.
    const float r = static_cast<float>(std::abs(int64_t{sx} - tx)) / static_cast<float>(std::abs(int64_t{sy} - ty));
    if (r == 0) return 0;
    const auto& t = BearingTangents();
    int32_t k = 0;
    for (int32_t i = 1; i <= 90 && k == 0; ++i)
        if (r <= static_cast<float>(t[size_t(i)]) / 100.0f) k = i;
    if (k == 0) return 0;
    // Odd directions lie within one quadrant; even ones straddle an axis and need a further
    // comparison. With k = 30, directions 1, 3, 5 and 7 give 330, 210, 150 and 30.
    switch (d) {
        case 0: return tx > sx ? k : 360 - k;
        case 1: return 360 - k;
        case 2: return ty > sy ? 180 + k : 360 - k;
        case 3: return 180 + k;
        case 4: return tx > sx ? 180 - k : 180 + k;
        case 5: return 180 - k;
        case 6: return ty > sy ? 180 - k : k;
        case 7: return k;
        default: return 0;
    }
}

// Cuts the bearing into twelve clockwise sectors of 30 degrees: 346 to 15 is sector 0, 16 to 45 is
// 1, 166 to 195 is 6 and 316 to 345 is 11. The result therefore runs the other way round from the
// eight directions passed in as d, and the two must not be mixed.
int32_t TMav_AmmuManager::ThrowDirection(int32_t d, int32_t sx, int32_t sy, int32_t tx, int32_t ty) {
    const int32_t b = ThrowBearing(d, sx, sy, tx, ty);
    if (b < 16 || b > 345) return 0;
    return (b - 16) / 30 + 1;
}

// Moves the start to the hand just as the TMav_Ammunition constructor does for gun class 4. The
// two must change together, or the table is asked about another flight than the one flown.
int32_t TMav_AmmuManager::ThrowElevation(int32_t sx, int32_t sy, int32_t tx, int32_t ty) const {
    const int32_t d = DirectionTo(sx, sy, tx, ty);
    if (d == 0) sy -= 50;
    else if (d <= 3) sx -= 30, sy -= 25;
    else if (d == 4) sy += 10;
    else sx += 30, sy -= 25;
    const double ddx = double(sx) - tx, ddy = double(sy) - ty;
    const int64_t distance = std::llround(std::sqrt(ddx * ddx + ddy * ddy));
    const int32_t bearing = ThrowBearing(d, sx, sy, tx, ty);
    // Column c holds the distance from which elevation 15 + c applies: in a rising row with 200 in
    // column 5 and 220 in column 6, a distance of 210 gives 20. A row that was not read is all 0,
    // so any distance reaches its last column and gives 45.
    const RangeRow& t = RangeTable[size_t(std::clamp(bearing, 0, 359))];
    if (distance >= t[30]) return 45;
    for (size_t c = 0; c < 30; ++c)
        if (t[c] <= distance && distance < t[c + 1]) return int32_t(c) + 15;
    // Below the first threshold, or in a gap of a table that is not rising: the flattest.
    return 15;
}

void TMav_AmmuManager::HandleThrow(int32_t throwKind, PayloadReader& r) {
    const int32_t thrower = r.Int32();
    if (thrower < 0) throw RangeError("negative thrower id");
    const int32_t id = r.UInt16();
    const int32_t tx = r.UInt16();
    const int32_t ty = r.UInt16();
    static constexpr int32_t kProjectile[4] = {0, 11, 12, 21};
    static constexpr uint16_t kItem[4] = {0, 58107, 58109, 58465};
    static constexpr uint8_t kSnowball[4] = {0, 1, 2, 2};
    if (throwKind < 1 || throwKind > 3) return;
    uint8_t snowball = 0;
    // Only the player's own throw uses up an item and gets a snowball kind; other throws keep 0
    // and so send no landing report. This comes before the character lookup, so the item goes even
    // when the thrower is not in the table.
    if (OwnRole() && thrower == OwnRole()->CharacterId) {
        OwnRole()->RemoveItem(kItem[throwKind], 0, 0, 200);
        snowball = kSnowball[throwKind];
    }
    Tqo_Man* man = ManManager() ? ManManager()->Find(thrower) : nullptr;
    if (!man) return;
    if (!man->Transformed) StartThrowToward(*man, tx, ty);
    const int32_t sx = man->X - 5, sy = man->Y - 40;
    SpawnThrow(id, kProjectile[throwKind], ThrowElevation(sx, sy, tx, ty), sx, sy, tx, ty, false, false, 4, snowball);
}

// Coordinates arrive raised by 30,000, so 30,450 means 450; a smaller raw value raises a
// RangeError before any burst is made.
void TMav_AmmuManager::HandleImpact(int32_t throwKind, PayloadReader& r) {
    const int32_t id = r.UInt16();
    const int32_t rawX = r.UInt16();
    const int32_t rawY = r.UInt16();
    if (rawX < 30000 || rawY < 30000) throw RangeError("impact point");
    const int32_t x = rawX - 30000, y = rawY - 30000;
    const int32_t hit = r.Int32();
    if (throwKind == 1) {
        if (hit == 0) SpawnBurst(id, 11, x - 50, y - 50, 0, 0);
        else SpawnBurst(id, 12, x - 30, y - 30, hit, 0);
        return;
    }
    if (throwKind != 2 && throwKind != 3) return;
    uint8_t style = 0;
    if (hit != 0) {
        // The style byte is read only after a hit. For throw kind 2, styles 3 and 4 become 1 and
        // 2.
        style = r.Byte();
        if (throwKind == 2) style = style == 3 ? 1 : style == 4 ? 2 : style;
    }
    SpawnBurst(id, throwKind == 2 ? 13 : 21, x - 30, y - 30, hit, style);
    const int32_t cx = MapCtrl() ? MapCtrl()->CameraLeft : 0, cy = MapCtrl() ? MapCtrl()->CameraTop : 0;
    if (x >= cx - 50 && x < cx + 850 && y >= cy - 50 && y < cy + 650)
        PlaySoundEffect(Context().Random().Next(2) == 0 ? "cracker1" : "cracker2");
}

void TMav_AmmuManager::UpdateThrows(uint32_t now) {
    for (int32_t i = 0; i < throws_.Mark(); ++i)
        if (TMav_Ammunition* a = throws_.At(i)) a->Update(now);
    // Landed throws go after the loop, with every other throw of the same id. Every kind
    // goes: a landed throw draws nothing and would only hold its slot.
    std::vector<int32_t> landed;
    // The ids are gathered first because FreeThrowsById clears slots and recomputes the mark that
    // bounds this loop. An id listed twice is harmless: the second call finds nothing left.
    for (int32_t i = 0; i < throws_.Mark(); ++i)
        if (const TMav_Ammunition* a = throws_.At(i); a && a->Landed) landed.push_back(a->Id);
    for (const int32_t id : landed) FreeThrowsById(id);
}

void TMav_AmmuManager::DrawThrows(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    for (int32_t i = 0; i < throws_.Mark(); ++i)
        if (TMav_Ammunition* a = throws_.At(i)) a->Draw(cameraX, cameraY, target);
}

void TMav_AmmuManager::DrawBurstsIfActive(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    if (!BurstsActive) return;
    // Drawn as one run of additive layers, like the ship manager's effects.
    if (target) burstLayers_.Start(*target);
    try {
        for (int32_t i = 0; i < bursts_.Mark(); ++i) {
            TMav_AmmuFire* b = bursts_.At(i);
            if (!b) continue;
            if (b->CharacterId != 0 && ManManager()) {
                // A burst on a character follows it while the character is in the table.
                if (const Tqo_Man* m = ManManager()->Find(b->CharacterId)) b->X = m->X - b->OffsetX, b->Y = m->Y - b->OffsetY;
            }
            if (target) b->DrawAt(cameraX, cameraY, burstLayers_);
            else b->DrawAt(cameraX, cameraY, nullptr);
        }
    } catch (...) {
        // Closes the run of layers before the exception goes on, so that it does not stay open
        // into the next frame.
        burstLayers_.Finish();
        throw;
    }
    // Comes before the sweep below, so the queued layers are drawn while their bursts still exist.
    burstLayers_.Finish();
    for (int32_t i = 0; i < bursts_.Mark(); ++i)
        if (const TMav_AmmuFire* b = bursts_.At(i); b && b->Finished) bursts_.Clear(i);
    bursts_.RecomputeMark(true);
    if (bursts_.Count() == 0) BurstsActive = false;
}

}  // namespace qc
