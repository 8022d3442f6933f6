/*
 * Keeps the progress and completion state of an operation, and runs each waiting callback when it
 * finishes.
 */
#include "engine/routines/async_operation.h"

#include "engine/core/log.h"

#include <exception>
#include <string>

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback)
        return;
    if (done) {
        callback(*this);
        return;
    }
    completed.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float value) {
    if (done)
        return;
    // Reaching 1 here does not finish the operation; only Complete does.
    progressValue = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

void AsyncOperation::Complete() {
    if (done)
        return;
    // Set before the callbacks run, so one that calls OnCompleted is served at once and a nested
    // Complete returns.
    done = true;
    progressValue = 1.0f;
    // Moved out so the loop never walks a member list.
    auto callbacks = std::move(completed);
    completed.clear();
    for (auto& callback : callbacks) {
        try {
            callback(*this);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("AsyncOperation: completion callback threw: ") + e.what() +
                            "; callback skipped");
        } catch (...) {
            Debug::LogError("AsyncOperation: completion callback threw; callback skipped");
        }
    }
}

} // namespace engine
