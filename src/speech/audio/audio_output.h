#pragma once
// The program's one audio device: SDL playing the process-wide mixer Audio().
// Speech opens it on first use; sound cues use the same device.
class SoundDevice;

// The device (created closed on first call).
SoundDevice& AudioOutput();
// Opens it unless it is open already (falls back to the dummy driver).
void OpenAudioOutput();
// Whether the last opening found no sound device the user can hear: it fell
// back to SDL's dummy driver or the program's own clock without the dummy
// driver being asked for. The program's own voice and cues are then silent.
bool ProgramSoundLost();
// Closes it; idempotent. Part of the program's orderly end.
void CloseAudioOutput();
