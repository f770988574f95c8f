/*
 * Spreads work over short-lived threads that are joined before the call returns, with a shared
 * atomic counter giving each index to one thread.
 */
#include "platform/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace kestrava {

void runOnThreads(std::size_t threads, const std::function<void()>& work) {
  std::vector<std::thread> pool;
  // Starts at 1 because the caller is the first thread; even a count of 0 runs the work once.
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads then
    }
  }
  work();
  for (std::thread& t : pool) t.join();
}

void forEachOnThreads(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& each) {
  std::atomic<std::size_t> next{0};
  runOnThreads(threads, [&]() {
    for (std::size_t i = next++; i < count; i = next++) each(i);
  });
}

std::size_t threadsFor(std::size_t items, std::size_t perThread, std::size_t most) {
  // hardware_concurrency may return 0 when unknown.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // 1000 items at 300 per thread give 3.
  return std::clamp<std::size_t>(items / std::max<std::size_t>(perThread, 1), 1, std::max<std::size_t>(1, std::min(most, cores)));
}

}  // namespace kestrava
