#pragma once
// The clock the e2e helpers stamp with, so a press and a recorded sound compare directly.
#include <ctime>

inline double monotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
