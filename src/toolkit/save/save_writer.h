#pragma once

#include <string>

namespace Varnel::SaveData {

// Takes the disk writes of the save files off the main thread. While it
// runs, one writer thread replaces the files in the order the changes were
// made; a change to a file whose last change is still waiting replaces the
// waiting bytes in place (only the newest value of a key matters). The
// main thread waits for the writer at the start of each frame, at every
// scene change, when the game goes to the background and at exit, so a
// kill loses at most the changes of the frame it interrupts, and every file
// is always either its old or its new whole value.
//
// Until Start (and after Stop) each write happens at once on the caller's
// thread: tests and tools see their files as soon as they save. Start, Stop
// and Flush are called from the main thread.
class SaveWriter {
public:
    static void Start();
    // Flushes and ends the writer thread.
    static void Stop();
    static bool isRunning();

    // Replaces the file at path (in folder) with bytes. With the writer
    // running: true once queued; a failure is logged "<keyName> : <reason>"
    // when it happens. Otherwise the write's own result.
    static bool Write(std::string keyName, std::string folder, std::string path, std::string bytes);

    // Blocks until every queued write is on disk (or has failed and been logged).
    static void Flush();
};

} // namespace Varnel::SaveData
