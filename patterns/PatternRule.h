// PatternRule.h - the rules pattern files name, read in one place for every format.
#pragma once

#include "LifeRule.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// No real rule is spelt longer; a longer text names no rule.
constexpr size_t RuleTextMax = 256;

/// A rule of the kind Life pattern files name: bit n of Birth is set when a dead cell with n live
/// neighbours comes alive, bit n of Survival when a live cell with n live neighbours stays alive.
struct TRuleCounts {
    uint16_t Birth = 0;
    uint16_t Survival = 0;
};

/// Conway's Life, B3/S23.
constexpr TRuleCounts ConwayCounts{uint16_t(1u << 3), uint16_t((1u << 2) | (1u << 3))};

/// Reads a rule as pattern files spell it, case and blanks aside: halves tagged B (birth) and S
/// (survival) in either order, with or without a slash ("B3/S23", "S23/B3", "B3S23"), a tagged half
/// alone ("B234": nothing survives), or the older untagged survival/birth ("23/3"). False for any
/// other text, and for one longer than RuleTextMax.
bool ReadRuleCounts(std::string_view text, TRuleCounts& counts);

/// Whether the grid can run the rule a file names: a rule ReadRuleCounts reads, without birth on
/// 0 neighbours. Only then is `rule` set.
bool RunnableRule(std::string_view text, TLifeRule& rule);

/// True when `rule` names Conway's Life in a spelling ReadRuleCounts reads; an empty rule, which
/// names none, is Conway's too.
bool IsConwayRule(std::string_view rule);

/// The rule as a one-line message quotes it: whole up to RuleTextMax characters; a longer text,
/// which names no rule, cut to its first few characters and "...".
std::string QuotedRule(std::string_view rule);
