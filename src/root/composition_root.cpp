#include "root/composition_root.h"

#include <memory>

#include "app/client_context.h"
#include "app/stage_handlers.h"
#include "battle/battle_handlers.h"
#include "features/events/server_event.h"
#include "features/economy/economy_handlers.h"
#include "features/growth/growth_handlers.h"
#include "handlers/feature_message_handlers.h"
#include "app/data_checksums.h"
#include "root/services_root.h"
#include "root/widget_world_root.h"
#include "root/outgoing_world_root.h"
#include "app/chat_handlers.h"
#include "windows/note_log_service.h"
#include "windows/game_keys.h"
#include "windows/qo_okcancelform.h"
#include "app/services/question_service.h"
#include "world/world_handlers.h"
#include "world/world_model_service.h"
#include "world/own_role_service.h"
#include "world/own_role_handlers.h"
#include "scene/scene_handlers.h"
#include "windows/chat_notice_handlers.h"
#include "scene/map_entry_handlers.h"
#include "scene/scene_walk.h"
#include "world/world_view_handlers.h"
#include "world/own_art_handlers.h"
#include "world/party_handlers.h"
#include "world/ground_item_handlers.h"
#include "windows/item_kind_use.h"
#include "games/mall_handlers.h"
#include "features/housing/housing_handlers.h"
#include "world/ground_item_routing.h"
#include "features/transport/transport_handlers.h"
#include "features/transport/transport_service.h"
#include "features/sects/text_prompt_service.h"
#include "features/sects/sects_handlers.h"
#include "features/pets/pets_service.h"
#include "features/skills/skills_handlers.h"
#include "features/sea/sea_handlers.h"
#include "games/lottery_handlers.h"
#include "root/small_game_root.h"
#include "battle/input/fight_input.h"
#include "battle/input/fight_input_rules.h"
#include "kungfu/kungfu_cursor_actions.h"
#include "features/skills/rud_comchooseform.h"
#include "ui/cursor_actions.h"

namespace qc {
namespace {

// The question dialogs of the user-interface core (null before it creates them).
class CoreQuestionDialogs final : public QuestionService {
public:
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t x, int32_t y) override {
        if (OKCancelForm == nullptr) return QuestionService::AskOkCancel(tag, text, std::move(onAnswer), x, y);
        if (x >= 0) OKCancelForm->SetBounds(x, y, OKCancelForm->Width, OKCancelForm->Height);
        OKCancelForm->AskOkCancel(tag, text, std::move(onAnswer));
        return true;
    }
    bool AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, Answer onAnswer) override {
        if (Mav_OKCancelForm == nullptr) return QuestionService::AskWithCountdown(tag, text, seconds, std::move(onAnswer));
        Mav_OKCancelForm->AskWithCountdown(tag, text, seconds, std::move(onAnswer));
        return true;
    }
};

}  // namespace

void RegisterAllHandlers(ClientContext& context) {
    MessageRegistry& m = context.Messages();
    RegisterStageHandlers(m);
    RegisterWorldHandlers(m);
    RegisterFeatureMessageHandlers(m);
    RegisterBattleHandlers(m);
    RegisterGrowthHandlers(m);
    RegisterChatHandlers(m);
    RegisterOwnRoleHandlers(m);
    RegisterSceneHandlers(m);
    RegisterChatNoticeHandlers(m);
    RegisterMapEntryHandlers(m);
    RegisterWorldViewHandlers(m);
    RegisterOwnArtHandlers(m);
    RegisterPartyHandlers(m);
    RegisterGroundItemHandlers(m);
    RegisterEventHandlers(m);
    RegisterEconomyHandlers(m);
    // Last: the mall takes 93/9 and 172/52 only where their owners left them free.
    RegisterMallHandlers(m);
    RegisterTransportHandlers(m);
    RegisterSectsHandlers(m);
    RegisterHousingHandlers(m);
    RegisterSkillsHandlers(m);
    RegisterSeaHandlers(m);
    RegisterNumberLotteryHandlers(m);
}

void InstallServices(ClientContext& context) {
    context.windows.Own(std::make_unique<RootWindowsService>());
    context.scene.Own(std::make_unique<RootSceneService>());
    context.battle.Own(std::make_unique<RootBattleService>());
    // Reaches the game stage's message log while it exists, the null form otherwise.
    context.messageLog.Own(std::make_unique<NoteFormLogService>());
    context.gameStage.Own(std::make_unique<RootGameStageService>());
    context.dataChecksum.Own(std::make_unique<FileDataChecksumService>());
    context.InstallNetWorld(std::make_unique<RootNetWorld>());
    context.world.Own(std::make_unique<WorldModelService>());
    // Forwards to the own character while the game stage holds one.
    context.ownCharacter.Own(std::make_unique<RoleCharacterService>());
    SetSceneNpcShop(&EconomyNpcShop());
    context.carts.Own(std::make_unique<TransportCartService>());
    context.textPrompt.Own(std::make_unique<SharedTextPromptService>());
    // The main window installs the stage screen itself.
    InstallWidgetWorld();
    // What the outgoing messages read of the avatar, the map, the log and the stage.
    InstallOutgoingWorld();
    // Use by item kind; its world reaches the battle, the own character and the windows
    // as they are built (it keeps no state of its own, so one serves every context).
    static KindUseWorld kindUseWorld;
    // Crafting tools are claimed first; every other use goes on to the use by kind.
    context.itemUse.Own(std::make_unique<SkillsItemUse>(std::make_unique<ItemKindUse>(kindUseWorld)));
    context.mall.Own(std::make_unique<StoreMallService>());
    context.pets.Own(std::make_unique<PetWindowsService>());
    SetSceneHousing(&HousingLinkInstance());
    // The map walk; housing and the sea take their presses above it (their layers rank higher).
    InstallMapWalk();
    InstallHousingRouting();
    // Walking on house and headquarters maps consults the layout engines' grids.
    context.layoutGrid.Own(std::make_unique<HousingLayoutGrid>());
    // Ground items and remains under the mouse: taken onto the cursor, dropped on the avatar.
    InstallGroundItemRouting();
    context.questions.Own(std::make_unique<CoreQuestionDialogs>());
    InstallSeaServices(context);
    static NumberLotteryLink lotteryLink;
    SetSceneLottery(&lotteryLink);
    // The mini-game host's games and windows, and scene mode 3's input.
    InstallSmallGames(context);
    // The game windows' keys (HUD, log, Ctrl state) in the one input router.
    InstallGameWindowKeys();
    // The battle's keys and mouse (the top input layer), and what they need of the battle rules and the
    // skills window as far as those exist.
    InstallFightInput();
    InstallFightInputRules();
    // What the cursor numbers of the martial arts and the life skills do when their
    // action ends.
    RegisterKungfuCursorActions(CursorActionTable);
    RegisterSkillsCursorActions(CursorActionTable);
}

void BuildClient(ClientContext& context) {
    RegisterAllHandlers(context);
    InstallServices(context);
}

}  // namespace qc
