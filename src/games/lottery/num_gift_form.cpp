#include "games/lottery/num_gift_form.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/errors.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/prize_tables.h"
#include "games/lottery/ticket_lines.h"
#include "games/lottery/uvo_lotto2.h"
#include "games/lottery_window.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "engine/texts/game_texts.h"

namespace qc {

struct GamesNumGiftInstances {
    TB_Num_Gift_Form* Form = nullptr;
};

TB_Num_Gift_Form*& NumGiftForm() { return Instance<GamesNumGiftInstances>().Form; }

namespace {

void GiftNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

Tqo_Button* GiftButton(Tqo_GrBasic* parent, const char* picture, int32_t left, int32_t top, int32_t w, int32_t h) {
    auto* b = new Tqo_Button(parent);
    b->Picture = MenuPictureIndex(picture);
    b->SetBounds(left, top, w, h);
    return b;
}

ByteString Decimal(int64_t v) { return std::to_string(v); }

// (pool div winners) x hits; 0 without winners. An amount past 64 bits is a range error,
// never a wrapped number.
int64_t TierAmount(int64_t pool, uint32_t winners, uint32_t hits) {
    if (winners == 0) return 0;
    int64_t r = 0;
    if (__builtin_mul_overflow(pool / int64_t{winners}, int64_t{hits}, &r)) throw RangeError();
    return r;
}

}  // namespace

TB_Num_Gift_Form::TB_Num_Gift_Form() {
    Picture = MenuPictureIndex("lote04");
    SetBorderWidth(0);
    CaptionHeight = 0;
    SetBounds(300, 50, 317, 449);
    DrawLabel = new Tqo_Label(this);
    DrawLabel->SetCaption("期数");
    DrawLabel->SetBounds(55, 25, 40, 20);
    DrawLabel->SetFontColor(0x0841);
    DrawLabel->SetBackColor(0);
    DrawBox = new TB_ComboBox(this);
    DrawBox->MoveBy(100, 20);
    List = new TB_ListBox(this);
    List->MoveTo(29, 103);
    const bool simplified = IsSimplifiedChinese(false);
    QueryButton = GiftButton(this, simplified ? "lote12s" : "lote12", 40, 63, 86, 30);
    QueryButton->OnClick = [this] { QueryClick(); };
    ClaimButton = GiftButton(this, simplified ? "lote11s" : "lote11", 190, 63, 86, 30);
    ClaimButton->OnClick = [this] { ClaimClick(); };
    CloseButton = GiftButton(this, "cls002", 292, 9, 16, 16);
    CloseButton->SetCursor(9);
    CloseButton->OnClick = [] { Close(); };
    SetVisible(false);
}

TB_Num_Gift_Form::~TB_Num_Gift_Form() {
    if (NumGiftForm() == this) NumGiftForm() = nullptr;
}

void TB_Num_Gift_Form::Open() {
    if (NumGiftForm() != nullptr) return;
    NumGiftForm() = new TB_Num_Gift_Form();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(NumGiftForm());
    NumGiftForm()->ListDraws();
}

void TB_Num_Gift_Form::ListDraws() {
    // The earlier draws of the last four; the current one has a result only once drawn.
    TB_SelectNumForm::Open();
    const uint16_t current = SelectNumForm()->CurrentPeriod;
    const bool closed = SelectNumForm()->SaleClosed;
    const uint16_t first = current < 4 ? 1 : static_cast<uint16_t>(current - 3);
    if (current < first) {
        DrawBox->AddItem("1");
        return;
    }
    for (uint32_t d = first; d <= current; ++d) DrawBox->AddItem(Decimal(d));
    const uint16_t last = closed ? current : static_cast<uint16_t>(current - 1);
    const std::size_t slots = static_cast<std::size_t>(last - first + 1);
    DrawResults.resize(slots);
    DrawTotals.resize(slots);
    SendNumberGiftRequest(Required(MsgSender()), first, last);
}

void TB_Num_Gift_Form::Show(bool byEffect) {
    OpenedByEffect = OpenedByEffect || byEffect;
    if (MenuHandler() == nullptr) {
        SetVisible(true);
        return;
    }
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TB_Num_Gift_Form::Close() {
    TB_Num_Gift_Form* w = NumGiftForm();
    // Only the map-event service that opened the window waits for it: a close by the
    // draw of the period must not end another service.
    if (w != nullptr && w->OpenedByEffect) {
        w->OpenedByEffect = false;
        Context().Scene().FinishEffect();
    }
    CloseAndFreeLater(NumGiftForm());
}

void TB_Num_Gift_Form::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TB_Num_Gift_Form::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void TB_Num_Gift_Form::AddLine(const ByteString& text) {
    // A list line holds 30 bytes; the cut never splits a two-byte character.
    if (List->Count >= kTicketListMostLines) return;
    if (text.size() <= 30) List->AddItem(text);
    else List->AddItem(CutGbk(text, 30));
}

bool TB_Num_Gift_Form::ChosenLine(int32_t& line, uint16_t& draw) const {
    const ByteString text = DrawBox->GetText();
    line = DrawBox->IndexOf(text);
    if (line < 0 || text.empty()) return false;
    draw = static_cast<uint16_t>(std::stoul(text));
    return true;
}

void TB_Num_Gift_Form::QueryClick() {
    int32_t line = -1;
    uint16_t draw = 0;
    if (!ChosenLine(line, draw)) return GiftNote("请选择期数");
    PlayerHits.fill(0);
    ChosenDraw = line;
    List->Clear();
    Tqo_MsgSender& s = Required(MsgSender());
    SendNumberGiftBuy(s, draw);
    const TB_SelectNumForm* sale = SelectNumForm();
    if (sale == nullptr || draw <= sale->CurrentPeriod || sale->SaleClosed) SendNumberGiftQuery(s, draw);
}

void TB_Num_Gift_Form::ClaimClick() {
    int32_t line = -1;
    uint16_t draw = 0;
    if (!ChosenLine(line, draw)) return GiftNote("请选择期数");
    const TB_SelectNumForm* sale = SelectNumForm();
    if (sale != nullptr && draw == sale->CurrentPeriod && !sale->SaleClosed) return GiftNote("本期尚未开奖");
    TB_ChooseForm::CreateShared();
    // The window may be gone (the draw closed it) when the answer comes: then it is ignored.
    ChooseForm()->ShowChoice("请选择兑奖项目", [](bool ok, int32_t index) {
        if (NumGiftForm() != nullptr) NumGiftForm()->ClaimItemChosen(ok, index);
    });
    for (const std::string_view item : LotteryExchangeMenu) ChooseForm()->AddLine(ByteString(item));
}

void TB_Num_Gift_Form::ClaimItemChosen(bool ok, int32_t index) {
    if (!ok) return;
    if (index < 0) return GiftNote("请选择选项");
    ClaimItem = static_cast<uint8_t>(std::min(index, 5) + 1);
    // The lotto exchange window reads the claim item and the draw and sends the claim.
    TUvo_Lotto2::ShowChoices();
}

void TB_Num_Gift_Form::SetDrawResults(uint16_t count, ByteReader& data) {
    if (count != DrawResults.size()) return;
    // Whole blocks only: a short record changes nothing.
    if (data.Remaining() < std::size_t{count} * (7 + 32)) return;
    for (auto& result : DrawResults)
        for (uint8_t& b : result) b = data.Byte();
    for (auto& totals : DrawTotals)
        for (int32_t& t : totals) t = data.Int32();
}

void TB_Num_Gift_Form::ShowBoughtNumbers(uint8_t kind, uint16_t count, ByteReader& data) {
    if (kind == 6) {
        if (data.Remaining() < kWinnerRecords * 19) return;
        for (Winner& w : Winners) {
            const uint8_t length = data.Byte();
            const ByteString name = data.Bytes(16);
            w.Name = name.substr(0, std::min<std::size_t>(length, 16));
            w.Groups = data.UInt16();
        }
        ShowDrawResult();
        return;
    }
    if (kind < 1 || kind > 5) return;
    static constexpr const char* kHitHeaders[] = {"您所购买的玩家选号中奖情形：", "您所购买的电脑选号中奖情形：",
                                                  "您所购买的连碰包牌中奖情形：", "您所购买的聪明包牌中奖情形：",
                                                  "您所购买的组合包牌中奖情形："};
    AddLine(TicketHeader(kind, count));
    if (count == 0) return AddLine("");
    ReserveTicketList(*List, count);
    const bool whole =
        AppendTicketRecords(kind, count, data, [this](const ByteString& l) { AddLine(l); }, TicketListRoom(*List));
    if (!whole || data.Remaining() < 32) return;
    std::array<int32_t, 8> hits{};
    for (int32_t& h : hits) h = data.Int32();
    AddLine(kHitHeaders[kind - 1]);
    AddLine("头奖 x" + Decimal(hits[kFirst]));
    AddLine("二奖 x" + Decimal(hits[kSecond]));
    AddLine("三奖 x" + Decimal(hits[kThird]));
    AddLine("四奖 x" + Decimal(hits[kFourth]));
    AddLine("普奖 x" + Decimal(hits[kCommon]));
    // A negative count adds nothing; the sum stops at the top of its range.
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const uint64_t sum = uint64_t{PlayerHits[i]} + static_cast<uint64_t>(std::max(hits[i], 0));
        PlayerHits[i] = static_cast<uint32_t>(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
    }
    AddLine("");
}

void TB_Num_Gift_Form::ShowDrawResult() {
    if (ChosenDraw < 0 || static_cast<std::size_t>(ChosenDraw) >= DrawResults.size()) return;
    const std::size_t slot = static_cast<std::size_t>(ChosenDraw);
    const ByteString d = DrawBox->GetLine(ChosenDraw);
    const auto& numbers = DrawResults[slot];
    const auto& totals = DrawTotals[slot];
    AddLine("第" + d + "期的开奖号码：");
    ByteString line;
    for (std::size_t i = 0; i < 6; ++i) line += LotteryTwoDigits(numbers[i]) + ",";
    AddLine(line + "特别号:" + LotteryTwoDigits(numbers[6]));
    AddLine("");
    AddLine("第" + d + "期所有玩家中奖总组数：");
    AddLine("头奖：共" + Decimal(totals[kFirst]) + "组_");
    for (const Winner& w : Winners)
        if (!w.Name.empty()) AddLine("由" + w.Name + "获得" + Decimal(w.Groups) + "组_");
    AddLine("二奖：共" + Decimal(totals[kSecond]) + "组_");
    AddLine("三奖：共" + Decimal(totals[kThird]) + "组_");
    AddLine("四奖：共" + Decimal(totals[kFourth]) + "组_");
    AddLine("普奖：共" + Decimal(totals[kCommon]) + "组_");
    AddLine("");
}

void TB_Num_Gift_Form::ShowPrizes(uint16_t draw, ByteReader& data) {
    if (data.Remaining() < 56) return;
    const int64_t total = data.Int64();
    std::array<int64_t, 4> pools{};
    std::array<uint32_t, 4> winners{};
    for (std::size_t i = 0; i < 4; ++i) {
        pools[i] = data.Int64();
        winners[i] = data.UInt32();
    }
    if (total > 0) {
        AddLine("总奖金：" + Decimal(total));
        AddLine("上期累积奖金如下：");
        AddLine("头奖：共：" + Decimal(pools[0]));
        AddLine("二奖：共：" + Decimal(pools[1]));
        AddLine("三奖：共：" + Decimal(pools[2]));
        AddLine("四奖：共：" + Decimal(pools[3]));
        return;
    }
    const std::array<uint32_t, 4> h{PlayerHits[kFirst], PlayerHits[kSecond], PlayerHits[kThird], PlayerHits[kFourth]};
    const uint32_t hc = PlayerHits[kCommon];
    // Every amount first, so that one past 64 bits writes no line at all.
    std::array<int64_t, 4> amounts{};
    for (std::size_t i = 0; i < 4; ++i) amounts[i] = TierAmount(pools[i], winners[i], h[i]);
    const int64_t common = int64_t{hc} * 2000;
    const bool special = SpecialLotteryDraw() != 0 && SpecialLotteryDraw() == draw;
    AddLine("本期乐透总彩金分布:");
    AddLine("头奖:" + Decimal(pools[0]) + "元");
    AddLine("二奖:" + Decimal(pools[1]) + "元");
    AddLine("三奖:" + Decimal(pools[2]) + "元");
    AddLine("四奖:" + Decimal(pools[3]) + "元");
    AddLine("");
    AddLine("您各奖所中的数量：");
    const auto yuan = [](int64_t v) { return Decimal(v) + "元"; };
    if (h[0] > 0) {
        AddLine("头奖：");
        if (special) {
            AddLine("易经洗髓丹,脱胎换骨丹X" + Decimal(h[0]) + " 个");
            AddLine(yuan(amounts[0]));
        } else {
            AddLine("晶化钻X" + Decimal(h[0]) + " 个" + yuan(amounts[0]));
        }
        AddLine("");
    }
    if (h[1] > 0) {
        AddLine("二奖：");
        if (special) {
            AddLine("乾坤丹X" + Decimal(4 * int64_t{h[1]}) + "或小孩书包");
            AddLine("+乾坤丹X" + Decimal(2 * int64_t{h[1]}) + " 个" + yuan(amounts[1]));
        } else {
            AddLine("神威钻X" + Decimal(2 * int64_t{h[1]}) + " 个" + yuan(amounts[1]));
        }
        AddLine("");
    }
    if (h[2] > 0) {
        AddLine("三奖：");
        if (special) {
            AddLine("替身娃娃X" + Decimal(6 * int64_t{h[2]}) + " 个");
            AddLine(yuan(amounts[2]));
        } else {
            AddLine("替身娃娃X" + Decimal(3 * int64_t{h[2]}) + " 个" + yuan(amounts[2]));
        }
        AddLine("");
    }
    if (h[3] > 0) {
        AddLine("四奖：");
        AddLine(yuan(amounts[3]));
        AddLine("");
    }
    if (hc > 0) {
        AddLine("普奖：");
        AddLine(yuan(common));
        AddLine("");
    }
}

}  // namespace qc
