#pragma once
// Listing the chosen-voice engine's voices and selecting one: the voice list
// of the voice dialog mirrors the enumerator (row n is the n-th mode after a
// Reset), the selected row's mode record becomes the engine, and the choice
// with its pitch, speed and volume is kept in the ini file's [Voice] section.
//
// The selection decides; the voice dialog shows: it works on the plain view
// below, which the dialog implements with its list and track bars. The forms
// without a view argument work on the installed view (the program's voice
// dialog) and do nothing before one is installed.
#include "speech/engines/tts_interfaces.h"

#include <QString>

#include <optional>

// The voice list and the speed, pitch and volume track bars as the selection
// sees them.
class VoiceSelectionView {
public:
    enum class Bar { Speed, Pitch, Volume };

    virtual ~VoiceSelectionView() = default;
    // Empties the list without reporting a change of row.
    virtual void ClearVoices() = 0;
    virtual void AddVoice(const QString& name) = 0;
    virtual int VoiceCount() const = 0;
    virtual QString VoiceAt(int row) const = 0;
    // The selected row; -1 when none is selected.
    virtual int VoiceRow() const = 0;
    // Selects a row without taking its voice (-1: none).
    virtual void SelectVoiceRow(int row) = 0;
    // The text of the selected row; empty when none is selected.
    virtual QString SelectedVoice() const = 0;
    // Takes the selected row's mode record, as a click on the list does.
    virtual void TakeSelectedVoice() = 0;
    // Sets a bar's largest, then smallest value, then its position.
    virtual void SetBarRange(Bar bar, int lowest, int highest, int position) = 0;
    virtual void SetBarFrequency(Bar bar, int frequency) = 0;
    virtual int BarPosition(Bar bar) const = 0;
    virtual void SetBarPosition(Bar bar, int position) = 0;
    // Enables the three bars and their labels.
    virtual void EnableBars() = 0;
};

// The view the forms without an argument work on (null: none).
void SetVoiceSelectionView(VoiceSelectionView* view);

// The voice the list selects by default when it is filled.
inline const QString kDefaultVoiceName = QStringLiteral("Jakub");

// Empties the list, lists every mode in the enumerator's order and selects
// the first one named exactly "Jakub", else the first, taking its mode
// record. Nothing without an enumerator.
void FillVoiceList(VoiceSelectionView& view);
void FillVoiceList();

// Replaces the engine with one for the selected mode record: the sink is
// unregistered from the old engine, the new engine's speed, pitch and volume
// ranges go to the view's track bars (which are enabled), the sink is
// registered with it and speech is ready. Without a mode record it only
// releases the old engine.
void SelectEngine(VoiceSelectionView& view);
void SelectEngine();

// Writes person, pitch, speed and volume from the view. Nothing when no
// voice is selected (there is no voice at all).
void SaveVoiceSettings(VoiceSelectionView& view);
void SaveVoiceSettings();

// With the voice allowed and a stored person: selects that voice (letter case
// aside), takes its mode, selects its engine and applies the stored pitch,
// speed and volume. A stored person the list does not hold is reported and
// otherwise treated as none stored.
void LoadVoiceSettings(VoiceSelectionView& view);
void LoadVoiceSettings();

// The mode at a position of the enumerator's order; empty when the
// enumerator lists fewer modes. A failure code is raised.
std::optional<TTSMODEINFOA> ModeAt(ITTSEnumA& enumerator, int index);
