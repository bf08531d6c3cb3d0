// Jass's delivered rules and hints: each file parses whole in German and English, both languages
// have the same chapters, and every question the game asks and its card play have their hint.
#include <gtest/gtest.h>

#include "tests/family/helpfile.h"

namespace {

TEST(JassHelp, RulesAndHintsInBothLanguagesWithAHintForEveryQuestion) {
    // The game choice (110), after a push (111), the Slalom direction (112), the Weis questions
    // (113, 114), the first card without a Weis (115) and the card play (47).
    ExpectRulesAndHints("jass", {110, 111, 112, 113, 114, 115, 47});
}

}  // namespace
