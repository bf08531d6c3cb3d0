// Skat's rules and hints: the delivered files parse in German and English alike, with the same
// chapters, and every question the game asks and its card prompt have their hint.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/help.h"
#include "games/trick/skat.h"
#include "tests/help/helpfiles.h"

namespace {

TEST(SkatHelpData, RulesAndHintsHaveTheSameChaptersInBothLanguages) {
    ExpectSameChaptersInBothLanguages("skat.txt", 12);
    ExpectSameChaptersInBothLanguages("skati.txt", 19);
}

// The help shows the texts of ordinary chapters only (a heading shows the first chapter below it)
// and searches only them: every heading has chapters under it, and the rules' main words are found.
TEST(SkatHelpData, EveryHeadingLeadsToChaptersAndTheMainWordsAreFound) {
    const std::pair<std::string, std::vector<std::string>> languages[] = {
        {"", {"Reizen", "Skat", "Grand", "Null", "Kontra", "Ramsch"}},
        {"en/", {"Bidding", "Skat", "Grand", "Null", "Kontra", "Ramsch"}}};
    for (const auto& [folder, words] : languages) {
        std::string fault;
        bool ok = false;
        THelpContainer h = Parse(RepoDataFolder() + "/help/" + folder + "skat.txt", fault, ok);
        ASSERT_TRUE(ok) << fault;
        for (int i = 1; i <= h.count; ++i) {
            if (h.chapters[i].level >= 1) {
                EXPECT_TRUE(i < h.count && h.chapters[i + 1].level == 0)
                    << folder << " the heading \"" << h.chapters[i].title << "\" has no chapter of its own";
            }
        }
        for (const std::string& word : words) {
            h.BuildTopicList(word);
            EXPECT_GE(h.results.count, 1) << folder << " \"" << word << "\" is found nowhere";
        }
    }
}

TEST(SkatHelpData, EveryPromptTheGameShowsHasItsHint) {
    // Every code the flow asks with (its prompt table), the Skat shown around and the card.
    const std::vector<int> codes = {kSkatAskKontra,    kSkatAskBid,         kSkatAskHold,     kSkatAskSkat,
                                    kSkatAskRestart,   kSkatAskDiscardDone, kSkatAskDiscard,  kSkatAskGame,
                                    kSkatAskLevel,     kSkatAskNull,        kSkatAskCard,     kSkatAskSpitze,
                                    kSkatAskSkatRum,   kSkatAskRe,          kSkatAskSup,      kSkatAskHirsch,
                                    kSkatAskGrandHand, kSkatAskPush,        kSkatAskJungfrau, kSkatAskSeen};
    ExpectAHintForEachPrompt("skati.txt", codes);
    for (int code : codes)
        EXPECT_TRUE(skat::BuildPrompt(code)) << "code " << code << " is no question of the game";
}

}  // namespace
