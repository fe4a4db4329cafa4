// LifeRule.cpp - reading and writing Life-like rules in B/S and S/B notation.
#include "LifeRule.h"

#include <cctype>
#include <optional>

namespace {

// The digits 0..8 at the front of text as count bits, stopping at the first other character.
uint16_t TakeCounts(std::string_view& text, bool& bad)
{
    uint16_t counts = 0;
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
        const int count = text.front() - '0';
        if (count > 8)
            bad = true;
        else
            counts = uint16_t(counts | (1u << count));
        text.remove_prefix(1);
    }
    return counts;
}

bool TakeChar(std::string_view& text, char wanted)
{
    if (text.empty() || std::tolower(static_cast<unsigned char>(text.front())) != wanted)
        return false;
    text.remove_prefix(1);
    return true;
}

// "B3/S23" or "S23/B3", the slash optional: each half is its letter and its digits.
std::optional<TLifeRule> ReadLettered(std::string_view text)
{
    const char first = char(std::tolower(static_cast<unsigned char>(text.front())));
    const char second = first == 'b' ? 's' : 'b';
    bool bad = false;
    TakeChar(text, first);
    const uint16_t firstCounts = TakeCounts(text, bad);
    TakeChar(text, '/');
    if (!TakeChar(text, second))
        return std::nullopt;
    const uint16_t secondCounts = TakeCounts(text, bad);
    if (bad || !text.empty())
        return std::nullopt;
    if (first == 'b')
        return TLifeRule{firstCounts, secondCounts};
    return TLifeRule{secondCounts, firstCounts};
}

// "23/3": survival first, then birth, both halves plain digits.
std::optional<TLifeRule> ReadSurvivalBirth(std::string_view text)
{
    bool bad = false;
    const uint16_t survival = TakeCounts(text, bad);
    if (!TakeChar(text, '/'))
        return std::nullopt;
    const uint16_t birth = TakeCounts(text, bad);
    if (bad || !text.empty())
        return std::nullopt;
    return TLifeRule{birth, survival};
}

void AppendCounts(std::string& text, uint16_t counts)
{
    for (int count = 0; count <= 8; ++count) {
        if (counts & (1u << count))
            text += char('0' + count);
    }
}

}

TRuleStatus ParseRule(std::string_view text, TLifeRule& rule)
{
    std::string compact;
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            compact += c;
    }
    if (compact.empty())
        return TRuleStatus::Malformed;
    const char lead = char(std::tolower(static_cast<unsigned char>(compact.front())));
    const std::optional<TLifeRule> read =
        lead == 'b' || lead == 's' ? ReadLettered(compact) : ReadSurvivalBirth(compact);
    if (!read)
        return TRuleStatus::Malformed;
    // Birth on no neighbours would light every dead cell far from the pattern at once.
    if (read->Birth & 1u)
        return TRuleStatus::BirthOnZero;
    rule = *read;
    return TRuleStatus::Ok;
}

std::string FormatRule(const TLifeRule& rule)
{
    std::string text = "B";
    AppendCounts(text, rule.Birth);
    text += "/S";
    AppendCounts(text, rule.Survival);
    return text;
}

bool IsConway(const TLifeRule& rule)
{
    return (rule.Birth & RuleCountsMask) == ConwayRule.Birth && (rule.Survival & RuleCountsMask) == ConwayRule.Survival;
}
