#pragma once

// The rendering layers and sorting layers of the scenes, by name.
class LayerName {
public:
    static constexpr const char* Default = "Default";
    static constexpr const char* UI = "UI";
    static constexpr const char* Character = "Character";
    static constexpr const char* Ground = "Ground";
    static constexpr const char* Obstacle = "Obstacle";
    static constexpr const char* Attack = "Attack";
};

// The object tags of the scenes.
class TagName {
public:
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Player = "Player";
    static constexpr const char* Obstacle = "Obstacle";
};
