#include "features/housing/land_handlers.h"

#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "engine/util/keys.h"
#include "features/housing/zil_gameboardform.h"
#include "features/housing/zil_homeattform.h"
#include "features/housing/zil_permitfrilistform.h"
#include "features/housing/zil_tradeansform.h"
#include "features/housing/zil_homehandle.h"
#include "net/msg_registry.h"
#include "net/out_code_158.h"
#include "net/out_second_set.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_run_rules.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "windows/qo_controlform.h"
#include "windows/quick_slot_fill.h"
#include "windows/safe_box_link.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr int32_t kHouseRestCursor = 15;

void LandNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// A u32 field as the game reads it: signed, and a value with the top bit set is refused.
int32_t LandAmount(PayloadReader& r) {
    const int32_t v = r.Int32();
    if (v < 0) throw RangeError("negative amount");
    return v;
}

void SetLandMoney(int32_t money) {
    if (OwnRole() != nullptr) OwnRole()->Money = static_cast<uint32_t>(money);
}

ByteString LandPlayerName(int32_t id) {
    if (PlayerManager() == nullptr) return {};
    const Tqo_Player* p = PlayerManager()->Find(id);
    return p != nullptr ? p->GetName() : ByteString();
}

// ---- nothing, and the probe ------------------------------------------------------

void IgnoreLandSubCode(ClientContext&, PayloadReader&) {}

// 97: the server checks that the client is alive; the answer is code 37 and the
// installation's four bytes, whatever follows the sub-code.
void HandleReplyProbe(ClientContext&, PayloadReader&) {
    const ByteString value = Keys().Bytes("probe_188_97_hex");
    if (value.size() != 4) throw PlainError("keys.ini: probe_188_97_hex must hold four bytes");
    if (Commute() != nullptr) Commute()->QueueMessage(ByteString(1, static_cast<char>(37)) + value);
}

// ---- land and house deals ----------------------------------------------------------

// 1: u16, byte, result, money.
void HandleLandBuyResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(3);
    const uint8_t result = r.Byte();
    const int32_t money = LandAmount(r);
    if (result == 1) {
        LandNote(c, "此空地已经被你买起来了");
        SetLandMoney(money);
    } else {
        LandNote(c, "买地失败");
    }
}

// 2: u16, byte, byte, result, money.
void HandleHouseBuildResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(4);
    const uint8_t result = r.Byte();
    const int32_t money = LandAmount(r);
    switch (result) {
        case 0:
            LandNote(c, "此空地已经被你建造房屋了");
            SetLandMoney(money);
            break;
        case 1: LandNote(c, "此空地不属于你的"); break;
        case 2: LandNote(c, "此房屋款式不能在此空地建造 请注意家的种类及家的方向"); break;
        case 3: LandNote(c, ByteString(HouseBuyFailureNotes[0])); break;
        case 4: LandNote(c, "房屋已经存在"); break;
        default: break;
    }
}

// 3: u16, result; on 0 the amounts to the player and the bank, then money.
void HandleHouseSellResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(2);
    const uint8_t result = r.Byte();
    if (result == 0) {
        const int32_t toPlayer = LandAmount(r);
        const int32_t toBank = LandAmount(r);
        const int32_t money = LandAmount(r);
        LandNote(c, "你的房屋已成功卖给系统  " + std::to_string(toPlayer) + ByteString(MoneyDestinationSuffixes[0]) +
                    std::to_string(toBank) + ByteString(MoneyDestinationSuffixes[1]));
        SetLandMoney(money);
        // The attributes window of the sold house goes; the next use makes a new one.
        CloseHouseAttributeWindow();
    } else if (result == 1) {
        LandNote(c, "你不是屋主 交易失败");
    } else if (result == 2) {
        LandNote(c, "此屋出租中...... 交易失败");
    }
}

// 11 and 35: an offer to answer; dropped while a battle runs.
void ShowTradeOffer(uint8_t kind, int32_t map, int32_t offerer, int32_t plot, int32_t price) {
    if (HomeHandle() != nullptr) {
        HomeHandle()->OfferKind = kind;
        HomeHandle()->Offer = {map, offerer, plot, price};
    }
    OpenTradeAnswer(kind, map, offerer, static_cast<uint8_t>(plot), price);
}

void HandleHouseRentOffer(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint16_t map = r.UInt16();
    const int32_t offerer = LandAmount(r);
    const int32_t price = LandAmount(r);
    if (c.Battle().InBattle()) return;
    ShowTradeOffer(0, map, offerer, 0, price);
}

void HandleLandSaleOffer(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint16_t map = r.UInt16();
    const uint8_t plot = r.Byte();
    const int32_t offerer = LandAmount(r);
    const int32_t price = LandAmount(r);
    if (c.Battle().InBattle()) return;
    ShowTradeOffer(1, map, offerer, plot, price);
}

// 12: u32 (not used), amount, result.
void HandleHouseRentAnswer(ClientContext& c, PayloadReader& r) {
    r.Byte();
    LandAmount(r);
    const int32_t amount = LandAmount(r);
    const uint8_t result = r.Byte();
    if (result == 1) {
        LandNote(c, ByteString(HouseRentResultNotes[0]));
        if (OwnRole() != nullptr) OwnRole()->Money += static_cast<uint32_t>(amount);
    } else {
        LandNote(c, ByteString(HouseRentResultNotes[1]));
    }
}

// 13: u16, reason.
void HandleHouseRentRefused(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(2);
    const uint8_t reason = r.Byte();
    if (reason >= 1 && reason <= 4) LandNote(c, ByteString(HouseRentRefusalNotes[reason - 1]));
}

// 32: u16, byte, result; on 1 money first, then the amounts to the player and the bank.
void HandleLandSellResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(3);
    const uint8_t result = r.Byte();
    if (result == 1) {
        const int32_t money = LandAmount(r);
        const int32_t toPlayer = LandAmount(r);
        const int32_t toBank = LandAmount(r);
        LandNote(c, "你的空地已成功卖给系统  " + std::to_string(toPlayer) + ByteString(MoneyDestinationSuffixes[0]) +
                    std::to_string(toBank) + ByteString(MoneyDestinationSuffixes[1]));
        SetLandMoney(money);
    } else if (result == 2) {
        LandNote(c, "你的空地卖给系统失败");
    }
}

// 36: buyer, money, result.
void HandleLandSaleAnswer(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t buyer = LandAmount(r);
    const int32_t money = LandAmount(r);
    const uint8_t result = r.Byte();
    const ByteString name = LandPlayerName(buyer);
    if (result == 1) {
        LandNote(c, name + ByteString(PlotSaleResultNotes[0]));
        SetLandMoney(money);
    } else {
        LandNote(c, name + ByteString(PlotSaleResultNotes[1]));
    }
}

// ---- permits, signs, taxes and loans -------------------------------------------------

// 4: u16, result, name (rest).
void HandlePermitResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(2);
    const uint8_t result = r.Byte();
    const ByteString name = r.Rest();
    if (result == 1) LandNote(c, "授权给" + name + "成功");
    else if (result == 2) LandNote(c, "授权给" + name + "失败(满额)");
    else if (result == 3) LandNote(c, "查无此人或此人不在线上");
}

// 5: u16, result, name (rest).
void HandlePermitCancelResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(2);
    const uint8_t result = r.Byte();
    const ByteString name = r.Rest();
    if (result == 1) LandNote(c, "取消授权给" + name + "成功");
    else if (result == 2) LandNote(c, "取消授权给" + name + "失败(此人未被授权)");
    else if (result == 3) LandNote(c, "查无此人或此人不在线上");
}

// 6: u16.
void HandlePermitsCleared(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(2);
    LandNote(c, "你已经取消授权给所有人");
}

// 7: u16, organisation flag, names (length byte and bytes) to the end, added to the
// permitted-friends window's list.
void HandlePermitList(ClientContext&, PayloadReader& r) {
    r.Byte();
    r.Skip(2);
    ReadPermittedFriends(r, true);
}

// 8: u16, result.
void HandleOrgPermitResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(2);
    const uint8_t result = r.Byte();
    if (result == 1) LandNote(c, "授权给组织成功");
    else if (result == 2) LandNote(c, "取消授权给组织成功");
}

const char* HouseSignName(uint8_t sign) {
    static const char* const kNames[] = {"门派招牌", "武器店招牌", "杂货店招牌", "防具店招牌", "木工所招牌", "食堂招牌"};
    return sign >= 1 && sign <= 6 ? kNames[sign - 1] : nullptr;
}

// 9: u16, sign, rest not used.
void HandleSignResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(2);
    const uint8_t sign = r.Byte();
    if (sign == 0) LandNote(c, "你的家目前没有放置招牌");
    else if (const char* name = HouseSignName(sign)) LandNote(c, ByteString("招牌放置成功, 目前的招牌是") + name);
}

// 15: u16, result.
void HandleDuePaymentResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(2);
    switch (r.Byte()) {
        case 0: LandNote(c, "你的房税贷已成功缴纳"); break;
        case 1: LandNote(c, "你不是屋主 交易失败"); break;
        case 2: LandNote(c, "你的金钱不足, 缴贷失败"); break;
        case 3: {
            const Tqo_SceneCtrl* s = SceneCtrl();
            const ByteString date = s != nullptr ? CalendarDateText(s->Year, s->Month, s->Day, s->DoubleHour, s->Quarter)
                                                 : CalendarDateText(0, 0, 0, 0, 0);
            LandNote(c, "今天日期: " + date + " 无法提前付款 交易失败");
            break;
        }
        case 4: LandNote(c, "房贷尚未缴完前 不用缴税"); break;
        default: break;
    }
}

// 37: u16, byte, result.
void HandleLandTaxResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(3);
    const uint8_t result = r.Byte();
    if (result <= 3) LandNote(c, ByteString(PlotTaxNotes[result]));
}

// ---- paid board and rest, the porter ------------------------------------------------

// 38 and 39: the fee question; a fee with the top bit set asks with 0.
void AskHouseFee(ClientContext& c, PayloadReader& r, const char* head, const char* tail, void (*send)(Tqo_MsgSender&)) {
    r.Byte();
    int32_t fee = r.Int32();
    if (fee < 0) fee = 0;
    c.Questions().AskOkCancel(0, ByteString(head) + std::to_string(fee) + " 两" + tail, [send](bool ok, int32_t) {
        if (ok && MsgSender() != nullptr) send(*MsgSender());
    });
}

void HandleMiniGameFeeOffer(ClientContext& c, PayloadReader& r) {
    AskHouseFee(c, r, "小游戏,需要要花银两 ", "是否要使用？", SendHouseRequest36);
}

void HandleRestFeeOffer(ClientContext& c, PayloadReader& r) {
    AskHouseFee(c, r, "休息要花银两 ", "是否要休息？", SendHouseRequest35);
}

// 40 and 41: price, result.
void HousePriceResult(ClientContext& c, PayloadReader& r, const TextArray<2>& notes) {
    r.Byte();
    const int32_t price = LandAmount(r);
    const uint8_t result = r.Byte();
    if (result == 1) LandNote(c, ByteString(notes[0]) + std::to_string(price) + " 两");
    else if (result == 2) LandNote(c, ByteString(notes[1]));
}

void HandleBoardPriceResult(ClientContext& c, PayloadReader& r) {
    HousePriceResult(c, r, ChessBoardPriceNotes);
}

void HandleBedPriceResult(ClientContext& c, PayloadReader& r) {
    HousePriceResult(c, r, BedPriceNotes);
}

// 42: result, money. The overnight rest starts as the inn's does.
void HandleHouseRestResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t result = r.Byte();
    const int32_t money = LandAmount(r);
    if (result == 1) {
        SetLandMoney(money);
        LandNote(c, "过夜休息...");
        if (MsgSender() != nullptr) SendInnRest(*MsgSender());
        if (SceneCtrl() != nullptr) SceneCtrl()->RegenTick = TickNow();
        Resting() = true;
        if (Tqo_Cursor* cursor = GameCursor()) {
            cursor->LoadScreenCursor(kHouseRestCursor, "cursor\\cur40_02.ani");
            cursor->SetCursor(kHouseRestCursor);
            cursor->SetActionMode(true);
        }
        if (ControlForm() != nullptr && ControlForm()->Visible && ControlForm()->ChatEditor != nullptr && MenuHandler() != nullptr)
            MenuHandler()->SetFocus(ControlForm()->ChatEditor);
    } else if (result == 2) {
        SetLandMoney(money);
        LandNote(c, "钱不够休息失败");
    }
}

// 43: result, money.
void HandleMiniGameFeeResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t result = r.Byte();
    const int32_t money = LandAmount(r);
    if (result == 1) {
        SetLandMoney(money);
        ShowGameBoard();
    } else if (result == 2) {
        SetLandMoney(money);
        LandNote(c, "钱不够,不能使用");
    }
}

// 44: the player owns a safe box.
void HandleSafeBoxOwned(ClientContext&, PayloadReader&) { SafeBoxLink().SetSafeBoxOwned(); }

// 45: item id.
void HandlePorterDelivery(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint16_t item = r.UInt16();
    const int32_t pieces = PorterPieces(item);
    LandNote(c, "脚夫帮你送来" + std::to_string(pieces) + "个" + ByteString(ItemRecordOfId(item).Name.Str()));
    if (pieces > 0 && OwnRole() != nullptr) OwnRole()->ChangeItemCount(item, pieces, 0);
    if (item == 28007) PutItemsIntoQuickSlots(item, 400);
}

}  // namespace

int32_t PorterPieces(uint16_t itemId) {
    switch (itemId) {
        case 28007: return 5;
        case 45001:
        case 45007:
        case 45010:
        case 45401:
        case 45403:
        case 45421:
        case 45423: return 3;
        default: return 0;
    }
}

ByteString CalendarDateText(uint16_t year, uint8_t month, uint8_t day, uint8_t doubleHour, uint8_t quarter) {
    return std::to_string(year + 1) + "年" + std::to_string(month + 1) + "月" + std::to_string(day + 1) + "日" +
           std::to_string(doubleHour + 1) + "时" + std::to_string(quarter + 1) + "刻";
}

void RegisterLandHandlers(MessageRegistry& m) {
    // Sub-codes that carry nothing for the client.
    m.Register(188, 0, 0, "LandAndServiceMessage.None", IgnoreLandSubCode);
    m.Register(188, 33, 33, "LandAndServiceMessage.None", IgnoreLandSubCode);
    m.Register(188, 69, 69, "LandAndServiceMessage.None", IgnoreLandSubCode);
    m.Register(188, 100, 255, "LandAndServiceMessage.None", IgnoreLandSubCode);
    m.Register(188, 97, 97, "LandAndServiceMessage.ReplyProbe", HandleReplyProbe);

    m.Register(188, 1, 1, "LandAndServiceMessage.LandBuyResult", HandleLandBuyResult, RecordShape{9});
    m.Register(188, 2, 2, "LandAndServiceMessage.HouseBuildResult", HandleHouseBuildResult, RecordShape{10});
    m.Register(188, 3, 3, "LandAndServiceMessage.HouseSellResult", HandleHouseSellResult, RecordShape{4});
    m.Register(188, 4, 4, "LandAndServiceMessage.HousePermitResult", HandlePermitResult, RecordShape{4});
    m.Register(188, 5, 5, "LandAndServiceMessage.HousePermitCancelResult", HandlePermitCancelResult, RecordShape{4});
    m.Register(188, 6, 6, "LandAndServiceMessage.HousePermitsCleared", HandlePermitsCleared, RecordShape{3});
    m.Register(188, 7, 7, "LandAndServiceMessage.HousePermitList", HandlePermitList, RecordShape{4});
    m.Register(188, 8, 8, "LandAndServiceMessage.HouseOrgPermitResult", HandleOrgPermitResult, RecordShape{4});
    m.Register(188, 9, 9, "LandAndServiceMessage.HouseSignResult", HandleSignResult, RecordShape{4});
    m.Register(188, 11, 11, "LandAndServiceMessage.HouseRentOffer", HandleHouseRentOffer, RecordShape{11});
    m.Register(188, 12, 12, "LandAndServiceMessage.HouseRentAnswer", HandleHouseRentAnswer, RecordShape{10});
    m.Register(188, 13, 13, "LandAndServiceMessage.HouseRentRefused", HandleHouseRentRefused, RecordShape{4});
    m.Register(188, 15, 15, "LandAndServiceMessage.HouseDuePaymentResult", HandleDuePaymentResult, RecordShape{4});
    m.Register(188, 32, 32, "LandAndServiceMessage.LandSellResult", HandleLandSellResult, RecordShape{5});
    m.Register(188, 35, 35, "LandAndServiceMessage.LandSaleOffer", HandleLandSaleOffer, RecordShape{12});
    m.Register(188, 36, 36, "LandAndServiceMessage.LandSaleAnswer", HandleLandSaleAnswer, RecordShape{10});
    m.Register(188, 37, 37, "LandAndServiceMessage.LandTaxResult", HandleLandTaxResult, RecordShape{5});
    m.Register(188, 38, 38, "LandAndServiceMessage.MiniGameFeeOffer", HandleMiniGameFeeOffer, RecordShape{5});
    m.Register(188, 39, 39, "LandAndServiceMessage.RestFeeOffer", HandleRestFeeOffer, RecordShape{5});
    m.Register(188, 40, 40, "LandAndServiceMessage.BoardPriceResult", HandleBoardPriceResult, RecordShape{6});
    m.Register(188, 41, 41, "LandAndServiceMessage.BedPriceResult", HandleBedPriceResult, RecordShape{6});
    m.Register(188, 42, 42, "LandAndServiceMessage.HouseRestResult", HandleHouseRestResult, RecordShape{6});
    m.Register(188, 43, 43, "LandAndServiceMessage.MiniGameFeeResult", HandleMiniGameFeeResult, RecordShape{6});
    m.Register(188, 44, 44, "LandAndServiceMessage.SafeBoxOwned", HandleSafeBoxOwned);
    m.Register(188, 45, 45, "LandAndServiceMessage.PorterDelivery", HandlePorterDelivery, RecordShape{3});
}

void ReadPermittedFriends(ByteReader& r, bool show) {
    const uint8_t flag = r.Byte();
    // The window holds its list until it is closed: each message adds its names after
    // those listed, and a flag of 1 sets the organisation line (no message clears it).
    Tzil_PermitFriListForm& form = EnsurePermitList();
    if (flag == 1) form.Authorised = 1;
    while (!r.AtEnd()) {
        if (PermitListHasRoom(form)) {
            AppendPermitName(form, r.ShortString());
        } else {
            // Past the most the window keeps: the name is read as above (one cut off by the
            // end ends the message) but not kept.
            const uint8_t n = r.Byte();
            r.BytesView(n);
        }
    }
    if (show) form.ShowList();
}

}  // namespace qc
