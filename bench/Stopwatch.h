// A stopwatch that reads both the wall clock and the calling thread's CPU
// time. On a shared machine the wall clock of a step varies by a third from
// run to run with the other processes; the thread's CPU time does not count
// the time spent waiting for a processor, so the ratios of the table
// benchmarks are taken from it and the wall clock is printed beside it.
#pragma once

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

class Stopwatch {
 public:
  // Both times spent since the stopwatch was started (or restarted).
  struct Lap {
    double wall = 0;
    double cpu = 0;
    Lap& operator+=(const Lap& other) {
      wall += other.wall;
      cpu += other.cpu;
      return *this;
    }
  };

  Stopwatch() { Restart(); }

  void Restart() {
    m_wall = std::chrono::steady_clock::now();
    m_cpu = ThreadCpuSeconds();
  }

  Lap Elapsed() const {
    Lap lap;
    lap.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count();
    lap.cpu = ThreadCpuSeconds() - m_cpu;
    return lap;
  }

  // The scheduler's count for this thread, up to the moment of the call
  // (getrusage lags by up to a clock tick, too much for a step of a
  // millisecond).
  static double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

 private:
  std::chrono::steady_clock::time_point m_wall;
  double m_cpu = 0;
};

// The calling thread's CPU time as a std::chrono clock, for the benchmarks
// that time their steps with Clock::now(): a ratio of CPU times does not
// move with the other processes of a shared machine.
struct ThreadCpuClock {
  using rep = long long;
  using period = std::nano;
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static constexpr bool is_steady = true;
  static time_point now() noexcept {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(duration(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec));
  }
};

// The middle of a benchmark's rounds: one round taken while the machine is
// busy moves the median less than the mean.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The memory a step holds at its peak: the process's resident high-water
// mark is reset when the mark is made (Linux's clear_refs), and what the
// step held is that mark's peak less the memory resident before it.
class MemoryMark {
 public:
  MemoryMark() {
    // Memory freed by earlier rounds goes back first, or the round would
    // reuse it unseen.
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", f);
      std::fclose(f);
    }
    m_before = StatusKb("VmRSS:");
  }
  // Peak resident memory since the mark, in MB.
  static double PeakMb() { return StatusKb("VmHWM:") / 1024.0; }
  // What the step added at its peak, in MB.
  double HeldMb() const { return (StatusKb("VmHWM:") - m_before) / 1024.0; }
  // What the step still holds after it, in MB, the memory it freed given
  // back first.
  double KeptMb() const {
    malloc_trim(0);
    return (StatusKb("VmRSS:") - m_before) / 1024.0;
  }

 private:
  static long StatusKb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, key, std::strlen(key)) == 0) kb = std::atol(line + std::strlen(key));
    std::fclose(f);
    return kb;
  }
  long m_before = 0;
};
