// The war screen's chat line: while the panel covers the control bar, its own channel
// buttons and editor send lines with the chat rules of the control bar, echo them in the
// message log and keep the last twenty in a ring that Up and Down walk through.
#include <algorithm>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/not_built.h"
#include "battle/war/war_screen.h"
#include "core/chat_handlers.h"
#include "core/client_context.h"
#include "core/dirty_words.h"
#include "core/game_set.h"
#include "core/services/message_log_service.h"
#include "core/services/cart_service.h"
#include "core/services/own_character_service.h"
#include "core/services/world_service.h"
#include "core/stage_session.h"
#include "net/out_codes_001_027.h"
#include "net/out_message.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/qo_channelpop.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_selecttalker.h"

namespace qc {

namespace {

// Upper-cases the single-byte letters only: a two-byte GBK character is skipped whole,
// so the copy keeps the text's length and character boundaries for the word search.
ByteString WchUpper(const ByteString& text) {
    ByteString out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<uint8_t>(out[i]);
        if (b >= 0x80) {
            ++i;
            continue;
        }
        if (b >= 'a' && b <= 'z') out[i] = static_cast<char>(b - 'a' + 'A');
    }
    return out;
}

// Water taken by a line, as on the control bar: not while either role flag lifts the cost
// or the own avatar's exemption (the day of the water, a master follower) keeps it.
void WchTakeWater(const OwnCharacterService::HudValues& v, int32_t points) {
    if (v.waterExempt || v.waterKept) return;
    Context().OwnCharacter().SetAttribute(54, std::max<int32_t>(0, int32_t{v.water} - points));
}

}  // namespace

void Tuvo_Warkind_19_Form::CreateChatLine() {
    ChannelMenuButton = new Tqo_Button(this);
    ChannelMenuButton->SetBounds(510, 136, 18, 18);
    ChannelMenuButton->Picture = MenuPictureIndex("yu026");
    ChannelMenuButton->OnClick = [this] { ChannelMenuClick(); };
    ChannelButton = new Tqo_DlgButton(this, false, Context().OwnCharacter().Hud().hasImmortalChannel);
    ChannelButton->SetBounds(528, 136, 76, 20);
    ChannelButton->OnFocusEditor = [this] {
        if (MenuHandler()) MenuHandler()->SetFocus(ChatEditor);
    };
    ChatEditor = new Tqo_Editor(this);
    ChatEditor->SetBounds(606, 136, 186, 20);
    ChatEditor->SetMaxLength(84);
    ChatEditor->OnEnter = [this](uint16_t&, uint32_t) { SendChatLine(); };
    ChatEditor->OnPageUp = [this](uint16_t&, uint32_t) { HistoryBack(); };
    ChatEditor->OnPageDown = [this](uint16_t&, uint32_t) { HistoryForward(); };
}

ByteString Tuvo_Warkind_19_Form::FilterDirtyWords(const ByteString& text, const ByteString& upperText) {
    return Tqo_ControlForm::RemoveDirtyWords(text, upperText);
}

void Tuvo_Warkind_19_Form::HistoryBack() {
    HistoryIndex = HistoryIndex == 0 ? 19 : HistoryIndex - 1;
    ChatEditor->SetText(ChatHistory[static_cast<size_t>(HistoryIndex)]);
}

void Tuvo_Warkind_19_Form::HistoryForward() {
    HistoryIndex = HistoryIndex >= 19 ? 0 : HistoryIndex + 1;
    ChatEditor->SetText(ChatHistory[static_cast<size_t>(HistoryIndex)]);
}

// The game stage's channel pop-up opens where it stands; a row comes back through the
// war screen link while this screen takes the control bar's place.
void Tuvo_Warkind_19_Form::ChannelMenuClick() {
    if (ChannelPop()) ChannelPop()->Popup(0, 0);
}

void Tuvo_Warkind_19_Form::SetChannel(int32_t channel) {
    if (channel < 0 || channel > 8) return;
    ChannelButton->ShowChannel(channel);
    if (MenuHandler()) MenuHandler()->SetFocus(ChatEditor);
}

void Tuvo_Warkind_19_Form::SelectChannel(int32_t channel) {
    SetChannel(channel);
    // The whisper channel asks for its partner, except on the mini-game room's link.
    if (channel == 1 && Tqo_ControlForm::CurrentChatMode() != Tqo_ControlForm::ChatMode::CrossServer &&
        SelectTalkerForm())
        SelectTalkerForm()->ClearInput();
}

void Tuvo_Warkind_19_Form::SetTalkerByName(bool confirmed, const ByteString& name) {
    if (!confirmed) return;
    const std::optional<int32_t> id = Context().World().PlayerIdOfName(name);
    if (!id) {
        Context().MessageLog().AddNote(name + " 不在游戏中", 0);
        return;
    }
    TalkTarget = *id;
    Context().MessageLog().AddNote("交谈对象设为 " + name, 2);
    SetChannel(1);
}

void Tuvo_Warkind_19_Form::SetTalkerById(int32_t playerId) {
    ByteString name;
    if (!Context().World().PlayerName(playerId, name)) return;
    TalkTarget = playerId;
    Context().MessageLog().AddNote("交谈对象设为 " + name, 3);
    SetChannel(1);
}

void Tuvo_Warkind_19_Form::SendChatLine() {
    const uint32_t now = TickNow();
    if (now - LastChatTime <= 1999) return;
    if (ContainsDirtyWord(ChatEditor->Text))
        ChatEditor->SetText(FilterDirtyWords(ChatEditor->Text, WchUpper(ChatEditor->Text)));
    MessageLogService& log = Context().MessageLog();
    const OwnCharacterService::HudValues v = Context().OwnCharacter().Hud();
    if (v.states[9] > 70) return log.AddNote("昏迷中......", 0);
    if (ChatEditor->Text.empty()) return;
    LastChatTime = now;
    const int32_t channel = ChannelButton->Channel;
    if (channel != 7 && ChatAllowed() == 0) return;
    const ByteString text = ChatEditor->Text;
    const ByteString line = FilterDirtyWords(text, WchUpper(text));
    if (NoteForm()) {
        NoteForm()->DisplayMode = 1;
        NoteForm()->HistoryShown = true;
    }
    // The chat messages carry the item-link block of the control bar's chat editor (its
    // count byte alone when it holds no links, or when there is no control bar).
    const ByteString links =
        ControlForm() != nullptr && ControlForm()->ChatEditor != nullptr ? ControlForm()->EditorLinkBlock() : ByteString(1, '\0');
    auto echo = [&](const char* prefix, uint8_t kind) {
        log.AddChatLineFrom(ByteString(prefix) + v.name + ": " + line, kind, false, -1);
    };
    switch (channel) {
        case 0: {
            if (PublicChatAllowed() == 0) return;
            if (v.battleExperience > 100 && v.water < 5 && !v.waterExempt) {
                log.AddNote("饮水度不足", 0);
                break;
            }
            if (GameSet()) {
                ByteString trimmed = text;
                while (!trimmed.empty() && static_cast<uint8_t>(trimmed.back()) <= ' ') trimmed.pop_back();
                while (!trimmed.empty() && static_cast<uint8_t>(trimmed.front()) <= ' ') trimmed.erase(0, 1);
                if (trimmed != GameSet()->LastWorldText) {
                    GameSet()->LastWorldText = text;
                    GameSet()->WorldRepeatCount = 0;
                } else if (GameSet()->WorldRepeatCount >= 2) {
                    return log.AddNote("换个话题吧", 0);
                } else {
                    GameSet()->WorldRepeatCount += 1;
                }
            }
            if (StageSession* stage = CurrentSession()) stage->SayToWorld(links, line);
            echo("<全>", 1);
            if (v.battleExperience > 100) WchTakeWater(v, 5);
            break;
        }
        case 1: {
            ByteString partner;
            if (TalkTarget == 0) {
                log.AddNote("未选定交谈对象", 0);
            } else if (!Context().World().PlayerName(TalkTarget, partner)) {
                log.AddNote("此人不在线上", 0);
            } else {
                if (StageSession* stage = CurrentSession()) stage->Whisper(TalkTarget, links, line);
                log.AddChatLineFrom("<密>" + v.name + "->" + partner + ": " + line, 3, false, -1);
                if (GameSet() && GameSet()->PrivateChannelOpen == 0) log.AddNote("你的密频没有打开喔！", 0);
            }
            break;
        }
        case 2:
            // Riding a cart, the fellow passengers hear it; otherwise the characters in view.
            if (const std::optional<ByteString> riders = Context().Carts().FellowPassengers()) {
                if (MsgSender()) SendNearbyChat(*MsgSender(), *riders, line);
            } else {
                SayNearbyInView(links, line);
            }
            echo("<轻>", 7);
            Context().World().ShowOwnSpeech(line);
            break;
        case 3:
        case 4:
        case 5: {
            const int32_t group = channel == 3 ? v.sectId : channel == 4 ? v.orgId : v.partyId;
            if (PublicChatAllowed() == 0 || group == 0) return;
            const int32_t least = channel == 5 ? 1 : 2;
            if (v.water < least && !v.waterExempt) {
                log.AddNote("饮水度不足", 0);
                break;
            }
            static constexpr const char* kPrefixes[] = {"<门>", "<组>", "<队>"};
            if (StageSession* stage = CurrentSession()) {
                if (channel == 3) stage->SayToSect(links, line);
                else if (channel == 4) stage->SayToOrganisation(links, line);
                else stage->SayToParty(links, line);
            }
            echo(kPrefixes[channel - 3], static_cast<uint8_t>(channel + 1));
            WchTakeWater(v, least);
            break;
        }
        case 6: {
            // The builder sends the line to the marked friends in the player list.
            if (OutgoingWorldView().MarkedFriendNames().empty()) {
                log.AddNote("请在好友名单设定交谈的朋友", 0);
                break;
            }
            if (MsgSender()) SendFriendsChat(*MsgSender(), links, line);
            echo("<友>", 13);
            break;
        }
        case 7:
            if (StageSession* stage = CurrentSession()) stage->SayToCustomerService(line);
            echo("<客>", 7);
            break;
        case 8:
            if (PublicChatAllowed() == 0) return;
            if (StageSession* stage = CurrentSession()) stage->SayToImmortals(links, line);
            echo("<仙>", 0);
            break;
        default: return;
    }
    ChatHistory[static_cast<size_t>(HistoryIndex)] = text;
    HistoryIndex = HistoryIndex >= 19 ? 0 : HistoryIndex + 1;
    ChatEditor->Clear();
}

}  // namespace qc
