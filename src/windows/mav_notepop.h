// The message log's name pop-up (TMav_NotePop): a right click on a history line opens it
// with five entries for the line's speaker: block, befriend, chat colours, spar
// invitation, copy the line. Blocking and befriending are kept per role in two files
// under "prlfile" (".stp" block records of 21 bytes, ".frd" friend records of 45 bytes,
// each behind a 16-bit count) and in the per-role settings, whose block list drops the
// speaker's chat lines and whose friend list announces the friend coming online.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_NoteForm;

class TMav_NotePop : public Tqo_PopForm {
public:
    TMav_NotePop();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // The entry (1-5) whose click rectangle holds the screen point, 0 for none.
    int32_t EntryAt(int32_t x, int32_t y) const;
};

// A player of the block list as its file keeps it.
struct BlockEntry {
    int32_t id = 0;
    ByteString name;
    bool operator==(const BlockEntry&) const = default;
};
// The lists hold at most this many players: their files count them in 16 bits.
inline constexpr std::size_t kPlayerListLimit = 65535;

// The block file's records: a 16-bit count, then 21-byte records (32-bit id, the name as
// a short string in 17 bytes). A record cut short ends the list; the ones before stay.
std::vector<BlockEntry> ReadBlockRecords(const ByteString& data);
ByteString BlockRecordsBytes(const std::vector<BlockEntry>& entries);
// The old text form: one "id*name" per line; blank lines and lines without "*" skipped.
std::vector<BlockEntry> ReadBlockText(const ByteString& text);
// The friend file: a 16-bit count, then 45-byte records (tag as a short string of 2,
// name as a short string of 16, 32-bit id, 21 zero bytes).
ByteString FriendRecordsBytes(const std::vector<ByteString>& tags, const std::vector<ByteString>& names,
                              const std::vector<int32_t>& ids);

// The host paths of the own role's lists: under "prlfile" in the data folder when it
// exists, else in the current folder. `friends` picks ".frd"; `oldText` the ".txt" form.
std::optional<std::filesystem::path> PlayerListPath(int32_t roleId, bool friends, bool oldText);

// The pop-up's actions on the log's selected line and speaker.
void BlockSpeaker(Tqo_NoteForm& log);
void BefriendSpeaker(Tqo_NoteForm& log);
void InviteSpeakerToSpar(Tqo_NoteForm& log);
void CopySelectedLine(Tqo_NoteForm& log);

}  // namespace qc
