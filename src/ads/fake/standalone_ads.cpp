/*
 * Start steps of small ad components: one hides its own object, and the native-ad ones copy their
 * ids from the settings that API provides.
 */
#include "ads/fake/standalone_ads.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"

#include "ads/api/api.h"

void AdsIngame::Start() {
    gameObject()->SetActive(false);
}

void NativeAdsAdmobManager::Start() {
    nativeLoaded = false;
    API* api = API::Find();
    varnelSettings = api != nullptr ? api->GetVarnelSettings() : nullptr;
    if (!varnelSettings) {
        engine::Debug::LogError("Varnel Settings is NULL");
        return;
    }
    admobNativeID = varnelSettings->admobNativeID;
    // An empty list is logged, and the component simply stays without ids.
    if (admobNativeID.empty()) {
        engine::Debug::LogError("AdmobNativeId is EMPTY");
    }
}

void NativeAdsAdmod::Start() {
    // The ids come from the settings asset (none are built in).
    if (API* api = API::Find()) {
        varnelSettings = api->GetVarnelSettings();
    }
    // Without settings the id list stays as it was, and nothing is logged.
    if (varnelSettings) {
        admobNativeID = varnelSettings->admobNativeID;
    }
}
