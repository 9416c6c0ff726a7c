// TMav_MyFactionMember: the state of the own player-founded sect with its duty holders and
// member list. Mode 1 (the head on the head tab) lets the head assign the four senior
// commands to members; mode 2 only shows. A click on a name makes that player the
// private-chat partner.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "features/sects/mav_myfactionform.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_ScrollBar;

// One 27-byte member record of the status message.
struct SectMemberRecord {
    ByteString name, title;
    uint8_t status = 0;  // 1 formal member, 0 trainee
};

class TMav_MyFactionMember : public Tqo_Form {
public:
    static constexpr size_t kDutyBlockSize = 136;
    // Rows shown at once: the eight duty lines fit the duty list, and the status mode's
    // taller list shows twice as many.
    static constexpr int32_t kDutyRows = 8;
    static constexpr int32_t kMemberRows = 8;
    static constexpr int32_t kStatusRows = 16;

    explicit TMav_MyFactionMember(uint8_t mode);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The status payload after the sub-code; a short one leaves the rest zero.
    void Open(const ByteString& payload);
    void Close();
    void LoadDutyIds();
    void SaveDuties();
    void OnDutyAnswer(bool ok, const ByteString& name);

    // The 28-byte duty line: the name in 12 bytes, the holder in 16.
    static ByteString DutyLine(const ByteString& duty, const ByteString& holder);
    // The holder of a duty line (bytes 13 to 28), blanks removed.
    static ByteString HolderOf(const ByteString& line);
    // The calendar text of a game-calendar value; `afterYear` keeps only the part after "年".
    static ByteString CalendarText(int32_t value, bool afterYear);

    uint8_t Mode = 2;
    int32_t SelectedSlot = -1;
    int32_t ListPicture = -1, FieldPicture = -1, FeaturePicture = -1;
    SectStatusBlock Status;
    std::vector<SectMemberRecord> Members;
    std::vector<ByteString> DutyLines, MemberLines;
    std::array<int32_t, 8> DutyIds{};
    ByteString PayDayText, FoundedText;
    std::array<ByteString, 10> FeatureSigns;
    TMav_ScrollBar* DutyBar = nullptr;
    TMav_ScrollBar* MemberBar = nullptr;

private:
    void OpenDutyPrompt();
    // The player named by a list line: the private-chat partner, or a note.
    void PickName(const ByteString& name);
    int32_t DutyRowAt(int32_t x, int32_t y) const;
    int32_t MemberRowAt(int32_t x, int32_t y) const;
};

TMav_MyFactionMember*& MyFactionMember();
// The status reply outside merge mode: the window opens once, in duty mode for the head on
// the head tab.
void OpenSectStatusWindow(const ByteString& payload);

}  // namespace qc
