#pragma once

#include "engine/core/log.h"

#include <optional>
#include <utility>
#include <vector>

namespace VarnelSDK::Runtime::Core::Utils {

// A ring over a fixed array: successive GetNextValue calls return elements
// 0, 1, ..., n-1, 0, 1, ... On an empty array both operations log the error
// "CircularArray is empty" and give none.
template <class T> class CircularArray {
public:
    explicit CircularArray(std::vector<T> data) : _data(std::move(data)) {}

    const std::vector<T>& Data() const { return _data; }
    bool IsValid() const { return !_data.empty(); }

    std::optional<int> NextIndex() const {
        if (_data.empty()) {
            engine::Debug::LogError("CircularArray is empty");
            return std::nullopt;
        }
        const int next = _index + 1;
        return (_index >= 0 && next < static_cast<int>(_data.size())) ? next : 0;
    }

    std::optional<T> GetNextValue() {
        const std::optional<int> next = NextIndex();
        if (!next) {
            return std::nullopt;
        }
        _index = *next;
        return _data[static_cast<std::size_t>(_index)];
    }

private:
    std::vector<T> _data;
    int _index = -1;
};

} // namespace VarnelSDK::Runtime::Core::Utils
