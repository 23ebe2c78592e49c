/*
 * Keeps the voice dialog's list and track bars, the chosen-voice engine and the ini file's [Voice]
 * section in step. FillVoiceList copies mode names into the view and takes one row's mode record;
 * SelectEngine builds the engine from that record and feeds its ranges to the bars; Save and Load
 * move the selected name and bar positions through the ini file. Engine state lives in
 * SpeechEngines() and Speech().
 */
#include "speech/voice_selection.h"

#include "foundation/ini_file.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/string_ids.h"
#include "foundation/ui_services.h"
#include "speech/attribute_range.h"
#include "speech/engines/tts_result.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"

#include <climits>

namespace {
const QString kSection = QStringLiteral("Voice");
const QString kPerson = QStringLiteral("person");
const QString kPitch = QStringLiteral("pitch");
const QString kSpeed = QStringLiteral("speed");
const QString kVolume = QStringLiteral("volume");

// Track bars hold ints; an engine value beyond them stands for the largest.
int TrackValue(uint32_t value) {
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

void ApplyAttributes(VoiceSelectionView& view, ITTSAttributesA& attributes) {
    using Bar = VoiceSelectionView::Bar;
    if (std::optional<AttributeRange> speed = ReadSpeedRange(attributes)) {
        view.SetBarRange(Bar::Speed, TrackValue(speed->lowest), TrackValue(speed->highest),
                         TrackValue(speed->current));
        // A tick every tenth of the range: speed 50 to 250 gives (250 - 50) / 10 = 20.
        view.SetBarFrequency(Bar::Speed, TrackValue((speed->highest - speed->lowest) / 10));
    }
    if (std::optional<AttributeRange> pitch = ReadPitchRange(attributes)) {
        view.SetBarRange(Bar::Pitch, TrackValue(pitch->lowest), TrackValue(pitch->highest),
                         TrackValue(pitch->current));
        // The same tenth, taken in int: pitch 80 to 180 gives a tick every 10.
        view.SetBarFrequency(
            Bar::Pitch, (static_cast<int>(pitch->highest) - static_cast<int>(pitch->lowest)) / 10);
    }
    // Volume gets no tick interval here, so its bar keeps the one it had.
    if (std::optional<AttributeRange> volume = ReadVolumeRange(attributes))
        view.SetBarRange(Bar::Volume, TrackValue(VolumeLevel(volume->lowest)),
                         TrackValue(VolumeLevel(volume->highest)),
                         TrackValue(VolumeLevel(volume->current)));
}

// The first matching row, or -1; with duplicate names the earliest wins.
int FindVoiceRow(const VoiceSelectionView& view, const QString& name, Qt::CaseSensitivity cs) {
    for (int row = 0; row < view.VoiceCount(); ++row)
        if (view.VoiceAt(row).compare(name, cs) == 0) return row;
    return -1;
}

// Set by SetVoiceSelectionView; while null, every form without a view argument does nothing.
VoiceSelectionView* g_view = nullptr;

template <typename F> void OnVoiceDialog(F f) {
    if (g_view) f(*g_view);
}
} // namespace

std::optional<TTSMODEINFOA> ModeAt(ITTSEnumA& enumerator, int index) {
    // Rewinds, then fetches index + 1 records and keeps the last: index 2 needs three Next calls,
    // and with only two modes the third fetch is empty, giving nullopt.
    CheckResult(enumerator.Reset());
    TTSMODEINFOA mode;
    for (int i = 0; i <= index; ++i) {
        uint32_t fetched = 0;
        CheckResult(enumerator.Next(1, &mode, &fetched));
        if (fetched != 1) return std::nullopt;
    }
    return mode;
}

void FillVoiceList(VoiceSelectionView& view) {
    std::shared_ptr<ITTSEnumA> enumerator = SpeechEngines().enumerator;
    if (!enumerator) return;
    view.ClearVoices();
    CheckResult(enumerator->Reset());
    for (;;) {
        TTSMODEINFOA mode;
        uint32_t fetched = 0;
        CheckResult(enumerator->Next(1, &mode, &fetched));
        if (fetched != 1) break;
        view.AddVoice(mode.szModeName);
    }
    if (view.VoiceCount() == 0) {
        // No voice left: a mode taken earlier must not be selected later.
        SpeechEngines().selectedMode.reset();
        return;
    }
    // Exact case here: with "Anna" and "Jakub" listed, row 1 is selected; without "Jakub", row 0.
    const int preferred = FindVoiceRow(view, kDefaultVoiceName, Qt::CaseSensitive);
    view.SelectVoiceRow(preferred >= 0 ? preferred : 0);
    // Selecting a row does not take its voice, so this sets selectedMode explicitly; SelectEngine
    // reads it later.
    view.TakeSelectedVoice();
}

void SelectEngine(VoiceSelectionView& view) {
    SpeechEngineState& s = SpeechEngines();
    if (Speech().SpeechReady && s.engine) {
        // Silence the old engine while the sink still hears it: its AudioStop
        // must clear TtsAudioActive, or the flag would stay set with no
        // engine left to clear it.
        if (Speech().TtsAudioActive) CheckResult(s.engine->AudioReset());
        CheckResult(s.engine->UnRegister(s.sinkKey));
    }
    // Released even when no new engine follows, so no old engine survives a missing mode.
    s.engine.reset();
    s.attributes.reset();
    if (!s.enumerator || !s.selectedMode) return;

    std::shared_ptr<ITTSCentralA> engine;
    CheckResult(s.enumerator->Select(s.selectedMode->gModeID, &engine, s.audioDestination));
    // The engine is stored before the bars are set: each bar position set by ApplyAttributes can
    // run the dialog's change handler, which sends its tag to SpeechEngines().engine.
    s.engine = engine;
    Speech().SpeechReady = true;

    std::shared_ptr<ITTSAttributesA> attributes;
    CheckResult(engine->QueryAttributes(&attributes));
    s.attributes = attributes;
    ApplyAttributes(view, *attributes);
    view.EnableBars();

    // The sink came with the dialog's speech set-up; without it the engine
    // could never report the end of its audio.
    if (s.sink) CheckResult(engine->Register(s.sink, &s.sinkKey));
}

void SaveVoiceSettings(VoiceSelectionView& view) {
    // No selected row means no voice at all; the stored values are then left as they were.
    if (view.VoiceRow() < 0) return;
    IniFile ini = ConfigFile();
    ini.WriteString(kSection, kPerson, view.SelectedVoice());
    ini.WriteInteger(kSection, kPitch, view.BarPosition(VoiceSelectionView::Bar::Pitch));
    ini.WriteInteger(kSection, kSpeed, view.BarPosition(VoiceSelectionView::Bar::Speed));
    ini.WriteInteger(kSection, kVolume, view.BarPosition(VoiceSelectionView::Bar::Volume));
}

void LoadVoiceSettings(VoiceSelectionView& view) {
    if (!Settings().voiceallowed) return;
    const IniFile ini = ConfigFile();
    const QString person = ini.ReadString(kSection, kPerson, QString());
    // Nothing stored, as on a first run, changes nothing here.
    if (person.isEmpty()) return;
    // Letter case aside, so a stored "jakub" finds the row "Jakub".
    const int row = FindVoiceRow(view, person, Qt::CaseInsensitive);
    if (row < 0) {
        // The voice is gone (uninstalled since it was stored). Say so and go
        // on as on a first run: the caller then takes the listed voice.
        ShowMessage(Str(kStrMissingVoice) + QLatin1Char(' ') + person);
        return;
    }
    view.SelectVoiceRow(row);
    // Order matters: the row's mode record must be taken before SelectEngine builds from it, or
    // the previously taken voice would be built.
    view.TakeSelectedVoice();
    SelectEngine(view);
    // After SelectEngine, which reset the bars to the engine's own values; a missing key gives
    // pitch 0, speed 0 or volume 255.
    view.SetBarPosition(VoiceSelectionView::Bar::Pitch, ini.ReadInteger(kSection, kPitch, 0));
    view.SetBarPosition(VoiceSelectionView::Bar::Speed, ini.ReadInteger(kSection, kSpeed, 0));
    view.SetBarPosition(VoiceSelectionView::Bar::Volume, ini.ReadInteger(kSection, kVolume, 255));
}

void SetVoiceSelectionView(VoiceSelectionView* view) {
    g_view = view;
}

void FillVoiceList() {
    OnVoiceDialog([](VoiceSelectionView& d) { FillVoiceList(d); });
}
void SelectEngine() {
    OnVoiceDialog([](VoiceSelectionView& d) { SelectEngine(d); });
}
void SaveVoiceSettings() {
    OnVoiceDialog([](VoiceSelectionView& d) { SaveVoiceSettings(d); });
}
void LoadVoiceSettings() {
    OnVoiceDialog([](VoiceSelectionView& d) { LoadVoiceSettings(d); });
}
