// The answers of the organisation prompts: the command panel's name and amount prompts,
// the invitation, the rank window, the rules and rank-rights menus and the bid prompt.
// Every refusal is a note (a profane name a message box) and sends nothing.
#include <string_view>

#include "core/client_context.h"
#include "core/dirty_words.h"
#include "base/game_tick.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_128_146.h"
#include "net/qo_msgsender.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

// In bytes: 16 bytes are eight double-byte characters, the limit the refusal note names.
constexpr size_t kOrgCreateNameMax = 16;
constexpr size_t kOrgTitleNameMax = 16;
// Separates the leading length from the name in the rank window's answer.
constexpr std::string_view kRankAnswerMark = "@#@";

void PromptNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

// The directory's record of the named player, null when it holds none.
Tqo_Player* NamedPlayer(const ByteString& name) {
    if (PlayerManager() == nullptr) return nullptr;
    // Depends on GetPlayer giving null for the index of a name that was not found.
    return PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name));
}

// The named player, or the note that nobody of that name is online.
Tqo_Player* OnlinePlayer(ClientContext& context, const ByteString& name) {
    // Callers just return on null, as the player has been told by then.
    Tqo_Player* p = NamedPlayer(name);
    if (p == nullptr) PromptNote(context, "此人目前不在线上");
    return p;
}

// Strips spaces and control bytes from both ends; blanks inside stay. The cast to an unsigned byte
// matters: where char is signed, the bytes of double-byte text are negative and would pass as
// blanks.
ByteString TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<uint8_t>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<uint8_t>(s[e - 1]) <= 0x20) --e;
    return ByteString(s.substr(b, e - b));
}

int32_t OwnCharacterId() { return OwnRole() != nullptr ? OwnRole()->CharacterId : 0; }
uint16_t OwnOrgId() { return OwnRole() != nullptr ? OwnRole()->GetOrgId() : 0; }

// The rank window's answer split into the name and what follows it. False when the text
// does not have that form (no length, no marker, a length past the text's end).
struct RankAnswer {
    // The name's length in bytes, as stated before the marker.
    size_t length = 0;
    ByteString name;
    ByteString value;
};
// The stated length, not a separator, tells where the name ends, so a name may end in digits.
// "4@#@Anna3" has its marker at 1 and the name at 1 + 3 = 4, giving "Anna" and "3". A length of 0
// splits successfully, so callers have to refuse it themselves. The output is written only on
// success.
bool SplitRankAnswer(const ByteString& text, RankAnswer& out) {
    const size_t mark = text.find(kRankAnswerMark);
    if (mark == ByteString::npos) return false;
    int32_t length = 0;
    // A negative length is refused before the cast to size_t, which would turn it into a huge
    // number.
    if (!TryStrToInt(std::string_view(text).substr(0, mark), length) || length < 0) return false;
    const size_t start = mark + kRankAnswerMark.size();
    // "4@#@Ann" ends here: 4 + 4 = 8 is past its 7 bytes. A name reaching exactly to the end
    // passes with nothing after it.
    if (start + static_cast<size_t>(length) > text.size()) return false;
    out.length = static_cast<size_t>(length);
    out.name = text.substr(start, out.length);
    out.value = text.substr(start + out.length);
    return true;
}

}  // namespace

// Turns each double-byte blank (0xA1 0xA1) into one space, then cuts the spaces at both ends;
// spaces inside the name stay. The bytes A1 A1 41 62 20 become "Ab". A name of blanks alone comes
// back empty, which is what OnCreateName tests for.
ByteString Tqo_OrgManager::NormalizeName(const ByteString& text) {
    ByteString spaced;
    spaced.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound check keeps a single 0xA1 at the very end from reading past the text; it is
        // copied as it is.
        const bool fullWidthSpace = static_cast<uint8_t>(text[i]) == 0xA1 && i + 1 < text.size() &&
                                    static_cast<uint8_t>(text[i + 1]) == 0xA1;
        if (fullWidthSpace) {
            spaced += ' ';
            // Skips the pair's second byte, which would otherwise be copied as a character of its
            // own.
            ++i;
        } else {
            spaced += text[i];
        }
    }
    const size_t b = spaced.find_first_not_of(' ');
    if (b == ByteString::npos) return {};
    return spaced.substr(b, spaced.find_last_not_of(' ') - b + 1);
}

void Tqo_OrgManager::OnRecommendName(ClientContext& context, bool ok, const ByteString& name) {
    if (!ok) return;
    const Tqo_Player* p = OnlinePlayer(context, name);
    // The request carries the player's id, so only someone the directory holds can be recommended.
    if (p != nullptr && MsgSender() != nullptr) SendOrgInvite(*MsgSender(), p->Id);
}

void Tqo_OrgManager::OnCreateName(ClientContext& context, bool ok, const ByteString& name) {
    if (!ok) return;
    if (ContainsDirtyWord(name)) return context.Windows().ShowBoxThen("请输入正确名称", {});
    // The normalised form serves this test only. The length check and the request use the name as
    // typed, so blanks around it count towards the limit: 16 bytes pass, 17 are refused.
    if (NormalizeName(name).empty()) return PromptNote(context, "组织名字不能空白");
    if (name.size() > kOrgCreateNameMax) return PromptNote(context, "名字不能超过8个字");
    if (MsgSender() != nullptr) SendOrgCreate(*MsgSender(), name);
}

void Tqo_OrgManager::OnHandOverName(ClientContext& context, bool ok, const ByteString& name) {
    if (!ok) return;
    const Tqo_Player* p = OnlinePlayer(context, name);
    if (p == nullptr) return;
    // The directory holds the own character too, so naming oneself gets this far and has to be
    // refused here.
    if (p->Id == OwnCharacterId()) return PromptNote(context, "你已经是帮主了");
    if (MsgSender() != nullptr) SendOrgLeaderHandOver(*MsgSender(), p->Id);
}

void Tqo_OrgManager::OnWithdrawAmount(ClientContext&, bool ok, int64_t amount) {
    // The 1 marks a withdrawal. OnDonateAmount sends the same message with 2, so this number alone
    // decides which way the money goes.
    if (ok && MsgSender() != nullptr) SendOrgInfo(*MsgSender(), 1, amount);
}

void Tqo_OrgManager::OnDonateAmount(ClientContext&, bool ok, int64_t amount) {
    if (ok && MsgSender() != nullptr) SendOrgInfo(*MsgSender(), 2, amount);
}

void Tqo_OrgManager::OnRecruitName(ClientContext& context, bool ok, const ByteString& name) {
    if (!ok) return;
    const Tqo_Player* p = OnlinePlayer(context, name);
    if (p == nullptr) return;
    // Reads the directory's organisation id, which the organisation handlers keep current; 0 means
    // the player belongs to none.
    if (p->OrgId != 0) return PromptNote(context, "此人已被招收");
    PromptNote(context, "招收讯息已送出");
    if (MsgSender() != nullptr) SendOrgRecruit(*MsgSender(), p->Id);
}

// A refusal is not dropped as in the other prompts: it is sent as 0, an acceptance as 1. The
// window returns only the inviter's name, so the id is looked up again, and if the inviter has
// left the directory meanwhile no reply is sent.
void Tqo_OrgManager::OnJoinAnswer(ClientContext&, bool ok, const ByteString& inviterName) {
    const Tqo_Player* inviter = NamedPlayer(inviterName);
    if (inviter == nullptr || MsgSender() == nullptr) return;
    SendOrgJoinReply(*MsgSender(), ok ? 1 : 0, inviter->Id);
}

void Tqo_OrgManager::OnGradeAnswer(ClientContext& context, bool ok, const ByteString& answer) {
    if (!ok) return;
    RankAnswer a;
    // A malformed answer and an empty name get the same note.
    if (!SplitRankAnswer(answer, a) || a.length == 0) return PromptNote(context, "姓名不能空白");
    // Trimmed so that " 3 " counts as 3. The blank check that follows must stay ahead of the
    // reading of grade[0].
    const ByteString grade = TrimBlanks(a.value);
    if (grade.empty()) return PromptNote(context, "位阶不能空白");
    int32_t value = 0;
    // A grade that only starts with a digit from 2 to 5 ("3x") is no number either.
    if (grade[0] < '2' || grade[0] > '5' || !TryStrToInt(grade, value)) return PromptNote(context, "请输入2~5数字");
    const Tqo_Player* p = NamedPlayer(a.name);
    if (p == nullptr) {
        // Kept because the server's rank news brings only an id, and HandleOrganisationRankChanged
        // needs a name for a member the directory does not hold.
        ChosenMemberName = a.name;
        // Without a directory record there is no id to send, so the id is 0 and the name
        // identifies the member. The checks for the own character and for membership need the
        // record and are left out on this path.
        if (MsgSender() != nullptr) SendOrgRankSet(*MsgSender(), 0, value & 0xFF, a.name);
        return;
    }
    if (p->Id == OwnCharacterId()) return PromptNote(context, "帮主可以让位，位阶不能改变");
    if (p->OrgId != OwnOrgId()) return PromptNote(context, "此人不是帮内人");
    if (MsgSender() != nullptr) SendOrgRankSet(*MsgSender(), p->Id, value & 0xFF, "");
}

void Tqo_OrgManager::OnTitleAnswer(ClientContext& context, bool ok, const ByteString& answer) {
    if (!ok) return;
    RankAnswer a;
    if (!SplitRankAnswer(answer, a) || a.length == 0) return PromptNote(context, "姓名不能空白");
    if (a.length > kOrgTitleNameMax) return PromptNote(context, "不可超过八个字");
    // Trimming is for the test only; the title is sent as it was typed.
    if (TrimBlanks(a.value).empty()) return PromptNote(context, "封号不能空白");
    const Tqo_Player* p = OnlinePlayer(context, a.name);
    if (p == nullptr) return;
    const uint16_t own = OwnOrgId();
    if (p->OrgId != own) return PromptNote(context, "此人不是帮内人");
    // Cast as in the handlers, since the table is keyed by a signed id. With no record nobody
    // counts as an officer, and the request is refused.
    const Tqo_Organization* org = Find(static_cast<int16_t>(own));
    bool officer = false;
    if (org != nullptr)
        for (const auto& o : org->Officers) officer = officer || (o.Id != 0 && o.Id == p->Id);
    // Only holders of an officer place can be given a title. Free places have id 0 and are left
    // out of the match above.
    if (!officer) return PromptNote(context, "此人位阶太低，不足封号");
    if (MsgSender() != nullptr) SendOrgTitleSet(*MsgSender(), p->Id, a.value);
}

// The rules window's menu leads to the ranks with view 2; OnRankViewMenu leads back to the rules
// with view 3.
void Tqo_OrgManager::OnRuleMenu(ClientContext&, const ByteString& choice) {
    // "EditRule" sends nothing.
    if (choice == "ViewRank" && MsgSender() != nullptr) SendOrgView(*MsgSender(), 2);
}

void Tqo_OrgManager::OnRankViewMenu(ClientContext& context, const ByteString& choice) {
    if (choice == "ViewRule") {
        // When CheckActionRate refuses the current tick, the choice is dropped without a note.
        if (OwnRole() != nullptr && OwnRole()->CheckActionRate(TickNow()) && MsgSender() != nullptr)
            SendOrgView(*MsgSender(), 3);
    } else if (choice == "ChangeRank") {
        ClientContext* c = &context;
        // The prompt's answer arrives later and goes through OnGradeAnswer, which does all the
        // checking. The manager is looked up again then, as it may be gone.
        context.Windows().AskOrgRank(2, [c](bool ok, const ByteString& answer) {
            if (OrgManager() != nullptr) OrgManager()->OnGradeAnswer(*c, ok, answer);
        });
    }
}

void Tqo_OrgManager::OnBidAmount(ClientContext&, bool ok, int64_t amount) {
    // Only the low byte of the first ranking value names the kind: 0x0103 gives 3, while 0x010A
    // gives 10 and is refused below.
    const uint8_t kind = static_cast<uint8_t>(OrgRanking[0] & 0xFF);
    // A cancelled prompt, an amount of zero or less and a kind above 9 all end here without a
    // note.
    if (!ok || amount <= 0 || kind > 9 || MsgSender() == nullptr) return;
    SendOrgManagerRequest(*MsgSender(), 2, kind, amount);
}

}  // namespace qc
