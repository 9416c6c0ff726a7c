/*
 * Hangs twenty riddle lanterns on one map and keeps the state of each: its question, whether it is
 * open, and after an answer the winner and prize. CreateGuessLightHandler loads the riddles once,
 * and incoming payloads then select questions by number and close lanterns. For drawing,
 * AddVisibleGuessLights puts lantern numbers in the map's draw list and DrawGuessLight draws one
 * and tests the mouse against it. DrawGuessLightHover reads the hover candidate set by that test,
 * so it has to run after the lanterns are drawn. ClearGuessLights frees them all.
 */
#include "features/sects/mav_guesslight.h"

#include <algorithm>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picture/blit16.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/item_table.h"
#include "features/sects/mav_stitchqa.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "world/air_lights.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

struct FeaturesSectsGuessLightInstances {
    std::unique_ptr<TMav_GuessLightHandler> Handler;
};

// Map positions in lantern order: lantern n uses entry n - 1. The camera position is subtracted
// when drawing.
constexpr std::array<std::pair<int32_t, int32_t>, 20> kLanternPlaces = {{
    {103, 760},   {213, 723},   {323, 677},   {447, 633},   {551, 597},   {655, 562},   {751, 528},
    {843, 497},   {928, 469},   {1022, 441},  {1114, 418},  {1256, 405},  {1326, 435},  {1405, 457},
    {1487, 485},  {1582, 516},  {1902, 636},  {2326, 785},  {2701, 913},  {2799, 945},
}};

// One question field of 1 + 100 bytes and four answer fields of 1 + 30 bytes: 101 + 4 * 31 = 225.
constexpr size_t kRiddleRecordBytes = 225;
// Each field's offset and the characters it holds.
constexpr std::array<std::pair<size_t, size_t>, 5> kRiddleFields = {{{0, 100}, {101, 30}, {132, 30}, {163, 30}, {194, 30}}};

ByteString UnmaskRiddleText(const ByteString& bytes, size_t at, size_t most, uint8_t key) {
    // The length byte is read as it stands; only the text after it is combined with the key. The
    // cap keeps a large length from running into the next field.
    const size_t length = std::min<size_t>(static_cast<uint8_t>(bytes[at]), most);
    ByteString text = bytes.substr(at + 1, length);
    for (char& c : text) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
    return text;
}

// Low byte first: the bytes 0x2C 0x01 give 300. There is no bounds check, so callers make sure
// that at + 1 lies inside the data.
uint16_t RiddleLe16(const ByteString& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

bool OnLanternMap() { return SceneCtrl() != nullptr && SceneCtrl()->CurrentMapId == TMav_GuessLightHandler::kMapId; }

}  // namespace

std::vector<RiddleRecord> ReadRiddleFile(const ByteString& bytes, uint8_t key) {
    std::vector<RiddleRecord> records;
    if (bytes.size() < 4) return records;
    const uint32_t count = static_cast<uint32_t>(RiddleLe16(bytes, 0)) | (static_cast<uint32_t>(RiddleLe16(bytes, 2)) << 16);
    // A count past what the file holds reads only the whole records there are.
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 4 + static_cast<size_t>(i) * kRiddleRecordBytes;
        // A file of 679 bytes holds 4 + 3 * 225, so a count of 10 still yields three records. This
        // check also covers the unchecked reads in UnmaskRiddleText.
        if (at + kRiddleRecordBytes > bytes.size()) break;
        RiddleRecord r;
        r.Question = UnmaskRiddleText(bytes, at + kRiddleFields[0].first, kRiddleFields[0].second, key);
        for (size_t a = 0; a < 4; ++a) r.Answers[a] = UnmaskRiddleText(bytes, at + kRiddleFields[a + 1].first, kRiddleFields[a + 1].second, key);
        records.push_back(std::move(r));
    }
    return records;
}


// ---- one lantern -----------------------------------------------------------------------

void TMav_GuessLight::DrawLantern(int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target) {
    const uint32_t now = TickNow();
    // The unsigned difference stays right when the tick counter wraps round to 0.
    if (now - FrameTime > 250) {
        FrameTime = now;
        // Five frames, 0 to 4, stacked in one picture; the source rectangle moves down by kHeight
        // for each. Blink flips between 0 and 1 at the same moment, so the glow changes in step
        // with the frame.
        Frame = Frame >= 4 ? 0 : Frame + 1;
        Blink = 1 - Blink;
    }
    if (PictureDB() == nullptr) return;
    PictureDB()->DrawPictureRectToPic(Picture, target, X - cameraLeft, Y - cameraTop,
                                      TRect{0, Frame * kHeight, kWidth, Frame * kHeight + kHeight}, true);
}

void TMav_GuessLight::DrawAndHitTest(int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target) {
    DrawLantern(cameraLeft, cameraTop, target);
    if (Open) DrawGlow(1, X - cameraLeft + 45, Y - cameraTop + 90);
    if (MenuHandler() == nullptr) return;
    const int32_t dx = MenuHandler()->MouseX - (X - cameraLeft), dy = MenuHandler()->MouseY - (Y - cameraTop);
    // The rectangle test comes first because the picture holds all frames: a dy of kHeight or more
    // would test pixels of the next one.
    if (dx < 0 || dy < 0 || dx >= kWidth || dy >= kHeight) return;
    // Tests the frame that was just drawn, so the lantern must be drawn before the test.
    // Transparent pixels around its shape do not count as a hit.
    if (PictureDB() != nullptr && PictureDB()->IsOpaqueAt(Picture, dx, Frame * kHeight + dy)) SetHoverCandidate(this);
}

void TMav_GuessLight::DrawGlow(int32_t kind, int32_t centreX, int32_t centreY) const {
    DrawLanternGlow(kind, Blink, centreX, centreY);
}


void TMav_GuessLight::DrawHover(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) const {
    Tqo_Chinese* text = ChineseRenderer().get();
    if (text == nullptr) return;
    const int32_t x = X - cameraLeft, y = Y - cameraTop;
    text->DrawText(x, y + 40, 0, 0xFFFF, 0x001F, 128, 18, Question, target, true);
    // Rounds up to whole lines of 16 bytes. A question of 40 bytes takes 3 lines, so the answer is
    // drawn at y + 100, the winner at y + 120 and the prize at y + 140.
    const auto lines = static_cast<int32_t>((Question.size() + 15) / 16);
    text->DrawText(x, y + 40 + 20 * lines, 0, 0xFFFF, 0xF800, 128, 18, Answer, target, true);
    // An empty Answer means that the riddle is not yet solved, so winner and prize are left out.
    if (Answer.empty()) return;
    text->DrawText(x, y + 60 + 20 * lines, 0, 0xFFFF, 0x001F, 240, 18, "答对者：" + Winner, target, true);
    text->DrawText(x, y + 80 + 20 * lines, 0, 0xFFFF, 0x0540, 240, 18, "奖品：" + Prize, target, true);
}

void TMav_GuessLight::Click() {
    // Ignores the click while an answer is in progress or when the lantern is closed, so neither
    // PickedLantern nor the request is touched.
    if (Owner == nullptr || Owner->Answering || !Open) return;
    Owner->PickedLantern = static_cast<uint8_t>(Number);
    if (MsgSender() != nullptr) SendCommonRequest(*MsgSender(), 15, 0, {}, Number);
}

// ---- the handler -------------------------------------------------------------------------

TMav_GuessLightHandler::TMav_GuessLightHandler(std::vector<RiddleRecord> riddles) : Questions(std::move(riddles)) {
    const int32_t smallLantern = MenuPictureIndex("glt002"), bigLantern = MenuPictureIndex("glt001");
    for (int32_t n = 1; n <= kLanterns; ++n) {
        auto lantern = std::make_unique<TMav_GuessLight>();
        lantern->Number = n;
        lantern->X = kLanternPlaces[static_cast<size_t>(n - 1)].first;
        lantern->Y = kLanternPlaces[static_cast<size_t>(n - 1)].second;
        // Lanterns 1 to 11 use one picture, 12 to 20 the other.
        lantern->Picture = n <= 11 ? smallLantern : bigLantern;
        // A plain pointer back to the handler. It stays valid because the handler owns the
        // lanterns and they are destroyed with it.
        lantern->Owner = this;
        // Stored under its own number, so slot 0 stays empty. Loops over the whole array must
        // expect a null there.
        Lanterns[static_cast<size_t>(n)] = std::move(lantern);
    }
}

// Question numbers start at 1. Zero, negative numbers and numbers past the loaded riddles give
// null, which callers have to check.
const RiddleRecord* TMav_GuessLightHandler::Record(int32_t questionNumber) const {
    if (questionNumber < 1 || static_cast<size_t>(questionNumber) > Questions.size()) return nullptr;
    return &Questions[static_cast<size_t>(questionNumber) - 1];
}

TMav_GuessLight* TMav_GuessLightHandler::Lantern(int32_t number) {
    return number >= 1 && number <= kLanterns ? Lanterns[static_cast<size_t>(number)].get() : nullptr;
}

TMav_GuessLight* TMav_GuessLightHandler::LanternOf(const Tqo_Element* element) {
    if (element == nullptr) return nullptr;
    for (auto& l : Lanterns)
        if (l.get() == element) return l.get();
    return nullptr;
}

void TMav_GuessLightHandler::SetQuestions(const ByteString& payload) {
    // Two bytes for each lantern, in order from lantern 1. A short payload updates only the
    // lanterns it covers: 7 bytes reach lanterns 1 to 3, and the odd byte is ignored.
    for (int32_t n = 1; n <= kLanterns && 2 * static_cast<size_t>(n) <= payload.size(); ++n) {
        TMav_GuessLight& l = *Lanterns[static_cast<size_t>(n)];
        const uint16_t q = RiddleLe16(payload, 2 * static_cast<size_t>(n - 1));
        l.Open = true;
        // Question 0 means already answered: the lantern closes and shows a fixed text in place of
        // a riddle.
        if (q == 0) {
            l.Open = false;
            l.Question = "已被答过！";
            continue;
        }
        // A question past the records keeps the lantern as it is (nothing to show).
        const RiddleRecord* r = Record(q);
        if (r == nullptr) continue;
        l.QuestionNumber = q;
        l.Question = r->Question;
    }
}

void TMav_GuessLightHandler::CloseLantern(int32_t number) {
    if (TMav_GuessLight* l = Lantern(number)) l->Open = false;
}

void TMav_GuessLightHandler::SetQuestion(int32_t number, int32_t questionNumber) {
    TMav_GuessLight* l = Lantern(number);
    const RiddleRecord* r = Record(questionNumber);
    if (l == nullptr || r == nullptr) return;
    l->QuestionNumber = questionNumber;
    l->Question = r->Question;
    // The result of the previous riddle must go, because DrawHover shows the answer, winner and
    // prize as soon as Answer is not empty.
    l->Answer.clear();
    l->Winner.clear();
    l->Prize.clear();
    l->Open = true;
}

void TMav_GuessLightHandler::ShowAnswered(const ByteString& payload) {
    // Seven bytes: the lantern in byte 0, the winner's id in bytes 1 to 4 and the prize's item id
    // in bytes 5 and 6, both low byte first.
    if (payload.size() < 7) return;
    TMav_GuessLight* l = Lantern(static_cast<uint8_t>(payload[0]));
    if (l == nullptr) return;
    const int32_t winner = static_cast<int32_t>(static_cast<uint32_t>(RiddleLe16(payload, 1)) |
                                                (static_cast<uint32_t>(RiddleLe16(payload, 3)) << 16));
    const uint16_t prize = RiddleLe16(payload, 5);
    l->Open = false;
    if (const RiddleRecord* r = Record(l->QuestionNumber)) {
        l->Question = r->Question;
        // The first answer of a record is the one shown as the solution, so the order of the
        // answers in the file matters.
        l->Answer = r->Answers[0];
    }
    if (PlayerManager() != nullptr)
        if (const Tqo_Player* p = PlayerManager()->Find(winner)) l->Winner = p->GetName();
    l->Prize = ByteString(ItemRecordOfId(prize).Name.Str());
    // Only the winner's own client gets the note in the message log.
    if (OwnRole() != nullptr && OwnRole()->CharacterId == winner)
        Context().MessageLog().AddNote("获得奖品：" + l->Prize, 0);
}

std::vector<int32_t> TMav_GuessLightHandler::VisibleLanterns(int32_t cameraLeft, int32_t cameraTop) const {
    std::vector<int32_t> shown;
    if (!OnLanternMap()) return shown;
    for (int32_t n = 1; n <= kLanterns; ++n) {
        const TMav_GuessLight& l = *Lanterns[static_cast<size_t>(n)];
        // The view is widened on each side so that lanterns partly outside still count. With the
        // camera at (0, 100), x must be below 895 and y from -104 to 843, which selects lanterns 1
        // to 8.
        if (l.X >= cameraLeft - TMav_GuessLight::kWidth && l.X < cameraLeft + 895 && l.Y >= cameraTop - 204 && l.Y < cameraTop + 744)
            shown.push_back(n);
    }
    return shown;
}

// ---- the one handler ---------------------------------------------------------------------

TMav_GuessLightHandler* GuessLightHandler() { return Instance<FeaturesSectsGuessLightInstances>().Handler.get(); }

TMav_GuessLightHandler& CreateGuessLightHandler() {
    // A reference to the stored pointer, so the new handler is kept. A second call returns the
    // existing one with its state and does not read the file again.
    auto& held = Instance<FeaturesSectsGuessLightInstances>().Handler;
    if (!held) {
        std::vector<RiddleRecord> riddles;
        // A missing riddle file leaves the lanterns without riddles; they still hang.
        if (const auto path = DataPath("dat\\lightQAs.dat"))
            if (const auto bytes = platform::ReadWholeFile(*path)) riddles = ReadRiddleFile(ByteString(*bytes), QuizFileKey(2));
        held = std::make_unique<TMav_GuessLightHandler>(std::move(riddles));
    }
    return *held;
}

void ClearGuessLights() {
    auto& held = Instance<FeaturesSectsGuessLightInstances>().Handler;
    if (!held) return;
    // A freed lantern must not stay the hovered object.
    if (Tqo_MenuHandler* h = MenuHandler()) {
        for (auto& l : held->Lanterns) {
            if (!l) continue;
            // The handler can hold the same lantern in any of these three places, so each is
            // tested on its own before the lanterns are freed.
            if (h->Hovered == l.get()) h->Hovered = nullptr;
            if (h->PrevHovered == l.get()) h->PrevHovered = nullptr;
            if (h->HoverCandidate == l.get()) h->HoverCandidate = nullptr;
        }
    }
    held.reset();
}

void AddVisibleGuessLights(Tqo_MapCtrl& map, int32_t cameraLeft, int32_t cameraTop) {
    TMav_GuessLightHandler* h = GuessLightHandler();
    if (h == nullptr) return;
    for (const int32_t n : h->VisibleLanterns(cameraLeft, cameraTop)) {
        const TMav_GuessLight& l = *h->Lanterns[static_cast<size_t>(n)];
        // The list gets the lantern's number and not its address, so DrawGuessLight can look it up
        // again and draw nothing if the handler has been cleared meanwhile.
        map.AddToDrawList(DrawObjectKind::Feature, 0, n, l.X, l.Y);
    }
}

void DrawGuessLight(int32_t number, int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target) {
    TMav_GuessLightHandler* h = GuessLightHandler();
    if (h == nullptr || !OnLanternMap()) return;
    if (TMav_GuessLight* l = h->Lantern(number)) l->DrawAndHitTest(cameraLeft, cameraTop, target);
}

void DrawGuessLightHover(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) {
    TMav_GuessLightHandler* h = GuessLightHandler();
    if (h == nullptr || MenuHandler() == nullptr || !OnLanternMap()) return;
    // The candidate can be any element under the mouse. LanternOf compares addresses and gives
    // null for anything that is not one of the lanterns.
    if (const TMav_GuessLight* l = h->LanternOf(MenuHandler()->HoverCandidate)) l->DrawHover(target, cameraLeft, cameraTop);
}

}  // namespace qc
