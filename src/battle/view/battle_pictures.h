// The battle screen's named pictures (TMyImage: one sheet cut into a grid of frames),
// the set of them the battle-mode controller holds while the display surfaces exist,
// the loading of the battle random table, and three small colour and text rules of the
// battle drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

class Tqo_MrgFile;
class TJq_Fight;

// The archives a picture is looked up in, in search order; an empty slot is an archive
// that is not open and is skipped.
inline constexpr int32_t kPictureSearchArchives = 13;
using PictureSearchList = std::array<Tqo_MrgFile*, kPictureSearchArchives>;
// Index of "pic\ScenePic.mrg" in the search list (its entry 0 is the stand-by picture).
inline constexpr int32_t kScenePicSearchSlot = 2;
// The archive names of the search list, in order.
const std::array<const char*, kPictureSearchArchives>& PictureSearchNames();

class TMyImage {
public:
    // Looks `name` up in the archives of `search` (first that holds it wins); without
    // one, entry 0 of "pic\ScenePic.mrg" when that archive is open, else no picture. A
    // damaged entry leaves no picture (logged). PictureIndex comes from the menu-picture
    // database when there is one.
    TMyImage(std::string_view name, const PictureSearchList& search);
    ~TMyImage();
    TMyImage(const TMyImage&) = delete;
    TMyImage& operator=(const TMyImage&) = delete;

    // Stores the six grid values; draws nothing and leaves FrameRect unchanged.
    void SetFrame(int32_t row, int32_t column, int32_t originX, int32_t originY, int32_t cellWidth,
                  int32_t cellHeight);
    // FrameRect := the rectangle of the current grid values (integer overflow raises).
    void ComputeFrameRect();
    // One frame into `target` at (x, y) with effect 0..255 (tints, additive; 10 and 12 and
    // above draw nothing). `fightKind` 28 with column 9 returns at once.
    void DrawFrame(Tqo_PlainPic& target, uint8_t fightKind, int32_t row, int32_t column, int32_t originX,
                   int32_t originY, int32_t cellWidth, int32_t cellHeight, int32_t x, int32_t y, uint8_t keyed,
                   uint8_t effect);
    // Alpha 0..65535 (larger raises a range error); 256 and above draw opaque.
    void DrawFrameAlpha(Tqo_PlainPic& target, int32_t row, int32_t column, int32_t originX, int32_t originY,
                        int32_t cellWidth, int32_t cellHeight, int32_t x, int32_t y, int32_t alpha);
    void DrawFrameAdditive(Tqo_PlainPic& target, int32_t row, int32_t column, int32_t originX, int32_t originY,
                           int32_t cellWidth, int32_t cellHeight, int32_t x, int32_t y);

    bool HasPicture() const { return Picture != nullptr; }

    TRect FrameRect{};
    std::unique_ptr<Tqo_Mem8bit> Picture;
    int32_t PictureIndex = -1;
    uint16_t FrameCounter = 0;
    int32_t FrameOriginX = 0;
    int32_t FrameOriginY = 0;
    int32_t FrameColumn = 0;
    int32_t FrameRow = 0;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    ByteString Name;
};

// The pictures the battle-mode controller holds: every key by field, the 24 status
// pictures, and the nine creature pictures of sea-creature battles.
struct BattlePictures {
    std::unique_ptr<TMyImage> Chip2, Table2, Bone, Obj0, Overlay092, Overlay048, Overlay110, TalkWin2, T010,
        Arrow1, ABone, B10200, B11200, Table4, Mark217, Chip2g, Table5a, Table6a, Tiger, Bk916, Beast1, Bar1,
        Break3, Table7, Mark003, Table8, Table9, LifeBtn1, Life05, Life06, Life07, Table10, KBut28, Cwugon29,
        Status9, T00920, T00921, T00922, Table30s;
    std::array<std::unique_ptr<TMyImage>, 24> StatusPictures;
    std::unique_ptr<TMyImage> Dinosaur, Taco, Taco1, Taco2, Taco3, Lizard, Wood, Smoke, Fire;

    // The sheet held as TJq.BattlePicture and as TJq.GaugePicture.
    TMyImage* BattlePicture() const { return Chip2.get(); }
    TMyImage* GaugePicture() const { return Bar1.get(); }
    // How many pictures of the set exist now (tests).
    int32_t Count() const;
};

// The ten battle archives, in opening order.
const std::array<const char*, 10>& BattleArchiveNames();

// Opens the ten battle archives and the program's general picture archives that the
// search order names, creates every picture of the set in its order, then closes them.
// A missing archive is skipped; a damaged one is logged and skipped.
void LoadBattlePictureSet(BattlePictures& set);
// Opens "FightPic\FightM.mrg" and creates each creature picture whose field is empty.
void LoadCreaturePictureSet(BattlePictures& set);
// Frees every picture and empties every field (so no stale reference is left).
void FreeBattlePictureSet(BattlePictures& set);

// Reads "FightDat\RandomTab.Dat" into `table` (65,536 bytes, zero before the first
// load) as whole rows of 256 bytes: a missing file changes nothing, a shorter file replaces
// only the rows it holds, a longer one only the table's 256 rows; a file that cannot be
// read shows "RandomTab.Dat Error" and changes nothing. True when the file was read.
bool LoadRandomTableFile(std::vector<uint8_t>& table);
// The same on bytes already read (fuzzing, tests); always true.
bool AcceptRandomTableBytes(std::string_view bytes, std::vector<uint8_t>& table);

// "True" for a non-zero byte, "False" for zero.
ByteString BoolToText(uint8_t value);
// The colour that cycles with the battle's animation step count (red, white, yellow,
// white; black for a negative remainder).
uint16_t BlinkColor(int32_t animStepCount);
uint16_t BlinkColor(const TJq_Fight& f);
// The colour of a camp: 0 cyan, 1 yellow, 2 orange, 3 and above blue (cyan for the
// local fighter's camp); in fight kind 5 camp 2 blinks red and orange.
uint16_t CampColor(const TJq_Fight& f, uint8_t camp);

}  // namespace qc
