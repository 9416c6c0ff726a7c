// The martial-arts catalogue: the three tables of fixed records (names, learning rules,
// attributes) and every lookup by martial-art id. Ids are told apart by their count of
// decimal digits: 4 a standard art, 6 a move of one (art x 100 + move number), 5 a
// self-created art, 7 a move of one; other lengths match nothing.
//
// The display initialisation creates the one catalogue and loads its tables; the
// self-created-art lists are filled by the handlers of the server's art messages. The
// picture cache of the move animations lives beside it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"
#include "engine/archive/mrg_file.h"
#include "kungfu/qo_cachepictures.h"
#include "kungfu/uvo_showeffects.h"
#include "kungfu/vy_kfhandle.h"

namespace qc {

// One record of "dat\KFName.dat" (35 bytes): art id, name (at most 30 bytes).
struct KFNameRecord {
    int32_t ArtId = 0;
    ByteString Name;
};

// One record of "dat\KFLearn.dat" (86 bytes), kept whole; the learning rules read it.
struct KFLearnRecord {
    std::array<uint8_t, 86> Bytes{};
};

// One record of "dat\KFAtr.dat" (77 bytes). The reserved bytes stay in Raw.
struct KFAtrRecord {
    std::array<uint8_t, 77> Raw{};
    int32_t ArtId = 0;
    uint8_t AiByte = 0;
    std::array<uint8_t, 3> SkillKinds{};
    float A = 0, B = 0, C = 0;
    int16_t BattleWord = 0;
    uint8_t UseClass = 0;
    uint8_t Category = 0;
    uint8_t ListMark = 0;
};

// A catalogue table: its records in file order, and the first record of a key as a search
// from the front finds it. The key index is made by the first look-up after a change and
// dropped by every change; the records change only through the table, so the index never
// answers for records it was not made from. Like the rest of the catalogue, it belongs to
// the one thread that runs the client.
template <typename Record, typename Key, Key (*KeyOf)(const Record&)>
class KFRecordTable {
public:
    using value_type = Record;
    using const_iterator = typename std::vector<Record>::const_iterator;
    using iterator = const_iterator;

    KFRecordTable() = default;
    KFRecordTable(std::vector<Record> records) : records_(std::move(records)) {}
    KFRecordTable(std::initializer_list<Record> records) : records_(records) {}
    KFRecordTable(const KFRecordTable& other) : records_(other.records_) {}
    KFRecordTable(KFRecordTable&& other) noexcept : records_(std::move(other.records_)) { other.Changed(); }
    KFRecordTable& operator=(const KFRecordTable& other) {
        if (this != &other) Assign(std::vector<Record>(other.records_));
        return *this;
    }
    KFRecordTable& operator=(KFRecordTable&& other) noexcept {
        if (this != &other) {
            Assign(std::move(other.records_));
            other.records_.clear();
            other.Changed();
        }
        return *this;
    }
    KFRecordTable& operator=(std::vector<Record> records) {
        Assign(std::move(records));
        return *this;
    }
    KFRecordTable& operator=(std::initializer_list<Record> records) {
        Assign(std::vector<Record>(records));
        return *this;
    }

    void push_back(const Record& r) {
        records_.push_back(r);
        Changed();
    }
    void push_back(Record&& r) {
        records_.push_back(std::move(r));
        Changed();
    }
    template <typename... Args>
    const Record& emplace_back(Args&&... args) {
        const Record& r = records_.emplace_back(std::forward<Args>(args)...);
        Changed();
        return r;
    }
    void clear() {
        records_.clear();
        Changed();
    }
    void reserve(std::size_t n) { records_.reserve(n); }

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const_iterator begin() const { return records_.begin(); }
    const_iterator end() const { return records_.end(); }
    const_iterator cbegin() const { return records_.cbegin(); }
    const_iterator cend() const { return records_.cend(); }
    const Record& operator[](std::size_t i) const { return records_[i]; }
    const Record& front() const { return records_.front(); }
    const Record& back() const { return records_.back(); }
    const std::vector<Record>& Records() const { return records_; }

    // The first record whose key is `key`; null when none has it.
    const Record* First(Key key) const {
        if (!indexed_) Index();
        const auto at = std::lower_bound(index_.begin(), index_.end(), key,
                                         [](const Entry& e, Key k) { return e.key < k; });
        if (at == index_.end() || at->key != key) return nullptr;
        return &records_[at->position];
    }

private:
    struct Entry {
        Key key;
        std::size_t position;
    };
    void Assign(std::vector<Record> records) {
        records_ = std::move(records);
        Changed();
    }
    void Changed() {
        indexed_ = false;
        index_.clear();
    }
    // Sorted by key, then by position; of equal keys only the first position stays.
    void Index() const {
        index_.clear();
        index_.reserve(records_.size());
        for (std::size_t i = 0; i < records_.size(); ++i) index_.push_back({KeyOf(records_[i]), i});
        std::sort(index_.begin(), index_.end(), [](const Entry& a, const Entry& b) {
            return a.key != b.key ? a.key < b.key : a.position < b.position;
        });
        index_.erase(std::unique(index_.begin(), index_.end(), [](const Entry& a, const Entry& b) { return a.key == b.key; }),
                     index_.end());
        indexed_ = true;
    }

    std::vector<Record> records_;
    mutable std::vector<Entry> index_;
    mutable bool indexed_ = false;
};

inline int32_t KFNameKey(const KFNameRecord& r) { return r.ArtId; }
// The art a learning rule is for: the 16-bit word at bytes 1-2.
inline uint16_t KFLearnKey(const KFLearnRecord& r) { return static_cast<uint16_t>(r.Bytes[1] | r.Bytes[2] << 8); }

using KFNameTable = KFRecordTable<KFNameRecord, int32_t, &KFNameKey>;
using KFLearnTable = KFRecordTable<KFLearnRecord, uint16_t, &KFLearnKey>;

constexpr std::size_t kKFNameRecordSize = 35;
constexpr std::size_t kKFLearnRecordSize = 86;
constexpr std::size_t kKFAtrRecordSize = 77;

// The table files: a 16-bit record count, then the records. A file shorter than its count
// says raises a ReadError; bytes after the last record are ignored. A name length above
// 30 is cut to 30.
std::vector<KFNameRecord> ParseKFNames(std::string_view bytes);
std::vector<KFLearnRecord> ParseKFLearn(std::string_view bytes);
std::vector<KFAtrRecord> ParseKFAtr(std::string_view bytes);

// The number of decimal digits of an id's text (a minus sign not counted).
int32_t ArtIdDigits(int32_t id);

// The fifteen basic skills under their three numberings: the index 0-14 (the order of
// the basic-art names), the wire id that the server and the own character's slots use
// (slot k = index + 1 belongs to 8000 + k) and the display id of the learning windows
// (8014 and 8015 exchanged). Every conversion goes through these.
constexpr int32_t kBasicSkillCount = 15;
bool IsBasicSkillId(int32_t id);                // 8001..8015
int32_t BasicSkillWireId(int32_t index);         // index 0-14 -> 8001..8015; -1 outside
int32_t BasicSkillDisplayId(int32_t index);      // index 0-14 -> display id; -1 outside
int32_t BasicSkillIndexOfWire(int32_t wireId);   // -1 when not a basic skill
int32_t BasicSkillIndexOfDisplay(int32_t displayId);
// Wire <-> display: 8014 and 8015 exchanged, every other id unchanged.
int32_t ExchangeBasicSkillId(int32_t id);

// The 1-based position of the last byte equal to `ch` (one character) in the first 255
// bytes of `text`, 0 when absent.
int32_t LastCharIndex(std::string_view ch, std::string_view text);

class TVy_KFManager {
public:
    // A self-created art as the server lists it (24 bytes on the wire).
    struct OwnArt {
        uint16_t ArtId = 0;
        uint8_t A = 0, B = 0;  // A: the art's kind; B: stored only
        ByteString C;          // the four component codes (4 bytes)
        uint8_t D = 0;         // sound number 1-120
        ByteString Name;       // at most 14 bytes
    };
    // Loads the three tables from the data folder. A missing name file leaves names empty;
    // a missing learning-rule file reports "no KFLearn.dat" through `messageBox` (may be
    // empty); a missing or damaged attribute file is logged and leaves that table empty.
    void LoadTables(const std::function<void(const ByteString&)>& messageBox);

    ByteString GetArtName(int32_t id, int32_t owner) const;
    // The names of many ids at once, in their order, as GetArtName gives each (a server's
    // list may hold tens of thousands; each is found through the name table's index).
    void EachArtName(const std::vector<int32_t>& ids, int32_t owner, const std::function<void(ByteString)>& take) const;
    static ByteString GetFixedMoveName(int32_t id);
    // a x b^level + c in extended precision; -1 when the art is not found.
    long double GetArtPower(int32_t id, int32_t level) const;
    int32_t GetOwnMoveNumber(int32_t artId) const;
    // The move number 1-18, and the level used (0 replaced by 1).
    int32_t GetMoveNumberForLevel(int32_t id, int32_t level, int32_t* usedLevel = nullptr) const;
    bool IsArtNameTaken(const ByteString& name) const;
    int32_t GetOwnArtLevel(int32_t artId) const;
    int32_t GetOwnArtKindCode(int32_t id) const;
    std::array<ByteString, 4> GetOwnArtPictureKeys(int32_t id, int32_t owner) const;
    uint8_t GetArtCategory(int32_t id) const;
    uint8_t GetArtListMark(int32_t id) const;
    uint8_t GetArtUseClass(int32_t id) const;
    int32_t FindArtIndex(int32_t id) const;
    // The attribute record at an index that FindArtIndex gave; null outside the table.
    const KFAtrRecord* AttributeAt(int32_t index) const;

    // Opens the ten move-animation archives ("dat\KKF.dat", "dat\KKF2.dat" ...) and the
    // nine move-picture archives ("pic\KongFu.mrg", "pic\KongFu2.mrg" ...). A missing one
    // stays closed and finds nothing; it is reported through `messageBox` only while
    // `debugDisplay` is set. A damaged one is logged and stays closed.
    void OpenArchives(bool debugDisplay, const std::function<void(const ByteString&)>& messageBox);
    // The slot of the move's animation, found or loaded (see KfAnimationRegistry).
    int32_t StartMoveAnimation(int32_t id, int32_t& code, int32_t owner, int32_t variant,
                               std::optional<int32_t> actingArtLevel = std::nullopt);
    // At a battle's end: every slot and animation goes, and the picture cache is emptied.
    void ClearMoveAnimations();
    // Draws the slot's animation for this frame into the screen work picture; true when it
    // has played out (an empty slot has). The next start of the slot plays it afresh.
    bool StepMoveAnimation(int32_t x0, int32_t y0, int32_t tx, int32_t ty, int32_t slot);
    bool StepMoveAnimationPlain(int32_t x0, int32_t y0, int32_t tx, int32_t ty, int32_t slot);
    // The same at one point (start and target alike) into a picture of the caller's (the
    // map draws into a view of the back surface, not into the screen work picture).
    bool StepMoveAnimationOn(Tqo_PlainPic& screen, int32_t x, int32_t y, int32_t slot);
    // The same from a start toward a target into the given picture (null: nothing is
    // blitted, the pages still advance and the sounds play); the battle frame draws into
    // the back surface.
    bool StepMoveAnimationInto(Tqo_PlainPic* screen, int32_t x0, int32_t y0, int32_t tx, int32_t ty, int32_t slot);
    // Puts the slot's animation back to its start, as a played-out step does.
    void ResetMoveAnimation(int32_t slot);
    // The light of a combined move: made on first use, started with `type` (0-2); drawn
    // every frame at the point the stepping move sets, freed once it has played out.
    void StartCooperateLight(uint8_t type);
    // Makes the light when there is none, with the picture of `type`, not playing.
    void PrepareCooperateLight(uint8_t type);
    void DrawCooperateLight(Tqo_PlainPic& screen);
    // The status pop-up object, made by the first start of a move animation (null before)
    // and released with the battle record.
    TUVO_PureShow* PureShowObject() { return PureShow.get(); }
    void ReleasePureShow() { PureShow.reset(); }
    std::unique_ptr<TUVO_CooperateLight> CooperateLight;
    std::unique_ptr<TUVO_PureShow> PureShow;
    // The move-picture archives in their search order (2, 9, 8 ... 3, then the first).
    std::array<Tqo_MrgFile*, 9> PictureSearchOrder() const;

    // The speed factor for the acting character from its speed-list entry (attribute
    // 3004); 10 for another character or without an entry.
    void SetMoveSpeedFactor(int32_t id);

    // One entry of the speed list (8 bytes on the wire, code 182 sub-code 19): a character,
    // an attribute code and its value. The list counts its entries in a byte; the battle
    // record's end empties it.
    struct SpeedEntry {
        int32_t CharacterId = 0;
        int16_t Attribute = 0;
        uint16_t Value = 0;
    };
    // 0 (every frame) to 10 (slowest).
    int32_t SpeedFactor = 10;
    int32_t CurrentAttackerId = 0;
    std::vector<SpeedEntry> SpeedList;
    // Set while the acting move belongs to the arts whose travelling path is emptied.
    bool EmptiedPathMove = false;
    // The loading sources: this manager's archives and its arts.
    struct ArtSources final : KfAnimationRegistry::Sources {
        explicit ArtSources(const TVy_KFManager& manager) : manager(manager) {}
        std::array<ByteString, 4> PictureKeys(int32_t art, int32_t variant) const override;
        int32_t SoundNumber(int32_t art, int32_t variant) const override;
        int32_t OwnArtLevel(int32_t art) const override;
        const TVy_KFManager& manager;
    };
    ArtSources AnimationSources() const;

    std::array<std::unique_ptr<Tqo_MrgFile>, 10> KkfArchives;
    std::array<std::unique_ptr<Tqo_MrgFile>, 9> KongFuArchives;
    KfAnimationRegistry Animations;
    // The per-role option for full move pictures (off: only the steady moves and the
    // "160" pictures load theirs).
    bool FullMovePictures = true;

    // Set to 10 before each animation step.
    int32_t FrameStep = 10;

    KFNameTable Names;
    KFLearnTable LearnRules;
    std::vector<KFAtrRecord> Attributes;
    std::vector<OwnArt> OwnArts;

private:
    // GetArtName with the name table's search given: `named(art)` is the first record's
    // name for a standard art id, null when there is none.
    template <typename Named>
    ByteString ArtNameWith(int32_t id, int32_t owner, Named named) const;
    const OwnArt* FindSelfArt(int32_t artId, int32_t owner) const;
    static int32_t MoveNumberOfStep(int32_t art, int32_t n, int32_t level, bool forLevel);
};

// The self-created arts of another character (owner slot 1-200: the character's home
// server), kept with the cross-server tables, whose module installs its links; the
// default knows none. Null: none are known.
class OwnerArtsLinks {
public:
    virtual ~OwnerArtsLinks() = default;
    virtual const std::vector<TVy_KFManager::OwnArt>* ArtsOf(int32_t owner);
};
LinksSlot<OwnerArtsLinks>& OwnerArtsSlot();

// The budget of a memory class 0..3: 8, 10, 16 or 30 MB (others are clamped).
int32_t CachePicturesBudgetOfClass(int32_t memoryClass);

TVy_KFManager*& KFManager();
Tqo_CachePictures*& CachePictures();

}  // namespace qc
