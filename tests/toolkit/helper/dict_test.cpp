/*
 * Checks a keyed container that reports misuse through the engine log, and its conversion to and
 * from JSON. The container keeps a map for lookups and a public list of key and value entries for
 * serialisation, which OnBeforeSerialize refills from the map. Adding a present key is refused,
 * while SetElementAtKey overwrites it.
 */
#include "engine/core/log.h"

#include "toolkit/helper/dict.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::LogLevel;
using Varnel::Helper::Dict;

TEST(Dict, AddOfAPresentKeyKeepsTheFirstValueAndNamesTheKey) {
    engine::LogCapture log;
    Dict<int, std::string> d;
    EXPECT_TRUE(d.Add(3, "a"));
    EXPECT_FALSE(d.Add(3, "b"));
    // The braces form a pair, so this goes through the overload that takes key and value together;
    // it must refuse and log just like the other one.
    EXPECT_FALSE(d.Add({3, "c"}));
    EXPECT_EQ(d[3], "a");
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"The dictionary already contains the key 3",
                                        "The dictionary already contains the key 3"}));
}

TEST(Dict, PairOperationsMatchByKeyOrByKeyAndValue) {
    Dict<int, std::string> d;
    d.Add(1, "a");
    d.SetElementAtKey(2, "b");
    d.SetElementAtKey(2, "B");
    EXPECT_TRUE(d.Contains({1, "a"}));
    EXPECT_FALSE(d.Contains({1, "x"}));
    EXPECT_TRUE(d.Contains(std::string("B")));
    EXPECT_FALSE(d.Contains(std::string("b")));

    // Removing a pair looks at the key alone, whereas Contains with a pair also compares the
    // value.
    EXPECT_TRUE(d.Remove({1, "not the stored value"}));
    EXPECT_FALSE(d.ContainsKey(1));
    EXPECT_EQ(d.Keys(), std::vector<int>{2});
}

TEST(Dict, ReadOfAMissingKeyLogsAndGivesTheDefault) {
    engine::LogCapture log;
    Dict<int, int> d;
    int out = 5;
    EXPECT_FALSE(d.TryGetValue(4, out));
    EXPECT_EQ(out, 5);
    EXPECT_EQ(d.Find(4), nullptr);
    EXPECT_TRUE(log.Entries().empty());

    // Unlike std::map, reading a missing key through the brackets inserts nothing, so the count
    // stays 0. TryGetValue and Find are the silent ways to probe.
    EXPECT_EQ(d[4], 0);
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "'4'"), 1);
    EXPECT_FALSE(d.GetRandomElement().has_value());
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 2u);
}

TEST(Dict, CopyToFillsFromTheIndexOrRefusesWithoutRoom) {
    engine::LogCapture log;
    Dict<int, int> d;
    d.Add(1, 10);
    d.Add(2, 20);
    std::vector<std::pair<int, int>> array(3, {0, 0});
    EXPECT_TRUE(d.CopyTo(array, 1));
    EXPECT_EQ(array, (std::vector<std::pair<int, int>>{{0, 0}, {1, 10}, {2, 20}}));
    // From index 2 only one slot is left for two pairs, and -1 lies before the start. Each refusal
    // logs one error.
    EXPECT_FALSE(d.CopyTo(array, 2));
    EXPECT_FALSE(d.CopyTo(array, -1));
    EXPECT_EQ(array[1], (std::pair<int, int>{1, 10}));
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 2u);
}

TEST(Dict, SerialisedListFollowsTheMapAfterRemovals) {
    Dict<int, std::string> d;
    d.Add(1, "a");
    d.Add(2, "b");
    d.Add(3, "c");
    d.OnBeforeSerialize();
    ASSERT_EQ(d.list.size(), 3u);
    d.Remove(1);
    d.Remove(3);
    // The second call must rebuild the list, not append to it: appending would leave four entries
    // instead of one.
    d.OnBeforeSerialize();
    ASSERT_EQ(d.list.size(), 1u);
    EXPECT_EQ(d.list[0].key, 2);
    EXPECT_EQ(d.list[0].value, "b");
}

TEST(Dict, ReadingAListWithARepeatedKeyKeepsTheFirstPair) {
    engine::LogCapture log;
    // The repeated key 1 is dropped silently, unlike with Add, and the entry without a value gets
    // an empty string.
    auto d = nlohmann::json::parse(R"({"list":[{"key":1,"value":"a"},{"key":1,"value":"b"},{"key":2}]})")
                 .get<Dict<int, std::string>>();
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d[1], "a");
    EXPECT_EQ(d[2], "");
    EXPECT_TRUE(log.Entries().empty());

    nlohmann::json written = d;
    EXPECT_EQ(written.dump(), R"({"list":[{"key":1,"value":"a"},{"key":2,"value":""}]})");
}

TEST(Dict, MalformedJsonIsRefused) {
    // In turn: the root is not an object, the list is not an array, an entry is not an object, and
    // a key is not a number.
    for (const char* text : {R"([])", R"({"list":3})", R"({"list":[5]})", R"({"list":[{"key":"x"}]})"}) {
        SCOPED_TRACE(text);
        EXPECT_ANY_THROW((nlohmann::json::parse(text).get<Dict<int, std::string>>()));
    }
}

TEST(Dict, StoredValuesStayInPlaceWhileOthersAreAdded) {
    Dict<int, std::string> d;
    d.Add(5, "five");
    // Callers may hold on to a pointer from Find while other keys are added. Storage that moves
    // its elements when it grows would break this.
    std::string* five = d.Find(5);
    for (int i = 0; i < 100; ++i) {
        d.SetElementAtKey(100 + i, "x");
    }
    EXPECT_EQ(five, d.Find(5));
    EXPECT_EQ(*five, "five");
}

} // namespace
