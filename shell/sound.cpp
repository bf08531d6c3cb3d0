#include "shell/sound.h"

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/results.h"
#include "core/soundcontainer.h"
#include "core/tutorial.h"
#include "core/voicelines.h"
#include "core/workers.h"
#include "framework/qlxservices.h"
#include "framework/qlxapp.h"
#include "games/canasta/canasta.h"
#include "games/casino/poker.h"
#include "games/family/family.h"
#include "games/trick/jass.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/schafkopf.h"
#include "games/trick/skat.h"
#include "games/trick/schnapsen.h"
#include "platform/audio.h"
#include "platform/window.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/services.h"
#include "table/glu.h"

int SeatBubbleElement(int seat) {
    // Behind the marker pictures of the panel lie eleven triples per seat, seat 0 first: the
    // name, the speech bubble (both text holders, which the panel never draws) and a label.
    const int firstMarker = ShellDialogs().markerButtons[3];
    if (firstMarker <= 0 || seat < 0 || seat > 10)
        return 0;
    return firstMarker + 9 + 3 * seat;
}

void CreateSoundObjects(TQLXApplication& app, int edition) {
    if (!SCReader())
        SCReader() = new TSCReader(app.programFolder, static_cast<uint8_t>(edition));
    if (!SoundContainer()) {
        plat::AudioMixer* mixer = plat::AudioOpen() ? plat::AudioDeviceMixer() : nullptr;
        SoundContainer() = new TSoundContainer(mixer, app.programFolder);
    }

    // The "Sprache" entry of the display options: 1 off (no comments either), 2 comments only,
    // 3 every voice line.
    TSoundServices& s = SoundServices();
    s.CommentsSetting = [] { return static_cast<int>(env.voice); };
    s.VoiceLineSetting = [] { return static_cast<int>(env.voice); };
    // A lesson's narration plays in place of the music while the lesson has a part of its track.
    s.NarrationOn = [] { return cg.gs.tutorial != 0 && Tutorial().narrationEnd > 0; };

    TVoiceServices& v = VoiceServices();
    v.PanelDialog = [] { return ShellDialogs().ipanel; };
    v.BubbleElement = [](int seat) { return SeatBubbleElement(seat); };

    auto effect = [](int kind, int pile, int index) {
        if (TSoundContainer* c = SoundContainer())
            c->PlayEffect(kind, pile, index);
    };
    ShellSubsystems().PlayEffect = effect;
    FlightServices().PlayEffect = effect;
    ResultServices().PlayEventSound = [effect](int sound) { effect(sound, 0, 0); };
    // The music worker plays the container's music; the framework's window events pause and
    // resume it.
    if (cg.mpThread)
        cg.mpThread->Attach(SoundContainer());
    s.WindowShown = [] { return !plat::IsMinimised() && plat::IsAppActive(); };
    ShellSubsystems().SelectMusic = [](bool restart) {
        if (TSoundContainer* c = SoundContainer())
            c->SelectMusic(restart);
    };
    // At shut-down, once the worker has ended: the player is stopped and closed if it is not yet.
    ShellSubsystems().CloseMusic = [] {
        if (TSoundContainer* c = SoundContainer())
            c->ClosePlayer();
    };
    TQLXNeighbours& qn = QLXNeighbours();
    qn.PauseMusic = [] {
        if (TSoundContainer* c = SoundContainer())
            c->PauseMusic();
    };
    qn.ResumeMusic = [] {
        if (TSoundContainer* c = SoundContainer())
            c->ResumeMusic();
    };
    qn.ForceResumeMusic = [] {
        if (TSoundContainer* c = SoundContainer())
            c->ForceResumeMusic();
    };
    CtlServices().VoiceBusy = [](int seat) {
        TSoundContainer* c = SoundContainer();
        return c ? c->VoiceBusy(seat) : 0;
    };
    // Zurizud passes (seat, flag, mood, kind, code): the code is the comment's first code, the
    // flag its second.
    TCanastaServices& z = CanastaServices();
    z.SayComment = [](int seat, int flag, int mood, int kind, int code) {
        if (TSoundContainer* c = SoundContainer())
            c->SayComment(seat, kind, code, flag, mood);
    };
    z.PlayVoice = [](const std::string& text, int seat, int code, bool keep) { PlayVoice(text, seat, code, keep); };
    // The family games speak by text and voice code and play the table's effects by number.
    TFamilyServices& f = FamilyServices();
    f.PlayVoice = [](const std::string& text, int seat, int code) { PlayVoice(text, seat, code, false); };
    f.PlayEffect = [effect](int kind) { effect(kind, 0, 0); };
    // War's comments: (seat, kind, weight, code), the weight standing as the mood.
    f.SayComment = [](int seat, int kind, int weight, int code) {
        if (TSoundContainer* c = SoundContainer())
            c->SayComment(seat, kind, code, 0, weight);
    };
    // The mood comments of Go Fish, Hearts, Mau-Mau and Schwimmen: the mood and the range of
    // comment codes.
    f.SayMoodComment = [](int seat, int kind, int mood, int from, int to) {
        if (TSoundContainer* c = SoundContainer())
            c->SayComment(seat, kind, from, to, mood);
    };
    // Schnapsen and Sechsundsechzig: the announced marriages and the closing's knock.
    TSchnapsenServices& n = SchnapsenServices();
    n.PlayVoice = [](const std::string& text, int seat, int code) { PlayVoice(text, seat, code, false); };
    n.PlayEffect = [effect](int kind) { effect(kind, 0, 0); };
    // Jass: the game names, Schieben, the Weis and their comparison, Stöck and the points.
    JassServices().PlayVoice = [](const std::string& text, int seat, int kind) { PlayVoice(text, seat, kind, false); };
    // Schafkopf: the bidding's and the Kontra phase's lines and the game names.
    SchafkopfServices().PlayVoice = [](const std::string& text, int seat, int kind) {
        PlayVoice(text, seat, kind, false);
    };
    // Skat: the bid and held values, the passes, the Kontra levels, the lines of the Skat and the
    // Ramsch, each its own recording; the game's name (code 4) word by word, as its parts combine
    // ("Kreuz Hand Schneider"); "warten.." (seat 0) only in the bubble.
    SkatFlowServices().PlayVoice = [](const std::string& text, int seat, int code) {
        PlayVoice(text, seat, seat == 0 ? 0 : code == 4 ? 4 : 1, false);
    };
    // Skat's reactions to a rich trick (mood 58, code 1 or -1) and to a Kontra level (mood 70 to 96).
    SkatFlowServices().SayComment = [](int seat, int kind, int mood, int code) {
        if (TSoundContainer* c = SoundContainer())
            c->SayComment(seat, kind, code, code, mood);
    };
    // Schafkopf's reactions to a rich trick and to Kontra and Re: (seat, mode, first, second,
    // third), the first two the range of comment codes, the third the mood.
    SchafkopfFlowServices().SayComment = [](int seat, int mode, int first, int second, int third) {
        if (TSoundContainer* c = SoundContainer())
            c->SayComment(seat, mode, first, second, third);
    };
    // Doppelkopf: the reservations, the solo titles, the Hochzeit, the announcements, and the
    // comments on a rich trick and on announcements in a solo.
    // The comment codes 13 and 23 of the voices' table are other games' phrases: "Gesund" is its
    // own recording, and "Hochzeit mit" is said before the name shows in the bubble.
    DoppelkopfServices().PlayVoice = [](const std::string& text, int seat, int kind) {
        static const std::string kWedding = "Hochzeit mit ";
        if (kind == 13) {
            PlayVoice(text, seat, 1, false);
        } else if (kind == 23) {
            PlayVoice("Hochzeit mit", seat, 1, false);
            PlayVoice(text, seat, 0, false);
        } else {
            PlayVoice(text, seat, kind, false);
        }
    };
    DoppelkopfServices().SayComment = [](int seat, int kind, int first, int second, int mood) {
        if (TSoundContainer* c = SoundContainer())
            c->SayComment(seat, kind, first, second, mood);
    };
    // Poker's table talk: the pleased and annoyed moods (kind 0, a range of mood codes) and the
    // comments on a raise and a showdown (kind 3, one code).
    poker::PokerTalk().SayComment = [](int seat, int kind, int first, int second, int mood) {
        TSoundContainer* c = SoundContainer();
        return c && c->SayComment(seat, kind, first, second, mood);
    };
}

void FreeSoundContainer() {
    delete SoundContainer();
    SoundContainer() = nullptr;
    plat::AudioClose();
}

void FreeVoiceCodeReader() {
    delete SCReader();
    SCReader() = nullptr;
}
