#include "root/harness_switches.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>

#include "core/client_context.h"
#include "core/main_window_link.h"
#include "features/sects/mav_casinomenu.h"
#include "games/lottery_window.h"
#include "app/qo_stagectrl.h"
#include "base/diag.h"
#include "base/random.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "net/record_replay.h"
#include "platform/codepage.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless_script.h"
#include "platform/scripted_display.h"
#include "root/builder_call_table.h"
#include "scene/qo_scenectrl.h"
#include "scene/small_game_kinds.h"
#include "ui/menu_handler.h"
#include "ui/widget_gallery.h"
#include "windows/command_gates.h"
#include "windows/qo_commandform.h"
#include "windows/qo_messageform.h"
#include "windows/qo_noteform.h"
#include "windows/topup_forms.h"
#include "windows/qo_wugonform.h"

namespace qc {

// Where and when QCLIENT_DUMP writes the frame.
struct HarnessSwitches::FrameDump {
    std::string path;
    long tick = -1;        // after this many ticks, or
    long stage = -1;       // this many ticks (`afterStage`) after the first tick ending in stage n
    long afterStage = 0;
    long stageReachedAt = -1;
    long code = -1;        // or `afterStage` ticks after the first tick that received code c
    long sub = -1;         // (with this first payload byte, when not -1,
    long sub2 = -1;        // and this second one, when not -1)
    long nth = 1;          // the arrival of such a record that counts (#<n>: the n-th)
    long arrivals = 0;     // such records arrived so far
    bool codeSeen = false;
    bool written = false;
};

namespace {

bool HarnessFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}

long HarnessNumber(const char* name, long def) {
    const char* v = std::getenv(name);
    if (!v || !*v) return def;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return (end && *end == '\0') ? n : def;
}

template <typename Dump>
bool ParseFrameDump(const std::string& spec, Dump& d) {
    const size_t at = spec.rfind('@');
    if (at == std::string::npos || at == 0) return false;
    d.path = spec.substr(0, at);
    std::string when = spec.substr(at + 1);
    auto number = [](const std::string& text, long& out) {
        if (text.empty()) return false;
        char* end = nullptr;
        out = std::strtol(text.c_str(), &end, 10);
        return end && *end == '\0' && out >= 0;
    };
    if (when.rfind("code", 0) == 0) {
        when.erase(0, 4);
        const size_t plus = when.find('+');
        std::string codePart = when.substr(0, plus);
        // code<c>[.<s>[.<t>]][#<n>]: the first payload byte s, the second t; the n-th such
        // record (the first when not given).
        if (const size_t hash = codePart.find('#'); hash != std::string::npos) {
            if (!number(codePart.substr(hash + 1), d.nth) || d.nth < 1) return false;
            codePart.erase(hash);
        }
        if (const size_t dot = codePart.find('.'); dot != std::string::npos) {
            std::string subPart = codePart.substr(dot + 1);
            if (const size_t second = subPart.find('.'); second != std::string::npos) {
                if (!number(subPart.substr(second + 1), d.sub2) || d.sub2 > 255) return false;
                subPart.erase(second);
            }
            if (!number(subPart, d.sub) || d.sub > 255) return false;
            codePart.erase(dot);
        }
        if (!number(codePart, d.code) || d.code > 255) return false;
        return plus == std::string::npos || number(when.substr(plus + 1), d.afterStage);
    }
    if (when.rfind("stage", 0) == 0) {
        when.erase(0, 5);
        const size_t plus = when.find('+');
        if (!number(when.substr(0, plus), d.stage)) return false;
        return plus == std::string::npos || number(when.substr(plus + 1), d.afterStage);
    }
    return number(when, d.tick) && d.tick != 0;  // no frame before the first tick
}

// The ticks of QCLIENT_DUMP_STEPS after the '@': numbers from `least` on separated by
// commas.
std::optional<std::vector<long>> ParseDumpTicks(const std::string& list, long least) {
    std::vector<long> ticks;
    size_t from = 0;
    while (from <= list.size()) {
        const size_t comma = std::min(list.find(',', from), list.size());
        const std::string item = list.substr(from, comma - from);
        char* end = nullptr;
        const long n = item.empty() ? 0 : std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || n < least) return std::nullopt;
        ticks.push_back(n);
        from = comma + 1;
    }
    return ticks;
}

}  // namespace

// Whether a server record is the one `anchor` names: its code, and its first payload bytes
// where given.
bool HarnessSwitches::IsAnchorRecord(const FrameDump& anchor, uint8_t code, const ByteString& payload) {
    if (code != anchor.code) return false;
    if (anchor.sub >= 0 && (payload.empty() || static_cast<uint8_t>(payload[0]) != anchor.sub)) return false;
    return anchor.sub2 < 0 || (payload.size() >= 2 && static_cast<uint8_t>(payload[1]) == anchor.sub2);
}

// Counts a server record that `anchor` names; the anchor is seen at the arrival it counts.
void HarnessSwitches::NoteArrival(FrameDump& anchor, uint8_t code, const ByteString& payload) {
    if (IsAnchorRecord(anchor, code, payload) && ++anchor.arrivals == anchor.nth) anchor.codeSeen = true;
}

// Whether what waits `anchor.afterStage` ticks after the anchor's record is due at tick
// `ticks` (noting the tick of the record's arrival); false again once `written` is set.
bool HarnessSwitches::AnchorDue(FrameDump& anchor, uint64_t ticks) {
    const long n = static_cast<long>(ticks);
    if (anchor.written) return false;
    if (anchor.stageReachedAt < 0 && anchor.codeSeen) anchor.stageReachedAt = n;
    return anchor.stageReachedAt >= 0 && n >= anchor.stageReachedAt + anchor.afterStage;
}

// Marks `anchor` seen once a server record of its code (and first payload bytes) arrives
// (its n-th such record), beside whatever else watches the received records.
void HarnessSwitches::WatchForRecord(ClientContext& context, const std::shared_ptr<FrameDump>& anchor) {
    MessageRegistry::Recorder previous = context.Messages().GetRecorder();
    context.Messages().SetRecorder([anchor, previous](uint8_t code, const ByteString& payload) {
        if (previous) previous(code, payload);
        NoteArrival(*anchor, code, payload);
    });
}

void HarnessSwitches::ScheduleGameTimedInput(platform::HeadlessDisplay& headless,
                                             const std::vector<platform::ScriptedInput>& script) {
    std::vector<platform::ScriptedInput> timed;
    for (const platform::ScriptedInput& e : script)
        if (e.game != platform::ScriptedInput::kAbsolute && e.game != platform::ScriptedInput::kAfterRecord)
            timed.push_back(e);
    if (timed.empty()) return;
    // A game starts when the scene holds a game object it did not hold after the previous
    // tick (or one of another kind), or turns to a dice table: its lines are due that many
    // ticks from this one.
    steps_.push_back([&headless, timed, running = false, kind = -1](uint64_t n) mutable {
        Tqo_SceneCtrl* scene = SceneCtrl();
        const bool dice = scene != nullptr && scene->SceneMode == 4;
        const bool now = dice || (scene != nullptr && scene->SceneMode == 3 && scene->RunningSmallGame() != nullptr);
        const int32_t nowKind = !now ? -1 : dice ? platform::ScriptedInput::kDiceTableGame + scene->DiceKind : scene->SmallGameKind;
        if (now && (!running || nowKind != kind)) {
            LogInfo("headless: mini-game " + std::to_string(nowKind) + " started at tick " + std::to_string(n));
            for (const platform::ScriptedInput& e : timed)
                if (e.game == platform::ScriptedInput::kAnyGame || e.game == nowKind)
                    headless.ScheduleInput(n + e.tick, e.event);
        }
        running = now;
        kind = nowKind;
    });
}

// The lines after "after code<c>[.<s>][#<n>]" are due that many ticks from the first tick
// that received their record (its n-th arrival), one schedule for each record named.
void HarnessSwitches::ScheduleRecordTimedInput(ClientContext& context, ScheduleEvent schedule,
                                               const std::vector<platform::ScriptedInput>& script) {
    using Record = std::tuple<int32_t, int32_t, int32_t>;
    std::vector<Record> records;
    for (const platform::ScriptedInput& e : script) {
        const Record record{e.recordCode, e.recordSub, e.recordNth};
        if (e.game == platform::ScriptedInput::kAfterRecord &&
            std::find(records.begin(), records.end(), record) == records.end())
            records.push_back(record);
    }
    for (const auto& [code, sub, nth] : records) {
        std::vector<platform::ScriptedInput> lines;
        for (const platform::ScriptedInput& e : script)
            if (e.game == platform::ScriptedInput::kAfterRecord && e.recordCode == code && e.recordSub == sub &&
                e.recordNth == nth)
                lines.push_back(e);
        auto anchor = std::make_shared<FrameDump>();
        anchor->code = code;
        anchor->sub = sub;
        anchor->nth = nth;
        WatchForRecord(context, anchor);
        steps_.push_back([schedule, anchor, lines](uint64_t n) {
            if (anchor->written || !anchor->codeSeen) return;
            anchor->written = true;
            for (const platform::ScriptedInput& e : lines) schedule(n + e.tick, e.event);
        });
    }
}

namespace {

// The input script of QCLIENT_INPUT; nullopt, with the reason on stderr, when it cannot
// be read or a line is malformed.
std::optional<std::vector<platform::ScriptedInput>> ReadInputScript(const char* file) {
    const auto text = platform::ReadWholeFile(file);
    std::string error = "cannot read the input script";
    auto script = text ? platform::ParseInputScript(*text, error) : std::nullopt;
    if (!script) std::fprintf(stderr, "qclient: %s: %s\n", file, error.c_str());
    return script;
}

// The record of QCLIENT_INPUT_AFTER=code<c>[.<s>]; false, with the reason on stderr, when
// it is malformed.
template <typename Dump>
bool ParseInputAnchor(const char* after, Dump& anchor) {
    if (ParseFrameDump(std::string("input@") + after, anchor) && anchor.code >= 0 && anchor.afterStage == 0) return true;
    std::fprintf(stderr, "qclient: QCLIENT_INPUT_AFTER=%s: expected code<c>[.<s>][#<n>]\n", after);
    return false;
}

}  // namespace

HarnessSwitches::HarnessSwitches() {
    if (Headless() && HarnessFlag("QCLIENT_STEPPED")) {
        platform::SystemClock system;
        steppedClock_.SetMs(system.MonotonicMs());
        steppedClock_.SetLocal(system.LocalNow());
        useSteppedClock_.emplace(steppedClock_);
    }
}

HarnessSwitches::~HarnessSwitches() = default;

platform::Display& HarnessSwitches::Shown(platform::Display& display) { return scripted_ ? *scripted_ : display; }

bool HarnessSwitches::Headless() { return HarnessFlag("QCLIENT_HEADLESS"); }

bool HarnessSwitches::Apply(ClientContext& context, platform::Display& display, StartupEnvironment& env,
                            TForm1::RunLimits& limits) {
    StartRecordingFromEnvironment(context.Messages());
    if (const char* v = std::getenv("QCLIENT_AUTOLOGIN"); v && std::string(v) == "1") env.autoLogin = true;
    if (Headless()) {
        limits.exitAtStage = static_cast<int>(HarnessNumber("QCLIENT_EXIT_AT_STAGE", -1));
        limits.maxTicks = static_cast<uint64_t>(std::max(0L, HarnessNumber("QCLIENT_MAX_TICKS", 0)));
    }
    if (Headless()) {
        // Nobody is there to answer a box headless: one that ends the game when closed (the
        // session has failed, e.g. the connection was lost) is closed after a second of
        // ticks, so the run ends with the failure's exit code rather than running on to its
        // tick limit; the box stays up long enough for a frame dump to show it.
        steps_.push_back([since = uint64_t{0}, waiting = false](uint64_t ticks) mutable {
            constexpr uint64_t kFatalBoxTicks = 50;
            Tqo_MessageForm* box = MessageForm();
            if (MainWindowLink().FailureExitCode == 0 || box == nullptr || !box->Visible) {
                waiting = false;
                return;
            }
            if (!waiting) {
                waiting = true;
                since = ticks;
            } else if (ticks - since >= kFatalBoxTicks) {
                waiting = false;
                LogInfo("headless: the box that ends the game closed unanswered");
                box->Close();
            }
        });
    }
    if (const char* file = std::getenv("QCLIENT_INPUT");
        file && *file && !dynamic_cast<platform::HeadlessDisplay*>(&display)) {
        // A window a person watches takes the script too, beside their own input; with
        // QCLIENT_INPUT_AFTER, from the tick its record arrived.
        const auto script = ReadInputScript(file);
        if (!script) return false;
        const char* after = std::getenv("QCLIENT_INPUT_AFTER");
        platform::ScriptedInputDisplay* shown = nullptr;
        if (after == nullptr || *after == '\0') {
            scripted_ = std::make_unique<platform::ScriptedInputDisplay>(display, *script);
            shown = static_cast<platform::ScriptedInputDisplay*>(scripted_.get());
        } else {
            auto anchor = std::make_shared<FrameDump>();
            if (!ParseInputAnchor(after, *anchor)) return false;
            auto made = std::make_unique<platform::ScriptedInputDisplay>(display, std::vector<platform::ScriptedInput>{});
            shown = made.get();
            WatchForRecord(context, anchor);
            steps_.push_back([shown, anchor, script = *script](uint64_t n) {
                if (anchor->written || !anchor->codeSeen) return;
                anchor->written = true;
                shown->Schedule(n, script);
            });
            scripted_ = std::move(made);
        }
        // Lines that wait for a server record play on the window too, from the tick their
        // record arrived (a game's lines stay headless: the player plays those).
        ScheduleRecordTimedInput(
            context,
            [shown](uint64_t tick, const platform::InputEvent& event) {
                platform::ScriptedInput line;
                line.tick = tick;
                line.event = event;
                shown->Schedule(0, {line});
            },
            *script);
    }
    if (auto* headless = dynamic_cast<platform::HeadlessDisplay*>(&display)) {
        if (useSteppedClock_) headless->SetStepped(&steppedClock_);
        if (HarnessFlag("QCLIENT_NOTES")) {
            // Every note the log takes, in the program's log.
            struct NotesToLog final : NoteWatchLinks {
                void NoteTaken(const ByteString& text) override { LogInfo("note: " + platform::GbkToUtf8(text)); }
            };
            static NotesToLog notesToLog;
            NoteWatchSlot().Set(&notesToLog);
        }
        if (const char* file = std::getenv("QCLIENT_INPUT"); file && *file) {
            const auto script = ReadInputScript(file);
            if (!script) return false;
            if (const char* after = std::getenv("QCLIENT_INPUT_AFTER"); after && *after) {
                // code<c>[.<s>]: the script's ticks count from the first tick in which that
                // record arrived, so that clicks wait for what the server shows.
                auto anchor = std::make_shared<FrameDump>();
                if (!ParseInputAnchor(after, *anchor)) return false;
                WatchForRecord(context, anchor);
                steps_.push_back([headless, anchor, script = *script](uint64_t n) {
                    if (anchor->written || !anchor->codeSeen) return;
                    anchor->written = true;
                    for (const platform::ScriptedInput& e : script)
                        if (e.game == platform::ScriptedInput::kAbsolute) headless->ScheduleInput(n + e.tick, e.event);
                });
            } else {
                headless->ScheduleInput(*script);
            }
            ScheduleGameTimedInput(*headless, *script);
            ScheduleRecordTimedInput(
                context, [headless](uint64_t tick, const platform::InputEvent& event) { headless->ScheduleInput(tick, event); },
                *script);
        }
        if (const char* spec = std::getenv("QCLIENT_DUMP"); spec && *spec) {
            dump_ = std::make_unique<FrameDump>();
            if (!ParseFrameDump(spec, *dump_)) {
                std::fprintf(stderr,
                             "qclient: QCLIENT_DUMP=%s: expected <file>@<tick>, <file>@stage<n>[+<k>] or "
                             "<file>@code<c>[.<s>][+<k>]\n",
                             spec);
                return false;
            }
            if (dump_->code >= 0) {
                // Watches the received records beside any recording of them.
                MessageRegistry::Recorder previous = context.Messages().GetRecorder();
                context.Messages().SetRecorder([dump = dump_.get(), previous](uint8_t code, const ByteString& payload) {
                    if (previous) previous(code, payload);
                    NoteArrival(*dump, code, payload);
                });
            }
            steps_.push_back([headless, dump = dump_.get()](uint64_t ticks) {
                if (dump->written) return;
                const auto n = static_cast<long>(ticks);
                if (dump->stage >= 0 && dump->stageReachedAt < 0 && StageCtrl() && StageCtrl()->CurrentStage == dump->stage)
                    dump->stageReachedAt = n;
                if (dump->code >= 0 && dump->stageReachedAt < 0 && dump->codeSeen) dump->stageReachedAt = n;
                const bool due = dump->tick >= 0 ? n == dump->tick
                                                 : dump->stageReachedAt >= 0 && n == dump->stageReachedAt + dump->afterStage;
                if (!due) return;
                dump->written = true;
                if (!headless->WriteLastFramePng(dump->path))
                    std::fprintf(stderr, "qclient: frame not written to %s\n", dump->path.c_str());
                if (HarnessFlag("QCLIENT_EXIT_AFTER_DUMP")) MainWindowLink().CloseRequested = 1;
            });
        }
        if (const char* spec = std::getenv("QCLIENT_DUMP_GAMES"); spec && *spec) {
            // <prefix>@<k>: the frame shown k ticks after each mini-game's start, as
            // <prefix><kind>.png, for runs that play several games whose starts the
            // server's timing moves.
            const std::string text(spec);
            const size_t at = text.rfind('@');
            const auto after = at == std::string::npos || at == 0 ? std::nullopt
                                                                  : ParseDumpTicks(text.substr(at + 1), 1);
            if (!after || after->empty()) {
                std::fprintf(stderr, "qclient: QCLIENT_DUMP_GAMES=%s: expected <prefix>@<ticks>[,<ticks>...]\n", spec);
                return false;
            }
            // The first count's frame is <prefix><kind>.png, a later count k's
            // <prefix><kind>@<k>.png.
            std::vector<uint64_t> counts;
            for (const auto t : *after) counts.push_back(static_cast<uint64_t>(t));
            steps_.push_back([headless, prefix = text.substr(0, at), counts, running = false, kind = -1,
                              start = uint64_t{0}](uint64_t n) mutable {
                Tqo_SceneCtrl* scene = SceneCtrl();
                const bool now = scene != nullptr && scene->SceneMode == 3 && scene->RunningSmallGame() != nullptr;
                const int32_t nowKind = now ? scene->SmallGameKind : -1;
                if (now && (!running || nowKind != kind)) start = n;
                running = now;
                kind = nowKind;
                if (!running) return;
                for (size_t i = 0; i < counts.size(); ++i) {
                    if (n != start + counts[i]) continue;
                    const std::string path = prefix + std::to_string(nowKind) +
                                             (i == 0 ? std::string() : "@" + std::to_string(counts[i])) + ".png";
                    if (!headless->WriteLastFramePng(path))
                        std::fprintf(stderr, "qclient: frame not written to %s\n", path.c_str());
                }
            });
        }
        // <prefix>@<t1>,<t2>,... counts from the start; <prefix>@code<c>[.<s>]:<k1>,...
        // counts from the first tick in which a record of code c arrived, so that a test
        // follows what the server started however late its answer came on a busy machine.
        // Further groups ";code<c>[.<s>]:<k1>,..." follow other records (the same prefix,
        // so their offsets must differ).
        std::vector<std::string> stepSpecs;
        if (const char* all = std::getenv("QCLIENT_DUMP_STEPS"); all && *all) {
            const std::string whole(all);
            const size_t first = whole.find(';');
            stepSpecs.push_back(whole.substr(0, first));
            const size_t at = stepSpecs[0].rfind('@');
            for (size_t from = first; from != std::string::npos;) {
                const size_t next = whole.find(';', from + 1);
                const std::string group = whole.substr(from + 1, next == std::string::npos ? std::string::npos : next - from - 1);
                stepSpecs.push_back(at == std::string::npos ? group : stepSpecs[0].substr(0, at + 1) + group);
                from = next;
            }
        }
        for (const std::string& stepSpec : stepSpecs) {
            const char* spec = stepSpec.c_str();
            const std::string text(spec);
            const size_t at = text.rfind('@');
            std::string list = at == std::string::npos ? std::string() : text.substr(at + 1);
            auto anchor = std::make_shared<FrameDump>();
            bool anchored = false, valid = at != std::string::npos && at != 0;
            if (valid && list.rfind("code", 0) == 0) {
                const size_t colon = list.find(':');
                anchored = true;
                valid = colon != std::string::npos &&
                        ParseFrameDump(text.substr(0, at) + "@" + list.substr(0, colon), *anchor) &&
                        anchor->afterStage == 0;
                list = valid ? list.substr(colon + 1) : std::string();
            }
            // Offsets from an anchor may be 0 (the arrival's own tick).
            const auto ticks = valid ? ParseDumpTicks(list, anchored ? 0 : 1) : std::nullopt;
            if (!ticks) {
                std::fprintf(stderr,
                             "qclient: QCLIENT_DUMP_STEPS=%s: expected <prefix>@<tick>[,<tick>...] or "
                             "<prefix>@code<c>[.<s>]:<offset>[,<offset>...]\n",
                             spec);
                return false;
            }
            if (anchored) WatchForRecord(context, anchor);
            steps_.push_back([headless, prefix = text.substr(0, at), ticks = *ticks, anchor, anchored](uint64_t n) {
                long k = static_cast<long>(n);
                if (anchored) {
                    if (anchor->stageReachedAt < 0 && anchor->codeSeen) anchor->stageReachedAt = k;
                    if (anchor->stageReachedAt < 0) return;
                    k -= anchor->stageReachedAt;
                }
                if (std::find(ticks.begin(), ticks.end(), k) == ticks.end()) return;
                const std::string path = prefix + std::to_string(k) + ".png";
                if (!headless->WriteLastFramePng(path))
                    std::fprintf(stderr, "qclient: frame not written to %s\n", path.c_str());
            });
        }
    }
    if (const char* spec = std::getenv("QCLIENT_CALL_TABLE"); Headless() && spec && *spec) {
        // <file>@<tick>: the builders' calls of the file, once, at the first tick from
        // that one on in which the game stage holds.
        const std::string text(spec);
        const size_t at = text.rfind('@');
        const long tick = at == std::string::npos ? -1 : std::strtol(text.c_str() + at + 1, nullptr, 10);
        const auto table = at == std::string::npos ? std::nullopt : platform::ReadWholeFile(text.substr(0, at));
        if (!table || tick < 0) {
            std::fprintf(stderr, "qclient: QCLIENT_CALL_TABLE=%s: expected a readable <file>@<tick>\n", spec);
            return false;
        }
        steps_.push_back([tick, calls = *table, done = false](uint64_t ticks) mutable {
            if (done || static_cast<long>(ticks) < tick || !StageCtrl() || StageCtrl()->CurrentStage != 3 || !MsgSender())
                return;
            done = true;
            std::string error;
            if (!RunBuilderCallTable(calls, *MsgSender(), error)) {
                std::fprintf(stderr, "qclient: QCLIENT_CALL_TABLE: %s\n", error.c_str());
                MainWindowLink().CloseRequested = 1;
            }
        });
    }
    if (const char* all = std::getenv("QCLIENT_COMMAND"); all && *all) {
        // <id>@<tick>, or <id>@code<c>[.<s>][+<k>]: k ticks after the first tick in which
        // that record arrived, so that the command follows what the server opened however
        // late it came. Several commands are separated by commas.
        std::stringstream list(all);
        for (std::string item; std::getline(list, item, ',');) {
            const char* spec = item.c_str();
            int command = 0;
            long at = -1;
            int used = 0;
            auto anchor = std::make_shared<FrameDump>();
            const bool ticked =
                std::sscanf(spec, "%d@%ld%n", &command, &at, &used) == 2 && spec[used] == '\0' && at >= 0;
            const bool anchored = !ticked && std::sscanf(spec, "%d@%n", &command, &used) == 1 && used > 0 &&
                                  ParseFrameDump(std::string("command@") + (spec + used), *anchor) && anchor->code >= 0;
            if (!ticked && !anchored) {
                std::fprintf(stderr,
                             "qclient: QCLIENT_COMMAND=%s: expected <command id>@<tick> or "
                             "<command id>@code<c>[.<s>][+<k>], separated by commas\n",
                             all);
                return false;
            }
            if (anchored) WatchForRecord(context, anchor);
            steps_.push_back([at, command, anchor, anchored, &context](uint64_t ticks) {
                if (!anchored) {
                    if (static_cast<long>(ticks) == at) ExecuteCommand(context, command);
                    return;
                }
                if (!AnchorDue(*anchor, ticks)) return;
                anchor->written = true;
                ExecuteCommand(context, command);
            });
        }
    }
    // QCLIENT_END_AT=code<c>[.<s>[.<t>]]+<k>: the run ends k ticks after the first tick in
    // which that record arrived, as at its tick limit: a case's end counted from what it
    // waits for.
    if (const char* spec = std::getenv("QCLIENT_END_AT"); Headless() && spec && *spec) {
        auto anchor = std::make_shared<FrameDump>();
        if (!ParseFrameDump(std::string("end@") + spec, *anchor) || anchor->code < 0) {
            std::fprintf(stderr, "qclient: QCLIENT_END_AT=%s: expected code<c>[.<s>[.<t>]]+<k>\n", spec);
            return false;
        }
        WatchForRecord(context, anchor);
        steps_.push_back([anchor](uint64_t ticks) {
            if (!AnchorDue(*anchor, ticks)) return;
            anchor->written = true;
            LogInfo("headless: the run ends " + std::to_string(anchor->afterStage) + " ticks after its record");
            MainWindowLink().CloseRequested = 1;
        });
    }
    // QCLIENT_TABLE_KIND=<kind>@code<c>[.<s>][+<k>]: k ticks after that record arrived, the
    // game-table chooser's choice of that kind. The chooser offers no mahjong lobby; the
    // tests and the demo reach it through this.
    if (const char* spec = std::getenv("QCLIENT_TABLE_KIND"); spec && *spec) {
        int kind = 0;
        int used = 0;
        auto anchor = std::make_shared<FrameDump>();
        if (std::sscanf(spec, "%d@%n", &kind, &used) != 1 || used == 0 || kind < 1 || kind > 6 ||
            !ParseFrameDump(std::string("kind@") + (spec + used), *anchor) || anchor->code < 0) {
            std::fprintf(stderr, "qclient: QCLIENT_TABLE_KIND=%s: expected <kind 1-6>@code<c>[.<s>][+<k>]\n", spec);
            return false;
        }
        WatchForRecord(context, anchor);
        steps_.push_back([anchor, kind](uint64_t ticks) {
            if (!AnchorDue(*anchor, ticks)) return;
            anchor->written = true;
            ChooseTableGameKind(static_cast<uint8_t>(kind));
        });
    }
    if (const char* spec = std::getenv("QCLIENT_WINDOW"); Headless() && spec && *spec) {
        // QCLIENT_WINDOW=commands@<tick> or wugon@<tick>: shows the command panel or the
        // martial-arts window as the system menu will; @code<c>[.<s>][+<k>]: k ticks after
        // the first tick in which that record arrived.
        long at = -1;
        const std::string text(spec);
        const size_t sign = text.find('@');
        const std::string which = text.substr(0, sign);
        const bool arts = which == "wugon";
        auto anchor = std::make_shared<FrameDump>();
        const bool anchored = sign != std::string::npos && text.compare(sign + 1, 4, "code") == 0;
        const bool valid = (arts || which == "commands") && sign != std::string::npos &&
                           (anchored ? ParseFrameDump(text, *anchor) && anchor->code >= 0
                                     : std::sscanf(text.c_str() + sign + 1, "%ld", &at) == 1 && at >= 0);
        if (!valid) {
            std::fprintf(stderr,
                         "qclient: QCLIENT_WINDOW=%s: expected commands@<tick>, wugon@<tick> or "
                         "<window>@code<c>[.<s>][+<k>]\n",
                         spec);
            return false;
        }
        if (anchored) WatchForRecord(context, anchor);
        steps_.push_back([at, arts, anchor, anchored](uint64_t ticks) {
            if (anchored ? !AnchorDue(*anchor, ticks) : static_cast<long>(ticks) != at) return;
            if (MenuHandler() == nullptr) return;
            anchor->written = true;
            if (arts) {
                if (WugonForm() == nullptr) return;
                MenuHandler()->SetFormVisible(WugonForm(), true);
                MenuHandler()->SetFocus(WugonForm());
                WugonForm()->RefreshSkillList();
                return;
            }
            if (CommandForm() == nullptr) return;
            MenuHandler()->SetFormVisible(CommandForm(), true);
            MenuHandler()->SetFocus(CommandForm());
        });
    }
    if (const char* spec = std::getenv("QCLIENT_GALLERY"); Headless() && spec && *spec) {
        // <tick>, or code<c>[.<s>][+<k>]: k ticks after the first tick in which that record
        // arrived.
        char* end = nullptr;
        auto anchor = std::make_shared<FrameDump>();
        const bool anchored = std::string(spec).rfind("code", 0) == 0;
        const long at = anchored ? -1 : std::strtol(spec, &end, 10);
        if (anchored ? !ParseFrameDump(std::string("gallery@") + spec, *anchor) || anchor->code < 0
                     : end == spec || *end != '\0' || at < 0) {
            std::fprintf(stderr, "qclient: QCLIENT_GALLERY=%s: expected <tick> or code<c>[.<s>][+<k>]\n", spec);
            return false;
        }
        if (anchored) WatchForRecord(context, anchor);
        steps_.push_back([this, at, anchor, anchored](uint64_t ticks) {
            if (anchored ? !AnchorDue(*anchor, ticks) : static_cast<long>(ticks) != at) return;
            if (gallery_ || MenuHandler() == nullptr) return;
            anchor->written = true;
            gallery_ = std::make_unique<TWidgetGallery>();
            MenuHandler()->AddForm(gallery_.get());
            MenuHandler()->SetFormVisible(gallery_.get(), true);
        });
    }
    // QCLIENT_TICK_FILE=<file>: after each tick, the clock's milliseconds as one line
    // (rewritten in place), for the test peer, whose waits then count the client's time
    // rather than the wall clock's: a stepped run's ticks follow each other at whatever
    // speed the machine has. The file is made before the first tick, and written before
    // the steps below that may wait within a tick: the peer then reads the clock of the
    // tick that sent what it answers, not the one before it.
    if (const char* file = std::getenv("QCLIENT_TICK_FILE"); Headless() && file && *file) {
        std::FILE* out = std::fopen(file, "w");
        if (out == nullptr) {
            std::fprintf(stderr, "qclient: QCLIENT_TICK_FILE=%s: cannot be written\n", file);
            return false;
        }
        tickFile_.reset(out);
        steps_.push_back([out](uint64_t) {
            std::rewind(out);
            std::fprintf(out, "%llu\n", static_cast<unsigned long long>(platform::CurrentClock().MonotonicMs()));
            std::fflush(out);
        });
    }
    // QCLIENT_HOLD_LOGIN=1 (stepped): while the login waits on the server (the connection,
    // the login's answer, the game entry), the clock is not stepped on until something
    // comes from the socket: the ticks the login takes, and so the tick at which the game
    // starts, do not hang on how fast the server answers against the client's ticks. A
    // hold that sees nothing for two seconds of wall time ends the holding for the run (a
    // server that never answers: the client's own timeouts then run as without it).
    if (useSteppedClock_ && HarnessFlag("QCLIENT_HOLD_LOGIN")) {
        auto entry = std::make_shared<FrameDump>();
        entry->code = 30;  // the game entry
        WatchForRecord(context, entry);
        steps_.push_back([entry, givenUp = false](uint64_t) mutable {
            const auto waiting = [&entry] {
                const Tqo_StageCtrl* stage = StageCtrl();
                const Tqo_Commute* link = Commute();
                if (stage == nullptr || link == nullptr) return false;
                const bool onServer = stage->LoginWaitFlag || stage->LoginAnswerWaitFlag ||
                                      (stage->EnteringGameFlag && !entry->codeSeen);
                // Something to dispatch or to send needs the next tick.
                return onServer && link->ReceivedCodes.empty() && link->NormalQueue.empty() &&
                       link->PriorityQueue.empty() && link->SendBuffer.empty();
            };
            if (givenUp || !waiting()) return;
            const auto start = std::chrono::steady_clock::now();
            const Tqo_StageCtrl& stage = *StageCtrl();
            const uint8_t loginWait = stage.LoginWaitFlag, answerWait = stage.LoginAnswerWaitFlag;
            const uint8_t connected = Commute()->ConnectedFlag;
            while (waiting() && stage.LoginWaitFlag == loginWait && stage.LoginAnswerWaitFlag == answerWait &&
                   Commute()->ConnectedFlag == connected) {
                if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) {
                    LogInfo("headless: the login's hold saw nothing from the server for 2 s; ticks run on");
                    givenUp = true;
                    return;
                }
                platform::SleepMs(1);
                try {
                    Commute()->PollSocket();
                } catch (const std::exception& ex) {
                    LogError(std::string("socket: ") + ex.what());
                    return;
                }
            }
        });
    }
    // QCLIENT_LOCKSTEP=1 (stepped, with QCLIENT_TICK_FILE): after a tick that sent bytes,
    // the next tick waits until the test peer has read them and run what they let run
    // (it writes its count of bytes read to <tick file>.peer): whatever the peer sends at
    // once in answer is then there in the next tick, however slow the peer is against the
    // client's ticks. A wait of two seconds of wall time stops the waiting (a peer that
    // stopped reading, or one that does not write the count) until the peer has read what
    // it had not then: a peer that was only held up (a loaded machine) is waited for again,
    // so one late moment does not leave the rest of the run to the machine's speed.
    if (const char* file = std::getenv("QCLIENT_TICK_FILE");
        useSteppedClock_ && HarnessFlag("QCLIENT_LOCKSTEP") && file && *file) {
        steps_.push_back([peerFile = std::string(file) + ".peer", read = uint64_t{0},
                          resumeAt = uint64_t{0}](uint64_t) mutable {
            const Tqo_Commute* link = Commute();
            if (link == nullptr || !link->ConnectedFlag || link->BytesSent <= read) return;
            const auto readCount = [&] {
                if (const auto text = platform::ReadWholeFile(peerFile)) read = std::strtoull(text->c_str(), nullptr, 10);
            };
            if (resumeAt != 0) {
                readCount();
                if (read < resumeAt) return;
                resumeAt = 0;
                LogInfo("headless: the peer reads again; ticks wait for it again");
                if (read >= link->BytesSent) return;
            }
            const auto start = std::chrono::steady_clock::now();
            for (;;) {
                readCount();
                if (read >= link->BytesSent) return;
                if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) {
                    LogInfo("headless: the peer read nothing more for 2 s; ticks run on without waiting for it");
                    resumeAt = link->BytesSent;
                    return;
                }
                platform::SleepMs(1);
            }
        });
        // The same for the peer's waits in the client's time: while one runs, the peer
        // writes to <tick file>.hold the clock it runs to (and a count of its holds). A tick
        // that reached that clock waits until the line changes, which the peer does once it
        // has run what follows the wait: what it sends then is there in the next tick, not
        // some ticks later as the peer happens to notice the clock. After two seconds with
        // no change ticks run on; the holds are kept again once the line has changed.
        steps_.push_back([holdFile = std::string(file) + ".hold", stuck = std::optional<std::string>{}](uint64_t) mutable {
            const auto held = platform::ReadWholeFile(holdFile);
            if (stuck) {
                if (held && *held == *stuck) return;
                stuck.reset();
                LogInfo("headless: the peer's wait ended; ticks hold for its waits again");
            }
            if (!held || held->empty()) return;
            const uint64_t target = std::strtoull(held->c_str(), nullptr, 10);
            if (platform::CurrentClock().MonotonicMs() < target) return;
            const auto start = std::chrono::steady_clock::now();
            for (;;) {
                const auto now = platform::ReadWholeFile(holdFile);
                if (!now || *now != *held) return;
                if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) {
                    LogInfo("headless: the peer's wait did not end for 2 s; ticks run on without waiting for it");
                    stuck = *held;
                    return;
                }
                platform::SleepMs(1);
            }
        });
    }
    // QCLIENT_LOCKSTEP=1 (stepped) also keeps the clock still while the lottery's group
    // generator is at work on its thread: in real time a bundle is expanded within a few
    // frames, but stepped ticks follow each other at any speed, so without this how many
    // ticks the list takes to fill would hang on the machine. After 2 s of wall time ticks
    // run on for the run.
    if (useSteppedClock_ && HarnessFlag("QCLIENT_LOCKSTEP")) {
        steps_.push_back([givenUp = false](uint64_t) mutable {
            const auto working = [] {
                const TB_SelectNumForm* form = SelectNumForm();
                return form != nullptr && form->Generator && !form->Generator->WorkerDone();
            };
            if (givenUp || !working()) return;
            const auto start = std::chrono::steady_clock::now();
            while (working()) {
                if (std::chrono::steady_clock::now() - start > std::chrono::seconds(2)) {
                    LogInfo("headless: the lottery's generator ran for 2 s; ticks run on without waiting for it");
                    givenUp = true;
                    return;
                }
                platform::SleepMs(1);
            }
        });
    }
    // QCLIENT_TICK_DELAY_MS=<n>: sleeps n ms of wall time after each tick, a slow client
    // for the tests that show a case's verdict does not hang on the client's speed.
    if (const long delay = HarnessNumber("QCLIENT_TICK_DELAY_MS", 0); Headless() && delay > 0)
        steps_.push_back([delay](uint64_t) { platform::SleepMs(static_cast<uint32_t>(std::min(delay, 1000L))); });
    // QCLIENT_TICK_TIMES=<file>: the processor and wall time of every tick but the first
    // (which holds the start-up) and the payload bytes it dispatched, written at the end. The stepped clock runs ticks
    // back to back, so these show what each tick cost.
    if (const char* file = std::getenv("QCLIENT_TICK_TIMES"); Headless() && file && *file) {
        tickTimesFile_ = file;
        MessageRegistry::Recorder previous = context.Messages().GetRecorder();
        context.Messages().SetRecorder([bytes = tickBytes_, previous](uint8_t code, const ByteString& payload) {
            if (previous) previous(code, payload);
            *bytes += payload.size();
        });
        steps_.push_back([this, wall = std::chrono::steady_clock::time_point{}, cpu = std::clock_t{0}](
                             uint64_t ticks) mutable {
            const auto wallNow = std::chrono::steady_clock::now();
            const std::clock_t cpuNow = std::clock();
            if (ticks > 1) {
                const auto wallUs = std::chrono::duration_cast<std::chrono::microseconds>(wallNow - wall).count();
                const auto cpuUs = static_cast<long long>(cpuNow - cpu) * 1000000 / CLOCKS_PER_SEC;
                tickTimes_ += std::to_string(cpuUs) + " " + std::to_string(wallUs) + " " + std::to_string(*tickBytes_) + "\n";
            }
            wall = wallNow;
            cpu = cpuNow;
            *tickBytes_ = 0;
        });
    }
    if (!steps_.empty())
        limits.OnAfterTick = [this](uint64_t ticks) {
            for (const Step& step : steps_) step(ticks);
        };
    return true;
}

void HarnessSwitches::FormCreated() {
    // A run that must repeat its random draws (fish, wandering, sequence steps) replaces
    // the clock's seed of the start-up.
    if (const long seed = HarnessNumber("QCLIENT_RANDOM_SEED", -1); Headless() && seed >= 0) {
        Random().Seed(static_cast<uint32_t>(seed));
        SmallGameRunSeed() = static_cast<uint32_t>(seed);
        LogInfo("random source seeded with " + std::to_string(seed));
    }
}

void HarnessSwitches::BeforeFormDestroy() {
    if (!tickTimesFile_.empty()) {
        // The program's peak memory so far, for tests that bound it.
        rusage self{};
        getrusage(RUSAGE_SELF, &self);
        tickTimes_ += "peak_rss_kb " + std::to_string(self.ru_maxrss) + "\n";
        // The build, for tests whose bounds are the release program's and scale under the
        // sanitizers.
#if defined(__SANITIZE_ADDRESS__)
        tickTimes_ += "build sanitizer\n";
#else
        tickTimes_ += "build release\n";
#endif
    }
    if (!tickTimesFile_.empty() && !platform::WriteFileReplacing(tickTimesFile_, tickTimes_))
        std::fprintf(stderr, "qclient: tick times not written to %s\n", tickTimesFile_.c_str());
    if (!gallery_) return;
    if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(gallery_.get());
    gallery_.reset();
}

}  // namespace qc
