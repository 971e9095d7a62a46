/*
 * Switches a list form between list mode and edit mode. The subclass registers its panel and list
 * controls. EnterEditMode and LeaveEditMode then show or hide the panel, disable or enable those
 * controls, resize the form and recentre it. done() closes the data module's datasets before the
 * dialog closes.
 */
#include "shell/ListEditForm.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"

#include <QLayout>

TListEditForm::TListEditForm(QWidget* parent) : QDialog(parent) {}

void TListEditForm::SetClientHeight(int height)
{
    // The layout may need more room than the designed height on some fonts.
    const int needed = layout() ? layout()->minimumSize().height() : 0;
    // The width is kept, and the height is the larger of the one asked for and the layout's
    // minimum. For example, asking for 326 when the layout needs 350 gives 350.
    resize(width(), qMax(height, needed));
}

void TListEditForm::EnterEditMode(int clientHeight)
{
    m_editMode = true;
    setListControlsEnabled(false);
    if (m_panel)
        m_panel->setVisible(true);
    SetClientHeight(clientHeight);
    CenterForm(this);
}

void TListEditForm::LeaveEditMode(int clientHeight)
{
    m_editMode = false;
    setListControlsEnabled(true);
    if (m_panel)
        m_panel->setVisible(false);
    SetClientHeight(clientHeight);
    CenterForm(this);
}

void TListEditForm::done(int result)
{
    // Accept and reject both pass through done, so the datasets are closed whichever way the
    // dialog ends.
    KVDataModule->CloseAllDataSet();
    QDialog::done(result);
}

void TListEditForm::setListControlsEnabled(bool enabled)
{
    // Until SetListControls is called the list is empty, and nothing is disabled or enabled.
    for (QWidget* control : m_listControls)
        control->setEnabled(enabled);
}
