// The alchemy stove: Tzil_ExplainForm, the instructions that using the stove item shows,
// and Tzil_GoldStoveForm, the stove itself. On the stove the player picks one of six
// treasure levels, confirms how many to make, and the stove then runs one combine step
// after another: the client starts each step, the server finishes it (its result adds the
// product and starts the next step), while a progress bar fills. A hired servant keeps the
// stove going for money. Both windows are single instances, freed when they close.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;
class Tqo_Button;

class Tzil_ExplainForm : public Tqo_Form {
public:
    Tzil_ExplainForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // Focused and modal.
    void Open();
    // The button: the stove when an alchemy mode is learnt, else the note; then this
    // window closes.
    void OpenStove();
    void Close();

private:
    int32_t picture_ = -1;
};

class Tzil_GoldStoveForm : public Tqo_Form {
public:
    static constexpr uint32_t kStepTimeoutMs = 300000;
    static constexpr int32_t kCombineCursor = 89;

    Tzil_GoldStoveForm();
    ~Tzil_GoldStoveForm() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open();
    void Close();
    // The make button: the six treasure levels in the shared list pop-up.
    void ShowTreasureList();
    // Hover over line `index` (0-5) of the list: the marker and the line's materials.
    void ShowMaterials(int32_t index);
    // Line `line` (1-6) chosen: the level, servant and material checks, then the count
    // question.
    void ChooseTreasure(int32_t line);
    // The count question's answer.
    void ConfirmCount(bool ok, const ByteString& text);
    // One combine step, or the overload refusal that ends the run.
    void StartCombine();
    // Each frame: a step that has run for the timeout without a result pokes the server
    // once and restarts its clock.
    void CheckStepTimeout();

    // The product a line (1-6) makes in an alchemy mode (1 tools, 2 pills); 0 otherwise.
    static uint16_t ProductOfLine(uint8_t mode, int32_t line);
    // The alchemy level a line (1-6) needs; 0 is never enough for another line.
    static int32_t LevelOfLine(int32_t line);
    // The money a step costs with a servant hired, by line (1-4) and mode; -1 refused.
    static int32_t ServantMoney(int32_t line, uint8_t mode);

    uint16_t ProductId = 0;
    int32_t MaxCount = 0;
    int32_t HoverLine = -1;
    uint8_t Rise = 0;
    ByteString ModeTitle;
    // The stage's special-server flag: no message of this client sets it, so it stays clear.
    bool SpecialServer = false;
    Tqo_Button* MakeButton = nullptr;

private:
    bool ownsRecipeTable_ = false;
};

Tzil_ExplainForm*& ExplainForm();
Tzil_GoldStoveForm*& GoldStoveForm();
// Creates and registers the stove when there is none, then opens it.
Tzil_GoldStoveForm& EnsureGoldStove();
// Ends the stove with the own character's current activity: closes it and resets the cursor.
void EndGoldStove();
// The menu handler's action click outside the logs: stops the run, and when a combine step
// was pending tells the server.
void InterruptGoldStove();
// After a reconnect: the stove opens again and the saved run goes on with its next step.
void ResumeGoldStove(int32_t count, int32_t product);
// Registers the windows' openers with the scene's window table.
void InstallGoldStoveWindows(ClientContext& context);

}  // namespace qc
