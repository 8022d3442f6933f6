/*
 * Spreads a range of indices over threads that live only as long as the call.
 */
#include "authoring/content/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace authoring {

void ForEachInParallel(std::size_t count, int jobs, const std::function<void(std::size_t)>& work) {
    // The atomic increment hands each index to one worker.
    std::atomic<std::size_t> next{0};
    const auto drain = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            work(i);
        }
    };
    std::vector<std::thread> workers;
    // Zero or negative jobs count as one; no items means no threads.
    const std::size_t threads = std::min(count, static_cast<std::size_t>(std::max(1, jobs)));
    for (std::size_t worker = 0; worker < threads; ++worker) {
        workers.emplace_back(drain);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}

} // namespace authoring
