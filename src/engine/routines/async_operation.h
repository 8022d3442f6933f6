#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A piece of work that finishes on a later frame (a scene load, an HTTP
// request, ...). Hand it out as std::shared_ptr; a routine can co_await it.
// Derived classes report progress with SetProgress and finish with Complete,
// on the main thread. Main thread only.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done; }
    // 0..1; 1 once done.
    float progress() const { return progressValue; }

    // For operations that hold their last step back (a scene load stops at 0.9
    // until this is true). Others ignore it.
    bool allowSceneActivation = true;
    int priority = 0;

    // Runs once when the operation completes (at once if it already has). The
    // callback gets this operation.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

protected:
    void SetProgress(float value);
    // Marks the operation done (progress 1) and runs the completion callbacks.
    // Later calls do nothing.
    void Complete();

private:
    std::vector<std::function<void(AsyncOperation&)>> completed;
    float progressValue = 0.0f;
    bool done = false;
};

} // namespace engine
