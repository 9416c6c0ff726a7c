#include "windows/list_rewards.h"

#include <algorithm>
#include <string>

#include "base/bytestring.h"
#include "base/errors.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_090_150.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_shop_link.h"
#include "windows/commands_system.h"
#include "windows/item_shared_lists.h"
#include "windows/list_exchange.h"
#include "windows/mav_form.h"
#include "world/man_extras.h"

namespace qc {

namespace {

constexpr int32_t kPrizeTagOffset = 30;
constexpr int32_t kTopUpTag = 76;
constexpr int32_t kRenameCard = 37750;  // the name change is asked as the rename card's

// The text of a line of the open (or just closed) pop-up; empty past its end.
ByteString RewardLine(int32_t line) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || line < 1 || static_cast<std::size_t>(line) > f->Lines.size()) return {};
    return f->Lines[static_cast<std::size_t>(line - 1)];
}

void AskReward(int32_t tag, const ByteString& text, void (*answer)(bool, int32_t)) {
    Context().Questions().AskOkCancel(tag, text, [answer](bool ok, int32_t t) { answer(ok, t); });
}

void QueueReward(std::initializer_list<uint8_t> bytes) {
    if (Commute() == nullptr) return;
    ByteString m;
    for (uint8_t b : bytes) m.push_back(static_cast<char>(b));
    Commute()->QueueMessage(m);
}

uint8_t RewardLineByte(int32_t line) { return static_cast<uint8_t>(line & 0xFF); }

// Whether the own character holds one of the three titles of the second title list.
bool OwnHoldsSecondTitle() {
    const int32_t own = Context().OwnCharacter().OwnId();
    return own != 0 && IsTitledPlayerB(own);
}

void WipeSecret(ByteString& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

}  // namespace

void ChoosePrize(int32_t line) {
    AskReward(line + kPrizeTagOffset, "确定选择「" + RewardLine(line) + "」", ConfirmPrize);
}

void ConfirmPrize(bool ok, int32_t tag) {
    if (!ok) return;
    const int32_t line = tag - kPrizeTagOffset;
    // A title holder picks the extra prize first; both choices go out together then.
    if (OwnHoldsSecondTitle()) return ListBuilder().BuildListPopup(4, std::to_string(line));
    QueueReward({49, 50, RewardLineByte(line)});
}

void ChooseBonusPrize(int32_t line) {
    AskReward(line + kPrizeTagOffset, "确定选择「" + RewardLine(line) + "」", ConfirmBonusPrize);
}

void ConfirmBonusPrize(bool ok, int32_t tag) {
    if (!ok) return;
    const int32_t first = Mav_Form() != nullptr ? Mav_Form()->PurposeValue : 0;
    QueueReward({49, 50, RewardLineByte(first)});
    QueueReward({49, 52, RewardLineByte(tag - kPrizeTagOffset)});
}

void ChooseTitlePrize(int32_t line) {
    AskReward(line + kPrizeTagOffset, "确定选择「" + RewardLine(line) + "」", ConfirmTitlePrize);
}

void ConfirmTitlePrize(bool ok, int32_t tag) {
    if (!ok) return;
    QueueReward({49, 50, 1});
    QueueReward({49, 52, RewardLineByte(tag - kPrizeTagOffset)});
}

void ChooseWeaponKind(int32_t line) {
    static const auto kKinds = TextPointers(WeaponCraftMenu);
    if (line < 1 || line > 6) return;
    AskReward(line, ByteString("确定选择") + kKinds[line - 1] + "_", ConfirmWeaponKind);
}

void ConfirmWeaponKind(bool ok, int32_t tag) {
    if (!ok || tag < 1 || tag > 6) return;
    QueueReward({49, 53, RewardLineByte(tag)});
}

// The pet merchant's call scroll: the tag carries the line; the scroll's place is taken
// into the answer, as the pop-up may be refilled while the question is up.
void ChooseQTreasureService(int32_t line) {
    const TMav_Form* f = Mav_Form();
    const ByteString text = RewardLine(line);
    if (f == nullptr || text.size() < 3 || line > 6) return;
    const int32_t scrollPlace = f->PurposeValue;
    // The line is a full-width number and "." in front of the service's name.
    Context().Questions().AskOkCancel(line + kPrizeTagOffset, "确定选择「" + text.substr(3) + "」",
                                      [line, scrollPlace](bool ok, int32_t) {
                                          if (ok) RunQTreasureService(line, scrollPlace);
                                      });
}

void ConfirmQTreasureService(bool ok, int32_t tag) {
    if (ok && Mav_Form() != nullptr) RunQTreasureService(tag - kPrizeTagOffset, Mav_Form()->PurposeValue);
}

void RunQTreasureService(int32_t line, int32_t scrollPlace) {
    if (line < 1 || line > 6) return;
    using S = PetMerchantService;
    if (line == 5) {
        Context().OwnCharacter().UseItemAt(3, scrollPlace, 0);
        SceneNpcShop().OpenShopForScroll(145);  // the pet supplies' shop
        return;
    }
    static constexpr S kServices[] = {S::Buy, S::Cure, S::Foster, S::TakeBack, S::Rest, S::Rest};
    const S service = kServices[line - 1];
    const ByteString refusal = PetMerchantRefusal(service);
    if (!refusal.empty()) return Context().MessageLog().AddNote(refusal, 0);
    Context().OwnCharacter().UseItemAt(3, scrollPlace, 0);
    RunPetMerchantService(service);
}

void ChooseRenameKind(int32_t line) {
    ClientContext& c = Context();
    if (line == 1) {
        c.Windows().PromptText("请输入新的外号",
                               [&c](bool ok, const ByteString& text) { NicknameAnswer(c, ok, text); });
    } else if (line == 2) {
        if (Commute() != nullptr && Commute()->CrossServerLink != 0) return;
        c.Windows().PromptText("确定选择「更改名称」(确认后,将扣除游戏点数100点)", [](bool ok, const ByteString& name) {
            ConfirmNewName(ok, name, kRenameCard);
        });
    }
}

void ChooseTopUpKind(int32_t) { AskReward(kTopUpTag, "确定选择「储值点数」", ConfirmTopUpKind); }

void ConfirmTopUpKind(bool ok, int32_t) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    if (f->TextList.size() < 2) f->TextList.resize(2);
    ByteString& number = f->TextList[0];
    ByteString& password = f->TextList[1];
    if (ok) {
        SendPrepaidCardRecharge(Required(MsgSender()), number, password, 0);
    }
    // The card's secrets stay no longer than the answer needs them.
    WipeSecret(number);
    WipeSecret(password);
}

}  // namespace qc
