// The target modes of the command panel and of the items that put the cursor into one:
// the handlers that the cursor calls on the next left click on the game surface (they
// read the map point under the mouse and the clicked character), the cursor actions of
// the snowman and sand-castle cursors, and the answers of the text prompts that lead into
// a target mode or follow from one. A refusal is one note of kind 0 and nothing is sent.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class CursorActions;

// The world object kinds the placing modes test.
enum WorldObjectKind : int32_t {
    kCampfireObject = 1,
    kPumpkinObject = 2,
    kSnowmanObject = 4,
    kPeaceTreeObject = 5,
    kSandCastleObject = 6,
};

// Pick handlers (armed with Tqo_Cursor::BeginPick).
void CatchSectEnemyClick();
void PalmSkillClickA();
void PalmSkillClickB();
void GoToSeaClick();
void CampfireClick();
void BarbecueClick();
void PumpkinClick();
void PeaceTreeClick();
// The actions of cursors 59 and 102.
void PlaceSnowman();
void PlaceSandCastle();

// Prompt answers.
void FireworkTextAnswer(bool confirmed, const ByteString& text);
void WishTextAnswer(bool confirmed, const ByteString& text);
void PursueNameAnswer(bool confirmed, const ByteString& text);

// The map point under the mouse (camera + mouse).
void ClickPoint(int32_t& x, int32_t& y);
// The longest wish in bytes, as the prompt's editor takes it.
constexpr int32_t kWishCharacters = 32;
// `text` cut to at most `bytes` bytes, a GBK pair never split.
ByteString CutToBytes(const ByteString& text, size_t bytes);

// Registers the cursor actions of the placing cursors (54, 59, 102).
void RegisterTargetPickCursorActions(CursorActions& actions);

}  // namespace qc
