#pragma once
// The environment dialog: the interface language. A language selected here
// is current at once (the dialog re-captions itself, and every text looked
// up afterwards comes in it); OK also writes it to the ini file, and the
// menus and windows show it after the next start.
#include <QDialog>
#include <QList>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    // Runs once at start-up, right after construction, inside the error guard.
    void FormCreate();

    // Runs whenever an entry becomes selected, by the user or by the program.
    void languagergroupClick();

    // The radio group's selection, as a position in its entries (-1: none).
    // Setting it limits the position to the entries: the last entry for
    // anything higher, no selection for anything below 0.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // For tests: the language base an entry carries.
    int LanguageOf(int index) const { return m_bases.value(index); }

    QGroupBox* languagergroup = nullptr;
    QList<QRadioButton*> languagebuttons; // the group's entries, in order
    QPushButton* okbitbtn = nullptr;
    QPushButton* cancelbitbtn = nullptr;

private:
    void SetCaptions();

    QButtonGroup* m_group = nullptr;
    QList<int> m_bases;
};

// The main window's Environment command: selects the current language's
// entry, shows the dialog; OK writes the language and, when the selection
// changed, says that the change applies after the next start.
void RunEnvironmentMenu(TForm3& dialog);
