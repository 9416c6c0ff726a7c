// The children's choices in the shared list pop-up: the midwife's services, the nursery,
// fetching a child, the guardian, where the child's resources go, the child's work and
// battle assistance. Each checks the own character and the own child first, tells the
// player why not in the message log, and sends a child request (code 164).
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// "产婆功能": 接生, 育婴中心, 取消怀孕状态, 查询预产期, 小孩送给系统.
void ChooseMidwifeService(int32_t line);
void ConfirmCancelPregnancy(bool ok);
void ConfirmGiveChildAway(bool ok);
// "育婴中心": visit, fetch, leave the child.
void ChooseNurseryAction(int32_t line);
// "接回小孩": TextList "1" marks a child already fetched; ValueList1 holds the numbers.
void FetchChild(int32_t line);
void ChooseGuardian(int32_t line);
void ChooseResourceDestination(int32_t line);
// "选择技能": lines 1-4 arm the child's work pick (ignored while the child works), line 5
// stops the work.
void ChooseChildWork(int32_t line);
void ChooseBattleAssist(int32_t line);
void SetInnerForceThreshold(bool ok, int32_t value);

// The child's shopping list (class 255, sub-code 111): a line is the item name in 20
// characters and the quantity to buy right-aligned in the 10 after it. A click asks for the
// line's quantity, which the child's carrying cap bounds with the weight and the count of
// all lines and of what the child carries (PurposeValue, PurposeValue2); OK sends the
// lines to buy with the child's route, Cancel sets every quantity back to 0.
ByteString ErrandLine(const ByteString& name, int32_t quantity);
void AskPurchaseQuantity(int32_t line);
void SetPurchaseQuantity(bool ok, int32_t quantity);
void SendPurchaseList();
void ClearPurchaseQuantities();

// The money a delivery costs.
inline constexpr uint32_t kDeliveryFee = 500000;

}  // namespace qc
