#pragma once

#include <string>
#include <typeindex>
#include <utility>
#include <vector>

// Marks a text field whose value the editor picks from a list: the options
// given, or the names of the types given.
struct SelectableString {
    std::vector<std::string> options;
    std::vector<std::type_index> optionTypes;

    explicit SelectableString(std::vector<std::string> options) : options(std::move(options)) {}
    explicit SelectableString(std::vector<std::type_index> optionTypes)
        : optionTypes(std::move(optionTypes)) {}
    SelectableString(std::vector<std::type_index> optionTypes, std::vector<std::string> options)
        : options(std::move(options)), optionTypes(std::move(optionTypes)) {}
};
