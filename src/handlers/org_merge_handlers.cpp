#include "handlers/org_merge_handlers.h"

#include <algorithm>
#include <charconv>
#include <array>
#include <functional>
#include <queue>
#include <utility>
#include <string>
#include <vector>

#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "net/msg_registry.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "windows/item_shared_lists.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

struct HandlersOrganisationInstances {
    int32_t MergePartnerId = 0;  // the leader who asked the pending merge question
};

int32_t& MergePartner() { return Instance<HandlersOrganisationInstances>().MergePartnerId; }

constexpr size_t kMergeOption = 73;  // "组织合并"

ByteString OrgPlayerName(int32_t id) {
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(id) : nullptr;
    return p ? p->GetName() : ByteString();
}

ByteString OrgName(uint16_t id) {
    const Tqo_Organization* org = OrgManager() ? OrgManager()->Find(static_cast<int16_t>(id)) : nullptr;
    return org ? org->Name : ByteString();
}

void RemoveOrg(uint16_t id) {
    if (OrgManager()) OrgManager()->RemoveGang(static_cast<int16_t>(id));
}

void OrgNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

void SendMerge(int64_t kind, const ByteString& password) {
    if (MsgSender()) SendOrgMerge(*MsgSender(), kind, password, MergePartner());
}

void HandleOrganisationDissolved(ClientContext& c, PayloadReader& r) {
    const int32_t leader = r.Int32();
    const uint16_t org = r.UInt16();
    const ByteString name = r.Rest();
    const ByteString leaderName = OrgPlayerName(leader);
    RemoveOrg(org);
    if (PlayerManager()) PlayerManager()->ClearOrganisation(org);
    OrgNote(c, leaderName + "解散" + "了" + name + "组织");
}

void AskOrganisationMerge(ClientContext& c, PayloadReader& r) {
    if (!GameSet() || GameSet()->Options[kMergeOption] == 0) return;
    const uint16_t members = r.UInt16();
    const int32_t leader = r.Int32();
    const ByteString name = r.Rest();
    MergePartner() = leader;
    const ByteString text = name + "组织" + "(" + "人数" + ":" + std::to_string(members) + "人" + ")" + "的" + "帮主" +
                            OrgPlayerName(leader) + "询问你是否愿意合并组织?(合并后你的组织会消失!!!)";
    if (OKCancelForm() && OKCancelForm()->Visible && MenuHandler()) MenuHandler()->SetModal(false, nullptr);
    c.Questions().AskOkCancel(0, text, [](bool ok, int32_t) { AnswerOrganisationMerge(ok); });
}

void HandleOrganisationMerge(ClientContext& c, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    switch (sub) {
        case 11: return AskOrganisationMerge(c, r);
        case 12: {
            const uint16_t members = r.UInt16();
            return OrgNote(c, ByteString("你的组织与") + r.Rest() + "(" + "人数" + ":" + std::to_string(members) + "人" +
                                  ")" + "组织" + "合并");
        }
        case 13: return OrgNote(c, "双方组织合并后的人数超过最大上限,合并失败!");
        case 14: return OrgNote(c, "对方帮主不在线上,无法合并组织");
        case 15: return OrgNote(c, r.Rest() + "组织" + "拒绝与你们合并");
        case 17: {
            const uint16_t surviving = r.UInt16();
            const uint16_t absorbed = r.UInt16();
            const ByteString survivingName = OrgName(surviving);
            const ByteString absorbedName = OrgName(absorbed);
            RemoveOrg(absorbed);
            if (PlayerManager()) PlayerManager()->ReplaceOrganisation(absorbed, surviving);
            return OrgNote(c, survivingName + "组织" + "合并" + "了" + absorbedName + "组织");
        }
        default: return;
    }
}

// Code 173 sub-code 16: while the scene waits for a rank list of its own (to choose a
// member to expel), the list builder's kind 14 takes the entries; otherwise the rank list
// is shown.
void HandleOrganisationRankList(ClientContext&, PayloadReader& r) {
    r.Byte();
    if (SceneCtrl() && SceneCtrl()->ExpelListPending) {
        SceneCtrl()->ExpelListPending = false;
        ListBuilder().BuildListPopup(14, r.Rest());
        return;
    }
    NpcWindows().Open("windows", "Tzv_OrgMemberForm",
                      NpcWindowCall{"ShowRankList", {60, 90, 14, 4}, {}, OrganisationRankLines(r)});
}

}  // namespace

std::vector<ByteString> OrganisationRankLines(PayloadReader& r) {
    std::vector<ByteString> lines;
    lines.reserve(r.Remaining() / 2);
    static const ByteString kRankHead = "第", kRankTail = "位阶  ";
    while (!r.AtEnd()) {
        const uint8_t rank = r.Byte();
        if (r.AtEnd()) break;
        const size_t length = r.Byte();
        // A name running past the end takes what is there and ends the list.
        const size_t taken = std::min(length, r.Remaining());
        char number[4];
        const std::string_view digits(number, static_cast<size_t>(std::to_chars(number, number + 4, rank).ptr - number));
        ByteString& line = lines.emplace_back();
        line.reserve(kRankHead.size() + digits.size() + kRankTail.size() + taken);
        line += kRankHead;
        line += digits;
        line += kRankTail;
        line += r.BytesView(taken);
    }
    // The list is ordered by the rank's first digit only (the byte after "第"), so 12 stands
    // between 1 and 3: each line in turn is exchanged with every later line whose digit is
    // smaller than the one it holds at that moment.
    //
    // The same exchanges without trying every pair (32,767 lines would be half a billion
    // tries): in the pass for place i the lines exchanged are the later ones whose digit is
    // below every digit met before them, and the pass turns them round one place (place i
    // takes the last, each takes the one before it, the first takes the line of place i).
    // Every place before i is settled, so the first of those later lines is the earliest
    // place of any smaller digit, the next the earliest place of any digit smaller than
    // that, and so on: the waiting places of each digit (ten digits, every rank is written
    // in decimal) in increasing order are all the pass needs.
    const auto digit = [](const ByteString& line) { return line.size() > 2 ? static_cast<unsigned char>(line[2]) : 0; };
    //
    // The waiting places of a digit: those it held from the start, in order, and those a
    // pass gave it since (in a small heap), so that a list whose passes exchange little
    // costs no heap work.
    struct Waiting {
        std::vector<size_t> first;
        size_t next = 0;
        std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> given;
        bool empty() const { return next == first.size() && given.empty(); }
        size_t top() const {
            if (given.empty()) return first[next];
            if (next == first.size()) return given.top();
            return std::min(first[next], given.top());
        }
        void pop() {
            if (!given.empty() && (next == first.size() || given.top() < first[next])) given.pop();
            else ++next;
        }
        void push(size_t place) { given.push(place); }
    };
    std::array<Waiting, 256> waiting;
    for (size_t i = 0; i < lines.size(); ++i) waiting[digit(lines[i])].first.push_back(i);
    // The digits the lines hold, smallest first (a chain takes each at most once).
    std::vector<unsigned> digits;
    for (unsigned d = 0; d < waiting.size(); ++d)
        if (!waiting[d].empty()) digits.push_back(d);
    std::vector<size_t> chain;
    for (size_t i = 0; i < lines.size(); ++i) {
        unsigned held = digit(lines[i]);
        waiting[held].pop();  // place i is the earliest waiting place of all
        chain.clear();
        for (;;) {
            size_t next = lines.size();
            unsigned nextDigit = 0;
            for (const unsigned d : digits) {
                if (d >= held) break;
                if (!waiting[d].empty() && waiting[d].top() < next) next = waiting[d].top(), nextDigit = d;
            }
            if (next == lines.size()) break;
            waiting[nextDigit].pop();
            chain.push_back(next);
            held = nextDigit;
        }
        if (chain.empty()) continue;
        // Place i takes the last line of the chain; each chain place the line before it.
        ByteString carried = std::move(lines[i]);
        for (const size_t at : chain) std::swap(carried, lines[at]);
        lines[i] = std::move(carried);
        for (const size_t at : chain) waiting[digit(lines[at])].push(at);
    }
    return lines;
}

void AnswerOrganisationMerge(bool ok) {
    if (!ok) return SendMerge(6, {});
    Context().TextPrompt().Prompt(0, "欲合并组织请输入密码",
                                  [](bool typed, const ByteString& text) { AnswerMergePassword(typed, text); });
}

void AnswerMergePassword(bool ok, const ByteString& password) { SendMerge(ok ? 5 : 6, ok ? password : ByteString()); }

void RegisterOrgMergeHandlers(MessageRegistry& m) {
    m.Register(133, "Tqo_StageCtrl.HandleOrganisationDissolved", HandleOrganisationDissolved, RecordShape{6});
    m.Register(173, 11, 15, "Tqo_StageCtrl.HandleOrganisationMerge", HandleOrganisationMerge);
    m.Register(173, 16, 16, "Tqo_StageCtrl.ShowOrganisationRankList", HandleOrganisationRankList);
    m.Register(173, 17, 17, "Tqo_StageCtrl.HandleOrganisationMerge", HandleOrganisationMerge);
}

}  // namespace qc
