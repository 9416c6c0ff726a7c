/*
 * Builds the masked record that goes beside a screenshot and writes it to disk.
 * WriteScreenshotSideRecord picks the kind of shot and a key, WriteRecord asks BuildRecord for the
 * bytes, and BuildRecord lays down five fixed entries before one of the two collectors appends the
 * others from NextEntry on. PutEntry does the masking and writes into Record, so Record must have
 * its full size before it is called. UnmaskSideEntry reverses the masking from the record and the
 * same constants.
 */
#include "features/growth/uvo_phcamera.h"

#include <string>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/random.h"
#include "core/client_context.h"
#include "core/shown_fighters_link.h"
#include "core/stage_session.h"
#include "engine/util/keys.h"
#include "engine/util/text_utils.h"
#include "net/qo_comm.h"
#include "platform/files.h"
#include "scene/qo_scenectrl.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"

namespace qc {
namespace {

// An entry is three 4-byte numbers, one length byte and these 24 text bytes, 37 in all, so a
// larger value would run into the next entry.
constexpr size_t kTextBytes = 24;
// Added to an NPC's number in CollectView to set it apart from character ids: NPC 12 is stored as
// 100000012.
constexpr int32_t kNpcIdBase = 100000000;

uint32_t TextKeyByte(uint32_t key) { return key & 0xFF; }

// Cuts the text to 24 bytes and XORs each with the repeating text mask and the key's low byte.
// With an empty mask the key byte alone is applied. The cut counts bytes, not characters.
ByteString MaskText(const ByteString& text, const SideRecordMasks& m, uint32_t key) {
    ByteString out = text.substr(0, kTextBytes);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t t = m.Text.empty() ? 0 : static_cast<uint8_t>(m.Text[i % m.Text.size()]);
        out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) ^ t ^ TextKeyByte(key));
    }
    return out;
}

// A shown name: in the simplified display the traditional bytes are converted first.
ByteString ShownName(const ByteString& name) {
    return IsSimplifiedChinese(false) ? ConvertBig5ToGb(name) : name;
}

}  // namespace

SideRecordMasks SideRecordMasks::FromKeys(const KeySettings& keys) {
    SideRecordMasks m;
    m.Key = keys.Constant("psf_mask_key", 4);
    m.A = keys.Constant("psf_mask_a", 4);
    m.B = keys.Constant("psf_mask_b", 4);
    m.C = keys.Constant("psf_mask_c", 4);
    m.Text = keys.Bytes("psf_mask_text_hex");
    return m;
}

UVO_PhCamera::UVO_PhCamera(const SideRecordMasks& masks, uint32_t key) : masks_(masks), key_(key) {}

// Ignores an index outside 0-255. The length byte gives the stored size after the cut, and bytes
// past the text are left as they were, so a reader must go by that length.
void UVO_PhCamera::PutEntry(int32_t index, int32_t a, int32_t b, int32_t c, const ByteString& text) {
    if (index < 0 || index >= kEntries) return;
    char* at = Record.data() + static_cast<size_t>(index) * kEntryBytes;
    StoreLE32(at, static_cast<uint32_t>(a) ^ key_ ^ masks_.A);
    StoreLE32(at + 4, static_cast<uint32_t>(b) ^ key_ ^ masks_.B);
    StoreLE32(at + 8, static_cast<uint32_t>(c) ^ key_ ^ masks_.C);
    const ByteString masked = MaskText(text, masks_, key_);
    at[12] = static_cast<char>(masked.size());
    masked.copy(at + 13, masked.size());
}

// Resets Record and NextEntry, so one object can build several records. Entry 3 holds the map, the
// place and the server's time; entry 4 the own character. Entries nobody fills stay plain zero
// bytes, not masked zeros.
ByteString UVO_PhCamera::BuildRecord(int32_t kind, const ByteString& shotTime) {
    Record.assign(kRecordBytes, '\0');
    NextEntry = 5;
    // Entry 0: the key under its own mask, the kind, the plain locale code and the time.
    PutEntry(0, 0, kind, 0, shotTime);
    // These two writes must follow PutEntry, which has just stored masked numbers in the same
    // places. The key goes first because a reader needs it to unmask everything else.
    char* head = Record.data();
    StoreLE32(head, key_ ^ masks_.Key);
    StoreLE32(head + 8, IsSimplifiedChinese(false) ? 202u : 193u);
    ByteString server;
    if (Commute() != nullptr) server = Commute()->PeerAddress();
    PutEntry(1, 0, 0, 0, server);
    PutEntry(2, 0, 0, 0, LocalIpAddress());
    for (int i = 1; i <= 2; ++i) {
        // Entries 1 and 2 hold only their text: their numbers are plain zeros.
        char* at = Record.data() + i * kEntryBytes;
        StoreLE32(at, 0);
        StoreLE32(at + 4, 0);
        StoreLE32(at + 8, 0);
    }
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    const int32_t cameraX = MapCtrl() != nullptr ? MapCtrl()->CameraLeft : 0;
    const int32_t cameraY = MapCtrl() != nullptr ? MapCtrl()->CameraTop : 0;
    const ByteString serverTime = CurrentSession() != nullptr ? CurrentSession()->ServerTimeText : ByteString();
    // The place as the control bar shows it: the map position plus the scene's origin.
    const int32_t originX = SceneCtrl() != nullptr ? SceneCtrl()->MapOriginX : 0;
    const int32_t originY = SceneCtrl() != nullptr ? SceneCtrl()->MapOriginY : 0;
    if (own != nullptr) {
        PutEntry(3, own->MapId, own->X + originX, own->Y + originY, serverTime);
        // Relative to the camera, unlike entry 3: an avatar at X 1000 with the camera at 600 is
        // stored as 400. In a battle record CollectFighters replaces this entry with the column
        // and row.
        PutEntry(4, own->Id, own->X - cameraX, own->Y - cameraY, ShownName(own->GetName()));
    } else {
        PutEntry(3, 0, 0, 0, serverTime);
    }
    // Without a scene controller the mode counts as 0, which collects the view for either kind.
    // Mode 1 needs kind 1 and mode 2 needs kind 2; a mismatch such as mode 1 with kind 2 gives an
    // empty result, although Record itself is already partly filled.
    const int32_t mode = SceneCtrl() != nullptr ? SceneCtrl()->SceneMode : 0;
    if (mode == 2 && kind == 2) {
        CollectFighters();
    } else if (mode == 0 || (mode == 1 && kind == 1)) {
        CollectView();
    } else {
        return {};
    }
    return Record;
}

void UVO_PhCamera::CollectFighters() {
    const auto ownId = static_cast<int32_t>(Context().OwnCharacter().OwnId());
    for (const ShownFighter& f : ShownFightersSlot().Get().ShownFighters()) {
        const ByteString name = ShownName(f.Name);
        if (f.Id == ownId) {
            PutEntry(4, f.Id, f.Column, f.Row, name);
            // Skips instead of leaving the loop, because the own fighter may stand later in the
            // list and still has to reach entry 4. Entries 5 to 255 leave room for 251 others.
            continue;
        }
        // The record has no room past its last entry: later combatants are left out.
        if (NextEntry >= kEntries) continue;
        PutEntry(NextEntry++, f.Id, f.Column, f.Row, name);
    }
}

// Characters and NPCs share one limit of 250, characters first, so a crowd can leave no room for
// NPCs. Starting at entry 5, the last one used is 254.
void UVO_PhCamera::CollectView() {
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    if (own == nullptr) return;
    const int32_t cameraX = MapCtrl() != nullptr ? MapCtrl()->CameraLeft : 0;
    const int32_t cameraY = MapCtrl() != nullptr ? MapCtrl()->CameraTop : 0;
    // The view is a rectangle around the own avatar in map coordinates, borders included, whatever
    // the camera shows: with the avatar at X 1000, 600 to 1400 counts.
    const auto inView = [own](int32_t x, int32_t y) {
        return x >= own->X - 400 && x <= own->X + 400 && y >= own->Y - 300 && y <= own->Y + 300;
    };
    int32_t collected = 0;
    const auto add = [&](int32_t id, int32_t x, int32_t y, const ByteString& name) {
        PutEntry(NextEntry++, id, x - cameraX, y - cameraY, ShownName(name));
        ++collected;
    };
    for (int32_t i = 0; i < ManManager()->Count && collected < kMostViewEntries; ++i) {
        const Tqo_Man* man = ManManager()->GetMan(i);
        // A passenger of a scheduled cart is kept out of the lists of nearby characters.
        if (man == nullptr || man == own || man->CartRideId != 0 || man->MapId != own->MapId || !inView(man->X, man->Y))
            continue;
        add(man->Id, man->X, man->Y, man->GetName());
    }
    const Tqo_NPCManager* npcs = NpcManager();
    if (npcs == nullptr) return;
    for (int32_t i = 0; i < npcs->Count && collected < kMostViewEntries; ++i) {
        const Tqo_NPC* npc = npcs->At(i);
        if (npc == nullptr || npc->Shown == 0 || !inView(npc->X, npc->Y)) continue;
        add(kNpcIdBase + npc->NpcId, npc->X, npc->Y, npc->Name);
    }
}

bool UVO_PhCamera::WriteRecord(const std::filesystem::path& picture, int32_t kind, const ByteString& shotTime) {
    return platform::WriteFileReplacing(SideRecordPath(picture), BuildRecord(kind, shotTime));
}

std::filesystem::path SideRecordPath(const std::filesystem::path& picture) {
    // Works on a copy because replace_extension changes the path in place. A picture without an
    // extension simply gets ".psf" added.
    std::filesystem::path side = picture;
    return side.replace_extension(".psf");
}

// A short record or a bad index gives an entry of zeros and empty text. In entry 0 just B and the
// text come out as plain values, and in entries 1 and 2 just the text, since BuildRecord stores
// their other numbers differently.
SideRecordEntry UnmaskSideEntry(const ByteString& record, int32_t index, const SideRecordMasks& masks) {
    SideRecordEntry e;
    if (record.size() < static_cast<size_t>(UVO_PhCamera::kRecordBytes) || index < 0 ||
        index >= UVO_PhCamera::kEntries)
        return e;
    const uint32_t key = LoadLE32(record.data()) ^ masks.Key;
    const char* at = record.data() + static_cast<size_t>(index) * UVO_PhCamera::kEntryBytes;
    e.A = static_cast<int32_t>(LoadLE32(at) ^ key ^ masks.A);
    e.B = static_cast<int32_t>(LoadLE32(at + 4) ^ key ^ masks.B);
    e.C = static_cast<int32_t>(LoadLE32(at + 8) ^ key ^ masks.C);
    // The cast keeps a length byte above 127 from turning negative where char is signed, and the
    // limit of 24 keeps the read inside the entry.
    const size_t n = static_cast<uint8_t>(at[12]) <= kTextBytes ? static_cast<uint8_t>(at[12]) : kTextBytes;
    e.Text = MaskText(ByteString(at + 13, n), masks, key);  // the mask is its own inverse
    return e;
}

void WriteScreenshotSideRecord(const std::filesystem::path& picture, const ByteString& shotTime) {
    // The kind comes from the battle state, while BuildRecord also looks at the scene mode; the
    // two have to agree for entries to be collected.
    const int32_t kind = Context().Battle().InBattle() ? 2 : 1;
    UVO_PhCamera camera(SideRecordMasks::FromKeys(Keys()), static_cast<uint32_t>(Random().Next(0x7FFFFFFF)));
    if (!camera.WriteRecord(picture, kind, shotTime)) LogWarning("screenshot side record not written");
}

}  // namespace qc
