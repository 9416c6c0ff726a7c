/*
 * Keeps the state of choosing four light frames and a sound for an art, and packs the choice into
 * message payloads. ComputeLightLevel turns levels into a light level and, from that, the number
 * of pages and sounds on offer. Paging moves FirstFrame, and a drag from MouseDown to MouseUp
 * writes the frame behind the dragged candidate into a slot. The payload builders read the slots
 * as they stand; SlotsFilled tells whether all four hold a frame.
 */
#include "kungfu/mav_buildlight.h"

#include <algorithm>
#include <string>

#include "base/packers.h"
#include "base/random.h"
#include "engine/texts/game_texts.h"

namespace qc {

// The sounds' names are the constant move names, sound n at entry n - 1.
const std::array<LightSound, 120> kLightSounds = {{
    {"100602A"}, {"100603A"}, {"100603B"}, {"100604A"}, {"100604B"}, {"100607B"}, {"100608B"}, {"100609B"},
    {"100701A"}, {"100702B"}, {"100703B"}, {"100705B"}, {"100708B"}, {"100710B"}, {"100801B"}, {"100802B"},
    {"100804B"}, {"100805B"}, {"100806B"}, {"100807B"}, {"100808B"}, {"100809B"}, {"100810B"}, {"100901A"},
    {"100901B"}, {"100902B"}, {"100903B"}, {"100904B"}, {"100905B"}, {"100906B"}, {"100907B"}, {"100908B"},
    {"101001A"}, {"101003B"}, {"101004B"}, {"101006B"}, {"101007B"}, {"101008B"}, {"101010B"}, {"101101B"},
    {"101102B"}, {"101104B"}, {"101105B"}, {"101107B"}, {"101108B"}, {"101109B"}, {"101110B"}, {"101201A"},
    {"101201B"}, {"101203B"}, {"101204B"}, {"101205B"}, {"101206B"}, {"101207B"}, {"101208B"}, {"101209B"},
    {"101210B"}, {"101301A"}, {"101301B"}, {"101302B"}, {"101303B"}, {"101304B"}, {"101305B"}, {"101307B"},
    {"101308B"}, {"101309B"}, {"101310B"}, {"120201B"}, {"120202B"}, {"120203B"}, {"120204B"}, {"120205B"},
    {"120206B"}, {"120207B"}, {"120208B"}, {"120209B"}, {"120210B"}, {"120301B"}, {"120303B"}, {"120304B"},
    {"120305B"}, {"120306B"}, {"120307B"}, {"120309B"}, {"120402B"}, {"120404B"}, {"120405B"}, {"120406B"},
    {"120408B"}, {"120409B"}, {"120501B"}, {"120502B"}, {"120503B"}, {"120504B"}, {"120505B"}, {"120506B"},
    {"120507B"}, {"120603B"}, {"120605B"}, {"120701B"}, {"120702B"}, {"120703B"}, {"120704B"}, {"120705B"},
    {"120901B"}, {"120903B"}, {"120904B"}, {"120905B"}, {"120906B"}, {"120907B"}, {"120908B"}, {"120909B"},
    {"120910B"}, {"100605A"}, {"100605B"}, {"100606B"}, {"100609A"}, {"100704B"}, {"100707B"}, {"100709B"},
}};

namespace {

constexpr int32_t kCandidateSize = 80;
constexpr uint32_t kCellStepMs = 200;

// Two rows of eight candidates, 84 pixels apart: candidates 1 and 9 both start at x 66, candidate
// 8 at 654. With squares of 80 pixels this leaves gaps of 4.
int32_t CandidateLeft(int32_t i) { return 84 * (i <= 8 ? i : i - 8) - 18; }
int32_t CandidateTop(int32_t i) { return i <= 8 ? 204 : 288; }

// One byte for each slot in slot order, an empty slot as 0. The last page, 18, ends at frame 144,
// so a frame number fits in a byte.
ByteString LightFrameBytes(const std::array<int32_t, TMav_BuildLight::kSlots>& frames) {
    ByteString out;
    for (const int32_t f : frames) out += static_cast<char>(f);
    return out;
}

}  // namespace

int32_t NewArtLightLevel(int32_t weaponBasicLevel, int32_t innerForceLevel, int32_t referenceLevel) {
    // The weights are scaled by 1000 to keep the sum in whole numbers. A rest of exactly 500
    // rounds up only from an odd quotient: 2500 gives 2, 3500 gives 4.
    const int64_t n = 25LL * weaponBasicLevel + 25LL * innerForceLevel + 450LL * referenceLevel;
    int64_t q = n / 1000;
    const int64_t r = n % 1000;
    if (r > 500 || (r == 500 && q % 2 != 0)) ++q;
    return static_cast<int32_t>(q);
}

LightOffer LightOfferOf(int32_t lightLevel) {
    // Each step adds a page and ten sounds until the sounds stop at 120. Level 40 falls under 44,
    // index 2, and gets 10 pages and 50 sounds.
    static constexpr int32_t kUpTo[] = {34, 39, 44, 49, 54, 59, 64, 69, 74, 79, 84};
    for (int32_t i = 0; i < 11; ++i)
        if (lightLevel <= kUpTo[i]) return {8 + i, std::min(30 + 10 * i, 120)};
    return {18, 120};
}

std::vector<int32_t> DrawLightSounds(int32_t count) {
    // Only 120 different numbers exist, so without the upper limit a larger count would keep the
    // loop below redrawing for ever.
    count = std::clamp(count, 0, 120);
    std::vector<bool> drawn(121, false);
    std::vector<int32_t> numbers;
    while (static_cast<int32_t>(numbers.size()) < count) {
        const int32_t n = Random().Next(120) + 1;
        if (drawn[static_cast<std::size_t>(n)]) continue;
        drawn[static_cast<std::size_t>(n)] = true;
        numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end(),
              [](int32_t a, int32_t b) { return std::to_string(a) < std::to_string(b); });
    return numbers;
}

ByteString LightSoundRow(int32_t position, int32_t number) {
    // Keeps the table index within 0-119; any other number gives a row with the position alone,
    // such as "3.".
    if (number < 1 || number > 120) return std::to_string(position) + ".";
    return std::to_string(position) + "." + ByteString(MoveNames[number - 1]);
}

void TMav_BuildLight::ComputeLightLevel(int32_t ownArtLevel, int32_t innerForceLevel) {
    LightLevel = Mode == 3 ? ownArtLevel : NewArtLightLevel(WeaponBasicLevel, innerForceLevel, ReferenceLevel);
    const LightOffer offer = LightOfferOf(LightLevel);
    PageCount = offer.Pages;
    SoundCount = offer.Sounds;
}

// Pages 1 and 2 show the same frames; from page 3 on each page moves by a row of eight.
void TMav_BuildLight::NextPage() {
    // From page 2 on FirstFrame is 1 + 8 * (Page - 2): page 3 starts at frame 9, page 18 at 129.
    if (Page >= PageCount) return;
    ++Page;
    if (Page >= 3) FirstFrame += 8;
}

void TMav_BuildLight::PreviousPage() {
    // Mirrors NextPage. The test below sees the page already lowered, so going from 3 to 2 takes
    // frame 9 back to 1, while 2 to 1 moves nothing.
    if (Page <= 1) return;
    --Page;
    if (Page >= 2) FirstFrame -= 8;
}

int32_t TMav_BuildLight::CandidateAt(int32_t x, int32_t y) {
    for (int32_t i = 1; i <= kCandidates; ++i) {
        const int32_t left = CandidateLeft(i), top = CandidateTop(i);
        // The right and bottom edges are excluded, so a point in a gap, such as x 146-149, belongs
        // to no candidate.
        if (x >= left && x < left + kCandidateSize && y >= top && y < top + kCandidateSize) return i;
    }
    return 0;
}

void TMav_BuildLight::MouseDown(int32_t x, int32_t y) {
    const int32_t i = CandidateAt(x, y);
    if (i != 0) Dragged = i;
}

void TMav_BuildLight::MouseMove(int32_t x, int32_t y) {
    if (Dragged == 0) return;
    CarriedX = x;
    CarriedY = y;
}

void TMav_BuildLight::MouseUp(int32_t x, int32_t y) {
    if (Dragged != 0) {
        for (int32_t i = 1; i <= kSlots; ++i) {
            const int32_t left = 120 + 160 * (i - 1);
            if (x >= left && x <= left + 80 && y >= 98 && y <= 178) {
                // The candidate number becomes a frame number through the page shown at the drop:
                // candidate 3 with FirstFrame 17 stores 19. Later paging leaves the slot as it is,
                // and a new drop on it replaces the frame.
                SlotFrames[static_cast<std::size_t>(i - 1)] = Dragged + FirstFrame - 1;
                break;
            }
        }
    }
    // A release ends the drag wherever it happens; outside the slots it changes no frame.
    Dragged = 0;
    CarriedX = CarriedY = 0;
}

void TMav_BuildLight::Tick(uint32_t now) {
    // The unsigned difference stays right when the clock wraps past zero. A long pause still gives
    // a single step, because LastCellStep jumps to now.
    if (now - LastCellStep <= kCellStepMs) return;
    Cell = static_cast<uint8_t>(Cell >= 6 ? 1 : Cell + 1);
    LastCellStep = now;
}

bool TMav_BuildLight::SlotsFilled() const {
    // Frame numbers start at 1, which leaves 0 to mark an empty slot.
    return std::all_of(SlotFrames.begin(), SlotFrames.end(), [](int32_t f) { return f != 0; });
}

uint8_t TMav_BuildLight::FinishSubCode() const { return Mode == 1 ? 4 : Mode == 2 ? 9 : 12; }

ByteString TMav_BuildLight::FinishPayload(int32_t soundNumber) const {
    // The four frames and the sound byte stay together in every mode. Modes 1 and 2 put the kind
    // before them and the name last, with no length in front of it; mode 3 sends neither.
    const ByteString lights = LightFrameBytes(SlotFrames) + static_cast<char>(soundNumber);
    const ByteString art = PackInt16(static_cast<uint16_t>(ArtId));
    if (Mode == 1) return art + static_cast<char>(Kind) + lights + Name;
    if (Mode == 2) return art + PackInt16(static_cast<uint16_t>(PartnerArtId)) + static_cast<char>(Kind) + lights + Name;
    return art + lights;
}

ByteString TMav_BuildLight::PreviewPayload(int32_t partnerId, int32_t soundNumber) const {
    // The partner's id takes 32 bits here, unlike the 16-bit art ids of FinishPayload.
    return PackInt32(static_cast<uint32_t>(partnerId)) + LightFrameBytes(SlotFrames) + static_cast<char>(soundNumber);
}

}  // namespace qc
