// Start-up to the login window: the release client run headless on the demo data, from
// its start to the first tick in the login stage (one scripted click leaves the intro
// picture), with the stepped clock. Reported from the child's resource usage: processor
// time (user and system) and peak resident memory. Goal: at most 0.4 s of processor time
// and 60 MB. The reference is a program that does nothing (/bin/true), started the same
// way in the same rounds: what starting any process costs here.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "demo_data.h"
#include "support/temp_dir.h"

namespace {

struct ChildUsage {
    double cpuS = 0;
    double peakMb = 0;
    int exitCode = -1;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Runs `program` in `dir` with `env` added, its output thrown away, and waits for it.
ChildUsage RunChild(const std::filesystem::path& dir, const std::string& program,
                    const std::initializer_list<const char*>& env) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        for (const char* e : env) putenv(const_cast<char*>(e));
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ChildUsage u;
    int status = 0;
    rusage ru{};
    if (pid < 0 || wait4(pid, &status, 0, &ru) != pid) return u;
    u.cpuS = Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
    u.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    u.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return u;
}

void BM_StartUpToLogin(benchmark::State& state) {
    qc::test::TempDir dir;
    // The data is written by a child of its own: a child started later counts its parent's
    // memory at the fork in its peak, and writing the data grows a process by tens of MB.
    const pid_t writer = fork();
    if (writer == 0) {
        std::string error;
        _exit(qc::demo::WriteDemoData(dir.path(), error) ? 0 : 1);
    }
    int status = 0;
    if (writer < 0 || waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("the demo data was not written");
        return;
    }
    const std::filesystem::path program = dir.path() / "maina" / "qclient";
    std::filesystem::copy_file(QCLIENT_BENCH_CLIENT, program);
    std::ofstream(dir.path() / "input.txt") << "# leave the intro\n3 click 400 300\n";
    double cpu = 0, ref = 0, peak = 0;
    for (auto _ : state) {
        const ChildUsage u = RunChild(dir.path(), program.string(),
                                      {"QCLIENT_HEADLESS=1", "QCLIENT_STEPPED=1", "QCLIENT_NO_FSYNC=1",
                                       "QCLIENT_EXIT_AT_STAGE=1", "QCLIENT_MAX_TICKS=40", "QCLIENT_INPUT=input.txt",
                                       "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
        if (u.exitCode != 0) {
            state.SkipWithError(("the client ended with " + std::to_string(u.exitCode)).c_str());
            return;
        }
        const ChildUsage r = RunChild(dir.path(), "/bin/true", {});
        state.SetIterationTime(u.cpuS);
        cpu += u.cpuS;
        ref += r.cpuS;
        peak = std::max(peak, u.peakMb);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpu / n;
    state.counters["ref_cpu_s"] = ref / n;
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_StartUpToLogin)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
