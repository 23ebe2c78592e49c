/*
 * A test double for the wave list. Each overridden call becomes one line of text appended to
 * `calls`, with optional name checking and a callback after each entry. Play and Stop also
 * maintain the list of items currently sounding. RecordedSoundCues points the sound cue state at
 * its waves and a timer while it lives, and resets that state at both ends of its life.
 */
#include "testsupport/recording_wave_list.h"

#include "speech/sound_cues.h"

void RecordingWaveList::record(const QString& call, const QString& name) {
    // The check runs before anything is appended, so a rejected name leaves `calls` as it was.
    if (knownNames && !knownNames->contains(name)) RaiseWaveNotFound(name);
    calls << call;
    if (onCall) onCall(call);
}

void RecordingWaveList::LoadFromFile(const QString& fileName) {
    // Loading checks no name and is always recorded.
    calls << QStringLiteral("load ") + fileName;
    if (onCall) onCall(calls.last());
}

void RecordingWaveList::SetLooped(const QString& name, bool looped) {
    record(QStringLiteral("looped %1 %2").arg(name).arg(looped ? 1 : 0), name);
}

void RecordingWaveList::SetFrequency(const QString& name, double samplesPerSecond) {
    // The 'g' format with 17 digits prints whole rates without decimals (128000 gives "128000")
    // and fractional ones in full (22050.5 gives "22050.5").
    record(QStringLiteral("rate %1 %2").arg(name, QString::number(samplesPerSecond, 'g', 17)),
           name);
}

void RecordingWaveList::SetVolume(const QString& name, int volume) {
    record(QStringLiteral("volume %1 %2").arg(name).arg(volume), name);
}

void RecordingWaveList::Play(const QString& name) {
    // The name is checked before m_sounding changes, so an unknown name leaves the sounding list
    // untouched.
    if (knownNames && !knownNames->contains(name)) RaiseWaveNotFound(name);
    // Removing first and then appending moves a replayed name to the end: with [a, b], Play a
    // gives [b, a].
    m_sounding.removeAll(name);
    m_sounding << name;
    record(QStringLiteral("play ") + name, name);
}

void RecordingWaveList::PlayAndWait(const QString& name) {
    // Waiting playback does not count as sounding.
    record(QStringLiteral("wait ") + name, name);
}

void RecordingWaveList::Stop(const QString& name) {
    if (knownNames && !knownNames->contains(name)) RaiseWaveNotFound(name);
    m_sounding.removeAll(name);
    record(QStringLiteral("stop ") + name, name);
}

QStringList RecordingWaveList::sounding() const {
    return m_sounding;
}

// The expiry handler is connected only to the own timer, so a timer passed in keeps just its own
// handlers.
RecordedSoundCues::RecordedSoundCues(QTimer* timer) : m_timer(timer ? timer : &m_ownTimer) {
    if (!timer)
        QObject::connect(&m_ownTimer, &QTimer::timeout, [this] {
            SoundCues().NotesPlaying = false;
            m_ownTimer.stop();
        });
    // The state is reset before binding, so notes left over from an earlier test cannot leak into
    // this one.
    SoundCues() = SoundCueState();
    SoundCues().waves = &waves;
    SoundCues().timer = m_timer;
}

RecordedSoundCues::~RecordedSoundCues() {
    // The timer is stopped before the state is reset, so a pending expiry does not fire after the
    // waves are unbound.
    m_timer->stop();
    SoundCues() = SoundCueState();
}

QStringList Texts(const std::vector<const char*>& texts) {
    QStringList list;
    // The texts are decoded as UTF-8, so expected texts with accented letters compare equal to the
    // recorded ones.
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}
