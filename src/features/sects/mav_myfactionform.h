// TMav_MyFactionForm: the command window of a player-founded sect: three tabs of command
// buttons (head, senior ranks, members), each sending a request, asking first or refusing
// with a note; the head tab's first command founds a sect. Also the 104-byte sect status
// block and the sect table's own flags.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"
#include "ui/qo_form.h"

namespace qc {

// The sect status block sent with code 191 sub-code 7.
struct SectStatusBlock {
    static constexpr size_t kSize = 104;
    ByteString headName, founderName, sectName;
    uint32_t money = 0, expenses = 0;
    int32_t payDay = 0, foundingDate = 0;
    uint16_t members = 0;
    uint8_t points = 0, skillValue = 0;
    uint32_t skillCount = 0;
    std::array<int16_t, 10> features{};
    uint16_t deposeVotes = 0, mergeVotes = 0;
    uint8_t mergeState = 0;
};
// Reads the block from its 104 bytes (false when fewer are given).
bool ReadSectStatus(const ByteString& bytes, SectStatusBlock& out);
// The merge judgement: the votes reach one half of a sect that has members.
bool MergeVotesReachHalf(uint16_t votes, uint16_t members);


// The own character's values the commands check; tests install their own links.
struct SectOwnValues {
    int32_t id = 0;
    uint16_t sect = 0;
    int32_t mapId = 0;
    uint32_t money = 0, fame = 0, worldExperience = 0, combatExperience = 0;
    int32_t onlineUnits = 0;  // 75-second units
    uint16_t innerArt = 0, dodgeArt = 0, parryArt = 0;
    int32_t selfMadeArts = 0;
    int32_t apprentices = 0;
    // The apprentices' support: no server record gives it to the client, so the running
    // client leaves it unknown and the founding poll of the server decides.
    std::optional<uint8_t> apprenticeSupport;
    uint8_t mergeState = 0;
};
class SectOwnValuesLinks {
public:
    virtual ~SectOwnValuesLinks() = default;
    virtual SectOwnValues OwnValues();
};
LinksSlot<SectOwnValuesLinks>& SectOwnValuesSlot();
inline SectOwnValues SectOwnValuesNow() { return SectOwnValuesSlot().Get().OwnValues(); }

class TMav_MyFactionForm : public Tqo_Form {
public:
    TMav_MyFactionForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Show();
    void Close();
    // The code of the command button under a screen point of the shown tab, 0 for none.
    int32_t HitCommand(int32_t x, int32_t y, int32_t* originX = nullptr, int32_t* originY = nullptr) const;
    void RunCommand(int32_t code);
    void OnDonateAnswer(bool ok, int32_t amount);
    void OnNomineeAnswer(bool ok, const ByteString& name);
    void OnJoinAnswer(bool ok);
    void OnMergeVoteAnswer(bool ok);
    // The refusal of the founding checks in their order, empty when all pass.
    static ByteString FoundingRefusal(const SectOwnValues& v, uint8_t hasFounded);

    int32_t ButtonPicture = -1;
    int32_t BandPicture = -1;
    uint8_t Tab = 1;
    bool MergeMode = false;
    ByteString StatusCopy;

private:
    void Hide();
};

TMav_MyFactionForm*& MyFactionForm();
// The command panel's sect command: opens the window unless it is open.
void OpenSectCommandWindow();
// The command names by code (101..113, 201..204, 301..311); empty for others.
ByteString SectCommandName(int32_t code);

}  // namespace qc
