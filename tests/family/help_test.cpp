// War's and Old Maid's delivered rules and hints: each file parses whole in German and English,
// both languages have the same chapters, and every prompt the game shows has its hint.
#include <gtest/gtest.h>

#include <vector>

#include "core/help.h"
#include "games/family/oldmaid.h"
#include "games/family/war.h"
#include "tests/family/helpfile.h"
#include "tests/support/fakes.h"

namespace {

TEST(FamilyHelp, RulesAndHintsInBothLanguagesWithAHintForEveryPrompt) {
    const struct {
        const char* game;
        std::vector<int> prompts;
    } games[] = {{"war", {kWarPromptTurn, kWarPromptGoOn}}, {"oldmaid", {kOldMaidPromptDraw, kOldMaidPromptPair}}};
    for (const auto& g : games)
        ExpectRulesAndHints(g.game, g.prompts);
}

}  // namespace
