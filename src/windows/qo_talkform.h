// Tqo_TalkForm: the dialogue box in which NPCs talk with the player: one page of text at
// a time beside a portrait and a name, an arrow to page on, and optionally a question
// with up to six numbered answers. Pages alternate between the player (even) and the NPC
// (odd), or, in multi-speaker mode, carry their own speaker (0 the player, else an NPC
// id). Modal while shown; closing after the last page or an answer tells the scene that
// the waiting map-event effect has finished.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "platform/surface.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

class Tqo_TalkForm : public Tqo_Form {
public:
    static constexpr int32_t kMaxPages = 64;
    static constexpr std::size_t kPageBytes = 250;
    static constexpr int32_t kMaxAnswers = 6;
    using AnswerCallback = std::function<void(int32_t index)>;

    Tqo_TalkForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Clear();
    void SetSpeaker(const ByteString& name);
    // An NPC's portrait ("s" + its portrait number) and sprite by NPC id. An id the NPC
    // table does not hold gives no portrait and no sprite and keeps the speaker name.
    // Returns whether the NPC was found.
    bool SetNpcById(int32_t id);
    // No NPC (-1, -1) or a speaker that is not an NPC (-2, -2).
    void SetNoNpc() { Portrait = Sprite = -1; }
    void SetNotAnNpc() { Portrait = Sprite = -2; }
    void SetMessageLine(const ByteString& text);
    void SetAnswer(int32_t index, const ByteString& text);
    void SetAnswers(const std::vector<ByteString>& texts);
    void ShowMessage(AnswerCallback callback);
    void ShowPages(const std::vector<ByteString>& texts);
    void ShowConversation(const std::vector<int32_t>& speakers, const std::vector<ByteString>& texts);
    const ByteString& FirstPageText() const { return Pages[0]; }
    // The arrows' click: the next non-empty page, or closing after the last.
    void NextPage();

    int32_t Portrait = -1;
    int32_t Sprite = -1;
    bool Restart = false;
    bool HasAnswers = false;
    ByteString SpeakerName;
    std::array<ByteString, kMaxAnswers> Answers;
    std::array<platform::Rect, kMaxAnswers> AnswerRects{};
    std::array<uint16_t, kMaxAnswers> AnswerColours{};
    int32_t AnswerCount = 0;
    int32_t CurrentPage = 0;
    int32_t PageCount = 0;
    int32_t NameX = 0, NameY = 0;
    std::array<ByteString, kMaxPages> Pages;
    Tqo_Button* UpperArrow = nullptr;
    Tqo_Button* LowerArrow = nullptr;
    int32_t ChosenAnswer = -1;
    bool MultiSpeaker = false;
    std::vector<int32_t> PageSpeakers;

private:
    void ChooseFirstPage();
    void SetArrows();
    // Whether the current page holds the player's words.
    bool PlayersPage() const;
    int32_t SpeakerOfPage(int32_t page) const;
    // Portrait, sprite and name of the current page's NPC speaker (multi-speaker mode).
    void TakeSpeakerOfPage();
    void CloseAfterPages();
    void FillPages(const std::vector<ByteString>& texts);
    void ShowModal(bool now);

    AnswerCallback onAnswer_;
};

// The one dialogue box; exists during the game stage only (null otherwise).
Tqo_TalkForm*& TalkForm();

}  // namespace qc
