// Tzv_PetForm: the pet status window. It shows the active pet (its animated sprite, name
// and eleven attribute lines, read from the own character every frame) and a scrolling
// grid of the pet feed in bag 3. A right press on a feed cell feeds the pet; the buttons
// scold, punish, abandon or rename it, open its other windows or send it out. Every
// action is a request to the server (code 151), whose answers change the own character.
//
// A single instance (Zv_PetForm), created on first use and kept; the skills and send-out
// buttons drop it (unregistered, hidden, the global cleared), so the next opening builds
// a new one.
#pragma once

#include <array>
#include <cstdint>

#include "features/pets/zv_petitemimage.h"
#include "ui/qo_form.h"
#include "world/qo_role.h"

namespace qc {

class Tqo_Button;
class Tqo_ScrollButton;

class Tzv_PetForm : public Tqo_Form, public PetCellOwner {
public:
    static constexpr int32_t kFeedCapacity = 350;
    static constexpr int32_t kFeedColumns = 4;
    static constexpr int32_t kFeedThumbTop = 250, kFeedThumbBottom = 308;
    static constexpr int32_t kPageThumbLeft = 293, kPageThumbRight = 448;

    struct FeedEntry {
        uint16_t itemId = 0;
        uint16_t variant = 0;
        uint8_t itemByte = 0;
        int32_t value = 0;
    };

    Tzv_PetForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Reads the pet, rebuilds the feed list, takes the focus and the modal state; notes a
    // bad mood.
    void Open();
    void Close();
    // Copies the active pet's values while the own avatar has a pet follower.
    void ReadPetData();
    void RefreshFeedList();
    // The feed rule for the feed list entry at `index`.
    void FeedItem(int32_t index);

    // The buttons.
    void Scold();
    void Punish();
    void Abandon();
    void Rename();
    // The rename prompt's answer: the word filter, then the empty and length checks.
    void NameAnswered(bool ok, const ByteString& text);
    void OpenSkills();
    void OpenGrowthPoints();
    void OpenBackpack();
    void SendOut();
    void ScrollFeed(int32_t step);
    void FeedThumbMoved();
    void FeedThumbReleased();
    void PageBack();
    void PageForward();
    void PageThumbMoved();
    void PageThumbReleased();

    // PetCellOwner (the twelve feed cells, kind 1).
    PetCellEntry CellEntry(const Tzv_PetItemImage& cell) override;
    void CellRightPressed(const Tzv_PetItemImage& cell, int32_t index) override;
    int32_t TopRow(const Tzv_PetItemImage&) override { return FeedTopRow; }

    int32_t SpriteNumber = 0;
    TRolePet Pet;               // the copies of the active pet's values
    uint8_t Direction = 5;
    uint8_t Frame = 0;
    uint32_t LastFrameTime = 0;
    uint16_t FramePeriod = 150;
    uint8_t Page = 1, PageCount = 1;
    int32_t FeedTopRow = 0;
    int32_t FeedRowCount = 0;
    uint8_t VisibleRows = 3;
    int32_t FeedCount = 0;
    std::array<FeedEntry, kFeedCapacity> Feed{};
    std::array<Tzv_PetItemImage*, 12> Cells{};
    Tqo_ScrollButton* FeedThumb = nullptr;
    Tqo_ScrollButton* PageThumb = nullptr;

private:
    void AskName(const ByteString& caption);
    void PlaceFeedThumb();
    void PlacePageThumb();
    void DrawSprite();
    void DrawAttributes();
};

// The window while it exists (null before the first opening and after it was dropped).
Tzv_PetForm*& Zv_PetForm();

// The pet command's action: creates and registers the window when missing, sends the
// status request (151/25) and opens the window.
void OpenPetStatusWindow();
// Unregisters the window, queues it for hiding and clears the global.
void DropPetForm();

}  // namespace qc
