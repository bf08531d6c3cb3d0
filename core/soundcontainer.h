// The sound container: the one object through which the program makes sound. It keeps the
// effects, voice and music volumes, plays effects and voice lines in a ring of nine sample slots,
// queues voice lines until the one speaking has finished, and decides by mood whether a computer
// opponent comments on an event.
//
// Its music side is shared with the music worker (core/workers.h): the main thread chooses the
// track and posts requests; the worker owns the player and runs the functions marked "worker".
// The fields both threads touch are atomics or sit under musicMutex.
#ifndef ZZ_CORE_SOUNDCONTAINER_H
#define ZZ_CORE_SOUNDCONTAINER_H

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/isgsound.h"
#include "platform/musicplayer.h"

class TMPThread;

// What the container reads of the shell, the framework and the tutorial. Unset entries answer
// neutrally: comments and every kind of voice line on, not muted, no tutorial.
struct TSoundServices {
    std::function<int()> CommentsSetting;                               // 1: computer opponents never comment
    std::function<int()> VoiceLineSetting;                              // 1 none, 2 comments only, 3 all
    std::function<bool()> Muted;                                        // the sound diagnostic switch
    std::function<bool()> Quitting;                                     // the application is closing
    std::function<void(int& speech, int& effects, int& music)> Levels;  // 1 loudest .. 6 silent
    std::function<bool()> TutorialRuns;
    std::function<bool()> NarrationOn;  // a tutorial lesson's narration plays
    std::function<bool()> WindowShown;  // not minimised and the application active (unset: true)
    std::function<int()> TrackSetting;  // the music track list: 1 mixed, 2..6 one track
};
TSoundServices& SoundServices();
// The main form counts as muted while the sound diagnostic switch is on: nothing plays.
bool SoundMuted();

using MusicPlayerFactory = std::function<std::unique_ptr<plat::MusicPlayer>()>;

class TSoundContainer {
public:
    // Without a mixer (no audio device) sound is unavailable: nothing ever plays, and without a
    // music player music is unavailable. The factory makes the music players (unset: the Ogg
    // player on the mixer).
    TSoundContainer(plat::AudioMixer* mixer, const std::string& programFolder, MusicPlayerFactory factory = {});
    ~TSoundContainer();
    TSoundContainer(const TSoundContainer&) = delete;
    TSoundContainer& operator=(const TSoundContainer&) = delete;

    void ApplyVolumes(bool applyToMusic);
    void SetVolume(int value, int kind, bool apply);
    bool PlaySound(const std::string& name, int seat, int volume, int pan, bool voice);
    void PlayEffect(int kind, int pile, int cardIndex);
    void SpeakLine(const std::string& fileName, int seat);
    void QueueVoice(const std::string& fileName, std::string& followUp, int seat, int code);
    // How many more lines the voice queue takes before it refuses them.
    size_t VoiceQueueRoom() const { return queue.size() >= kVoiceQueueSize ? 0 : kVoiceQueueSize - queue.size(); }
    int VoiceBusy(int seat);
    bool SayComment(int seat, int kind, int f, int g, int mood);

    // Music, main thread. SelectMusic (re)starts the track of the sound settings; force restarts it
    // even when it is the one chosen last.
    void SelectMusic(bool force);
    void RequestTrack(const std::string& name);
    bool MusicAllowed() const;
    void PauseMusic();
    void ResumeMusic();
    void ForceResumeMusic();
    // Once a frame: takes the tutorial's narration state for the worker and shows the messages
    // the worker left (a missing music file).
    void MusicFrame();
    std::string CurrentTrack() const;
    // Main thread: takes the tutorial's narration state for the worker's next look.
    void NoteNarration();
    // The track name of a music setting: 1 the mixed tracks, 2..6 one track, else empty.
    static std::string TrackName(int setting);
    // Worker: the music functions and the steps of the worker's round.
    void PlayMusic(const std::string& name, int start, int end, bool reopen);
    void PlayNextTrack();
    void MusicEnded();
    void SetMusicVolume(int value);
    bool MusicPlaying();
    bool ResumePlayer();  // true when the player was paused and plays again
    void PausePlayer();
    void OpenNewPlayer(const std::string& file);
    // Stops and closes the player; the close request and the shut-down.
    void ClosePlayer();
    // The file of a named track in the music folder.
    std::string MusicFile(const std::string& name) const;

    // The attenuation in hundredths of a decibel for a volume of 0..100.
    static int VolumeToCentibels(int volume);
    // Loudness 0..100 of a level 1..6.
    static int LevelLoudness(int level);

    std::atomic<int32_t> musicVolume{0};
    int32_t effectsVolume = 0, voiceVolume = 0;
    bool noSound = false;
    std::atomic<bool> musicUnavailable{false};
    int32_t slotIndex = 0;
    std::array<std::unique_ptr<TISGSoundFileSample>, 11> slotSamples;
    std::array<int32_t, 11> slotVoice{}, slotSeat{};
    struct TQueuedLine {
        std::string fileName, followUp;
        int32_t seat = 0;
    };
    static constexpr size_t kVoiceQueueSize = 5;
    std::vector<TQueuedLine> queue;  // at most kVoiceQueueSize
    std::array<int32_t, 7> lastCommentRound{};
    std::string soundFolder;  // "<program folder>/data/sound/"
    TISGSound device;

    // Music. The player and the track and album numbers belong to the worker.
    // The track name of "Gemischt": the tracks one after another (an empty name plays them too).
    static constexpr const char* kMixedTrack = "xx";
    static constexpr int kTrackCount = 5;
    std::string musicFolder;  // "<program folder>/data/music/"
    MusicPlayerFactory makePlayer;
    std::unique_ptr<plat::MusicPlayer> player;
    int32_t trackNumber = 1, albumNumber = 1;
    std::atomic<bool> musicClosed{false};
    std::atomic<bool> fileOpen{false};
    TMPThread* musicWorker = nullptr;  // set by TMPThread::Attach

private:
    void ReadLevels(int& speech, int& effects, int& music) const;
    bool NarrationOnWorker() const;
    void ApplyMusicVolumeOnWorker();
    bool StartRange(const std::string& file, int start, int end, bool reopen);
    bool MusicLevelOn() const;
    mutable std::mutex musicMutex;
    std::string currentTrack;                // under musicMutex
    bool narration = false;                  // under musicMutex: the main thread's last look
    std::vector<std::string> missingFiles;  // under musicMutex: message 40 waiting for the main thread
    std::string openFile;                    // worker: the file open in the player
};

// The program's one container (null before start-up and after shut-down).
TSoundContainer*& SoundContainer();

#endif
