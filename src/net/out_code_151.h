// Outgoing messages of code 151: mercenaries, the pet companion (claim, foster, care,
// commands, trade, bank, life skills), the small devil companion and one battle
// combination.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

void SendMercenaryHire(Tqo_MsgSender& s, int64_t place, std::string_view name);
void SendMercenaryRequest2(Tqo_MsgSender& s);
void SendMercenaryListRequest(Tqo_MsgSender& s);
void SendMercenaryClaim(Tqo_MsgSender& s, int64_t place);
// Mode 0: MercenaryRequest4b (151/4/2, word, text); mode 1: MercenaryListChoice (151/6, byte).
void SendMercenaryListRequest4(Tqo_MsgSender& s, int64_t mode, int64_t value, int64_t byteValue,
                               std::string_view text);
void SendMercenaryDismissChoice(Tqo_MsgSender& s, int64_t place);
void SendMercenaryListChoice(Tqo_MsgSender& s, int64_t entry);
// PetBuy: mode 1 with the kind, mode 2 alone.
void SendPetBuy(Tqo_MsgSender& s, int64_t mode, int64_t kind);
void SendPetRename(Tqo_MsgSender& s, std::string_view name);
void SendPetHire(Tqo_MsgSender& s);
void SendPetFoster(Tqo_MsgSender& s);
void SendPetCollect(Tqo_MsgSender& s, int64_t pet);
void SendPetTrain(Tqo_MsgSender& s, int64_t option);
void SendPetCommand(Tqo_MsgSender& s, int64_t commandId);
void SendPetCommand14(Tqo_MsgSender& s);
void SendPetCommand15(Tqo_MsgSender& s, int64_t commandId);
void SendPetPunish(Tqo_MsgSender& s);
void SendPetScold(Tqo_MsgSender& s);
void SendPetPointsSet(Tqo_MsgSender& s, std::string_view values);
void SendPetCure(Tqo_MsgSender& s);
// PetRest (151/20).
void SendPetRequest20(Tqo_MsgSender& s);
void SendPetTradeInvite(Tqo_MsgSender& s, int64_t characterId);
void SendPetTradeAction(Tqo_MsgSender& s, int64_t action);
void SendPetTradeItem(Tqo_MsgSender& s, int64_t kind, std::string_view item);
void SendPetTradeMoney(Tqo_MsgSender& s, int64_t amount);
void SendPetRecreation(Tqo_MsgSender& s);
void SendMercenaryDismiss(Tqo_MsgSender& s);
void SendPetLifeSkillLearn(Tqo_MsgSender& s, std::string_view skill);
// PetBankDeposit (28), PetBankWithdraw (29) with the text; PetMoneyGive (31),
// PetMoneyTake (32) with the amount.
void SendPetBank(Tqo_MsgSender& s, int64_t subCode, std::string_view text, int64_t value);
// PetLifeSkillGive (151/30) in modes 1 to 6.
void SendPetLifeSkillGive(Tqo_MsgSender& s, int64_t mode, int64_t value, std::string_view text);
void SendPetRequest33(Tqo_MsgSender& s);
void SendPetRequest34(Tqo_MsgSender& s);
void SendPetRequest35(Tqo_MsgSender& s);
// DevilTextSay (40), DevilTextSay42 (42): the caller's sub-code and text.
void SendPetSubRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view text);
// DevilRelease (41).
void SendDevilRelease(Tqo_MsgSender& s, int64_t subCode);
// DevilMove (43).
void SendDevilMove(Tqo_MsgSender& s, int64_t subCode, int64_t w1, int64_t w2, int64_t b);
// DevilSummon (44) and 46 alone; BattleComboAction (45) with text and two bytes.
void SendBattleComboAction(Tqo_MsgSender& s, int64_t subCode, std::string_view text, int64_t b1, int64_t b2);

}  // namespace qc
