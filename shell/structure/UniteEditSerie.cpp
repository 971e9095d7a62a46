/*
 * Creates series one after the other, or renames one series once Charger has run. Enregistrer
 * passes through m_save to saveTyped, which needs a name that no other series uses before it
 * creates or renames. After a creation the name is cleared for the next series; after a rename the
 * dialog closes.
 */
#include "shell/structure/UniteEditSerie.h"
#include "shell/structure/NamedItemSaveFailure.h"
#include "forms/ColumnLimits.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/KVDataModuleU.h"
#include "forms/FormWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Starts in create mode; Charger switches it to renaming.
TEditSerieEditSerie::TEditSerieEditSerie(const QString& login, QWidget* parent)
    : QDialog(parent), m_series(login), m_save(this)
{
    setObjectName(QStringLiteral("EditSerieEditSerie"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Enregistrer"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));
    Label1 = NamedLabel(this, QStringLiteral("Label1"), QStringLiteral("Nom :"));
    Edit1 = NamedEdit(this, QStringLiteral("Edit1"), 100);
    LimitToColumn(Edit1, QStringLiteral("series.nom"));
    SetUpperCaseTyping(Edit1);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label1);
    nameRow->addWidget(Edit1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(RightButtonRow({BitBtn1, BitBtn2}));
    resize(340, 100);

    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    UnsavedWorkGuard::CloseOnClick(BitBtn2, this);
}

// Shows the stored name and records it as the baseline that the save compares with.
void TEditSerieEditSerie::Charger(int num)
{
    Id = num;
    Edit = true;
    m_lue = ManageSerie::Read(num);
    Edit1->setText(m_lue->text(QStringLiteral("nom")));
    m_fields = EditedFields({Edit1});
    m_fields.Remember();
}

void TEditSerieEditSerie::BitBtn1Click()
{
    const QString nom = Edit1->text().trimmed();
    m_save.Run({[this] { saveTyped(); }, [this](const QString&) { showSaved(); },
                [nom](const QString&) { return QStringLiteral("la série « %1 » est enregistrée.").arg(nom); },
                {}});
}

void TEditSerieEditSerie::saveTyped()
{
    const QString nom = Edit1->text();
    if (RefuseMissingName(nom, QStringLiteral("Veuillez saisir le nom de la série."), MessageKind::Error, this))
        return;
    const QString taken = Edit ? QStringLiteral("Il existe une autre série avec ce nom.")
                               : QStringLiteral("Il existe une série avec ce nom.");
    // When creating, -1 is passed so that no series is left out of the check; when renaming, its
    // own Id is left out so keeping the name is allowed.
    if (m_series.NameTaken(nom, Edit ? Id : -1)) {
        RefuseInput(taken, MessageKind::Error, this);
        KVDataModule->CloseAllDataSet();
        return;
    }
    // On failure the typing stays for the next click: a save the server may
    // hold is asked about first, any other is made again.
    const auto save = [&] {
        if (Edit)
            m_series.Modify(*m_lue, nom);
        else
            m_series.Create(nom);
    };
    // The edited fields are passed only for a rename, together with a reload through Charger(Id).
    if (SaveFromForm(save, NamedItemSaveFailure(this, taken, Edit ? &m_fields : nullptr, [this] { Charger(Id); })))
        showSaved();
}

void TEditSerieEditSerie::showSaved()
{
    // A rename closes the dialog; a creation leaves it open for the next series.
    if (Edit)
        close();
    else
        Edit1->clear();
}

// Datasets are closed on every way out of the dialog, including Fermer.
void TEditSerieEditSerie::done(int result)
{
    KVDataModule->CloseAllDataSet();
    QDialog::done(result);
}

#include "moc_UniteEditSerie.cpp"
