// The sound container: the one object through which the program makes sound. It keeps the
// effects, voice and music volumes, plays effects and voice lines in a ring of nine sample slots,
// queues voice lines until the one speaking has finished, and decides by mood whether a computer
// opponent comments on an event.
#ifndef ZZ_CORE_SOUNDCONTAINER_H
#define ZZ_CORE_SOUNDCONTAINER_H

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/isgsound.h"

// What the container reads of the shell, the framework and the tutorial. Unset entries answer
// neutrally: comments and every kind of voice line on, not muted, no tutorial.
struct TSoundServices {
    std::function<int()> CommentsSetting;                               // 1: computer opponents never comment
    std::function<int()> VoiceLineSetting;                              // 1 none, 2 comments only, 3 all
    std::function<bool()> Muted;                                        // the sound diagnostic switch
    std::function<bool()> Quitting;                                     // the application is closing
    std::function<void(int& speech, int& effects, int& music)> Levels;  // 1 loudest .. 6 silent
    std::function<bool()> TutorialRuns;
    std::function<bool()> NarrationOn;                // a tutorial lesson's narration plays
    std::function<void(int volume)> PostMusicVolume;  // to the music player, when one exists
};
TSoundServices& SoundServices();
// The main form counts as muted while the sound diagnostic switch is on: nothing plays.
bool SoundMuted();

class TSoundContainer {
public:
    // Without a mixer (no audio device) sound is unavailable: nothing ever plays.
    TSoundContainer(plat::AudioMixer* mixer, const std::string& programFolder);
    ~TSoundContainer();
    TSoundContainer(const TSoundContainer&) = delete;
    TSoundContainer& operator=(const TSoundContainer&) = delete;

    void ApplyVolumes(bool applyToMusic);
    void SetVolume(int value, int kind, bool apply);
    bool PlaySound(const std::string& name, int seat, int volume, int pan, bool voice);
    void PlayEffect(int kind, int pile, int cardIndex);
    void SpeakLine(const std::string& fileName, int seat);
    void QueueVoice(const std::string& fileName, std::string& followUp, int seat, int code);
    int VoiceBusy(int seat);
    bool SayComment(int seat, int kind, int f, int g, int mood);

    // The attenuation in hundredths of a decibel for a volume of 0..100.
    static int VolumeToCentibels(int volume);
    // Loudness 0..100 of a level 1..6.
    static int LevelLoudness(int level);

    int32_t musicVolume = 0, effectsVolume = 0, voiceVolume = 0;
    bool noSound = false;
    bool musicUnavailable = false;
    int32_t slotIndex = 0;
    std::array<std::unique_ptr<TISGSoundFileSample>, 11> slotSamples;
    std::array<int32_t, 11> slotVoice{}, slotSeat{};
    struct TQueuedLine {
        std::string fileName, followUp;
        int32_t seat = 0;
    };
    std::vector<TQueuedLine> queue;  // at most 5
    std::array<int32_t, 7> lastCommentRound{};
    std::string soundFolder;  // "<program folder>/data/sound/"
    TISGSound device;
};

// The program's one container (null before start-up and after shut-down).
TSoundContainer*& SoundContainer();

#endif
