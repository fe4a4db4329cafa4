// PatternRule.cpp - tells Conway's rule apart from the other rules pattern files may name.
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "PatternFormats.h"

namespace {

/// The neighbour counts a rule half lists, one bit each; false for anything but the digits 0..8.
bool DigitSet(std::string_view digits, unsigned& set)
{
    set = 0;
    for (char c : digits) {
        if (c < '0' || c > '8')
            return false;
        set |= 1u << (c - '0');
    }
    return true;
}

constexpr unsigned ConwayBirth = 1u << 3;
constexpr unsigned ConwaySurvival = (1u << 2) | (1u << 3);

}  // namespace

bool IsConwayRule(std::string_view rule)
{
    std::string text;
    for (char c : rule) {
        if (!std::isspace(uint8_t(c)))
            text += char(std::tolower(uint8_t(c)));
    }
    if (text.empty())
        return true;
    const size_t slash = text.find('/');
    if (slash == std::string::npos)
        return false;
    // Tagged halves (B3/S23, S23/B3) may come in either order; untagged ones (23/3) give
    // survival first.
    std::string_view survival = std::string_view(text).substr(0, slash);
    std::string_view birth = std::string_view(text).substr(slash + 1);
    if (survival.starts_with('b') || survival.starts_with('s')) {
        if (survival.starts_with('b'))
            std::swap(survival, birth);
        if (!survival.starts_with('s') || !birth.starts_with('b'))
            return false;
        survival.remove_prefix(1);
        birth.remove_prefix(1);
    }
    unsigned survivalSet, birthSet;
    return DigitSet(survival, survivalSet) && DigitSet(birth, birthSet) &&
           survivalSet == ConwaySurvival && birthSet == ConwayBirth;
}
