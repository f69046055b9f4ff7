// A stopwatch that reads both the wall clock and the calling thread's CPU
// time. On a shared machine the wall clock of a step varies by a third from
// run to run with the other processes; the thread's CPU time does not count
// the time spent waiting for a processor, so the ratios of the table
// benchmarks are taken from it and the wall clock is printed beside it.
#pragma once

#include <time.h>

#include <chrono>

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
