/*
 * Loads a sound bank file into a list of named items and plays them as voices of the audio mixer.
 * ReadBankFile pulls the raw bytes and soundbank::Decode turns them into waves. LoadFromFile wraps
 * each wave's samples in a shared WaveData and then swaps the whole list in. Each item keeps its
 * own rate, volume and looping flag, handed to the mixer on every Start, and the id of its current
 * voice, so that later rate or volume changes reach the sound already playing. Lookups go by exact
 * name and raise VeltraError for an unknown one.
 */
#include "speech/audio/mixer_wave_list.h"

#include "foundation/errors.h"
#include "speech/audio/audio_mixer.h"
#include "speech/audio/sound_bank.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

void RaiseWaveNotFound(const QString& name) {
    throw VeltraError(QStringLiteral("Wave '%1' not found").arg(name));
}

namespace {

// The whole file, read with the C library so that failures carry errno.
std::vector<uint8_t> ReadBankFile(const QString& fileName) {
    // The path goes through Qt's file-name encoding so that a non-ASCII name reaches fopen in the
    // form the file system uses.
    const QByteArray path = QFile::encodeName(fileName);
    FILE* f = std::fopen(path.constData(), "rb");
    if (!f) RaiseFileErrorFromErrno(errno);
    std::vector<uint8_t> bytes;
    long size = -1;
    // The size comes from seeking to the end. A failed seek or ftell leaves size at -1 and is
    // reported with the errno of that call, saved before fclose can change it.
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        const int err = errno;
        std::fclose(f);
        RaiseFileErrorFromErrno(err);
    }
    // Checked here as well as in Decode, so an oversized file is refused before a buffer of its
    // size is allocated.
    if (static_cast<uint64_t>(size) > soundbank::kMaxFileSize) {
        std::fclose(f);
        throw soundbank::FormatError("the file is larger than a sound bank can be (" +
                                     std::to_string(size) + " bytes)");
    }
    bytes.resize(static_cast<size_t>(size));
    // An empty file skips fread and yields no bytes, which Decode then rejects as a truncated
    // header.
    const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
    const int err = errno;
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) RaiseFileErrorFromErrno(err);
    bytes.resize(got); // a file that shrank meanwhile reads as truncated
    return bytes;
}

} // namespace

MixerWaveList::MixerWaveList(AudioMixer& mixer) : m_mixer(mixer) {}

MixerWaveList::~MixerWaveList() {
    StopAll();
}

void MixerWaveList::StopAll() {
    for (Item& item : m_items)
        if (item.voice) {
            m_mixer.StopVoice(item.voice);
            item.voice = 0;
        }
}

// Reading and decoding finish before any state changes, so a FileError or a damaged bank leaves
// the current items and their voices untouched. Only FormatError is rewrapped, naming just the
// file's base name.
void MixerWaveList::LoadFromFile(const QString& fileName) {
    std::vector<soundbank::Wave> waves;
    try {
        const std::vector<uint8_t> bytes = ReadBankFile(fileName);
        waves = soundbank::Decode(bytes.data(), bytes.size());
    } catch (const soundbank::FormatError& e) {
        throw VeltraError(QStringLiteral("The sound bank %1 is damaged: %2.")
                              .arg(QFileInfo(fileName).fileName(), QString::fromUtf8(e.what())));
    }
    std::vector<Item> items;
    items.reserve(waves.size());
    for (soundbank::Wave& w : waves) {
        auto data = std::make_shared<WaveData>();
        data->samples = std::move(w.samples);
        data->sampleRate = static_cast<int>(w.sampleRate);
        Item item;
        // The bank only admits printable ASCII names, so the Latin-1 conversion keeps them byte
        // for byte.
        item.name = QString::fromLatin1(w.name.data(), static_cast<qsizetype>(w.name.size()));
        // The item's playback rate starts at the stored rate; SetFrequency later changes only the
        // item, not the shared WaveData.
        item.rate = w.sampleRate;
        item.wave = std::move(data);
        items.push_back(std::move(item));
    }
    // Old voices are stopped only once the new list is complete, because the items that hold their
    // ids are about to be replaced.
    StopAll();
    m_items = std::move(items);
}

// Linear search by exact name: if a bank holds a name twice, the first item wins and the later one
// cannot be reached.
MixerWaveList::Item& MixerWaveList::Find(const QString& name) {
    for (Item& item : m_items)
        if (item.name == name) return item;
    RaiseWaveNotFound(name);
}

void MixerWaveList::SetLooped(const QString& name, bool looped) {
    Find(name).looped = looped;
}

// The setting is kept for the next Play and, while a voice is live, applied to it at once.
void MixerWaveList::SetFrequency(const QString& name, double samplesPerSecond) {
    Item& item = Find(name);
    item.rate = samplesPerSecond;
    if (item.voice) m_mixer.SetVoiceRate(item.voice, samplesPerSecond);
}

void MixerWaveList::SetVolume(const QString& name, int volume) {
    Item& item = Find(name);
    item.volume = volume;
    if (item.voice) m_mixer.SetVoiceVolume(item.voice, volume);
}

void MixerWaveList::Play(const QString& name) {
    Start(Find(name));
}

void MixerWaveList::Start(Item& item) {
    if (item.voice) m_mixer.StopVoice(item.voice);
    item.voice = m_mixer.PlayWave(item.wave, item.rate, item.volume, item.looped);
}

std::chrono::milliseconds MixerWaveList::WaitBound(const QString& name) {
    return BoundOf(Find(name));
}

// The length in seconds is the sample count over the item's current rate, capped at 60. One
// millisecond is added against truncation, then the margin. Example: 24000 samples at 48000 per
// second give 500 ms, so the bound is 501 + 500 = 1001 ms. A rate of zero gives 1 + 500 = 501 ms.
std::chrono::milliseconds MixerWaveList::BoundOf(const Item& item) {
    double seconds = 0;
    if (item.rate > 0) seconds = static_cast<double>(item.wave->samples.size()) / item.rate;
    // A wave stretched to minutes by a tiny rate still must not freeze the program.
    seconds = std::min(seconds, 60.0);
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000) + 1) + kWaitMargin;
}

void MixerWaveList::PlayAndWait(const QString& name) {
    Item& item = Find(name);
    const std::chrono::milliseconds bound = BoundOf(item);
    Start(item);
    // A stalled device (or a looped item) must not hold the program forever:
    // past the bound the item is stopped.
    if (!m_mixer.WaitVoice(item.voice, bound)) m_mixer.StopVoice(item.voice);
    // The voice id is cleared whether the wave ended or was stopped, so a later Stop or Start does
    // not act on it again.
    item.voice = 0;
}

void MixerWaveList::Stop(const QString& name) {
    Item& item = Find(name);
    if (item.voice) {
        m_mixer.StopVoice(item.voice);
        item.voice = 0;
    }
}

QStringList MixerWaveList::Names() const {
    QStringList names;
    for (const Item& item : m_items)
        names << item.name;
    return names;
}
