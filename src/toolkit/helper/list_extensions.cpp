/*
 * Holds the one generator, seeded once on first use, behind list picks.
 */
#include "toolkit/helper/list_extensions.h"

namespace Kitforge::ExtensionMethods {

std::mt19937& CollectionRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace Kitforge::ExtensionMethods
