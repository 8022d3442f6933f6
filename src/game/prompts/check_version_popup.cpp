/*
 * Compares this build's version with the one named by the remote configuration and shows the
 * update panel when the remote one is greater. Start hides the panel, launches the waiting
 * coroutine and binds the button; the coroutine makes the comparison once the remote read is
 * flagged as done.
 */
#include "game/prompts/check_version_popup.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/objects/game_object.h"
#include "engine/ui/button.h"

#include "game/remote/firebase_remote.h"

#include <charconv>
#include <optional>
#include <vector>

namespace {

using Varnel::FirebaseService::FirebaseRemote;

// The dotted parts as numbers; none when any part is empty, not all digits or too large.
std::optional<std::vector<unsigned long long>> ParseVersion(const std::string& text) {
    // "1.10.2" gives 1, 10, 2. "1..2" and "1.2." fail on an empty part, the latter because begin
    // then equals the text's size.
    std::vector<unsigned long long> parts;
    std::size_t begin = 0;
    while (true) {
        // find returns npos after the last dot; min turns that into the end of the text.
        const std::size_t end = std::min(text.find('.', begin), text.size());
        const char* first = text.data() + begin;
        const char* last = text.data() + end;
        unsigned long long part = 0;
        const auto [stop, error] = std::from_chars(first, last, part);
        // Three refusals: an empty part, a number that is absent or too large, and digits followed
        // by something else, as in "2b".
        if (first == last || error != std::errc() || stop != last)
            return std::nullopt;
        parts.push_back(part);
        if (end == text.size())
            return parts;
        begin = end + 1;
    }
}

} // namespace

bool CheckVersionPopup::IsNewVersion(const std::string& currentVersion, const std::string& newVersion) {
    const auto current = ParseVersion(currentVersion);
    const auto next = ParseVersion(newVersion);
    if (!current || !next) {
        engine::Debug::LogWarning("Version: cannot compare '" + currentVersion + "' with '" + newVersion +
                                  "'; no update prompt");
        return false;
    }
    const std::size_t count = std::max(current->size(), next->size());
    for (std::size_t i = 0; i < count; ++i) {
        // Parts compare as numbers: from "1.9" to "1.10" is newer, since 10 > 9. From "1.2" to
        // "1.2.0" the missing part reads as 0, so they are equal.
        const unsigned long long mine = i < current->size() ? (*current)[i] : 0;
        const unsigned long long theirs = i < next->size() ? (*next)[i] : 0;
        if (mine != theirs)
            return theirs > mine;
    }
    return false;
}

void CheckVersionPopup::Start() {
    if (engine::GameObject* panel = contentPopup.Get())
        panel->SetActive(false);
    CheckCurrentVersion();
    if (engine::Button* button = btnUpdateversion.Get())
        button->onClick.AddListener([this] { engine::Application::OpenURL(URLgame); });
}

void CheckVersionPopup::CheckCurrentVersion() {
    StartCoroutine(DelayCheckVersion());
}

engine::Routine CheckVersionPopup::DelayCheckVersion() {
    co_await engine::WaitUntil([] { return FirebaseRemote::IsFirebaseGetDataCompleted; });
    // The flag is static and is also raised when the remote object has gone, so the instance needs
    // its own test.
    if (!FirebaseRemote::IsInstanceValid())
        co_return;
    const std::string& remoteVersion = FirebaseRemote::Instance()->GetApiInfor().VersionNewApp;
    const bool isNewer = IsNewVersion(engine::Application::version(), remoteVersion);
    if (engine::GameObject* panel = contentPopup.Get())
        panel->SetActive(isNewer);
}
