// Skat's rules and hints: the delivered files parse in German and English alike, with the same
// chapters, and every question the game asks and its card prompt have their hint.
#include <gtest/gtest.h>

#include "core/help.h"
#include "games/trick/skat.h"
#include "tests/help/helpfiles.h"

namespace {

TEST(SkatHelpData, RulesAndHintsHaveTheSameChaptersInBothLanguages) {
    ExpectSameChaptersInBothLanguages("skat.txt", 12);
    ExpectSameChaptersInBothLanguages("skati.txt", 19);
}

TEST(SkatHelpData, EveryPromptTheGameShowsHasItsHint) {
    // Every code the flow asks with (its prompt table), the Skat shown around and the card.
    const int codes[] = {kSkatAskKontra,      kSkatAskBid,       kSkatAskHold,    kSkatAskSkat,     kSkatAskRestart,
                         kSkatAskDiscardDone, kSkatAskDiscard,   kSkatAskGame,    kSkatAskLevel,    kSkatAskNull,
                         kSkatAskCard,        kSkatAskSpitze,    kSkatAskSkatRum, kSkatAskRe,       kSkatAskSup,
                         kSkatAskHirsch,      kSkatAskGrandHand, kSkatAskPush,    kSkatAskJungfrau, kSkatAskSeen};
    for (const std::string folder : {"", "en/"}) {
        std::string fault;
        bool ok = false;
        const THelpContainer h = Parse(RepoDataFolder() + "/help/" + folder + "skati.txt", fault, ok);
        ASSERT_TRUE(ok) << fault;
        for (int code : codes) {
            EXPECT_EQ(h.GetChapter(code).id, code) << folder << " hint " << code;
            EXPECT_TRUE(skat::BuildPrompt(code)) << "code " << code << " is no question of the game";
        }
    }
}

}  // namespace
