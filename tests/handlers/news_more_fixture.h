// A whole test client (every subsystem's message handlers registered) with a small world
// of its own: the own character, the player directory, the visible characters, the sect
// table, the children, the scene controller and the map camera; the notes, chat lines,
// questions, prompts and list pop-ups the handlers open are recorded, and what the client
// sends is caught before any socket.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client_context.h"
#include "core/services/question_service.h"
#include "core/services/text_prompt_service.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "net/qo_comm.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/fake_battle.h"
#include "support/fake_windows.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/children.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {

// Both calls only append, so a test reads the order of arrival from the vectors. The byte passed
// to AddNote is dropped, while a chat line keeps its kind beside the text.
struct NewsLog final : MessageLogService {
    void AddNote(const ByteString& text, uint8_t) override { notes.push_back(text); }
    void AddChatLine(const ByteString& text, uint8_t kind) override { chats.push_back({text, kind}); }
    std::vector<ByteString> notes;
    std::vector<std::pair<ByteString, uint8_t>> chats;
};

// Questions are stored and never answered here. A test plays the user by calling the stored
// answer, at a moment of its choosing and more than once if it likes.
struct NewsQuestions final : QuestionService {
    struct Asked {
        int32_t tag = 0;
        ByteString text;
        int32_t seconds = 0;
        Answer answer;
    };
    std::vector<Asked> asked;
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        // The zero stands for a question without a countdown. The two unnamed integers are not
        // recorded, so a test cannot check them.
        asked.push_back({tag, text, 0, std::move(onAnswer)});
        return true;
    }
    bool AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, Answer onAnswer) override {
        asked.push_back({tag, text, seconds, std::move(onAnswer)});
        return true;
    }
};

struct NewsPrompts final : TextPromptService {
    std::vector<ByteString> captions;
    // Holds the callback of the latest prompt only, while captions keeps every one. After two
    // prompts, captions has two entries and answer belongs to the second.
    Answer answer;
    bool Prompt(uint8_t, const ByteString& caption, Answer a, const std::vector<ByteString>&) override {
        captions.push_back(caption);
        answer = std::move(a);
        return true;
    }
};

struct NewsWindows final : FakeWindows {
    struct Popup {
        int32_t packetClass = 0, subCode = 0;
        ByteString data;
    };
    std::vector<Popup> popups;
    // An input, unlike the other fields here: the test sets it before sending, and
    // PendingListPurpose hands it to whoever asks.
    int32_t purpose = 0;
    int32_t talkTarget = 0;
    void BuildClassListPopup(int32_t packetClass, int32_t subCode, const ByteString& data) override {
        popups.push_back({packetClass, subCode, data});
    }
    int32_t PendingListPurpose() override { return purpose; }
    void SetTalkTarget(int32_t id) override { talkTarget = id; }
    int32_t whisperPartner = 0;
    void SetWhisperPartner(int32_t id) override { whisperPartner = id; }
};

struct NewsBattle final : FakeBattle {
    bool fighting = false;
    bool InBattle() override { return fighting; }
};

constexpr int32_t kNewsOwnId = 5100;

class NewsMoreTest : public ::testing::Test {
protected:
    // The members, with their scoped globals, are built before this body runs, so CreateChildWorld
    // already finds the role, players and men of this fixture in place. The role gets its id here,
    // but no avatar or player record is added for it; a test that needs one calls Man or Player
    // with kNewsOwnId.
    NewsMoreTest() {
        ClientContext& c = client.Context();
        c.messageLog.Set(&log);
        c.questions.Set(&questions);
        c.textPrompt.Set(&prompts);
        c.windows.Set(&windows);
        c.battle.Set(&battle);
        // Pins the clock, so time stands still until a test sets another tick.
        SetTickNow(700000);
        role.SetCharacterId(kNewsOwnId);
        CreateChildWorld();
    }
    // This body runs before any member is destroyed, so the child world is freed while the globals
    // still point at live objects. Clearing the tick keeps the pinned time from reaching the next
    // test.
    ~NewsMoreTest() override {
        FreeChildWorld();
        ClearTickNow();
    }

    void Send(uint8_t code, const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), code, payload); }
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    Tqo_Player& Player(int32_t id, const ByteString& name) {
        Tqo_Player& p = *players.GetPlayer(players.IndexOrAdd(id));
        p.SetName(name);
        return p;
    }
    Tqo_Man& Man(int32_t id, int32_t x = 300, int32_t y = 300) {
        Tqo_Man& m = *men.GetMan(men.AddMan(id));
        m.PlaceAt(x, y, 4);
        return m;
    }

    TestClient client;
    NewsLog log;
    NewsQuestions questions;
    NewsPrompts prompts;
    NewsWindows windows;
    NewsBattle battle;
    SentCapture capture;
    // Each scoped global comes after the object it points to. Members are destroyed in reverse
    // order, so the global is released first and never outlives its object; keep this order when
    // adding a pair.
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal{MapCtrl(), &camera};
    Tqo_FactionManager sects;
    ScopedGlobal<Tqo_FactionManager*> sectsGlobal{FactionManager(), &sects};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
};

}  // namespace qc::test
