#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A Selectable whose click runs onClick. A click is a press and release on
// the button that did not turn into a drag of something else (a scroll view).
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // A click from code: runs onClick when the button is active and interactable.
    void Press();
};

} // namespace engine
