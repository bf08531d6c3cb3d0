// The sound objects of the main form: the voice code reader and the sound container, created at
// start-up after the controller and freed at shut-down, with the services that reach them.
#ifndef ZZ_SHELL_SOUND_H
#define ZZ_SHELL_SOUND_H

class TQLXApplication;

// Creates the voice code reader, then the sound container on the audio device (none: sound is
// unavailable), and installs the effect, voice and comment services.
void CreateSoundObjects(TQLXApplication& app, int edition);
// Frees the sound container, then the voice code reader, and closes the audio device.
void FreeSoundContainer();
void FreeVoiceCodeReader();
// The element of "#ipanel" that holds a seat's speech bubble (0..10), 0 before the panel exists.
int SeatBubbleElement(int seat);

#endif
