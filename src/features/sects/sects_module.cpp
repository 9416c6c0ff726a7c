#include "features/sects/sects_module.h"

#include "core/core_module.h"
#include "core/client_context.h"
#include "features/sects/family_windows.h"
#include "features/sects/mav_bonus.h"
#include "features/sects/mav_casino.h"
#include "features/sects/mav_casinomenu.h"
#include "features/sects/mav_guesslight.h"
#include "features/sects/mav_laba.h"
#include "features/sects/mav_myfactionform.h"
#include "features/sects/mav_recordwugon.h"
#include "features/sects/mav_setnotecolor.h"
#include "features/sects/mav_stitchqa.h"
#include "features/sects/mav_textinputform.h"
#include "features/sects/mav_treasure.h"
#include "features/sects/sect_fireworks.h"
#include "features/sects/sect_merge_handlers.h"
#include "features/sects/sect_news_handlers.h"
#include "features/sects/sects_handlers.h"
#include "features/sects/text_prompt_service.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "ui/input_layers.h"
#include "ui/qo_cursor.h"
#include "windows/command_daily.h"
#include "windows/mav_drillwugon.h"
#include "windows/windows_module.h"
#include "world/qo_mapctrl.h"

namespace qc {

void SectsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterSectsHandlers(messages);
    RegisterSectNewsHandlers(messages);
    RegisterSectMergeHandlers(messages);
    RegisterFestivalLightHandlers(messages);
}

namespace {

// The game-table command: refused in a party, at sea or on a vehicle; the cursor's
// pending work ends before the settings menu opens.
void RunGameTableCommand(ClientContext& context, int32_t) {
    if (IsReservedCharacterId(context.OwnCharacter().OwnId())) return;
    if (context.OwnCharacter().Hud().partyId != 0) {
        context.MessageLog().AddNote("组队中 无法进入小游戏", 0);
        return;
    }
    if (context.Sea().HasShipAtSea() || ProbesOf(context).VehicleNumber() != 0) {
        context.MessageLog().AddNote("目前状态无法使用", 0);
        return;
    }
    PendingCursorWork work;
    work.practiceWindow = Mav_DrillWugon() != nullptr;
    if (GameCursor() != nullptr) {
        work.cursor = GameCursor()->CursorNumber;
        work.carrying = GameCursor()->CarriedObject != nullptr;
    }
    work.goldStoveOpen = NpcWindows().Exists("Tzil_GoldStoveForm");
    work.advancedWorkState = HiredHelpSlot().Get().AdvancedWorkState();
    // An open gold stove is hidden. The work-end operation, whatever the end code, is the
    // cursor's cancel: the pending work ends and the cursor goes back to the arrow. The
    // end code stays on the cursor as what was interrupted: closing the chooser or the
    // lobby, or the end of the table game, gives that work back and clears it.
    if (work.goldStoveOpen) NpcWindows().Open("life skills", "Tzil_GoldStoveForm", {"Hide", {}, {}, {}});
    const int32_t endCode = GameTableEndCode(work);
    if (endCode != 0 && GameCursor() != nullptr) {
        GameCursor()->CancelAction();
        GameCursor()->AutomationKind = static_cast<uint8_t>(endCode);
    }
    OpenCasinoMenu(1);
}

}  // namespace

namespace {
// The riddle and wish lanterns hang over the map: they join the draw list, are drawn among
// the figures and show their hover texts above them.
class GuessLightMapLinks final : public MapFeatureLinks {
public:
    void AddToDrawList(Tqo_MapCtrl& map, int32_t cameraLeft, int32_t cameraTop) override {
        AddVisibleGuessLights(map, cameraLeft, cameraTop);
        AddVisibleWishLights(map, cameraLeft, cameraTop);
    }
    void DrawEntry(int32_t value, int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target) override {
        if (value > kWishLightEntryBase) DrawWishLight(value, cameraLeft, cameraTop, target);
        else DrawGuessLight(value, cameraLeft, cameraTop, target);
    }
    void DrawOverlay(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) override {
        DrawGuessLightHover(target, cameraLeft, cameraTop);
        DrawWishLightHover(target, cameraLeft, cameraTop);
    }
};

// A press on a hovered riddle lantern asks to answer it; one on a wish lantern reads or
// asks for it.
class GuessLightInput final : public InputLayer {
public:
    bool ClickWorldObject(Tqo_Element* hovered, uint32_t, int32_t, int32_t) override {
        TMav_GuessLightHandler* h = GuessLightHandler();
        if (TMav_GuessLight* lantern = h != nullptr ? h->LanternOf(hovered) : nullptr) {
            lantern->Click();
            return true;
        }
        Tzil_WhishLightHandler* wishes = WishLightHandler();
        Tzil_WishLight* light = wishes != nullptr ? wishes->LightOf(hovered) : nullptr;
        if (light == nullptr) return false;
        light->Click();
        return true;
    }
};
}  // namespace

void SectsModule::Install(ClientContext& context) {
    if (WindowsModule* windows = context.FindModule<WindowsModule>()) {
        windows->Commands().Register(2021, 2021, RunGameTableCommand);
        windows->Commands().Probes.casinoLobbyExists = [] { return Casino() != nullptr; };
    }
    WindowFactories& windows = WindowClasses(context);
    windows.Add<TMav_Casino>("TMav_Casino");
    windows.Add("TMav_CasinoMenu", []() -> Tqo_GrBasic* { return new TMav_CasinoMenu(0); });
    windows.Add<TMav_MyFactionForm>("TMav_MyFactionForm");
    windows.Add("TMav_TextInputForm", []() -> Tqo_GrBasic* { return new TMav_TextInputForm(0); });
    windows.Add<TMav_TextInputPop>("TMav_TextInputPop");
    windows.Add<TMav_Laba>("TMav_Laba");
    windows.Add<TMav_StitchQA>("TMav_StitchQA");
    windows.Add<TMav_Bonus>("TMav_Bonus");
    windows.Add<TMav_RecordWugon>("TMav_RecordWugon");
    windows.Add<TMav_Treasure>("TMav_Treasure");
    windows.Add<TMav_SetNoteColor>("TMav_SetNoteColor");
    windows.Add<TMav_SelectColor>("TMav_SelectColor");
    InstallFamilyWindows(context);

    // The slot machine: the openers create it; the server's results reach it only while
    // it exists.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener laba;
        laba.exists = [] { return Mav_Laba() != nullptr; };
        laba.open = [](const NpcWindowCall& call) {
            if (call.values.empty()) return;
            const int32_t value = call.values.front();
            if (call.operation == "Open") return OpenSlotMachine(value);
            if (Mav_Laba() == nullptr) return;
            if (call.operation == "SpinToPrize") Mav_Laba()->SpinToPrize(static_cast<uint16_t>(value));
            if (call.operation == "SetPendingBonus") Mav_Laba()->SetPendingBonus(static_cast<uint16_t>(value));
        };
        scene->NpcWindows().Register("TMav_Laba", std::move(laba));

        // The chat colours, from the message log's pop-up.
        NpcServiceWindows::Opener colours;
        colours.exists = [] { return NoteColorWindow() != nullptr; };
        colours.open = [](const NpcWindowCall&) { OpenNoteColorWindow(); };
        scene->NpcWindows().Register("TMav_SetNoteColor", std::move(colours));

        // The riddle lanterns: made by the event's start, fed by the riddle messages while
        // they hang (a message without them is dropped), taken down by the event's end.
        NpcServiceWindows::Opener lanterns;
        lanterns.exists = [] { return GuessLightHandler() != nullptr; };
        lanterns.open = [](const NpcWindowCall& call) {
            if (call.operation == "Create") {
                CreateGuessLightHandler();
                return;
            }
            if (call.operation == "Clear") return ClearGuessLights();
            TMav_GuessLightHandler* h = GuessLightHandler();
            if (h == nullptr) return;
            if (call.operation == "SetQuestions") h->SetQuestions(call.text);
            if (call.operation == "ShowAnswered") h->ShowAnswered(call.text);
            if (call.operation == "CloseLantern")
                for (const int32_t n : call.values) h->CloseLantern(n);
            if (call.operation == "SetQuestion" && call.values.size() == 2) h->SetQuestion(call.values[0], call.values[1]);
        };
        scene->NpcWindows().Register("TMav_GuessLightHandler", std::move(lanterns));

        // The quiz window: opened on a set with the server's payload when none is open; the
        // riddle of a lantern only on the lantern the player picked.
        NpcServiceWindows::Opener quiz;
        quiz.exists = [] { return QuizWindow() != nullptr; };
        quiz.open = [](const NpcWindowCall& call) {
            if (call.operation == "Close") {
                if (QuizWindow() != nullptr) QuizWindow()->Close();
                return;
            }
            // A new question set for the open window, or a new window: one quiz window at a
            // time, so an earlier one never stays behind unanswered.
            if (call.operation == "Restart" && !call.values.empty()) {
                TMav_StitchQA* open = QuizWindow();
                if (open == nullptr) return OpenQuizWindow(call.values.front(), call.text);
                open->QuestionIndex = 0;
                open->ChosenAnswer = TMav_StitchQA::kNoneChosen;
                return open->LoadQuizSet(call.values.front(), call.text);
            }
            if (call.values.empty() || QuizWindow() != nullptr) return;
            if (call.operation == "OpenRiddle") {
                const TMav_GuessLightHandler* h = GuessLightHandler();
                if (h == nullptr || h->PickedLantern != call.values.front()) return;
                return OpenQuizWindow(2, call.text);
            }
            if (call.operation == "Open") OpenQuizWindow(call.values.front(), call.text);
        };
        scene->NpcWindows().Register("TMav_StitchQA", std::move(quiz));

        // The bonus window: shown in a mode (none while one exists), or hidden as the
        // owner of an introducer prompt.
        NpcServiceWindows::Opener bonus;
        bonus.exists = [] { return BonusWindow() != nullptr; };
        bonus.open = [](const NpcWindowCall& call) {
            if (call.operation == "AccountPrompt") return AskIntroducerAccount();
            if (call.operation == "NamePrompt") return AskIntroducerName();
            if (call.operation == "QuickActions" && call.values.size() == 4) {
                TMav_Bonus::QuickItem item;
                item.Id = static_cast<uint16_t>(call.values[0]);
                item.Variant = static_cast<int16_t>(call.values[1]);
                item.ItemByte = static_cast<uint8_t>(call.values[2]);
                item.Bag = static_cast<uint8_t>(call.values[3]);
                return OpenQuickActions(item, call.text);
            }
            if (call.operation == "Open" && !call.values.empty())
                OpenBonusWindow(static_cast<uint8_t>(call.values.front()), call.text);
        };
        scene->NpcWindows().Register("TMav_Bonus", std::move(bonus));

        // The martial-art record window, opened and filled by the server's record list.
        NpcServiceWindows::Opener records;
        records.exists = [] { return RecordWugonWindow() != nullptr; };
        records.open = [](const NpcWindowCall& call) {
            if (call.operation == "Open") ShowMartialRecords(call.text);
        };
        scene->NpcWindows().Register("TMav_RecordWugon", std::move(records));

        // The treasure map window: a place with its kind (1 the fixed map item, 0 a server map).
        NpcServiceWindows::Opener treasure;
        treasure.exists = [] { return TreasureWindow() != nullptr; };
        treasure.open = [](const NpcWindowCall& call) {
            if (call.operation == "Open" && !call.values.empty())
                OpenTreasureWindow(call.text, static_cast<uint8_t>(call.values.front()));
        };
        scene->NpcWindows().Register("TMav_Treasure", std::move(treasure));

        // The game-table lobby: the shipyard services are refused while it is open; the
        // scene never opens it itself.
        NpcServiceWindows::Opener lobby;
        lobby.exists = [] { return Casino() != nullptr; };
        lobby.open = [](const NpcWindowCall&) {};
        scene->NpcWindows().Register("TMav_Casino", std::move(lobby));
    }
    static GuessLightMapLinks lanternLinks;
    MapFeatureSlot().Set(&lanternLinks);
    static GuessLightInput lanternInput;
    InputLayers().Push(InputRank::MapFeatures, lanternInput);
    context.textPrompt.Own(std::make_unique<SharedTextPromptService>());
    // The scene's fireworks become the particle system's (the link holds no state of its
    // own, so one serves every context).
    static SectFireworkLink fireworks;
    SetSceneFireworks(&fireworks);
}

}  // namespace qc
