// Schafkopf's spoken lines go through the sound the shell connects, and every line the game says
// (the bidding's and the Kontra phase's lines, every game name with each suit of every deck style,
// and with "-Tout" where Tout can be announced) is recorded in every voice.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/cardnames.h"
#include "core/soundcontainer.h"
#include "core/voicelines.h"
#include "framework/qlxrandom.h"
#include "games/trick/schafkopf.h"
#include "tests/sound/voicedriver.h"

namespace {

int gStyle = 1;

class Voices : public VoiceDriver {};

TEST_F(Voices, EveryLineAndGameNameIsRecordedInEveryVoice) {
    app.Raise(evStartup, evStartup);
    ASSERT_NE(SoundContainer(), nullptr);
    ASSERT_TRUE(SchafkopfServices().PlayVoice) << "the shell connects Schafkopf's voice";
    cg.gameType = gtSchafkopf;
    SayInEverySeatsVoice([](int seat) {
        for (int line = 0; line < skvLines; ++line) {
            schafkopfsay(line, seat);
        }
        for (int style = 1; style <= 3; ++style) {
            gStyle = style;
            DeckStyleHook = [] { return gStyle; };
            for (int type = skgSie; type <= skgRamsch; ++type)
                for (int suit = 1; suit <= 4; ++suit)
                    // Tout is announced for the solos with a suit or without: Farbsolo to Farbgeier.
                    for (int tout = 0; tout <= (type >= skgFarbsolo && type <= skgFarbgeier ? 1 : 0); ++tout) {
                        SchafkopfGameChoice g;
                        g.type = static_cast<uint8_t>(type);
                        g.suit = static_cast<uint8_t>(suit);
                        g.tout = static_cast<uint8_t>(tout);
                        schafkopfsaygame(g, seat);
                    }
        }
        DeckStyleHook = nullptr;
    });
    EXPECT_EQ(MissingRecording(), "");
}

// A seat's reaction to a rich trick, or to a Kontra or Re, reaches the seat's voice through the
// comment the shell connects: the recording queued is one of the comment codes the reaction names,
// in the seat's own voice. Seat 1 (the player) and a poor trick say nothing.
TEST_F(Voices, ReactionsAreSpokenAsTheSeatsComments) {
    app.Raise(evStartup, evStartup);
    ASSERT_NE(SoundContainer(), nullptr);
    ASSERT_NE(SCReader(), nullptr);
    ASSERT_TRUE(SchafkopfFlowServices().SayComment) << "the shell connects Schafkopf's comments";
    const TShellDialogs& s = ShellDialogs();
    app.SetTopIndex(s.display, s.speechList, 3);  // every voice line on
    cg.gameType = gtSchafkopf;
    for (int seat = 1; seat <= 4; ++seat)
        cg.voices[seat] = 0;  // the seat's own voice
    struct Case {
        int kind, seat, n;
        int fromCode, toCode;  // 0: no comment
    };
    const Case cases[] = {
        {1, 3, 40, 32, 33},  // the winner of a trick of 40 Augen: the happy comments
        {1, 2, 30, 31, 32},
        {2, 4, 36, 27, 28},  // an opponent of the winner: the sad ones
        {5, 2, 1, 34, 34},   // Kontra by a seat that does not play alone: "you"
        {6, 4, 3, 35, 35},   // Re by the lone player: "you all"
        {1, 3, 29, 0, 0},    // too poor a trick
        {1, 1, 40, 0, 0},    // the player's own seat
        {5, 1, 2, 0, 0},
    };
    TSoundContainer* sc = SoundContainer();
    for (const Case& c : cases) {
        std::set<std::string> allowed;
        for (int code = c.fromCode; code >= 10 && code <= c.toCode; ++code)
            for (int v = 1; v <= SCReader()->Count(c.seat, code); ++v) {
                std::string name, path;
                VoiceFileFor(SCReader()->Name(c.seat, code, v), c.seat, name, path);
                allowed.insert(path);
            }
        ASSERT_EQ(allowed.empty(), c.fromCode == 0) << "kind " << c.kind << " seat " << c.seat;
        RandSeed(17);
        sc->queue.clear();
        // A comment is a matter of chance: the reaction comes again until one is spoken.
        for (int i = 0; i < 60 && sc->queue.empty(); ++i)
            schafkopfreaction(c.kind, c.seat, c.n);
        if (c.fromCode == 0) {
            EXPECT_TRUE(sc->queue.empty()) << "kind " << c.kind << " seat " << c.seat << " n " << c.n;
            continue;
        }
        ASSERT_FALSE(sc->queue.empty()) << "kind " << c.kind << " seat " << c.seat << " n " << c.n;
        EXPECT_EQ(sc->queue[0].seat, c.seat);
        EXPECT_TRUE(allowed.count(sc->queue[0].fileName)) << sc->queue[0].fileName;
    }
    sc->queue.clear();
    EXPECT_EQ(MissingRecording(), "");
}

}  // namespace
