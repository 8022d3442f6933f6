#include "engine/core/file_io.h"
#include "engine/core/platform.h"

#include "game/state/e_data.h"
#include "toolkit/save/save_game_data.h"
#include "toolkit/save/save_writer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace Varnel::SaveData;

// One setter's worth of work: an int key serialised, encoded, written to
// <file>.tmp and renamed over the key's file.
void BM_SaveIntKey(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ringstep-bench-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Application::SetPersistentDataPath(pattern);
    engine::SystemInfo::SetDeviceUniqueIdentifier("bench-device-0001");
    int ticket = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveGameData::SaveData(eData::Ticket, ++ticket));
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_SaveIntKey)->Repetitions(5)->ReportAggregatesOnly(true);

// The same setter while the game runs: the main thread encodes the value and
// hands it to the writer thread, which coalesces repeated writes of the key.
void BM_SaveIntKeyWithWriter(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ringstep-bench-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Application::SetPersistentDataPath(pattern);
    engine::SystemInfo::SetDeviceUniqueIdentifier("bench-device-0001");
    SaveWriter::Start();
    int ticket = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveGameData::SaveData(eData::Ticket, ++ticket));
    }
    SaveWriter::Stop();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_SaveIntKeyWithWriter)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor under the save: the same 12 bytes replaced through <file>.tmp and
// a rename, with no JSON, encoding or name look-up. The difference to
// BM_SaveIntKey is the save engine's own cost.
void BM_AtomicReplaceOnly(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ringstep-bench-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = pattern + "/321216317216.dat";
    const std::string bytes(12, 'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::WriteFileAtomic(path, bytes));
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_AtomicReplaceOnly)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
