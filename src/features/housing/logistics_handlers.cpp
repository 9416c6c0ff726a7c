#include "features/housing/logistics_handlers.h"

#include <string>
#include <vector>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/services/text_prompt_service.h"
#include "engine/tables/item_table.h"
#include "net/msg_registry.h"
#include "ui/widget_world.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "windows/mav_form.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "engine/texts/game_texts.h"

namespace qc {

LogisticsTables& Logistics() { return Instance<LogisticsTables>(); }

ByteString LogisticsLine(const ByteString& name, uint16_t count) {
    ByteString line = name;
    if (line.size() < 24) line.append(24 - line.size(), ' ');
    return line + "x " + std::to_string(count);
}

namespace {

void LogisticsNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

TMav_Form& LogisticsPopup() {
    if (Mav_Form() == nullptr) throw PlainError("memory not load");
    return *Mav_Form();
}

// The hovered line's item (its tag) shows its tooltip as a new item (the condition byte of
// its item record), once a line: this runs every frame while the mouse rests on the line.
void LogisticsItemTip(int32_t index) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || index < 0 || static_cast<size_t>(index) >= f->LineObjects.size()) return;
    if (ItemInfoForm() != nullptr && ItemInfoForm()->Visible && index == f->HoverLine) return;
    const auto id = static_cast<uint16_t>(f->LineObjects[static_cast<size_t>(index)]);
    ShowItemInfo(id, 0, ItemRecordOfId(id).MaxUses, f->Left - 100, f->Top, -1);
}

// The pop-up set up for one of the three item lists.
TMav_Form& LogisticsItemPopup(const char* title) {
    TMav_Form& f = LogisticsPopup();
    f.SetBounds(280, 85, 382, 324);
    f.BackPicture = "get003";
    f.Title = title;
    f.TitleColor = 1397;
    f.LargeTitle = true;
    f.TitleY = 18;
    f.LineColor = 65535;
    f.LineX = 45;
    f.OnHover = LogisticsItemTip;
    return f;
}

// u16 count, then that many 6-byte records (item, a word not used, count) into `table`.
template <size_t N>
int32_t ReadLogisticsItems(PayloadReader& r, std::array<LogisticsItem, N>& table) {
    const uint16_t count = r.UInt16();
    for (uint16_t i = 0; i < count; ++i) {
        if (i >= N) throw RangeError("logistics list longer than its table");
        LogisticsItem& item = table[i];
        item.ItemId = r.UInt16();
        item.Word = r.UInt16();
        item.Count = r.UInt16();
        item.Name = ByteString(ItemRecordOfId(item.ItemId).Name.Str());
    }
    return count;
}

template <size_t N>
void AddLogisticsLines(TMav_Form& f, const std::array<LogisticsItem, N>& table, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const LogisticsItem& item = table[static_cast<size_t>(i)];
        f.AddListLineWithObject(LogisticsLine(item.Name, item.Count), item.ItemId);
    }
}

// After a successful deposit or withdrawal the chosen line holds fewer pieces; only its
// line of the pop-up is rebuilt.
template <size_t N>
void LowerChosenLine(std::array<LogisticsItem, N>& table) {
    LogisticsTables& t = Logistics();
    if (t.ChosenLine < 1 || static_cast<size_t>(t.ChosenLine) > N) throw RangeError("logistics chosen line");
    LogisticsItem& item = table[static_cast<size_t>(t.ChosenLine - 1)];
    item.Count = item.Count > t.TypedCount ? static_cast<uint16_t>(item.Count - t.TypedCount) : 0;
    TMav_Form& f = LogisticsPopup();
    if (static_cast<size_t>(t.ChosenLine) > f.Lines.size()) throw RangeError("logistics chosen line");
    f.Lines[static_cast<size_t>(t.ChosenLine - 1)] = LogisticsLine(item.Name, item.Count);
}

// Back to the list after a prompt or question: the pop-up modal again, with its highlight.
void ResumeLogisticsList() {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, f);
    f->HoverHighlight = true;
}

// The chosen line's entry of a list, or null outside the listed part.
template <size_t N>
LogisticsItem* ChosenEntry(std::array<LogisticsItem, N>& table, int32_t line) {
    if (line < 1 || static_cast<size_t>(line) > N || table[static_cast<size_t>(line - 1)].ItemId == 0) return nullptr;
    return &table[static_cast<size_t>(line - 1)];
}

// The typed count for the chosen line: 0 or -1 (nothing typed) and Cancel go back to the
// list; more than the line holds says so; otherwise the count is kept and the store asked.
template <size_t N>
void LogisticsCountEntered(std::array<LogisticsItem, N>& table, bool withdrawal, bool ok, int32_t count) {
    LogisticsTables& t = Logistics();
    const LogisticsItem* item = ChosenEntry(table, t.ChosenLine);
    if (!ok || count == 0 || count == -1 || item == nullptr) return ResumeLogisticsList();
    if (count < 0 || count > item->Count) {
        Context().MessageLog().AddNote("您没有那么多 " + item->Name + " 请重新输入", 0);
        return ResumeLogisticsList();
    }
    t.TypedCount = static_cast<uint16_t>(count);
    ByteWriter pending;
    if (withdrawal) pending.UInt32(static_cast<uint32_t>(t.WithdrawalPlayer));
    pending.UInt16(item->ItemId);
    pending.UInt16(item->Word);
    pending.UInt16(static_cast<uint16_t>(count));
    Context().Questions().AskOkCancel(0, item->Name + "请问您愿意储存吗",
                                      [bytes = pending.Take(), withdrawal](bool yes, int32_t) {
                                          ResumeLogisticsList();
                                          if (!yes) return;
                                          const Tqo_Role* role = OwnRole();
                                          if (role == nullptr || role->Money <= 9999)
                                              return Context().MessageLog().AddNote("金钱不够 交易失败", 0);
                                          if (MsgSender() == nullptr) return;
                                          if (withdrawal)
                                              SendExpressTradeText(*MsgSender(), bytes);
                                          else
                                              SendExpressTrade(*MsgSender(), bytes);
                                      });
}

void PromptLogisticsCount(const ByteString& caption, int32_t line, void (*answer)(bool, int32_t)) {
    Logistics().ChosenLine = line;
    if (Mav_Form() != nullptr) Mav_Form()->HoverHighlight = false;
    Required(TextInputForm()).PromptNumber(caption, 0, answer);
}

// The right click on an item line asks for the count (the purposes of the list pop-up).
void AskLogisticsDepositCount(int32_t line) {
    const LogisticsItem* item = ChosenEntry(Logistics().Deposit, line);
    if (item == nullptr) return;
    const uint8_t cls = ItemRecordOfId(item->ItemId).TradeClass;
    if (cls == 9 || cls == 12) return Context().MessageLog().AddNote("此物品不能放入物流中心", 0);
    PromptLogisticsCount("您将存入" + item->Name + "  请输入数量 1.." + std::to_string(item->Count), line,
                         [](bool ok, int32_t n) { LogisticsCountEntered(Logistics().Deposit, false, ok, n); });
}

void AskLogisticsTakeCount(int32_t line) {
    const LogisticsItem* item = ChosenEntry(Logistics().Withdrawal, line);
    if (item == nullptr) return;
    PromptLogisticsCount("您将提领" + item->Name + "  请输入数量 1.." + std::to_string(item->Count), line,
                         [](bool ok, int32_t n) { LogisticsCountEntered(Logistics().Withdrawal, true, ok, n); });
}

// The authoriser's two actions: take from that player's centre, or remove the authoriser.
void ChooseAuthoriserAction(int32_t line) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || MsgSender() == nullptr) return;
    const int32_t n = f->PurposeValue3;
    if (n < 1 || n > static_cast<int32_t>(Logistics().Authorisers.size())) return;
    const ByteString& name = Logistics().Authorisers[static_cast<size_t>(n - 1)];
    if (line == 1) SendFormText45(*MsgSender(), name);
    if (line == 2) SendFormText73(*MsgSender(), name);
}

void ChooseAuthoriser(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    f->SetBounds(300, 200, 194, 133);
    f->PurposeValue3 = line;  // after the bounds, which reset the pop-up
    f->BackPicture = "add009";
    f->Title = "请选择";
    f->LargeTitle = true;
    f->TitleColor = 1397;
    f->TitleY = 22;
    f->LineColor = 31;
    for (const std::string_view line : StorageRightsMenu) f->AddListLine(ByteString(line));
    f->OnChoose = ChooseAuthoriserAction;
    f->ShowListPopup(1);
    f->SetLineSpacing(26);
    f->SetListTop(66);
}

// The name prompts of the user list: one's own name is refused, any other is sent.
void AuthoriseByName(bool grant, bool ok, const ByteString& name) {
    if (!ok) return;
    const Tqo_PlayerManager* players = PlayerManager();
    if (players != nullptr) {
        const Tqo_Player* p = players->GetPlayer(players->IndexOfName(name));
        if (p != nullptr && p->Id == Context().OwnCharacter().OwnId())
            return Context().MessageLog().AddNote("不能授权给自己", 0);
    }
    if (MsgSender() == nullptr) return;
    SendExpressAuthorise(*MsgSender(), grant ? 1 : 2, name);
    Logistics().AuthoriseMode = grant ? 1 : 2;
}

// 46: the own centre's items, for viewing.
void HandleLogisticsContents(ClientContext& c, PayloadReader& r) {
    r.Byte();
    std::array<LogisticsItem, 500> items{};
    const int32_t count = ReadLogisticsItems(r, items);
    if (count == 0) return LogisticsNote(c, "物流中心没有任何物品");
    TMav_Form& f = LogisticsItemPopup("物流中心所有物品");
    AddLogisticsLines(f, items, count);
    f.ShowListPopup(2);
}

void HandleLogisticsDepositResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    if (r.Byte() != 1) return LogisticsNote(c, "把指定的物品放入物流中心失败");
    LogisticsNote(c, "已成功把指定的物品放入物流中心");
    LowerChosenLine(Logistics().Deposit);
}

// 48: the bank's items that may go into the centre.
void HandleBankItemsForLogistics(ClientContext& c, PayloadReader& r) {
    r.Byte();
    LogisticsTables& t = Logistics();
    t.Deposit = {};
    const int32_t count = ReadLogisticsItems(r, t.Deposit);
    if (count == 0) return LogisticsNote(c, "钱庄没有任何物品");
    TMav_Form& f = LogisticsItemPopup("请选择欲存放物品");
    f.CloseOnChoose = false;
    f.CloseOnRightChoose = false;
    f.OnRightChoose = AskLogisticsDepositCount;
    AddLogisticsLines(f, t.Deposit, count);
    f.ShowListPopup(2);
}

void HandleLogisticsAuthoriseResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    if (r.Byte() != 1) return LogisticsNote(c, "设定失败");
    LogisticsNote(c, Logistics().AuthoriseMode == 1 ? "已成功授权物流中心使用人员" : "已成功取消授权物流中心使用人员");
}

// 50: u16 count, then 17-byte names (length byte and up to 16 bytes).
void HandleLogisticsAuthoriserList(ClientContext& c, PayloadReader& r) {
    r.Byte();
    LogisticsTables& t = Logistics();
    t.Authorisers = {};
    const uint16_t count = r.UInt16();
    for (uint16_t i = 0; i < count; ++i) {
        if (i >= t.Authorisers.size()) throw RangeError("more than twenty authorisers");
        const ByteString record = r.Bytes(17);
        t.Authorisers[i] = record.substr(1, std::min<size_t>(static_cast<uint8_t>(record[0]), 16));
    }
    if (count == 0) return LogisticsNote(c, "没有任何人授权给你");
    TMav_Form& f = LogisticsPopup();
    f.SetBounds(280, 140, 295, 326);
    f.BackPicture = "cwugon2";
    f.Title = "玩家名单";
    f.TitleColor = 2113;
    f.TitleY = 42;
    f.LineColor = 31;
    f.OnChoose = ChooseAuthoriser;
    for (const ByteString& name : t.Authorisers) {
        if (name.empty()) break;
        f.AddListLine(name);
    }
    f.ShowListPopup(2);
    f.SetLineSpacing(20);
    f.SetListTop(58);
}

// 51: another player's centre: player, a name not used, then the items.
void HandleLogisticsOtherContents(ClientContext& c, PayloadReader& r) {
    r.Byte();
    LogisticsTables& t = Logistics();
    t.Withdrawal = {};
    t.WithdrawalPlayer = r.Int32();
    r.ShortString();
    const int32_t count = ReadLogisticsItems(r, t.Withdrawal);
    if (count == 0) return LogisticsNote(c, "此人的物流中心没有任何物品");
    TMav_Form& f = LogisticsItemPopup("请选择欲提领物品");
    f.CloseOnChoose = false;
    f.CloseOnRightChoose = false;
    f.OnRightChoose = AskLogisticsTakeCount;
    AddLogisticsLines(f, t.Withdrawal, count);
    f.ShowListPopup(2);
}

void HandleLogisticsWithdrawResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    if (r.Byte() != 1) return LogisticsNote(c, "把指定的物品放入钱庄失败");
    LogisticsNote(c, "已成功把物品放入钱庄");
    LowerChosenLine(Logistics().Withdrawal);
}

// 53: the users the own character authorised (names with their length byte), then what
// the window asked them for: a name to authorise or to withdraw, or the list itself.
void HandleLogisticsUserList(ClientContext& c, PayloadReader& r) {
    r.Byte();
    LogisticsTables& t = Logistics();
    t.Users = {};
    size_t n = 0;
    while (!r.AtEnd()) {
        if (n >= t.Users.size()) throw RangeError("more than five logistics users");
        t.Users[n++] = r.ShortString();
    }
    const uint8_t mode = c.CraftingWorld().ExpressAuthMode();
    if (mode == 1 || mode == 2) {
        if (mode == 1 && n >= t.Users.size()) return LogisticsNote(c, "授权人数已达上限");
        if (c.TextPrompt().IsOpen()) return;
        const bool grant = mode == 1;
        // The authorised-names mode: granting offers the friends, revoking the names
        // granted so far.
        c.TextPrompt().Prompt(6, grant ? "请输入对方姓名(授权)" : "请输入对方姓名(取消授权)",
                              [grant](bool ok, const ByteString& name) { AuthoriseByName(grant, ok, name); },
                              std::vector<ByteString>(t.Users.begin(), t.Users.end()));
        return;
    }
    TMav_Form& f = LogisticsPopup();
    f.SetBounds(300, 200, 194, 195);
    f.BackPicture = "add001";
    f.Title = "授权名单";
    f.TitleColor = 1397;
    f.LargeTitle = true;
    f.TitleY = 22;
    f.LineColor = 31;
    f.LineX = 15;
    for (const ByteString& name : t.Users) f.AddListLine(name);
    f.ShowListPopup(1);
    f.SetLineSpacing(26);
    f.SetListTop(58);
}

}  // namespace

void RegisterLogisticsHandlers(MessageRegistry& m) {
    m.Register(188, 46, 46, "LandAndServiceMessage.LogisticsContents", HandleLogisticsContents, RecordShape{3});
    m.Register(188, 47, 47, "LandAndServiceMessage.LogisticsDepositResult", HandleLogisticsDepositResult, RecordShape{2});
    m.Register(188, 48, 48, "LandAndServiceMessage.BankItemsForLogistics", HandleBankItemsForLogistics);
    m.Register(188, 49, 49, "LandAndServiceMessage.LogisticsAuthoriseResult", HandleLogisticsAuthoriseResult, RecordShape{2});
    m.Register(188, 50, 50, "LandAndServiceMessage.LogisticsAuthoriserList", HandleLogisticsAuthoriserList);
    m.Register(188, 51, 51, "LandAndServiceMessage.LogisticsOtherContents", HandleLogisticsOtherContents);
    m.Register(188, 52, 52, "LandAndServiceMessage.LogisticsWithdrawResult", HandleLogisticsWithdrawResult, RecordShape{2});
    m.Register(188, 53, 53, "LandAndServiceMessage.LogisticsUserList", HandleLogisticsUserList);
}

}  // namespace qc
