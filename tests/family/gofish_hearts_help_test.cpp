// Go Fish's and Hearts' delivered rules and hints: each file parses whole in German and English,
// both languages have the same chapters, and every prompt seat 1 is shown has its hint.
#include <gtest/gtest.h>

#include <vector>

#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "tests/family/helpfile.h"

namespace {

TEST(GoFishHeartsHelp, RulesAndHintsInBothLanguagesWithAHintForEverySeat1Prompt) {
    const struct {
        const char* game;
        std::vector<int> prompts;
    } games[] = {
        {"gofish", {kGoFishPromptAsk, kGoFishPromptNone, kGoFishPromptGiveSeat1, kGoFishPromptDrawSeat1}},
        {"hearts", {kHeartsPassLeft, kHeartsPassRight, kHeartsPassAcross, kHeartsPromptPlay, 118}},
    };
    for (const auto& g : games)
        ExpectRulesAndHints(g.game, g.prompts);
}

}  // namespace
