// The music side of the sound container: the track of the sound settings, the requests to the
// music worker, and the functions the worker runs on the player it owns.
#include <string>

#include "core/soundcontainer.h"
#include "core/workers.h"
#include "framework/qlxapp.h"
#include "platform/paths.h"

std::string TSoundContainer::TrackName(int setting) {
    if (setting == 1)
        return kMixedTrack;
    if (setting >= 2 && setting <= 1 + kTrackCount)
        return std::to_string(9 + setting);  // "11" .. "15"
    return "";
}

std::string TSoundContainer::MusicFile(const std::string& name) const {
    return musicFolder + name + ".ogg";
}

std::string TSoundContainer::CurrentTrack() const {
    std::lock_guard<std::mutex> hold(musicMutex);
    return currentTrack;
}

void TSoundContainer::NoteNarration() {
    const TSoundServices& sv = SoundServices();
    const bool on = sv.NarrationOn && sv.NarrationOn();
    std::lock_guard<std::mutex> hold(musicMutex);
    narration = on;
}

bool TSoundContainer::NarrationOnWorker() const {
    std::lock_guard<std::mutex> hold(musicMutex);
    return narration;
}

bool TSoundContainer::MusicLevelOn() const {
    int speech = 1, effects = 1, music = 1;
    ReadLevels(speech, effects, music);
    return LevelLoudness(music) > 0;
}

// --- Main thread ------------------------------------------------------------------------------

void TSoundContainer::SelectMusic(bool force) {
    NoteNarration();
    if (NarrationOnWorker() || musicUnavailable)
        return;
    ApplyVolumes(false);
    const TSoundServices& sv = SoundServices();
    int setting = 1;
    if (sv.TrackSetting)
        setting = sv.TrackSetting();
    else if (const TQLXApplication* app = QLXApp())
        setting = app->options.musicTrack;
    const std::string name = TrackName(setting);
    if (musicVolume == 0) {
        // Marked at once, so that a track that ends before the worker closes the player does not
        // start the next one.
        musicClosed = true;
        if (musicWorker)
            musicWorker->PostClose();
        return;
    }
    if (name != CurrentTrack() || force || musicClosed)
        RequestTrack(name);
    ApplyVolumes(true);
    musicClosed = false;
}

void TSoundContainer::RequestTrack(const std::string& name) {
    {
        std::lock_guard<std::mutex> hold(musicMutex);
        currentTrack = name;
    }
    // A close still waiting was asked before this track: the track is what the player wants now.
    if (musicWorker)
        musicWorker->PostNext(true);
}

bool TSoundContainer::MusicAllowed() const {
    return (musicVolume > 0 && !musicClosed && !musicUnavailable) || NarrationOnWorker();
}

void TSoundContainer::PauseMusic() {
    NoteNarration();
    if (!musicUnavailable && MusicLevelOn() && musicWorker)
        musicWorker->PostPause();
}

void TSoundContainer::ResumeMusic() {
    const TSoundServices& sv = SoundServices();
    if (sv.WindowShown && !sv.WindowShown())
        return;
    ForceResumeMusic();
}

void TSoundContainer::ForceResumeMusic() {
    NoteNarration();
    if (!musicUnavailable && MusicLevelOn() && musicWorker)
        musicWorker->PostResume();
}

void TSoundContainer::MusicFrame() {
    NoteNarration();
    std::vector<std::string> files;
    {
        std::lock_guard<std::mutex> hold(musicMutex);
        files.swap(missingFiles);
    }
    TQLXApplication* app = QLXApp();
    for (const std::string& file : files)
        if (app)
            app->MessageById(40, file);
}

// --- Worker -----------------------------------------------------------------------------------

bool TSoundContainer::MusicPlaying() {
    return player && player->Mode() == plat::MusicMode::Playing;
}

bool TSoundContainer::ResumePlayer() {
    if (!player || player->Mode() != plat::MusicMode::Paused)
        return false;
    player->Resume();
    return true;
}

void TSoundContainer::PausePlayer() {
    if (player && player->Mode() == plat::MusicMode::Playing)
        player->Pause();
}

void TSoundContainer::SetMusicVolume(int value) {
    if (player)
        player->SetVolume(value);
}

void TSoundContainer::ApplyMusicVolumeOnWorker() {
    // The levels are the main thread's: it posts the volume whenever they change, and the
    // worker applies the last one to a player that starts.
    SetMusicVolume(musicVolume * 10);
}

void TSoundContainer::PlayNextTrack() {
    if (!player)
        return;
    const std::string name = CurrentTrack();
    std::string file, missing;
    if (name.empty() || name == kMixedTrack) {
        // The mixed tracks one after another, from the track number on, skipping missing ones.
        albumNumber = 1;
        for (int i = 0; i < kTrackCount && file.empty(); ++i) {
            const int t = (trackNumber - 1 + i) % kTrackCount + 1;
            const std::string candidate = musicFolder + std::to_string(albumNumber) + std::to_string(t) + ".ogg";
            if (plat::FileExists(candidate)) {
                file = candidate;
                trackNumber = t % kTrackCount + 1;
            }
        }
        if (file.empty())
            missing = musicFolder + std::to_string(albumNumber) + std::to_string(trackNumber) + ".ogg";
    } else {
        file = MusicFile(name);
        if (!plat::FileExists(file)) {
            missing = file;
            file.clear();
        }
    }
    if (!file.empty()) {
        if (player->Open(file) && player->Play()) {
            fileOpen = true;
            openFile = file;
            if (musicWorker)
                musicWorker->PostWatchEnd();
        } else {
            fileOpen = false;
            openFile.clear();
            if (musicWorker)
                musicWorker->PostOpenNew(file);
        }
    } else {
        // The main thread shows the message in its next frame.
        std::lock_guard<std::mutex> hold(musicMutex);
        missingFiles.push_back(missing);
    }
    ApplyMusicVolumeOnWorker();
}

bool TSoundContainer::StartRange(const std::string& file, int start, int end, bool reopen) {
    // A part of another track than the one open needs that track's file.
    if (!fileOpen || reopen || file != openFile) {
        if (!player->Open(file)) {
            fileOpen = false;
            openFile.clear();
            return false;
        }
        fileOpen = true;
        openFile = file;
    }
    if (!player->PlayRange(start, end))
        return false;
    if (musicWorker)
        musicWorker->PostWatchEnd();
    return true;
}

void TSoundContainer::PlayMusic(const std::string& name, int start, int end, bool reopen) {
    ApplyMusicVolumeOnWorker();
    if (!MusicAllowed() || !player)
        return;
    // ".mp3" is looked for as a fallback, but only Ogg Vorbis is decoded.
    std::string file = MusicFile(name);
    if (!plat::FileExists(file))
        file = musicFolder + name + ".mp3";
    {
        std::lock_guard<std::mutex> hold(musicMutex);
        currentTrack.clear();
    }
    if (!StartRange(file, start, end, reopen)) {
        // Once more on a new player; errors are ignored.
        player = makePlayer();
        fileOpen = false;
        openFile.clear();
        if (!player) {
            musicUnavailable = true;
            return;
        }
        ApplyMusicVolumeOnWorker();
        StartRange(file, start, end, true);
    }
    if (reopen)
        ApplyMusicVolumeOnWorker();
}

void TSoundContainer::MusicEnded() {
    if (musicUnavailable || musicClosed || musicVolume <= 0 || !player || !player->IsOpen())
        return;
    // A part that stops before the end (the tutorial's) is not repeated.
    if (player->Position() < player->Length())
        return;
    if (!NarrationOnWorker() && musicWorker)
        musicWorker->PostNext();
}

void TSoundContainer::OpenNewPlayer(const std::string& file) {
    player = makePlayer();
    fileOpen = false;
    openFile.clear();
    if (!player || !player->Open(file)) {
        musicUnavailable = true;
        return;
    }
    fileOpen = true;
    openFile = file;
    ApplyMusicVolumeOnWorker();
    if (!player->Play()) {
        musicUnavailable = true;
        return;
    }
    if (musicWorker)
        musicWorker->PostWatchEnd();
}

void TSoundContainer::ClosePlayer() {
    if (player) {
        player->Stop();
        player->Close();
    }
    fileOpen = false;
    openFile.clear();
    musicClosed = true;
}
