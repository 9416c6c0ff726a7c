// The war screen: the panel over the bottom of the battle screen in a war battle. It
// shows the hero of one war player (name, level, damage, armour, attributes, gold,
// experience, life and force bars, items, effects, skill buttons with cooldowns, the
// learning panel) and a minimap with the teammates' markers on some war maps. One
// instance, made the first time a war battle starts or a war map is entered and kept
// to the end of the program; the war-mode receiver fills it through the operations below.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "battle/war/war_state.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_DlgButton;
class Tqo_Editor;

struct WarSkillSlot {
    int32_t SkillId = 0;
    ByteString Name;
    uint8_t Kind = 0;
    uint16_t ForceCost = 0;
    uint8_t Copied = 0;
    uint8_t Range = 0;
    uint16_t Cooldown = 0;  // seconds
    uint8_t NeedLevel = 0;
    uint8_t TargetKind = 0;
    uint8_t Level = 0;     // the war player's learned level, 0..5
    int32_t Picture = -1;  // menu picture, -1 none
    uint32_t LastUse = 0;  // ms, 0 never
};

// What the war screen arms for the battle field's next command: the command-bar state,
// the command code, the targeting mode, and the reach and area with their spread values.
struct WarFieldCommand {
    uint8_t FromWarScreen = 0;
    uint8_t State = 0;
    int32_t Code = 0;
    int32_t TargetMode = 0;
    uint8_t Range = 0;
    double RangeValue = 0;
    uint8_t Area = 0;
    double AreaValue = 0;
};

// One hover text of the war screen: where, in which colours, how wide, and the text.
struct WarHoverLine {
    int32_t X = 0, Y = 0;
    uint16_t Colour = 0, Back = 0;
    int32_t Width = 0;
    bool Transparent = true;
    ByteString Text;
};
// The description of a skill in the table of its map's family ("" off the family).
ByteString WarSkillText(int32_t map, int32_t skillId);

struct WarMapMarker {
    int32_t PlayerId = 0;  // 0 free
    int32_t CellX = 0, CellY = 0;
    int32_t Map = 0;
    int32_t PixelY = 0, PixelX = 0;
};

// The map family that chooses skill numbering and pictures: 'A' 17001-17003, 'B'
// 17011-17090, 'C' the hero-choice and castle maps, 'D' 17339-17341; 0 none.
char WarMapFamily(int32_t map);
// The skill's number within its family (id - 4078, - 4130, - 4146, - 4246); 0 off family.
int32_t WarFamilyNumber(char family, int32_t skillId);
// The big skill picture's name of a skill on a map ("" off family).
ByteString WarSkillPictureName(int32_t map, int32_t skillId, int32_t firstLevelId);
// A marker's pixel position on the minimap of its map; false (unchanged) off the three.
bool WarMarkerPixel(int32_t map, int32_t cellX, int32_t cellY, int32_t& pixelX, int32_t& pixelY);
// The cooldown overlay frame 0..15 of a skill used `elapsed` ms ago, -1 once ready.
int32_t WarCooldownFrame(uint32_t elapsed, uint16_t cooldownSeconds);
// The width in pixels of a bar of `full` pixels for value of most (empty for most <= 0,
// full at or above most).
int32_t WarBarWidth(int64_t value, int64_t most, int32_t full);

class Tuvo_Warkind_19_Form : public Tqo_Form {
public:
    Tuvo_Warkind_19_Form();
    ~Tuvo_Warkind_19_Form() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // The drop question for the item slot under the point.
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void SetupSkillSlots();
    void SetSkillLevel(int32_t slot, int32_t level);
    void SkillUsed(uint16_t skillId);
    void RebuildEffectIcons(int32_t playerSlot);
    void PlaceMapMarker(int32_t marker);
    // The marker holding the id, or the first free one, takes the cell and map and is
    // redrawn; with all seven taken by other ids nothing changes.
    void MoveMapMarker(int32_t playerId, int32_t cellX, int32_t cellY, int32_t map);
    // The marker holding the id is freed.
    void FreeMapMarker(int32_t playerId);
    void ClearFieldMarks();
    // A structure of the war map lost life: the scene elements that show it take the
    // picture of its damage state. `type` (1..7) stands for the kind when the fighter's
    // kind is none of the structures'.
    void ShowStructureDamage(int32_t fighterIndex, int32_t life, int32_t type);
    // The learning panel: learn the next level of skill 1..4 (sends 209/11 with the slot
    // when the hero may), or spend a point on all attributes (209/11 with 5; at 15 points
    // the note instead). `teamMapRule`: on maps 17011-17090 a hero below level 2 only
    // closes the panel. Both close the panel.
    void LearnSkill(int32_t slot);
    void LearnAllAttributes(bool teamMapRule);

    // The drop question's answer: drops the item on the own cell or the first free cell
    // up to five diagonal steps away (209/5); nothing when none is free.
    void DropItemAnswer(bool ok, uint16_t itemId);
    // The war keys A, B, D, F, G, I, O, S and W.
    void HotKey(uint16_t key);
    void CancelLearnMode();
    // Whether the shown hero has the force for the slot's skill (else the note).
    bool HasForceForSkill(int32_t slot);
    bool IsSkillReady(int32_t slot) const;
    // The hover texts at a mouse point (the item tooltip aside), in drawing order.
    std::vector<WarHoverLine> HoverLines(int32_t mouseX, int32_t mouseY);
    // Shows the item tooltip of war-item slot 1..6 unless it shows that slot already.
    void ShowItemHint(int32_t slot);
    void DrawHoverTexts(int32_t mouseX, int32_t mouseY);
    // Hands the armed command to the battle field once per frame (from Paint).
    void RefreshFieldCommand();

    // The chat line: Enter sends on the chosen channel, Up and Down walk the history.
    void SendChatLine();
    void HistoryBack();
    void HistoryForward();
    void ChannelMenuClick();
    void SelectChannel(int32_t channel);
    void SetChannel(int32_t channel);
    void SetTalkerByName(bool confirmed, const ByteString& name);
    void SetTalkerById(int32_t playerId);
    // Cuts every word of the filter list out of the text where the upper-cased copy holds
    // it, at character starts only.
    static ByteString FilterDirtyWords(const ByteString& text, const ByteString& upperText);

    // The shown war player (null with ShownSlot 0) and whether it is the own hero.
    WarPlayer* Shown() const;
    bool ShowsOwnHero() const;

    Tqo_Button* ChannelMenuButton = nullptr;
    uint32_t LastChatTime = 0;
    int32_t HistoryIndex = 0;
    std::array<ByteString, 20> ChatHistory{};
    Tqo_Editor* ChatEditor = nullptr;
    Tqo_DlgButton* ChannelButton = nullptr;
    uint8_t DropCount = 0;
    int32_t TalkTarget = 0;
    WarFieldCommand FieldCommand;
    uint8_t LearnMode = 0;
    int16_t HintItemSlot = -1;
    uint8_t CursorMode = 2;
    uint8_t ShownSlot = 0;
    uint8_t OwnSlot = 0;
    uint8_t PendingSkill = 0;
    uint8_t MinimapItemSlot = 0;
    std::array<int32_t, 19> PanelPictures{};  // 1..18
    std::array<int32_t, 216> SmallIcons{};
    std::array<int32_t, 78> ItemEffectPictures{};  // 1..77
    int32_t GroupPicture = -1;
    int32_t Background = -1;
    std::array<int32_t, 13> EffectIcons{};      // 1..12
    std::array<int32_t, 13> ItemEffectIcons{};  // 1..12
    uint8_t EffectCount = 0;
    uint8_t ItemEffectCount = 0;
    std::array<WarSkillSlot, 5> SkillSlots{};   // 1..4
    std::array<WarMapMarker, 8> MapMarkers{};   // 1..7

private:
    void CreateChatLine();
    bool OwnHeroShown() const;
    bool InMouseSafeZone() const;
    bool InKeySafeZone() const;
    void SetPlainAttackFields();
    void ArmPlainAttack(int32_t x, int32_t y);
    void AimSkill(int32_t slot, bool mouse);
    void MoveOrder(int32_t x, int32_t y);
    void StopOrder(int32_t x, int32_t y);
    void OpenLearning(bool mouse);
    void UseItemSlot(int32_t slot, int32_t x, int32_t y);
    void CopySkill(int32_t slot, int32_t hero, int32_t level, int32_t firstLevelId);
};

// The one war screen (null until made).
Tuvo_Warkind_19_Form*& WarkindForm();
// Makes the war screen on first use, registers it with the menu handler and shows it.
Tuvo_Warkind_19_Form& ShowWarkindForm();

}  // namespace qc
