/*
 * Reads the three martial-art record tables and the animation and picture archives, then answers
 * lookups by art id and plays move animations from them. Most lookups first count the id's decimal
 * digits, which decides whether they search the loaded tables or the self-created-art lists.
 * Playback starts with StartMoveAnimation, which hands the open archives to the animation registry
 * and returns a slot; the step methods then advance that slot each frame until they report it
 * finished. The tables and archives must be loaded first, because until then lookups find nothing
 * and the archive pointers are null. The combined-move light is shared between stepping, which
 * moves it, and drawing, which frees it.
 */
#include "kungfu/vy_kfmanager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "engine/texts/game_texts.h"
#include "platform/files.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct KungfuVyKfmanagerInstances {
    TVy_KFManager* KFManager = nullptr;
    Tqo_CachePictures* CachePictures = nullptr;
};

// Returns a reference to the stored pointer, so the same call both reads the instance and installs
// it. It is null until something has been assigned.
TVy_KFManager*& KFManager() { return Instance<KungfuVyKfmanagerInstances>().KFManager; }
Tqo_CachePictures*& CachePictures() { return Instance<KungfuVyKfmanagerInstances>().CachePictures; }

// The result is in bytes: class 2 gives 16 * 1048576 = 16777216. Clamping keeps the array index
// valid, so -1 counts as 0 and 9 counts as 3.
int32_t CachePicturesBudgetOfClass(int32_t memoryClass) {
    static constexpr std::array<int32_t, 4> kMb{8, 10, 16, 30};
    return kMb[static_cast<size_t>(std::clamp(memoryClass, 0, 3))] * 1048576;
}

// ---- table files ------------------------------------------------------------------------

namespace {

// The records of a table file: its count, checked against the bytes there.
std::size_t KfRecordCount(std::string_view bytes, std::size_t recordSize) {
    if (bytes.size() < 2) throw ReadError();
    const std::size_t n = LoadLE16(bytes.data());
    // Dividing the bytes after the count gives the number of whole records that fit. With 35-byte
    // records, a 72-byte file holds (72 - 2) / 35 = 2, so a count of 3 throws while 1 or 2 passes.
    // The parsers rely on this check and do no bounds tests of their own.
    if ((bytes.size() - 2) / recordSize < n) throw ReadError();
    return n;
}

// The four bytes are read as a little-endian integer and its bits copied into the float, so the
// result depends neither on the host's byte order nor on pointer aliasing.
float KfFloatAt(const uint8_t* p) {
    const uint32_t bits = LoadLE32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

std::vector<KFNameRecord> ParseKFNames(std::string_view bytes) {
    const std::size_t n = KfRecordCount(bytes, kKFNameRecordSize);
    std::vector<KFNameRecord> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const char* r = bytes.data() + 2 + i * kKFNameRecordSize;
        out[i].ArtId = static_cast<int32_t>(LoadLE32(r));
        // The text starts at byte 5 of a 35-byte record, so a cap of 30 keeps the copy inside the
        // record even when the length byte says 255.
        const std::size_t len = std::min<std::size_t>(static_cast<uint8_t>(r[4]), 30);
        out[i].Name.assign(r + 5, len);
    }
    return out;
}

// No field is decoded here. The table's key function later takes the art id from bytes 1-2 of each
// copied record.
std::vector<KFLearnRecord> ParseKFLearn(std::string_view bytes) {
    const std::size_t n = KfRecordCount(bytes, kKFLearnRecordSize);
    std::vector<KFLearnRecord> out(n);
    for (std::size_t i = 0; i < n; ++i)
        std::memcpy(out[i].Bytes.data(), bytes.data() + 2 + i * kKFLearnRecordSize, kKFLearnRecordSize);
    return out;
}

std::vector<KFAtrRecord> ParseKFAtr(std::string_view bytes) {
    const std::size_t n = KfRecordCount(bytes, kKFAtrRecordSize);
    std::vector<KFAtrRecord> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        KFAtrRecord& a = out[i];
        // The whole record is copied first and the named fields are then decoded from that copy,
        // so Raw and the fields agree only as long as neither is changed alone. The highest offset
        // used, 76, is the last byte of the 77.
        std::memcpy(a.Raw.data(), bytes.data() + 2 + i * kKFAtrRecordSize, kKFAtrRecordSize);
        const uint8_t* r = a.Raw.data();
        a.ArtId = static_cast<int32_t>(LoadLE32(r));
        a.AiByte = r[4];
        a.SkillKinds = {r[7], r[8], r[9]};
        a.A = KfFloatAt(r + 28);
        a.B = KfFloatAt(r + 32);
        a.C = KfFloatAt(r + 36);
        a.BattleWord = static_cast<int16_t>(LoadLE16(r + 64));
        a.UseClass = r[72];
        a.Category = r[73];
        a.ListMark = r[76];
    }
    return out;
}

// ---- ids, basic skills and small routines ----------------------------------------------

int32_t ArtIdDigits(int32_t id) {
    // A negative id is no art of any kind (its text would count the sign as a digit).
    if (id < 0) return 0;
    int32_t digits = 1;
    // Each division by ten drops one digit: 270903 takes five rounds and gives 6. Zero takes none
    // and counts as one digit.
    for (int32_t v = id; v >= 10; v /= 10) ++digits;
    return digits;
}

bool IsBasicSkillId(int32_t id) { return id >= 8001 && id <= 8015; }

// The exchange is its own inverse, which is why one function serves both directions. The result
// stays within 8001..8015 whenever the input does.
int32_t ExchangeBasicSkillId(int32_t id) {
    if (id == 8014) return 8015;
    if (id == 8015) return 8014;
    return id;
}

int32_t BasicSkillWireId(int32_t index) { return index >= 0 && index < kBasicSkillCount ? 8001 + index : -1; }

// Index 13 becomes wire id 8014 and so display id 8015. The -1 for a bad index is returned before
// the exchange.
int32_t BasicSkillDisplayId(int32_t index) {
    const int32_t wire = BasicSkillWireId(index);
    return wire < 0 ? -1 : ExchangeBasicSkillId(wire);
}

int32_t BasicSkillIndexOfWire(int32_t wireId) { return IsBasicSkillId(wireId) ? wireId - 8001 : -1; }

// The display id is turned back into a wire id before the index is taken: 8015 becomes 8014, which
// gives index 13.
int32_t BasicSkillIndexOfDisplay(int32_t displayId) {
    return IsBasicSkillId(displayId) ? BasicSkillIndexOfWire(ExchangeBasicSkillId(displayId)) : -1;
}

// Searching "a" in "abca" gives 4. The scan runs forward and keeps overwriting the result, so the
// last match stays. A `ch` that is not exactly one byte long gives 0, the same as no match.
int32_t LastCharIndex(std::string_view ch, std::string_view text) {
    if (ch.size() != 1) return 0;
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    int32_t last = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (text[i] == ch[0]) last = static_cast<int32_t>(i + 1);
    return last;
}

// ---- loading --------------------------------------------------------------------------

namespace {

// A name that DataPath cannot resolve gives an empty result, which LoadTables handles as a missing
// file.
std::optional<std::string> ReadKfTableFile(std::string_view winName) {
    const std::optional<std::filesystem::path> path = DataPath(winName);
    if (!path) return std::nullopt;
    return platform::ReadWholeFile(*path);
}

}  // namespace

void TVy_KFManager::LoadTables(const std::function<void(const ByteString&)>& messageBox) {
    // All three tables are emptied before any file is read, so a reload with a missing or damaged
    // file cannot leave records of the previous load behind. Each file is then handled separately,
    // and a damaged one does not stop the next.
    Names.clear();
    LearnRules.clear();
    Attributes.clear();
    if (std::optional<std::string> bytes = ReadKfTableFile("dat\\KFName.dat")) {
        try {
            // The parser throws before the assignment takes place, so a damaged file leaves the
            // table empty rather than partly filled.
            Names = ParseKFNames(*bytes);
        } catch (const GameError&) {
            LogError("dat\\KFName.dat is damaged: art names stay empty");
        }
    }
    if (std::optional<std::string> bytes = ReadKfTableFile("dat\\KFLearn.dat")) {
        try {
            LearnRules = ParseKFLearn(*bytes);
        } catch (const GameError&) {
            LogError("dat\\KFLearn.dat is damaged: no learning rules");
        }
    } else if (messageBox) {
        messageBox("no KFLearn.dat");
    }
    // The attribute table is needed by every lookup; without it the catalogue still works
    // and finds nothing, which the log says once here.
    if (std::optional<std::string> bytes = ReadKfTableFile("dat\\KFAtr.dat")) {
        try {
            Attributes = ParseKFAtr(*bytes);
        } catch (const GameError&) {
            LogError("dat\\KFAtr.dat is damaged: no martial-art attributes");
        }
    } else {
        LogError("dat\\KFAtr.dat is missing: no martial-art attributes");
    }
}

// ---- move-animation archives ----------------------------------------------------------

void TVy_KFManager::OpenArchives(bool debugDisplay, const std::function<void(const ByteString&)>& messageBox) {
    // Returns a null archive for a missing or damaged file, so one bad file does not stop the
    // others from opening. The resolved path only serves the existence test; the archive itself is
    // opened by its data-relative name.
    auto open = [&](const ByteString& file, const ByteString& missingText) -> std::unique_ptr<Tqo_MrgFile> {
        const std::optional<std::filesystem::path> path = DataPath(file);
        std::error_code ec;
        // The overload with an error code reports a failed file-system query through `ec` instead
        // of throwing, and such a failure counts as missing.
        if (!path || !std::filesystem::exists(*path, ec)) {
            if (debugDisplay && messageBox) messageBox(missingText);
            return nullptr;
        }
        try {
            return std::make_unique<Tqo_MrgFile>(file);
        } catch (const GameError&) {
            LogError(file + " is damaged: it stays closed");
            return nullptr;
        }
    };
    for (int32_t n = 1; n <= 10; ++n) {
        // The first file carries no number: n = 1 gives "dat\KKF.dat" at index 0 and n = 10 gives
        // "dat\KKF10.dat" at index 9.
        const ByteString suffix = n == 1 ? ByteString() : IntToStr(n);
        KkfArchives[static_cast<std::size_t>(n - 1)] = open("dat\\KKF" + suffix + ".dat", "No KKF" + suffix + ".dat");
    }
    for (int32_t n = 1; n <= 9; ++n) {
        // The numbering works as above, so the archive with number n sits at index n - 1.
        // Assigning a slot destroys the archive it held, which ends the life of raw pointers taken
        // from it earlier.
        const ByteString suffix = n == 1 ? ByteString() : IntToStr(n);
        KongFuArchives[static_cast<std::size_t>(n - 1)] =
            open("pic\\KongFu" + suffix + ".mrg", "No Kongfu" + suffix + ".mrg");
    }
}

std::array<ByteString, 4> TVy_KFManager::ArtSources::PictureKeys(int32_t art, int32_t variant) const {
    return manager.GetOwnArtPictureKeys(art, variant);
}

// The variant is passed on as the owner, so 1-200 reads another character's list and other values
// the own one. An unknown art gives sound number 0.
int32_t TVy_KFManager::ArtSources::SoundNumber(int32_t art, int32_t variant) const {
    const OwnArt* a = manager.FindSelfArt(art, variant);
    return a != nullptr ? a->D : 0;
}

int32_t TVy_KFManager::ArtSources::OwnArtLevel(int32_t art) const { return manager.GetOwnArtLevel(art); }

// With these default links, FindSelfArt finds no art for owners 1-200.
const std::vector<TVy_KFManager::OwnArt>* OwnerArtsLinks::ArtsOf(int32_t) { return nullptr; }

LinksSlot<OwnerArtsLinks>& OwnerArtsSlot() {
    static LinksSlot<OwnerArtsLinks> slot;
    return slot;
}

std::array<Tqo_MrgFile*, 9> TVy_KFManager::PictureSearchOrder() const {
    // The picture archives in their search order: 2, 9, 8, 7, 6, 5, 4, 3, then the first.
    constexpr std::array<int32_t, 9> kOrder{2, 9, 8, 7, 6, 5, 4, 3, 1};
    // The entries are borrowed pointers. A closed archive leaves a null in its place, so the
    // positions of the others do not shift.
    std::array<Tqo_MrgFile*, 9> order{};
    for (std::size_t i = 0; i < kOrder.size(); ++i)
        order[i] = KongFuArchives[static_cast<std::size_t>(kOrder[i] - 1)].get();
    return order;
}

// The result is a snapshot: it borrows the archives, refers back to this manager and copies
// FullMovePictures as it is now. It must not outlive the manager or a reopening of the archives.
TVy_KFManager::ArtSources TVy_KFManager::AnimationSources() const {
    ArtSources s(*this);
    for (std::size_t i = 0; i < KkfArchives.size(); ++i) s.Animations[i] = KkfArchives[i].get();
    const std::array<Tqo_MrgFile*, 9> order = PictureSearchOrder();
    for (std::size_t i = 0; i < order.size(); ++i) s.Pictures[i] = order[i];
    s.FullMovePictures = FullMovePictures;
    return s;
}

int32_t TVy_KFManager::StartMoveAnimation(int32_t id, int32_t& code, int32_t owner, int32_t variant,
                                          std::optional<int32_t> actingArtLevel) {
    const int32_t slot = Animations.StartMoveAnimation(id, code, owner, variant, AnimationSources(), actingArtLevel);
    // The pop-up object is made only once, whatever slot was returned, and keeps the search order
    // it was given then until ReleasePureShow drops it.
    if (!PureShow) PureShow = std::make_unique<TUVO_PureShow>(PictureSearchOrder());
    return slot;
}

// A light that already exists is reused and started again; a new one is made only when
// DrawCooperateLight has freed the last or none was ever made.
void TVy_KFManager::StartCooperateLight(uint8_t type) {
    if (!CooperateLight) CooperateLight = std::make_unique<TUVO_CooperateLight>();
    // "pic\KongFu6.mrg" holds the light of types 0 and 2, "pic\KongFu7.mrg" that of type 1.
    CooperateLight->Start(type, KongFuArchives[type == 1 ? 6 : 5].get());
}

// Works on the same object as StartCooperateLight, so a later start finds the light made here
// instead of making another.
void TVy_KFManager::PrepareCooperateLight(uint8_t type) {
    if (!CooperateLight) CooperateLight = std::make_unique<TUVO_CooperateLight>();
    CooperateLight->LoadPicture(type, KongFuArchives[type == 1 ? 6 : 5].get());
}

void TVy_KFManager::DrawCooperateLight(Tqo_PlainPic& screen) {
    // A false result from Draw means the light has played out, so it is freed here. Pointers to it
    // must not be kept across this call.
    if (CooperateLight && !CooperateLight->Draw(screen)) CooperateLight.reset();
}

void TVy_KFManager::ClearMoveAnimations() { Animations.Clear(CachePictures()); }

namespace {

// The common path of the four public step methods, which differ only in the target picture, the
// points and the plain flag. It gathers the manager's current settings into a context, steps the
// handle once and passes the light's position back.
bool StepSlot(TVy_KFManager& kf, int32_t x0, int32_t y0, int32_t tx, int32_t ty, int32_t slot, bool plain,
              Tqo_PlainPic* screen) {
    TVy_KFHandle* h = kf.Animations.Handle(slot);
    // An empty slot counts as finished, so a caller that waits for true does not wait forever.
    if (h == nullptr) return true;
    KfStepContext ctx;
    ctx.Screen = screen;
    ctx.Cache = CachePictures();
    ctx.FullMovePictures = kf.FullMovePictures;
    ctx.SpeedFactor = kf.SpeedFactor;
    ctx.EmptiedPath = kf.EmptiedPathMove;
    TUVO_CooperateLight* light = kf.CooperateLight.get();
    ctx.LightActive = light != nullptr && light->Active;
    const bool done = plain ? h->StepPlain(x0, y0, tx, ty, ctx) : h->Step(x0, y0, tx, ty, ctx);
    // The step leaves the light's point in the context. Copying it back lets the next
    // DrawCooperateLight draw at the move's position; without an active light there is nothing to
    // update.
    if (ctx.LightActive && light != nullptr) {
        light->X = ctx.LightX;
        light->Y = ctx.LightY;
    }
    // Rewinding happens at the step that finishes, so the handle is ready to play from its start
    // when the slot is used again.
    if (done) h->ResetPlayback();
    return done;
}

}  // namespace

bool TVy_KFManager::StepMoveAnimation(int32_t x0, int32_t y0, int32_t tx, int32_t ty, int32_t slot) {
    return StepSlot(*this, x0, y0, tx, ty, slot, false, WorkPic());
}

bool TVy_KFManager::StepMoveAnimationPlain(int32_t x0, int32_t y0, int32_t tx, int32_t ty, int32_t slot) {
    return StepSlot(*this, x0, y0, tx, ty, slot, true, WorkPic());
}

bool TVy_KFManager::StepMoveAnimationOn(Tqo_PlainPic& screen, int32_t x, int32_t y, int32_t slot) {
    // The one point is passed as both start and target, so the move has no distance to travel.
    return StepSlot(*this, x, y, x, y, slot, false, &screen);
}

bool TVy_KFManager::StepMoveAnimationInto(Tqo_PlainPic* screen, int32_t x0, int32_t y0, int32_t tx, int32_t ty,
                                          int32_t slot) {
    return StepSlot(*this, x0, y0, tx, ty, slot, false, screen);
}

void TVy_KFManager::ResetMoveAnimation(int32_t slot) {
    if (TVy_KFHandle* h = Animations.Handle(slot)) h->ResetPlayback();
}

void TVy_KFManager::SetMoveSpeedFactor(int32_t id) {
    // Only the current attacker can have a factor other than 10. An id of zero or below is refused
    // even when it equals CurrentAttackerId, whose initial value is 0.
    if (id != CurrentAttackerId || id <= 0) {
        SpeedFactor = 10;
        return;
    }
    for (const SpeedEntry& e : SpeedList) {
        // The first entry with this character and attribute decides, and later duplicates are not
        // looked at.
        if (e.CharacterId != id || e.Attribute != 3004) continue;
        const int32_t v = e.Value;
        // The bounds are tested in rising order, so each branch covers only what the earlier ones
        // left: 65 fails the first three and gives 6, while 300 to 600 give 0.
        if (v < 20) SpeedFactor = 10;
        else if (v < 40) SpeedFactor = 9;
        else if (v < 60) SpeedFactor = 8;
        else if (v < 80) SpeedFactor = 6;
        else if (v < 100) SpeedFactor = 4;
        else if (v < 300) SpeedFactor = 2;
        else if (v <= 600) SpeedFactor = 0;
        return;  // above 600 the factor stays as it was
    }
    SpeedFactor = 10;
}

// ---- lookups ----------------------------------------------------------------------------

namespace {

// The standard art of a 4- or 6-digit id.
int32_t KfStandardArt(int32_t id) { return id <= 9999 ? id : id / 100; }

}  // namespace

// Owners 1-200 select another character's list, and every other value, 0 included, selects the own
// list. The returned pointer refers into that list and is valid only until the list changes.
const TVy_KFManager::OwnArt* TVy_KFManager::FindSelfArt(int32_t artId, int32_t owner) const {
    const std::vector<OwnArt>* list = &OwnArts;
    if (owner >= 1 && owner <= 200) {
        list = OwnerArtsSlot().Get().ArtsOf(owner);
        if (list == nullptr) return nullptr;
    }
    for (const OwnArt& a : *list)
        if (int32_t{a.ArtId} == artId) return &a;
    return nullptr;
}

// The digit count selects the source: the name table through `named` for standard arts, the
// self-created lists for the rest. The name is returned as a copy, so it outlives later changes to
// either.
template <typename Named>
ByteString TVy_KFManager::ArtNameWith(int32_t id, int32_t owner, Named named) const {
    const int32_t digits = ArtIdDigits(id);
    if (digits == 4 || digits == 6) {
        // Only six-digit ids can pass this test: 550312 / 100 is 5503, while the plain art 5503
        // gives 55 and takes its name from the table.
        if (id / 100 >= 5500 && id / 100 <= 5529) return GetFixedMoveName(id);
        const ByteString* name = named(KfStandardArt(id));
        return name != nullptr ? *name : ByteString();
    }
    if (digits == 5 || digits == 7) {
        const int32_t art = digits == 7 ? id / 100 : id;
        const OwnArt* a = FindSelfArt(art, owner);
        return a != nullptr ? a->Name : ByteString();
    }
    return {};
}

ByteString TVy_KFManager::GetArtName(int32_t id, int32_t owner) const {
    return ArtNameWith(id, owner, [this](int32_t art) -> const ByteString* {
        const KFNameRecord* r = Names.First(art);
        return r != nullptr ? &r->Name : nullptr;
    });
}

void TVy_KFManager::EachArtName(const std::vector<int32_t>& ids, int32_t owner,
                                const std::function<void(ByteString)>& take) const {
    const auto named = [this](int32_t art) -> const ByteString* {
        const KFNameRecord* r = Names.First(art);
        return r != nullptr ? &r->Name : nullptr;
    };
    // `take` is called for unknown ids too, with an empty name, so the results line up with `ids`
    // one for one.
    for (const int32_t id : ids) take(ArtNameWith(id, owner, named));
}

// Maps a move id to its entry in MoveFullNames. For 550312 the art is 5503 and the move 12, so the
// entry is 5 * 3 + 11 % 5 = 16; moves 2, 7 and 12 of an art in this group share one name.
ByteString TVy_KFManager::GetFixedMoveName(int32_t id) {
    if (id < 0) return {};
    const int32_t art = id / 100, m = id % 100;
    int32_t entry = -1;
    const bool upTo15 = m >= 1 && m <= 15;
    const bool upTo9 = m >= 1 && m <= 9;
    // The branches cover entries 0 to 137 without gaps, so adding a name to one art shifts the
    // base of all later ones. Arts 5523-5528 have four names, the fifth step repeating the fourth:
    // 552305 gives 109 + min(4, 3) = 112. Art 5529 groups three neighbouring moves instead, so
    // moves 1-3 give 133 and 13-15 give 137.
    if (art >= 5500 && art <= 5505 && upTo15)
        entry = 5 * (art - 5500) + (m - 1) % 5;
    else if (art == 5506 && (m == 1 || m == 6 || m == 11))
        entry = 30;
    else if (art == 5507 && upTo15)
        entry = 31 + (m - 1) % 5;
    else if (art == 5508 && upTo9)
        entry = 36 + (m - 1) % 3;
    else if (art >= 5509 && art <= 5517 && upTo15)
        entry = 39 + 5 * (art - 5509) + (m - 1) % 5;
    else if (art == 5518 && upTo9)
        entry = 84 + (m - 1) % 3;
    else if ((art == 5519 || art == 5520) && upTo15)
        entry = (art == 5519 ? 87 : 92) + (m - 1) % 5;
    else if (art == 5521 && (upTo15 || m == 16 || m == 17))
        entry = 97 + (upTo15 ? (m - 1) % 5 : m - 11);
    else if (art == 5522 && upTo15)
        entry = 104 + (m - 1) % 5;
    else if (art >= 5523 && art <= 5528 && upTo15)
        entry = 109 + 4 * (art - 5523) + std::min((m - 1) % 5, 3);
    else if (art == 5529 && upTo15)
        entry = 133 + (m - 1) / 3;
    // An art outside the ranges, or a move number its art does not have, leaves the entry at -1
    // and gives an empty name.
    if (entry < 0) return {};
    return ByteString(MoveFullNames[entry]);
}

int32_t TVy_KFManager::FindArtIndex(int32_t id) const {
    const int32_t digits = ArtIdDigits(id);
    if (digits == 4 || digits == 6) {
        const int32_t art = KfStandardArt(id);
        // A front-to-back search, so the first of several records with the same art id wins.
        for (std::size_t i = 0; i < Attributes.size(); ++i)
            if (Attributes[i].ArtId == art) return static_cast<int32_t>(i);
        return -1;
    }
    if (digits == 5 || digits == 7) {
        const OwnArt* a = FindSelfArt(digits == 7 ? id / 100 : id, 0);
        // For a self-created art the kind byte itself is the index, and only the own list is
        // searched. It is not compared with the table size here; AttributeAt does that.
        return a != nullptr ? a->A : -1;
    }
    return -1;
}

// Accepts the -1 of a failed FindArtIndex directly, so callers need only one null check. The
// pointer is valid until Attributes changes.
const KFAtrRecord* TVy_KFManager::AttributeAt(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Attributes.size()) return nullptr;
    return &Attributes[static_cast<std::size_t>(index)];
}

long double TVy_KFManager::GetArtPower(int32_t id, int32_t level) const {
    // A self-created art gives its kind byte as its index: only standard arts have a power.
    const int32_t digits = ArtIdDigits(id);
    if (digits != 4 && digits != 6) return -1.0L;
    const KFAtrRecord* a = AttributeAt(FindArtIndex(id));
    if (a == nullptr) return -1.0L;
    // The floats are widened before the power is taken, so the whole sum is done in long double.
    // With a = 2, b = 1.5 and c = 10, level 2 gives 2 * 2.25 + 10 = 14.5.
    return static_cast<long double>(a->A) * std::pow(static_cast<long double>(a->B), static_cast<long double>(level)) +
           static_cast<long double>(a->C);
}

namespace {

// Both ends are included, so a single art is written with First equal to Last.
struct KfArtRange {
    int16_t First, Last;
};

// Arts whose move numbers follow the short steps 1-4 / 5-7 / 8+.
constexpr KfArtRange kKfGroupB[] = {
    {1027, 1029}, {1039, 1040}, {1046, 1046}, {1106, 1112}, {1114, 1123}, {1202, 1204}, {1209, 1211},
    {1521, 1521}, {1601, 1609}, {1701, 1703}, {1801, 1802}, {2509, 2509}, {2601, 2602}, {2604, 2605},
    {2607, 2610}, {2612, 2612}, {2614, 2614}, {2616, 2617}, {2619, 2620}, {3502, 3504}, {3804, 3804},
    {3806, 3811}, {3813, 3820}, {3822, 3826}, {3831, 3831}, {3840, 3840}, {3844, 3857}, {3861, 3861},
    {3866, 3866}, {3870, 3873}, {3875, 3879}, {3881, 3882}, {3884, 3886}, {3889, 3890}, {3893, 3897},
    {3905, 3906}, {3916, 3916}, {3923, 3923}, {3931, 3931}, {3942, 3942}, {3960, 3962}, {3964, 3965},
    {3984, 3989}, {5400, 5400},
};
// Arts whose move numbers go up every two steps, to 5.
constexpr KfArtRange kKfGroupC[] = {
    {1206, 1207}, {1401, 1401}, {1517, 1518}, {1901, 1903}, {1909, 1909}, {2103, 2105}, {2206, 2206},
    {2208, 2208}, {2303, 2307}, {2309, 2309}, {2401, 2402}, {2405, 2405}, {3205, 3205}, {3308, 3308},
    {3800, 3800}, {3868, 3868}, {3874, 3874}, {3898, 3898},
};
// Arts with two moves split at level 50 (1335 only when asked by level).
constexpr int16_t kKfHalfLevel[] = {1050, 1125, 1214, 1424, 1523, 1915, 2130, 2225, 2311, 2514, 2623, 3207, 3314, 3613};

template <std::size_t N>
bool KfInRanges(const KfArtRange (&ranges)[N], int32_t art) {
    for (const KfArtRange& r : ranges)
        if (art >= r.First && art <= r.Last) return true;
    return false;
}

// Steps 1-2 give 1, steps 3-4 give 2, and from step 9 on the result stays at 5.
int32_t KfGroupCMove(int32_t n) { return std::min((n + 1) / 2, 5); }

}  // namespace

// Turns a step `n`, derived from the level by the caller, into a move number. The groups are
// tested in a fixed order and the first match wins, so an art added to two lists follows the
// earlier one.
int32_t TVy_KFManager::MoveNumberOfStep(int32_t art, int32_t n, int32_t level, bool forLevel) {
    if (KfInRanges(kKfGroupB, art)) return n <= 4 ? 1 : n <= 7 ? 2 : 3;
    if (KfInRanges(kKfGroupC, art)) return KfGroupCMove(n);
    // Art 1335 splits at level 50 only for GetMoveNumberForLevel, which passes `forLevel` as true.
    // Through GetOwnMoveNumber it falls to the default, so level 80 gives 2 in the first case and
    // 1 in the second.
    const bool halfLevel = std::find(std::begin(kKfHalfLevel), std::end(kKfHalfLevel), art) != std::end(kKfHalfLevel) ||
                           (forLevel && art == 1335);
    if (halfLevel) return level < 50 ? 1 : 2;
    switch (art) {
        case 2618: return n < 6 ? 1 : 2;
        // Follows the two-step pattern up to 5 at step 9, then adds a sixth move from step 10.
        case 2709: return n >= 10 ? 6 : KfGroupCMove(n);
        case 1511:
        case 3703: return std::min(n, 8);
        case 2308: return std::min(n, 7);
        case 1022: return std::min(n, 18);
        case 4071: return level <= 100 ? 1 : 2;
        default: return 1;
    }
}

int32_t TVy_KFManager::GetOwnArtLevel(int32_t artId) const {
    if (OwnRole() == nullptr) return 0;
    // Id 0 marks an unused slot and is skipped, so asking for art 0 gives 0. The same 0 is
    // returned when the art is not known or there is no own role.
    for (const TMartialArt& a : OwnRole()->MartialArts)
        if (a.ArtId != 0 && int32_t{a.ArtId} == artId) return a.Level;
    return 0;
}

int32_t TVy_KFManager::GetOwnMoveNumber(int32_t artId) const {
    int32_t n = 1, level = 1;
    if (OwnRole() != nullptr) {
        for (const TMartialArt& a : OwnRole()->MartialArts) {
            if (a.ArtId == 0 || int32_t{a.ArtId} != artId) continue;
            level = a.Level == 0 ? 1 : a.Level;
            // The step here is level / 10 + 1, so level 40 gives step 5, while
            // GetMoveNumberForLevel gives step 4. For an art of the first group that means move 2
            // here and move 1 there, so the two methods are not interchangeable.
            n = a.Level / 10 + 1;
            break;
        }
    }
    return MoveNumberOfStep(artId, n, level, false);
}

int32_t TVy_KFManager::GetMoveNumberForLevel(int32_t id, int32_t level, int32_t* usedLevel) const {
    // The last two digits are dropped from anything above 9999 without counting digits. A
    // self-created id thus matches no listed art and ends at move 1.
    const int32_t art = id > 9999 ? id / 100 : id;
    const int32_t l = level == 0 ? 1 : level;
    if (usedLevel != nullptr) *usedLevel = l;
    // Levels 1-9 would give step 0, so the step is raised to 1.
    return MoveNumberOfStep(art, std::max(l / 10, 1), l, true);
}

// Compares whole names exactly, against the name table and the own arts; arts of other owners are
// not consulted.
bool TVy_KFManager::IsArtNameTaken(const ByteString& name) const {
    for (const KFNameRecord& r : Names)
        if (r.Name == name) return true;
    for (const OwnArt& a : OwnArts)
        if (a.Name == name) return true;
    return false;
}

int32_t TVy_KFManager::GetOwnArtKindCode(int32_t id) const {
    const int32_t art = id >= 1000000 ? id / 100 : id;
    const OwnArt* a = FindSelfArt(art, 0);
    // The kind is shifted up by one so that 0 can mean the art was not found; kind 0 is returned
    // as 1.
    return a != nullptr ? a->A + 1 : 0;
}

std::array<ByteString, 4> TVy_KFManager::GetOwnArtPictureKeys(int32_t id, int32_t owner) const {
    std::array<ByteString, 4> keys;
    const OwnArt* a = FindSelfArt(id, owner);
    if (a == nullptr) return keys;
    for (std::size_t i = 0; i < 4; ++i) {
        // A component string shorter than four bytes counts as zeros. The unsigned cast matters
        // where char is signed, since a code of 200 would otherwise print as a negative number.
        const uint8_t code = i < a->C.size() ? static_cast<uint8_t>(a->C[i]) : 0;
        char buf[8];
        // The code is padded to three digits after a leading 1: 7 gives "1007" and 255 gives
        // "1255". The text is always four characters, so the buffer has room to spare.
        std::snprintf(buf, sizeof buf, "1%.3d", code);
        keys[i] = buf;
    }
    return keys;
}

uint8_t TVy_KFManager::GetArtCategory(int32_t id) const {
    const int32_t digits = ArtIdDigits(id);
    // Returns 3 for self-created arts and ids of other lengths, before any search. A standard art
    // without a record gives 0, which a record may also hold, so 0 does not prove that the art
    // exists.
    if (digits != 4 && digits != 6) return 3;
    const KFAtrRecord* a = AttributeAt(FindArtIndex(id));
    return a != nullptr ? a->Category : 0;
}

uint8_t TVy_KFManager::GetArtListMark(int32_t id) const {
    const int32_t digits = ArtIdDigits(id);
    // The fixed answer for ids that are not standard arts is 7 here, and 0 again stands for a
    // missing record.
    if (digits != 4 && digits != 6) return 7;
    const KFAtrRecord* a = AttributeAt(FindArtIndex(id));
    return a != nullptr ? a->ListMark : 0;
}

uint8_t TVy_KFManager::GetArtUseClass(int32_t id) const {
    const int32_t digits = ArtIdDigits(id);
    // Here both cases give 0, so the result does not tell a self-created art from a standard one
    // without a record.
    if (digits != 4 && digits != 6) return 0;
    const KFAtrRecord* a = AttributeAt(FindArtIndex(id));
    return a != nullptr ? a->UseClass : 0;
}

}  // namespace qc
