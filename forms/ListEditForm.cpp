/*
 * Implements the list-and-panel dialog. setEditMode shows or hides the panel made by NewEditPanel,
 * turns the list controls off or on, resizes, recentres and marks the panel's content as saved. An
 * UnsavedWorkGuard watches the panel's entries only in edit mode. A title click sets the sort
 * column and turns the direction over before Rafraichirtab reloads. DeleteAfterConfirmation chains
 * the permission read, the question and the removal, each database step under SaveFromForm, and
 * reloads after a failure or a success.
 */
#include "forms/ListEditForm.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "data/ListOrder.h"
#include "platform/ui/ResultGrid.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>

TListEditForm::TListEditForm(QWidget* parent) : QDialog(parent)
{
    // Only the panel holds work: the list and its search lose nothing.
    m_unsaved = new UnsavedWorkGuard(this, [this] {
        // Outside edit mode, or before a panel exists, the guard gets an empty list and so has
        // nothing to ask about.
        return m_editMode && m_panel ? UnsavedWorkGuard::OfEntriesIn(m_panel)() : QStringList();
    });
}

bool TListEditForm::UserAgreesToLeavePanel()
{
    return m_unsaved->UserAgreesToClose();
}

void TListEditForm::SetClientHeight(int height)
{
    // The layout may need more room than the designed height on some fonts.
    const int needed = layout() ? layout()->minimumSize().height() : 0;
    // For example, a designed height of 300 with a layout needing 340 gives 340; the width is
    // kept.
    resize(width(), qMax(height, needed));
}

void TListEditForm::DBGrid1TitleClick(const QString& field)
{
    Trich = field;
    // The direction turns over whatever column was clicked before, so a click on a new column also
    // flips it.
    Trisens = NextSortDirection(Trisens);
    Rafraichirtab();
}

void TListEditForm::SortOnTitleClicks(TResultGrid* grid)
{
    connect(grid, &TResultGrid::titleClicked, this,
            [this](const QString& field) { RunGuarded(this, [&] { DBGrid1TitleClick(field); }); });
}

QFrame* TListEditForm::NewEditPanel(const QString& name)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    m_panel = panel;
    return panel;
}

void TListEditForm::LayOutEditPanel(QLayout* fields, const QList<QPushButton*>& buttons)
{
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->addLayout(fields);
    panelLayout->addLayout(ButtonRow(buttons));
}

QVBoxLayout* TListEditForm::LayOutList(TResultGrid* grid, const QList<QPushButton*>& buttons)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addLayout(ButtonRow(buttons));
    layout->addWidget(m_panel);
    return layout;
}

void TListEditForm::DeleteAfterConfirmation(const std::function<bool()>& allowed,
                                            const std::function<bool()>& remove, const DeletionTexts& texts)
{
    const FormSaveFailure told{.errorPrefix = texts.failurePrefix,
                               .parent = this,
                               .kind = texts.failureKind,
                               .afterFailure = [this] { Rafraichirtab(); }};
    // Starts true so that, when no `allowed` is given, the question is asked straight away.
    bool allowedNow = true;
    if (allowed && !SaveFromForm([&] { allowedNow = allowed(); }, told))
        return;
    if (!allowedNow || !MessageDialogs::Confirm(texts.question, this))
        return;
    bool removed = false;
    if (!SaveFromForm([&] { removed = remove(); }, told))
        return;
    // The sound plays only when remove deleted; a refusal under the lock still reloads below.
    if (removed)
        PlaySuccessSound();
    RunGuarded(this, [this] { Rafraichirtab(); });
}

void TListEditForm::DeleteAfterConfirmation(const std::function<bool()>& allowed,
                                            const std::function<bool()>& remove)
{
    DeleteAfterConfirmation(allowed, remove, DeletionTexts());
}

void TListEditForm::EnterEditMode(int clientHeight)
{
    setEditMode(true, clientHeight);
}

void TListEditForm::LeaveEditMode(int clientHeight)
{
    setEditMode(false, clientHeight);
}

void TListEditForm::ShowListWhenGone(const std::optional<RecordAsRead>& edited, int listHeight)
{
    // The form leaves edit mode only with a record given and RereadAfterFailure returning false.
    if (!m_editMode || !edited || edited->RereadAfterFailure())
        return;
    LeaveEditMode(listHeight);
    Rafraichirtab();
}

void TListEditForm::setEditMode(bool editing, int clientHeight)
{
    m_editMode = editing;
    for (QWidget* control : m_listControls)
        control->setEnabled(!editing);
    if (m_panel)
        m_panel->setVisible(editing);
    SetClientHeight(clientHeight);
    CenterForm(this);
    // The panel's current content becomes its unchanged state, so leaving without typing asks
    // nothing.
    m_unsaved->MarkSaved();
}

void TListEditForm::done(int result)
{
    KVDataModule->CloseAllDataSet();
    QDialog::done(result);
}

#include "moc_ListEditForm.cpp"
