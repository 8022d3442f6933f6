#pragma once

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Varnel::FirebaseService {

class APIExtention {
public:
    // No value for missing or empty text; otherwise the text with every
    // carriage return removed (remote values may arrive with CRLF endings).
    static std::optional<std::string> CorrectString(const std::optional<std::string>& text) {
        if (!text || text->empty())
            return std::nullopt;
        std::string cleaned;
        cleaned.reserve(text->size());
        for (char c : *text)
            if (c != '\r')
                cleaned.push_back(c);
        return cleaned;
    }

    // Shuffles in place so that every element leaves its place: element i
    // swaps with one drawn from below i, never with itself.
    template <class T> static void Shuffle(std::vector<T>& list) {
        for (std::size_t i = list.size(); i-- > 1;) {
            std::uniform_int_distribution<std::size_t> below(0, i - 1);
            using std::swap;
            swap(list[i], list[below(Random())]);
        }
    }

private:
    static std::mt19937& Random() {
        thread_local std::mt19937 engine{std::random_device{}()};
        return engine;
    }
};

} // namespace Varnel::FirebaseService
