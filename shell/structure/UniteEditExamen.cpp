/*
 * Creates exams one after the other, or, once Charger has run, modifies one exam's name and its
 * series. The list box holds the series to save: rows are added by AddSerie from the series list
 * opened with Insérer, and removed with Retirer. Enregistrer passes through m_save to saveTyped,
 * which checks the name, the series and name uniqueness before creating or modifying. Success
 * clears the dialog after a creation and closes it after a modification.
 */
#include "shell/structure/UniteEditExamen.h"
#include "shell/structure/NamedItemSaveFailure.h"
#include "forms/ColumnLimits.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/KVDataModuleU.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormWidgets.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "shell/structure/UniteSerie.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Starts in create mode (Edit false, Id -1); Charger switches it to modifying.
TFormEditExamen::TFormEditExamen(const QString& login, QWidget* parent)
    : QDialog(parent), m_login(login), m_examens(login), m_save(this)
{
    setObjectName(QStringLiteral("FormEditExamen"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Enregistrer"));
    Edit1 = NamedEdit(this, QStringLiteral("Edit1"), 100);
    LimitToColumn(Edit1, QStringLiteral("examens.nom"));
    SetUpperCaseTyping(Edit1);
    Label1 = NamedLabel(this, QStringLiteral("Label1"), QStringLiteral("Nom :"));
    Label2 = NamedLabel(this, QStringLiteral("Label2"), QStringLiteral("Séries :"));
    BitBtn3 = NamedButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Insérer"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    BitBtn4 = NamedButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Retirer"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 0, Qt::AlignTop);
    grid->addWidget(ListBox1, 1, 1, 3, 1);
    grid->addWidget(BitBtn3, 1, 2);
    grid->addWidget(BitBtn4, 2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(RightButtonRow({BitBtn1, BitBtn2}));
    resize(380, 260);

    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    UnsavedWorkGuard::CloseOnClick(BitBtn2, this);
    ConnectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    ConnectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

// The fields are registered after they are filled, so the baseline is the stored exam. The series
// list counts as one extra field: it is read as the list box names and restored by refilling the
// box.
void TFormEditExamen::Charger(int num)
{
    Id = num;
    Edit = true;
    m_lue = ManageExamen::Read(num);
    Edit1->setText(m_lue->text(QStringLiteral("nom")));
    ListBox1->clear();
    ListBox1->addItems(m_examens.SeriesOf(num));
    m_fields = EditedFields({Edit1});
    m_fields.AddField([this] { return QVariant(series()); }, [this](const QVariant& names) {
        ListBox1->clear();
        ListBox1->addItems(names.toStringList());
    });
    m_fields.Remember();
}

// Returns the names in the list box's row order.
QStringList TFormEditExamen::series() const
{
    QStringList names;
    for (int row = 0; row < ListBox1->count(); ++row)
        names << ListBox1->item(row)->text();
    return names;
}

// A name already listed is ignored, so picking the same series twice leaves one row.
void TFormEditExamen::AddSerie(const QString& nom)
{
    if (!series().contains(nom))
        ListBox1->addItem(nom);
}

void TFormEditExamen::BitBtn3Click()
{
    TFormSerie list(1, true, m_login, this);
    // The series list gets this dialog so that a picked series can be passed back.
    list.FormEditExamen = this;
    list.setWindowTitle(ApplicationTitle() + QStringLiteral(" -- Serie d'examens"));
    ShowModal(list);
}

void TFormEditExamen::BitBtn4Click()
{
    // Does nothing when no row is selected. takeItem hands over the item, so it is deleted here.
    if (ListBox1->count() > 0 && ListBox1->currentRow() >= 0)
        delete ListBox1->takeItem(ListBox1->currentRow());
}

void TFormEditExamen::BitBtn1Click()
{
    // The trimmed name is only used in the success message.
    const QString nom = Edit1->text().trimmed();
    m_save.Run({[this] { saveTyped(); }, [this](const QString&) { showSaved(); },
                [nom](const QString&) { return QStringLiteral("l'examen « %1 » est enregistré.").arg(nom); },
                {}});
}

void TFormEditExamen::saveTyped()
{
    if (RefuseMissingName(Edit1->text(), QStringLiteral("Veuillez saisir le nom de l'examen."), MessageKind::Error,
                          this))
        return;
    if (ListBox1->count() == 0) {
        MessageDialogs::Plain(QStringLiteral("Aucune série sélectionnée."), this);
        return;
    }
    const QString nom = Edit1->text();
    const QString taken = Edit ? QStringLiteral("Il existe un autre examen avec ce nom.")
                               : QStringLiteral("Il existe un examen avec ce nom.");
    // When creating, -1 is passed so that no exam is left out of the check; when modifying, the
    // exam's own Id is left out.
    if (m_examens.NameTaken(nom, Edit ? Id : -1)) {
        RefuseInput(taken, MessageKind::Error, this);
        KVDataModule->CloseAllDataSet();
        return;
    }
    // On failure the typing stays for the next click: a save the server may
    // hold is asked about first, any other is made again.
    const auto save = [&] {
        if (Edit)
            m_examens.Modify(*m_lue, nom, series());
        else
            m_examens.Create(nom, series());
    };
    // The edited fields are passed only when modifying, together with a reload through
    // Charger(Id).
    if (SaveFromForm(save, NamedItemSaveFailure(this, taken, Edit ? &m_fields : nullptr, [this] { Charger(Id); })))
        showSaved();
}

void TFormEditExamen::showSaved()
{
    // A modification closes the dialog; a creation leaves it empty for the next exam.
    if (Edit) {
        close();
        return;
    }
    Edit1->clear();
    ListBox1->clear();
}

// Datasets are closed on every way out of the dialog, including Fermer.
void TFormEditExamen::done(int result)
{
    KVDataModule->CloseAllDataSet();
    QDialog::done(result);
}

#include "moc_UniteEditExamen.cpp"
