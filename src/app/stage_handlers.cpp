// The stage controller's server messages. The handlers are operations of the one stage
// controller (reached through its global while the context does not own it yet); a
// record that arrives while there is none is dropped with the registry's failure log.
#include "app/stage_handlers.h"

#include <cstdint>
#include <utility>

#include "app/client_context.h"
#include "app/qo_stagectrl.h"
#include "base/errors.h"
#include "net/msg_registry.h"

namespace qc {
namespace {

Tqo_StageCtrl& Stage() {
    if (!StageCtrl) throw PlainError("no stage controller");
    return *StageCtrl;
}

using Member = void (Tqo_StageCtrl::*)(PayloadReader&);

void RegisterMember(MessageRegistry& m, uint8_t code, const char* name, Member member) {
    m.Register(code, name, [member](ClientContext&, PayloadReader& r) { (Stage().*member)(r); });
}

struct PendingEntry {
    uint8_t code;
    const char* name;
};

// The stage controller's handlers that are not built yet, by topic.
constexpr PendingEntry kPending[] = {
    // Characters in view.
    // Own character values, martial-art list and server counter.
    // Card top-up.
    {146, "Tqo_StageCtrl.HandleCardTopUpResult"},
    // Shops and NPC talk, mail, service results, jobs and work, organisations, bank, auction,
    // safe trade, status and game-master views, lotteries and dice, and the family handlers
    // that read a sub-code (war, wedding, fireworks, partners, headquarters, ships, sects ...).
    {26, "Tqo_StageCtrl.HandleServiceResult"},
    {38, "Tqo_StageCtrl.HandleBankMoneyResult"},
    {39, "Tqo_StageCtrl.HandleBankItemResult"},
    {40, "Tqo_StageCtrl.HandleBankContents"},
    {55, "Tqo_StageCtrl.HandleAuctionList"},
    {56, "Tqo_StageCtrl.HandleAuctionResult"},
    {57, "Tqo_StageCtrl.HandleTopTenBoard"},
    {58, "Tqo_StageCtrl.HandleAuctionBid"},
    {60, "Tqo_StageCtrl.HandleAuctionSlotState"},
    {62, "Tqo_StageCtrl.HandleMailList"},
    {63, "Tqo_StageCtrl.HandleMailNotice"},
    {70, "Tqo_StageCtrl.HandleMailContent"},
    {71, "Tqo_StageCtrl.HandleWorkRewardItem"},
    {72, "Tqo_StageCtrl.HandleQuestReward"},
    {73, "Tqo_StageCtrl.HandleEscortGoodsList"},
    {74, "Tqo_StageCtrl.HandleEscortConsigned"},
    {75, "Tqo_StageCtrl.HandleItemClaimed"},
    {76, "Tqo_StageCtrl.HandleWorkItemGranted"},
    {77, "Tqo_StageCtrl.HandleEscortJobList"},
    {78, "Tqo_StageCtrl.HandleRecommendationResult"},
    {79, "Tqo_StageCtrl.HandleOrganisationFounded"},
    {80, "Tqo_StageCtrl.HandleOrganisationLeaderChanged"},
    {81, "Tqo_StageCtrl.HandleOrganisationRankChanged"},
    {82, "Tqo_StageCtrl.HandleOrganisationFunds"},
    {83, "Tqo_StageCtrl.HandleOrganisationTitleGranted"},
    {84, "Tqo_StageCtrl.HandleOrganisationInvitation"},
    {85, "Tqo_StageCtrl.HandleOrganisationJoinAnswer"},
    {86, "Tqo_StageCtrl.HandleOrganisationMemberExpelled"},
    {87, "Tqo_StageCtrl.HandleOrganisationMemberLeft"},
    {88, "Tqo_StageCtrl.HandleOrganisationRanking"},
    {89, "Tqo_StageCtrl.HandleOrganisationRules"},
    {90, "Tqo_StageCtrl.HandleRecallVote"},
    {91, "Tqo_StageCtrl.HandleOrganisationLeaderRecalled"},
    {92, "Tqo_StageCtrl.HandleOrganisationMembersOnline"},
    {94, "Tqo_StageCtrl.HandleNpcTalkText"},
    {95, "Tqo_StageCtrl.HandleInnRestResult"},
    {99, "Tqo_StageCtrl.HandleOwnBasicValues"},
    {100, "Tqo_StageCtrl.HandleWorkResult"},
    {101, "Tqo_StageCtrl.HandleWorkStopped"},
    {102, "Tqo_StageCtrl.HandleSowResult"},
    {103, "Tqo_StageCtrl.HandleWorkZoneState"},
    {104, "Tqo_StageCtrl.HandleStudyProgress"},
    {106, "Tqo_StageCtrl.HandleToolUseFailed"},
    {108, "Tqo_StageCtrl.HandleWorkZonePlots"},
    {109, "Tqo_StageCtrl.HandleWorkProgress"},
    {111, "Tqo_StageCtrl.HandleInnerForceTraining"},
    {112, "Tqo_StageCtrl.HandleScriptureTraining"},
    {115, "Tqo_StageCtrl.HandleBountyList"},
    {116, "Tqo_StageCtrl.HandleHunterLicenceResult"},
    {121, "Tqo_StageCtrl.HandleGmOnlineList"},
    {122, "Tqo_StageCtrl.HandleMartialArtDeleted"},
    {126, "Tqo_StageCtrl.HandleCharacterClashMark"},
    {127, "Tqo_StageCtrl.HandleIntimidateResult"},
    {128, "Tqo_StageCtrl.HandleMartialArtUpdated"},
    {136, "Tqo_StageCtrl.HandleBankStorageFee"},
    {141, "Tqo_StageCtrl.HandlePlayerAddressInfo"},
    {142, "Tqo_StageCtrl.HandleChecksumRequest"},
    {143, "Tqo_StageCtrl.HandleSkillUseResult"},
    {144, "Tqo_StageCtrl.HandleMentorList"},
    {145, "Tqo_StageCtrl.HandleMentorRecommended"},
    {149, "Tqo_StageCtrl.HandleMapMarker"},
    {152, "Tqo_StageCtrl.HandleOrganisationMailQuote"},
    {153, "Tqo_StageCtrl.HandleCharacterEffects"},
    {154, "Tqo_StageCtrl.HandleDiceGameOpen"},
    {155, "Tqo_StageCtrl.HandleDiceRolled"},
    {156, "Tqo_StageCtrl.HandleLockedAccountsList"},
    {157, "Tqo_StageCtrl.HandleMonthFeePoints"},
    {161, "Tqo_StageCtrl.HandleHunterState"},
    {162, "Tqo_StageCtrl.HandleHunterFlag"},
    {164, "Tqo_StageCtrl.HandleWordLotteryBought"},
    {165, "Tqo_StageCtrl.HandleWordLotteryResult"},
    {166, "Tqo_StageCtrl.HandleWordLotteryNotice"},
    {171, "Tqo_StageCtrl.HandleDiceTableMessage"},
    {174, "Tqo_StageCtrl.HandleWeddingMessage"},
    {176, "Tqo_StageCtrl.HandleRebirthMessage"},
    {177, "Tqo_StageCtrl.HandleFireworksMessage"},
    {178, "Tqo_StageCtrl.HandleBeggingMessage"},
    {179, "Tqo_StageCtrl.HandlePartnerMessage"},
    {180, "Tqo_StageCtrl.HandleHeadquartersMessage"},
};

}  // namespace

void RegisterStageHandlers(MessageRegistry& m) {
    // Login and account messages.
    RegisterMember(m, 1, "Tqo_StageCtrl.HandleLoginResult", &Tqo_StageCtrl::HandleLoginResult);
    RegisterMember(m, 3, "Tqo_StageCtrl.HandleNoOperation", &Tqo_StageCtrl::HandleNoOperation);
    RegisterMember(m, 5, "Tqo_StageCtrl.HandleSessionEnded", &Tqo_StageCtrl::HandleSessionEnded);
    RegisterMember(m, 22, "Tqo_StageCtrl.HandlePasswordChangeResult", &Tqo_StageCtrl::HandlePasswordChangeResult);
    RegisterMember(m, 30, "Tqo_StageCtrl.HandleGameEntry", &Tqo_StageCtrl::HandleGameEntry);
    RegisterMember(m, 37, "Tqo_StageCtrl.HandleRoleNameCheckResult", &Tqo_StageCtrl::HandleRoleNameCheckResult);
    RegisterMember(m, 54, "Tqo_StageCtrl.HandleRoleDeleteResult", &Tqo_StageCtrl::HandleRoleDeleteResult);
    RegisterMember(m, 148, "Tqo_StageCtrl.HandleReferrerPrompt", &Tqo_StageCtrl::HandleReferrerPrompt);
    RegisterMember(m, 255, "Tqo_StageCtrl.HandleDebugLengthBox", &Tqo_StageCtrl::HandleDebugLengthBox);
    RegisterMember(m, 137, "Tqo_StageCtrl.HandleServerCounter", &Tqo_StageCtrl::HandleServerCounter);

    for (const PendingEntry& e : kPending) m.RegisterPending(e.code, e.name);
    // Code 151 is split by its first payload byte; 1 to 10 is the stage controller's
    // text-message result, the other two parts belong to the feature message handlers.
    m.RegisterPending(151, 1, 10, "Tqo_StageCtrl.HandleSmsSendResult");
    // Code 140's mutes (parts 1 to 3) are the chat unit's; the rest is the battle tally.
    m.RegisterPending(140, 4, 255, "Tqo_StageCtrl.HandleMuteAndBattleTally");
    // The sub-codes of these codes that stay with the stage controller; the others are
    // the feature message handlers'.
    m.RegisterPending(172, 1, 1, "Tqo_StageCtrl.HandlePlayerInspection");
    m.RegisterPending(173, 0, 10, "Tqo_StageCtrl.HandleOrganisationWarMessage");
    m.RegisterPending(173, 18, 255, "Tqo_StageCtrl.HandleOrganisationWarMessage");
    for (const auto& [first, last] : {std::pair<uint8_t, uint8_t>{0, 8}, {13, 34}, {36, 255}})
        m.RegisterPending(181, first, last, "Tqo_StageCtrl.HandleTrainingAndRestMessage");
    for (const auto& [first, last] : {std::pair<uint8_t, uint8_t>{42, 47}, {49, 255}})
        m.RegisterPending(185, first, last, "Tqo_StageCtrl.HandleCartAndMasterMessage");
    for (const auto& [first, last] : {std::pair<uint8_t, uint8_t>{0, 19}, {22, 23}, {30, 49}, {51, 51}, {53, 255}})
        m.RegisterPending(190, first, last, "Tqo_StageCtrl.HandleStudyAndAffectionMessage");
    // Codes 181, 185 and 191 are split by their first payload byte: the transport and sect
    // windows handle their parts (siege times 181/9..12, carts 185/0..11, the sect status
    // 191/7 and the sect flags 191/36); the feature handlers take 181/35 and 185/12..40
    // and 48; the rest waits for its subsystems.
    for (const auto& [first, last] : {std::pair<uint8_t, uint8_t>{0, 6}, {8, 35}, {37, 255}})
        m.RegisterPending(191, first, last, "Tqo_StageCtrl.HandleSectMessage");
    // Code 186: the ship manager takes 27, 30, 53, 60, 62, 75, 77 and 100 to 102, the ship
    // control bar the voyage state 25; the rest waits for the shipyard and the ship
    // control notices.
    for (const auto& [first, last] : {std::pair<uint8_t, uint8_t>{0, 24}, {26, 26}, {28, 29}, {31, 52}, {54, 59}, {61, 61},
                                      {63, 74}, {76, 76}, {78, 99}, {103, 255}})
        m.RegisterPending(186, first, last, "Tqo_StageCtrl.HandleShipMessage");
}

// The receive side of the stage controller's tick: every record goes to the registry.
void Tqo_StageCtrl::DispatchServerMessage(uint8_t code, const ByteString& payload) {
    Context().Messages().Dispatch(Context(), code, payload);
}

}  // namespace qc
