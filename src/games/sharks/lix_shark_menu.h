// The pet shark: TLix_SharkMenu shows the own shark's values and the shark items carried
// in bag 3, and offers training, feeding, the catch game, points, renaming and abandoning;
// TLix_SharkPoint moves the four attributes with plus and minus in three modes (free
// points, the cross pill, the reset pill). The server decides; both send requests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "games/lix_unit.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

// Offsets of the 74-byte pet shark record.
namespace pet_shark {
constexpr std::size_t kName = 0, kId = 17, kStrength = 21, kSpeed = 22, kStamina = 23, kBurst = 24, kSatiety = 25,
                      kColour = 26, kTraining = 27, kPoints = 29, kResetPills = 30, kCrossPills = 31,
                      kTrainingTired = 32, kGameTired = 33;
}  // namespace pet_shark

struct TLix_SharkItem {
    uint16_t Id = 0;
    int16_t Variant = 0;
    uint8_t ItemByte = 0;
    uint16_t Price = 0;
    uint8_t State = 0;  // 23 while its use is pending
    int32_t BagIndex = 0;
};

class TLix_SharkMenu : public Tqo_Form {
public:
    static constexpr uint16_t kResetPill = 54102, kCrossPill = 54106;
    static constexpr std::size_t kMaxItems = 100;

    TLix_SharkMenu();
    ~TLix_SharkMenu() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open();
    void Close();
    void RefreshAttributes();
    // Sub-codes 38 (item result), 39 and 40 (stored values) while shown.
    void HandleMessage(uint8_t subCode, const ByteString& payload);
    void CollectItems();
    void RefreshItemImages();
    void ItemClicked(int32_t tag);
    void StartTraining();
    void AskFeed();
    void FeedConfirmed(bool ok);
    void StartSharkGame();
    void OpenPoints();
    void AskRename();
    void RenameEntered(bool ok, const ByteString& text);
    void AskAbandon();
    void AbandonConfirmed(bool ok);
    // The point window closed without sending: the selected item is no longer pending.
    void ReleaseSelectedItem();

    Tqo_Button* CloseButton = nullptr;
    std::array<Tqo_Button*, 6> Actions{};
    std::array<TLix_ItemImage*, 12> Images{};
    std::vector<TLix_SharkItem> Items;
    std::array<ByteString, 7> Values{};
    std::unique_ptr<TLix_Ani> Feeding;
    int32_t FeedingBackdrop = -1;
    int32_t SharkPicture = -1;
    std::unique_ptr<TLix_Scroll> Scroll;
    int32_t SelectedItem = -1;

private:
    void SetPending(int32_t record, uint8_t state);
    int32_t background_ = -1;
};

class TLix_SharkPoint : public Tqo_Form {
public:
    TLix_SharkPoint();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open(uint8_t mode, uint8_t allowance, const ByteString& reference);
    void GivePoint(int32_t i);
    void TakePoint(int32_t i);
    bool WithinPillAllowance() const;
    void Confirm();
    void Close();

    int32_t Pool = 0;
    std::array<uint8_t, 5> Start{}, New{};  // strength, speed, stamina, burst, free points
    std::array<TLix_AddButton*, 8> Buttons{};
    uint8_t Mode = 0, Allowance = 0;
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    ByteString Title;
    int32_t TitleX = 0, TitleY = 0, TitleWidth = 0;
    ByteString Reference;
    uint8_t Sent = 0;

private:
    int32_t background_ = -1;
};

TLix_SharkMenu*& Lix_SharkMenu();
TLix_SharkPoint*& Lix_SharkPoint();
// Created and registered on first use.
TLix_SharkMenu& SharkMenu();
TLix_SharkPoint& SharkPoint();

}  // namespace qc
