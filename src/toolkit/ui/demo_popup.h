#pragma once

#include "toolkit/ui/base_ui.h"

// The smallest popup: it opens with its arguments and closes itself.
class DemoPopup : public Varnel::UIManager::BaseUI {
public:
    void Init(const Varnel::UIManager::UIArgs& args) override;
    void Close();
};
