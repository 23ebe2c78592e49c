#include "speech/audio/realtime_priority.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <sched.h>
#include <sys/resource.h>

namespace {
std::function<bool()>& Request() {
    static std::function<bool()> request;
    return request;
}

bool RunsRealtime() {
    const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
    return policy == SCHED_RR || policy == SCHED_FIFO;
}

// The priority asked for: RealtimeKit's usual ceiling, or less where
// RLIMIT_RTPRIO allows less.
constexpr int kPriority = 20;

// SCHED_RR set directly: allowed with CAP_SYS_NICE or up to RLIMIT_RTPRIO.
// Child processes the program starts get the normal policy back.
bool SetDirectly() {
    int priority = kPriority;
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur > 0 && limit.rlim_cur < static_cast<rlim_t>(priority))
        priority = static_cast<int>(limit.rlim_cur);
    sched_param param{};
    param.sched_priority = priority;
    return sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0;
}

// SDL's thread priority: with this hint, "time critical" is SCHED_RR, asked
// of RealtimeKit over D-Bus where setting it directly is not allowed.
bool AskSdl() {
    SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
    SDL_ResetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL);
    return RunsRealtime();
}

std::atomic<bool> g_refusalReported{false};
thread_local bool t_asked = false;
thread_local bool t_realtime = false;
} // namespace

const char* RealtimeRefusedLine() {
    return "veltrabasic: realtime scheduling for the audio is not allowed (neither directly "
           "nor by RealtimeKit); the audio runs at normal priority\n";
}

bool MakeThisThreadRealtime() {
    if (t_asked) return t_realtime;
    t_asked = true;
    t_realtime = RunsRealtime() || (Request() ? Request()() : SetDirectly() || AskSdl());
    if (!t_realtime && !g_refusalReported.exchange(true)) std::fputs(RealtimeRefusedLine(), stderr);
    return t_realtime;
}

void SetRealtimeRequestForTesting(std::function<bool()> request) {
    Request() = std::move(request);
    g_refusalReported = false;
}
