/*
 * Turns card events and spoken lines into samples that play in a ring of slots, at volumes taken
 * from the sound levels. ApplyVolumes or SetVolume has to run first, because the volumes start at
 * 0 and effects and voices are silent there. PlayEffect and SpeakLine work out loudness and stereo
 * position, then PlaySound finds the file and starts it. Queued lines move on only when VoiceBusy
 * is called for seat 0. SayComment draws a random number against the mood and hands an accepted
 * comment to PlayVoice. For music, volume changes are posted to the worker.
 */
#include "core/soundcontainer.h"

#include <algorithm>
#include <cmath>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/voicelines.h"
#include "core/workers.h"
#include "framework/gametypes.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "platform/paths.h"

TSoundServices& SoundServices() {
    static TSoundServices s;
    return s;
}

// Hands out the pointer by reference, so start-up and shut-down can set and clear it through this
// function.
TSoundContainer*& SoundContainer() {
    static TSoundContainer* c = nullptr;
    return c;
}

bool SoundMuted() {
    const TSoundServices& sv = SoundServices();
    if (sv.Muted)
        return sv.Muted();
    // The developer switch that runs the game fast without drawing also silences it.
    const TQLXApplication* app = QLXApp();
    return app && app->input.diagnostics[1] != 0;
}

namespace {
// Pascal's round: halves to the even neighbour.
int PRound(double v) {
    return static_cast<int>(std::nearbyint(v));
}

bool Quitting() {
    const TSoundServices& sv = SoundServices();
    if (sv.Quitting)
        return sv.Quitting();
    const TQLXApplication* app = QLXApp();
    return app && app->IsQuitting();
}

bool Tutorial() {
    const TSoundServices& sv = SoundServices();
    return sv.TutorialRuns ? sv.TutorialRuns() : cg.gs.tutorial != 0;
}
}  // namespace

// Music and effects can fail separately: a factory that returns no player marks music unavailable,
// while a device that is not available sets noSound.
TSoundContainer::TSoundContainer(plat::AudioMixer* mixer, const std::string& programFolder,
                                 MusicPlayerFactory factory)
    : soundFolder(programFolder + "/data/sound/"),
      device(mixer),
      musicFolder(programFolder + "/data/music/"),
      makePlayer(std::move(factory)) {
    if (!makePlayer)
        makePlayer = [mixer] { return plat::CreateMusicPlayer(mixer); };
    player = makePlayer();
    musicUnavailable = player == nullptr;
    noSound = !device.Available();
    if (!noSound)
        device.SetCooperativeLevel(0);
}

TSoundContainer::~TSoundContainer() {
    // The worker lets go of the container after the round it may be serving.
    if (musicWorker)
        musicWorker->Attach(nullptr);
    // Player and samples are released here by hand because device is declared after slotSamples
    // and would otherwise be destroyed before them.
    player.reset();
    for (auto& s : slotSamples)
        s.reset();
}

int TSoundContainer::LevelLoudness(int level) {
    if (level <= 1)
        return 100;
    switch (level) {
        case 2:
            return 80;
        case 3:
            return 56;
        case 4:
            return 40;
        case 5:
            return 24;
        default:
            return 0;
    }
}

// Works in steps without interpolation: 80 gives -100, 79 gives -150. Volumes below 1 return 0,
// which is no attenuation, so silence depends on PlaySound not starting such a sample.
int TSoundContainer::VolumeToCentibels(int v) {
    if (v >= 90)
        return 0;
    if (v >= 85)
        return -50;
    if (v >= 80)
        return -100;
    if (v >= 75)
        return -150;
    if (v >= 70)
        return -200;
    if (v >= 65)
        return -280;
    if (v >= 60)
        return -360;
    if (v >= 55)
        return -430;
    if (v >= 50)
        return -500;
    if (v >= 40)
        return -650;
    if (v >= 30)
        return -800;
    if (v >= 20)
        return -950;
    if (v >= 10)
        return -1100;
    if (v >= 1)
        return -1250;
    return 0;
}

// The Levels hook takes precedence over the application's options; with neither, all three stay at
// 1, the loudest.
void TSoundContainer::ReadLevels(int& speech, int& effects, int& music) const {
    speech = effects = music = 1;
    const TSoundServices& sv = SoundServices();
    if (sv.Levels) {
        sv.Levels(speech, effects, music);
    } else if (const TQLXApplication* app = QLXApp()) {
        speech = app->options.speechLevel;
        effects = app->options.effectsLevel;
        music = app->options.musicLevel;
    }
    // A lesson's narration is heard over softer music.
    if (sv.NarrationOn && sv.NarrationOn())
        music = 2;
}

void TSoundContainer::ApplyVolumes(bool applyToMusic) {
    int speech = 1, effects = 1, music = 1;
    ReadLevels(speech, effects, music);
    NoteNarration();
    if (!musicUnavailable) {
        voiceVolume = LevelLoudness(speech);
        effectsVolume = LevelLoudness(effects);
    }
    // Level 2 gives (80 - 10) * 0.58 = 40.6, so 41, posted as 410. Level 6 gives -5.8, which the
    // lower bound turns into 0.
    musicVolume = std::max(0, PRound((LevelLoudness(music) - 10) * 0.58));
    // The player's scale is 0..1000.
    if (applyToMusic && musicWorker)
        musicWorker->PostVolume(musicVolume * 10);
}

// Kind 0 sets effects and voice together, 1 music, 2 voice and 3 effects. Another kind changes
// nothing and posts nothing.
void TSoundContainer::SetVolume(int value, int kind, bool apply) {
    if (musicUnavailable)
        return;
    switch (kind) {
        case 0:
            effectsVolume = voiceVolume = value;
            break;
        case 1:
            musicVolume = value;
            break;
        case 2:
            voiceVolume = value;
            break;
        case 3:
            effectsVolume = value;
            break;
        default:
            return;
    }
    if (apply && (kind == 0 || kind == 1) && musicWorker)
        musicWorker->PostVolume(value * 10);
}

// Returns false only when no file is found. True does not mean that something was heard: a missing
// device, a closing program and a failed load return it too.
bool TSoundContainer::PlaySound(const std::string& name, int seat, int volume, int pan, bool voice) {
    // The file: the name as given (a voice line's full path), without the "_" before its
    // extension, then the effect folder as Ogg Vorbis and as wave.
    std::string path;
    if (plat::FileExists(name)) {
        path = name;
    } else if (name.size() >= 5 && name[name.size() - 5] == '_' &&
               plat::FileExists(name.substr(0, name.size() - 5) + name.substr(name.size() - 4))) {
        // Cuts out the fifth character from the end: "ab_.ogg" becomes "ab.ogg".
        path = name.substr(0, name.size() - 5) + name.substr(name.size() - 4);
    } else if (plat::FileExists(soundFolder + name + ".ogg")) {
        path = soundFolder + name + ".ogg";
    } else if (plat::FileExists(soundFolder + name + ".wav")) {
        path = soundFolder + name + ".wav";
    } else {
        return false;
    }
    // Variants stem, stem2, stem3 ... without a gap: one of them at random.
    if (path.size() > 4) {
        const std::string stem = path.substr(0, path.size() - 4), ext = path.substr(path.size() - 4);
        if (plat::FileExists(stem + "2" + ext)) {
            // k ends at the last number before a gap: with stem2 and stem3 but no stem4 it is 3.
            // Choice 1 keeps the unnumbered file.
            int k = 2;
            while (plat::FileExists(stem + std::to_string(k + 1) + ext))
                ++k;
            const int choice = Random(k) + 1;
            if (choice > 1)
                path = stem + std::to_string(choice) + ext;
        }
    }
    if (noSound || Quitting())
        return true;
    // Runs 1 to 9 and then back to 1. The slot's old sample is dropped even if it is still
    // playing, so a tenth sound cuts off the oldest.
    slotIndex = slotIndex >= 9 ? 1 : slotIndex + 1;
    const size_t slot = static_cast<size_t>(slotIndex);
    slotSamples[slot].reset();
    try {
        slotSamples[slot] = TISGSoundFileSample::CreateFromFile(device, path, kCapsPan | kCapsVolume);
    } catch (const std::exception&) {
        // Clearing the voice mark keeps VoiceBusy from taking the failed slot for a speaking one.
        slotVoice[slot] = 0;
        return true;
    }
    TISGSoundFileSample& s = *slotSamples[slot];
    if (s.HasBuffer()) {
        try {
            s.SetVol(VolumeToCentibels(volume));
            // A pan of -100..100 becomes -1200..1200 for the sample.
            s.SetPan(12 * pan);
            if (volume > 0)
                s.Play(false);
        } catch (const std::exception&) {
            slotVoice[slot] = 0;
            slotSeat[slot] = 0;
            return true;
        }
    }
    slotSeat[slot] = seat > 0 ? seat : 0;
    slotVoice[slot] = voice ? 1 : 0;
    return true;
}

// Kinds 1 to 3 play centred at the full effects volume. The others take volume and pan from the
// card's place, if pile and cardIndex name one; an unknown kind is ignored.
void TSoundContainer::PlayEffect(int kind, int pile, int cardIndex) {
    if (musicUnavailable || effectsVolume == 0 || SoundMuted())
        return;
    static const char* const kCentred[] = {"up", "down", "over"};
    if (kind >= 1 && kind <= 3) {
        PlaySound(kCentred[kind - 1], 0, effectsVolume, 0, false);
        return;
    }
    const char* name = nullptr;
    switch (kind) {
        case 10:
            name = "_leg";
            break;
        case 11:
        case 13:
        case 15:
            name = "_sel";
            break;
        case 12:
        case 21:
        case 31:
            name = "_zieh";
            break;
        case 14:
        case 16:
            name = "_x";
            break;
        case 17:
            name = "applaus";
            break;
        case 18:
            name = "applaushigh";
            break;
        case 20:
            name = "_cleg";
            break;
        case 30:
            name = "_eleg";
            break;
        case 32:
            name = "poch";
            break;
        default:
            return;
    }
    // Cards far back on the table sound softer; cards to the side come from that side.
    int factor = 100, pan = 0;
    if (pile >= 1 && pile <= 20 && cardIndex >= 1 && cardIndex <= kPileSlots) {
        const TSpieler& p = TablePile(pile);
        const int x = PRound(p.anker[0] + p.slot(cardIndex).pos[0]);
        const int z = PRound(p.anker[2]);
        // A card at z = -500 gets 100 - 20 = 80 percent, and one at x = 930 gets pan 280 / 5.6 =
        // 50. Pile 1 triples its pan, so the clamp has to come after that.
        factor = std::clamp(PRound(100 + z / 25.0), 0, 100);
        pan = PRound((x - 650) / 5.6);
        if (pile == 1)
            pan *= 3;
        pan = std::clamp(pan, -100, 100);
    }
    PlaySound(name, 0, effectsVolume * factor / 100, pan, false);
}

void TSoundContainer::SpeakLine(const std::string& fileName, int seat) {
    // Speech level "Aus" (volume 0) is silent, although the raise below would lift it to 5.
    if (SoundMuted() || voiceVolume <= 0)
        return;
    // A voiceVolume of 80 gives 89, and 84 for seat 1.
    int volume = PRound(voiceVolume * 1.05 + 5);
    if (seat == 1)
        volume = std::max(0, volume - 5);
    const int players = cg.seatCount;
    int pan = 0;
    // Spreads seats 2 to the last evenly from left to right: with four players, seats 2, 3 and 4
    // get -100, 0 and 100. With two players the divisor would be 0, hence the lower limit of
    // three.
    if (players >= 3 && seat != 1)
        pan = PRound(static_cast<double>(2 * seat - players - 2) / (players - 2) * 100);
    volume += PRound(std::abs(pan) * 0.05);
    PlaySound(fileName, seat, volume, pan, true);
}

// followUp is emptied only when the line is accepted. After a refusal, by a full queue or by the
// setting, the caller still holds its text.
void TSoundContainer::QueueVoice(const std::string& fileName, std::string& followUp, int seat, int code) {
    if (queue.size() >= kVoiceQueueSize)
        return;
    const TSoundServices& sv = SoundServices();
    const int setting = sv.VoiceLineSetting ? sv.VoiceLineSetting() : 3;
    bool allowed = setting >= 3;
    // Setting 2 admits codes 27..41, or just 27..33 and 39 in games with FewLimitedComments.
    // Setting 1 admits none.
    if (setting == 2)
        allowed = CurrentGameEntries().Core.FewLimitedComments ? (code >= 27 && code <= 33) || code == 39 : code >= 27 && code <= 41;
    if (!allowed)
        return;
    queue.push_back({fileName, followUp, seat});
    followUp.clear();
}

// Returns 3 while a line of the seat is speaking, else 0; seat 0 asks about all seats. A call for
// seat 0 also starts the next queued line once nobody speaks, so it has to be repeated for the
// queue to empty.
int TSoundContainer::VoiceBusy(int seat) {
    if (noSound)
        return 0;
    for (size_t i = 1; i <= 10; ++i) {
        if ((seat != 0 && slotSeat[i] != seat) || !slotSamples[i] || !slotSamples[i]->HasBuffer() || slotVoice[i] != 1)
            continue;
        TISGSoundFileSample& s = *slotSamples[i];
        try {
            if (!s.GetPlayStatus())
                continue;
            // A line counts as finished once its last 10,000 bytes are under way.
            if (static_cast<int64_t>(s.Size()) - s.GetCursorPos() > 10000)
                return 3;
        } catch (const std::exception&) {
            // A sample that cannot report its state counts as finished, so it cannot hold up the
            // queue.
            continue;
        }
    }
    if (seat == 0 && !queue.empty()) {
        // Copied before the erase, which would leave a reference to the front entry invalid. The
        // follow-up is handed on only after its first line was started.
        TQueuedLine line = queue.front();
        queue.erase(queue.begin());
        SpeakLine(line.fileName, line.seat);
        if (!line.followUp.empty())
            PlayVoice(line.followUp, line.seat, 0, false);
        return 3;
    }
    return 0;
}

// Returns whether the seat decided to comment, even if muted sound then keeps it from being heard.
bool TSoundContainer::SayComment(int seat, int kind, int f, int g, int mood) {
    // Puts the range f..g in ascending order; g = 0 means that there is no range.
    if (g != 0 && g < f)
        std::swap(f, g);
    const TSoundServices& sv = SoundServices();
    bool say = false;
    if (!(sv.CommentsSetting && sv.CommentsSetting() == 1) && !Tutorial()) {
        const double r = RandomReal();
        // If RandomReal is even over 0..1, a mood of 100 comments in about 90 percent of cases, 80
        // in 35 percent and anything below 60 in 20 percent.
        if (mood >= 100)
            say = r > 0.1;
        else if (mood >= 95)
            say = r > 0.3;
        else if (mood >= 90)
            say = r > 0.45;
        else if (mood >= 80)
            say = r > 0.65;
        else if (mood >= 60)
            say = r > 0.75;
        else
            say = r > 0.8;
    }
    if (seat == 1)
        say = false;
    const TNetGameHooks& net = CtlServices().net;
    if (say && net.IsNetGameActive && net.IsNetGameActive() && net.SeatGone && net.SeatGone(seat, false))
        say = false;
    // Games where one seat's turn lasts long: at most one comment per round while it is on turn.
    const int onTurn = cg.gs.akspieler;
    // The limits 1..6 also keep the index inside the seven entries of lastCommentRound.
    if (CurrentGameEntries().Core.OneCommentPerTurn && onTurn >= 1 && onTurn <= 6) {
        if (lastCommentRound[static_cast<size_t>(onTurn)] == cg.gs.roundCounter)
            say = false;
        // The round is noted even when this call stays silent, so the first call in a round uses
        // up the chance.
        lastCommentRound[static_cast<size_t>(onTurn)] = cg.gs.roundCounter;
    }
    if (!say || SoundMuted())
        return say;
    switch (kind) {
        case 1:
            PlayVoice("Zurizud", seat, 1, false);
            break;
        case 3:
            PlayVoice("IchGewinn", seat, f, false);
            break;
        case 2:
            if (f == 0 || f == 1)
                PlayVoice("KontraReDu", seat, 34, false);
            else if (f == 2)
                PlayVoice("KontraReIhr", seat, 35, false);
            break;
        case 4:
        case 5:
            PlayVoice("Comment", seat, f, false);
            break;
        case 0:
            if (f != 0) {
                int v = f;
                // With f = 3 and g = 5, v is drawn from 3..5 and the code passed on is 33..35. A
                // range that starts below zero can hit 0, which is replaced by f.
                if (g != 0 && g != f)
                    v = f + Random(g - f + 1);
                if (v == 0)
                    v = f;
                PlayVoice("Emotion", seat, 30 + v, false);
            }
            break;
        default:
            break;
    }
    return say;
}
