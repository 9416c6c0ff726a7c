// Move animations as the catalogue finds and loads them: the move-animation archive
// entry (pages of picture and extra records, frame delay, path kind, sounds), one loaded
// animation (TVy_KFHandle) with its list of distinct pictures, and the registry of
// animation slots that battles fill (one loaded animation per slot, cleared when a battle
// ends).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "engine/util/stopwatch.h"
#include "kungfu/qo_cachepictures.h"

namespace qc {

class Tqo_MrgFile;
class Tqo_PlainPic;

// What one step of a move animation draws into and reads: the screen work picture (none:
// nothing is blitted, pages still advance and sounds play), the picture cache, the option
// for full move pictures, the speed factor (0-10), whether the acting move belongs to the
// arts whose path is emptied, and the combined-move light that follows the target point.
struct KfStepContext {
    Tqo_PlainPic* Screen = nullptr;
    Tqo_CachePictures* Cache = nullptr;
    bool FullMovePictures = true;
    int32_t SpeedFactor = 10;
    bool EmptiedPath = false;
    bool LightActive = false;
    int32_t LightX = 0, LightY = 0;
};

// -200 <= x <= 800 and -200 <= y <= 600.
bool IsKfPointOnScreen(int32_t x, int32_t y);

struct KfPictureRecord {
    int16_t X = 0, Y = 0;
    uint8_t Limit = 0;
    ByteString Name;  // at most 50 bytes: the entry name in the move-picture archives
    uint16_t PictureIndex = 0;
    uint8_t Flag = 0;
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct KfExtraRecord {
    std::array<uint8_t, 77> Raw{};  // kept, not used in playback
};

struct TPageData {
    std::vector<KfPictureRecord> Pictures;
    std::vector<KfExtraRecord> Extras;
};

struct TFileType {
    int32_t LastPage = -1;  // the animation has LastPage + 1 pages
    std::vector<TPageData> Pages;
    int16_t FrameDelay = 0;
    uint8_t PathKind = 0;
    ByteString Sound1, Sound2;  // at most 60 bytes each
    int16_t SoundPage1 = -1, SoundPage2 = -1;
};

constexpr std::size_t kKfPictureRecordSize = 75;
constexpr std::size_t kKfExtraRecordSize = 77;

// One move-animation entry: header bytes, opening page and the file record. Raises a
// ReadError when the entry ends before its fields do (a text length past its field is
// cut to the field).
struct KfAnimationEntry {
    std::array<uint8_t, 3> Header{};
    uint8_t OpeningPage = 0;
    TFileType File;
};
KfAnimationEntry ParseKKFEntry(std::string_view bytes);

class TVy_KFHandle {
public:
    // The picture archives in their search order (KongFu2, KongFu9, 8 ... 3, KongFu);
    // null entries are skipped.
    using PictureArchives = std::array<Tqo_MrgFile*, 9>;

    // Reads the entry and loads its pictures; the steady moves keep their pictures even
    // where the option for full move pictures is off.
    void LoadFromArchive(Tqo_MrgFile& archive, int32_t entry, const ByteString& name, const PictureArchives& pictures,
                         bool fullMovePictures);
    void LoadPictures(const PictureArchives& pictures, bool fullMovePictures);

    std::array<uint8_t, 3> Header{};
    TFileType File;
    uint8_t OpeningPage = 0;
    std::vector<CachePictureRef> Pictures;
    std::array<std::pair<int32_t, int32_t>, 100> NameTable{};
    int32_t RingPos = 0;
    int32_t WorkingDelay = 15;
    int32_t CurrentPage = 0;
    bool Opening = true;
    bool PathPending = true;
    bool Steady = false;
    int32_t TotalFrames = 0;

    // Playback. Step draws the current page and lets the frame timer advance it; true
    // when the animation has played out (it is then ready for its next use).
    bool Step(int32_t x0, int32_t y0, int32_t tx, int32_t ty, KfStepContext& ctx);
    bool StepPlain(int32_t x0, int32_t y0, int32_t tx, int32_t ty, KfStepContext& ctx);
    bool AdvanceFrame(int32_t speedFactor);
    void StepPath();
    void BuildPath(int32_t tx, int32_t ty, bool emptied);
    void AddSidePoints();
    bool DrawPage(int32_t x, int32_t y, int32_t tx, int32_t ty, KfStepContext& ctx);
    bool DrawPagePlain(int32_t x, int32_t y, KfStepContext& ctx);
    // After a completed play: page 0, path state cleared.
    void ResetPlayback();

    TvyTime FrameTimer;
    TvyTime SoundTimer;
    int32_t StartX = 0, StartY = 0;
    int32_t CurX = 0, CurY = 0;      // relative to the start point
    int32_t CopyX = 0, CopyY = 0;
    int32_t TargetX = 0, TargetY = 0;  // relative to the start point
    std::vector<int32_t> PathX, PathY;
    int32_t PathPos = 0;
    int32_t StepCount = 0;
    float Distance = 0.0f;
    int32_t DistanceInt = 0;
    int32_t Phase = 0;
    bool PlayedOnce = false;
    bool PageSound = false;
    uint32_t SoundSeed = 0x2545F491u;

private:
    const TPageData* CurrentPageData() const;
    void PlayPageSounds(bool onScreen);
};

// The effect code for the battle code from an animation's path kind (the caller's value
// stays for kinds outside the table).
int32_t EffectCodeOfPathKind(int32_t pathKind, int32_t current);
int32_t MapAnimationId(int32_t id);

// The slots and loaded animations of one battle.
class KfAnimationRegistry {
public:
    static constexpr int32_t kSlots = 2001;
    static constexpr int32_t kMaxRegistered = 2000;
    struct SlotRd {
        int32_t MoveId = -1;
        int32_t Owner = 0;
        int32_t PathKind = -1;
        int32_t Spare = 0;
        int32_t Variant = 0;
    };

    // What loading needs: the ten animation archives (index 0 = KKF.dat), the picture
    // archives in search order, the option for full move pictures, the self-created art
    // picture keys and sound number, and the own character's level of an art. The arts'
    // owner derives its own; each default answers none (no keys, no sound, level 0).
    struct Sources {
        virtual ~Sources() = default;
        std::array<Tqo_MrgFile*, 10> Animations{};
        TVy_KFHandle::PictureArchives Pictures{};
        bool FullMovePictures = true;
        virtual std::array<ByteString, 4> PictureKeys(int32_t art, int32_t variant) const;
        virtual int32_t SoundNumber(int32_t art, int32_t variant) const;  // 1-120, 0 none
        virtual int32_t OwnArtLevel(int32_t art) const;
    };

    // The slot index of the move's animation, loading it when new; -1 when the registry
    // is full (logged once: slots and animations stay in step). `code` gets the effect
    // code; `actingArtLevel` is the acting fighter's level of the art when a battle runs.
    int32_t StartMoveAnimation(int32_t id, int32_t& code, int32_t owner, int32_t variant, const Sources& sources,
                               std::optional<int32_t> actingArtLevel = std::nullopt);
    int32_t FindOrAddMoveSlot(int32_t id, int32_t owner, int32_t variant);
    static int32_t AdjustMoveEffectCode(int32_t id, int32_t code, const Sources& sources);
    void Clear(Tqo_CachePictures* cache);

    const SlotRd& Slot(int32_t index) const;
    TVy_KFHandle* Handle(int32_t index) const;
    int32_t Count = 0;
    int32_t NextLength = 1;
    int32_t LastArchive = 0;

private:
    void Synthesize(TVy_KFHandle& h, int32_t id, int32_t variant, const Sources& sources);
    std::array<SlotRd, kSlots> slots_{};
    std::vector<std::unique_ptr<TVy_KFHandle>> handles_;
    bool fullLogged_ = false;
};

}  // namespace qc
