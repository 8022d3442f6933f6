/*
 * Wraps a builder callable so that a failed build of an object tree reaches the caller as nullptr
 * and a log line rather than as an exception.
 */
#include "engine/objects/template.h"

#include "engine/core/log.h"
#include "engine/objects/game_object.h"

#include <exception>

namespace engine {

namespace {
int nextTemplateId = 1;
}

// Only this constructor draws from the counter, so a copied Template would share its source's id.
Template::Template(std::string name, Builder builder)
    : templateName(std::move(name)), builder(std::move(builder)), id(nextTemplateId++) {}

std::unique_ptr<GameObject> Template::Build() const {
    // Calling an empty std::function would throw bad_function_call, which says nothing useful
    // about the template.
    if (!builder) {
        Debug::LogError("Template: '" + templateName + "' has no builder; nothing created");
        return nullptr;
    }
    std::unique_ptr<GameObject> root;
    try {
        root = builder();
    } catch (const std::exception& e) {
        Debug::LogError("Template: builder of '" + templateName + "' threw '" + e.what() +
                        "'; nothing created");
        return nullptr;
    } catch (...) {
        Debug::LogError("Template: builder of '" + templateName + "' threw; nothing created");
        return nullptr;
    }
    if (!root)
        Debug::LogError("Template: builder of '" + templateName + "' returned no object; nothing created");
    return root;
}

} // namespace engine
