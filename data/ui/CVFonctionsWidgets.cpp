// The routines of CVFonctions.h that need widgets, a screen or sound: defined
// here, in a room with windows, so that the data module builds without them.
#include "data/CVFonctions.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/WindowCentring.h"

#include <QComboBox>
#include <QListWidget>

void PlaySuccessSound()
{
    SoundPlayer::PlayAsync(QStringLiteral("son/succes.wav"));
}

void PlayFailureSound()
{
    SoundPlayer::PlayAsync(QStringLiteral("son/echec.wav"));
}

void FreeComboBoxObjects(QComboBox* comboBox)
{
    if (comboBox)
        comboBox->clear();
}

void FreeCheckListBoxObjects(QListWidget* checkListBox)
{
    if (checkListBox)
        checkListBox->clear();
}

void FreeListBoxObjects(QListWidget* listBox)
{
    if (listBox)
        listBox->clear();
}

// Forms ask for it before they are shown, when their layout has not yet given
// them their size: the window is placed once it has it.
void CenterForm(QWidget* form)
{
    CentreWindowWhenSized(form);
}
