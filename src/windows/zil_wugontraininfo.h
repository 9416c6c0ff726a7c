// Tzil_WuGonTrainInfo: what a master teaches, as a player viewing him sees it: the
// master's name, sect and sect traits, his self-introduction, his teaching list, and the
// arts this player could learn from it now. Invited by the master, the player answers
// here whether he is willing to become the apprentice; closing unanswered is unwilling.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "kungfu/zil_wugontrain_rules.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_ScrollBar;
class Tqo_Button;

class Tzil_WuGonTrainInfo : public Tqo_Form {
public:
    static constexpr int32_t kRows = 7;
    static constexpr std::size_t kLearnableRows = 65;

    explicit Tzil_WuGonTrainInfo(bool invited = false);
    ~Tzil_WuGonTrainInfo() override;

    // The open view, or a new one made and registered; `invited` decides at creation
    // whether the answer buttons exist.
    static Tzil_WuGonTrainInfo& Instance(bool invited);

    // Looks the master that the command panel queried up, keeps the introduction, fills
    // the learnable list from the received teaching list and becomes modal.
    void Open(const ByteString& introduction);
    void Accept();
    void Refuse();
    void Close();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // The inviting master, whom the answer names, his name, and the traits of his sect are
    // the stage controller's (its teaching partner and sect traits).
    bool Invited = false;
    bool Answered = false;
    ByteString MasterName;      // at most 16 bytes
    ByteString MasterSect;
    ByteString Introduction;    // at most 100 bytes
    std::vector<LearnableRow> Learnable;
    TMav_ScrollBar* LeftBar = nullptr;
    TMav_ScrollBar* RightBar = nullptr;
    Tqo_Button* AcceptButton = nullptr;
    Tqo_Button* RefuseButton = nullptr;
    Tqo_Button* CloseButton = nullptr;

private:
    void Answer(uint8_t answer);
};

Tzil_WuGonTrainInfo*& Zil_WuGonTrainInfo();

// The server's teaching list of a master being viewed or learnt from: the received list,
// emptied and filled from index 0; an open view's scroll bar follows its count.
void TakeReceivedTeachList(const std::vector<std::pair<uint16_t, uint16_t>>& pairs);

}  // namespace qc
