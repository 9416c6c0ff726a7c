// The composition root builds the real client: each module installs the real form of the
// service slots it implements, the modules stay reachable by their class, and no slot of
// the running client keeps its null form (a test double).
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <string_view>
#include <vector>

#include "core/core_module.h"
#include "core/client_context.h"
#include "core/data_checksums.h"
#include "engine/picture/ijl_jpg.h"
#include "engine/util/locale_flag.h"
#include "battle/battle_module.h"
#include "battle/link/sect_charge_messages.h"
#include "features/housing/housing_handlers.h"
#include "features/pets/pets_service.h"
#include "features/sects/sect_fireworks.h"
#include "features/sects/text_prompt_service.h"
#include "features/skills/skills_crafting_world.h"
#include "features/skills/skills_handlers.h"
#include "features/transport/transport_service.h"
#include "games/games_module.h"
#include "games/mall_handlers.h"
#include "net/net_world.h"
#include "net/out_message.h"
#include "root/composition_root.h"
#include "root/net_world_root.h"
#include "root/services_root.h"
#include "root/small_game_root.h"
#include "scene/scene_module.h"
#include "support/picture_writer.h"
#include "windows/command_gates.h"
#include "windows/command_table.h"
#include "windows/control_bar_link.h"
#include "windows/helper_form.h"
#include "windows/note_log_service.h"
#include "windows/windows_module.h"
#include "world/outgoing_world_link.h"
#include "world/own_role_service.h"
#include "world/qo_manmanager.h"
#include "world/role_actions.h"
#include "world/world_model_service.h"

namespace qc::test {
namespace {

template <class Real, class Service>
bool IsRealForm(Service& service) {
    return dynamic_cast<Real*>(&service) != nullptr;
}

struct RootSlotRow {
    const char* slot;
    const char* module;  // the module that installs its real form
    bool (*real)(ClientContext&);
};

const RootSlotRow kRootSlots[] = {
    {"dataChecksum", "app", [](ClientContext& c) { return IsRealForm<FileDataChecksumService>(c.DataChecksum()); }},
    {"world", "world", [](ClientContext& c) { return IsRealForm<WorldModelService>(c.World()); }},
    {"ownCharacter", "world", [](ClientContext& c) { return IsRealForm<RoleCharacterService>(c.OwnCharacter()); }},
    {"scene", "scene", [](ClientContext& c) { return IsRealForm<SceneCtrlService>(c.Scene()); }},
    {"messageLog", "windows", [](ClientContext& c) { return IsRealForm<NoteFormLogService>(c.MessageLog()); }},
    {"questions", "windows", [](ClientContext& c) { return IsRealForm<CoreQuestionDialogs>(c.Questions()); }},
    {"controlBar", "windows", [](ClientContext& c) { return IsRealForm<ControlBarLink>(c.ControlBar()); }},
    {"battle", "battle", [](ClientContext& c) { return IsRealForm<JqBattleService>(c.Battle()); }},
    {"net world", "glue", [](ClientContext&) { return IsRealForm<RootNetWorld>(NetWorldView()); }},
    {"featureMessages", "battle", [](ClientContext& c) { return IsRealForm<BattleFeatureMessages>(c.FeatureMessages()); }},
    {"layoutGrid", "housing", [](ClientContext& c) { return IsRealForm<HousingLayoutGrid>(c.LayoutGrid()); }},
    {"pets", "pets", [](ClientContext& c) { return IsRealForm<PetWindowsService>(c.Pets()); }},
    {"sea", "sea", [](ClientContext& c) { return c.sea.Built(); }},
    {"textPrompt", "sects", [](ClientContext& c) { return IsRealForm<SharedTextPromptService>(c.TextPrompt()); }},
    {"itemUse", "skills", [](ClientContext& c) { return IsRealForm<SkillsItemUse>(c.ItemUse()); }},
    {"carts", "transport", [](ClientContext& c) { return IsRealForm<TransportCartService>(c.Carts()); }},
    {"mall", "games", [](ClientContext& c) { return IsRealForm<StoreMallService>(c.Mall()); }},
    {"windows", "glue", [](ClientContext& c) { return IsRealForm<RootWindowsService>(c.Windows()); }},
    {"gameStage", "glue", [](ClientContext& c) { return IsRealForm<RootGameStageService>(c.GameStage()); }},
    {"smallGames", "glue", [](ClientContext& c) { return IsRealForm<RootSmallGameService>(c.SmallGames()); }},
    {"craftingWorld", "skills", [](ClientContext& c) { return IsRealForm<SkillsCraftingWorld>(c.CraftingWorld()); }},
    {"helper", "windows", [](ClientContext& c) { return IsRealForm<WindowsHelperService>(c.Helper()); }},
};

bool HasModuleNamed(const ClientContext& context, std::string_view name) {
    for (const auto& m : context.Modules()) {
        if (m->Name() == name) return true;
    }
    return false;
}

TEST(CompositionRoot, EveryImplementedSlotHoldsItsModulesRealForm) {
    ClientContext context;
    ScopedContext use(context);
    BuildClient(context);
    for (const RootSlotRow& row : kRootSlots) {
        EXPECT_TRUE(HasModuleNamed(context, row.module)) << row.slot << " <- " << row.module;
        EXPECT_TRUE(row.real(context)) << row.slot << " <- " << row.module;
    }
    // Not implemented by any module: the main window installs the stage screen while it
    // runs.
    EXPECT_FALSE(context.stageScreen.Built());
}

// A JPEG entry whose data break off inside the picture: the built client tells the
// decoder's error text as a data notice and goes on.
TEST(CompositionRoot, ADamagedJpegIsToldAsADataNotice) {
    ClientContext context;
    ScopedContext use(context);
    BuildClient(context);
    ASSERT_TRUE(JpegErrorSlot().Installed());
    struct Notices : ConvertedMessageLinks {
        std::vector<ByteString> shown;
        void Show(const ByteString& text) override { shown.push_back(text); }
    } notices;
    ScopedLinks<ConvertedMessageLinks> collect(ConvertedMessageSlot(), notices);
    const std::string jpeg = MakeJpegBgr(64, 64, TestSceneBgr(64, 64));
    TIJL_JpgToBmp decoder;
    decoder.OpenBytes(jpeg.substr(0, jpeg.size() / 2));
    ASSERT_TRUE(decoder.Ready());
    std::vector<uint8_t> out(64 * 64 * 3);
    EXPECT_FALSE(decoder.DecodeRect(out.data(), out.size(), TRect{0, 0, 64, 64}));
    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_NE(notices.shown[0].find('('), ByteString::npos) << notices.shown[0];
    JpegErrorSlot().Set(nullptr);
}

// Every slot the context declares, not only those of the table above: a slot added later
// fails here until a module installs its real form.
TEST(CompositionRoot, NoServiceOfTheRunningClientIsLeftInItsNullForm) {
    ClientContext context;
    ScopedContext use(context);
    BuildClient(context);
    ASSERT_FALSE(context.ServiceSlots().empty());
    for (const ServiceSlotBase* slot : context.ServiceSlots()) {
        // The main window installs the stage screen when it is made (its own test holds it).
        if (std::string_view(slot->Name()) == "stageScreen") continue;
        EXPECT_FALSE(slot->IsNullForm()) << "service " << slot->Name() << " is still its null form";
    }
}

// The links whose defaults are test doubles: the running client replaces each with the
// form of the subsystem that owns the operation.
TEST(CompositionRoot, TheLinksOfTheRunningClientAreTheirOwnersForms) {
    ClientContext context;
    ScopedContext use(context);
    BuildClient(context);
    EXPECT_TRUE(JpegErrorSlot().Installed()) << "the JPEG error box (app)";
    EXPECT_NE(FlightArtKindSource(), nullptr) << "the light-body art kinds (kungfu)";
    EXPECT_NE(dynamic_cast<SectFireworkLink*>(&SceneFireworks()), nullptr) << "the fireworks (sects)";
    EXPECT_NE(typeid(OutgoingWorldView()), typeid(ContextOutgoingWorld)) << "the outgoing world (windows)";
    EXPECT_TRUE(static_cast<bool>(RoleListPopupOpener())) << "the list pop-up by kind (windows)";
    const CommandProbes& probes = ProbesOf(context);
    EXPECT_NE(probes.famousFightWindowExists, nullptr) << "the famous-family fight window probe (events)";
    EXPECT_NE(probes.casinoLobbyExists, nullptr) << "the game-table lobby probe (sects)";
    EXPECT_NE(probes.selectShipChannel, nullptr) << "the ship channel probe (sea)";
    EXPECT_NE(probes.currentShipKind, nullptr) << "the current ship probe (sea)";
    JpegErrorSlot().Set(nullptr);
}

TEST(CompositionRoot, ModulesAreAddedOnceInLayerOrderAndReachableByClass) {
    ClientContext context;
    ScopedContext use(context);
    // Messages alone (as the message tests and fuzz targets build), then the services:
    // one set of modules serves both.
    RegisterAllHandlers(context);
    const auto count = context.Modules().size();
    InstallServices(context);
    EXPECT_EQ(context.Modules().size(), count);
    std::string order;
    for (const auto& m : context.Modules()) order += std::string(m->Name()) + " ";
    // The games (the mall takes only what the others left free) come after every other
    // subsystem; the battle's input is chained over the scene's and the windows'.
    EXPECT_EQ(order,
              "core app world scene kungfu windows handlers battle economy events growth housing pets sea sects "
              "skills transport games glue ");
    EXPECT_EQ(&context.Module<CoreModule>(), context.Modules().front().get());
    EXPECT_EQ(context.FindModule<GamesModule>(), context.Modules()[context.Modules().size() - 2].get());
}

// Every command the panel's gates let through (the immortal channel's slot too) has the
// runner of the subsystem that owns it.
TEST(CompositionRoot, EveryCommandTheGatesPassHasItsRunner) {
    ClientContext context;
    ScopedContext use(context);
    BuildClient(context);
    WindowsModule* windows = context.FindModule<WindowsModule>();
    ASSERT_NE(windows, nullptr);
    int commands = 0;
    for (int32_t id = 1000; id <= 9999; ++id) {
        if (!IsCommandId(id, true)) continue;
        ++commands;
        EXPECT_NE(windows->Commands().RunnerOf(id), nullptr) << "command " << id;
    }
    EXPECT_EQ(commands, kCommandCount);
}

}  // namespace
}  // namespace qc::test
