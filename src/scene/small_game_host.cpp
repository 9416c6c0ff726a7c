// The scene controller's mini-game host: start by kind, the per-tick run and the drawing in
// place of the map, the input of scene mode 3 by the kinds table, and the end with its
// result (practice report, event outcome, notes, notices, the starting effect finished).
#include <exception>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "base/random.h"
#include "engine/picture/plain_pic.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_effect_kinds.h"
#include "scene/scene_npc_services.h"
#include "scene/rud_event.h"
#include "scene/small_game_kinds.h"
#include "scene/small_game_result.h"
#include "scene/weather.h"
#include "ui/key_routing.h"
#include "ui/menu_handler.h"
#include "ui/input_layers.h"
#include "scene/dice_table_link.h"
#include "ui/mouse_routing.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"

namespace qc {

namespace {

constexpr int32_t kSmallGameMode = 3;
constexpr int32_t kFieldLeft = 74, kFieldTop = 4;

int32_t HostMouseX() { return MenuHandler() ? MenuHandler()->MouseX : 0; }
int32_t HostMouseY() { return MenuHandler() ? MenuHandler()->MouseY : 0; }

// The grab cursors of the bird games: ready, held down, grabbed.
constexpr int32_t kGrabReady = 16, kGrabHeld = 17, kGrabGot = 18;
// The hand over the needle's grip.
constexpr int32_t kGripCursor = 5;
// The cursors of the automations a game's end resumes: drilling, automatic work, skill
// work and the alchemy stove.
constexpr int32_t kPracticeCursor = 45, kWorkCursor = 22, kSkillWorkCursor = 47, kStoveCursor = 89;

// A seeded run's game draws from seed + kind, not from what the map left in the source.
std::unique_ptr<SmallGame> MakeSeededSmallGame(ClientContext& context, int32_t kind) {
    if (const auto& seed = SmallGameRunSeed()) Random().Seed(*seed + static_cast<uint32_t>(kind));
    return context.SmallGames().CreateSmallGame(kind);
}

void ShowScreenCursor(int32_t number) {
    if (GameCursor()) GameCursor()->SetScreenCursor(number);
}

}  // namespace

template <class F>
void Tqo_SceneCtrl::CallSmallGame(F&& f) {
    // A game may end itself inside the call (EndSmallGame); it is freed only once the
    // outermost call has returned, so the game's own code never runs on a freed object.
    ++smallGameCalls_;
    try {
        f();
    } catch (...) {
        if (--smallGameCalls_ == 0) retiredGame_.reset();
        throw;
    }
    if (--smallGameCalls_ == 0) retiredGame_.reset();
}

bool Tqo_SceneCtrl::StartSmallGame(int32_t kind, std::unique_ptr<SmallGame> game) {
    const SmallGameKindInfo& info = SmallGameKindRow(kind);
    if (auto* pointer = dynamic_cast<SmallGamePointerHost*>(smallGame_.get()); pointer && !game) {
        // Kind 19 started over a running needle game switches that object to the creatures;
        // the scene mode saved at its first start stays the one to go back to.
        if (pointer->ReuseForKind(kind)) {
            SmallGameKind = kind;
            return true;
        }
    }
    if (smallGame_) {
        LogWarning("mini-game " + std::to_string(kind) + " not started: another one runs", "mini-game");
        return false;
    }
    if (kind == kQuizKind) return StartQuiz();
    // Kinds that create nothing would leave the scene in mode 3 with no game to end it.
    if (info.className[0] == '\0') {
        LogWarning("mini-game kind " + std::to_string(kind) + " makes no game", "mini-game");
        return false;
    }
    if (!game) game = MakeSeededSmallGame(Context(), kind);
    if (!game) return false;
    SavedSceneMode = static_cast<uint8_t>(SceneMode);
    SceneMode = kSmallGameMode;
    SmallGameKind = kind;
    if (SmallGameSendsStartNotice(kind) && MsgSender()) SendSmallGameStart(*MsgSender());
    SmallGameService& games = Context().SmallGames();
    games.SetHudShown(false);
    games.SetLogDisplayMode(1);
    games.FocusChatLine();
    SmallGameCursorAtStart(info);
    smallGame_ = std::move(game);
    return true;
}

// The quiz runs on the map: the scene mode stays, the server is asked for the questions and
// opens the quiz window with its answer. A game object that does nothing stands for the
// quiz, so that the quiz counts as the running mini-game until its result ends it.
bool Tqo_SceneCtrl::StartQuiz() {
    SavedSceneMode = static_cast<uint8_t>(SceneMode);
    SmallGameKind = kQuizKind;
    if (MsgSender()) {
        SendSmallGameStart(*MsgSender());
        SendCommonRequest(*MsgSender(), 13, 0, {}, 0);
    }
    SmallGameService& games = Context().SmallGames();
    games.SetHudShown(false);
    games.SetLogDisplayMode(1);
    games.FocusChatLine();
    smallGame_ = std::make_unique<SmallGame>();
    return true;
}

void Tqo_SceneCtrl::CloseQuizWindow() {
    if (NpcWindows().Exists("TMav_StitchQA")) NpcWindows().Open("scene", "TMav_StitchQA", {"Close", {}, {}, {}});
}

void Tqo_SceneCtrl::SmallGameCursorAtStart(const SmallGameKindInfo& info) {
    if (!GameCursor()) return;
    if (info.hidesCursor) GameCursor()->SetScreenCursor(Tqo_Cursor::kNoScreenCursor);
    if (info.grabCursors) {
        // A missing or unreadable file leaves its cursor without a picture: the arrow shows.
        GameCursor()->LoadScreenCursor(kGrabReady, "cursor\\Cur80_01.ani");
        GameCursor()->LoadScreenCursor(kGrabHeld, "cursor\\Cur80_03.ani");
        GameCursor()->LoadScreenCursor(kGrabGot, "cursor\\Cur80_04.ani");
        GameCursor()->SetScreenCursor(kGrabReady);
    }
}

void Tqo_SceneCtrl::FreeSceneWeather() {
    SceneWeather().reset();
}

void Tqo_SceneCtrl::StartEffectGame(const TRud_Effect& effect) {
    const int32_t own = Context().OwnCharacter().OwnId();
    if ((own >= 71 && own <= 400) || smallGame_) {
        FinishEffect();
        return;
    }
    const int32_t kind = EffectGameKindForOwn(effect);
    if (kind < 0) {
        FinishEffect();
        return;
    }
    std::unique_ptr<SmallGame> game;
    if (kind == kQuizKind) game = std::make_unique<SmallGame>();
    else if (SmallGameKindRow(kind).className[0] != '\0')
        game = MakeSeededSmallGame(Context(), kind);
    if (!game) {
        // A game that is not built (or hosted elsewhere) starts nothing: the queue goes on.
        FinishEffect();
        return;
    }
    Context().SmallGames().SetLogDisplayMode(3);
    if (MsgSender()) SendWindowNoticeOption(*MsgSender(), 5, 2);
    SmallGameResult() = 0;
    SmallGameEffectKind = effect.Kind;
    SmallGameEffectIndex = effect.EffectIndex;
    if (!StartSmallGame(kind, std::move(game))) {
        SmallGameEffectKind = 0;
        SmallGameEffectIndex = -1;
        FinishEffect();
    }
}

void Tqo_SceneCtrl::UpdateSmallGame() {
    if (SceneMode != kSmallGameMode || !smallGame_) return;
    const SmallGameKindInfo& info = SmallGameKindRow(SmallGameKind);
    if (!info.hasRun) return;
    int32_t x = HostMouseX(), y = HostMouseY();
    if (info.runPointOffset) x -= kFieldLeft, y -= kFieldTop;
    SmallGame* game = smallGame_.get();
    auto* pointer = dynamic_cast<SmallGamePointerHost*>(game);
    // The needle follows the mouse at the distance it was gripped at: its point is asked
    // for before the step, and the grip shows cursor 5 after it.
    if (pointer) pointer->RequestPoint(HostMouseX(), HostMouseY());
    CallSmallGame([&] { game->Run(x, y); });
    if (pointer && smallGame_.get() == game && pointer->OverGrip(HostMouseX(), HostMouseY()) && GameCursor())
        GameCursor()->SetCursor(kGripCursor);
}

void Tqo_SceneCtrl::DrawSmallGame(Tqo_PlainPic& work) {
    if (SceneMode != kSmallGameMode || !smallGame_) return;
    const SmallGameKindInfo& info = SmallGameKindRow(SmallGameKind);
    int32_t x = HostMouseX(), y = HostMouseY();
    if (info.drawPointOffset) x -= kFieldLeft, y -= kFieldTop;
    SmallGame* game = smallGame_.get();
    // The game's own widgets (buttons, pictures, labels, message box) draw into the work
    // picture: for the frame it is the picture the game draws.
    ScopedGlobal<Tqo_PlainPic*> workScope(WorkPic(), &work);
    CallSmallGame([&] { game->Draw(work, x, y); });
}

void Tqo_SceneCtrl::DrawSmallGameOverScene(Tqo_PlainPic& screen) {
    if (SceneMode != kSmallGameMode || !smallGame_) return;
    SmallGame* game = smallGame_.get();
    CallSmallGame([&] { game->DrawOverScene(screen); });
}

bool Tqo_SceneCtrl::SmallGameMouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    if (SceneMode != kSmallGameMode) return false;
    const SmallGameKindInfo& info = SmallGameKindRow(SmallGameKind);
    const int32_t gx = info.mousePointOffset ? x - kFieldLeft : x, gy = info.mousePointOffset ? y - kFieldTop : y;
    if (button == 0) {
        if (SmallGame* game = smallGame_.get(); game && info.leftDown)
            CallSmallGame([&] { game->MouseDown(0, shift, gx, gy); });
        if (info.grabCursors && smallGame_) ShowScreenCursor(kGrabHeld);
        // The chat line stays usable during a game.
        const bool inChat = x >= 281 && x < 617 && y >= 581 && y < 595;
        if (inChat && (shift & kCtrlBit) == 0 && SceneMode != 5 && Context().SmallGames().ControlBarVisible()) {
            Context().SmallGames().FocusChatLine();
            return true;
        }
        return false;  // on to the windows
    }
    if (button == 1) {
        if (SmallGame* game = smallGame_.get(); game && info.rightDown)
            CallSmallGame([&] { game->MouseDown(1, shift, gx, gy); });
    }
    return true;
}

bool Tqo_SceneCtrl::SmallGameMouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    if (SceneMode != kSmallGameMode) return false;
    if (button != 0) return true;
    const SmallGameKindInfo& info = SmallGameKindRow(SmallGameKind);
    const int32_t gx = info.mousePointOffset ? x - kFieldLeft : x, gy = info.mousePointOffset ? y - kFieldTop : y;
    if (SmallGame* game = smallGame_.get(); game && info.leftUp)
        CallSmallGame([&] { game->MouseUp(0, shift, gx, gy); });
    if (info.grabCursors && smallGame_) ShowScreenCursor(kGrabReady);
    // The windows see the left release too, so a window pressed during a game gets it.
    return false;
}

bool Tqo_SceneCtrl::SmallGameMouseMove(uint32_t shift, int32_t x, int32_t y) {
    if (SceneMode != kSmallGameMode) return false;
    if (SmallGame* game = smallGame_.get(); game && SmallGameKindRow(SmallGameKind).mouseMove)
        CallSmallGame([&] { game->MouseMove(shift, x, y); });
    return true;
}

bool Tqo_SceneCtrl::SmallGameKeyDown(uint16_t& key, uint32_t shift) {
    if (SceneMode != kSmallGameMode) return false;
    // Escape never reaches a game: the router closes the system menus with it.
    if (key == 27) return false;
    if (SmallGame* game = smallGame_.get(); game && SmallGameKindRow(SmallGameKind).keyDown)
        CallSmallGame([&] { game->KeyDown(key, shift); });
    if (key == 8 || key == 13 || key == 37 || key == 39) {
        if (MenuHandler())
            if (auto* editor = dynamic_cast<Tqo_Editor*>(MenuHandler()->Focused)) editor->KeyDown(key, shift);
    }
    // Delete clears the log's screen lines during a game too.
    if (key == 46) Context().MessageLog().ClearScreenLines();
    return true;
}

bool Tqo_SceneCtrl::SmallGameKeyUp(uint16_t& key, uint32_t shift) {
    if (SceneMode != kSmallGameMode) return false;
    if (SmallGame* game = smallGame_.get(); game && SmallGameKindRow(SmallGameKind).keyUp)
        CallSmallGame([&] { game->KeyUp(key, shift); });
    return true;
}

void Tqo_SceneCtrl::EndSmallGame() {
    if (!smallGame_) return;
    const int32_t kind = SmallGameKind;
    SmallGameService& games = Context().SmallGames();
    if (games.ItemGameFlag() || games.HouseBoardFlag()) {
        CancelSmallGame();
        return;
    }
    SceneMode = SavedSceneMode;
    games.SetHudShown(true);
    games.SetLogDisplayMode(1);
    if (Context().OwnCharacter().IsGameMaster())
        if (const auto r = SmallGameMasterResult(kind)) SmallGameResult() = *r;
    // The needle and the falling-ball games decide their result themselves; a game master
    // still wins the needle of kind 9.
    const auto* source = dynamic_cast<const SmallGameResultSource*>(smallGame_.get());
    if (const auto r = source ? source->HostResult() : std::nullopt) {
        SmallGameResult() = *r;
        if (kind == 9 && Context().OwnCharacter().IsGameMaster()) SmallGameResult() = 1;
    }
    const uint32_t now = TickNow();
    const bool counts = now - SmallGameEndTick >= 10000;
    const uint8_t effectKind = SmallGameEffectKind;
    const int32_t effectIndex = SmallGameEffectIndex;
    const bool byEffect = effectKind == 18 || effectKind == 26;
    SmallGameEndInput in;
    in.kind = kind;
    in.result = SmallGameResult();
    in.practice = effectKind == 18;
    in.effectKind = effectKind;
    in.commonCatches = smallGame_->CommonCatches();
    in.rareCatches = smallGame_->RareCatches();
    in.fruitScore = source ? source->FruitScore() : 0;
    in.sect = games.OwnSect();
    // A result that fails the game's guarded copy of its score reports nothing.
    const bool holds = source == nullptr || source->HoldsResult(in.result);
    LogInfo("mini-game " + std::to_string(kind) + " ended: result " + std::to_string(in.result) + ", catches " +
            std::to_string(in.commonCatches) + " common, " + std::to_string(in.rareCatches) + " rare");
    // The game is freed once its own call has returned (at once when none runs).
    if (smallGameCalls_ > 0) retiredGame_ = std::move(smallGame_);
    smallGame_.reset();
    if (kind == kQuizKind) CloseQuizWindow();
    const SmallGameKindInfo& info = SmallGameKindRow(kind);
    if (info.restoresCursor) ShowScreenCursor(0);
    if (info.freesWeather) FreeSceneWeather();
    // Only map-event games use a result; the kinds marked for it only 10 s after the last end.
    if (byEffect && holds && (counts || !SmallGameNeedsTenSeconds(kind))) {
        const SmallGameEndUse use = SmallGameEndTable(in);
        if (use.report && MsgSender()) SendSceneRequest110(*MsgSender(), use.report->first, use.report->second);
        if (use.outcome && RudEventPack()) RudEventPack()->RunGameResult(*use.outcome, effectIndex);
        for (const ByteString& note : use.notes) Context().MessageLog().AddNote(note, 0);
    }
    SmallGameEffectKind = 0;
    SmallGameEffectIndex = -1;
    if (kind >= 57 && kind <= 59) {
        if (MsgSender()) SendSmallGameEnd(*MsgSender());
        return;
    }
    const bool noNotice = (kind >= 36 && kind <= 45) || kind == 49 || kind == 55 || kind == 56 || (kind >= 61 && kind <= 64);
    if (!noNotice && byEffect && effectKind != 18 && MsgSender()) SendSmallGameEnd(*MsgSender());
    if (byEffect) FinishEffect();
    SmallGameEndTick = now;
    if (MsgSender()) SendWindowNoticeOption(*MsgSender(), 5, 1);
    ResumeCursorAutomation();
}

// The cursor action that ran before the game comes back: drilling, automatic work, or the
// alchemy and skill work, each only while its work is still there to go on with.
void Tqo_SceneCtrl::ResumeCursorAutomation() {
    if (!GameCursor()) return;
    SmallGameService& games = Context().SmallGames();
    switch (GameCursor()->AutomationKind) {
    case 1: {
        bool quick = false;
        if (games.ResumePracticeWindow(quick) && !quick)
            GameCursor()->LoadActionCursor(0, kPracticeCursor, "cursor\\cur36_02.ani");
        break;
    }
    case 2:
        if (games.OwnAutoWorkState() == 5) {
            const uint8_t work = games.OwnAutoWorkKind();
            if (work >= 2 && work <= 4) games.StartAutoWork(2);
            if (work >= 1 && work <= 4) ShowScreenCursor(kWorkCursor);
        }
        break;
    case 3:
        if (GameCursor()->CursorNumber == kSkillWorkCursor) ShowScreenCursor(kSkillWorkCursor);
        else if (games.ResumeAlchemyStove()) ShowScreenCursor(kStoveCursor);
        break;
    default:
        break;
    }
    GameCursor()->AutomationKind = 0;
}

void Tqo_SceneCtrl::CancelSmallGame() {
    SceneMode = SavedSceneMode;
    SmallGameService& games = Context().SmallGames();
    games.SetHudShown(true);
    games.SetLogDisplayMode(1);
    if (smallGameCalls_ > 0) retiredGame_ = std::move(smallGame_);
    smallGame_.reset();
    if (SmallGameKind == kQuizKind) CloseQuizWindow();
    if (SmallGameKindRow(SmallGameKind).restoresCursorOnCancel) ShowScreenCursor(0);
    // An end without result frees the scene's weather whatever the kind.
    FreeSceneWeather();
    SmallGameEffectKind = 0;
    SmallGameEffectIndex = -1;
    SmallGameEndTick = TickNow();
    if (games.ItemGameFlag()) {
        games.ClearItemGameFlag();
    } else {
        if (MsgSender()) SendWindowNoticeOption(*MsgSender(), 5, 1);
        games.ClearHouseBoardFlag();
    }
}

namespace {
// Scene mode 3's events go to the running mini-game before the windows see them.
// The dice tables (scene mode 4) see presses first as well; their releases and moves go
// on to the windows too.
class SmallGameInputLayer final : public InputLayer {
public:
    static bool DiceShown() { return SceneCtrl() != nullptr && SceneCtrl()->SceneMode == 4; }
    bool SceneMouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override {
        if (DiceShown()) return DiceTableLinks().Get().DiceMouseDown(button, shift, x, y);
        return SceneCtrl() != nullptr && SceneCtrl()->SmallGameMouseDown(button, shift, x, y);
    }
    bool SceneMouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override {
        if (DiceShown()) {
            DiceTableLinks().Get().DiceMouseUp(button, x, y);
            return false;
        }
        return SceneCtrl() != nullptr && SceneCtrl()->SmallGameMouseUp(button, shift, x, y);
    }
    bool SceneMouseMove(uint32_t shift, int32_t x, int32_t y) override {
        if (DiceShown()) {
            DiceTableLinks().Get().DiceMouseMove(x, y);
            return false;
        }
        return SceneCtrl() != nullptr && SceneCtrl()->SmallGameMouseMove(shift, x, y);
    }
    bool SceneKeyDown(uint16_t& key, uint32_t shift) override {
        return SceneCtrl() != nullptr && SceneCtrl()->SmallGameKeyDown(key, shift);
    }
    bool SceneKeyUp(uint16_t& key, uint32_t shift) override {
        return SceneCtrl() != nullptr && SceneCtrl()->SmallGameKeyUp(key, shift);
    }
};
}  // namespace

void InstallSmallGameRouting() {
    static SmallGameInputLayer layer;
    InputLayers().Push(InputRank::MiniGame, layer);
}

}  // namespace qc
