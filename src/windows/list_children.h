// The children's choices in the shared list pop-up: the midwife's services, the nursery,
// fetching a child, the guardian, where the child's resources go, the child's work and
// battle assistance. Each checks the own character and the own child first, tells the
// player why not in the message log, and sends a child request (code 164).
#pragma once

#include <cstdint>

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

// The money a delivery costs.
inline constexpr uint32_t kDeliveryFee = 500000;

}  // namespace qc
