/*
 * Builds a dialog whose result grid stretches over a row of buttons that subclasses fill through
 * AddButton, each handler run under RunGuarded. DeleteNumberedRow runs a row's check and its
 * removal together through SaveFromForm, shows any refusal plainly and reloads the list. Every way
 * of closing passes through done, which closes the data module's shared datasets.
 */
#include "forms/GridButtonsForm.h"
#include "data/KVDataModuleU.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ResultGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TGridButtonsForm::TGridButtonsForm(const QString& gridName, QWidget* parent)
    : QDialog(parent), m_grid(new TResultGrid(this)), m_buttons(new QWidget(this))
{
    m_grid->setObjectName(gridName);
    // The layout is parented to m_buttons, so AddButton can reach it later through
    // m_buttons->layout().
    new QHBoxLayout(m_buttons);
    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the grid all extra height, and the button row keeps its natural size.
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_buttons);
}

QPushButton* TGridButtonsForm::AddButton(const QString& name, const QString& caption,
                                         std::function<void()> click)
{
    QPushButton* button = NamedButton(m_buttons, name, caption);
    m_buttons->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, click = std::move(click)] { RunGuarded(this, click); });
    return button;
}

void TGridButtonsForm::DeleteNumberedRow(const std::function<QString(int)>& check,
                                         const std::function<QString(const SqlRow&)>& remove,
                                         const std::function<void()>& reload)
{
    // An empty grid stops here, before its "num" value or shown row is read.
    if (RefuseWhenEmpty(m_grid, MessageKind::Plain, this))
        return;
    QString refusal;
    const auto deleteRow = [&] {
        // remove runs only when check returns an empty refusal, and its own refusal then takes
        // that one's place.
        refusal = check(m_grid->value("num").toInt());
        if (refusal.isEmpty())
            refusal = remove(m_grid->shownRow());
    };
    const FormSaveFailure told{.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r"),
                               .parent = this,
                               .kind = MessageKind::Plain,
                               .afterFailure = reload};
    if (!SaveFromForm(deleteRow, told))
        return;
    if (!refusal.isEmpty()) {
        MessageDialogs::Plain(refusal, this);
        KVDataModule->CloseAllDataSet();
    }
    RunGuarded(this, reload);
}

void TGridButtonsForm::done(int result)
{
    KVDataModule->CloseAllDataSet();
    QDialog::done(result);
}

#include "moc_GridButtonsForm.cpp"
