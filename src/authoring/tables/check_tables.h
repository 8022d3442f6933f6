#pragma once

#include <iosfwd>
#include <string>

// Validates the content tables under <contentDir>/Resources/: every table and
// settings file parses and has its rows, every id the game looks up exists,
// ids are unique, enumeration members are spelled as the game spells them,
// and every sprite, material and clip a row names exists. Writes one line per
// problem (naming the file and the row) and a summary to report; true when
// there is no problem.
bool CheckTables(const std::string& contentDir, std::ostream& report);
