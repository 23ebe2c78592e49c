/*
 * Runs the Voice menu command: refuses with a message when the voice is off or nothing is listed,
 * otherwise loads the stored choice and shows the dialog modally; OK stores and reloads it.
 */
#include "speech/voice_menu.h"

#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/string_ids.h"
#include "foundation/ui_services.h"
#include "speech/screen_reader.h"
#include "speech/speech_output.h"
#include "speech/tform4.h"
#include "speech/voice_selection.h"

#include <QListWidget>

QString NoVoicesAvailableText() {
    return Str(kStrNoVoicesAvailable);
}

void RunVoiceMenu(TForm4& dialog, const QString& mainCaption) {
    if (!Settings().voiceallowed) {
        ShowMessage(Str(kStrVoiceOff));
        return;
    }
    // Nothing to choose from: say so rather than open an empty dialog.
    if (dialog.voicelist->count() == 0) {
        ShowMessage(NoVoicesAvailableText());
        return;
    }
    // With no engine yet, the selected voice becomes the engine and is stored, giving a first run
    // something to load.
    if (!Speech().SpeechReady) {
        SelectEngine(dialog);
        SaveVoiceSettings(dialog);
    }
    LoadVoiceSettings(dialog);

    dialog.voicelist->setFocus(Qt::OtherFocusReason);
    if (dialog.exec() == QDialog::Accepted) {
        SaveVoiceSettings(dialog);
        LoadVoiceSettings(dialog);
        SpeakAndWait(Str(kStrVoiceSelected));
    } else {
        SpeakControlAndWait(mainCaption); // the main window's title
    }
}
