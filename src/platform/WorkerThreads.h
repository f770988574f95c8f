#pragma once

#include <cstddef>
#include <functional>

namespace kestrava {

// Runs `work` on `threads` threads at once, the calling thread one of them, and returns when
// every one has returned. Each takes its items from a counter of its own making, so `work`
// must be safe to run side by side and must not throw. When the system gives fewer threads,
// fewer run: the items are shared among those there are, so nothing is left undone.
void runOnThreads(std::size_t threads, const std::function<void()>& work);

// Calls `each(i)` for every i below `count`, on `threads` threads at once (the calling thread
// one of them), each thread taking the next index not yet taken. `each` must be safe to run
// side by side and must not throw.
void forEachOnThreads(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& each);

// Threads for `items` pieces of work: one for every `perThread` items, at least one and at
// most `most` or the machine's cores.
std::size_t threadsFor(std::size_t items, std::size_t perThread, std::size_t most);

}  // namespace kestrava
