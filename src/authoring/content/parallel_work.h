#pragma once

#include <cstddef>
#include <functional>

namespace authoring {

// Calls work(i) for every i in 0..count-1 on up to `jobs` threads at once and
// returns when all are done. Each call must touch only its own item's data.
void ForEachInParallel(std::size_t count, int jobs, const std::function<void(std::size_t)>& work);

} // namespace authoring
