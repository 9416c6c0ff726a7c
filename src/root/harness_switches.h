// The test switches of the program: environment variables that tests, CI and people
// checking a run set; none is part of the game. Most act only in headless runs
// (QCLIENT_HEADLESS=1) and are ignored with a real window:
// - QCLIENT_EXIT_AT_STAGE=<n> ends once the stage controller is in stage n, and
//   QCLIENT_MAX_TICKS=<n> ends after n ticks (exit code 3 when that limit ends the run
//   before the stage was reached), QCLIENT_END_AT=code<c>[.<s>]+<k> k ticks after the
//   first tick in which that server record arrived;
// - QCLIENT_STEPPED=1 runs on a manual clock stepped 20 ms per tick, without sleeping
//   (the local date and time stay those of the start);
// - QCLIENT_INPUT=<file> delivers the input script in that file (platform/headless_script.h);
//   with QCLIENT_INPUT_AFTER=code<c>[.<s>] its ticks count from the first tick in which a
//   server record of code c (with first payload byte s) arrived. Its g<n> lines count
//   from the start of each mini-game (of the kind of their `game <kind>` section);
// - QCLIENT_DUMP=<file>@<tick> writes the frame shown after that many ticks as a PNG file,
//   QCLIENT_DUMP=<file>@stage<n>[+<k>] the frame shown k ticks (default 0) after the first
//   tick that ends in stage n, QCLIENT_DUMP=<file>@code<c>[+<k>] the frame shown k ticks
//   after the first tick in which a server record of code c arrived (code<c>.<s>[+<k>]: of
//   code c with the first payload byte s; code<c>.<s>.<t>: and the second t, wherever these
//   switches name a record, but not in the input script's `after` lines; code<c>...#<n>:
//   the n-th arrival of such a record, here and in the `after` lines); with
//   QCLIENT_EXIT_AFTER_DUMP=1 the run ends once the frame is written.
// - QCLIENT_DUMP_STEPS=<prefix>@<t1>,<t2>,... writes the frame shown after each of those
//   ticks as <prefix><tick>.png, for tests that look at several steps of one run;
//   <prefix>@code<c>[.<s>]:<k1>,<k2>,... counts the ticks from the first tick in which a
//   server record of code c (with first payload byte s) arrived, as <prefix><k>.png;
//   further groups ";code<c>[.<s>]:<k>,..." count from other records.
// - QCLIENT_DUMP_GAMES=<prefix>@<k>[,<k2>...] writes the frame shown k ticks after each
//   mini-game's start as <prefix><kind>.png (and k2 ticks after as <prefix><kind>@<k2>.png).
// - QCLIENT_NOTES=1 writes every note of the message log to the program's log ("note: ").
// - QCLIENT_CALL_TABLE=<file>@<tick> calls the message builders listed in that file at
//   the first tick from <tick> on in the game stage (root/builder_call_table.h), for the
//   test peer to compare what they send with its own packing.
// - QCLIENT_GALLERY=<tick> opens the widget gallery (one of each feature widget) over
//   whatever is shown at that tick; code<c>[.<s>][+<k>]: k ticks after the first tick in
//   which that record arrived.
// - QCLIENT_RANDOM_SEED=<n> seeds the program's random source with n once start-up is
//   done, so that a run's random draws repeat; each mini-game reseeds it with n + its
//   kind as it is made.
// - QCLIENT_HOLD_LOGIN=1 (with QCLIENT_STEPPED) does not step the clock on while the
//   login waits on the server (connection, login answer, game entry) until something
//   comes from the socket, so the game starts at a tick that does not hang on how fast
//   the server answered; after 2 s of wall time with nothing, ticks run on for the run.
// - QCLIENT_LOCKSTEP=1 (with QCLIENT_STEPPED and QCLIENT_TICK_FILE): after a tick that
//   sent bytes, the next waits until the test peer wrote to <tick file>.peer that it has
//   read them (and so sent what answers them at once); likewise a tick that reached the
//   client clock the peer's current `wait` runs to (<tick file>.hold) waits until the peer
//   has run on past that wait and changed the line. After 2 s with no more read (or no
//   change), ticks run on, until the peer has read those bytes (or changed the line) after
//   all: then ticks wait for it again. A stepped tick also waits while the lottery's
//   group generator is at work on its thread (up to 2 s).
// - QCLIENT_TICK_FILE=<file> rewrites that file after each tick with the clock's
//   milliseconds (one line), for the test peer's waits in the client's time (its
//   --client-ticks); QCLIENT_TICK_DELAY_MS=<n> sleeps n ms (at most 1000) after each
//   tick, a slow client for the tests that show a case does not hang on its speed.
// - QCLIENT_TICK_TIMES=<file> writes, at the end, what each tick cost in processor and wall
//   time and the payload bytes of the server records it dispatched ("<cpu µs> <wall µs>
//   <bytes>" a line), then "peak_rss_kb <n>" and "build sanitizer" or "build release",
//   for tests that check the tick rate and the memory under load.
// - Headless, a message box that ends the game when closed (a failed session: the
//   connection lost) is closed after 50 ticks: nobody is there to press it, and the run
//   ends with the failure's exit code (5) instead of waiting for its tick limit.
// With a real window too:
// - QCLIENT_AUTOLOGIN=1 logs in at once with "-account"/"-password".
// - QCLIENT_COMMAND=<id>@<tick> runs any command id through the command panel's one entry
//   (its gates, then its family) at that tick, as a click on a hot slot would.
// - QCLIENT_WINDOW=commands@<tick> (headless) shows the command panel at that tick, as the
//   system menu's command button does; wugon@<tick> shows the martial-arts window; either
//   @code<c>[.<s>][+<k>] k ticks after the first tick in which that record arrived.
// - QCLIENT_INPUT=<file> on a real window comes beside the player's own input, also
//   anchored by QCLIENT_INPUT_AFTER (scripts/run-demo --games plays the river this way).
// - QCLIENT_RECORD=<file> records every server record the client receives (with its game
//   tick) to that file, for replaying it headless later.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/bytestring.h"
#include "platform/clock.h"

namespace qc {

class ClientContext;
class TWidgetGallery;
namespace platform {
class Display;
class HeadlessDisplay;
struct ScriptedInput;
}

class HarnessSwitches {
public:
    // Installs the stepped clock when asked for: build this before anything reads the clock.
    HarnessSwitches();
    ~HarnessSwitches();
    HarnessSwitches(const HarnessSwitches&) = delete;
    HarnessSwitches& operator=(const HarnessSwitches&) = delete;

    static bool Headless();

    // Reads the other switches into the start-up environment and the run's limits, once
    // the context is built and the display exists. False (with the reason on stderr) when
    // a switch is malformed: the program ends with exit code 2.
    bool Apply(ClientContext& context, platform::Display& display, StartupEnvironment& env, TForm1::RunLimits& limits);
    // The display the main window uses: `display` itself, or, for a window with scripted
    // input (QCLIENT_INPUT on a real window), `display` with the script's events mixed in.
    platform::Display& Shown(platform::Display& display);
    // Once the main window was created, before the run.
    void FormCreated();
    // After the run, before the main window is destroyed.
    void BeforeFormDestroy();

private:
    struct FrameDump;
    static bool IsAnchorRecord(const FrameDump& anchor, uint8_t code, const ByteString& payload);
    static void NoteArrival(FrameDump& anchor, uint8_t code, const ByteString& payload);
    static bool AnchorDue(FrameDump& anchor, uint64_t ticks);
    static void WatchForRecord(ClientContext& context, const std::shared_ptr<FrameDump>& anchor);
    // The script's lines timed from a game's start (g<n>), scheduled as each game starts.
    void ScheduleGameTimedInput(platform::HeadlessDisplay& headless, const std::vector<platform::ScriptedInput>& script);
    // The script's lines timed from a server record (after code<c>[.<s>]), each handed to
    // `schedule` with its tick once its record arrived.
    using ScheduleEvent = std::function<void(uint64_t tick, const platform::InputEvent& event)>;
    void ScheduleRecordTimedInput(ClientContext& context, ScheduleEvent schedule,
                                  const std::vector<platform::ScriptedInput>& script);
    using Step = std::function<void(uint64_t ticks)>;

    platform::ManualClock steppedClock_;
    std::optional<platform::ScopedClock> useSteppedClock_;
    std::unique_ptr<FrameDump> dump_;
    std::unique_ptr<TWidgetGallery> gallery_;
    std::unique_ptr<platform::Display> scripted_;
    // What runs after each tick, in the order the switches were read.
    std::vector<Step> steps_;
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> tickFile_;
    std::string tickTimesFile_;
    std::string tickTimes_;
    // Payload bytes of the server records dispatched in the running tick.
    std::shared_ptr<size_t> tickBytes_ = std::make_shared<size_t>(0);
};

}  // namespace qc
