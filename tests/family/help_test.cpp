// The family games' delivered rules and hints (War, Old Maid, Mau-Mau, Schwimmen): each file parses
// whole in German and English, both languages have the same chapters, and every prompt the game
// shows has its hint.
#include <gtest/gtest.h>

#include <vector>

#include "core/help.h"
#include "games/family/maumau.h"
#include "games/family/oldmaid.h"
#include "games/family/schwimmen.h"
#include "games/family/war.h"
#include "tests/family/helpfile.h"
#include "tests/support/fakes.h"

namespace {

TEST(FamilyHelp, RulesAndHintsInBothLanguagesWithAHintForEveryPrompt) {
    const struct {
        const char* game;
        std::vector<int> prompts;
    } games[] = {{"war", {kWarPromptTurn, kWarPromptGoOn}},
                 {"oldmaid", {kOldMaidPromptDraw, kOldMaidPromptPair}},
                 // Mau-Mau's files go by its internal name.
                 {"crazyeights", {mmAnswerDraw, mmAnswerSitOut, 33, mmAnswerGoOn, mmAnswerPass}},
                 {"schwimmen", {swPromptDealer, swPromptTurn, swPromptTake}}};
    for (const auto& g : games)
        ExpectRulesAndHints(g.game, g.prompts);
}

}  // namespace
