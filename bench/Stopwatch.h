// A stopwatch that reads both the wall clock and the calling thread's CPU
// time. On a shared machine the wall clock of a step varies by a third from
// run to run with the other processes; the thread's CPU time does not count
// the time spent waiting for a processor, so the ratios of the table
// benchmarks are taken from it and the wall clock is printed beside it.
#pragma once

#include <sys/resource.h>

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

  // User and system time of this thread (the kernel's own count, to the
  // microsecond).
  static double ThreadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }

 private:
  std::chrono::steady_clock::time_point m_wall;
  double m_cpu = 0;
};
