// Small pictures that decorate battles: the light of a combined move, which plays its
// frames at the point the move animation sets, and the status pop-up over a fighter (a
// picture and the name of the special skill or inner-force art that took effect), which
// plays 17 frames and then clears the fighter's status.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/stopwatch.h"

namespace qc {

class Tqo_Mem8bit;
class Tqo_MrgFile;
class Tqo_PlainPic;

// One 8-bit picture found by name in the move-picture archives (the first archive of the
// list that holds it), with a source rectangle; no picture when none does.
class TMyImage1 {
public:
    TMyImage1(const ByteString& name, const std::array<Tqo_MrgFile*, 9>& archives);
    ~TMyImage1();
    TRect Rect{};
    std::unique_ptr<Tqo_Mem8bit> Picture;
};

class TUVO_CooperateLight {
public:
    TUVO_CooperateLight();
    ~TUVO_CooperateLight();
    // Type 0 plays once (17 frames of 180), 1 once (8 frames of 80), 2 loops (17 of 180);
    // `archive` holds its picture ("pic\KongFu6.mrg" for 0 and 2, "pic\KongFu7.mrg" for 1).
    void Start(uint8_t type, Tqo_MrgFile* archive);
    // Loads the picture of `type` without playing it.
    void LoadPicture(uint8_t type, Tqo_MrgFile* archive);
    // One frame at the light's position; false once it has played out (the owner frees it).
    bool Draw(Tqo_PlainPic& screen);
    static ByteString PictureName(uint8_t type);

    bool Active = false;
    int32_t X = 0, Y = 0;
    uint8_t Type = 0;
    uint8_t Frame = 0;
    TRect Rect{};

private:
    std::unique_ptr<Tqo_Mem8bit> picture_;
    TvyTime timer_;
};

// The status bytes of one fighter that a pop-up reads and clears: the special-skill states
// A and B and the inner-force state C.
struct PureShowStatus {
    int32_t FighterId = 0;
    uint8_t* A = nullptr;
    uint8_t* B = nullptr;
    uint8_t* C = nullptr;
};

class TUVO_PureShow {
public:
    explicit TUVO_PureShow(const std::array<Tqo_MrgFile*, 9>& archives);
    ~TUVO_PureShow();
    // Mode 2 the special-skill pop-up, mode 3 the inner-force pop-up, over the fighter at
    // (x, y); every frame for every fighter.
    void DrawStatus(int32_t mode, int32_t x, int32_t y, const PureShowStatus& fighter, Tqo_PlainPic* screen);
    // The special-skill name of status A or B, and the inner-force art of status C; empty
    // for a status without one.
    static ByteString GetStatusText(uint8_t status);
    static ByteString GetInnerStatusText(uint8_t status);
    // The text a pop-up of `mode` shows: mode 2 that of status A, or of B when A has none;
    // mode 3 that of status C.
    static ByteString PopupText(int32_t mode, uint8_t a, uint8_t b, uint8_t c);
    bool IsRegistered(int32_t fighterId) const;
    void Register(int32_t fighterId);
    void AdvanceFrame(int32_t entry);

    static constexpr int32_t kEntries = 500;
    struct Entry {
        int32_t FighterId = 0;
        int32_t Counter = 0;
    };
    std::array<Entry, kEntries> Table{};

private:
    int32_t Find(int32_t fighterId) const;
    TMyImage1 image_;
    TvyTime timer_;
};

}  // namespace qc
