// The receive dispatcher: one fixed table of 256 routes indexed by the code byte. 231
// codes have a route; the other 25 are accepted and ignored. A route names its handler;
// while that handler is not built yet the route reaches PendingHandler, which logs the
// code once and drops the record, so the table is complete and later work only fills
// in the function.
#include <array>
#include <exception>
#include <string>

#include "app/qo_stagectrl.h"
#include "battle/war_mode_packet.h"
#include "base/diag.h"
#include "base/errors.h"
#include "features/growth/item_effect_message.h"

namespace qc {
namespace {

// Makes a route to a member of the controller. CallRoute invokes it on the Tqo_StageCtrl that
// received the record, with the whole payload as the only argument; the handler does not learn the
// code. A handler serving several codes therefore needs the withCode form, which none of the four
// helpers here sets.
DispatchRoute Stage(const char* name, DispatchRoute::StageHandler h) {
    DispatchRoute r;
    r.name = name;
    r.stage = h;
    return r;
}

// Makes a route to a free function. It is called with the payload alone, neither the controller
// nor the code, so such a handler must find any state it changes by itself. A free function that
// needs the controller belongs in outsideStage instead.
DispatchRoute Outside(const char* name, DispatchRoute::OutsideHandler h) {
    DispatchRoute r;
    r.name = name;
    r.outside = h;
    return r;
}

// Sets no handler at all, only the name, so each pointer test in CallRoute fails and the record
// ends in PendingHandler. To connect a finished handler, replace this call in the table with Stage
// or Outside under the same code; the dispatch functions need no change.
DispatchRoute Pending(const char* name) {
    DispatchRoute r;
    r.name = name;
    return r;
}

// Only a marker: it carries no handler of its own. DispatchServerMessage checks the flag before
// calling anything and then picks the real route from Table151 through Route151.
DispatchRoute Split151() {
    DispatchRoute r;
    r.name = "code 151 by first payload byte";
    r.split151 = true;
    return r;
}

// The array size must match the codes written: 1 for 198, 42 for 210 to 251 and 1 for 253 make 44.
// One more code without a larger size would write past the end. A size too large would leave zeros
// at the tail, and BuildTable would then give code 0 the battle route.
std::array<int, 44> BattleCodes() {
    std::array<int, 44> c{};
    size_t n = 0;
    c[n++] = 198;
    // Stops at 251 on purpose: 252 has its own handler outside the battle group, and 253 is added
    // after the loop.
    for (int code = 210; code <= 251; ++code) c[n++] = code;
    c[n++] = 253;
    return c;
}

// Starts from 256 empty routes and fills in the known codes, so a code without an assignment keeps
// the empty route and is ignored. An assignment replaces whatever the entry held, which means a
// code entered twice would silently keep only the later route.
std::array<DispatchRoute, 256> BuildTable() {
    std::array<DispatchRoute, 256> t{};
    t[1] = Stage("Tqo_StageCtrl.HandleLoginResult", &Tqo_StageCtrl::HandleLoginResult);
    t[2] = Pending("Tqo_StageCtrl.HandleCharactersAppear");
    t[3] = Stage("Tqo_StageCtrl.HandleNoOperation", &Tqo_StageCtrl::HandleNoOperation);
    t[4] = Pending("Tqo_StageCtrl.HandleChatLine");
    t[5] = Stage("Tqo_StageCtrl.HandleSessionEnded", &Tqo_StageCtrl::HandleSessionEnded);
    t[6] = Pending("Tqo_StageCtrl.HandleCharactersWalk");
    t[7] = Pending("Tqo_StageCtrl.HandleCharacterPlaced");
    t[8] = Pending("Tqo_StageCtrl.HandleEnterMap");
    t[9] = Pending("Tqo_StageCtrl.HandleShopMessage");
    t[10] = Pending("Tqo_StageCtrl.HandleShopBuyResult");
    t[11] = Pending("Tqo_StageCtrl.HandleItemsUsedUp");
    t[13] = Pending("Tqo_StageCtrl.HandleItemsPutDown");
    t[16] = Pending("Tqo_StageCtrl.HandleItemDropReturned");
    t[17] = Pending("Tqo_StageCtrl.HandlePickUpGone");
    t[19] = Pending("Tqo_StageCtrl.HandleCharacterGesture");
    t[20] = Pending("Tqo_StageCtrl.HandleNotice");
    t[21] = Pending("Tqo_StageCtrl.HandleNicknameChanged");
    t[22] = Stage("Tqo_StageCtrl.HandlePasswordChangeResult", &Tqo_StageCtrl::HandlePasswordChangeResult);
    t[23] = Pending("Tqo_StageCtrl.HandleEquipmentShown");
    t[24] = Pending("Tqo_StageCtrl.HandleEquipmentRemoved");
    t[26] = Pending("Tqo_StageCtrl.HandleServiceResult");
    t[27] = Pending("Tqo_StageCtrl.HandleShopOpen");
    t[28] = Pending("Tqo_StageCtrl.HandleFollowLeaderStep");
    t[29] = Pending("Tqo_StageCtrl.HandleCharacterDied");
    t[30] = Stage("Tqo_StageCtrl.HandleGameEntry", &Tqo_StageCtrl::HandleGameEntry);
    t[31] = Pending("Tqo_StageCtrl.HandleTradeRequest");
    t[32] = Pending("Tqo_StageCtrl.HandleTradeOffer");
    t[33] = Pending("Tqo_StageCtrl.HandleTradeMoney");
    t[34] = Pending("Tqo_StageCtrl.HandleTradeCompleted");
    t[35] = Pending("Tqo_StageCtrl.HandleTradeState");
    t[36] = Pending("Tqo_StageCtrl.HandleItemsReceived");
    t[37] = Stage("Tqo_StageCtrl.HandleRoleNameCheckResult", &Tqo_StageCtrl::HandleRoleNameCheckResult);
    t[38] = Pending("Tqo_StageCtrl.HandleBankMoneyResult");
    t[39] = Pending("Tqo_StageCtrl.HandleBankItemResult");
    t[40] = Pending("Tqo_StageCtrl.HandleBankContents");
    t[41] = Pending("Tqo_StageCtrl.HandleLootPermission");
    t[42] = Pending("Tqo_StageCtrl.HandlePartyFormed");
    t[43] = Pending("Tqo_StageCtrl.HandlePartyDisbanded");
    t[44] = Pending("Tqo_StageCtrl.HandlePartyMemberKicked");
    t[45] = Pending("Tqo_StageCtrl.HandlePartyMemberLeft");
    t[46] = Pending("Tqo_StageCtrl.HandlePartyInvitation");
    t[47] = Pending("Tqo_StageCtrl.HandlePartyAndTitles");
    t[48] = Pending("Tqo_StageCtrl.HandleCharactersRefresh");
    t[49] = Pending("Tqo_StageCtrl.HandleMapReady");
    t[50] = Pending("Tqo_StageCtrl.HandleDuelChallenge");
    t[51] = Pending("Tqo_StageCtrl.HandleGameClock");
    t[52] = Pending("Tqo_StageCtrl.HandleShopSellResult");
    t[53] = Pending("Tqo_StageCtrl.HandleGroundItemsRemoved");
    t[54] = Stage("Tqo_StageCtrl.HandleRoleDeleteResult", &Tqo_StageCtrl::HandleRoleDeleteResult);
    t[55] = Pending("Tqo_StageCtrl.HandleAuctionList");
    t[56] = Pending("Tqo_StageCtrl.HandleAuctionResult");
    t[57] = Pending("Tqo_StageCtrl.HandleTopTenBoard");
    t[58] = Pending("Tqo_StageCtrl.HandleAuctionBid");
    t[60] = Pending("Tqo_StageCtrl.HandleAuctionSlotState");
    t[61] = Pending("Tqo_StageCtrl.HandleGroundItems");
    t[62] = Pending("Tqo_StageCtrl.HandleMailList");
    t[63] = Pending("Tqo_StageCtrl.HandleMailNotice");
    t[64] = Pending("Tqo_StageCtrl.HandlePlayerRecords");
    t[66] = Pending("Tqo_StageCtrl.HandleRemainsList");
    t[67] = Pending("Tqo_StageCtrl.HandleSectRecords");
    t[68] = Pending("Tqo_StageCtrl.HandleOrganisationRecords");
    t[69] = Pending("Tqo_StageCtrl.HandlePartyList");
    t[70] = Pending("Tqo_StageCtrl.HandleMailContent");
    t[71] = Pending("Tqo_StageCtrl.HandleWorkRewardItem");
    t[72] = Pending("Tqo_StageCtrl.HandleQuestReward");
    t[73] = Pending("Tqo_StageCtrl.HandleEscortGoodsList");
    t[74] = Pending("Tqo_StageCtrl.HandleEscortConsigned");
    t[75] = Pending("Tqo_StageCtrl.HandleItemClaimed");
    t[76] = Pending("Tqo_StageCtrl.HandleWorkItemGranted");
    t[77] = Pending("Tqo_StageCtrl.HandleEscortJobList");
    t[78] = Pending("Tqo_StageCtrl.HandleRecommendationResult");
    t[79] = Pending("Tqo_StageCtrl.HandleOrganisationFounded");
    t[80] = Pending("Tqo_StageCtrl.HandleOrganisationLeaderChanged");
    t[81] = Pending("Tqo_StageCtrl.HandleOrganisationRankChanged");
    t[82] = Pending("Tqo_StageCtrl.HandleOrganisationFunds");
    t[83] = Pending("Tqo_StageCtrl.HandleOrganisationTitleGranted");
    t[84] = Pending("Tqo_StageCtrl.HandleOrganisationInvitation");
    t[85] = Pending("Tqo_StageCtrl.HandleOrganisationJoinAnswer");
    t[86] = Pending("Tqo_StageCtrl.HandleOrganisationMemberExpelled");
    t[87] = Pending("Tqo_StageCtrl.HandleOrganisationMemberLeft");
    t[88] = Pending("Tqo_StageCtrl.HandleOrganisationRanking");
    t[89] = Pending("Tqo_StageCtrl.HandleOrganisationRules");
    t[90] = Pending("Tqo_StageCtrl.HandleRecallVote");
    t[91] = Pending("Tqo_StageCtrl.HandleOrganisationLeaderRecalled");
    t[92] = Pending("Tqo_StageCtrl.HandleOrganisationMembersOnline");
    // This handler is already connected, but as a free function: it receives the payload and not
    // the controller.
    t[93] = Outside("HandleItemEffectMessage", &HandleItemEffectMessage);
    t[94] = Pending("Tqo_StageCtrl.HandleNpcTalkText");
    t[95] = Pending("Tqo_StageCtrl.HandleInnRestResult");
    t[96] = Pending("Tqo_StageCtrl.HandlePlayerRecordsNoted");
    t[97] = Pending("Tqo_StageCtrl.HandleFiguresAppear");
    t[98] = Pending("Tqo_StageCtrl.HandleCharacterLeavesView");
    t[99] = Pending("Tqo_StageCtrl.HandleOwnBasicValues");
    t[100] = Pending("Tqo_StageCtrl.HandleWorkResult");
    t[101] = Pending("Tqo_StageCtrl.HandleWorkStopped");
    t[102] = Pending("Tqo_StageCtrl.HandleSowResult");
    t[103] = Pending("Tqo_StageCtrl.HandleWorkZoneState");
    t[104] = Pending("Tqo_StageCtrl.HandleStudyProgress");
    t[105] = Pending("Tqo_StageCtrl.HandleToolWear");
    t[106] = Pending("Tqo_StageCtrl.HandleToolUseFailed");
    t[107] = Pending("Tqo_StageCtrl.HandleJobItemLost");
    t[108] = Pending("Tqo_StageCtrl.HandleWorkZonePlots");
    t[109] = Pending("Tqo_StageCtrl.HandleWorkProgress");
    t[110] = Pending("Tqo_StageCtrl.HandleMartialArtSlotSet");
    t[111] = Pending("Tqo_StageCtrl.HandleInnerForceTraining");
    t[112] = Pending("Tqo_StageCtrl.HandleScriptureTraining");
    t[113] = Pending("Tqo_StageCtrl.HandleCharacterRelocated");
    t[114] = Pending("Tqo_StageCtrl.HandleOwnIndexedValues");
    t[115] = Pending("Tqo_StageCtrl.HandleBountyList");
    t[116] = Pending("Tqo_StageCtrl.HandleHunterLicenceResult");
    t[117] = Pending("Tqo_StageCtrl.HandleStrengthAssessment");
    t[118] = Pending("Tqo_StageCtrl.HandleOwnTableValues");
    t[119] = Pending("Tqo_StageCtrl.HandleItemsGiven");
    t[120] = Pending("Tqo_StageCtrl.HandleTradeAdvert");
    t[121] = Pending("Tqo_StageCtrl.HandleGmOnlineList");
    t[122] = Pending("Tqo_StageCtrl.HandleMartialArtDeleted");
    t[123] = Pending("Tqo_StageCtrl.HandleOwnAttributes");
    t[124] = Pending("Tqo_StageCtrl.HandleLeaveSectResult");
    t[125] = Pending("Tqo_StageCtrl.HandleMapEventScript");
    t[126] = Pending("Tqo_StageCtrl.HandleCharacterClashMark");
    t[127] = Pending("Tqo_StageCtrl.HandleIntimidateResult");
    t[128] = Pending("Tqo_StageCtrl.HandleMartialArtUpdated");
    t[129] = Pending("Tqo_StageCtrl.HandleEventCheckAnswer");
    t[130] = Pending("Tqo_StageCtrl.HandleCharacterActionState");
    t[131] = Pending("Tqo_StageCtrl.HandleRemainsAdded");
    t[132] = Pending("Tqo_StageCtrl.HandleRemainsPickUpRefused");
    t[133] = Pending("HandleOrganisationDissolvedNotice");
    t[134] = Pending("Tqo_StageCtrl.HandleCharacterBadge");
    t[135] = Pending("Tqo_StageCtrl.HandleCharacterEmblem");
    t[136] = Pending("Tqo_StageCtrl.HandleBankStorageFee");
    t[137] = Pending("Tqo_StageCtrl.HandleServerCounter");
    t[138] = Pending("Tqo_StageCtrl.HandleDeathPenalty");
    t[139] = Pending("Tqo_StageCtrl.HandleRestOffer");
    t[140] = Pending("Tqo_StageCtrl.HandleMuteAndBattleTally");
    t[141] = Pending("Tqo_StageCtrl.HandlePlayerAddressInfo");
    t[142] = Pending("Tqo_StageCtrl.HandleChecksumRequest");
    t[143] = Pending("Tqo_StageCtrl.HandleSkillUseResult");
    t[144] = Pending("Tqo_StageCtrl.HandleMentorList");
    t[145] = Pending("Tqo_StageCtrl.HandleMentorRecommended");
    t[146] = Pending("Tqo_StageCtrl.HandleCardTopUpResult");
    t[147] = Pending("Tqo_StageCtrl.HandleOwnItemState");
    t[148] = Stage("Tqo_StageCtrl.HandleReferrerPrompt", &Tqo_StageCtrl::HandleReferrerPrompt);
    t[149] = Pending("Tqo_StageCtrl.HandleMapMarker");
    t[150] = Pending("Tqo_StageCtrl.HandlePlayerValue");
    // The only code whose route depends on the payload. Its three parts live in Table151, so a
    // handler for one of them is connected there and not on this line.
    t[151] = Split151();
    t[152] = Pending("Tqo_StageCtrl.HandleOrganisationMailQuote");
    t[153] = Pending("Tqo_StageCtrl.HandleCharacterEffects");
    t[154] = Pending("Tqo_StageCtrl.HandleDiceGameOpen");
    t[155] = Pending("Tqo_StageCtrl.HandleDiceRolled");
    t[156] = Pending("Tqo_StageCtrl.HandleLockedAccountsList");
    t[157] = Pending("Tqo_StageCtrl.HandleMonthFeePoints");
    t[158] = Pending("HandleCharacterItemEffect");
    t[159] = Pending("Tqo_StageCtrl.HandleOwnCharacterUpdate");
    t[161] = Pending("Tqo_StageCtrl.HandleHunterState");
    t[162] = Pending("Tqo_StageCtrl.HandleHunterFlag");
    t[164] = Pending("Tqo_StageCtrl.HandleWordLotteryBought");
    t[165] = Pending("Tqo_StageCtrl.HandleWordLotteryResult");
    t[166] = Pending("Tqo_StageCtrl.HandleWordLotteryNotice");
    t[167] = Pending("Tqo_StageCtrl.HandleCharacterMark");
    t[168] = Pending("Tqo_StageCtrl.HandleItemDropConfirmed");
    t[169] = Pending("Tqo_StageCtrl.HandleRaceSignUp");
    t[170] = Pending("Tqo_StageCtrl.HandleMartialArtsList");
    t[171] = Pending("Tqo_StageCtrl.HandleDiceTableMessage");
    t[172] = Pending("Tqo_StageCtrl.HandlePlayerInspection");
    t[173] = Pending("Tqo_StageCtrl.HandleOrganisationWarMessage");
    t[174] = Pending("Tqo_StageCtrl.HandleWeddingMessage");
    t[175] = Pending("HandlePrisonMessage");
    t[176] = Pending("Tqo_StageCtrl.HandleRebirthMessage");
    t[177] = Pending("Tqo_StageCtrl.HandleFireworksMessage");
    t[178] = Pending("Tqo_StageCtrl.HandleBeggingMessage");
    t[179] = Pending("Tqo_StageCtrl.HandlePartnerMessage");
    t[180] = Pending("Tqo_StageCtrl.HandleHeadquartersMessage");
    t[181] = Pending("Tqo_StageCtrl.HandleTrainingAndRestMessage");
    t[182] = Pending("Tqo_StageCtrl.HandleArtAndBattleSettings");
    t[183] = Pending("HandleMercenaryAndPetMessage");
    t[184] = Pending("HandleRecordAndTableGameMessage");
    t[185] = Pending("Tqo_StageCtrl.HandleCartAndMasterMessage");
    t[186] = Pending("Tqo_StageCtrl.HandleShipMessage");
    t[187] = Pending("HandleHouseMessage");
    t[188] = Pending("HandleLandAndServiceMessage");
    t[189] = Pending("HandleExchangeAndQuizMessage");
    t[190] = Pending("Tqo_StageCtrl.HandleStudyAndAffectionMessage");
    t[191] = Pending("Tqo_StageCtrl.HandleSectMessage");
    t[194] = Pending("HandleHeadquartersLayoutMessage");
    // Battle messages: one forwarder for 44 codes; it gets the code too.
    for (int c : BattleCodes()) t[c] = Pending("Tqo_StageCtrl.ForwardBattleMessage");
    // Codes 199, 209 and 252 lie among the battle codes but are not in BattleCodes, so the loop
    // above does not touch them and their order relative to it does not matter. If one were added
    // to BattleCodes, the assignment below the loop would still win.
    t[199] = Pending("HandleCustomerServiceLine");
    t[209] = Pending("Tqo_StageCtrl.HandleBattleStart");
    t[252] = Outside("HandleWarModePacket", &HandleWarModePacket);
    t[255] = Stage("Tqo_StageCtrl.HandleDebugLengthBox", &Tqo_StageCtrl::HandleDebugLengthBox);
    return t;
}

// Built on the first call and kept until the program ends, so references to its entries stay valid
// between messages. Being a local static, it does not depend on the order in which globals of
// different source files are initialised.
const std::array<DispatchRoute, 256>& Table() {
    static const std::array<DispatchRoute, 256> table = BuildTable();
    return table;
}

// The position of an entry is its meaning: Route151 picks by index 0, 1 or 2, and PendingHandler
// derives a log slot from the same index. Reordering the entries would send sub-codes to the wrong
// handler without any compile error.
const std::array<DispatchRoute, 3>& Table151() {
    static const std::array<DispatchRoute, 3> t = {
        Pending("Tqo_StageCtrl.HandleSmsSendResult"),
        Pending("HandleColourBallCardMessage"),
        Pending("HandleNumberLotteryMessage"),
    };
    return t;
}

// Where the records of routes without a built handler go: the first record of each code
// (and of each part of code 151) is logged, every record is dropped.
void PendingHandler(Tqo_StageCtrl& s, uint8_t code, const DispatchRoute& route) {
    // Ordinary codes use their own number, 0 to 255, as the slot in which the first record is
    // remembered. The parts of code 151 need slots of their own, or the first one logged would
    // silence the other two.
    size_t slot = code;
    if (code == 151) {
        const auto& sub = Table151();
        for (size_t i = 0; i < sub.size(); ++i) {
            // Compares addresses, not contents, so the route must be the very entry of Table151;
            // this is why routes travel by reference from Route151 to here. A copied route would
            // match nothing and stay on slot 151. For example, first byte 20 gives entry 1 and so
            // slot 257, while first byte 5 uses slot 256.
            if (&sub[i] == &route) slot = 256 + i;
        }
    }
    // Keeps a frequent message from flooding the log. The return is a normal one, so records
    // dropped here do not raise droppedRecords_, which counts only those that ended in an
    // exception.
    if (!s.FirstPendingRecord(slot)) return;
    LogInfo("server message " + std::to_string(code) + " (" + route.name +
            ") dropped: its handler is not available yet");
}

// The first handler pointer that is set wins, so a route should set just one of them; a second
// would never be called. The Handled test comes last because a pending route also passes it: it
// separates a known code waiting for its handler from an empty route, which falls through and does
// nothing.
void CallRoute(Tqo_StageCtrl& s, uint8_t code, const DispatchRoute& route, const ByteString& payload) {
    if (route.stage) {
        (s.*route.stage)(payload);
    } else if (route.withCode) {
        (s.*route.withCode)(code, payload);
    } else if (route.outside) {
        route.outside(payload);
    } else if (route.outsideStage) {
        // The form for a free function that must change the controller or send through it.
        route.outsideStage(s, payload);
    } else if (route.Handled()) {
        PendingHandler(s, code, route);
    }
}

}  // namespace

// Needs no range check: the index is a byte and the table has 256 entries. For code 151 it returns
// the marker route, not one of the three parts.
const DispatchRoute& RouteOf(uint8_t code) { return Table()[code]; }

// Maps the sub-code to its part by closed ranges: 1 and 10 give entry 0, 11 and 30 entry 1, 31 and
// 50 entry 2. The values 0 and 51 to 255 get the empty route, so such a record is dropped without
// a log line or an error.
const DispatchRoute& Route151(uint8_t firstByte) {
    // Static because the function returns a reference; a plain local would be gone before the
    // caller used it.
    static const DispatchRoute ignored{};
    if (firstByte >= 1 && firstByte <= 10) return Table151()[0];
    if (firstByte >= 11 && firstByte <= 30) return Table151()[1];
    if (firstByte >= 31 && firstByte <= 50) return Table151()[2];
    return ignored;
}

void Tqo_StageCtrl::DispatchServerMessage(uint8_t code, const ByteString& payload) {
    // Puts the shared reader at the first byte of this record. For code 151 that byte is the
    // sub-code, which is not removed, so a handler of one of its parts finds it in front of its
    // own data. As there is one reader per controller, a handler that dispatched another message
    // from inside would find the reader emptied afterwards.
    reader_.Reset(payload);
    // Saved before the member is overwritten, because the error line below reports the code that
    // came before this one.
    const uint8_t previous = previousCode_;
    // Stored before the handler runs, so a record that fails, is pending or is ignored still
    // counts as the previous code for the next message.
    previousCode_ = code;
    try {
        const DispatchRoute& route = Table()[code];
        if (route.split151) {
            // The check must come before the read of payload[0], since an empty record has no byte
            // to choose a part by. It sits inside the try block, so it takes the same path as an
            // error thrown by a handler.
            if (payload.empty()) throw RangeError("code 151 without a sub-code");
            CallRoute(*this, code, Route151(static_cast<uint8_t>(payload[0])), payload);
        } else {
            CallRoute(*this, code, route, payload);
        }
    } catch (const std::exception& e) {
        // One bad record is dropped; the tick goes on with the next one. The payload
        // itself is never logged (it may carry account data).
        ++droppedRecords_;
        // The unread count shows how far the handler got before it failed: a 12-byte record that
        // failed after 5 bytes logs "7 of 12 bytes unread". It only reflects reads made through
        // reader_; a handler that takes bytes straight from the payload leaves the count at the
        // full size.
        LogError("server message " + std::to_string(code) + " dropped: " + e.what() + "; " +
                 std::to_string(reader_.Remaining()) + " of " + std::to_string(payload.size()) +
                 " bytes unread; previous code " + std::to_string(previous));
    }
    // Reached after a normal return and after a caught exception alike, so the reader does not
    // carry one record's data over to code that runs between messages.
    reader_.Reset({});
}

}  // namespace qc
