// SPDX-License-Identifier: MIT
// The median wall time of a piece of work, for the benchmarks: medians shrug
// off the odd run slowed by the other programs on the machine.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// Runs `trabalho` `vezes` times; the median duration in milliseconds.
inline double mediana_ms(int vezes, const std::function<void()> &trabalho) {
  std::vector<double> t;
  for (int i = 0; i < vezes; i++) {
    auto a = std::chrono::steady_clock::now();
    trabalho();
    auto b = std::chrono::steady_clock::now();
    t.push_back(std::chrono::duration<double, std::milli>(b - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}
