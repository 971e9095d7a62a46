// The routines of CVFonctions.h that need widgets, a screen or sound: defined
// here, in a room with windows, so that the data module builds without them.
#include "data/CVFonctions.h"
#include "platform/ui/SoundPlayer.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWidget>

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

void CenterForm(QWidget* form)
{
    if (!form)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    form->move((area.width() - form->width()) / 2, (area.height() - form->height()) / 2);
}
