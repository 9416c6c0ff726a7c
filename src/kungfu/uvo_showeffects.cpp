/*
 * Plays two battle decorations from vertical strips of frames, cut out by a source rectangle that
 * moves down as a timer advances a counter. A combined-move light is set going by Start, which
 * loads its picture and rewinds it, and is then drawn call by call until Draw returns false. For
 * the status pop-up, DrawStatus gives the fighter a table entry, advances its counter, draws
 * picture and name, and after 17 frames frees the entry and zeroes status bytes through the
 * caller's pointers. A missing picture does not stop the counting, so a play still reaches its
 * end.
 */
#include "kungfu/uvo_showeffects.h"

#include "base/diag.h"
#include "base/errors.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/texts/game_texts.h"
#include "text/qo_tpu_chin.h"

namespace qc {
namespace {

bool UvoIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// A picture of `archive` by entry name; none when the archive lacks it or it is damaged.
std::unique_ptr<Tqo_Mem8bit> UvoLoad(Tqo_MrgFile* archive, const ByteString& name) {
    if (archive == nullptr) return nullptr;
    const int32_t entry = archive->FindEntry(name);
    if (entry < 0) return nullptr;
    auto picture = std::make_unique<Tqo_Mem8bit>();
    // A GameError while reading is logged and turned into a null picture, so a damaged entry looks
    // to the callers like a missing one.
    try {
        archive->SeekEntry(entry, 0);
        picture->LoadFromArchive(*archive, entry);
    } catch (const GameError& e) {
        LogError("move picture " + name + ": " + e.what());
        return nullptr;
    }
    return picture;
}

// The pop-up's text colour for a frame: a four-step blink, the last step by mode.
uint16_t UvoBlink(int32_t counter, uint16_t third, uint16_t fourth) {
    switch (counter % 4) {
        case 1: return 0;
        case 2: return 0xFFFF;
        case 3: return third;
        default: return fourth;
    }
}

}  // namespace

// ---- TMyImage1 ---------------------------------------------------------------------------

TMyImage1::TMyImage1(const ByteString& name, const std::array<Tqo_MrgFile*, 9>& archives) {
    for (Tqo_MrgFile* a : archives) {
        // The first archive that lists the name settles the search: if its picture is damaged,
        // Picture stays null and later archives are not tried.
        if (a == nullptr || a->FindEntry(name) < 0) continue;
        Picture = UvoLoad(a, name);
        return;
    }
}

TMyImage1::~TMyImage1() = default;

// ---- TUVO_CooperateLight -----------------------------------------------------------------

TUVO_CooperateLight::TUVO_CooperateLight() = default;
TUVO_CooperateLight::~TUVO_CooperateLight() = default;

ByteString TUVO_CooperateLight::PictureName(uint8_t type) { return type == 1 ? "399" : "383"; }

void TUVO_CooperateLight::LoadPicture(uint8_t type, Tqo_MrgFile* archive) {
    Type = type;
    // Only types 0-2 have a picture; another type plays nothing.
    picture_ = type <= 2 ? UvoLoad(archive, PictureName(type)) : nullptr;
    if (picture_) {
        picture_->SetKeyMask(1);
        picture_->SetColorKey(0);
    }
}

void TUVO_CooperateLight::Start(uint8_t type, Tqo_MrgFile* archive) {
    LoadPicture(type, archive);
    Frame = 0;
    Active = true;
    // A fresh timer, so that no interval begun in an earlier play counts towards the first frame.
    timer_ = TvyTime();
}

bool TUVO_CooperateLight::Draw(Tqo_PlainPic& screen) {
    if (!Active) return true;
    const int32_t size = Type == 1 ? 80 : 180;
    timer_.BeginInterval();
    // Frame n starts at row n * size: frame 3 of type 1 runs from 240 to 320. The rectangle is set
    // before the counter may advance, so the call that ends the play still draws the last frame.
    Rect = TRect{0, Frame * size, size, (Frame + 1) * size};
    if (timer_.IsElapsed(50)) ++Frame;
    if (picture_) screen.BlitRectAdditive(X, Y, *picture_, Rect, 1);
    // The looping type must wrap before the end test below, which leaves it out.
    if (Type == 2 && Frame >= 17) Frame = 0;
    // A type above 2 has no picture but still counts to 17 here, so its owner also gets the false
    // that ends it. The picture is released, so playing again needs a new Start.
    if ((Type != 1 && Type != 2 && Frame >= 17) || (Type == 1 && Frame >= 8)) {
        Frame = 0;
        Active = false;
        picture_.reset();
        return false;
    }
    return true;
}

// ---- TUVO_PureShow -----------------------------------------------------------------------

TUVO_PureShow::TUVO_PureShow(const std::array<Tqo_MrgFile*, 9>& archives) : image_("048", archives) {}
TUVO_PureShow::~TUVO_PureShow() = default;

ByteString TUVO_PureShow::GetStatusText(uint8_t status) {
    // This range maps by offset: 17 gives entry 0 and 33 gives entry 16.
    if (UvoIn(status, 17, 33)) return ByteString(SupremeArtNames[status - 17]);
    switch (status) {
        case 59: return ByteString(SupremeArtNames[18]);
        case 60: return ByteString(SupremeArtNames[17]);
        case 61: return ByteString(SupremeArtNames[19]);
        case 62: return ByteString(SupremeArtNames[20]);
        default: return {};
    }
}

ByteString TUVO_PureShow::GetInnerStatusText(uint8_t status) {
    // Statuses 34-43 give entries 0-9; 73 stands apart and gives entry 11.
    if (UvoIn(status, 34, 43)) return ByteString(ClassicScriptureNames[status - 34]);
    return status == 73 ? ByteString(ClassicScriptureNames[11]) : ByteString();
}

ByteString TUVO_PureShow::PopupText(int32_t mode, uint8_t a, uint8_t b, uint8_t c) {
    if (mode == 3) return GetInnerStatusText(c);
    ByteString t = GetStatusText(a);
    return t.empty() ? GetStatusText(b) : t;
}

int32_t TUVO_PureShow::Find(int32_t fighterId) const {
    for (int32_t i = 0; i < kEntries; ++i)
        if (Table[static_cast<size_t>(i)].FighterId == fighterId) return i;
    return -1;
}

bool TUVO_PureShow::IsRegistered(int32_t fighterId) const { return Find(fighterId) >= 0; }

void TUVO_PureShow::Register(int32_t fighterId) {
    if (IsRegistered(fighterId)) return;
    // Id 0 marks a free entry. With all 500 taken nothing is stored; DrawStatus then returns
    // without touching the status bytes, so the pop-up can still start on a later call.
    const int32_t free = Find(0);
    if (free >= 0) Table[static_cast<size_t>(free)] = Entry{fighterId, 0};
}

void TUVO_PureShow::AdvanceFrame(int32_t entry) {
    // The checked access throws on an index outside the table, a negative one included, since it
    // becomes a huge unsigned value.
    Entry& e = Table.at(static_cast<size_t>(entry));
    timer_.BeginInterval();
    // Frames lie 150 rows apart: counter 2 gives 300 to 449. The rectangle keeps the old counter
    // even when the next line advances it.
    image_.Rect = TRect{0, 150 * e.Counter, 150, 150 * e.Counter + 149};
    if (timer_.IsElapsed(20)) ++e.Counter;
}

void TUVO_PureShow::DrawStatus(int32_t mode, int32_t x, int32_t y, const PureShowStatus& fighter,
                               Tqo_PlainPic* screen) {
    if (fighter.A == nullptr || fighter.B == nullptr || fighter.C == nullptr) return;
    uint8_t& a = *fighter.A;
    uint8_t& b = *fighter.B;
    uint8_t& c = *fighter.C;
    // A status of 34-42 in A counts as a skill here although GetStatusText has no name for it; the
    // text then comes from B, if B has one.
    const bool skill = UvoIn(a, 17, 19) || UvoIn(a, 21, 42) || UvoIn(a, 59, 62);
    const bool inner = UvoIn(c, 34, 43) || c == 73;
    if (!skill && !inner) return;
    // A free id would match the free entries: such a fighter has nothing to show.
    if (fighter.FighterId == 0) return;
    Register(fighter.FighterId);
    const int32_t entry = Find(fighter.FighterId);
    if (entry < 0) return;
    Entry& e = Table[static_cast<size_t>(entry)];
    auto blitFrame = [&]() {
        // Without a screen or picture only the drawing is skipped; the counter still runs and the
        // statuses are still cleared at the end.
        if (screen && image_.Picture) screen->BlitRectAdditive(x - 75, y - 120, *image_.Picture, image_.Rect, 1);
    };
    auto text = [&](const ByteString& t, int32_t ty, uint16_t colour) {
        if (screen == nullptr || t.empty()) return;
        if (ChineseRenderer()) ChineseRenderer()->DrawTextOnPic(x - 35, ty, 0, colour, 0, 200, 15, t, *screen, true);
    };
    if (mode == 2) {
        // Tested before AdvanceFrame, so frames 0-16 are shown and the rectangle never goes past
        // them. Resetting the entry frees it for another fighter; C is left to mode 3.
        if (e.Counter == 17) {
            e = Entry{};
            a = 0;
            b = 0;
            return;
        }
        AdvanceFrame(entry);
        blitFrame();
        text(PopupText(2, a, b, c), y - 60, UvoBlink(e.Counter, 0xFFE0, 0xF800));
    } else if (mode == 3 && inner) {
        if (e.Counter == 17) {
            e = Entry{};
            c = 0;
            b = 0;
            return;
        }
        AdvanceFrame(entry);
        // Among the inner-force statuses only 43 shows the picture; the others show their name
        // alone.
        if (c == 43) blitFrame();
        text(PopupText(3, a, b, c), y - 109, UvoBlink(e.Counter, 0xAD60, 0xA800));
    }
}

}  // namespace qc
