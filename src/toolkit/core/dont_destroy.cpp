#include "toolkit/core/dont_destroy.h"

void DontDestroy::RegisterInstance() {
    SingletonComponent<DontDestroy>::RegisterInstance();
    // A duplicate is marked as well; it is already on its way out at the end of the frame.
    engine::Object::DontDestroyOnLoad(gameObject());
}
