// The mini-games as the scene controller hosts them: the game object of a kind (made by the
// games), and what starting and ending a game changes in the windows (the system-button
// bar and the important-notice window, the message log's display mode, the chat line).
// The games and the windows sit above the scene, so the host reaches them here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qc {

class Tqo_PlainPic;

// One running mini-game. The host calls only the operations the kinds table gives the
// kind; each has a do-nothing default so a game defines just the ones it has.
class SmallGame {
public:
    virtual ~SmallGame() = default;
    // One step of the rules, once per tick; (x, y) is the mouse point as the kind takes it.
    virtual void Run(int32_t x, int32_t y) { (void)x, (void)y; }
    // Paints the whole scene into the 800 x 600 work picture, once per frame.
    virtual void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) { (void)work, (void)x, (void)y; }
    // Paints straight onto the display picture once the scene is drawn and shaded (what
    // must show over the day and night tint); most games have nothing here.
    virtual void DrawOverScene(Tqo_PlainPic& screen) { (void)screen; }
    virtual void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) { (void)button, (void)shift, (void)x, (void)y; }
    virtual void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) { (void)button, (void)shift, (void)x, (void)y; }
    virtual void MouseMove(uint32_t shift, int32_t x, int32_t y) { (void)shift, (void)x, (void)y; }
    virtual void KeyDown(uint16_t& key, uint32_t shift) { (void)key, (void)shift; }
    virtual void KeyUp(uint16_t& key, uint32_t shift) { (void)key, (void)shift; }
    // The two catch counts that the end of kinds 11 and 53 reads.
    virtual int32_t CommonCatches() const { return 0; }
    virtual int32_t RareCatches() const { return 0; }
};

class SmallGameService {
public:
    virtual ~SmallGameService() = default;
    // The game object of `kind`; null when no game of that kind is built.
    virtual std::unique_ptr<SmallGame> CreateSmallGame(int32_t kind) {
        return nullptr;
    }
    // Hides (false) or shows again (true) the six system-bar buttons and the important
    // notice window, at the end of the tick.
    virtual void SetHudShown(bool shown) { (void)shown; }
    // The message log's display mode (1 to 3).
    virtual void SetLogDisplayMode(uint8_t mode) { (void)mode; }
    // Gives the chat line's editor the focus.
    virtual void FocusChatLine() {}
    // Whether the control bar (with the chat line) is shown.
    virtual bool ControlBarVisible() {
        return false;
    }
    // The command panel's item-game flag and the house handler's board flag: games started
    // by an item or from the house board end without a result, and that end clears them.
    virtual bool ItemGameFlag() { return false; }
    virtual void ClearItemGameFlag() {}
    virtual bool HouseBoardFlag() { return false; }
    virtual void ClearHouseBoardFlag() {}
    // What a game's end resumes of the cursor automation that ran before it: the practice
    // window shown again when it exists unfinished (true; `quick` tells its quick state),
    // the own character's automatic work state and kind and its next pass, the alchemy
    // stove window shown again when it exists (true).
    virtual bool ResumePracticeWindow(bool& quick) {
        (void)quick;
        return false;
    }
    // The practice window's quick state (a quick practice runs 120 s instead of 1,200 s).
    virtual bool PracticeQuick() {
        return false;
    }
    // The drilling automation's press: while the practice window exists unfinished it gets
    // a mouse press at its stored point (shift state 0), once per scene frame.
    virtual void PressPracticeWindow() {}
    virtual uint8_t OwnAutoWorkState() {
        return 0;
    }
    virtual uint8_t OwnAutoWorkKind() {
        return 0;
    }
    virtual void StartAutoWork(uint8_t mode) { (void)mode; }
    virtual bool ResumeAlchemyStove() {
        return false;
    }
    // Whether the quiz window exists, and whether the shark-race menu or one of its small
    // menus is shown: the system buttons that open windows refuse meanwhile.
    virtual bool QuizWindowExists() {
        return false;
    }
    virtual bool SharkRaceMenuShown() {
        return false;
    }
    // The own character's sect number (the end notes of some kinds name it).
    virtual int32_t OwnSect() {
        return 0;
    }
};

class NullSmallGameService final : public SmallGameService {};

}  // namespace qc
