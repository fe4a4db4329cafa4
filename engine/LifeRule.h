// LifeRule.h - outer-totalistic Life-like rules: birth and survival neighbour counts, read and written as B/S text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// A Life-like rule: bit n of Birth set means a dead cell with n live neighbours is born, bit n of
/// Survival set means a live cell with n live neighbours lives on (n = 0..8; higher bits mean
/// nothing). Birth bit 0 is never run: the step treats it as absent.
struct TLifeRule {
    uint16_t Birth;
    uint16_t Survival;
    bool operator==(const TLifeRule&) const = default;
};

/// B3/S23.
constexpr TLifeRule ConwayRule{1u << 3, (1u << 2) | (1u << 3)};

/// The neighbour counts a rule can name: bits 0..8.
constexpr uint16_t RuleCountsMask = 0x1FF;

enum class TRuleStatus { Ok, Malformed, BirthOnZero };

/// Reads "B36/S23" (letters in either case, the two halves in either order, the slash optional
/// between lettered halves) or the survival/birth form "23/36"; blanks anywhere are ignored, each
/// half may be empty and a count may repeat. A well-formed rule with birth on 0 is refused as
/// BirthOnZero. `rule` is written only when the result is Ok.
TRuleStatus ParseRule(std::string_view text, TLifeRule& rule);

/// "B36/S23": the counts of each half in ascending order; bits above 8 are left out.
std::string FormatRule(const TLifeRule& rule);

/// Whether the rule's counts 0..8 are exactly Conway's B3/S23.
bool IsConway(const TLifeRule& rule);
