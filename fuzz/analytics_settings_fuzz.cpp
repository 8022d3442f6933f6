/*
 * Runs each input through two readers, as the analytics service's settings file and as the
 * tracking settings asset.
 */
#include "engine/core/platform.h"
#include "engine/resources/resources.h"
#include "services/analytics/analytics_service.h"

#include "sdk/analytics/ulv_tracking_settings.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    services::AnalyticsService::ConfigureFromFile(fuzz::AsFile(text, "analytics.json"));
    // The tracking settings asset is read from the content folder.
    std::filesystem::create_directories(fuzz::ScratchFolder() + "/content/Resources");
    fuzz::AsFile(text, std::string("content/Resources/") +
                           VarnelSDK::Runtime::Analytics::UlvTrackingSettings::kResourceName + ".json");
    engine::Application::SetContentPath(fuzz::ScratchFolder() + "/content");
    // Comes before the load so that an asset kept from an earlier input does not stand in for the
    // file just written.
    engine::Resources::UnloadUnusedAssets();
    VarnelSDK::Runtime::Analytics::UlvTrackingSettings::Load();
    return 0;
}
