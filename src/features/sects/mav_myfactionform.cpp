/*
 * Shows three tabs of sect commands and turns a click into a request, a question or a refusal
 * note. MouseDown switches the tab or passes the code from HitCommand to RunCommand, which takes a
 * fresh snapshot of the player's values, applies the general refusals and then acts on the code.
 * Commands that need an answer leave the window alive, hidden or shown, and the answer comes back
 * through an On...Answer method, which closes it. A command code is 100 times the tab plus the
 * place counted from 1, and drawing, hit testing and naming share that numbering and the same
 * tables.
 */
#include "features/sects/mav_myfactionform.h"

#include <string>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "features/sects/sect_merge_handlers.h"
#include "features/sects/text_prompt_service.h"
#include "net/out_code_158.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_playermanager.h"
#include "core/stage_session.h"
#include "world/qo_role.h"
#include "world/role_arts.h"
#include "world/role_companions.h"
#include "world/sect_gang_tables.h"
#include "scene/scene_npc_services.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSectsMavMyfactionformInstances {
    TMav_MyFactionForm* MyFactionForm = nullptr;
};

TMav_MyFactionForm*& MyFactionForm() { return Instance<FeaturesSectsMavMyfactionformInstances>().MyFactionForm; }

namespace {

// Gathers the snapshot from the character, the role and the sect state. With no role the fame,
// experience and art fields stay 0, so the founding checks refuse rather than pass on missing
// data.
SectOwnValues DefaultSectValues() {
    SectOwnValues v;
    auto hud = Context().OwnCharacter().Hud();
    v.id = Context().OwnCharacter().OwnId();
    v.sect = static_cast<uint16_t>(hud.sectId);
    v.money = hud.money;
    v.mapId = Context().OwnCharacter().MapId();
    v.onlineUnits = OnlineCounter();
    if (const Tqo_Role* role = OwnRole()) {
        // Fame, the experience of the world and the combat experience (its low part: the
        // founding compares unsigned 32-bit values); the basic skills 8006, 8013 and 8014.
        v.fame = role->Attr61;
        v.worldExperience = role->Attr68;
        v.combatExperience = role->Attr43;
        // The index is the skill number less 8001, so 8006 is Skills[5] and 8013 is Skills[12].
        v.innerArt = role->Skills[5].Level;
        v.dodgeArt = role->Skills[12].Level;
        v.parryArt = role->Skills[13].Level;
        v.selfMadeArts = HasSelfCreatedArt(*role) ? 1 : 0;
    }
    v.apprentices = GetApprenticeCount(OwnCompanions());
    // The merge vote opened by the server (188/72) and closed by the merge (188/70).
    v.mergeState = SectMergeVote();
    return v;
}

// Copies the pointers into a vector so that tables of different lengths fit in one array.
template <std::size_t N>
std::vector<const char*> CommandList(const TextArray<N>& names) {
    const auto pointers = TextPointers(names);
    return {pointers.begin(), pointers.end()};
}
// The commands of the three tabs: founding, administration, status.
const std::array<std::vector<const char*>, 3> kCommandNames = {
    CommandList(SectFoundingMenu), CommandList(SectAdminMenu), CommandList(SectStatusMenu)};
// Top of each button by its index, two buttons to a row. There must be an entry for every command
// of the longest tab, since HitCommand and Paint index this with the command's own index.
constexpr int32_t kRowOffsets[] = {100, 100, 135, 135, 170, 170, 205, 205, 240, 240, 275, 275, 310};
struct TabLabel {
    const char* text;
    int32_t left, right, x;
};
// left and right bound the clickable strip, x is where the label is drawn. The strips are 16
// pixels wide per character: three characters from 115 end at 163.
constexpr TabLabel kTabs[] = {{"掌门", 45, 77, 45}, {"师兄姊", 115, 163, 115}, {"门派人员", 192, 256, 192}};

void SectNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// Without a message sender the request is dropped silently, and callers carry on as if it had gone
// out.
void SendFaction(int32_t sub, const ByteString& payload = {}) {
    if (MsgSender()) SendFactionRequest(*MsgSender(), sub, payload);
}

}  // namespace

SectOwnValues SectOwnValuesLinks::OwnValues() { return DefaultSectValues(); }

LinksSlot<SectOwnValuesLinks>& SectOwnValuesSlot() {
    static LinksSlot<SectOwnValuesLinks> slot;
    return slot;
}

// Fields are read strictly in order, so a changed width or skip shifts all that follow. The ten
// features start at byte 73 and the merge state is byte 100, which leaves the last three bytes
// unread. A short block returns before s is touched.
bool ReadSectStatus(const ByteString& bytes, SectStatusBlock& s) {
    if (bytes.size() < SectStatusBlock::kSize) return false;
    ByteReader r(std::string_view(bytes).substr(0, SectStatusBlock::kSize));
    auto name = [&r](size_t width, size_t max) {
        ByteString field = r.Bytes(width);
        // The first byte of a field is the length. It is capped to the field's room, so a length
        // byte of 200 in a 17-byte field yields 16 characters, not a read past the field.
        const size_t n = std::min<size_t>(static_cast<uint8_t>(field[0]), max);
        return field.substr(1, n);
    };
    r.Skip(4);
    s.headName = name(17, 16);
    s.founderName = name(17, 16);
    r.Skip(2);
    s.sectName = name(9, 8);
    s.money = r.UInt32();
    s.expenses = r.UInt32();
    s.payDay = r.Int32();
    s.foundingDate = r.Int32();
    s.members = r.UInt16();
    s.points = r.Byte();
    s.skillValue = r.Byte();
    s.skillCount = r.UInt32();
    for (auto& f : s.features) f = r.Int16();
    r.Skip(1);
    s.deposeVotes = r.UInt16();
    s.mergeVotes = r.UInt16();
    r.Skip(2);
    s.mergeState = r.Byte();
    return true;
}

// Doubling the votes avoids the rounding of a halved member count: with 5 members 2 votes fail (4
// < 5) and 3 pass (6 >= 5).
bool MergeVotesReachHalf(uint16_t votes, uint16_t members) {
    // An empty sect never merges (the quotient had no value there).
    return members > 0 && 2u * votes >= members;
}

ByteString SectCommandName(int32_t code) {
    // 203 splits into tab 2, place 3. A code such as 200 has place 0 and is turned away before the
    // subtraction could wrap the index.
    const int32_t tab = code / 100, place = code % 100;
    if (tab < 1 || tab > 3 || place < 1 || static_cast<size_t>(place) > kCommandNames[static_cast<size_t>(tab) - 1].size())
        return {};
    return kCommandNames[static_cast<size_t>(tab) - 1][static_cast<size_t>(place) - 1];
}

TMav_MyFactionForm::TMav_MyFactionForm() {
    SetBounds(275, 65, 300, 400);
    Picture = MenuPictureIndex("ash004");
    ButtonPicture = MenuPictureIndex("myteam06");
    BandPicture = MenuPictureIndex("Life01");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(270, 10, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { Close(); };
}

void OpenSectCommandWindow() {
    if (MyFactionForm()) return;
    auto* w = new TMav_MyFactionForm();
    MyFactionForm() = w;
    // The form is bound and given to the handler before Show, which asks that handler for focus
    // and modality.
    w->BindGlobal(MyFactionForm());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Show();
}

void TMav_MyFactionForm::Show() {
    // Tab less one indexes the tables, so a remembered tab outside 1 to 3 is brought into range: 0
    // opens the first tab.
    Tab = static_cast<uint8_t>(std::clamp<int>(Context().Windows().SectTab(), 1, 3));
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

void TMav_MyFactionForm::Close() {
    // Remembers the tab, so the next Show opens on it.
    Context().Windows().SetSectTab(Tab);
    if (MyFactionForm() == this) CloseAndFreeLater(MyFactionForm());
}

// Used instead of Close when a prompt will report back: the window must go on existing because the
// answer handlers are its methods. Modality is given up before the prompt is opened.
void TMav_MyFactionForm::Hide() {
    if (MenuHandler()) {
        if (MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
        MenuHandler()->HideLater(this);
    }
}

// Even indexes are the left column, odd ones the right. On tab 2 the third name (index 2) has its
// text at 58, 135 and gives code 203. The strip tested is 64 by 16 pixels, edges included, while
// the origin handed back is the corner of the larger button picture, 12 left and 5 up.
int32_t TMav_MyFactionForm::HitCommand(int32_t x, int32_t y, int32_t* originX, int32_t* originY) const {
    const auto& names = kCommandNames[static_cast<size_t>(std::clamp<int>(Tab, 1, 3)) - 1];
    for (size_t i = 0; i < names.size(); ++i) {
        const int32_t r = kRowOffsets[i];
        const int32_t left = i % 2 == 0 ? 58 : 169;
        if (x >= Left + left && x <= Left + left + 64 && y >= Top + r && y <= Top + r + 16) {
            if (originX) *originX = Left + left - 12;
            if (originY) *originY = Top + r - 5;
            return 100 * Tab + static_cast<int32_t>(i) + 1;
        }
    }
    return 0;
}

void TMav_MyFactionForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (int i = 0; i < 3; ++i)
        if (x >= Left + kTabs[i].left && x <= Left + kTabs[i].right && y >= Top + 65 && y <= Top + 81) {
            // A click on a tab ends here, so it can't also run a command. The new tab is
            // remembered at the next click elsewhere or by Close.
            Tab = static_cast<uint8_t>(i + 1);
            return;
        }
    Context().Windows().SetSectTab(Tab);
    if (const int32_t code = HitCommand(x, y)) RunCommand(code);
}

// The first failing check decides the text, so a player learns of one obstacle at a time.
ByteString TMav_MyFactionForm::FoundingRefusal(const SectOwnValues& v, uint8_t hasFounded) {
    if (hasFounded) return "你已经开创过门派了喔";
    // Units of 75 seconds become whole hours, rounded down: 24000 units are exactly 500 hours and
    // pass, 23999 give 499 and fail. The 64-bit product keeps large counters from overflowing.
    if (static_cast<int64_t>(v.onlineUnits) * 75 / 3600 < 500) return "你在线时间还不够喔！";
    if (v.sect != 0) return "你已经有门派或师承了！";
    if (v.fame < 3000) return "名声不足";
    if (v.worldExperience < 3000) return "江湖历练不足";
    if (v.combatExperience < 8000000) return "实战经验不足";
    if (v.innerArt < 80) return "基本内功等级不足";
    if (v.dodgeArt < 80) return "闪躲踪跃等级不足";
    if (v.parryArt < 80) return "拆招卸力等级不足";
    if (v.selfMadeArts < 1) return "创立门派至少需自创一套武功";
    if (v.money < 5000000) return "门派设立金需500万";
    if (v.apprentices < 10) return "徒弟人数不足";
    // An unknown support value is skipped, not treated as a failure.
    if (v.apprenticeSupport && *v.apprenticeSupport < 150) return "徒弟支持度不足";
    return {};
}

void TMav_MyFactionForm::RunCommand(int32_t code) {
    // One snapshot serves all checks of this call. The answer handlers that need such values take
    // a new one, because they run later, when money or sect may have changed.
    const SectOwnValues own = SectOwnValuesNow();
    const Tqo_FactionManager* sects = FactionManager();
    // Without a sect manager nobody counts as head, so the head's commands are refused.
    const bool head = sects != nullptr && sects->IsFactionHead(own.sect, own.id);
    // In prison the one command left is 104, and that for the head alone.
    if (Context().Windows().IsPrisonMap(own.mapId) && !(code == 104 && head)) return SectNote("在狱中无法执行指令");
    // 101 is exempt because a founder has no sect yet; for the rest a sect number below 99 is
    // refused.
    if (code != 101 && own.sect < 99) return SectNote("你不是任何自创门派的弟子");
    if (code >= 102 && code <= 113 && !head) return SectNote("你不是掌门人");
    // The code less 200 is the rank asked for, so 203 needs rank 3. The head may use all four
    // without holding the rank.
    if (code >= 201 && code <= 204 && !head && !(sects != nullptr && sects->HoldsRank(own.sect, own.id, code - 200)))
        return SectNote("无权使用此指令");
    if (sects != nullptr && sects->Trainee == 1 && (code == 305 || code == 306 || code == 308)) return SectNote("见习生无法使用此指令");
    // The window goes first, then the request. Closing frees the form later, not at once, and the
    // send uses nothing of it.
    auto closeAndSend = [this](int32_t sub) {
        Close();
        SendFaction(sub);
    };
    switch (code) {
        case 101: {
            const ByteString refusal = FoundingRefusal(own, sects != nullptr ? sects->HasFounded : 0);
            if (!refusal.empty()) return Context().MessageLog().AddNote(refusal, 0);
            closeAndSend(31);
            if (TMav_OKCancelForm* box = Mav_OKCancelForm()) {
                // The wait shows its seconds and no buttons: the countdown ends it, and
                // whatever ends it (the countdown's cancel, or another question taking
                // the box) withdraws the founding request and the box goes.
                box->ShowSeconds = true;
                // The callback ignores its answer, so any end of the wait sends 33. It looks the
                // box up again because it runs after this call has returned and the box may be
                // gone or hidden by then.
                box->AskWithCountdown(0, "系统已经通知你的徒弟群们，请耐心等候它们的同意权", 60, [](bool, int32_t) {
                    SendFaction(33);
                    if (Mav_OKCancelForm() && Mav_OKCancelForm()->Visible && MenuHandler())
                        MenuHandler()->HideLater(Mav_OKCancelForm());
                });
                box->OkButton->SetVisible(false);
                box->CancelButton->SetVisible(false);
            }
            return;
        }
        case 102:
        case 302: return closeAndSend(8);
        case 103: return closeAndSend(37);
        case 104:
        case 108:
        case 109:
        case 201: {
            Close();
            // All four commands send the same request, 36, so the purpose stored here is what
            // tells them apart later. It is set before the request goes out.
            Context().Windows().SetPendingListPurpose(code == 104 ? 4 : code == 108 ? 1 : code == 109 ? 2 : 3);
            SendFaction(36);
            return;
        }
        case 105:
        case 301: return SendFaction(9);
        case 106: return closeAndSend(22);
        case 107: return closeAndSend(10);
        case 110:
        case 307: return closeAndSend(24);
        case 111:
        case 112:
            Close();
            // Both codes queue the same two bytes, so the code itself is stored as the purpose to
            // keep them distinct.
            Context().Windows().SetPendingListPurpose(code);
            if (MsgSender()) MsgSender()->Queue(ByteString("\x99)", 2));
            return;
        case 113:
            // The request is the same as for 105 and 301; the flag marks that it was made for a
            // merge. The window stays open.
            MergeMode = true;
            return SendFaction(9);
        case 202:
            Close();
            // The request to write goes no further unless the player accepts the cost; a refusal
            // leaves just the closed window.
            if (OKCancelForm())
                OKCancelForm()->AskOkCancel(0, "寄信给全门派人员，每人每封信需花费门派的钱一百两，确定要寄给全门派人员吗？",
                                          [](bool ok, int32_t) {
                                              if (ok) NpcWindows().Open("economy", "TRud_EditMailForm", NpcWindowCall{"OpenSectMail", {}, {}, {}});
                                          });
            return;
        case 203: return closeAndSend(23);
        case 204:
        case 304:
            Close();
            Context().Windows().BuildClassListPopup(255, 106, ByteString());
            return;
        case 303:
            Hide();
            if (TextInputForm())
                TextInputForm()->PromptNumber("请输入要捐钱的数目", 0, [](bool ok, int32_t amount) {
                    // The callback asks for the current window instead of capturing this one,
                    // which may have been freed before the player answers.
                    if (MyFactionForm()) MyFactionForm()->OnDonateAnswer(ok, amount);
                });
            return;
        case 305: return closeAndSend(21);
        case 306:
        case 308: {
            const Tqo_Faction* sect = sects != nullptr ? sects->Find(static_cast<int16_t>(own.sect)) : nullptr;
            if (!sect) return;
            // Both commands are for a sect without a head, which is a HeadId of 0. While there is
            // one, a note is shown and the window closes.
            if (sect->HeadId != 0) {
                SectNote("掌门尚在，勿轻举妄动");
                return Close();
            }
            if (code == 308) return closeAndSend(28);
            // The open prompt is tested first: with one open the window stays as it is
            // (it used to hide and leave the player with no prompt and no window).
            if (Context().TextPrompt().IsOpen()) return;
            Hide();
            OpenSharedTextPrompt(2, "请输入门派弟子的姓名", [](bool ok, const ByteString& name) {
                if (MyFactionForm()) MyFactionForm()->OnNomineeAnswer(ok, name);
            });
            return;
        }
        case 309:
            // The reverse of the trainee check above: this command is for trainees, and full
            // members get a note.
            if (sects != nullptr && sects->Trainee == 1) {
                Hide();
                if (OKCancelForm())
                    OKCancelForm()->AskOkCancel(0, "正式入门派乃大事一件，请考虑清楚，你确定现在要正式入门派吗？",
                                              [](bool ok, int32_t) {
                                                  if (MyFactionForm()) MyFactionForm()->OnJoinAnswer(ok);
                                              });
            } else {
                SectNote("你已经是正式门派人员了");
            }
            return;
        case 310: return closeAndSend(34);
        case 311:
            // A vote needs an open merge vote. The window is not hidden here, and it closes once
            // the question is answered.
            if (own.mergeState != 0) {
                if (OKCancelForm())
                    OKCancelForm()->AskOkCancel(0, "确定要并派吗?", [](bool ok, int32_t) {
                        if (MyFactionForm()) MyFactionForm()->OnMergeVoteAnswer(ok);
                    });
            } else {
                SectNote("无并派状态 无法投票");
            }
            return;
        default: return;
    }
}

void TMav_MyFactionForm::OnDonateAnswer(bool ok, int32_t amount) {
    if (ok && amount > 0) {
        // The amount is known to be positive here, so the cast cannot turn a negative number into
        // a huge one. Exactly all the money is allowed. Too large an amount gives a note and, like
        // a cancel, closes the window.
        if (static_cast<uint32_t>(amount) <= SectOwnValuesNow().money) {
            ByteWriter w;
            w.Int32(amount);
            SendFaction(16, w.Buffer());
        } else {
            SectNote("金钱不足");
        }
    }
    Close();
}

// The request carries the player's id, not the typed name, so the name must belong to a player the
// manager can find, and that player must be in the same sect. A cancelled or empty prompt just
// closes the window.
void TMav_MyFactionForm::OnNomineeAnswer(bool ok, const ByteString& name) {
    if (ok && !name.empty()) {
        const Tqo_Player* p = PlayerManager() ? PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name)) : nullptr;
        if (p == nullptr) {
            SectNote("此人不在线上");
        } else if (p->FactionId != SectOwnValuesNow().sect) {
            SectNote("此人非本门派");
        } else {
            ByteWriter w;
            w.Int32(p->Id);
            SendFaction(27, w.Buffer());
        }
    }
    Close();
}

void TMav_MyFactionForm::OnJoinAnswer(bool ok) {
    if (ok) SendFaction(29);
    Close();
}

void TMav_MyFactionForm::OnMergeVoteAnswer(bool ok) {
    // Both answers are sent, 1 for yes and 2 for no, so declining is reported too and is not the
    // same as never answering.
    if (MsgSender()) SendFactionRequest60(*MsgSender(), ok ? 1 : 2);
    Close();
}

void TMav_MyFactionForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(2, Left + 118, Top + 24, 0, 0xF800, 0, 144, 24, "门派", true);
    DrawMenuPictureRect(BandPicture, Left + 5, Top + 55, platform::Rect{0, 0, 265, 34}, true);
    DrawMenuPictureRect(BandPicture, Left + 270, Top + 55, platform::Rect{300, 0, 323, 34}, true);
    for (const auto& t : kTabs) DrawSizedText(0, Left + t.x, Top + 65, 0, 0x0841, 0, 144, 20, t.text, true);
    // Uses the same offsets and columns as HitCommand; the two must change together or clicks will
    // miss the drawn buttons.
    const auto& names = kCommandNames[static_cast<size_t>(std::clamp<int>(Tab, 1, 3)) - 1];
    for (size_t i = 0; i < names.size(); ++i) {
        const int32_t r = kRowOffsets[i];
        const int32_t left = i % 2 == 0 ? 58 : 169;
        DrawMenuPictureRect(ButtonPicture, Left + left - 12, Top + r - 5, platform::Rect{0, 0, 88, 24}, true);
        DrawSizedText(0, Left + left, Top + r, 0, 0x0841, 0, 144, 20, names[i], true);
    }
    const TabLabel& shown = kTabs[std::clamp<int>(Tab, 1, 3) - 1];
    // The shown tab's label is drawn a second time, over the plain one from the loop above, in
    // other colours.
    DrawSizedText(0, Left + shown.x, Top + 65, 0, 0xFFFF, 0xF800, 144, 20, shown.text, true);
}

void TMav_MyFactionForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The base picture comes first, because the hover effects below are drawn on top of it.
    Paint();
    for (int i = 0; i < 3; ++i)
        if (i + 1 != Tab && handler.MouseX >= Left + kTabs[i].left && handler.MouseX <= Left + kTabs[i].right &&
            handler.MouseY >= Top + 65 && handler.MouseY <= Top + 81)
            DrawSizedText(0, Left + kTabs[i].x, Top + 65, 0, 0x0841, 0xF800, 144, 20, kTabs[i].text, true);
    // HitCommand gives the picture's corner, and adding 12 and 5 returns to the text position: 58
    // - 12 = 46, and 46 + 12 = 58. The highlighted button thus covers the plain one exactly.
    int32_t ox = 0, oy = 0;
    if (const int32_t code = HitCommand(handler.MouseX, handler.MouseY, &ox, &oy)) {
        DrawMenuPictureRect(ButtonPicture, ox, oy, platform::Rect{89, 0, 177, 24}, true);
        DrawSizedText(0, ox + 12, oy + 5, 0, 0xFFFF, 0x0841, 144, 20, SectCommandName(code), true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
