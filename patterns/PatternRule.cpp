// PatternRule.cpp - reads the rules pattern files name and tells Conway's rule from the others.
#include "PatternRule.h"

#include <cctype>

namespace {

/// How much of a text too long to be a rule a message quotes.
constexpr size_t QuotedStartLength = 40;

/// The text in lower case without blanks.
std::string Compact(std::string_view text)
{
    std::string compact;
    for (char c : text) {
        if (!std::isspace(uint8_t(c)))
            compact += char(std::tolower(uint8_t(c)));
    }
    return compact;
}

/// The neighbour counts a rule half lists, one bit each; false for anything but the digits 0..8.
bool DigitSet(std::string_view digits, uint16_t& set)
{
    set = 0;
    for (char c : digits) {
        if (c < '0' || c > '8')
            return false;
        set = uint16_t(set | 1u << (c - '0'));
    }
    return true;
}

/// "b3/s23", "s23/b3", "b3s23" or one tagged half; each tag at most once.
bool ReadTaggedHalves(std::string_view rule, TRuleCounts& counts)
{
    TRuleCounts found;
    bool sawBirth = false, sawSurvival = false;
    while (!rule.empty()) {
        const bool birth = rule[0] == 'b';
        bool& saw = birth ? sawBirth : sawSurvival;
        if ((!birth && rule[0] != 's') || saw)
            return false;
        saw = true;
        rule.remove_prefix(1);
        size_t end = 0;
        while (end < rule.size() && std::isdigit(uint8_t(rule[end])))
            ++end;
        if (!DigitSet(rule.substr(0, end), birth ? found.Birth : found.Survival))
            return false;
        rule.remove_prefix(end);
        if (rule.starts_with('/')) {
            rule.remove_prefix(1);
            if (rule.empty())
                return false;
        }
    }
    counts = found;
    return true;
}

}  // namespace

bool ReadRuleCounts(std::string_view text, TRuleCounts& counts)
{
    if (text.size() > RuleTextMax)
        return false;
    const std::string rule = Compact(text);
    if (rule.starts_with('b') || rule.starts_with('s'))
        return ReadTaggedHalves(rule, counts);
    // Untagged halves give survival first, as the older programs wrote them.
    const size_t slash = rule.find('/');
    if (slash == std::string::npos)
        return false;
    TRuleCounts found;
    if (!DigitSet(std::string_view(rule).substr(0, slash), found.Survival) ||
        !DigitSet(std::string_view(rule).substr(slash + 1), found.Birth))
        return false;
    counts = found;
    return true;
}

bool RunnableRule(std::string_view text, TLifeRule& rule)
{
    TRuleCounts counts;
    // Birth on no neighbours would light every dead cell far from the pattern at once.
    if (!ReadRuleCounts(text, counts) || (counts.Birth & 1u) != 0)
        return false;
    rule = TLifeRule{counts.Birth, counts.Survival};
    return true;
}

bool IsConwayRule(std::string_view rule)
{
    if (rule.size() <= RuleTextMax && Compact(rule).empty())
        return true;
    TRuleCounts counts;
    return ReadRuleCounts(rule, counts) && counts.Birth == ConwayCounts.Birth &&
           counts.Survival == ConwayCounts.Survival;
}

std::string QuotedRule(std::string_view rule)
{
    if (rule.size() <= RuleTextMax)
        return std::string(rule);
    return std::string(rule.substr(0, QuotedStartLength)) + "...";
}
