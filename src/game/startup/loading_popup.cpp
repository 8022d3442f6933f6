/*
 * Animates a loading bar and raises a flag once it is full. Start empties the bar and launches
 * Run, which raises a target percentage every frame and has Show ease the fill towards it.
 */
#include "game/startup/loading_popup.h"

#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/lifetime/game_lifetime.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace FakeLoading {

void Show(engine::Image* bar, engine::Text* text, float percent) {
    percent = std::min(percent, 100.0f);
    if (text != nullptr)
        text->text = std::to_string(static_cast<int>(std::nearbyint(percent))) + "%";
    // Closes half the remaining gap per call: from 0 with percent at 50 the fill goes to 0.25,
    // then 0.375, so the bar trails the text.
    if (bar != nullptr)
        bar->SetFillAmount(bar->fillAmount() + (percent / 100.0f - bar->fillAmount()) * 0.5f);
}

// done is held by reference across frames, so it must outlive the routine.
engine::Routine Run(engine::Ref<engine::Image> bar, engine::Ref<engine::Text> text, bool& done) {
    float percent = 0.0f;
    Show(bar.Get(), text.Get(), percent);
    while (true) {
        co_await engine::NextFrame{};
        // Fetched anew each frame because the image can go away while waiting; done is raised then
        // too.
        engine::Image* image = bar.Get();
        if (image == nullptr || image->fillAmount() >= 1.0f) {
            done = true;
            co_return;
        }
        // Kept as a float so that small frames still add up; only the text is rounded.
        percent += kPercentPerSec * engine::Time::unscaledDeltaTime();
        Show(image, text.Get(), percent);
    }
}

} // namespace FakeLoading

// Both flags are per process; a new test world counts as a new process.
void game_lifetime::ResetLoadingFlags() {
    LoadingPopup::loadingEffectDone = false;
    SplashMenu::loadingEffectDone = false;
}

void LoadingPopup::Start() {
    // Show covers only half the distance to 0, so a full bar would otherwise start at half.
    if (engine::Image* bar = progress.Get())
        bar->SetFillAmount(0.0f);
    StartCoroutine(FakeLoading::Run(progress, textProgress, loadingEffectDone));
}

void LoadingPopup::UpdatePercent(float percent) {
    FakeLoading::Show(progress.Get(), textProgress.Get(), percent);
}

void SplashMenu::Start() {
    if (engine::Image* bar = loadingFillImage.Get())
        bar->SetFillAmount(0.0f);
    StartCoroutine(FakeLoading::Run(loadingFillImage, {}, loadingEffectDone));
}
