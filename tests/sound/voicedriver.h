// The fixture of the tests that check a game's spoken lines: the collection's match driver over
// SDL's dummy audio driver, a way to say lines in every seat's own voice, and the protocol's word
// on recordings the program looked for and did not find.
#ifndef ZZ_TESTS_SOUND_VOICEDRIVER_H
#define ZZ_TESTS_SOUND_VOICEDRIVER_H

#include <functional>
#include <string>

#include "core/soundcontainer.h"
#include "tests/shell/matchfixture.h"
#include "tests/sound/soundfiles.h"

class VoiceDriver : private soundtest::DummyAudioDriver, public MatchDriver {
protected:
    VoiceDriver() : MatchDriver(kCollectionEdition) {}

    // Runs `say` for seats 1 to 6, each speaking in its own voice; the queue is emptied after each
    // seat, so that the lines only have their recordings looked up.
    void SayInEverySeatsVoice(const std::function<void(int seat)>& say) {
        for (int seat = 1; seat <= 6; ++seat) {
            cg.voices[seat] = 0;  // the seat's own voice
            say(seat);
            SoundContainer()->queue.clear();
        }
    }

    // The protocol from its first "missing recording" on (a line or two of it), or "" when every
    // line spoken so far had its recording.
    std::string MissingRecording() {
        const std::string log = folder.Read("proto3.txt");
        const size_t at = log.find("missing recording");
        return at == std::string::npos ? "" : log.substr(at, 200);
    }
};

#endif
