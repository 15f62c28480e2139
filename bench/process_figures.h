#pragma once

#include <sys/resource.h>

// The figures a benchmark prints about its own process.

// CPU time so far (user + system), in seconds: steadier than wall time when
// other work shares the cores.
inline double cpu_s() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return sec(usage.ru_utime) + sec(usage.ru_stime);
}

// CPU time of the calling thread alone. The import writes its rows on a
// second thread: with a core free for that one, the main thread's CPU time is
// what bounds the wall time.
inline double thread_cpu_s() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return sec(usage.ru_utime) + sec(usage.ru_stime);
}

// Peak resident memory so far, in MB (Linux reports kilobytes).
inline double peak_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}
