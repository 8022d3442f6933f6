#include "toolkit/save/save_writer.h"

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/loop/player_loop.h"
#include "engine/scenes/scene_manager.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Varnel::SaveData {
namespace {

struct PendingWrite {
    std::string keyName;
    std::string folder;
    std::string bytes;
};

struct WriterState {
    std::mutex mutex;
    std::condition_variable changed;
    // Paths in the order of their first waiting change; the bytes by path.
    std::deque<std::string> order;
    std::unordered_map<std::string, PendingWrite> pending;
    bool isWriting = false;
    bool isStopping = false;
    std::thread thread;
    int systemId = -1;
    int pauseId = -1;
    int quitId = -1;
    int sceneId = -1;
};

WriterState& State() {
    // Never destroyed: the game may still save during static teardown.
    static WriterState& state = *new WriterState;
    return state;
}

// The folder is made once per path; if it disappears later (the player or a
// reset removed it), the failed write makes it again and retries once. Only
// one thread writes at a time (the writer, or the main thread while there is
// none), so the remembered folder needs no lock.
bool WriteNow(const std::string& keyName, const std::string& folder, const std::string& path,
              const std::string& bytes) {
    static std::string knownFolder;
    std::string reason;
    if (folder == knownFolder && engine::WriteFileAtomic(path, bytes, &reason)) {
        return true;
    }
    knownFolder.clear();
    if (!engine::EnsureFolder(folder, &reason)) {
        engine::Debug::LogError(keyName + " : could not create the data folder '" + folder + "': " + reason);
        return false;
    }
    knownFolder = folder;
    if (!engine::WriteFileAtomic(path, bytes, &reason)) {
        engine::Debug::LogError(keyName + " : could not write '" + path + "': " + reason);
        return false;
    }
    return true;
}

void RunWriter() {
    WriterState& s = State();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&] { return !s.order.empty() || s.isStopping; });
        if (s.order.empty()) {
            return;
        }
        const std::string path = std::move(s.order.front());
        s.order.pop_front();
        auto node = s.pending.extract(path);
        s.isWriting = true;
        lock.unlock();
        WriteNow(node.mapped().keyName, node.mapped().folder, path, node.mapped().bytes);
        lock.lock();
        s.isWriting = false;
        s.changed.notify_all();
    }
}

// The moments at which the main thread waits for the writer, while it runs.
void WireFlushPoints() {
    WriterState& s = State();
    s.systemId = engine::PlayerLoop::AddSystem(engine::LoopPhase::PreUpdate, "save writer",
                                               [] { SaveWriter::Flush(); });
    s.pauseId = engine::PlayerLoop::AddPauseListener([](bool paused) {
        if (paused) {
            SaveWriter::Flush();
        }
    });
    s.quitId = engine::PlayerLoop::AddQuitListener([] { SaveWriter::Flush(); });
    s.sceneId = engine::SceneManager::AddSceneLoaded(
        [](engine::Scene, engine::LoadSceneMode) { SaveWriter::Flush(); });
}

void UnwireFlushPoints() {
    WriterState& s = State();
    engine::PlayerLoop::RemoveSystem(s.systemId);
    engine::PlayerLoop::RemovePauseListener(s.pauseId);
    engine::PlayerLoop::RemoveQuitListener(s.quitId);
    engine::SceneManager::RemoveSceneLoaded(s.sceneId);
}

} // namespace

void SaveWriter::Start() {
    WriterState& s = State();
    if (s.thread.joinable()) {
        return;
    }
    WireFlushPoints();
    s.isStopping = false;
    s.thread = std::thread(RunWriter);
}

void SaveWriter::Stop() {
    WriterState& s = State();
    if (!s.thread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(s.mutex);
        s.isStopping = true;
    }
    s.changed.notify_all();
    s.thread.join();
    UnwireFlushPoints();
}

bool SaveWriter::isRunning() {
    return State().thread.joinable();
}

bool SaveWriter::Write(std::string keyName, std::string folder, std::string path, std::string bytes) {
    WriterState& s = State();
    if (!s.thread.joinable()) {
        return WriteNow(keyName, folder, path, bytes);
    }
    {
        std::lock_guard lock(s.mutex);
        auto [it, isNew] = s.pending.try_emplace(path);
        it->second = PendingWrite{std::move(keyName), std::move(folder), std::move(bytes)};
        if (isNew) {
            s.order.push_back(std::move(path));
        }
    }
    s.changed.notify_all();
    return true;
}

void SaveWriter::Flush() {
    WriterState& s = State();
    if (!s.thread.joinable()) {
        return;
    }
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.order.empty() && !s.isWriting; });
}

} // namespace Varnel::SaveData
