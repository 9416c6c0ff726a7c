// Short-lived things on a character: the social action (emote) with its picture and its
// sentence in the message log, the timed aura under the feet, and the move animation
// that some items start.
#include <algorithm>
#include <array>
#include <cstdio>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/texts/game_texts.h"
#include "engine/util/stopwatch.h"
#include "net/qo_comm.h"
#include "platform/surface.h"
#include "world/man_move_animation.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// The nine texts of each social action, from the game's constant emote lines (action a
// at 9a to 9a + 8): 0 own avatar alone; 1 another alone (after the name); 2 + target + 3
// own avatar toward another; name + 4 + target + 5 another toward a third; 6 another
// toward the own avatar; 7 own avatar toward itself; 8 another toward itself. A case
// whose texts are all empty (not known, or the action has none) adds no line.
constexpr size_t kEmoteActions = 28;
ByteString EmoteText(uint8_t action, int column) {
    return ByteString(EmoteLines[size_t{action} * 9 + static_cast<size_t>(column)]);
}

constexpr int32_t kEmoteShowMs = 4000;

struct AuraEntry {
    int32_t Source;
    int32_t Kind;
    int32_t Length;
};
constexpr std::array<AuraEntry, 5> kAuraCodes{{{1, 1, 1000000}, {2, 1, 1000000}, {3, 4, 1000000}, {4, 3, 1000000}, {5, 2, 1000000}}};
constexpr std::array<AuraEntry, 6> kAuraItems{
    {{37001, 1, 600000}, {37002, 1, 900000}, {37003, 4, 900000}, {37004, 3, 900000}, {37005, 2, 900000}, {37006, 1, 300000}}};

struct MoveAnimEntry {
    int32_t Item, Dx, Dy, MoveId;
};
constexpr std::array<MoveAnimEntry, 7> kMoveAnimItems{{{40304, -5, -40, 900001},
                                                       {40305, -1, -35, 900004},
                                                       {40306, 0, -40, 900005},
                                                       {58509, 0, -40, 900011},
                                                       {58510, 0, -40, 900012},
                                                       {58511, 0, -40, 900013},
                                                       {58512, 0, -40, 900014}}};

// The training cave, where training pills work.
constexpr uint16_t kCaveFirstMap = 13000, kCaveLastMap = 13185;
constexpr double kMsPerDay = 86'400'000.0;

// A running timer whose length in seconds has passed since its start (a date-time in days).
bool PillExpired(const Tqo_Role::PillTimer& t, double nowDays) {
    return t.Active && (nowDays - t.Start) * 86400.0 > static_cast<double>(t.Duration);
}

struct TrainingPill {
    size_t timer;
    uint8_t Tqo_Role::*autoUse;
    int pill;
    const char* stopped;
    const char* left;
    const char* expired;
};
constexpr std::array<TrainingPill, 2> kTrainingPills{{
    {1, &Tqo_Role::TrainingPill28203, 1, "停止,自动使用「练功丹」", "离开练功山洞，「练功丹」药效结束", "「练功丹」药效已过"},
    {2, &Tqo_Role::TrainingPill28204, 2, "停止,自动使用「内力练功丹」", "离开练功山洞，「内力练功丹」药效结束",
     "「内力练功丹」药效已过"},
}};

}  // namespace

void Tqo_Man::RunTimedPills() {
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // The contest battle ran out of time: the battle is left (49/7, no further fields).
    if (Context().FeatureMessages().EndExpiredContestTimer() && Commute() != nullptr)
        Commute()->QueueMessage(ByteString("\x31\x07", 2));
    const double now = static_cast<double>(NowMs64()) / kMsPerDay;
    auto note = [](const char* text) { Context().MessageLog().AddNote(text, 0); };
    Tqo_Role::PillTimer& fury = role->PillTimers[0];
    if (PillExpired(fury, now)) {
        note("「煞气不减丹」药效已过");
        fury.Active = false;
    }
    const bool inCave = MapId >= kCaveFirstMap && MapId <= kCaveLastMap;
    for (const TrainingPill& p : kTrainingPills) {
        uint8_t& autoUse = role->*p.autoUse;
        Tqo_Role::PillTimer& timer = role->PillTimers[p.timer];
        if (autoUse != 0 && !inCave) {
            autoUse = 0;
            note(p.stopped);
        }
        if (autoUse != 0 && !timer.Active && inCave) Context().OwnCharacter().AutoUseTrainingPill(p.pill);
        if (!timer.Active) continue;
        if (PillExpired(timer, now)) {
            note(p.expired);
            timer.Active = false;
        } else if (!inCave) {
            note(p.left);
            timer.Active = false;
        }
    }
}

void Tqo_Man::DrawAura(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    if (AuraKind < 1 || AuraKind > 4 || PictureDB() == nullptr) return;
    const int32_t picture = PictureDB()->IndexOfPicture(kAuraGlowPictures[static_cast<size_t>(AuraKind - 1)]);
    if (picture < 0) return;
    // Two frames side by side; odd animation frames show the second.
    TRect frame = PictureDB()->PictureRect(picture);
    const int32_t w = frame.Width() / 2, h = frame.Height();
    if (w <= 0 || h <= 0) return;
    const int32_t left = (Frame & 1) ? w : 0;
    frame = TRect{left, 0, left + w, h};
    PictureDB()->DrawPictureRectMaxToPic(picture, target, X - cameraX - w / 2, Y - cameraY - h / 2, frame);
}

void MoveAnimationLinks::DrawMoveAnimation(int32_t, int32_t, int32_t, int32_t, Tqo_PlainPic&) {
}

LinksSlot<MoveAnimationLinks>& MoveAnimationSlot() {
    static LinksSlot<MoveAnimationLinks> slot;
    return slot;
}

void Tqo_Man::DrawMoveAnimation(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    if (!MoveAnimShown) return;
    // The point in screen coordinates: as it stands while the own character rides a
    // scheduled cart, from the drawn position while it is aboard in the ship scene.
    int32_t x = X - cameraX, y = Y - cameraY;
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (OwnRole() && OwnRole()->RideId != 0) {
        x = X, y = Y;
    } else if (own && own->Aboard && Context().Sea().ShipSceneActive()) {
        x = DrawnX - cameraX, y = DrawnY - cameraY;
    }
    // Each character keeps its own slot of the catalogue (its id is the slot's owner). The
    // looping kind (0) and the others draw alike: a played-out animation is reset by its
    // step and plays afresh on the next frame until the character's own time runs out.
    MoveAnimationSlot().Get().DrawMoveAnimation(MoveAnimId, Id, x + MoveAnimX, y + MoveAnimY, target);
    MoveAnimShown = static_cast<int64_t>(static_cast<uint32_t>(TickNow() - MoveAnimStart)) < MoveAnimLength ? 1 : 0;
}

ByteString Tqo_Man::EmotePictureName(uint8_t action) {
    char name[16];
    std::snprintf(name, sizeof name, action <= 8 ? "fce00%d" : "fce0%d", action + 1);
    return ByteString(name);
}

ByteString Tqo_Man::EmoteSentence(uint8_t action, int32_t actorId, int32_t ownId, int32_t targetId,
                                  const ByteString& actorName, const ByteString& targetName) {
    if (action >= kEmoteActions) return {};
    auto known = [action](std::initializer_list<int> columns) {
        return std::any_of(columns.begin(), columns.end(), [action](int c) { return !EmoteText(action, c).empty(); });
    };
    auto col = [action](int c) { return EmoteText(action, c); };
    if (actorId == ownId) {
        if (targetId == ownId) return known({7}) ? col(7) : ByteString();
        if (targetId != 0) return known({2, 3}) ? col(2) + targetName + col(3) : ByteString();
        return known({0}) ? col(0) : ByteString();
    }
    if (targetId == ownId) return known({6}) ? actorName + col(6) : ByteString();
    if (targetId == 0) return known({1}) ? actorName + col(1) : ByteString();
    if (targetId == actorId) return known({8}) ? actorName + col(8) : ByteString();
    if (!known({4, 5})) return {};
    ByteString sentence = actorName + col(4) + targetName + col(5);
    if (action == 4) sentence += targetName + "的肩膀都哭湿了。";
    return sentence;
}

void Tqo_Man::ShowEmote(uint8_t action, int32_t targetId) {
    // Actions beyond the table are not the server's: nothing is shown for them.
    if (action >= kEmoteActions) return;
    EmotePicture = PictureDB() ? PictureDB()->IndexOfPicture(EmotePictureName(action)) : -1;
    const ByteString actorName = GetDisplayName();
    ByteString targetName;
    if (targetId != 0 && ManManager())
        if (const Tqo_Man* target = ManManager()->Find(targetId)) targetName = target->GetDisplayName();
    EmoteFrameCount = action <= 15 || action == 22 || action == 25 ? 4 : 5;
    EmoteShown = 1;
    EmoteStart = TickNow();
    EmoteFrame = 0;
    const int32_t own = ManManager() ? ManManager()->OwnAvatarId : 0;
    const ByteString sentence = EmoteSentence(action, Id, own, targetId, actorName, targetName);
    if (!sentence.empty()) Context().MessageLog().AddChatLineFrom(sentence, 7, true, -1);
}

void Tqo_Man::DrawEmote(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (!EmoteShown || ActionState == 10) return;
    const int64_t elapsed = static_cast<uint32_t>(TickNow() - EmoteStart);
    if (elapsed >= kEmoteShowMs) {
        EmoteShown = 0;
        return;
    }
    if (!PictureDB() || EmotePicture < 0) return;
    const bool screen = CartRideId != 0 && CartRideId <= 500;
    const int32_t fx = screen ? X : X - cameraX, fy = screen ? Y : Y - cameraY;
    EmoteFrame = static_cast<int32_t>((elapsed / 120) % std::max(1, EmoteFrameCount));
    PictureDB()->DrawPictureRect(EmotePicture, target, fx - 50, fy - 200,
                                 TRect{EmoteFrame * 88, 0, EmoteFrame * 88 + 88, 88}, true);
}

void Tqo_Man::SetAura(uint8_t code) {
    AuraStart = TickNow();
    for (const AuraEntry& e : kAuraCodes)
        if (e.Source == code) {
            AuraKind = e.Kind;
            AuraLength = e.Length;
        }
}

void Tqo_Man::StartItemAura(int32_t itemId) {
    AuraStart = TickNow();
    for (const AuraEntry& e : kAuraItems)
        if (e.Source == itemId) {
            AuraKind = e.Kind;
            AuraLength = e.Length;
        }
}

void Tqo_Man::SetMoveAnimation(int32_t offsetX, int32_t offsetY, int32_t moveId, uint8_t kind, uint32_t start,
                               int32_t length) {
    MoveAnimX = offsetX;
    MoveAnimY = offsetY;
    MoveAnimId = moveId;
    MoveAnimKind = kind;
    MoveAnimStart = start;
    MoveAnimLength = length;
}

void Tqo_Man::StartItemMoveAnimation(int32_t itemId) {
    for (const MoveAnimEntry& e : kMoveAnimItems)
        if (e.Item == itemId) {
            MoveAnimShown = 1;
            SetMoveAnimation(e.Dx, e.Dy, e.MoveId, 0, TickNow(), 45000);
        }
}

}  // namespace qc
