// Random row lists at the model's door: whatever the texts and ticks, the document is well
// formed, has the length its entries call for, and holds exactly the recognised rows in order.
#include "model/generate_command.h"

#include "model/in_memory_toggle_list.h"
#include "support/default_rows.h"
#include "support/plist_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace kavrena::testing {
namespace {

// Produces row texts and ticks from a seeded generator, so a given seed always yields the same
// sequence of lists.
class RandomRows {
public:
    explicit RandomRows(unsigned seed)
        : random_(seed) {}

    std::string text() {
        // Every case picks a catalogue label first. Cases 0 to 3, four in ten, return the label
        // exactly; the other cases alter it or replace it.
        std::string label(ToggleCatalogue::entryAt(pick(1, kRowCount)).label);
        switch (pick(0, 9)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return label;
        case 4:
            return label + " ";
        case 5:
            return " " + label;
        case 6:
            return label.substr(0, label.size() - 1); // a cut character: invalid UTF-8
        case 7:
            // A key word rather than a label; it counts as recognised only if it is also a label.
            return std::string(ToggleCatalogue::entryAt(pick(1, kRowCount)).key.word());
        case 8:
            return bytes(pick(0, 40));
        default:
            // Case 9: one time in 31 a 100 000-byte random string, otherwise the empty text.
            return pick(0, 30) == 0 ? bytes(100'000) : std::string();
        }
    }
    bool tick() { return pick(0, 1) == 1; }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

private:
    std::string bytes(int count) {
        std::string result;
        for (int i = 0; i < count; ++i)
            result.push_back(static_cast<char>(pick(0, 255)));
        return result;
    }
    std::mt19937 random_;
};

TEST(GenerateProperty, TenThousandRandomListsGiveWellFormedDocumentsOfTheRecognisedRows) {
    // When labels repeat, emplace keeps the first key.
    std::map<std::string, std::string> keyOfLabel;
    for (int position = 1; position <= kRowCount; ++position) {
        const ToggleEntry& entry = ToggleCatalogue::entryAt(position);
        keyOfLabel.emplace(entry.label, entry.key.word());
    }
    RandomRows random(20261211);
    for (int list = 0; list < 10'000; ++list) {
        InMemoryToggleList rows;
        std::vector<ParsedPanel> expected;
        std::size_t expectedLength = 192;
        // Between 0 and 40 rows, so the empty list is covered too.
        const int count = random.pick(0, 40);
        for (int row = 0; row < count; ++row) {
            rows.appendRow();
            const std::string text = random.text();
            const bool ticked = random.tick();
            rows.setText(row, kLabelColumn, text);
            rows.setTicked(row, ticked);
            // The expectation is built by exact lookup in the label map, independently of the
            // command's own matching.
            const auto known = keyOfLabel.find(text);
            if (known == keyOfLabel.end())
                continue;
            // The key "sleep" is expected to be written visible even when its row is unticked.
            expected.push_back(expectedPanel(known->second, ticked || known->second == "sleep"));
            // Each recognised row adds 201 bytes plus 3 per key byte on top of the 192-byte empty
            // document. For example, "wifi" adds 213.
            expectedLength += 201 + 3 * known->second.size();
        }
        const std::string document = GenerateCommand::buildDocument(rows).toText();
        // ASSERT stops at the first failing list. The list number, together with the fixed seed,
        // identifies the case.
        ASSERT_EQ(document.size(), expectedLength) << "list " << list;
        const auto parsed = parsePanelList(document);
        ASSERT_TRUE(parsed.has_value()) << "list " << list << " does not parse";
        ASSERT_EQ(*parsed, expected) << "list " << list;
    }
}

} // namespace
} // namespace kavrena::testing
