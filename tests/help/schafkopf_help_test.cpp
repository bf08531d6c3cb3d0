// Schafkopf's rules and hints: the delivered files parse in German and English alike, with the
// same chapters, and every question the game asks and its card prompt have their hint.
#include <gtest/gtest.h>

#include "core/help.h"
#include "games/trick/schafkopf.h"
#include "tests/help/helpfiles.h"

namespace {

TEST(SchafkopfHelpData, RulesAndHintsHaveTheSameChaptersInBothLanguages) {
    ExpectSameChaptersInBothLanguages("schafkopf.txt", 10);
    ExpectSameChaptersInBothLanguages("schafkopfi.txt", 8);
}

TEST(SchafkopfHelpData, EveryPromptTheGameShowsHasItsHint) {
    ExpectAHintForEachPrompt("schafkopfi.txt", {kSkfAskBid, kSkfAskPlayOn, kSkfAskGame, kSkfAskSuit, kSkfAskTout,
                                                kSkfAskKontra, kSkfAskRe, kSkfAskCard});
}

}  // namespace
