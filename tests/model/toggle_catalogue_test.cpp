/*
 * Checks the fixed ToggleCatalogue table and its lookup by label. Entries are numbered from 1,
 * every label and key is distinct, and keys hold only lowercase ASCII letters and digits.
 * findByLabel matches a whole label byte for byte or returns nothing.
 */
#include "model/toggle_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kavrena {
namespace {

TEST(ToggleCatalogue, HoldsEighteenDistinctLabelsAndKeysInPositionOrder) {
    ASSERT_EQ(ToggleCatalogue::entryCount(), 18);
    std::set<std::string_view> labels;
    std::set<std::string_view> keys;
    for (int position = 1; position <= ToggleCatalogue::entryCount(); ++position) {
        const ToggleEntry& entry = ToggleCatalogue::entryAt(position);
        EXPECT_EQ(entry.position, position);
        labels.insert(entry.label);
        keys.insert(entry.key.word());
        for (char c : entry.key.word())
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << entry.key.word();
    }
    EXPECT_EQ(labels.size(), 18u);
    EXPECT_EQ(keys.size(), 18u);
    EXPECT_EQ(ToggleCatalogue::entryAt(10).key, kAlwaysVisibleKey);
    EXPECT_EQ(ToggleCatalogue::entryAt(10).label, "锁屏");
}

struct LabelCase {
    std::string text;
    const char* expectedKey; // nullptr: no entry
};

// Lets gtest show each case's text in quotes, so leading and trailing spaces stand out in its
// output.
void PrintTo(const LabelCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class FindByLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(FindByLabel, MatchesWholeLabelsExactly) {
    const auto entry = ToggleCatalogue::findByLabel(GetParam().text);
    if (GetParam().expectedKey == nullptr) {
        // The streamed key is evaluated only when the expectation fails, which is exactly when
        // entry holds a value.
        EXPECT_FALSE(entry.has_value()) << entry->key.word();
        return;
    }
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->key.word(), GetParam().expectedKey);
}

// Near misses: other letter case, added spaces, empty text, full-width letters, a trailing NUL
// kept by the length-taking string constructor, and a prefix of a real label.
INSTANTIATE_TEST_SUITE_P(Texts, FindByLabel,
                         ::testing::Values(LabelCase{"3G", "3g"}, LabelCase{"WIFI", "wifi"},
                                           LabelCase{"关机", "shutdown"},
                                           LabelCase{"锁屏", "sleep"}, LabelCase{"3g", nullptr},
                                           LabelCase{"wifi", nullptr}, LabelCase{"WIFI ", nullptr},
                                           LabelCase{" WIFI", nullptr}, LabelCase{"", nullptr},
                                           LabelCase{"ＷＩＦＩ", nullptr},
                                           LabelCase{std::string("WIFI\0", 5), nullptr},
                                           LabelCase{"关", nullptr}));

} // namespace
} // namespace kavrena
