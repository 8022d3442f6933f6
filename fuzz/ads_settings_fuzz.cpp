/*
 * Feeds each input, written to a scratch file, to the ad simulation's settings reader.
 */
#include "services/ads/ad_simulation.h"

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    services::AdSimulation::ConfigureFromFile(fuzz::AsFile(fuzz::Text(data, size), "ads.json"), &error);
    return 0;
}
