/*
 * Runs a text table as a series of message builder calls. RunBuilderCallTable splits each line at
 * white space, finds the first word in CallEntries, checks the number of values and passes them as
 * a CallArgs to the entry's lambda. The lambda picks its values by position, and a value is
 * converted only when it is asked for. A value that cannot be converted throws, and the loop turns
 * the exception into the error text, with the line's number and name in front.
 */
#include "root/builder_call_table.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "base/errors.h"
#include "net/out_code_151.h"
#include "net/out_code_158.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_147_148.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

// The values of one line after its name.
class CallArgs {
public:
    explicit CallArgs(std::vector<std::string> words) : words_(std::move(words)) {}
    size_t Count() const { return words_.size(); }
    // The whole word must be a decimal number: "-5" gives -5, while "12x" leaves `end` at the x
    // and throws.
    int64_t Int(size_t i) const {
        const std::string& w = At(i);
        char* end = nullptr;
        const long long v = std::strtoll(w.c_str(), &end, 10);
        if (w.empty() || *end != '\0') throw PlainError("not a number: " + w);
        return v;
    }
    // Two characters of prefix plus two for each byte make the length even. "h:4142" has 6
    // characters and gives the two bytes "AB"; "h:" alone is how a line gives an empty text.
    std::string Bytes(size_t i) const {
        const std::string& w = At(i);
        if (w.rfind("h:", 0) != 0 || w.size() % 2 != 0) throw PlainError("not h:<hex>: " + w);
        std::string out;
        for (size_t k = 2; k < w.size(); k += 2) {
            const std::string pair = w.substr(k, 2);
            char* end = nullptr;
            const long v = std::strtol(pair.c_str(), &end, 16);
            if (*end != '\0') throw PlainError("not hex: " + w);
            // Appended by count, not as a C string, so a zero byte stays in the text: "h:0041"
            // gives two bytes.
            out.push_back(static_cast<char>(v));
        }
        return out;
    }

private:
    // Int and Bytes both read through here, so a lambda that asks for a value beyond those given
    // ends as an error on its line and not as a read past the vector.
    const std::string& At(size_t i) const {
        if (i >= words_.size()) throw PlainError("too few values");
        return words_[i];
    }
    std::vector<std::string> words_;
};

using Call = std::function<void(Tqo_MsgSender&, const CallArgs&)>;
struct CallEntry {
    // Counts what the line must hold, not what the lambda reads. TradeInvite has 2 but passes on
    // only a.Int(1); its value 0 is counted and never converted. Change it together with the
    // lambda's highest index.
    size_t values;  // how many values the line gives (sub-code included)
    Call call;
};

// The builders the table may call, by message name; the values are those of the
// message's fields in order, the sub-code first where the name stands for several.
const std::map<std::string, CallEntry, std::less<>>& CallEntries() {
    using A = const CallArgs&;
    using S = Tqo_MsgSender&;
    // Built at the first call and kept for the run. The names are what the table's lines must
    // spell exactly, case included. Where a builder has no parameter for the sub-code, the lambda
    // skips that position, so "TradeMoneySet 4 500" calls SendTradeMoneySet with 500 alone.
    static const std::map<std::string, CallEntry, std::less<>> entries = {
        {"ChatChannelSay", {3, [](S s, A a) { SendChannelChat(s, a.Int(0), a.Bytes(1), a.Bytes(2)); }}},
        {"WhisperSay", {3, [](S s, A a) { SendWhisper(s, a.Int(0), a.Bytes(1), a.Bytes(2)); }}},
        {"ChatNearbySay", {2, [](S s, A a) { SendNearbyChat(s, a.Bytes(0), a.Bytes(1)); }}},
        {"ScenePositionReport", {4, [](S s, A a) { SendScenePosition(s, a.Int(1), a.Int(2), a.Int(3)); }}},
        {"NpcServiceRequest", {1, [](S s, A a) { SendNpcService(s, a.Int(0)); }}},
        {"ItemUseRequest",
         {5, [](S s, A a) { SendItemUse(s, a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Int(4)); }}},
        {"GroundItemPickUp",
         {5, [](S s, A a) { SendGroundItemPickUp(s, a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Int(4)); }}},
        {"NicknameChange", {1, [](S s, A a) { SendNicknameChange(s, a.Bytes(0)); }}},
        {"EquipItemRequest", {4, [](S s, A a) { SendEquipItem(s, a.Int(0), a.Int(1), a.Int(2), a.Int(3)); }}},
        {"UnequipItemRequest", {1, [](S s, A a) { SendUnequipItem(s, a.Int(0)); }}},
        {"ServerValueEcho", {1, [](S s, A a) { SendServerValueEcho(s, a.Int(0)); }}},
        {"SkillWorkRequest", {4, [](S s, A a) { SendSkillWork(s, a.Int(0), a.Int(1), a.Int(2), a.Int(3)); }}},
        {"TradeInvite", {2, [](S s, A a) { SendTradeInvite(s, a.Int(1)); }}},
        {"TradeMoneySet", {2, [](S s, A a) { SendTradeMoneySet(s, a.Int(1)); }}},
        {"BankMoney", {2, [](S s, A a) { SendBankMoney(s, a.Int(0), a.Int(1)); }}},
        {"BankMoneyTransfer", {3, [](S s, A a) { SendBankMoneyTransfer(s, a.Int(0), a.Int(1), a.Bytes(2)); }}},
        {"BankItem",
         {5, [](S s, A a) { SendBankItem(s, a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Int(4)); }}},
        {"FriendAddRequest", {1, [](S s, A a) { SendFriendAdd(s, a.Int(0)); }}},
        {"PartyInviteReply", {2, [](S s, A a) { SendPartyInviteReply(s, a.Int(0), a.Int(1)); }}},
        {"ActionRequest", {11, [](S s, A a) {
             // Value i of the line goes to field p(i+1), with `target` in the place of p1: the
             // third value, a.Int(2), becomes p3.
             ActionValues v;
             v.target = a.Int(0);
             v.p2 = a.Int(1);
             v.p3 = a.Int(2);
             v.p4 = a.Int(3);
             v.p5 = a.Int(4);
             v.p6 = a.Int(5);
             v.p7 = a.Int(6);
             v.p8 = a.Int(7);
             v.p9 = a.Int(8);
             v.p10 = a.Int(9);
             v.p11 = a.Int(10);
             SendAction(s, v);
         }}},
        {"PointsRequest", {2, [](S s, A a) { SendPointsRequest(s, a.Int(0), a.Int(1)); }}},
        {"ShopBuyRequest",
         {6, [](S s, A a) { SendShopBuy(s, a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Int(4), a.Int(5)); }}},
        // The message carries the caller's index plus 1.
        {"AuctionBidPlace", {2, [](S s, A a) { SendAuctionBid(s, a.Int(0) - 1, a.Int(1)); }}},
        {"WorkItemRequest", {3, [](S s, A a) { SendWorkItem(s, a.Int(0), a.Int(1), a.Int(2)); }}},
        {"BodyguardGiveItems", {1, [](S s, A a) { SendBodyguardGiveItems(s, a.Bytes(0)); }}},
        {"BankPoints", {2, [](S s, A a) { SendBankPoints(s, a.Int(0), a.Int(1)); }}},
        {"OrgRankSet", {3, [](S s, A a) { SendOrgRankSet(s, a.Int(0), a.Int(1), a.Bytes(2)); }}},
        {"SceneRequest87", {1, [](S s, A a) {
             // The sub-code picks the builder here and is not passed on. Another number throws, so
             // the line is reported instead of passing with nothing sent.
             if (a.Int(0) == 1) SendSceneRequest1(s);
             else if (a.Int(0) == 2) SendSceneRequest2(s);
             else throw PlainError("SceneRequest87 takes sub-code 1 or 2 here");
         }}},
        {"WorkStart", {6, [](S s, A a) {
             SendWorkStart(s, a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Int(4), a.Int(5));
         }}},
        {"WorkDetail",
         {5, [](S s, A a) { SendWorkDetail(s, a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Int(4)); }}},
        {"SceneChangeRequest", {4, [](S s, A a) { ChangeScene(s, a.Int(0), a.Int(1), a.Int(2), a.Int(3)); }}},
        // Without a value the message ends after its check byte (value 0).
        {"PowerUse", {1, [](S s, A a) { SendPowerUse(s, a.Int(0), a.Count() > 1 ? a.Int(1) : 0); }}},
        {"SceneRequest110", {2, [](S s, A a) { SendSceneRequest110(s, a.Int(0), a.Int(1)); }}},
        {"LotteryBuy", {3, [](S s, A a) { SendLotteryBuy(s, a.Int(0), a.Int(1), a.Int(2)); }}},
        {"OrgBid", {3, [](S s, A a) { SendOrgManagerRequest(s, a.Int(0), a.Int(1), a.Int(2)); }}},
        {"HqCraftRequest", {2, [](S s, A a) { SendHeadquartersRequest(s, a.Int(0), a.Int(1), ""); }}},
        {"PetBuy", {2, [](S s, A a) { SendPetBuy(s, 1, a.Int(1)); }}},
        {"LandBuy", {3, [](S s, A a) { SendLandBuy(s, a.Int(1), a.Int(2)); }}},
        {"OrgMergeAccept", {3, [](S s, A a) { SendOrgMerge(s, a.Int(0), a.Bytes(2), a.Int(1)); }}},
        {"OrgMailAllRequest", {0, [](S s, A) { SendOrgMailAllRequest(s); }}},
        // The three-month form: the sub-code 2, then the byte 3.
        {"MonthlyFeeConvert",
         {1, [](S s, A a) { SendMonthlyFeeConvert(s, ByteString{static_cast<char>(a.Int(0)), 3}); }}},
        {"FlowerGive", {2, [](S s, A a) { SendFlowerGive(s, a.Int(0), a.Int(1)); }}},
        {"IntroducerSet", {2, [](S s, A a) { SendIntroducerSet(s, a.Int(1)); }}},
        {"Code140Request", {0, [](S s, A) { SendCode140Request(s); }}},
    };
    return entries;
}

// White space of any length separates words, so a trailing carriage return is dropped and a blank
// line gives an empty vector. A word cannot hold a blank, which is why texts come as hex.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

// Stops at the first line that fails. `error` is written only then; an empty table succeeds
// without a call.
bool RunBuilderCallTable(const std::string& table, Tqo_MsgSender& sender, std::string& error) {
    std::istringstream in(table);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the skip below, so blank and comment lines count too and the number in an
        // error matches the file.
        ++number;
        std::vector<std::string> words = Words(line);
        // The empty test must come first, as words[0] does not exist on a blank line. An indented
        // '#' also starts a comment.
        if (words.empty() || words[0][0] == '#') continue;
        const auto found = CallEntries().find(words[0]);
        // Made while words[0] is still the name: the erase and the move below take it away, and
        // the later errors still need it.
        const std::string where = "line " + std::to_string(number) + " (" + words[0] + "): ";
        if (found == CallEntries().end()) {
            error = where + "no such message in the table's list";
            return false;
        }
        // With the name gone, index 0 in the lambdas is the line's first value.
        words.erase(words.begin());
        const size_t given = words.size();
        // PowerUse's value is optional; every other message takes exactly its values.
        const bool optionalLast = words.size() == found->second.values + 1 && found->first == "PowerUse";
        // "PowerUse 5" matches its count of 1 and "PowerUse 5 2" passes as the optional form, but
        // "PowerUse 5 2 9" is refused.
        if (given != found->second.values && !optionalLast) {
            error = where + "expected " + std::to_string(found->second.values) + " values";
            return false;
        }
        // A lambda converts the values it uses before its builder starts, so a bad value stops the
        // line before that builder runs. Exceptions from the builder itself end up here as well.
        try {
            found->second.call(sender, CallArgs(std::move(words)));
        } catch (const std::exception& e) {
            error = where + e.what();
            return false;
        }
    }
    return true;
}

}  // namespace qc
