// Doppelkopf's spoken lines go through the sound the shell connects, and every line the game says
// (the reservations, the Hochzeit, every solo title with the names of every deck style, the
// announcements of both parties and "Keine Ansage") is recorded in every voice.
#include <gtest/gtest.h>

#include <string>

#include "core/cardnames.h"
#include "core/soundcontainer.h"
#include "core/voicelines.h"
#include "games/trick/doppelkopf.h"
#include "tests/sound/voicedriver.h"

namespace {

int gStyle = 1;

class Voices : public VoiceDriver {};

TEST_F(Voices, EveryLineIsRecordedInEveryVoice) {
    app.Raise(evStartup, evStartup);
    ASSERT_NE(SoundContainer(), nullptr);
    const TDoppelkopfServices& sv = DoppelkopfServices();
    ASSERT_TRUE(sv.PlayVoice) << "the shell connects Doppelkopf's voice";
    cg.gameType = gtDoppelkopf;
    SayInEverySeatsVoice([&sv](int seat) {
        sv.PlayVoice("Gesund", seat, 13);
        sv.PlayVoice("Vorbehalt", seat, 1);
        sv.PlayVoice("Hochzeit mit 1. fremden Stich", seat, 1);
        sv.PlayVoice("Hochzeit mit " + cg.PlayerName(1), seat, 23);
        sv.PlayVoice("Keine Ansage", seat, 1);
        for (bool kontra : {false, true})
            for (int level = 1; level <= 5; ++level)
                sv.PlayVoice(doppelkopfansage(kontra, level), seat, 1);
        for (int style = 1; style <= 5; ++style) {
            gStyle = style;
            DeckStyleHook = [] { return gStyle; };
            for (int kind = 1; kind <= 8; ++kind)
                sv.PlayVoice(doppelkopfsolotitle(kind), seat, 100);
        }
        DeckStyleHook = nullptr;
    });
    EXPECT_EQ(MissingRecording(), "");
}

}  // namespace
