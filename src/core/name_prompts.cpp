/*
 * Turns the player's answers to prompts and questions into requests to the server. A typed name is
 * tested first; a refused one leaves a note in the message log and in most cases opens the prompt
 * again with the same handler, so the exchange repeats until a name passes or the player cancels.
 * Yes-or-no answers travel as the other player's id in four bytes followed by one answer byte.
 * Without a message sender no request goes out.
 */
#include "core/name_prompts.h"

#include <array>
#include <string>
#include <string_view>

#include "core/client_context.h"
#include "core/dirty_words.h"
#include "core/stage_text.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_147_148.h"
#include "net/out_codes_156_157.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct AppNamePromptsInstances {
    // Must hold the child's id before the name prompt is answered, since the answer itself carries
    // only the text.
    uint16_t ChildAwaitingName = 0;
};

uint16_t& ChildAwaitingName() { return Instance<AppNamePromptsInstances>().ChildAwaitingName; }

namespace {

constexpr size_t kRoleNameBytes = 16;
constexpr size_t kSectNameBytes = 8;
constexpr int32_t kComboPlace = 11002;
constexpr int32_t kComboSeedRange = 99999;

const auto& kBuiltInSects = SectNames;

ByteString TrimmedName(const ByteString& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text made only of blanks has no first position to cut from; substr would throw on npos.
    if (first == ByteString::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The lowest byte goes first whatever the machine's own order: 258 becomes 02 01 00 00. The shift
// works on the unsigned value, so a negative id keeps its bit pattern.
ByteString Le32(int32_t v) {
    ByteString s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

void PromptNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

// The prompt again, this time without its cancel button: the name must be given.
void PromptAgain(ClientContext& context, const ByteString& caption, TextPromptService::Answer answer, bool forced) {
    context.TextPrompt().Prompt(0, caption, std::move(answer));
    if (forced) context.TextPrompt().HideCancel();
}

}  // namespace

bool IsNameWithoutBlanks(const ByteString& text) {
    if (text.empty()) return false;
    // The cast matters where char is signed: the bytes of a Chinese character would be negative
    // there and pass for control characters.
    for (char c : text)
        if (static_cast<uint8_t>(c) < 0x20) return false;
    return StripBlanks(text) == text;
}

bool IsAcceptableName(const ByteString& text) {
    // The converted copy serves only the reserved-name and word-filter tests. The blank and font
    // tests look at the text as typed, and callers send that text, not the copy.
    const ByteString copy = IsSimplifiedChinese(false) ? ConvertBig5ToGb(text) : text;
    if (!IsNameWithoutBlanks(text)) return false;
    if (TrimmedName(copy) == "系统") return false;
    if (!IsCleanText(text)) return false;
    return !ContainsDirtyWord(copy);
}

bool IsBuiltInSectName(const ByteString& name) {
    for (std::string_view s : kBuiltInSects)
        if (name == s) return true;
    return false;
}

void OnRenamePromptAnswer(ClientContext& context, bool ok, const ByteString& text) {
    if (!ok) return;
    // Cutting comes before the tests, so they judge exactly the bytes that are sent; a longer name
    // is shortened, not refused.
    const ByteString name = CutGbk(text, kRoleNameBytes);
    const bool accepted = IsNameWithoutBlanks(name) && TrimmedName(name) != "系统" && IsCleanText(name) &&
                          !ContainsDirtyWord(name);
    if (accepted) {
        if (MsgSender() != nullptr) SendCommonRequest(*MsgSender(), 18, 0, name, 0);
        return;
    }
    PromptNote(context, "请输入正确玩家姓名");
    // The new prompt's answer comes after this call has returned, so the closure keeps a pointer
    // to the context, which must outlive the prompt.
    ClientContext* c = &context;
    PromptAgain(context, "您的姓名跟其他的玩家重复，必须更名",
                [c](bool again, const ByteString& t) { OnRenamePromptAnswer(*c, again, t); }, true);
}

// Empty text and filtered words bring the prompt back with its cancel button. A name that fails
// the later tests gets only a note, and the prompt stays closed.
void OnSectNamePromptAnswer(ClientContext& context, bool ok, const ByteString& text) {
    if (!ok) return;
    ClientContext* c = &context;
    auto again = [c](bool more, const ByteString& t) { OnSectNamePromptAnswer(*c, more, t); };
    if (text.empty()) {
        PromptNote(context, "门派名称不能空白");
        return PromptAgain(context, "请输入要创立门派的名字", again, false);
    }
    // The filter sees the whole text before the cut to 8 bytes, so a listed word beyond the cut
    // still refuses the name.
    if (ContainsDirtyWord(text)) {
        PromptNote(context, "请输入正确名称");
        return PromptAgain(context, "请输入要创立门派的名字", again, false);
    }
    const ByteString name = CutGbk(text, kSectNameBytes);
    if (IsBuiltInSectName(TrimmedName(name)) || !IsAcceptableName(name)) return PromptNote(context, "请输入适用名称");
    if (MsgSender() != nullptr) SendFactionRequest(*MsgSender(), 1, name);
}

void OnChildNamePromptAnswer(ClientContext& context, bool ok, const ByteString& text) {
    // Cancelling skips the name test and ends at the check below. Unlike the other two name
    // prompts, this one sends the text at its full length.
    if (ok && (text.empty() || !IsAcceptableName(text))) {
        PromptNote(context, "请输入适当的名字");
        ClientContext* c = &context;
        return PromptAgain(context, "请为小孩取名",
                           [c](bool again, const ByteString& t) { OnChildNamePromptAnswer(*c, again, t); }, true);
    }
    if (!ok || MsgSender() == nullptr) return;
    const uint16_t id = ChildAwaitingName();
    // The id goes in front of the name, low byte first: 258 gives the bytes 2 and 1.
    ByteString payload;
    payload += static_cast<char>(id & 0xFF);
    payload += static_cast<char>(id >> 8);
    SendChildRequest(*MsgSender(), 23, payload + text);
}

// Refusal is sent too, as 2; the sect support answer uses 0 for it.
void OnBoardShipAnswer(bool ok, int32_t inviterId) {
    if (MsgSender() != nullptr) SendShipRequest(*MsgSender(), 14, Le32(inviterId) + static_cast<char>(ok ? 1 : 2));
}

void OnComboSkillAnswer(ClientContext& context, bool ok, int32_t inviterId) {
    // Without a sender nothing at all happens, so a refusal then leaves the talk target as it was.
    if (MsgSender() == nullptr) return;
    if (ok) {
        ActionValues v;  // target 0 and the two 16-bit values 0
        v.p2 = 1;
        v.p3 = 1;
        v.p5 = 9;
        v.p6 = 1;
        v.p7 = 3;
        v.p8 = kComboPlace;
        v.p9 = context.Random().Next(kComboSeedRange);
        // On acceptance the action with its fresh random number goes out before the reply to the
        // inviter.
        SendAction(*MsgSender(), v);
        // The scene's combined-skill mark is set by the invitation's handler, above this layer.
        SendLanternRequest(*MsgSender(), 6, Le32(inviterId) + static_cast<char>(1));
        return;
    }
    SendLanternRequest(*MsgSender(), 6, Le32(inviterId) + static_cast<char>(2));
    SendLanternRequest(*MsgSender(), 10, "");
    context.Windows().SetTalkTarget(0);
}

void OnSectSupportAnswer(bool ok, int32_t founderId) {
    if (MsgSender() != nullptr) SendFactionRequest(*MsgSender(), 32, Le32(founderId) + static_cast<char>(ok ? 1 : 0));
}

bool SeaEntryPoint(int32_t mapId, SeaEntry& entry) {
    switch (mapId) {
        case 66: entry = {1318, 4869, 9804}; return true;
        // These four maps share one point and stay their own sea map: 9854 gives {422, 800, 9854}.
        case 9853: case 9854: case 9855: case 9856: entry = {422, 800, mapId}; return true;
        case 10100: entry = {10089, 865, 9813}; return true;
        case 10110: entry = {3984, 4848, 9804}; return true;
        case 10200: entry = {11084, 8944, 9812}; return true;
        case 10300: entry = {11708, 4875, 9823}; return true;
        case 10400: entry = {10300, 1945, 9801}; return true;
        default: return false;
    }
}

}  // namespace qc
