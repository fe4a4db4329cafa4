// RuleTest.cpp - reading and writing Life-like rules: the accepted forms, malformed text and birth on 0.
#include "LifeRule.h"

#include <gtest/gtest.h>

namespace {

// Count n becomes bit n, so Rule({3, 6}, {2, 3}) has Birth 0x48 and Survival 0xC. The bits are
// only ORed in, so the order of the counts and any repeats make no difference.
constexpr TLifeRule Rule(std::initializer_list<int> birth, std::initializer_list<int> survival)
{
    TLifeRule rule{0, 0};
    for (const int count : birth)
        rule.Birth = uint16_t(rule.Birth | (1u << count));
    for (const int count : survival)
        rule.Survival = uint16_t(rule.Survival | (1u << count));
    return rule;
}

// A rule no test text reads as, to show what ParseRule leaves alone.
constexpr TLifeRule Untouched = Rule({1, 7}, {0, 8});

}

// The two notations put their halves in opposite orders. "23/36" without letters is survival first
// and then birth, the same rule as "B36/S23", while with letters the halves may come either way
// round.
TEST(LifeRule, ParseRuleReadsBothNotations)
{
    const struct {
        const char* Text;
        TLifeRule Expected;
    } Cases[] = {
        {"B3/S23", ConwayRule},
        {"b3/s23", ConwayRule},
        {"  B3 / S23 ", ConwayRule},
        {"B3S23", ConwayRule},
        {"S23/B3", ConwayRule},
        {"23/3", ConwayRule},
        {"B36/S23", Rule({3, 6}, {2, 3})},
        {"23/36", Rule({3, 6}, {2, 3})},
        {"B2/S", Rule({2}, {})},
        {"/2", Rule({2}, {})},
        {"B3678/S34678", Rule({3, 6, 7, 8}, {3, 4, 6, 7, 8})},
        {"B3/S012345678", Rule({3}, {0, 1, 2, 3, 4, 5, 6, 7, 8})},
        {"B/S", Rule({}, {})},
        {"B63/S32", Rule({3, 6}, {2, 3})},
        {"B33/S23", ConwayRule},
        {"\tB8/S0\n", Rule({8}, {0})},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Text);
        // No case expects Untouched, so a ParseRule that returned Ok without storing a rule would
        // fail the comparison below.
        TLifeRule rule = Untouched;
        EXPECT_EQ(ParseRule(test.Text, rule), TRuleStatus::Ok);
        EXPECT_EQ(rule, test.Expected);
    }
}

TEST(LifeRule, ParseRuleRefusesMalformedTextAndBirthOnZero)
{
    // A 0 is refused only among the birth counts, wherever that half stands: second in "23/03",
    // behind its letter in "S8/B01". A survival 0 is accepted by the test above. Letters must mark
    // both halves or neither, so "B3/23" is malformed.
    const struct {
        const char* Text;
        TRuleStatus Expected;
    } Cases[] = {
        {"", TRuleStatus::Malformed},
        {"   ", TRuleStatus::Malformed},
        {"B3", TRuleStatus::Malformed},
        {"23", TRuleStatus::Malformed},
        {"B3/S29", TRuleStatus::Malformed},
        {"B9/S23", TRuleStatus::Malformed},
        {"B3/B23", TRuleStatus::Malformed},
        {"B3/23", TRuleStatus::Malformed},
        {"B3//S23", TRuleStatus::Malformed},
        {"B3/S23/", TRuleStatus::Malformed},
        {"23/3/2", TRuleStatus::Malformed},
        {"B2a/S12", TRuleStatus::Malformed},
        {"B3/S23:T100,100", TRuleStatus::Malformed},
        {"Life", TRuleStatus::Malformed},
        {"-3/23", TRuleStatus::Malformed},
        {"B03/S23", TRuleStatus::BirthOnZero},
        {"b0/s", TRuleStatus::BirthOnZero},
        {"23/03", TRuleStatus::BirthOnZero},
        {"S8/B01", TRuleStatus::BirthOnZero},
    };
    for (const auto& test : Cases) {
        SCOPED_TRACE(test.Text);
        TLifeRule rule = Untouched;
        EXPECT_EQ(ParseRule(test.Text, rule), test.Expected);
        // Both kinds of refusal must leave the caller's rule as it was, so a caller can pass the
        // rule in use and keep it on failure.
        EXPECT_EQ(rule, Untouched);
    }
}

TEST(LifeRule, FormatRuleWritesBirthThenSurvivalInOrder)
{
    EXPECT_EQ(FormatRule(ConwayRule), "B3/S23");
    EXPECT_EQ(FormatRule(Rule({6, 3}, {3, 2})), "B36/S23");
    EXPECT_EQ(FormatRule(Rule({2}, {})), "B2/S");
    // An empty half keeps its letter and the slash; "B/S08" would otherwise lose the mark of which
    // half is missing.
    EXPECT_EQ(FormatRule(Rule({}, {0, 8})), "B/S08");
    // 0x200 is bit 9 and 0x8000 is bit 15. No cell has that many neighbours, so the text leaves
    // them out and only bits 0 to 8 are written.
    EXPECT_EQ(FormatRule({uint16_t(0x8 | 0x200), uint16_t(0xC | 0x8000)}), "B3/S23");
    // Whatever FormatRule writes, ParseRule reads back.
    for (const TLifeRule rule : {ConwayRule, Rule({3, 6, 7, 8}, {3, 4, 6, 7, 8}), Rule({1, 2, 3, 4, 5, 6, 7, 8}, {})}) {
        TLifeRule read = Untouched;
        EXPECT_EQ(ParseRule(FormatRule(rule), read), TRuleStatus::Ok) << FormatRule(rule);
        EXPECT_EQ(read, rule);
    }
}

TEST(LifeRule, IsConwayLooksAtCountsZeroToEightOnly)
{
    EXPECT_TRUE(IsConway(ConwayRule));
    // 0x400 is bit 10, outside the nine counts, so it must not spoil the match.
    EXPECT_TRUE(IsConway({uint16_t(0x8 | 0x400), 0xC}));
    EXPECT_FALSE(IsConway(Rule({3, 6}, {2, 3})));
    // Bit 0 of Birth and, in the next check, bit 8 of Survival are the two ends of the range that
    // does count.
    EXPECT_FALSE(IsConway(Rule({0, 3}, {2, 3})));
    EXPECT_FALSE(IsConway(Rule({3}, {2, 3, 8})));
}
