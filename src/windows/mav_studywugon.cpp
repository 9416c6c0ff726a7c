/*
 * Runs the learning window: arts on offer on the left, the own character's learned arts on the
 * right, and the requests that spend study points. OpenCopyBook and OpenForNpc both go through
 * Open, fill Catalogue and end in FillSkillList; Mode then picks the request: 1 learn, 2 copy
 * book, otherwise study. A double click asks for one point, a right click for an entered number. A
 * sent study request clears Ready, and ApplyStudyResult sets it again after updating role and
 * lists. Draw drives the timers and closes the window once the character moves.
 */
#include "windows/mav_studywugon.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/packers.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/npc_table.h"
#include "kungfu/learn_rules.h"
#include "kungfu/study_handlers.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_code_152.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_153_155.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_scroll.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_drillwugon.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_commandform.h"
#include "windows/qo_textinputform.h"
#include "world/outgoing_world_link.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Kept apart from the window: closing it resets only LearningRequested here, so quick spending
// outlasts the window.
struct WindowsStudyWugonInstances {
    StudyPanelState Panel;
};

constexpr uint16_t kStudyTextColour = 0x0841;
constexpr uint16_t kStudyHeaderColour = 0xFFE0;
constexpr uint32_t kRequestGapMs = 500;
// The longest time an unanswered request can hold off Close.
constexpr uint32_t kPendingCloseMs = 5000;
constexpr uint32_t kTimedStudyMs = 60000;
// 480000 ms are 8 minutes, after which TimedStudyTick ends quick spending.
constexpr uint32_t kQuickSpendMs = 480000;
constexpr int32_t kTimedStudyCursor = 11;
constexpr int32_t kTimedStudyLeastJing = 200;

// These skills have places of their own in the role, so learning one needs no free martial-art
// slot.
bool IsBasicDisplayId(int32_t id) { return id >= 8001 && id <= 8015; }

ByteString StudyLineName(int32_t displayId) {
    if (displayId == kReadingId) return "读书识字";
    return KFManager() != nullptr ? KFManager()->GetArtName(displayId, 0) : ByteString();
}

ByteString StudyTrim(const ByteString& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == ByteString::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Refuses a value the target type cannot hold instead of cutting it: for uint16_t 65535 passes,
// while 65536 and -1 throw RangeError.
template <typename T>
T StudyNarrow(int64_t v) {
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw RangeError("study result value " + std::to_string(v));
    return static_cast<T>(v);
}

// Counts 8 pixels per byte: the text 350 takes 24 pixels, so with right = 280 it starts at 256.
void DrawRightAligned(int32_t right, int32_t y, uint16_t colour, const ByteString& text) {
    DrawSizedText(0, right - 8 * static_cast<int32_t>(text.size()), y, 0, colour, 0, 8 * static_cast<int32_t>(text.size()) + 8,
                  20, text, true);
}

Tqo_Button* StudyButton(Tqo_GrBasic* parent, int32_t x, int32_t y, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, 20, 18);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

Tqo_ScrollButton* StudyThumb(Tqo_GrBasic* parent, int32_t x) {
    auto* t = new Tqo_ScrollButton(parent);
    t->SetBounds(x, TMav_StudyWugon::kThumbLowest, 20, 24);
    t->Picture = MenuPictureIndex("lrn003");
    t->Orientation = 1;
    t->SetMinPos(TMav_StudyWugon::kThumbLowest);
    t->SetMaxPos(TMav_StudyWugon::kThumbHighest);
    return t;
}

int32_t ThumbTop(int32_t thumbPos, int32_t count) {
    // A list that fits one page has nothing to scroll, so its top line is 0 wherever the thumb
    // stands.
    if (count <= TMav_StudyWugon::kRows) return 0;
    return ListTopForThumb(thumbPos, count, TMav_StudyWugon::kRows, TMav_StudyWugon::kThumbLowest,
                           TMav_StudyWugon::kThumbHighest);
}

// The study (94) and learn (153/18) requests go out only while the learning window exists.
class StudyOutgoingWorld final : public ContextOutgoingWorld {
public:
    bool WugonStudyWindowExists() override { return Mav_StudyWugon() != nullptr; }
    bool WugonLearnWindowExists() override { return Mav_StudyWugon() != nullptr; }
    // The teleport memory's request 30 carries the byte of the item the command panel
    // stored when it was used.
    int32_t StoredOptionByte() override { return CommandPanel().RememberedItemByte; }
    // The practice window has one mode: its requests are always practice requests.
    bool DrillWindowFirstMode() override { return false; }
    int32_t DrillWindowValue() override { return Mav_DrillWugon() != nullptr ? Mav_DrillWugon()->PracticeItem : 0; }
    // A practice through an item ends the window.
    void CloseDrillWindow() override {
        // Freed at the end of the tick: the request may come from the window's own press.
        if (TMav_DrillWugon* w = Mav_DrillWugon()) w->Idle = true;
        CloseAndFreeLater(Mav_DrillWugon());
    }
};

// The NPC that teaches reading, and the entries (1-based) of an NPC-table record's art
// list that name what an NPC teaches; the entries before them are never offered.
constexpr int32_t kReadingTeacher = 39032;
constexpr int32_t kFirstTaughtEntry = 3;
constexpr int32_t kLastTaughtEntry = 15;

// The NPC-table record of an id; null when the table has none.
const NpcRd* NpcRecordOf(int32_t npcId) {
    if (npcId <= 0 || npcId > 0xFFFF) return nullptr;
    const std::vector<uint16_t>& index = NpcIdIndex();
    if (static_cast<std::size_t>(npcId) >= index.size()) return nullptr;
    // Two steps lead to the record: the id picks an entry of the index, and that entry is the
    // record's place in the table. An entry of 0 means no record, so record 0 of the table is
    // never returned.
    const uint16_t at = index[static_cast<std::size_t>(npcId)];
    if (at == 0 || at >= NpcTable().size()) return nullptr;
    return &NpcTable()[at];
}

}  // namespace

void InstallStudyOutgoingWorld() {
    // Static, because SetOutgoingWorld is given its address and the object must outlive this call.
    static StudyOutgoingWorld world;
    SetOutgoingWorld(&world);
}

StudyPanelState& StudyPanel() { return Instance<WindowsStudyWugonInstances>().Panel; }

TMav_StudyWugon::TMav_StudyWugon() {
    SetBounds(40, 100, 735, 407);
    Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "lrn004s" : "lrn004");
    DecorationPicture = MenuPictureIndex("teach07");
    CatalogueUp = StudyButton(this, 312, 154, "lrn001");
    CatalogueDown = StudyButton(this, 312, 330, "lrn002");
    LearnedUp = StudyButton(this, 646, 154, "lrn001");
    LearnedDown = StudyButton(this, 646, 330, "lrn002");
    CatalogueUp->OnClick = [this] { ScrollCatalogueUp(); };
    CatalogueDown->OnClick = [this] { ScrollCatalogueDown(); };
    LearnedUp->OnClick = [this] { ScrollLearnedUp(); };
    LearnedDown->OnClick = [this] { ScrollLearnedDown(); };
    CatalogueThumb = StudyThumb(this, 308);
    LearnedThumb = StudyThumb(this, 642);
    CatalogueThumb->OnMove = [this] { CatalogueThumbMoved(); };
    LearnedThumb->OnMove = [this] { LearnedThumbMoved(); };
    // A dragged thumb can stand between the places of two lines; on release it snaps to the exact
    // place of CatalogueTop.
    CatalogueThumb->OnRelease = [this] { PlaceThumb(CatalogueThumb, CatalogueTop, static_cast<int32_t>(Catalogue.size())); };
    LearnedThumb->OnRelease = [this] { PlaceThumb(LearnedThumb, LearnedTop, static_cast<int32_t>(Learned.size())); };
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(668, 45, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { Close(); };
    // The window belongs to the spot where it was opened: drawing and clicks compare the present
    // position with this one and close the window after a move.
    if (const auto p = Context().World().OwnAvatarPosition()) {
        StartX = p->x;
        StartY = p->y;
    }
    StartMap = Context().OwnCharacter().MapId();
    // Opening counts as a request time, so the first double click is also held back by the 500 ms
    // gap.
    LastRequestTime = UiTick();
}

TMav_StudyWugon::~TMav_StudyWugon() {
    // The pointer may already name a newer window when this one is finally freed, so it is cleared
    // only if it still points here.
    if (Mav_StudyWugon() == this) Mav_StudyWugon() = nullptr;
}

TMav_StudyWugon* TMav_StudyWugon::OpenCopyBook(std::vector<int32_t> wireIds) {
    // One learning window at a time: the caller gets null and the open window stays unchanged.
    if (Mav_StudyWugon() != nullptr) return nullptr;
    TMav_StudyWugon* w = &Open();
    // A server's book may list tens of thousands of ids: the list grows once, the ids
    // become display ids where they stand and the names come from one pass over the name
    // table.
    std::vector<int32_t> displays = std::move(wireIds);
    // The exchange is used in both directions: server ids become display ids for the lists, and
    // the request code turns them back with the same call.
    for (int32_t& id : displays) id = ExchangeBasicSkillId(id);
    w->Catalogue.reserve(w->Catalogue.size() + displays.size());
    std::size_t next = 0;
    const auto add = [w, &displays, &next](ByteString name) {
        // Relies on the callback running once per id in the order of displays, because next is the
        // only link between a name and its id.
        const int32_t display = displays[next++];
        // Each book line gets 100 as its highest level. A learned art is refused in mode 2 before
        // levels are compared, so for books the number is only drawn.
        w->AddCatalogueLine(display == kReadingId ? StudyLineName(display) : std::move(name), display, 100);
    };
    if (KFManager() != nullptr)
        KFManager()->EachArtName(displays, 0, add);
    else
        for (std::size_t i = 0; i < displays.size(); ++i) add(ByteString());
    // The window names the own character's master NPC, as for a teacher.
    const Tqo_Role* role = OwnRole();
    // Attr66 serves as an NPC id here; without a positive one, or without a record for it,
    // MasterName is left as it is.
    if (role != nullptr && role->Attr66 > 0) {
        if (const NpcRd* master = NpcRecordOf(role->Attr66)) w->MasterName = master->NpcName();
    }
    // Set before FillSkillList, which touches Mode only for kind 1. Mode 2 makes DblClick send the
    // book request and turns off the entry of points.
    w->Mode = 2;
    // Close sends the same notice with 1 as its last value.
    if (MsgSender() != nullptr) SendWindowNoticeOption(*MsgSender(), 5, 2);
    w->FillSkillList(0);
    return w;
}

TMav_StudyWugon* TMav_StudyWugon::OpenForNpc(int32_t npcId) {
    if (Mav_StudyWugon() != nullptr) return nullptr;
    TMav_StudyWugon* w = &Open();
    // The reading teacher offers one fixed line, without a look at the NPC table.
    if (npcId == kReadingTeacher) {
        w->AddCatalogueLine("读书识字", kReadingId, 100);
    } else if (const NpcRd* rd = NpcRecordOf(npcId)) {
        for (int32_t e = kFirstTaughtEntry; e <= kLastTaughtEntry; ++e) {
            // Entries count from 1, the record's pairs from 0: entry 3 is pair 2 and entry 15 is
            // pair 14. A pair holds the art and the highest level taught; an art of 0 is a gap,
            // not the end.
            const int32_t wire = rd->PairFirst(e - 1);
            if (wire == 0) continue;
            const int32_t display = ExchangeBasicSkillId(wire);
            w->AddCatalogueLine(StudyLineName(display), display, rd->PairSecond(e - 1));
        }
    }
    // Set even when no record was found; the window then opens with an empty catalogue.
    w->TeacherId = npcId;
    const Tqo_Role* role = OwnRole();
    if (role != nullptr && role->Attr66 > 0) {
        if (const NpcRd* master = NpcRecordOf(role->Attr66)) w->MasterName = master->NpcName();
    }
    w->FillSkillList(0);
    return w;
}

TMav_StudyWugon& TMav_StudyWugon::Open() {
    if (Mav_StudyWugon() != nullptr) return *Mav_StudyWugon();
    auto* w = new TMav_StudyWugon();
    // From here on StudyOutgoingWorld reports the learning window as existing.
    Mav_StudyWugon() = w;
    w->Visible = true;
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    return *w;
}

void TMav_StudyWugon::AddCatalogueLine(ByteString name, int32_t displayId, int32_t maxLevel) {
    Catalogue.push_back({std::move(name), displayId, maxLevel});
}

void TMav_StudyWugon::FillSkillList(int32_t kind) {
    // Any other kind keeps the Mode the opener chose, which is why both openers can pass 0.
    if (kind == 1) Mode = 1;
    // Rebuilt from the role on each call: basic skills first, then reading, then the martial arts
    // in slot order.
    Learned.clear();
    if (const Tqo_Role* role = OwnRole()) {
        for (int32_t k = 1; k <= 15; ++k) {
            const TRoleSkill& s = role->Skills[static_cast<std::size_t>(k - 1)];
            // Level and experience both 0 mean the skill was not begun; level 0 with some
            // experience is still listed.
            if (s.Level == 0 && s.Experience == 0) continue;
            // Slot k belongs to server id 8000 + k: k = 3 is 8003, which ApplyStudyResult writes
            // back to index 2.
            const int32_t display = ExchangeBasicSkillId(8000 + k);
            Learned.push_back({StudyLineName(display), display, s.Level, s.Experience});
        }
        if (role->SpecialSkillLevel != 0 || role->SpecialSkillExp != 0)
            Learned.push_back({"读书识字", kReadingId, role->SpecialSkillLevel, role->SpecialSkillExp});
        for (const TMartialArt& a : role->MartialArts) {
            // Free slots (id 0) are skipped and do not end the loop, so a gap hides none of the
            // arts behind it.
            if (a.ArtId == 0 || (a.Level == 0 && a.Experience == 0)) continue;
            Learned.push_back({StudyLineName(a.ArtId), a.ArtId, a.Level, a.Experience});
        }
    }
    // The press handlers take the number of clickable rows from these counts, so they must follow
    // each change of the lists.
    CatalogueRows = static_cast<int16_t>(std::min<std::size_t>(Catalogue.size(), kRows));
    LearnedRows = static_cast<int16_t>(std::min<std::size_t>(Learned.size(), kRows));
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

// ---- the checks shared by both ways of learning -------------------------------------------

bool TMav_StudyWugon::AtStartPosition() const {
    const auto p = Context().World().OwnAvatarPosition();
    // A missing position counts as 0, 0 and so normally reads as a move.
    const int32_t x = p ? p->x : 0, y = p ? p->y : 0;
    return x == StartX && y == StartY;
}

int32_t TMav_StudyWugon::IndexOfLearned(int32_t displayId) const {
    for (std::size_t i = 0; i < Learned.size(); ++i)
        if (Learned[i].Id == displayId) return static_cast<int32_t>(i);
    return -1;
}

bool TMav_StudyWugon::ArtSlotFree() const {
    const Tqo_Role* role = OwnRole();
    return role != nullptr &&
           std::any_of(role->MartialArts.begin(), role->MartialArts.end(), [](const TMartialArt& a) { return a.ArtId == 0; });
}

int32_t TMav_StudyWugon::LearnedLevel(int32_t displayId) const {
    const int32_t e = IndexOfLearned(displayId);
    // 0 also stands for an art that is not learned; callers that must tell the two apart ask
    // IndexOfLearned first.
    return e < 0 ? 0 : Learned[static_cast<std::size_t>(e)].Level;
}

ByteString TMav_StudyWugon::RuleRefusal(int32_t displayId) const {
    // An empty text means no objection. Reading is exempt, and without the art manager or the role
    // there is nothing to check against, so these cases pass.
    if (displayId == kReadingId || KFManager() == nullptr || OwnRole() == nullptr) return {};
    return StudyTrim(CheckLearnRules(*KFManager(), *OwnRole(), displayId));
}

void TMav_StudyWugon::Note(const ByteString& text) const { Context().MessageLog().AddNote(text, 0); }

// The price in jing of one study point falls with the attribute: 10 gives 15, 20 gives 10, 37
// gives 2. From 38 on it stays 2, so it never reaches 0.
int32_t TMav_StudyWugon::JingPerPoint(int32_t attribute) { return attribute < 38 ? 20 - attribute / 2 : 2; }

// Levels reach 350: level^4 passes 32 bits from level 216 on. Worked in 32 bits, the
// product would overflow there and every request for such a line would end in the
// overflow error without a word; worked exactly, the need keeps rising with the level.
int64_t TMav_StudyWugon::ExperienceForLevel(int64_t level) { return level * level * level * level / 300; }

void TMav_StudyWugon::DblClick() {
    const StudyPanelState& panel = StudyPanel();
    // A double click asks for a single point, far below the 1000 that quick spending demands, so
    // it is refused outright.
    if (panel.QuickSpending) return Note("在快速消点状态下 至少要1000点才能消");
    // PressInCatalogue comes from the last MouseDown, so a double click elsewhere in the window
    // does not buy the selected line.
    if ((panel.ServerMode && Mode != 2) || !PressInCatalogue) return;
    if (!AtStartPosition()) return Close();
    if (SelectedCatalogue < 0 || SelectedCatalogue >= static_cast<int32_t>(Catalogue.size())) return;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    const CatalogueLine& line = Catalogue[static_cast<std::size_t>(SelectedCatalogue)];
    if (const ByteString refusal = RuleRefusal(line.Id); !refusal.empty()) return Note(refusal);
    if (role->StudyPoints == 0) return Note("没有学习点数不能学");
    const bool learned = IndexOfLearned(line.Id) >= 0;
    // A book gives only arts the character lacks; in the other modes a learned art goes on to the
    // level checks below.
    if (learned && Mode == 2) return Note("已学到该武功");
    // A new martial art needs a free slot where ApplyStudyResult can store it; basic skills and
    // reading do not.
    if (!learned && !IsBasicDisplayId(line.Id) && line.Id != kReadingId && !ArtSlotFree()) return Note("学习项目已满");
    if (role->Jing < JingPerPoint(role->Attr32)) return Note("精不足无法学习");
    if (learned) {
        const int32_t level = LearnedLevel(line.Id);
        if (level >= line.MaxLevel) return Note("学习的技能等级已达极限");
        // The need grows with the fourth power of the level: level 10 asks for 10000 / 300 = 33,
        // level 100 for 333333.
        if (static_cast<int64_t>(role->Attr43) < ExperienceForLevel(level)) return Note("实战经验不足");
    }
    const uint32_t now = UiTick();
    // Keeps double-click requests half a second apart; one that comes too early is dropped without
    // a note.
    if (!TickPassed(now, LastRequestTime, kRequestGapMs)) return;
    const int32_t wire = ExchangeBasicSkillId(line.Id);
    if (MsgSender() != nullptr) {
        if (Mode == 1) {
            // A learning target in the panel takes precedence over the window's teacher.
            SendWugonLearn(*MsgSender(), panel.LearningTarget != 0 ? panel.LearningTarget : TeacherId, wire, 1);
        } else if (Mode == 2) {
            // The book request names just the art, as a 16-bit server id, with no teacher and no
            // number of points.
            SendPersonalRequest(*MsgSender(), 2, PackInt16(static_cast<uint16_t>(wire)));
        } else {
            SendWugonStudy(*MsgSender(), TeacherId, wire, 1);
        }
    }
    // Marks the answer as outstanding: Close now waits for it, up to its time limit.
    Ready = false;
    LastRequestTime = now;
}

void TMav_StudyWugon::RightMouseDown(uint32_t, int32_t x, int32_t y) {
    if (!AtStartPosition()) return Close();
    // Requests in mode 2 carry no number of points, so there is nothing to enter.
    if (Mode == 2) return;
    const int32_t wx = x - Left, wy = y - Top;
    if (wx < 100 || wx > 312) return;
    for (int32_t i = 0; i < CatalogueRows; ++i) {
        // Rows are 21 pixels apart and 20 high: wy = 200 lies in the one-pixel gap below row 0 and
        // selects nothing.
        if (wy < 180 + 21 * i || wy >= 200 + 21 * i) continue;
        const int32_t index = CatalogueTop + i;
        if (index >= static_cast<int32_t>(Catalogue.size())) return;
        // Set now because PointsEntered receives only the number and reads the line from here.
        SelectedCatalogue = static_cast<int16_t>(index);
        AffordableCount = 0;
        if (TextInputForm() == nullptr) return;
        const ByteString caption = "请输入要学习'" + Catalogue[static_cast<std::size_t>(index)].Name + "'" + "的点数";
        TextInputForm()->PromptNumber(caption, 0, [this](bool confirmed, int32_t n) { PointsEntered(confirmed, n); });
        return;
    }
}

void TMav_StudyWugon::PointsEntered(bool confirmed, int32_t n) {
    // Done before the answer is looked at, so a cancelled prompt also gives the window its focus
    // and modal state back.
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    // Nothing typed (or a malformed number) asks for no points.
    if (!confirmed || n <= 0) return;
    if (SelectedCatalogue < 0 || SelectedCatalogue >= static_cast<int32_t>(Catalogue.size())) return;
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    StudyPanelState& panel = StudyPanel();
    const CatalogueLine& line = Catalogue[static_cast<std::size_t>(SelectedCatalogue)];
    if (panel.QuickSpending && n < 1000) return Note("在快速消点状态下 至少要1000点才能消");
    // Worked out here but reported after the points check, so when both apply the player reads
    // about the missing points.
    const ByteString refusal = RuleRefusal(line.Id);
    if (role->StudyPoints < n) return Note("学习点数不足");
    if (!refusal.empty()) return Note(refusal);
    // TimedStudyTick sends this full number later; the direct requests below send AffordableCount
    // instead.
    RequestedPoints = n;
    // A rate of 0 would divide by zero: the countdown then waits no time at all.
    QuickSpendDuration = panel.SpendingRate > 0 ? n / panel.SpendingRate * 1000 : 0;
    const bool learned = IndexOfLearned(line.Id) >= 0;
    if (!learned && !IsBasicDisplayId(line.Id) && line.Id != kReadingId && !ArtSlotFree()) return Note("学习项目已满");
    const int32_t cost = JingPerPoint(role->Attr32);
    // Quick spending uses up all jing further down, so the price per point does not apply to it.
    if (!panel.QuickSpending && role->Jing < cost) return Note("精不足无法学习");
    if (learned) {
        const int32_t level = LearnedLevel(line.Id);
        if (level >= line.MaxLevel) return Note("学习的技能等级已达极限");
        if (static_cast<int64_t>(role->Attr43) < ExperienceForLevel(level)) return Note("实战经验不足");
    }
    if (!panel.QuickSpending) {
        // The check above already covers the first point; the loop adds more while jing lasts.
        // With n = 10, jing 100 and a cost of 20 it stops at 5.
        int32_t jing = role->Jing - cost;
        int32_t count = 1;
        while (count < n && jing >= cost) {
            ++count;
            jing -= cost;
        }
        AffordableCount = static_cast<uint16_t>(count);
    }
    const int32_t wire = ExchangeBasicSkillId(line.Id);
    // Held as the server id, ready for the delayed requests in TimedStudyTick.
    RequestedArt = static_cast<uint16_t>(wire);
    if (panel.QuickSpending) {
        // Only the quick-spending request goes out here. The study request follows from
        // TimedStudyTick once CountdownStart is set and QuickSpendDuration has passed.
        if (MsgSender() != nullptr) SendStudyRequest170(*MsgSender());
        role->Jing = 0;
        role->Shen = 0;
        role->Neili = 0;
        return;
    }
    const uint32_t now = UiTick();
    if (Mode == 1) {
        if (MsgSender() != nullptr)
            SendWugonLearn(*MsgSender(), panel.LearningTarget != 0 ? panel.LearningTarget : TeacherId, wire, AffordableCount);
    } else if (panel.ServerMode) {
        // Timed study asks for 200 jing in hand, whatever the price per point.
        if (role->Jing < kTimedStudyLeastJing) return Note("精不足无法学习");
        // 0 means that no timed study is running, so a tick of exactly 0 is stored as 1.
        TimedStudyStart = now != 0 ? now : 1;
        if (GameCursor() != nullptr) {
            GameCursor()->SetCursor(kTimedStudyCursor);
            GameCursor()->SetActionMode(true);
        }
    } else if (MsgSender() != nullptr) {
        SendWugonStudy(*MsgSender(), TeacherId, wire, AffordableCount);
    }
    LastRequestTime = now;
    Ready = false;
}

// Called from Draw, so the timers are looked at only while the window is visible. A start time of
// 0 means that the timer is off.
void TMav_StudyWugon::TimedStudyTick() {
    const uint32_t now = UiTick();
    StudyPanelState& panel = StudyPanel();
    auto endCursorAction = [] {
        if (GameCursor() == nullptr) return;
        GameCursor()->SetActionMode(false);
        GameCursor()->CancelAction();
    };
    if (TimedStudyStart != 0 && TickPassed(now, TimedStudyStart, kTimedStudyMs)) {
        // After the 60 seconds the whole entered number is sent, not the affordable part.
        if (MsgSender() != nullptr) SendWugonStudy(*MsgSender(), TeacherId, RequestedArt, RequestedPoints);
        endCursorAction();
        TimedStudyStart = 0;
        Ready = false;
        return;
    }
    if (panel.QuickSpending && panel.QuickSpendStart != 0 && TickPassed(now, panel.QuickSpendStart, kQuickSpendMs)) {
        // Ended before the countdown is looked at: with the state gone the test below no longer
        // waits, and a running countdown sends its request in this same call.
        panel.QuickSpending = false;
        Note("你的快速消点状态 已经结束了");
        panel.QuickSpendStart = 0;
    }
    if (panel.CountdownStart == 0) return;
    // Outside quick spending a started countdown is due at once. The lower bound of 0 keeps a
    // negative duration from becoming a huge unsigned wait.
    if (panel.QuickSpending && !TickPassed(now, panel.CountdownStart, static_cast<uint32_t>(std::max(QuickSpendDuration, 0))))
        return;
    if (MsgSender() != nullptr) {
        if (Mode == 1)
            SendWugonLearn(*MsgSender(), panel.QuickSpending ? panel.LearningTarget : TeacherId, RequestedArt, RequestedPoints);
        else
            SendWugonStudy(*MsgSender(), TeacherId, RequestedArt, RequestedPoints);
    }
    // Cleared so that one countdown sends one request.
    panel.CountdownStart = 0;
    endCursorAction();
    LastRequestTime = now;
    Ready = false;
}

// ---- the study result ------------------------------------------------------------------------

void TMav_StudyWugon::ApplyStudyResult(const ByteString& text) {
    // The five numbers are the art's server id, its level, its proficiency, and the new study
    // points and jing.
    const std::array<int64_t, 5> n = SplitStudyText(text);
    const int64_t wire = n[0];
    // The range checks all stand before the first write, so a value out of range throws while role
    // and lists are still unchanged.
    const auto level = StudyNarrow<uint16_t>(n[1]);
    const int64_t proficiency = n[2];
    const auto points = StudyNarrow<uint16_t>(n[3]);
    const auto jing = StudyNarrow<uint16_t>(n[4]);
    // The proficiency arrives unsigned from the master's answer: its bits, as the slots hold them.
    const auto proficiencyBits = static_cast<int32_t>(static_cast<uint32_t>(StudyNarrow<int64_t>(proficiency)));
    const int32_t display = ExchangeBasicSkillId(StudyNarrow<int32_t>(wire));
    Tqo_Role* role = OwnRole();
    if (role != nullptr) {
        // The server's numbers replace the local ones, whether or not the art is found below.
        role->StudyPoints = points;
        role->Jing = jing;
    }
    auto store = [&](bool everySlot) {
        if (role == nullptr) return;
        // The role is keyed by server id, the window's lists by display id; using the wrong one
        // here would overwrite another skill.
        if (wire >= 8001 && wire <= 8015) {
            role->Skills[static_cast<std::size_t>(wire - 8001)] = {level, proficiencyBits};
        } else if (wire == kReadingId) {
            role->SpecialSkillLevel = level;
            role->SpecialSkillExp = proficiencyBits;
        } else {
            for (TMartialArt& a : role->MartialArts) {
                // For a known art each slot that holds it is updated; a new one takes the first
                // free slot and the loop ends there.
                const bool match = everySlot ? (a.ArtId == wire && wire != 0) : a.ArtId == 0;
                if (!match) continue;
                a.ArtId = static_cast<uint16_t>(wire);
                a.Level = level;
                a.Experience = proficiencyBits;
                if (!everySlot) break;
            }
        }
    };
    const int32_t e = IndexOfLearned(display);
    if (e < 0) {
        const auto line = std::find_if(Catalogue.begin(), Catalogue.end(), [display](const CatalogueLine& c) { return c.Id == display; });
        // A new art gets its name from the catalogue line. One that stands in neither list is not
        // stored.
        if (line != Catalogue.end()) {
            Learned.push_back({line->Name, display, level, proficiencyBits});
            store(false);
            const auto count = static_cast<int32_t>(Learned.size());
            // Scrolls so that the appended line is the last one in view.
            LearnedTop = count > kRows ? count - kRows : 0;
        }
    } else {
        SelectedLearned = static_cast<int16_t>(e);
        Learned[static_cast<std::size_t>(e)].Level = level;
        Learned[static_cast<std::size_t>(e)].Proficiency = proficiencyBits;
        store(true);
        // Line e becomes the last visible row; if it lies on the first page the list goes to its
        // top.
        LearnedTop = e > kRows - 1 ? e - (kRows - 1) : 0;
    }
    LearnedRows = static_cast<int16_t>(std::min<std::size_t>(Learned.size(), kRows));
    // LearnedTop was set directly and not by a scroll step, so the thumb has to be brought along.
    PlaceThumb(LearnedThumb, LearnedTop, static_cast<int32_t>(Learned.size()));
    Ready = true;
}

// ---- closing ----------------------------------------------------------------------------------

void TMav_StudyWugon::Close() {
    // A pending request's result must still find the window.
    if (!Ready && !TickPassed(UiTick(), LastRequestTime, kPendingCloseMs - 1)) return;
    // ApplyStudyResult fills slots without counting them, so the number of used slots is brought
    // up to date here.
    if (Tqo_Role* role = OwnRole()) {
        const auto used = std::count_if(role->MartialArts.begin(), role->MartialArts.end(), [](const TMartialArt& a) { return a.ArtId != 0; });
        role->MartialArtCount = static_cast<uint8_t>(used);
    }
    Catalogue.clear();
    Learned.clear();
    CatalogueRows = LearnedRows = 0;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        // Close can run inside Draw or a button's handler, so the object must outlive this call.
        MenuHandler()->FreeLater(this);
    }
    // Cleared although the object still exists, so a new window can open before this one is freed.
    if (Mav_StudyWugon() == this) Mav_StudyWugon() = nullptr;
    if (MsgSender() != nullptr) SendWindowNoticeOption(*MsgSender(), 5, 1);
    if (CommandForm() != nullptr) CommandForm()->LearnFromMasterMode = 0;
    StudyPanel().LearningRequested = false;
    LearnFromPlayerFlag() = false;
}

// ---- scrolling and selecting ----------------------------------------------------------------

void TMav_StudyWugon::PlaceThumb(Tqo_ScrollButton* thumb, int32_t top, int32_t count) {
    if (thumb == nullptr) return;
    thumb->Top = ListThumbPosition(top, count, kRows, kThumbLowest, kThumbHighest);
}

void TMav_StudyWugon::ScrollCatalogueUp() {
    if (CatalogueTop > 0) --CatalogueTop;
    PlaceThumb(CatalogueThumb, CatalogueTop, static_cast<int32_t>(Catalogue.size()));
}

void TMav_StudyWugon::ScrollCatalogueDown() {
    // For a list shorter than kRows the limit is negative and the top stays 0.
    if (CatalogueTop < static_cast<int32_t>(Catalogue.size()) - kRows) ++CatalogueTop;
    PlaceThumb(CatalogueThumb, CatalogueTop, static_cast<int32_t>(Catalogue.size()));
}

void TMav_StudyWugon::ScrollLearnedUp() {
    if (LearnedTop > 0) --LearnedTop;
    PlaceThumb(LearnedThumb, LearnedTop, static_cast<int32_t>(Learned.size()));
}

void TMav_StudyWugon::ScrollLearnedDown() {
    if (LearnedTop < static_cast<int32_t>(Learned.size()) - kRows) ++LearnedTop;
    PlaceThumb(LearnedThumb, LearnedTop, static_cast<int32_t>(Learned.size()));
}

void TMav_StudyWugon::CatalogueThumbMoved() {
    // Only the top line is derived; the thumb stays where the drag has it until release.
    if (Catalogue.size() > static_cast<std::size_t>(kRows)) CatalogueTop = ThumbTop(CatalogueThumb->Top, static_cast<int32_t>(Catalogue.size()));
}

void TMav_StudyWugon::LearnedThumbMoved() {
    if (Learned.size() > static_cast<std::size_t>(kRows)) LearnedTop = ThumbTop(LearnedThumb->Top, static_cast<int32_t>(Learned.size()));
}

void TMav_StudyWugon::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t wx = x - Left, wy = y - Top;
    // A press in a thumb's track steps its list by one line.
    auto track = [&](int32_t column, Tqo_ScrollButton* thumb, void (TMav_StudyWugon::*up)(), void (TMav_StudyWugon::*down)()) {
        if (thumb == nullptr || wx < column || wx >= column + 20 || wy < kThumbLowest || wy > 325) return false;
        // A press on the thumb itself is no step, which leaves it free for dragging.
        if (wy >= thumb->Top && wy < thumb->Top + thumb->Height) return false;
        (this->*(wy < thumb->Top ? up : down))();
        return true;
    };
    if (track(308, CatalogueThumb, &TMav_StudyWugon::ScrollCatalogueUp, &TMav_StudyWugon::ScrollCatalogueDown)) return;
    if (track(642, LearnedThumb, &TMav_StudyWugon::ScrollLearnedUp, &TMav_StudyWugon::ScrollLearnedDown)) return;
    // This area is larger than the selectable rows: after a press on its header or in a row gap, a
    // double click acts on the line selected before.
    PressInCatalogue = wx >= 87 && wx <= 300 && wy >= 154 && wy <= 347;
    for (int32_t i = 0; i < kRows; ++i) {
        if (wy < 180 + 21 * i || wy >= 200 + 21 * i) continue;
        if (wx >= 100 && wx <= 296 && i < CatalogueRows && CatalogueTop + i < static_cast<int32_t>(Catalogue.size())) {
            SelectedCatalogue = static_cast<int16_t>(CatalogueTop + i);
            CatalogueSelected = true;
        } else if (wx >= 414 && wx <= 610 && i < LearnedRows && LearnedTop + i < static_cast<int32_t>(Learned.size())) {
            SelectedLearned = static_cast<int16_t>(LearnedTop + i);
            CatalogueSelected = false;
        }
    }
}

// ---- drawing ------------------------------------------------------------------------------------

void TMav_StudyWugon::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(DecorationPicture, Left + 363, Top + 147, true);
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // SectName keeps its last value while the role has no avatar link or no player record.
    if (RoleAvatarLink* link = role->AvatarLink())
        if (const Tqo_Player* own = link->PlayerRecord()) SectName = own->GetFactionName();
    DrawRightAligned(Left + 245, Top + 114, kStudyTextColour, IntToStr(role->StudyPoints));
    struct Pair {
        int32_t y;
        int64_t current, maximum;
    };
    for (const Pair& p : {Pair{56, role->Jing, role->JingMax}, Pair{89, role->Qi, role->QiMax}, Pair{122, role->Shen, role->ShenMax}}) {
        DrawSizedText(0, Left + 552, Top + p.y, 0, kStudyTextColour, 0, 95, 20, IntToStr(p.current), true);
        DrawSizedText(0, Left + 592, Top + p.y, 0, kStudyTextColour, 0, 95, 20, "/" + IntToStr(p.maximum), true);
    }
    DrawSizedText(0, Left + 157, Top + 70, 0, kStudyTextColour, 0, 85, 20, SectName, true);
    DrawSizedText(0, Left + 342, Top + 70, 0, kStudyTextColour, 0, 87, 20, MasterName, true);
}

void TMav_StudyWugon::DrawRows() {
    DrawSizedText(0, Left + 250, Top + 155, 0, kStudyHeaderColour, 0, 40, 20, "等级", true);
    DrawSizedText(0, Left + 493, Top + 155, 0, kStudyHeaderColour, 0, 40, 20, "等级", true);
    DrawSizedText(0, Left + 581, Top + 155, 0, kStudyHeaderColour, 0, 60, 20, "熟练度", true);
    // The lists differ in length, so a row past the end of one may still hold a line of the other;
    // each side has its own check.
    for (int32_t i = 0; i < kRows; ++i) {
        const int32_t y = Top + 180 + 21 * i;
        const int32_t c = CatalogueTop + i;
        if (c < static_cast<int32_t>(Catalogue.size())) {
            const CatalogueLine& line = Catalogue[static_cast<std::size_t>(c)];
            const bool hover = i == HoverCatalogueRow;
            // The selection colour wins over the hover colour, but the bar behind the row still
            // shows the hover.
            const uint16_t colour = c == SelectedCatalogue ? kStudyHeaderColour : hover ? 0x07E0 : 0xFFFF;
            if (hover) FillUiRect({Left + 92, y, Left + 278, y + 20}, 0xF800);
            DrawSizedText(0, Left + 92, y, 0, colour, 0, 192, 20, line.Name, true);
            DrawRightAligned(Left + 280, y, colour, IntToStr(line.MaxLevel));
        }
        const int32_t l = LearnedTop + i;
        if (l < static_cast<int32_t>(Learned.size())) {
            const LearnedLine& line = Learned[static_cast<std::size_t>(l)];
            const bool hover = i == HoverLearnedRow;
            const uint16_t colour = l == SelectedLearned ? kStudyHeaderColour : hover ? 0x07E0 : 0xFFFF;
            if (hover) FillUiRect({Left + 406, y, Left + 605, y + 20}, 0xF800);
            DrawSizedText(0, Left + 374, y, 0, colour, 0, 192, 20, line.Name, true);
            DrawRightAligned(Left + 524, y, colour, IntToStr(line.Level));
            DrawRightAligned(Left + 629, y, colour, IntToStr(line.Proficiency));
        }
    }
}

void TMav_StudyWugon::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The map is compared too, since the same coordinates can occur on another map.
    if (!AtStartPosition() || Context().OwnCharacter().MapId() != StartMap) {
        // Without this, Close would go on waiting for an outstanding answer and the window would
        // stay open after the move.
        Ready = true;
        return Close();
    }
    const int32_t mx = handler.MouseX - Left, my = handler.MouseY - Top;
    HoverCatalogueRow = HoverLearnedRow = -1;
    for (int32_t i = 0; i < kRows; ++i) {
        if (my < 180 + 21 * i || my >= 200 + 21 * i) continue;
        if (mx >= 92 && mx <= 278) HoverCatalogueRow = i;
        if (mx >= 406 && mx <= 605) HoverLearnedRow = i;
    }
    Paint();
    DrawRows();
    TimedStudyTick();
    if (mx >= 0 && my >= 0 && mx < Width && my < Height) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
