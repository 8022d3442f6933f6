#pragma once

#include <string>

// Number and time texts for counters and countdowns.
class AbbrevationUtility {
public:
    // Numbers from 1000 on as the whole part, one truncated decimal and K, M
    // or B (1999 -> "1.9K"); smaller ones as they are; a negative number as
    // "-" and the text of its size. Computed in 64 bits, so the 32-bit minimum
    // has a size too.
    static std::string AbbreviateNumber(int number);
    // Seconds as "hh:mm:ss", each part at least two digits.
    static std::string AbbrevationTimeHMS(float time);
    // From one hour on the "hh:mm:ss" form, below it "mm:ss".
    static std::string AbbrevationTimeAuto(float time);
    // value rounded to decimalValue decimals (a negative count rounds to a
    // whole number), halves to the even neighbour.
    static float RoundToFloatDecimal(float value, int decimalValue);
};
