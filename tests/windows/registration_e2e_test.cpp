// The real program, headless on the demo data against the scripted test server: the
// server asks for the real-name registration at login (refusal 7); the form shows its
// texts, takes a name and an identity number (its check character computed here), sends
// them blank-free and lower-cased, and the server's 50 and accepted login lead into the
// game. A number whose holder turns 18 only today ends the program once its box is closed.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

// An 18-character identity number born on `birth` (YYYYMMDD) with the ISO 7064 MOD 11-2
// check character.
std::string IdentityNumber(const std::string& birth) {
    const std::string first = "110105" + birth + "123";
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (first[static_cast<std::size_t>(i)] - '0') * weights[i];
    return first + "10X98765432"[sum % 11];
}

std::string Birth(int yearsBack, int daysBack) {
    std::time_t now = std::time(nullptr) - static_cast<std::time_t>(daysBack) * 86400;
    std::tm t{};
    localtime_r(&now, &t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.tm_year + 1900 - yearsBack, t.tm_mon + 1, t.tm_mday);
    return buf;
}

std::string Str16(const std::string& s) {
    return std::string{static_cast<char>(s.size() & 0xFF), static_cast<char>(s.size() >> 8)} + s;
}

class RegistrationEndToEnd : public DemoClientTest {
protected:
    // The form stands at (242, 188) with an 8-pixel border: the name editor at client
    // (28, 80), the number editor at (28, 134), the submit button at (148, 186).
    static std::string TypeAndSubmit(const std::string& name, const std::string& number) {
        return "300 click 300 290\n"
               "310 type " + name + "\n"
               "330 click 300 344\n"
               "340 type " + number + "\n"
               "360 click 420 392\n";
    }

    // The input's ticks, the frames' and the run's end (`endTick`) count from the login's
    // refusal (1), which opens the form; the tick limit is only a bound.
    ClientRun Run(const std::string& script, const std::string& input, const std::string& dump, int endTick,
                  const std::vector<int>& steps) {
        PeerProcess peer({"--refuse", "7", "--register-answer", "50", "--role-id", "4321"}, script);
        ClientRunOptions options;
        options.dump = "code1+" + dump;
        options.input = input;
        options.maxTicks = endTick + 3000;
        options.keepRunning = true;
        options.stepDumps = steps;
        options.stepAnchor = "code1";
        options.extraEnv = "QCLIENT_INPUT_AFTER=code1 QCLIENT_END_AT=code1+" + std::to_string(endTick);
        ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
        events_ = peer.Events();
        out_ = run.out;
        return run;
    }
};

TEST_F(RegistrationEndToEnd, AcceptedRegistrationEntersTheGame) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300");
    ASSERT_FALSE(entry.empty());
    // Born a day more than 18 years ago; the name goes out blank-free and lower-cased.
    const std::string number = IdentityNumber(Birth(18, 1));
    const ClientRun run = Run("expect 25 5000\nsend 30 " + entry + "\n", TypeAndSubmit("Li Lei", number), "700", 720,
                              {290});
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.out;
    ASSERT_TRUE(run.steps.count(290)) << run.out;
    const PngImage& form = run.steps.at(290);
    EXPECT_TRUE(TextShownAt(form, 302, 234, "请认真填写以下资料", 0x0841));
    EXPECT_TRUE(TextShownAt(form, 256, 258, "真实姓名:", 0x0841));
    EXPECT_TRUE(TextShownAt(form, 256, 312, "身份证号:", 0x0841));
    std::string lowered = number;
    if (lowered.back() == 'X') lowered.back() = 'x';
    const std::vector<std::string> logins = Sent(1);
    std::vector<std::string> registrations;
    for (const std::string& p : logins)
        if (!p.empty() && p[0] == '\x01') registrations.push_back(p);
    EXPECT_EQ(registrations, std::vector<std::string>{"\x01" + Str16("lilei") + Str16(lowered)}) << out_;
    // The accepted login leads on to the game: the client asks to enter it and shows the map.
    EXPECT_FALSE(Sent(25).empty()) << out_;
    ASSERT_TRUE(run.frame.has_value());
    EXPECT_FALSE(TextShownAt(*run.frame, 302, 234, "请认真填写以下资料", 0x0841));
}

TEST_F(RegistrationEndToEnd, AMinorsNumberEndsTheRunOnceTheBoxIsClosed) {
    // The 18th birthday is today: still under 18.
    const std::string input = TypeAndSubmit("LiLei", IdentityNumber(Birth(18, 0))) + "420 click 395 316\n";  // the box's button
    const ClientRun run = Run("", input, "1000", 1200, {400});
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.out;
    EXPECT_EQ(EventCount("registration"), 0u) << "a minor's registration went out";
    // The box stood there until it was closed; then the program ended, long before the
    // frame of tick 1000 (a malformed-number box would have reopened the form instead).
    EXPECT_TRUE(run.steps.count(400)) << run.out;
    EXPECT_FALSE(run.frame.has_value());
}

}  // namespace
}  // namespace qc::test
