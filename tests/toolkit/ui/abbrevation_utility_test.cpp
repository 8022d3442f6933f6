/*
 * Pins down how AbbrevationUtility turns numbers and durations into short display text and how it
 * rounds floats, using tables of edge values.
 */
#include "toolkit/ui/abbrevation_utility.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(AbbrevationUtility, ShowsWholePartOneTruncatedDecimalAndUnit) {
    struct Case {
        int value;
        const char* expected;
    };
    // The decimal is cut off, not rounded, so 999999 stays "999.9K" instead of becoming 1000.0K.
    // Negative values are cut toward zero as well. INT_MIN matters because its positive
    // counterpart does not fit in an int.
    for (const Case& c :
         {Case{0, "0"}, Case{999, "999"}, Case{1000, "1.0K"}, Case{1500, "1.5K"}, Case{1999, "1.9K"},
          Case{999999, "999.9K"}, Case{2999999, "2.9M"}, Case{1000000000, "1.0B"}, Case{INT_MAX, "2.1B"},
          Case{-999, "-999"}, Case{-1500, "-1.5K"}, Case{INT_MIN, "-2.1B"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.value), c.expected);
    }
}

TEST(AbbrevationUtility, TimeTextsSwitchToHoursFromOneHour) {
    struct Case {
        float seconds;
        const char* hms;
        const char* automatic;
    };
    // Fractions of a second are dropped, so 3599.5 still counts as below one hour. Hours are not
    // wrapped at a day or at two digits: 360000 s gives 100.
    for (const Case& c : {Case{0.0f, "00:00:00", "00:00"}, Case{125.9f, "00:02:05", "02:05"},
                          Case{3599.5f, "00:59:59", "59:59"}, Case{3600.0f, "01:00:00", "01:00:00"},
                          Case{3725.0f, "01:02:05", "01:02:05"}, Case{360000.0f, "100:00:00", "100:00:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(AbbrevationUtility::AbbrevationTimeHMS(c.seconds), c.hms);
        EXPECT_EQ(AbbrevationUtility::AbbrevationTimeAuto(c.seconds), c.automatic);
    }
}

TEST(AbbrevationUtility, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int decimals;
        float expected;
    };
    // 0.125 at two decimals becomes 12.5, whose even neighbour is 12, giving 0.12. The halves used
    // here are exact in binary, so they are true ties. A negative number of decimals acts like 0:
    // 7.6 becomes 8.
    for (const Case& c : {Case{1.26f, 1, 1.3f}, Case{0.125f, 2, 0.12f}, Case{2.5f, 0, 2.0f},
                          Case{3.5f, 0, 4.0f}, Case{7.6f, -2, 8.0f}, Case{-1.25f, 1, -1.2f}}) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(AbbrevationUtility::RoundToFloatDecimal(c.value, c.decimals), c.expected);
    }
}

} // namespace
