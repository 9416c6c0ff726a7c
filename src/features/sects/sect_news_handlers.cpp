/*
 * Carries out the server's 191 messages on sects. RegisterSectNewsHandlers enters the sub-code
 * ranges with the length each needs, HandleSectNews takes the sub-code byte, and one handler per
 * case reads the remaining fields in wire order. The handlers change shared state held elsewhere:
 * the player directory, the sect records, the own role and its bags. They report through the
 * message log or open a window or prompt. Since one PayloadReader is passed along, a field must be
 * read even when its value is not used, or the next read would start at the wrong byte.
 */
#include "features/sects/sect_news_handlers.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "core/name_prompts.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/sects/mav_factionrule.h"
#include "features/sects/mav_myfactionfeature.h"
#include "features/sects/mav_myfactionrecord.h"
#include "net/msg_registry.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

// Holds the byte that sub-code 51 delivers, kept as one shared instance and 0 until the first such
// message.
struct FeaturesSectsSectNewsInstances {
    uint8_t OwnSectByte = 0;
};

// Returns a reference, so HandleSectNews can assign the received byte straight through it.
uint8_t& OwnSectByte() { return Instance<FeaturesSectsSectNewsInstances>().OwnSectByte; }

namespace {

// Taken from the founder's money when 191/1 confirms the founding.
constexpr int64_t kFoundingCost = 5000000;
constexpr uint16_t kWarningItem = 58137;
constexpr int32_t kSupportSeconds = 60;
// The smallest vote count that opens the name prompt: 9 is turned down, 10 passes.
constexpr int32_t kFoundingVotes = 10;
constexpr int32_t kSectNameBytes = 8;  // the founding prompt takes no longer name

void SectNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// Gives 0 while there is no own role; SectOwnSect does the same, so callers can compare ids
// without a null check of their own.
int32_t SectOwnId() { return OwnRole() ? OwnRole()->CharacterId : 0; }
uint16_t SectOwnSect() { return OwnRole() ? OwnRole()->GetFactionId() : 0; }

Tqo_Player* SectPlayer(int32_t id) { return PlayerManager() ? PlayerManager()->Find(id) : nullptr; }

// The name of a known player; false for one missing from the directory.
bool SectKnownName(int32_t id, ByteString& name) {
    // On a miss `name` is left as it was. HandleCommandGranted relies on this: its name stays
    // empty and the note is still written.
    const Tqo_Player* p = SectPlayer(id);
    if (p == nullptr) return false;
    name = p->Name;
    return true;
}

ByteString SectNameOf(uint16_t sect) { return FactionManager() ? FactionManager()->NameOf(sect) : ByteString(); }

// Reads a player id and throws on a negative one. Handlers call it first, so a bad id ends the
// message before any state has changed.
int32_t SectNonNegativeId(PayloadReader& r) {
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("negative player id");
    return id;
}

// False as well when there is no sect manager.
bool OwnIsHeadOfOwnSect() {
    return FactionManager() && FactionManager()->IsFactionHead(SectOwnSect(), SectOwnId());
}

// The player's directory record (which the visible character shares) joins or leaves a sect.
void SetPlayerSect(int32_t id, uint16_t sect, const ByteString& name) {
    // Sets the sect id and name together so that the two never disagree on a record. Sect 0 with
    // an empty name means no sect. The own role keeps a sect id of its own, which HandleMemberSect
    // and HandleOwnSectSet set separately.
    if (Tqo_Player* p = SectPlayer(id)) {
        p->FactionId = sect;
        p->SetFactionName(name);
    }
    // Goes through the visible character too, which reaches its player record even when the
    // directory lookup finds nothing. If both lead to the same record, the second pass writes the
    // same values again.
    if (ManManager())
        if (Tqo_Man* m = ManManager()->Find(id))
            if (Tqo_Player* p = m->Player()) {
                p->FactionId = sect;
                p->SetFactionName(name);
            }
}

ByteString SectItemName(uint16_t id) { return ByteString(ItemRecordOfId(id).Name.Str()); }

// The sect record is created first if it is not there yet, then the founder's record is updated
// for everyone. After that the founder and the others part ways: the founder pays and gets the
// feature window, the others get a congratulation, if the founder's name is known.
void HandleSectFounded(ClientContext& c, PayloadReader& r) {
    const int32_t founder = SectNonNegativeId(r);
    const uint16_t sect = r.UInt16();
    const uint8_t feature = r.Byte();
    const ByteString name = r.Rest();
    if (FactionManager())
        if (Tqo_Faction* f = FactionManager()->FindOrAdd(static_cast<int16_t>(sect))) {
            // The sect record keeps at most 20 bytes of the name, while the founder's player
            // record is given the whole text.
            f->Name = name.substr(0, 20);
            f->HeadId = founder;
        }
    SetPlayerSect(founder, sect, name);
    if (founder == SectOwnId()) {
        // Works out the new money locally, in 64 bits and never below 0: 7000000 becomes 2000000,
        // and 3000000 becomes 0 instead of a negative amount.
        if (Tqo_Role* role = OwnRole()) role->SetAttribute(60, std::max<int64_t>(0, int64_t{role->Money} - kFoundingCost));
        OpenSectFeatureWindow(feature, {});
        return;
    }
    ByteString founderName;
    if (SectKnownName(founder, founderName)) SectNote(c, "恭贺" + founderName + "创立了「" + name + "」门派");
}

void HandlePunishedCount(ClientContext& c, PayloadReader& r) {
    SectNote(c, "系统已经处罚" + std::to_string(r.UInt16()) + "人");
}

void HandlePunishmentNotice(ClientContext& c, PayloadReader& r) {
    // Kind 1 is jail, 2 a ban on learning skills and 3 a ban on the sect channel; the second byte
    // is the duration in minutes.
    const uint8_t kind = r.Byte();
    const ByteString minutes = std::to_string(r.Byte());
    ByteString text;
    if (kind == 1) text = "掌门人处罚你「关监狱」，处罚" + minutes + "分";
    else if (kind == 2) text = "掌门人处罚你「无法学习武功」，处罚" + minutes + "分";
    else if (kind == 3) text = "掌门人处罚你「无法使用门频」，处罚" + minutes + "分";
    c.MessageLog().AddChatLine("门派公告: " + text, 11);
}

void HandleHeadChanged(ClientContext& c, PayloadReader& r) {
    const int32_t oldHead = r.Int32();
    const int32_t newHead = r.Int32();
    const uint16_t sect = r.UInt16();
    // The head is updated for whichever sect is named, before the test below, because the records
    // of other sects must stay current even though only the own sect's change is announced.
    if (FactionManager())
        if (Tqo_Faction* f = FactionManager()->Find(static_cast<int16_t>(sect))) f->HeadId = newHead;
    if (sect != SectOwnSect()) return;
    ByteString text, name;
    if (SectKnownName(oldHead, name)) text = name + "将掌门位置让给";
    if (SectKnownName(newHead, name)) text += name;
    if (!text.empty()) SectNote(c, text);
}

void HandleCommandGranted(ClientContext& c, PayloadReader& r) {
    // The menu texts are collected once, on the first call, and reused after that.
    static const auto kCommands = TextPointers(SectAdminMenu);
    const int32_t id = SectNonNegativeId(r);
    const uint8_t command = r.Byte();
    // Guards the table index below: commands 1 to 4 pick entries 0 to 3, and anything else throws.
    if (command < 1 || command > 4) throw RangeError("sect command " + std::to_string(command));
    const uint8_t granted = r.Byte();
    ByteString name;
    SectKnownName(id, name);
    SectNote(c, name + (granted == 1 ? "被授权使用指令「" : "被取消使用指令「") + kCommands[command - 1] + "_");
}


void HandleSectListPopup(ClientContext& c, PayloadReader& r, uint8_t sub) {
    // Sub-code 48 opens its list under the codes 255 and 107; the other list sub-codes pass on 191
    // and their own number.
    if (sub == 48) return c.Windows().BuildClassListPopup(255, 107, r.Rest());
    c.Windows().BuildClassListPopup(191, sub, r.Rest());
}

// 191/10: a character joins (sect id not 0) or leaves its sect.
void HandleMemberSect(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t sect = r.UInt16();
    // Leaving is sent as sect 0, which has no name to look up.
    const ByteString name = sect != 0 ? SectNameOf(sect) : ByteString();
    SetPlayerSect(id, sect, name);
    // For other players the record update is all there is. The own character also needs the state
    // flag, the role's sect id and, on joining, a note.
    if (id != SectOwnId()) return;
    // Raised on joining and lowered on leaving; HandleMemberJoined lowers it again when 191/35
    // names the own character.
    if (FactionManager()) FactionManager()->OwnSectState[0] = sect != 0 ? 1 : 0;
    if (OwnRole()) OwnRole()->SetFactionId(sect);
    if (sect == 0) return;
    ByteString own;
    SectKnownName(id, own);
    SectNote(c, own + "已经成为" + name + "门派");
}

void HandleTitleSet(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    const ByteString title = r.Rest();
    Tqo_Player* p = SectPlayer(id);
    if (p == nullptr) return;
    p->SetFactionTitle(title);
    // Only the head of the same sect is told. The note reads the title back from the record, so it
    // shows what was actually stored.
    if (p->FactionId == SectOwnSect() && OwnIsHeadOfOwnSect())
        SectNote(c, p->Name + "的门派封号已成功改变成" + p->FactionTitle);
}

void HandleTitleChanged(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    const ByteString title = r.Rest();
    ByteString name;
    if (SectKnownName(id, name)) SectNote(c, name + "改掉你的门派封号为" + title);
}

void HandlePardon(ClientContext& c, PayloadReader& r) {
    ByteString name;
    // A sender missing from the directory gives no note, as in the other handlers that name a
    // player by id.
    if (SectKnownName(r.Int32(), name)) SectNote(c, name + "特赦你的门派处罚");
}

void HandleMailSent(ClientContext& c, PayloadReader& r) {
    const int32_t money = r.Int32();
    const uint16_t count = r.UInt16();
    SectNote(c, "门派尚余金钱：" + std::to_string(money) + "，成功寄发" + std::to_string(count) + "封");
}

void HandleItemStored(ClientContext& c, PayloadReader& r) {
    const uint16_t item = r.UInt16();
    const int16_t variant = r.Int16();
    const uint8_t itemByte = r.Byte();
    const uint16_t count = r.UInt16();
    const int32_t money = r.Int32();
    // Checked before the bags are touched, so a message with a bad balance removes nothing.
    if (money < 0) throw RangeError("negative sect money");
    // The item leaves the bags only here, on the server's confirmation, matched by id, variant and
    // item byte.
    if (OwnRole()) OwnRole()->RemoveItems(item, variant, count, 0, itemByte);
    c.MessageLog().AddChatLine("你的" + SectItemName(item) + "成功存入" + "_" + "门派尚余金钱：" + std::to_string(money), 10);
}

void HandleItemTakenOut(ClientContext&, PayloadReader& r) {
    const uint16_t item = r.UInt16();
    const int16_t variant = r.Int16();
    const uint8_t itemByte = r.Byte();
    const uint16_t count = r.UInt16();
    // Once the bags refuse a piece they refuse the rest.
    if (Tqo_Role* role = OwnRole())
        for (uint16_t i = 0; i < count; ++i)
            if (!role->AddItem(item, variant, itemByte, 0)) break;
}

void HandleFeatureResult(ClientContext& c, PayloadReader& r) {
    SectNote(c, r.Byte() == 1 ? "设定门派特色值成功" : "设定门派特色值失败");
}

// The vote count precedes the result on the wire and is shown only for result 1; result 2 means
// the player had already voted.
void HandleRecallVote(ClientContext& c, PayloadReader& r) {
    const uint16_t votes = r.UInt16();
    const uint8_t result = r.Byte();
    if (result == 1) SectNote(c, "投票成功，目前掌门的罢免票数：" + std::to_string(votes));
    else if (result == 2) SectNote(c, "已经投过");
}

// Reasons 1 and 6 only take the head away and keep the sect; the others remove it. Reason 2, for
// example, shows the second text, sets the own role's sect to 0 if it was the own sect, and then
// drops the record.
void HandleDissolved(ClientContext& c, PayloadReader& r) {
    const uint16_t sect = r.UInt16();
    const uint8_t reason = r.Byte();
    Tqo_FactionManager* factions = FactionManager();
    Tqo_Faction* f = factions ? factions->Find(static_cast<int16_t>(sect)) : nullptr;
    // Must come before HeadId is zeroed on the next line, since it needs the old head's id to
    // clear that player's sect.
    if (reason == 6 && f && PlayerManager()) PlayerManager()->ClearFaction(f->HeadId, sect);
    if ((reason == 1 || reason == 6) && f) f->HeadId = 0;
    const bool keepsSect = reason == 1 || reason == 6;
    if (sect == SectOwnSect()) {
        static constexpr const char* kReasons[] = {"掌门人被罢免成功", "门派被解散，因为门派缴不出钱",
                                                   "门派被解散，因为门下无弟子",
                                                   "门派被解散，因为门派持续现实1个月未满10人", "门派解散(server)"};
        // Reason 6 has no text, so the index stays within the five entries: reason 5 reads
        // kReasons[4].
        if (reason >= 1 && reason <= 5) SectNote(c, kReasons[reason - 1]);
        if (!keepsSect && OwnRole()) OwnRole()->SetFactionId(0);
    }
    // Comes last because `f` points at the record being removed.
    if (!keepsSect && f) factions->RemoveFaction(static_cast<int16_t>(sect));
}

void HandleOwnSectSet(ClientContext&, PayloadReader& r) {
    const uint16_t sect = r.UInt16();
    // A sect the manager does not hold is ignored, so the role never gets an id from here that has
    // no record behind it.
    if (!FactionManager() || FactionManager()->Find(static_cast<int16_t>(sect)) == nullptr) return;
    const ByteString name = SectNameOf(sect);
    // The role and the player's record hold the sect separately, so both are set. Unlike 191/10
    // this writes no note.
    if (OwnRole()) OwnRole()->SetFactionId(sect);
    SetPlayerSect(SectOwnId(), sect, name);
}

void HandlePenaltyTime(ClientContext& c, PayloadReader& r) {
    static const auto kPenalties = TextPointers(SectRuleNames);
    const uint8_t penalty = r.Byte();
    // Keeps the index inside the rule names: penalty 1 reads entry 0, penalty 5 entry 4.
    if (penalty < 1 || penalty > 5) throw RangeError("sect penalty " + std::to_string(penalty));
    const uint8_t minutes = r.Byte();
    SectNote(c, ByteString("你被门派以违反规定处罚") + kPenalties[penalty - 1] + "，尚余" + std::to_string(minutes) + "分钟");
}

void HandleSectMoney(ClientContext& c, PayloadReader& r) { SectNote(c, "门派尚余金钱：" + std::to_string(r.Int32())); }

void HandleFeeResult(ClientContext& c, PayloadReader& r) {
    // An empty message is accepted and does nothing, which is why this sub-code is registered
    // without a minimum length.
    if (r.AtEnd()) return;
    const uint8_t result = r.Byte();
    const int32_t amount = r.Int32();
    if (result == 1) SectNote(c, "扣缴门派费成功");
    else if (result == 2) SectNote(c, "目前门派经费不足扣缴，请尽快汇款" + std::to_string(amount) + "钱补足");
}

void HandleWarningCount(ClientContext& c, PayloadReader& r) {
    // Read in a statement of its own, because Rest() takes everything left and the count stands
    // before the name.
    const uint8_t count = r.Byte();
    SectNote(c, r.Rest() + "已经收到" + std::to_string(count) + "封警告函");
}

void HandleExpelledByVote(ClientContext& c, PayloadReader& r) {
    // The id is read to check it and to step past it; the name shown comes from the message, so
    // the player need not be in the directory.
    SectNonNegativeId(r);
    SectNote(c, r.Rest() + "已经被门派师辈们公投开除");
}

void HandleWarningRefused(ClientContext& c, PayloadReader& r) {
    SectNote(c, "刚刚警告" + r.Rest() + "失败，因为一天内不能同时发二封警告函给同一人");
}

void HandleNomination(ClientContext& c, PayloadReader& r) {
    const int32_t id = SectNonNegativeId(r);
    const ByteString votes = std::to_string(r.Byte());
    const uint8_t result = r.Byte();
    ByteString name;
    // Tested after all the fields are read; the vote count is used only on success.
    if (result != 1) return SectNote(c, "推举失败");
    if (SectKnownName(id, name)) SectNote(c, "推举" + name + "当掌门，其得票数：" + votes);
}

void HandleNominatedYou(ClientContext& c, PayloadReader& r) {
    const int32_t id = SectNonNegativeId(r);
    const ByteString votes = std::to_string(r.Byte());
    ByteString name;
    if (SectKnownName(id, name)) SectNote(c, name + "推举你当掌门，目前得票数：" + votes);
}

void HandleNominationCount(ClientContext& c, PayloadReader& r) {
    SectNote(c, "目前推举票数：" + std::to_string(r.Byte()));
}

void HandleNewHead(ClientContext& c, PayloadReader& r) {
    const int32_t head = r.Int32();
    const uint16_t sect = r.UInt16();
    // Unlike HandleHeadChanged, this announces the new head of any sect. With an unknown player
    // the note is just the sect's name.
    if (FactionManager())
        if (Tqo_Faction* f = FactionManager()->Find(static_cast<int16_t>(sect))) f->HeadId = head;
    ByteString name;
    if (SectKnownName(head, name)) SectNote(c, "恭贺" + name + "接掌" + SectNameOf(sect) + "门派");
    else SectNote(c, SectNameOf(sect));
}

void HandleMemberJoined(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t sect = r.UInt16();
    ByteString name;
    // The player, the manager and the sect must all be known. This also covers the use of
    // FactionManager() further down without another check.
    if (!SectKnownName(id, name) || !FactionManager() || FactionManager()->Find(static_cast<int16_t>(sect)) == nullptr)
        return;
    SectNote(c, name + "正式加入" + SectNameOf(sect) + "门派");
    if (id == SectOwnId()) FactionManager()->OwnSectState[0] = 0;
}

void HandleWarningCancelled(ClientContext& c, PayloadReader& r) {
    const uint8_t count = r.Byte();
    if (Tqo_Role* role = OwnRole()) {
        // Takes no more letters than the bags hold: with a count of 3 and 2 letters carried, n is
        // 2 and the change is -2. With none carried the item call is skipped, but the note still
        // appears.
        const int32_t n = std::min<int32_t>(count, role->CountItem(kWarningItem));
        if (n > 0) role->ChangeItemCount(kWarningItem, -n, 0);
    }
    SectNote(c, "掌门已经取消对你的警告");
}

void HandleSupportQuestion(ClientContext& c, PayloadReader& r) {
    const int32_t founder = r.Int32();
    ByteString name;
    if (!SectKnownName(founder, name)) return;
    // The founder's id travels as the question's tag and comes back in the callback, so the answer
    // knows whom it concerns without captured state.
    c.Questions().AskWithCountdown(founder, name + "要求你要不要支持创派", kSupportSeconds,
                                   [](bool ok, int32_t tag) { OnSectSupportAnswer(ok, tag); });
    // The support question shows its remaining seconds.
    if (TMav_OKCancelForm* box = Mav_OKCancelForm()) box->ShowSeconds = true;
}

void HandleFoundingApproved(ClientContext& c, PayloadReader& r) {
    const uint16_t votes = r.UInt16();
    if (votes < kFoundingVotes) return SectNote(c, "同意你的票数不足，无法创派");
    SectNote(c, "同意你的票数有" + std::to_string(votes) + "票，恭喜你可以创派了");
    // The answer arrives after this handler has returned, so the lambda keeps a pointer to the
    // context, which must outlive the prompt.
    ClientContext* context = &c;
    c.TextPrompt().Prompt(0, "请输入要创立门派的名字",
                          [context](bool ok, const ByteString& t) { OnSectNamePromptAnswer(*context, ok, t); });
    // Applies to the prompt opened just above.
    c.TextPrompt().SetMaxLength(kSectNameBytes);
}

void HandleFoundingVotes(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t votes = r.UInt16();
    ByteString name;
    if (SectKnownName(id, name)) SectNote(c, name + "目前累积票数：" + std::to_string(votes));
}

// 191/41: a vote on the founding; the byte after the id says whether it agrees.
void HandleFoundingVote(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint8_t agrees = r.Byte();
    const uint16_t votes = r.UInt16();
    ByteString name;
    if (!SectKnownName(id, name)) return;
    SectNote(c, name + (agrees == 0 ? "不" : "") + "同意你创派，目前累积票数：" + std::to_string(votes));
}

void HandleTitleShown(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    const ByteString title = r.Rest();
    // Updates the directory record and the visible character's record, as SetPlayerSect does for
    // the sect, and writes no note.
    if (Tqo_Player* p = SectPlayer(id)) p->SetFactionTitle(title);
    if (ManManager())
        if (Tqo_Man* m = ManManager()->Find(id))
            if (Tqo_Player* p = m->Player()) p->SetFactionTitle(title);
}

void HandleExpelVote(ClientContext& c, PayloadReader& r) {
    // Read only to validate the id and move on to the result byte.
    SectNonNegativeId(r);
    SectNote(c, r.Byte() == 1 ? "投同意开除票成功" : "投同意开除票失败");
}

void HandleExpelled(ClientContext& c, PayloadReader& r) {
    // Repeats id and name until the payload ends, so one message can expel several players and an
    // empty one does nothing. The name in each entry lets the note appear even for a player
    // missing from the directory.
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const ByteString name = r.ShortString();
        SetPlayerSect(id, 0, ByteString());
        SectNote(c, name + "已经被门派开除");
    }
}

// 191/46: the holders of the own sect's grade places, in order from place 1. They go
// into the own sect's places, not into the sect of each holder's directory record: that
// would drop a holder who is not online and keep the old holder of a place sent empty.
void HandleRankHolders(ClientContext&, PayloadReader& r) {
    // Looked up once, before the loop. Without a sect record the ids are still read but go
    // nowhere.
    Tqo_Faction* f = FactionManager() ? FactionManager()->Find(static_cast<int16_t>(SectOwnSect())) : nullptr;
    for (size_t place = 0; !r.AtEnd(); ++place) {
        const int32_t id = r.Int32();
        // Place 1 goes to RankPlaces[0]. Ids beyond the array are read and dropped, and a list
        // shorter than the array leaves the later places unchanged.
        if (f && place < f->RankPlaces.size()) f->RankPlaces[place] = id;
    }
}

void HandleDonation(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    const int32_t amount = r.Int32();
    ByteString name;
    if (SectKnownName(id, name)) SectNote(c, name + "捐给门派" + std::to_string(amount) + "钱两");
}

void HandleFactionTitles(ClientContext&, PayloadReader& r) {
    const ByteString rest = r.Rest();
    if (PlayerManager()) PlayerManager()->ReadFactionTitles(rest);
}

// Reads the sub-code itself, so each handler starts at the first field after it. A new sub-code
// needs both a case here and a row in RegisterSectNewsHandlers.
void HandleSectNews(ClientContext& c, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    switch (sub) {
    case 1: return HandleSectFounded(c, r);
    case 2: return HandlePunishedCount(c, r);
    case 3: return HandlePunishmentNotice(c, r);
    case 4: return HandleHeadChanged(c, r);
    case 5: return HandleCommandGranted(c, r);
    case 6: return OpenSectRulesWindow(r.Rest());
    case 27: return OpenSectNotesWindow(r.Rest());
    // Passes feature 0 with the payload, whereas the founding passes its feature byte with an
    // empty payload.
    case 20: return OpenSectFeatureWindow(0, r.Rest());
    case 8: case 17: case 24: case 43: case 48: case 49: return HandleSectListPopup(c, r, sub);
    case 10: return HandleMemberSect(c, r);
    case 11: return HandleTitleSet(c, r);
    case 12: return HandleTitleChanged(c, r);
    case 13: return HandlePardon(c, r);
    case 14: return HandleMailSent(c, r);
    case 15: return HandleItemStored(c, r);
    case 16: return HandleItemTakenOut(c, r);
    case 18: return HandleFeatureResult(c, r);
    case 19: return HandleRecallVote(c, r);
    case 21: return HandleDissolved(c, r);
    case 22: return HandleOwnSectSet(c, r);
    case 23: return HandlePenaltyTime(c, r);
    case 25: return HandleSectMoney(c, r);
    case 26: return HandleFeeResult(c, r);
    case 28: return HandleWarningCount(c, r);
    case 29: return HandleExpelledByVote(c, r);
    case 30: return HandleWarningRefused(c, r);
    case 31: return HandleNomination(c, r);
    case 32: return HandleNominatedYou(c, r);
    case 33: return HandleNominationCount(c, r);
    case 34: return HandleNewHead(c, r);
    case 35: return HandleMemberJoined(c, r);
    case 37: return HandleWarningCancelled(c, r);
    case 38: return HandleSupportQuestion(c, r);
    case 39: return HandleFoundingApproved(c, r);
    case 40: return HandleFoundingVotes(c, r);
    case 41: return HandleFoundingVote(c, r);
    case 42: return HandleTitleShown(c, r);
    case 44: return HandleExpelVote(c, r);
    case 45: return HandleExpelled(c, r);
    case 46: return HandleRankHolders(c, r);
    case 47: return HandleDonation(c, r);
    case 50: return HandleFactionTitles(c, r);
    case 51: OwnSectByte() = r.Byte(); return;
    default: return;  // 9 and 52-60 carry nothing this client reads
    }
}

}  // namespace

void RegisterSectNewsHandlers(MessageRegistry& m) {
    // What each sub-code reads before it acts, the sub-code byte counted (none: what
    // there is). 7 and 36 are the sects' own.
    struct Row {
        // Both ends are included, and all sub-codes of a row share its shape.
        uint8_t first, last;
        RecordShape shape;
    };
    // Each length must match the fixed fields its handler reads. For 15 that is 1 for the
    // sub-code, 2 item, 2 variant, 1 item byte, 2 count and 4 money, 12 in all. For 1 it is 1 + 4
    // + 2 + 1 = 8, with the name following as free text. Row 46 gives the sub-code byte and then
    // the 4-byte size of each repeated id. Change a handler's reads and its row together.
    static constexpr Row kRows[] = {
        {0, 0, {}},
        {1, 1, RecordShape{8}},
        {2, 3, RecordShape{3}},
        {4, 4, RecordShape{11}},
        {5, 5, RecordShape{7}},
        {6, 6, {}},
        {8, 9, {}},
        {10, 10, RecordShape{7}},
        {11, 13, RecordShape{5}},
        {14, 14, RecordShape{7}},
        {15, 15, RecordShape{12}},
        {16, 16, RecordShape{8}},
        {17, 17, {}},
        {18, 18, RecordShape{2}},
        {19, 19, RecordShape{4}},
        {20, 20, {}},
        {21, 21, RecordShape{4}},
        {22, 23, RecordShape{3}},
        {24, 24, {}},
        {25, 25, RecordShape{5}},
        {26, 27, {}},
        {28, 28, RecordShape{2}},
        {29, 29, RecordShape{5}},
        {30, 30, {}},
        {31, 31, RecordShape{7}},
        {32, 32, RecordShape{6}},
        {33, 33, RecordShape{2}},
        {34, 35, RecordShape{7}},
        {37, 37, RecordShape{2}},
        {38, 38, RecordShape{5}},
        {39, 39, RecordShape{3}},
        {40, 40, RecordShape{7}},
        {41, 41, RecordShape{8}},
        {42, 42, RecordShape{5}},
        {43, 43, {}},
        {44, 44, RecordShape{6}},
        {45, 45, {}},
        {46, 46, RecordShape{1, 4}},
        {47, 47, RecordShape{9}},
        {48, 50, {}},
        {51, 51, RecordShape{2}},
        {52, 60, {}},
    };
    // Every row leads to the same handler, which tells the sub-codes apart again by the byte it
    // reads.
    for (const Row& row : kRows)
        m.Register(191, row.first, row.last, "Tqo_StageCtrl.SectMessage", HandleSectNews, row.shape);
}

}  // namespace qc
