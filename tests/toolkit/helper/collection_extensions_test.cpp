/*
 * Exercises the list and dictionary helpers on small standard containers, checking both what they
 * return and what reaches the log. Tests that provoke errors create a LogCapture first, so that
 * messages from the later calls can be compared or counted. A refused move must also leave the
 * list as it was, and a refused read gives an empty optional. The shuffle test seeds the generator
 * before drawing, which keeps its statistical bounds repeatable.
 */
#include "engine/core/log.h"

#include "toolkit/helper/dictionary_extensions.h"
#include "toolkit/helper/list_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace {

using engine::LogLevel;
using Kitforge::ExtensionMethods::CollectionRandom;
using Kitforge::ExtensionMethods::IListExtensions;

TEST(IListExtensions, MoveTakesOutThenInsertsIntoTheShortenedList) {
    struct Case {
        int oldIndex, newIndex;
        std::vector<char> expected;
    };
    // The new index counts in the list after the item is taken out. For 0 -> 1, removing 'a'
    // leaves b, c, and inserting at 1 gives b, a, c; inserting before the old slot 1 would have
    // changed nothing.
    const Case cases[] = {
        {0, 2, {'b', 'c', 'a'}},
        {2, 0, {'c', 'a', 'b'}},
        {1, 1, {'a', 'b', 'c'}},
        {0, 1, {'b', 'a', 'c'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldIndex << " -> " << c.newIndex);
        std::vector<char> list{'a', 'b', 'c'};
        EXPECT_TRUE(IListExtensions::Move(list, c.oldIndex, c.newIndex));
        EXPECT_EQ(list, c.expected);
    }
}

TEST(IListExtensions, MoveOutOfRangeLosesNothing) {
    engine::LogCapture log;
    // A new index of 3 is refused because only two items remain after the removal, so 2 is the
    // last place to insert. Each of the four pairs logs one error.
    for (auto [oldIndex, newIndex] : {std::pair{3, 0}, std::pair{-1, 0}, std::pair{0, 3}, std::pair{0, -1}}) {
        std::vector<char> list{'a', 'b', 'c'};
        EXPECT_FALSE(IListExtensions::Move(list, oldIndex, newIndex));
        EXPECT_EQ(list, (std::vector<char>{'a', 'b', 'c'}));
    }
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 4u);
}

TEST(IListExtensions, ShuffleKeepsTheItemsAndSwapsTwoHalfTheTime) {
    CollectionRandom().seed(20261226);
    std::vector<int> one{7};
    IListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    int swapped = 0;
    const int runs = 4000;
    for (int i = 0; i < runs; ++i) {
        std::vector<int> two{1, 2};
        IListExtensions::Shuffle(two);
        swapped += two[0] == 2;
    }
    // The tolerance is 200, so 1800 to 2200 swaps pass. A fair coin deviates by about 32 over 4000
    // runs, which leaves a wide margin while still catching a biased shuffle.
    EXPECT_NEAR(swapped, runs / 2, runs / 20);

    std::vector<int> many(50);
    std::iota(many.begin(), many.end(), 0);
    std::vector<int> shuffled = many;
    IListExtensions::Shuffle(shuffled);
    // Fifty items make an unchanged order practically impossible by chance. Sorting afterwards
    // shows that nothing was lost or duplicated.
    EXPECT_NE(shuffled, many);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, many);
}

TEST(IListExtensions, RandomPicksFromAnEmptyListLogAndGiveNone) {
    engine::LogCapture log;
    std::vector<int> empty;
    EXPECT_FALSE(IListExtensions::RandomItem(empty).has_value());
    EXPECT_FALSE(IListExtensions::RemoveRandom(empty).has_value());
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"Cannot select a random item from an empty list",
                                        "Cannot remove a random item from an empty list"}));

    std::vector<int> list{4, 5, 6};
    std::optional<int> removed = IListExtensions::RemoveRandom(list);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(list.size(), 2u);
    // The values are distinct, so a count of 0 proves that the returned item itself left the list.
    EXPECT_EQ(std::count(list.begin(), list.end(), *removed), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), *IListExtensions::RandomItem(list)), 1);
}

TEST(DictionaryExtensions, GetGivesTheStoredTypeOrLogsAndGivesNone) {
    engine::LogCapture log;
    DictionaryExtensions::Bag bag;
    DictionaryExtensions::Set(bag, "level", 4);
    DictionaryExtensions::Set(bag, "level", 5);
    DictionaryExtensions::Set(bag, "name", std::string("Home"));

    EXPECT_EQ(DictionaryExtensions::Get<int>(bag, "level"), 5);
    EXPECT_EQ(DictionaryExtensions::Get<std::string>(bag, "name"), "Home");
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_FALSE(DictionaryExtensions::Get<int>(bag, "missing").has_value());
    // The stored value is an int, and a read as float does not convert it: the type must match
    // exactly.
    EXPECT_FALSE(DictionaryExtensions::Get<float>(bag, "level").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "'missing'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "'level'"), 1);
}

} // namespace
