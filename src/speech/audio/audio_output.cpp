#include "speech/audio/audio_output.h"

#include "speech/audio/audio_mixer.h"
#include "speech/audio/sound_device.h"
#include "speech/audio/speech_transcript.h"

namespace {
bool g_soundLost = false;
} // namespace

SoundDevice& AudioOutput() {
    // Never destroyed: closing is explicit, and no static destructor may race
    // the audio thread.
    static SoundDevice* device = new SoundDevice(Audio());
    return *device;
}

void OpenAudioOutput() {
    SoundDevice& device = AudioOutput();
    if (device.IsOpen()) return;
    device.Open();
    // The device says so on standard error itself; the transcript notes it too
    // unless the dummy driver was asked for.
    const QString driver = device.DriverName();
    const bool asked = qEnvironmentVariable("SDL_AUDIODRIVER") == driver;
    g_soundLost = (driver == QLatin1String("dummy") || driver == QLatin1String("clock")) && !asked;
    if (g_soundLost)
        TranscribeSpeech(
            QStringLiteral("audio"), QStringLiteral("note"),
            QStringLiteral("no sound device; playing silently through %1").arg(driver));
}

bool ProgramSoundLost() {
    return g_soundLost;
}

void CloseAudioOutput() {
    AudioOutput().Close();
}
