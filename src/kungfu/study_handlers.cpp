#include "kungfu/study_handlers.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "kungfu/vy_kfmanager.h"
#include "net/msg_registry.h"
#include "world/qo_role.h"

namespace qc {
namespace {

ByteString TrimSpaces(const ByteString& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == ByteString::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}


// Code 122: kind byte; kind 2 deletes learned arts (uint16 art ids), kind 3 resets trained
// skills (uint16 place, uint8 level); records run to the end of the message.
void HandleMartialArtDeleted(ClientContext& c, PayloadReader& r) {
    const uint8_t kind = r.Byte();
    if (!OwnRole()) return;
    Tqo_Role& role = *OwnRole();
    if (kind == 2) {
        // The arts are compacted after every id; once compact they stay so until an art
        // is deleted, so the compaction is skipped in between.
        bool compact = false;
        // The ids the places hold, in order, one for each place: an id that none holds
        // (most of a long list) skips the search of the places. Compaction moves arts
        // but keeps their ids.
        std::vector<uint16_t> held;
        for (const TMartialArt& a : role.MartialArts)
            if (a.ArtId != 0) held.push_back(a.ArtId);
        std::sort(held.begin(), held.end());
        // The ids the 15 equipped places hold: an id none of them holds skips them.
        std::bitset<65536> equippedIds;
        for (const uint16_t equipped : role.EquippedArts) equippedIds.set(equipped);
        const std::string_view ids = r.BytesView(r.Remaining() / 2 * 2);
        for (std::size_t i = 0; i < ids.size(); i += 2) {
            const auto art = static_cast<uint16_t>(static_cast<uint8_t>(ids[i]) | static_cast<uint8_t>(ids[i + 1]) << 8);
            const auto at = std::lower_bound(held.begin(), held.end(), art);
            const bool isHeld = at != held.end() && *at == art;
            if (isHeld) held.erase(at);  // the search below clears one place of it
            for (TMartialArt& a : role.MartialArts) {
                if (!isHeld) break;
                if (a.ArtId != art || art == 0) continue;
                a = TMartialArt{};
                if (role.MartialArtCount > 0) --role.MartialArtCount;
                compact = false;
                break;
            }
            if (!compact) role.CompactMartialArts();
            compact = true;
            if (art == 0 || !equippedIds.test(art)) continue;
            for (uint16_t& equipped : role.EquippedArts)
                if (equipped == art) equipped = 0;
            equippedIds.reset(art);
        }
    } else if (kind == 3) {
        while (r.Remaining() >= 3) {
            const uint16_t place = r.UInt16();
            const uint8_t level = r.Byte();
            if (place >= role.TrainedSkills.size()) throw RangeError("trained skill place " + std::to_string(place));
            role.TrainedSkills[place].Level = level;
            role.TrainedSkills[place].Experience = 0;
        }
    }
    if (OnSkillsDeleted()) OnSkillsDeleted()();
    c.MessageLog().AddNote("删除成功", 0);
}

struct KungfuSkillsDeletedInstances {
    std::function<void()> Hook;
};

}  // namespace

std::function<void()>& OnSkillsDeleted() { return Instance<KungfuSkillsDeletedInstances>().Hook; }

std::array<int64_t, 5> SplitStudyText(const ByteString& text) {
    std::array<int64_t, 5> values{};
    size_t at = 0;
    for (int64_t& v : values) {
        const size_t end = text.find('@', at);
        if (end == ByteString::npos) throw PlainError("study progress: fewer than five numbers");
        const char* first = text.data() + at;
        const char* last = text.data() + end;
        const auto [ptr, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || ptr != last || first == last)
            throw PlainError("'" + text.substr(at, end - at) + "' is not a valid integer value");
        at = end + 1;
    }
    return values;
}

void ApplyStudyProgress(Tqo_Role& role, const ByteString& text, bool quiet) {
    const std::array<int64_t, 5> v = SplitStudyText(text);
    const int64_t id = v[0];
    const auto level = static_cast<uint16_t>(v[1]);
    const auto experience = static_cast<int32_t>(v[2]);
    role.StudyPoints = static_cast<uint16_t>(v[3]);
    role.Jing = static_cast<uint16_t>(v[4]);
    if (id >= 8001 && id <= 8015) {
        TRoleSkill& s = role.Skills[static_cast<size_t>(id - 8001)];
        s.Level = level;
        s.Experience = experience;
    } else if (id == 55555) {
        role.SpecialSkillLevel = level;
        role.SpecialSkillExp = experience;
    } else {
        const auto art = static_cast<uint16_t>(id);
        TMartialArt* place = nullptr;
        for (TMartialArt& a : role.MartialArts) {
            if (a.ArtId != art || art == 0) continue;
            place = &a;
            break;
        }
        if (place == nullptr) {
            for (TMartialArt& a : role.MartialArts) {
                if (a.ArtId != 0) continue;
                place = &a;
                place->ArtId = art;
                break;
            }
        }
        if (place != nullptr) {
            place->Level = level;
            place->Experience = experience;
        }
        int count = 0;
        for (const TMartialArt& a : role.MartialArts) count += a.ArtId != 0 ? 1 : 0;
        role.MartialArtCount = static_cast<uint8_t>(count);
    }
    if (quiet) return;
    const ByteString name = KFManager() ? TrimSpaces(KFManager()->GetArtName(static_cast<int32_t>(id), role.CharacterId)) : ByteString();
    Context().MessageLog().AddNote("研读" + name + "后，" + "目前的精：" + std::to_string(role.Jing), 0);
}

void RegisterStudyHandlers(MessageRegistry& m) {
    m.Register(122, "Tqo_StageCtrl.HandleMartialArtDeleted", HandleMartialArtDeleted, RecordShape{1});
}

}  // namespace qc
