#include "handlers/table_quiz_handlers.h"

#include <string>
#include <utility>

#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "net/msg_registry.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "windows/command_panel_fields.h"

namespace qc {

struct HandlersTableQuizInstances {
    int32_t Chips = 0;
};

int32_t& OwnTableChips() { return Instance<HandlersTableQuizInstances>().Chips; }

namespace {

void QuizNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

void TableChips(ClientContext&, PayloadReader& r) { OwnTableChips() = static_cast<int32_t>(int64_t{r.Int32()} - 60000); }

// 96: set 3, only while no quiz window is open.
void QuizStart(ClientContext&, PayloadReader& r) {
    const ByteString rest = r.Rest();
    if (NpcWindows().Exists("TMav_StitchQA")) return;
    NpcWindows().Open("sects", "TMav_StitchQA", {"Open", {3}, rest, {}});
}

// 174, 182, 184: sets 5, 6 and 7 start every time; an open quiz window takes the new set
// rather than a second window opening over it.
void QuizRestart(ClientContext&, PayloadReader& r, int32_t set) {
    NpcWindows().Open("sects", "TMav_StitchQA", {"Restart", {set}, r.Rest(), {}});
}

void QuizAnswerResult(ClientContext& c, PayloadReader& r) { QuizNote(c, r.Byte() == 1 ? "答对了" : "答错了"); }

void QuizAnswerResult2(ClientContext& c, PayloadReader& r) {
    const uint8_t result = r.Byte();
    if (result == 1) QuizNote(c, "答对了");
    if (result == 2) QuizNote(c, "答错了");
}

void PairQuizResult(ClientContext& c, PayloadReader& r) {
    static const char* const kTexts[] = {"答对了", "答错了", "有默契喔", "默契有待加强"};
    const uint8_t result = r.Byte();
    if (result >= 1 && result <= 4) QuizNote(c, kTexts[result - 1]);
}

void SandCastleCount(ClientContext& c, PayloadReader& r) {
    QuizNote(c, "目前组织沙堡总数量：" + std::to_string(r.Int32()) + "个");
}

// 99: the planted or built thing may stand only once. The item is the one the command
// panel kept when its use armed the planting cursor.
void EventPlantResult(ClientContext& c, PayloadReader& r) {
    if (r.Byte() != 1) return QuizNote(c, "比赛未开始");
    const uint16_t item = CommandPanel().PendingItemId;
    if (item == 44232) QuizNote(c, "只能同时种一株南瓜");
    if (item == 58106) QuizNote(c, "只能同时堆一雪人");
    if (item == 63012) QuizNote(c, "只能同时堆一沙堡");
}

void EventRandomEnded(ClientContext&, PayloadReader& r) {
    if (r.Byte() == 1 && RudEventPack()) RudEventPack()->FWaitRandom = false;
}

void TableFamilyUnused(ClientContext&, PayloadReader&) {}

struct TableQuizMember {
    uint8_t first, last;
    const char* name;
    void (*run)(ClientContext&, PayloadReader&);
    RecordShape shape = {};  // what the member reads before it acts, its sub-code included
};

constexpr TableQuizMember kTableQuizMembers[] = {
    {43, 43, "TableChips", TableChips, RecordShape{5}},
    {96, 96, "QuizStart", QuizStart},
    {97, 97, "QuizAnswerResult", QuizAnswerResult, RecordShape{2}},
    {98, 98, "SandCastleCount", SandCastleCount, RecordShape{5}},
    {99, 99, "EventPlantResult", EventPlantResult, RecordShape{2}},
    {174, 174, "QuizStart5", [](ClientContext& c, PayloadReader& r) { QuizRestart(c, r, 5); }},
    {175, 175, "PairQuizResult", PairQuizResult, RecordShape{2}},
    {176, 176, "EventRandomEnded", EventRandomEnded, RecordShape{2}},
    {182, 182, "QuizStart6", [](ClientContext& c, PayloadReader& r) { QuizRestart(c, r, 6); }},
    {183, 183, "QuizAnswerResult2", QuizAnswerResult2, RecordShape{2}},
    {184, 184, "QuizStart7", [](ClientContext& c, PayloadReader& r) { QuizRestart(c, r, 7); }},
    {185, 185, "QuizAnswerResult2", QuizAnswerResult2, RecordShape{2}},
};

// The sub-codes the family does not use (34 lies inside the lobby's range, which ignores it).
constexpr std::pair<uint8_t, uint8_t> kUnusedSubCodes[] = {
    {0, 0},     {12, 12},   {14, 15},   {44, 50},   {66, 69},   {79, 89},
    {107, 109}, {115, 149}, {155, 159}, {165, 169}, {207, 209}, {211, 255},
};

}  // namespace

void RegisterTableQuizHandlers(MessageRegistry& m) {
    for (const TableQuizMember& e : kTableQuizMembers) {
        const auto run = e.run;
        m.Register(184, e.first, e.last, e.name, [run](ClientContext& c, PayloadReader& r) {
            r.Byte();  // the sub-code
            run(c, r);
        }, e.shape);
    }
    for (const auto& [first, last] : kUnusedSubCodes) m.Register(184, first, last, "RecordAndTableGame.Unused", TableFamilyUnused);
}

}  // namespace qc
