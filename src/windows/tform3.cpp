/*
 * Builds the language dialog. FormCreate adds one radio button for each language from
 * TResourceLocalizer::GetLanguages. Each button's group id equals its position, which also indexes
 * m_bases. Any change that checks an entry runs languagergroupClick, which makes that entry's base
 * the current language and re-captions the dialog. RunEnvironmentMenu maps the current language to
 * an entry, runs the dialog, and on OK writes the language.
 */
#include "windows/tform3.h"

#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/string_ids.h"
#include "foundation/ui_services.h"
#include "windows/dialog_controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {
// The vertical spacing between entries: entry i sits at y = 28 + 28 * i, so entry 2 sits at 84.
constexpr int kEntryHeight = 28;
} // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    resize(481, 315);

    languagergroup = new QGroupBox(this);
    languagergroup->setObjectName(QStringLiteral("languagergroup"));
    languagergroup->setGeometry(24, 16, 433, 233);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    okbitbtn = MakeButton(this, "okbitbtn", {136, 268, 90, 25});
    cancelbitbtn = MakeButton(this, "cancelbitbtn", {256, 268, 90, 25});
    okbitbtn->setDefault(true);

    connect(okbitbtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelbitbtn, &QPushButton::clicked, this, &QDialog::reject);
    // A selection from code emits idToggled (not idClicked): the handler runs
    // for the entry that becomes selected, whoever selected it.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) languagergroupClick();
    });
}

void TForm3::FormCreate() {
    LanguageList languages;
    TResourceLocalizer::GetLanguages(languages);
    for (const auto& [name, base] : languages) {
        auto* button = new QRadioButton(name, languagergroup);
        // Taken before the append, so the id, the button's place in languagebuttons and its base
        // in m_bases all agree.
        const int index = static_cast<int>(languagebuttons.size());
        button->setObjectName(QStringLiteral("languagergroup%1").arg(index));
        button->setGeometry(16, 28 + index * kEntryHeight, 400, 24);
        m_group->addButton(button, index);
        languagebuttons.append(button);
        m_bases.append(base);
    }
    // Selecting the first entry makes its language current for a moment;
    // the ini file's language is current again right after.
    SetItemIndex(0);
    // Undoes the language change that the previous line's toggle made.
    ReadLanguage();
    SetCaptions();
    setTabOrder(languagergroup, okbitbtn);
    setTabOrder(okbitbtn, cancelbitbtn);
}

void TForm3::SetCaptions() {
    setWindowTitle(Str(kStrEnvironmentCaption));
    languagergroup->setTitle(Str(kStrLanguageGroup));
    okbitbtn->setText(Str(kStrOk));
    cancelbitbtn->setText(Str(kStrCancel));
}

void TForm3::languagergroupClick() {
    const int index = ItemIndex();
    // checkedId gives -1 when no entry is checked.
    if (index < 0) return;
    SetCurrentLanguage(m_bases[index]);
    SetCaptions();
}

int TForm3::ItemIndex() const {
    return m_group->checkedId();
}

void TForm3::SetItemIndex(int index) {
    const int count = static_cast<int>(languagebuttons.size());
    // Clamps to the last entry. With 3 entries, 5 becomes 2, while anything below 0 clears the
    // selection.
    if (index >= count) index = count - 1;
    if (index < 0) {
        // An exclusive group keeps one entry checked: let go of it briefly.
        if (QAbstractButton* checked = m_group->checkedButton()) {
            // Exclusivity is dropped for a moment, because an exclusive group would keep the
            // checked button checked.
            m_group->setExclusive(false);
            checked->setChecked(false);
            m_group->setExclusive(true);
        }
        return;
    }
    languagebuttons[index]->setChecked(true);
}

void RunEnvironmentMenu(TForm3& dialog) {
    // With integer division, a language of 2000 selects entry 1, and 0 to 999 gives -1, which
    // means no entry. Checking an entry also makes its base current through the toggle handler.
    dialog.SetItemIndex(CurrentLanguage() / 1000 - 1);
    // Kept so that after OK the restart message is shown only when the selection really changed.
    const int noted = dialog.ItemIndex();

    // The focus goes to the selected entry (the first when none is).
    QWidget* entry = dialog.ItemIndex() >= 0 ? dialog.languagebuttons[dialog.ItemIndex()]
                                             : dialog.languagebuttons.value(0);
    if (entry) entry->setFocus(Qt::OtherFocusReason);
    if (dialog.exec() != QDialog::Accepted) return;

    WriteLanguage();
    if (dialog.ItemIndex() != noted) ShowMessage(Str(kStrAppliesAfterRestart));
}
