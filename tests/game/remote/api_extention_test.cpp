/*
 * Checks two helpers: one cleans text before parsing, the other shuffles a list so that no element
 * keeps its place.
 */
#include "game/remote/api_extention.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using Varnel::FirebaseService::APIExtention;

TEST(APIExtention, CorrectStringDropsCarriageReturnsAndGivesNoValueForEmptyText) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> expected;
    };
    // Emptiness is judged before the carriage returns go: "" gives no value, but "\r" gives an
    // empty text.
    for (const Case& c : {Case{std::nullopt, std::nullopt}, Case{"", std::nullopt}, Case{"\r", ""},
                          Case{"{\r\n\"a\": 1\r\n}", "{\n\"a\": 1\n}"}, Case{"plain", "plain"}}) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        EXPECT_EQ(APIExtention::CorrectString(c.text), c.expected);
    }
}

TEST(APIExtention, ShuffleMovesEveryElementAndKeepsThemAll) {
    // The order is random, so one run could pass by luck; 200 runs make an element left in place
    // very likely to show.
    for (int run = 0; run < 200; ++run) {
        std::vector<int> list(7);
        std::iota(list.begin(), list.end(), 0);
        APIExtention::Shuffle(list);
        for (int i = 0; i < 7; ++i)
            EXPECT_NE(list[i], i) << "element " << i << " stayed in place";
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    }
    // With two elements the swap is the one order that moves both, so the result is fixed. Lists
    // of one or none must come back unchanged.
    std::vector<std::string> two = {"a", "b"};
    APIExtention::Shuffle(two);
    EXPECT_EQ(two, (std::vector<std::string>{"b", "a"}));
    std::vector<int> one = {5};
    std::vector<int> none;
    APIExtention::Shuffle(one);
    APIExtention::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{5});
    EXPECT_TRUE(none.empty());
}

} // namespace
