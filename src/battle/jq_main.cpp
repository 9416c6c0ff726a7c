#include "battle/jq_main.h"

#include "battle/rules/special_cells.h"
#include "battle/rules/war_structures.h"
#include "battle/war_ground.h"
#include "battle/war_objects.h"

#include "base/single_state.h"
#include "scene/scene_shop_link.h"

#include <algorithm>
#include <initializer_list>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <vector>

#include "core/battle_window_closers.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/hero_roles.h"
#include "core/skill_list_link.h"
#include "base/bytestring.h"
#include "base/diag.h"
#include "base/errors.h"
#include "battle/marks/cell_marks.h"
#include "battle/move/fight_sender.h"
#include "battle/move/paths.h"
#include "battle/record/fight_effects.h"
#include "battle/record/fight_server_state.h"
#include "battle/rules/battle_grid.h"
#include "battle/war/war_shop.h"
#include "battle/war/war_state.h"
#include "battle/view/battle_frame.h"
#include "battle/view/fight_numbers.h"
#include "battle/view/fighter_draw.h"
#include "battle/view/fighter_labels.h"
#include "engine/archive/mrg_file.h"
#include "engine/util/keys.h"
#include "engine/picture/plain_pic.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "world/battle_experience.h"
#include "engine/sound/sound_player.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_codes_159_160.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "scene/vy_scene.h"
#include "scene/weather.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_drillwugon.h"
#include "windows/qo_controlform.h"
#include "windows/qo_okcancelform.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_arts.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct BattleJqMainInstances {
    TJq* Jq = nullptr;
    TJq_Handle* JqHandle = nullptr;
    TJq_Menu* JqMenu = nullptr;
};

TJq*& Jq() { return Instance<BattleJqMainInstances>().Jq; }
TJq_Handle*& JqHandle() { return Instance<BattleJqMainInstances>().JqHandle; }
TJq_Menu*& JqMenu() { return Instance<BattleJqMainInstances>().JqMenu; }

namespace {

// The kernel's figure of available memory ("MemAvailable" in /proc/meminfo), taken for
// both the physical and the virtual figure of the design.
bool KernelMemoryFigures(MemoryFigures& out) {
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    std::string unit;
    while (in >> key >> kb) {
        std::getline(in, unit);
        if (key == "MemAvailable:") {
            out.availablePhysical = kb * 1024;
            out.availableVirtual = 0;
            return true;
        }
    }
    return false;
}

MemoryFiguresSource CurrentMemorySource = KernelMemoryFigures;

// "battle_developer_ids" in keys.ini: comma-separated fighter ids (none by default).
std::vector<int32_t> DeveloperIds() {
    std::vector<int32_t> ids;
    if (!Keys().Has("battle_developer_ids")) return ids;
    std::stringstream in(Keys().Text("battle_developer_ids"));
    std::string item;
    while (std::getline(in, item, ',')) {
        try {
            ids.push_back(std::stoi(item));
        } catch (const std::exception&) {
        }
    }
    return ids;
}

bool KindPlaysFight3(uint8_t k) {
    static constexpr int kFight3[] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 15, 18, 19, 22, 23, 24, 25, 26, 28, 29, 31, 32};
    for (int v : kFight3)
        if (v == k) return true;
    return false;
}

// The active display slots a battle starts with.
uint8_t PresetActiveSlots(uint8_t kind, int32_t place) {
    uint8_t slots = 50;
    switch (kind) {
        case 5: case 11: case 12: case 13: case 14: case 15: case 28: case 29: slots = 250; break;
        default: break;
    }
    if (kind == 3) {
        if (place == 21208) slots = 55;
        if ((place >= 5601 && place <= 5603) || (place >= 16015 && place <= 16017)) slots = 250;
    }
    return slots;
}

}  // namespace

bool IsDeveloperFighterId(int32_t id) {
    if (id == 0) return false;
    const std::vector<int32_t> ids = DeveloperIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void SetMemoryFiguresSource(MemoryFiguresSource source) { CurrentMemorySource = source ? source : KernelMemoryFigures; }

TJq::TJq() { GateFighters.fill(0); }
TJq::~TJq() = default;

void TJq::LoadBattleFiles(const std::string& dataRoot) {
    DataRoot = dataRoot;
    LoadRandomTable();
    LoadBattlePictures();
}

void TJq::LoadRandomTable() { LoadRandomTableFile(RandomTable); }

void TJq::LoadBattlePictures() {
    LoadBattlePictureSet(Pictures);
    DigitStrips().Load();
    BattlePicturesLoaded = true;
}

void TJq::LoadCreaturePictures() { LoadCreaturePictureSet(Pictures); }

void TJq::FreeBattlePictures() {
    FreeBattlePictureSet(Pictures);
    DigitStrips().Free();
    BattlePicturesLoaded = false;
}

void TJq::AdvanceWithoutDrawing() {
    if (!fight_) return;
    ++AdvancedTicks;
    // The animation tick runs with the frame; an undrawn frame still plays the moves on
    // (nothing is blitted), so they end and are reported.
    RunBattleAnimations(*this, *fight_, nullptr);
}

// ---- entering and leaving ----------------------------------------------------------------

void TJq::EnterFightMode() {
    ClientContext& cx = Context();
    // A duel begins: the question that waits for the answer to an invitation is cancelled,
    // as its countdown would (its Cancel button is pressed).
    if (BattleType == 12 && cx.StageFlags().CountdownQuestionPending) {
        if (TMav_OKCancelForm* question = Mav_OKCancelForm()) question->CancelButton->MouseDown(0, 0, 0);
        cx.StageFlags().CountdownQuestionPending = false;
    }
    Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own && own->ArtShowKind != 0) SetMartialArtShow(*own, false, 0);
    HudBlinkCount = 0;
    FlagMarks() = TeamFlagMarks{};
    CloseWindowsForBattle();
    SiegeAnchorDone = 0;
    SiegeAnchorCount = 0;
    // A ship being sailed hands the screen to the control bar for the battle.
    NpcWindows().Open("sea", "TMav_CtrlBoat", {"EnterBattle", {}, {}, {}});
    if (own && own->Riding && MsgSender()) SendHorseRequest(*MsgSender(), 2);
    if (OwnRole()) ClearForeignArtKeys(*OwnRole());
    RefreshSkillList();

    FightRecordFailed = 0;
    const bool made = !fight_;
    if (!fight_) {
        try {
            if (FailNextRecord) {
                FailNextRecord = false;
                throw std::bad_alloc();
            }
            fight_ = std::make_unique<TJq_Fight>();
            StartFightServerState(*fight_);
            FightServer(*fight_).OwnBattleValue = EventRuleSlot().Get().OwnBattleValue();
        } catch (const std::exception& e) {
            // Nothing may write into a missing record: the entry stops here and the
            // battle mode is not entered.
            FightRecordFailed = 1;
            LogError(std::string("battle: the battle record cannot be made (") + e.what() + "); the battle is not entered");
            return;
        }
    }
    TJq_Fight& f = *fight_;
    if (made) {
        f.FightKind = BattleType;
        PlayBattleMusic(2);
        // The developer hold of the NPC thinking: only for ids of the settings file.
        f.Reset(FightOption != 6 && IsDeveloperFighterId(cx.OwnCharacter().OwnId()));
    }

    StoryShowing = 0;
    BattleStarted = false;
    FightersArrived = 0;
    OpeningPending = 1;
    ThirteenPicturesLoaded = true;
    LoadStatusIconPictures();
    ClearBarValues();

    f.StatusChanged = 1;
    f.Frame.MarksSetUpPending = 1;
    f.Command.TargetIdFilter = 0;
    f.Command.ArtChosen1 = f.Command.ArtChosen2 = 0;
    f.AutoMode = f.StartMarkFrame = f.BodyguardCalled = f.Escaped = f.CellObjectsChanged = 0;
    f.AutoArtFlag3 = f.AutoArtFlag27 = 0;
    f.ViewReleased = 0;
    f.DebugValue = 0;
    Camp1Score = Camp2Score = EnemiesLeft = 0;
    ContestValues.fill(0);
    f.MaxCamp = 0;
    f.ActiveSlots = PresetActiveSlots(BattleType, FightPlace);
    // Kind 10 would have the own character put away the quick-slot items of other classes;
    // no rule says which items belong to a class, so the quick slots stay as they are.
    for (size_t i = 1; i <= 7; ++i) GateFighters[i] = -1;
    const auto hud = cx.OwnCharacter().Hud();
    f.StartStudyPoints = static_cast<uint16_t>(std::clamp(hud.learningPoints, 0, 65535));
    // The result panel shows the combat experience won since the start.
    f.StartMoney = OwnRole() ? BattleExperience(*OwnRole()) : 0;
    f.MouseX = 400;
    f.MouseY = 300;
    f.LocalLeft = 0;
    ResetBattleView(*this, f);
    f.CountdownRunning = 0;
    f.BuildingFallen = 0;
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        Human& a = f.S1(i);
        a.Score = 0;
        a.BoundIndex = a.FollowerIndex = a.LinkedIndex = -1;
        Human& b = f.S2(i);
        b.BoundIndex = b.FollowerIndex = b.LinkedIndex = -1;
        b.OwnerId = 0;
        b.Captured = 0;
    }
    BuildFighterDisplayList(f);
}

void TJq::LeaveFightMode() {
    // The map screen's windows that a battle or a mini-game hides are shown again.
    Context().SmallGames().SetHudShown(true);
    NpcWindows().Open("sea", "TMav_CtrlBoat", {"LeaveBattle", {}, {}, {}});
    // The scene's battle switch is its pending war-effect battle: the battle it asked for
    // has come and gone, so the queued move effects run again at once.
    if (SceneCtrl()) SceneCtrl()->BattlePending = false;
    // Nothing reads a last-input time of the menu handler, so the client stamps none.
    // The own character's two battle values are its encounter values: every battle's end
    // starts the encounter areas' walking anew.
    if (OwnRole()) {
        OwnRole()->EncounterArmed = 0;
        OwnRole()->WalkDistance = 0.0f;
    }
    SiegeAnchorColumn = SiegeAnchorRow = 0;
    SiegeAnchorDone = SiegeAnchorCount = 0;
    // The scene's two battle tables: the hired fighters of the famous-sect war and the
    // players of the role-play duel, filled anew for the next battle.
    Tournament().Slots = {};
    Tournament().Roles = {};
    MovingPicturePending = 0;
    // The drifting fog of the battle goes with it: the next battle of its kind makes its own.
    NpcWindows().Open("life skills", "Tzil_MovingPic", {"Free", {}, {}, {}});
    ThirteenPicturesLoaded = false;
    FreeStatusIconPictures();
    ClearFightEffectsOnLeave();
    WarMode().WarEffectSlots = {};
    if (fight_) {
        if (KFManager()) {
            KFManager()->ClearMoveAnimations();
            KFManager()->ReleasePureShow();
        }
        // The record's side effects on the map, in the order of its destruction.
        // The notice value is the own battle value the server event group sets.
        if (const Tqo_Role* role = OwnRole(); role != nullptr && EventRuleSlot().Get().OwnBattleValue() >= 10000 &&
                                              role->CompareItemCount(58494, 0, 1) && MsgSender())
            OutMessage(49, 15).Queue(*MsgSender());  // BattleRuleNotice
        if (SceneCtrl()) {
            if (SceneCtrl()->WeatherRestore == 1) SceneCtrl()->WeatherOn = true;
            if (SceneCtrl()->WeatherRestore == 2) SceneCtrl()->WeatherOn = false;
            UpdateSceneWeather(Context().OwnCharacter().MapId());
            SceneCtrl()->WeatherRestore = 0;
        }
        // The chat input gets back the text the battle's place text replaced.
        if (!fight_->SavedChatText.empty() && ControlForm() != nullptr && ControlForm()->ChatEditor != nullptr)
            ControlForm()->ChatEditor->SetText(fight_->SavedChatText);
        fight_.reset();
        // The speed list of the move animations holds this battle's fighters only.
        if (KFManager()) KFManager()->SpeedList.clear();
        PlayBattleMusic(1);
    }
    Context().Scene().FinishEffect();
}

void TJq::CloseWindowsForBattle() {
    // A fault in any of these does not stop the entry into the battle.
    auto guarded = [](const char* what, const std::function<void()>& close) {
        try {
            close();
        } catch (const std::exception& e) {
            LogWarning(std::string("closing ") + what + " for the battle: " + e.what(), "battle");
        }
    };
    guarded("the practice", [] {
        if (Mav_DrillWugon() != nullptr) Mav_DrillWugon()->Close();
    });
    // The NPC shop goes without a message to the server; the auction house notes that
    // nothing put up is lost.
    guarded("the NPC shop", [] { SceneNpcShop().CloseShopForBattle(); });
    guarded("the text prompt", [] { Context().TextPrompt().Dismiss(); });
    // A copy: a closer may not change the list it runs from.
    const std::vector<NamedBattleWindowCloser> closers = BattleWindowClosers();
    for (const NamedBattleWindowCloser& c : closers) guarded(c.first.c_str(), c.second);
    if (Context().OwnCharacter().MapId() >= 17011 && Context().OwnCharacter().MapId() <= 17090)
        if (DotaStore()) DotaStore()->CloseStore();
    EventRuleSlot().Get().CloseQueryPopup(true);
}

void TJq::ClearBarValues() {
    BarBytes.fill(0);
    BarWord = 0;
    BarInts.fill(0);
    // The three scores the bar shows are kept with the battle's other server values.
    BattleContestValues().GangScores = {};
}

void TJq::PlayBattleMusic(int32_t mode) {
    if (mode == 2) {
        // The track last asked for, kept also while music is off: music switched on during
        // the battle then finds the map's track again when the battle ends.
        SavedMusicName = RequestedMusicName();
        const char* track = KindPlaysFight3(fight_ ? fight_->FightKind : BattleType) ? "Fight3" : "Fight";
        LogInfo(std::string("battle music: ") + track, "battle");
        PlayMusic(track);
    } else if (mode == 1) {
        const ByteString track = Context().Scene().CurrentMapId() / 100 == 98 ? ByteString("sea") : SavedMusicName;
        LogInfo("map music after the battle: " + (track.empty() ? ByteString("none") : track), "battle");
        // Nothing played before the battle: the empty name stops the battle's track and
        // forgets it, so the next battle's track starts afresh.
        PlayMusic(track);
    }
}

bool TJq::IsMemoryLow(uint8_t showNote) {
    if (fight_) return false;
    MemoryFigures m;
    if (!CurrentMemorySource(m)) return false;
    const uint64_t sum = m.availablePhysical + m.availableVirtual;
    if (sum >= 4000000) return false;
    if (showNote == 1) Context().MessageLog().AddNote(" 所剩记忆体不足", 0);
    return true;
}

ByteString TJq::BattleEntryName(const ByteString& name) {
    if (name.empty()) return {};
    // The last byte is never a separator. The name is GBK: a lead byte 0x81-0xFE takes
    // the next byte with it, so the trail byte 0x5C of many characters is no separator.
    const size_t headSize = name.size() - 1;
    size_t from = 0, dot = ByteString::npos;
    for (size_t i = 0; i < headSize;) {
        const auto c = static_cast<uint8_t>(name[i]);
        if (c == '\\') {
            from = i + 1;
            dot = ByteString::npos;
        } else if (c == '.') {
            dot = i;
        }
        i += IsGbkLead(c) ? 2 : 1;
    }
    if (dot == ByteString::npos) return {};
    return name.substr(from, dot - from);
}

void TJq::LoadBattleLimits(const ByteString& fileName) {
    if (!fight_) return;
    const ByteString entry = BattleEntryName(fileName);
    Tqo_MrgFile archive("rol\\Lim.mrg");
    const int32_t index = entry.empty() ? -1 : archive.FindEntry(entry);
    if (index < 0 || archive.GetEntrySize(index) < 52) return;
    uint8_t bytes[52];
    if (archive.ReadEntryAt(index, bytes, 52, 0) != 52) return;
    std::copy(bytes, bytes + 26, fight_->Limits[0].begin());
    std::copy(bytes + 26, bytes + 52, fight_->Limits[1].begin());
}

// ---- the files of a prepared battle (fight kind 3) ---------------------------------------

namespace {

// The archive entry of a battle file, or -1: each of the readers below opens its archive,
// finds the entry and closes the archive again when it returns.
int32_t BattleEntryIn(Tqo_MrgFile& archive, const ByteString& fileName) {
    const ByteString entry = TJq::BattleEntryName(fileName);
    return entry.empty() ? -1 : archive.FindEntry(entry);
}

// The scene that holds the battle ground's map: made with the scene maps when the game
// stage starts, so a battle always has it (null only outside the running client).
TVy_SceneHandle* BattleSceneHolder() { return VySceneHandle(); }

// The four flag bytes of cell (x, y) of a scene's fight area; a cell beyond the area's own
// side (or its data) stays closed.
CellFlagWord AreaCellFlags(const TFightArea& area, int32_t x, int32_t y) {
    if (x >= area.CellSize || y >= area.CellSize) return {};
    const size_t at = (static_cast<size_t>(x) * static_cast<size_t>(area.CellSize) + static_cast<size_t>(y)) * 4;
    if (at + 4 > area.Cells.size()) return {};
    return CellFlagWord{area.Cells[at], area.Cells[at + 1], area.Cells[at + 2], area.Cells[at + 3]};
}

// Reads the whole records of `size` bytes of the battle file's entry in the archive
// `archiveName`, at most `most`, handing each (its number and bytes) to `take`, which stops
// the reading by returning false. An entry shorter than one record is read as none.
void ReadBattleRecords(const char* archiveName, const ByteString& fileName, int32_t size, int32_t most,
                       const std::function<bool(int32_t, const uint8_t*)>& take) {
    Tqo_MrgFile archive(archiveName);
    const int32_t index = BattleEntryIn(archive, fileName);
    if (index < 0 || archive.GetEntrySize(index) < size) return;
    const int32_t records = static_cast<int32_t>(std::min<int64_t>(archive.HeldBytesFromCursor(index) / size, most));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int32_t i = 0; i < records; ++i) {
        archive.ReadEntryAt(index, bytes.data(), size, size * i);
        if (!take(i, bytes.data())) return;
    }
}

}  // namespace

ByteString TJq::PreparedBattleFileName(int32_t warMapId) const {
    return DataRoot + "rol\\" + std::to_string(warMapId) + ".xxx";
}

void TJq::LoadCellNpcs(const ByteString& fileName) {
    if (!fight_) return;
    TJq_Fight& f = *fight_;
    ReadBattleRecords("rol\\Rol.mrg", fileName, 8, static_cast<int32_t>(f.CellNpcRecords.size()),
                      [&f](int32_t i, const uint8_t* r) {
                          std::copy(r, r + 8, f.CellNpcRecords[static_cast<size_t>(i)].begin());
                          const uint8_t row = r[0], column = r[1];
                          const auto npc = static_cast<uint16_t>(r[2] | (r[3] << 8));
                          if (npc == 0) return false;
                          if (row < 151 && column < 151) {
                              GridCell& c = f.Cell(column, row);
                              c.PlacedNpcId = npc;
                              c.PlacedNpcCamp = r[4];
                          }
                          return true;
                      });
}

void TJq::LoadBattleStory(const ByteString& fileName) {
    if (!fight_) return;
    TJq_Fight& f = *fight_;
    // Entries 0 to 63; the record's 65th place stays the story's end.
    ReadBattleRecords("rol\\Tlk.mrg", fileName, 8, 64, [&f](int32_t i, const uint8_t* r) {
        std::copy(r, r + 8, f.Story[static_cast<size_t>(i)].begin());
        return true;
    });
}

void TJq::LoadAiRecords(const ByteString& fileName) {
    if (!fight_) return;
    TJq_Fight& f = *fight_;
    ReadBattleRecords("rol\\Beh.mrg", fileName, 32, static_cast<int32_t>(f.AiRecords.size()),
                      [&f](int32_t i, const uint8_t* b) {
                          std::array<int32_t, 8>& r = f.AiRecords[static_cast<size_t>(i)];
                          for (size_t k = 0; k < r.size(); ++k)
                              r[k] = static_cast<int32_t>(uint32_t{b[4 * k]} | uint32_t{b[4 * k + 1]} << 8 |
                                                          uint32_t{b[4 * k + 2]} << 16 | uint32_t{b[4 * k + 3]} << 24);
                          return true;
                      });
}

void TJq::LoadBattleScene(const ByteString& fileName) {
    if (!fight_) return;
    TJq_Fight& f = *fight_;
    ByteString name;
    {
        Tqo_MrgFile archive("rol\\Sce.mrg");
        const int32_t index = BattleEntryIn(archive, fileName);
        if (index < 0) return;
        uint8_t head[12];
        if (archive.GetEntrySize(index) < 12 || archive.ReadEntryAt(index, head, 12, 0) != 12)
            throw ReadError("battle scene entry of " + fileName + " is short");
        name.assign(reinterpret_cast<const char*>(head + 1), std::min<size_t>(head[0], 10));
        SceneSlot = head[11];
    }
    const ByteString digits = !name.empty() && (name[0] == 'g' || name[0] == 'G') ? name.substr(1) : name;
    int32_t number = 0;
    if (!TryStrToInt(digits, number)) throw PlainError("battle scene name is no number: " + name);
    f.SceneMapNumber = number;
    TVy_SceneHandle* scene = BattleSceneHolder();
    if (!scene) return;
    scene->LoadSceneMap(name);
    if (SceneSlot >= scene->FightAreaCount) throw RangeError("battle scene: no fight area " + std::to_string(SceneSlot));
    const TFightArea& area = scene->FightAreas.at(SceneSlot);
    f.MapWidth = area.Right - area.Left + 100;
    f.MapHeight = area.Bottom - area.Top + 100;
    f.SceneOffsetX = -area.Left;
    f.SceneOffsetY = -area.Top;
    // The slot's own grid size; cells past the area's side stay closed.
    f.GridSize = static_cast<uint8_t>(std::clamp(area.CellSize, 0, TJq_Fight::kGridMax));
    for (int32_t y = 0; y <= f.GridSize; ++y)
        for (int32_t x = 0; x <= f.GridSize; ++x) f.Flags(x, y) = AreaCellFlags(area, x, y);
}

void TJq::LoadBattleMapFiles(const ByteString& fileName) {
    LoadCellNpcs(fileName);
    LoadBattleStory(fileName);
    LoadBattleScene(fileName);
    LoadAiRecords(fileName);
    LoadBattleLimits(fileName);
    if (fight_) fight_->LimitFlag = fight_->Limits[0][17];
}

// ---- ground and per-tick run -------------------------------------------------------------

void TJq::LoadBattleGround() {
    if (!fight_ || !BattleStarted || !FightersArrived) return;
    TJq_Fight& f = *fight_;
    // The start flags are cleared only once the ground has loaded: a failed load leaves
    // the battle with a logged error instead of a battle that never sets up.
    try {
        switch (f.FightKind) {
            case 0: case 2: case 16: break;
            case 3:
                if (SpecialGround == 1 && (f.WarMapId == 19002 || f.WarMapId == 19003)) {
                    LoadBattleScene(PreparedBattleFileName(f.WarMapId));
                    f.LimitFlag = 0;
                } else {
                    LoadBattleMapFiles(PreparedBattleFileName(f.WarMapId));
                }
                break;
            default: PrepareBattleGrid(f.WarMapId); break;
        }
        if (f.FightKind == 4) ScatterArenaObstacles(*this, f);
        if (f.FightKind == kWarGroundPlaceKind) BuildWarObjects(f);
        if (IsSiegeBattle(f)) BuildWarStructures(f, *this);
        RunBattleSetUp(*this, f);
        if (f.FightKind == 13 || f.FightKind == 14 || f.FightKind == 20) CloseSpecialMapCells(f);
        // Two cells of the siege maps 9608 and 9612 that their ground files leave open.
        if (f.FightKind == 5 && (f.WarMapId == 9608 || f.WarMapId == 9612))
            for (const int32_t row : {88, 119})
                if (row <= f.GridSize && 93 <= f.GridSize) f.Flags(93, row).StepCost = 99;
    } catch (const GameError& e) {
        LogError(std::string("battle: the battle ground cannot be loaded (") + e.what() + "); the battle is left");
        BattleStarted = false;
        FightersArrived = 0;
        LeaveFightMode();
        return;
    }
    BattleStarted = false;
    FightersArrived = 0;
    SendBattleReady(f);
    // An action the cursor held on the map does not carry over into the battle.
    if (GameCursor()) GameCursor()->CancelAction();
}

namespace {

void PutStoryEntry(TJq_Fight& f, size_t entry, uint16_t speaker, uint32_t text) {
    std::array<uint8_t, 8>& e = f.Story.at(entry);
    e = {};
    e[0] = static_cast<uint8_t>(speaker);
    e[1] = static_cast<uint8_t>(speaker >> 8);
    for (int i = 0; i < 4; ++i) e[static_cast<size_t>(2 + i)] = static_cast<uint8_t>(text >> (8 * i));
}

}  // namespace

// The arena duel opens with two lines: the host's, then the local player's.
void TJq::SetUpArenaDuelStory(TJq_Fight& f) {
    PutStoryEntry(f, 0, 65535, 50475);
    PutStoryEntry(f, 1, 38520, 50476);
}

// The sect duel opens with the opponent's sect line, the own sect's line, then the closing
// line (42234 within one sect, else 42222); a side whose sect the table lacks says nothing.
void TJq::SetUpSectDuelStory(TJq_Fight& f) {
    BuildFighterDisplayList(f);
    const int32_t ownId = Context().OwnCharacter().OwnId();
    const uint8_t ownCamp = f.S1(0).Camp;
    bool first = true;
    int32_t opponent = -1, own = -1;
    for (int32_t i = 0; i < TJq_Fight::kDisplaySlots; ++i) {
        const Human& d = f.Display(i);
        if (!d.Present || d.CharId == 0) continue;
        if (d.CharId != ownId && d.Camp != ownCamp) {
            if (first) f.DuelOpponent = static_cast<uint8_t>(i);
            first = false;
            opponent = d.FighterId > 99999999 ? NpcSectCode(d.NpcIndex) : FighterSectCode(d.FighterId);
        } else if (d.CharId == ownId) {
            own = FighterSectCode(ownId);
        }
    }
    const bool same = opponent == own;
    size_t e = 0;
    for (const int32_t code : {opponent, own})
        if (const int32_t speaker = SectStoryNumber(code); speaker != 0)
            PutStoryEntry(f, e++, static_cast<uint16_t>(speaker), static_cast<uint32_t>(SectStoryText(code, same)));
    PutStoryEntry(f, e++, 65535, same ? 42234 : 42222);
    PutStoryEntry(f, e, 0, 0);
}

void TJq::PrepareBattleGrid(int32_t number) {
    TJq_Fight& f = *fight_;
    const uint8_t k = f.FightKind;
    ByteString name;
    const bool war = number >= 9601 && number <= 9603;
    if (k == 6) SetUpSectDuelStory(f);
    if (k == 9) SetUpArenaDuelStory(f);
    if (k == 4 || k == 9) {
        SceneSlot = 0;
        f.ArenaAxis = static_cast<uint8_t>(number / 1000 % 10);
        f.MapUnit = number % 100;
        f.ArenaLayout = number / 100 % 10;
        int32_t n = number;
        if (f.ArenaLayout == 3) n = number / 1000 == 10 ? number % 100 + 11300 : number;
        if (f.ArenaLayout == 2) n = number / 1000 * 1000 + number % 100;
        name = "g" + std::to_string(n);
    } else {
        static constexpr int kGroundSet[] = {1, 6, 7, 8, 10, 12, 14, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 31, 32};
        const bool groundSet = std::find(std::begin(kGroundSet), std::end(kGroundSet), int{k}) != std::end(kGroundSet);
        if (groundSet && !war) {
            const int32_t slot = number % 100;
            CheckRange(slot, 0, 9);
            SceneSlot = static_cast<uint8_t>(slot);
            name = std::to_string(number / 100);
        } else if (k == 5 || k == 11 || k == 12 || k == 15) {
            f.MapGroup = number / 100;
            name = std::to_string(number);
        } else if (k == 13) {
            if (war) {
                f.MapGroup = number / 100;
                name = std::to_string(number);
            } else {
                SceneSlot = 0;
                name = std::to_string(number / 100);
            }
        } else {
            return;
        }
    }
    TVy_SceneHandle* scene = BattleSceneHolder();
    if (!scene) return;
    scene->LoadSceneMap(name);
    if (k == 5) SceneSlot = 0;
    if (SceneSlot >= scene->FightAreaCount) throw RangeError("battle ground: no fight area " + std::to_string(SceneSlot));
    const TFightArea& area = scene->FightAreas.at(SceneSlot);
    f.MapWidth = area.Right - area.Left + 100;
    f.MapHeight = area.Bottom - area.Top + 100;
    if (k == 14 && number == 819100) f.MapWidth += 30, f.MapHeight += 30;
    f.SceneOffsetX = -area.Left;
    f.SceneOffsetY = -area.Top;
    f.ViewX = f.ViewY = 0;
    f.GridOriginX = f.MapWidth / 2 - 96;
    f.GridOriginY = -(f.MapHeight / 2);
    f.GridSize = static_cast<uint8_t>(std::min(GridSizeOfHeight(f.MapHeight), TJq_Fight::kGridMax));
    for (int32_t y = 0; y <= f.GridSize; ++y)
        for (int32_t x = 0; x <= f.GridSize; ++x) {
            GridCell& c = f.Cell(x, y);
            c.ScreenX = f.ViewX + f.GridOriginX + 48 * x - 48 * y;
            c.ScreenY = f.ViewY + f.GridOriginY + 16 * x + 16 * y;
        }
    for (int32_t y = 0; y <= f.GridSize; ++y)
        for (int32_t x = 0; x <= f.GridSize; ++x) {
            f.Flags(x, y) = AreaCellFlags(area, x, y);
            FixUpGroundCell(f, x, y, war);
        }
    // A ground with at most four exits among its start cells: those cells are taken again
    // as the scene gives them, and every start mark of the two sides is an exit.
    static constexpr int kFewExitKinds[] = {1, 4, 12, 14, 17, 19};
    if (std::find(std::begin(kFewExitKinds), std::end(kFewExitKinds), int{k}) != std::end(kFewExitKinds) || (k == 13 && !war)) {
        int32_t exits = 0;
        for (int32_t y = 0; y <= f.GridSize; ++y)
            for (int32_t x = 0; x <= f.GridSize; ++x)
                if (IsStartCell(f, y, x) && f.Flags(x, y).ExitCell == 1) ++exits;
        if (exits <= 4)
            for (int32_t y = 0; y <= f.GridSize; ++y)
                for (int32_t x = 0; x <= f.GridSize; ++x) {
                    if (!IsStartCell(f, y, x)) continue;
                    CellFlagWord& w = f.Flags(x, y);
                    w = AreaCellFlags(area, x, y);
                    if (w.StartSide == 1 || w.StartSide == 2) w.ExitCell = 1;
                }
    }
}

void TJq::FixUpGroundCell(TJq_Fight& f, int32_t x, int32_t y, bool war) const {
    const uint8_t k = f.FightKind;
    CellFlagWord& w = f.Flags(x, y);
    const bool start = IsStartCell(f, y, x);
    // Only the marks of the two sides (and camp 3) swap; another value stays as it is.
    const auto swapSide = [&w] {
        if (w.StartSide >= 1 && w.StartSide <= 3) w.StartSide = static_cast<uint8_t>(3 - w.StartSide);
    };
    if (k == 20) {
        if (w.ExitCell == 1) w.ExitCell = 0;
        if (y == 90 && x >= 74 && x <= 81) w.ExitCell = 1;
    }
    // The siege grounds: the sides change ends, and the rows 20 and 93 keep their marks
    // only at the gates, which are the exits.
    if ((k == 5 || k == 11 || k == 13 || k == 15 || (k == 12 && war)) && start && w.StartSide != 0) {
        swapSide();
        if (y == 20) {
            if (x < 54 || x > 67 || (x >= 59 && x <= 62)) w.StartSide = 0;
            if (x >= 54 && x <= 67) w.ExitCell = 1;
        } else if (y == 93) {
            if (x < 54 || x > 74) w.StartSide = 0;
            if (x >= 54 && x <= 74) w.ExitCell = 1;
        }
    }
    if (k == 7 && start && w.StartSide >= 1 && w.StartSide <= 3) swapSide();
    if (k == 8 && f.WarMapId == 990300 && start) {
        if (y == 26 || (y > 42 && x < 40)) w.Passable = 0;
        if (y == 27 && x >= 31 && x <= 43) w.Passable = 1;
        if (x == 34 && y == 27) w.StartSide = 2;
    }
    static constexpr int kExitKinds[] = {1, 4, 9, 12, 13, 14, 17, 20, 21, 22, 23, 24, 25, 26, 27, 29, 31};
    if (war || !start || std::find(std::begin(kExitKinds), std::end(kExitKinds), int{k}) == std::end(kExitKinds)) return;
    if (f.ArenaLayout == 2) {
        if (x == 31 && y == 19 && f.ArenaAxis == 0) w.Passable = 0;
        if (x == 19 && y == 31 && f.ArenaAxis == 1) w.Passable = 0;
    }
    const auto index = static_cast<uint32_t>(y + 2 * x);
    if (f.BattleStartByte9 == 2) {
        if (k == 4) {
            if (w.StartSide == 1 || w.StartSide == 2) {
                w.ExitCell = TableRandom(index, 3);
                if (w.ExitCell == 2) w.ExitCell = 0;
            }
        } else if (k != 9 && k != 12 && k != 13 && w.ExitCell != 0) {
            w.ExitCell = TableRandom(index, 2);
        }
    } else if (f.BattleStartByte9 <= 1 && (k == 4 || k == 9) && (w.StartSide == 1 || w.StartSide == 2)) {
        w.ExitCell = 1;
    }
}

void TJq::RunFightTick() {
    if (!fight_) return;
    LoadBattleGround();
    if (!fight_) return;  // a ground that could not be loaded left the battle
    RunBattleFrame(*this, *fight_);
    if (fight_) RunFightFrameMarks(*this, *fight_);
}

void TJq::DrawFightScreen(platform::Surface& target) {
    if (!fight_) return;
    platform::LockedPixels px;
    if (!target.Lock(px)) return;
    Tqo_PlainPic view;
    view.AttachPixels(px.pixels, px.width, px.height, px.pitch);
    try {
        ComposeFightFrame(*this, *fight_, view);
    } catch (...) {
        target.Unlock();
        throw;
    }
    target.Unlock();
}

void TJq::DrawBattleGround(Tqo_PlainPic& target) {
    if (!fight_) return;
    TJq_Fight& f = *fight_;
    f.Frame.Elements.clear();
    Context().Scene().DrawGroundLayer(-f.ViewX - f.SceneOffsetX, -f.ViewY - f.SceneOffsetY, target, f.Frame.Elements);
    f.SceneElementCount = static_cast<int32_t>(f.Frame.Elements.size());
    f.Frame.ObjectCount = f.SceneElementCount;
}

void TJq::DrawBattleTopLayer(Tqo_PlainPic& target) {
    if (!fight_) return;
    TJq_Fight& f = *fight_;
    const uint8_t k = f.FightKind;
    if (k == 5 || k == 11 || k == 13 || k == 15) return;
    if (f.CtrlHeld && IsDeveloperFighterId(f.S1(0).FighterId)) return;
    Context().Scene().DrawTopLayer(-f.ViewX - f.SceneOffsetX, -f.ViewY - f.SceneOffsetY, target);
}

}  // namespace qc
