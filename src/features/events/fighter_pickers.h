// The two fighter pickers: the sect war's hire of a famous fighter, paid with sect-battle
// money (Tuvo_FamousSelNpc), and the role-play duel's choice of the character to play
// (TEminentFight_SelectNpc). Both show pages of nine names, the selected fighter's
// sprite and values, and confirm with OK.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

struct FighterHireEntry {
    std::string_view name, move, rangeA, rangeB;
    int32_t hp = 0;
    uint8_t price = 0;
    uint16_t sprite = 0;
    int32_t npcNumber = 0;
};
const std::array<FighterHireEntry, 20>& FighterHireTable();

struct DuelCharacterEntry {
    std::string_view name;
    uint16_t sprite = 0;
    std::string_view move;
    uint16_t artId = 0;
    uint16_t spare = 0;
    uint8_t type = 0, speed = 0;
    int32_t hp = 0, second = 0;
    uint8_t range = 0;
};
const std::array<DuelCharacterEntry, 23>& DuelCharacterTable();
// The character types 1-6 ("攻击型" ...); empty for others.
std::string_view CharacterTypeName(uint8_t type);

// What both pickers share: the pages, the selection, the sprite's animation, the arrows.
class FighterPicker : public Tqo_Form {
public:
    FighterPicker();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The entry shown in row r (1-9) of the current page, 0 for an empty row.
    int32_t EntryInRow(int32_t row) const;
    // The row whose name rectangle holds the screen point, 0 for none.
    int32_t RowAt(int32_t x, int32_t y) const;

    uint8_t Page = 1;
    uint8_t Selection = 1;
    int32_t AnimationFrame = 0;
    uint32_t AnimationTick = 0;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;

protected:
    void ShowPicker();
    virtual int32_t EntryCount() const = 0;
    virtual bool SinglePage() const { return false; }
    virtual int32_t FirstEntry() const { return 1; }
    // Whether clicks pick (the duel answers them only in its two modes).
    virtual bool TakesClicks() const { return true; }
    virtual std::string_view NameOf(int32_t entry) const = 0;
    virtual ByteString SecondColumn(int32_t entry) const = 0;
    virtual void DrawTitle() = 0;
    virtual void DrawValues(int32_t entry) = 0;
    virtual uint16_t SpriteOf(int32_t entry) const = 0;
    virtual std::string_view MoveOf(int32_t entry) const = 0;
    virtual void Confirm() = 0;
    virtual void Close() = 0;
    void ReleaseModal();

private:
    int32_t background_ = -1, previousArrow_ = -1, nextArrow_ = -1;
};

class Tuvo_FamousSelNpc final : public FighterPicker {
public:
    void ShowModal() { ShowPicker(); }
    void Hire() { Confirm(); }
    void Close() override;

protected:
    int32_t EntryCount() const override { return 20; }
    std::string_view NameOf(int32_t entry) const override;
    ByteString SecondColumn(int32_t entry) const override;
    void DrawTitle() override;
    void DrawValues(int32_t entry) override;
    uint16_t SpriteOf(int32_t entry) const override;
    std::string_view MoveOf(int32_t entry) const override;
    void Confirm() override;
};

class TEminentFight_SelectNpc final : public FighterPicker {
public:
    void ShowModal(uint8_t side, uint8_t mode);
    void Confirm() override;
    void Close() override;

    uint8_t Side = 1;
    uint8_t Mode = 0;

protected:
    int32_t EntryCount() const override { return Mode == 1 ? 2 : 21; }
    bool SinglePage() const override { return Mode == 1; }
    int32_t FirstEntry() const override { return Mode == 1 ? 22 : 1; }
    bool TakesClicks() const override { return Mode <= 1; }
    std::string_view NameOf(int32_t entry) const override;
    ByteString SecondColumn(int32_t entry) const override;
    void DrawTitle() override;
    void DrawValues(int32_t entry) override;
    uint16_t SpriteOf(int32_t entry) const override;
    std::string_view MoveOf(int32_t entry) const override;
};

Tuvo_FamousSelNpc*& FamousFighterPicker();
TEminentFight_SelectNpc*& DuelCharacterPicker();
// The NPC services' openings: made and registered when missing, then shown.
void OpenFamousFighterPicker();
// `selection` 0 keeps the window's own.
void OpenDuelCharacterPicker(uint8_t side, uint8_t mode, uint8_t selection);

}  // namespace qc
