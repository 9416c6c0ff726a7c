/*
 * Measures battle time on the game tick, loads martial-art pictures, and owns the tables of a
 * battle. The record's constructor makes the fixed timers, puts raw handles to them into the
 * buttons and fighters, then resets the per-battle lists. The attach methods make clocks and
 * pictures later and put their handle into the side-1 fighter of the same index. The table
 * accessors check the index and return references, so callers write straight into the record.
 */
#include "battle/record/jq_fight.h"

#include <algorithm>
#include <limits>

#include "base/errors.h"
#include "base/game_tick.h"
#include "battle/record/poison_mines.h"
#include "base/diag.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/util/stopwatch.h"
#include "kungfu/vy_kfmanager.h"

namespace qc {

// ---- timers -----------------------------------------------------------------------------

void TGTime::Reset() {
    StartTime = TickNow();
    Step = 1;
    Counter = 0;
}

uint32_t TGTime::ElapsedMs() const { return TickNow() - StartTime; }

void TGTime::NextStep() {
    StartTime = TickNow();
    Counter = CheckedAdd(Counter, Step);
    // The wrap needs an exact hit: Step 1 reaches 3000, but Step 7 goes from 2996 to 3003 and
    // keeps climbing.
    if (Counter == 3000) Counter = 0;
}

KTime::KTime() : StartTime(TickNow()) {}

int32_t KTime::ElapsedMs() const {
    const uint32_t d = TickNow() - StartTime;
    return d > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                            : static_cast<int32_t>(d);
}

// Does nothing unless armed, so repeated calls keep the first lap start until HasElapsed succeeds
// and arms it again.
void KTime::MarkLap() {
    if (Armed != 1) return;
    LapStart = ElapsedMs();
    Armed = 0;
}

bool KTime::HasElapsed(int32_t ms) {
    // Widened to 64 bits so the subtraction cannot overflow. With a lap start of 500, a wait of
    // 200 ms succeeds from 700 on. LapStart stays as it is, so later calls also succeed until
    // MarkLap moves it.
    if (static_cast<int64_t>(ElapsedMs()) - LapStart < ms) return false;
    Armed = 1;
    return true;
}

TKImage::TKImage(const ByteString& name) : Name(name) {
    const TVy_KFManager* kf = KFManager();
    if (kf == nullptr) return;
    // KongFu2, 7, 6, 5, 4, 3, then KongFu (archive k is entry k - 1).
    for (const size_t k : {2, 7, 6, 5, 4, 3, 1}) {
        Tqo_MrgFile* archive = kf->KongFuArchives[k - 1].get();
        if (archive == nullptr) continue;
        const int32_t entry = archive->FindEntry(name);
        if (entry < 0) continue;
        auto picture = std::make_unique<Tqo_Mem8bit>();
        try {
            archive->SeekEntry(entry, 0);
            picture->LoadFromArchive(*archive, entry);
        } catch (const GameError& e) {
            LogError("battle: martial-art picture " + name + " refused: " + e.what());
            // A damaged entry ends the search, so a later archive's entry of that name is not
            // tried. Picture is still null because the load went into a local object.
            return;
        }
        picture->SetKeyMask(1);
        Picture = std::move(picture);
        return;
    }
}

// Defined here because the header only forward-declares the picture class, and unique_ptr needs
// the complete type to delete it.
TKImage::~TKImage() = default;

void TJumpTimeText::Start(uint8_t kind, int32_t seconds) {
    Running = 1;
    Kind = kind;
    Seconds = seconds;
    Clock.Reset();
}

void TJumpTimeText::Clear() {
    Running = 0;
    Kind = 0;
    Seconds = 0;
    Clock.Reset();
}

bool TJumpTimeText::IsShowing() {
    if (Seconds <= 0 || Kind == 0 || Running != 1) return false;
    if (Clock.ElapsedMs() <= 1000) return true;
    // Expiry happens inside this query: the first call after more than 1000 ms clears the text,
    // and a new Start is needed to show it again.
    Clear();
    return false;
}

ByteString TJumpTimeText::GetText() const {
    if (Kind != 1) return {};
    return ByteString("模拟比武再过 ") + FormatDuration(int64_t{Seconds} * 1000, false) + " 即将结束";
}

ByteString CutText(const ByteString& text, size_t n) {
    if (text.size() <= n) return text;
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<uint8_t>(text[i]);
        const size_t w = (IsGbkLead(b) && i + 1 < text.size()) ? 2 : 1;
        // A pair that would cross the limit is dropped whole: two GBK pairs cut to 3 bytes leave
        // 2. A lead byte at the very end of the text counts as one byte.
        if (i + w > n) break;
        i += w;
    }
    return text.substr(0, i);
}

// ---- the record -------------------------------------------------------------------------

TJq_Fight::TJq_Fight() {
    // The owned timers: the six battle timers, the lap stopwatch and the timed text are
    // members; the button timers, side-1 entry 0's and every side-2 entry's are made here.
    for (size_t i = 0; i < buttonTimers_.size(); ++i) {
        buttonTimers_[i] = std::make_unique<TGTime>();
        buttons_[i].HoverTimer = buttonTimers_[i].get();
    }
    side1Timer_ = std::make_unique<TGTime>();
    side1_[0].Timer = side1Timer_.get();
    for (size_t i = 0; i < side2Timers_.size(); ++i) {
        side2Timers_[i] = std::make_unique<TGTime>();
        side2_[i].Timer = side2Timers_[i].get();
    }
    Reset(false);
}

TJq_Fight::~TJq_Fight() {
    // The aura pictures' counters are cleared before their timers go, as the drawing
    // expects of a picture it may still hold for a frame.
    for (size_t i = 0; i < auraPictures_.size(); ++i)
        if (auraPictures_[i]) auraPictures_[i]->ClearCounters();
}

void TJq_Fight::Reset(bool developerHold) {
    BattleMines().Clear();
    MarkedCells.clear();
    MarkedCellCount = 0;
    CommandItemId = 0;
    InstantArtFlag = 0;
    SavedChatText.clear();
    side1_[0].SectAutoCharge = 0;
    KillPanelShown = 0;
    // The hold is only ever switched on here; a reset with false leaves AiOff as it was.
    if (developerHold) AiOff = 1;
    for (auto& list : marks_) list.fill(MapMark{});
    markCounts_.fill(0);
}

Human& TJq_Fight::Side(int32_t side, int32_t index) {
    if (side == 1) return At(side1_, index);
    if (side == 2) return At(side2_, index);
    throw RangeError("battle side " + std::to_string(side));
}

Human& TJq_Fight::Display(int32_t index) { return At(display_, index); }

void TJq_Fight::ThrowOffGrid() { throw RangeError(); }

void TJq_Fight::SetOccupancy(int32_t column, int32_t row, int32_t camp, uint16_t value) {
    CheckRange(column, -1, kGridMax);
    CheckRange(row, -1, kGridMax);
    auto& plane = At(occupancy_, camp);
    if (!plane) {
        // A missing plane already reads as 0, so storing 0 need not allocate one. A new plane
        // starts zeroed.
        if (value == 0) return;
        plane = std::make_unique<std::array<uint16_t, 252 * 252>>();
    }
    (*plane)[static_cast<size_t>(row + 1) * 252 + static_cast<size_t>(column + 1)] = value;
}

MapMark& TJq_Fight::Mark(int32_t list, int32_t index) {
    CheckRange(list, 1, 3);
    return At(marks_[static_cast<size_t>(list - 1)], index);
}

int32_t& TJq_Fight::MarkCount(int32_t list) {
    CheckRange(list, 1, 3);
    return markCounts_[static_cast<size_t>(list - 1)];
}

WarStructure& TJq_Fight::Structure(int32_t index) { return At(structures_, index); }
TableStructure& TJq_Fight::Button(int32_t index) { return At(buttons_, index); }

KTime& TJq_Fight::AttachStatusClock(int32_t index) {
    // The checked lookup must come first, because it guards the unchecked side-1 subscript below.
    // An existing clock is reused without a restart.
    auto& slot = At(statusClocks_, index);
    if (!slot) slot = std::make_unique<KTime>();
    side1_[static_cast<size_t>(index)].StatusClock = slot.get();
    return *slot;
}

KTime& TJq_Fight::AttachAuraTimer(int32_t index) {
    auto& slot = At(auraTimers_, index);
    if (!slot) slot = std::make_unique<KTime>();
    side1_[static_cast<size_t>(index)].AuraTimer = slot.get();
    return *slot;
}

TKImage& TJq_Fight::AttachAuraPicture(int32_t index, const ByteString& name) {
    auto& slot = At(auraPictures_, index);
    // Unlike the clocks, the picture is replaced on each call and the old one destroyed, so
    // fighter copies holding the earlier handle must be refreshed before they are drawn.
    slot = std::make_unique<TKImage>(name);
    side1_[static_cast<size_t>(index)].AuraPicture = slot.get();
    return *slot;
}

// Counts the built-in timer once, plus each side-1 handle that points to a different timer.
int32_t TJq_Fight::OwnedSide1Timers() const {
    int32_t n = side1Timer_ ? 1 : 0;
    for (const Human& h : side1_)
        if (h.Timer && h.Timer != side1Timer_.get()) ++n;
    return n;
}

int32_t TJq_Fight::OwnedSide2Timers() const {
    return static_cast<int32_t>(std::count_if(side2Timers_.begin(), side2Timers_.end(), [](const auto& t) { return t != nullptr; }));
}

}  // namespace qc
