#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// A recipe for an object tree ("prefab"): a builder written in code that
// returns a detached tree (GameObject::CreateDetached plus children and
// components). Object::Instantiate places a fresh build and runs its creation
// steps. Share as std::shared_ptr<const Template>; it is immutable.
// Inside a builder, give every Create a parent under the root: a parentless
// Create goes straight into the active scene and is live at once.
class Template {
public:
    using Builder = std::function<std::unique_ptr<GameObject>()>;

    Template(std::string name, Builder builder);

    const std::string& name() const { return templateName; }
    // Unique per template for the run (pools key on it).
    int GetInstanceID() const { return id; }
    // A new detached tree, or nullptr (logged) when the builder fails or throws.
    std::unique_ptr<GameObject> Build() const;

private:
    std::string templateName;
    Builder builder;
    int id;
};

} // namespace engine
