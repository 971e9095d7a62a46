/*
 * Shows, for one pupil, the fees of his level not given to him and the fees he holds, and moves a
 * fee from one list to the other through ParametrageFraisParEleve. Each list item carries its own
 * copy of the fee, and the add and withdraw commands take it from the selected item. m_fraisLus
 * holds the pupil's fee rows as read at the last load. A command refuses when none were read, and
 * every load reads them again. After a command both lists are reloaded, so they show what is
 * stored.
 */
#include "fees/setup/UnitParametrageFraisParEleve.h"
#include "data/RecordLock.h"
#include "data/CVFonctions.h"
#include "data/entities/UniteCFrais.h"
#include "fees/accounts/MoneyCents.h"
#include "forms/FormSave.h"
#include "forms/FeeSetupWidgets.h"
#include "fees/setup/ParametrageFraisParEleve.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QListWidget* newList(QWidget* parent, const QString& name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // Only one fee at a time can be chosen in each list.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Each item shows the fee's label and amount and owns its fee.
void fillList(QListWidget* list, const QList<TCFrais>& fees)
{
    FreeListBoxObjects(list);
    for (const TCFrais& frais : fees) {
        auto* item = new QListWidgetItem(frais.GetLibelle() + QStringLiteral(" -- ")
                                             + GeneralNumberText(frais.GetMontant()),
                                         list);
        // The item holds its copy of the fee through a shared pointer, so a command keeps it even
        // if the list is reloaded meanwhile.
        item->setData(Qt::UserRole, QVariant::fromValue(std::make_shared<TCFrais>(frais)));
    }
}

std::shared_ptr<TCFrais> selectedFee(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    // An item can stay current after its selection is cleared, so only an item that is both
    // current and selected counts.
    if (!item || !item->isSelected())
        return nullptr;
    return item->data(Qt::UserRole).value<std::shared_ptr<TCFrais>>();
}

// How adding or withdrawing one of his fees fails.
FormSaveFailure givingFailure(QWidget* parent)
{
    // Used for an add and for a plain withdrawal; BitBtn2Click gives another prefix, without the
    // sound, when rows were being cancelled.
    return {.errorPrefix = QStringLiteral("Une erreur est survenue : \r\n"), .parent = parent};
}

} // namespace

TFormParametrageFraisParEleve::TFormParametrageFraisParEleve(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormParametrageFraisParEleve"));
    Label1 = NewFeeLabel(this, QStringLiteral("Frais du niveau non attribués a l'élève"), QStringLiteral("Label1"));
    ListBoxFraisNiveau = newList(this, QStringLiteral("ListBoxFraisNiveau"));
    LabelFraisEleve = NewFeeLabel(this, QString(), QStringLiteral("LabelFraisEleve"));
    LabelFraisEleve->setWordWrap(true);
    ListBoxFraisEleve = newList(this, QStringLiteral("ListBoxFraisEleve"));
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Ajouter"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Retirer"));
    BitBtn3 = NewFeeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Fermer"));

    auto* commands = new QVBoxLayout;
    commands->addStretch();
    commands->addWidget(BitBtn1);
    commands->addWidget(BitBtn2);
    commands->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(LabelFraisEleve, 0, 2);
    lists->addWidget(ListBoxFraisNiveau, 1, 0);
    lists->addLayout(commands, 1, 1);
    lists->addWidget(ListBoxFraisEleve, 1, 2);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(closing);
    resize(700, 380);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { close(); });
}

QString TFormParametrageFraisParEleve::FraisAvecAucunVersement(const QString& Matricule, const QString& Code_Niveau)
{
    return ParametrageFraisParEleve::FraisAvecAucunVersement(Matricule, Code_Niveau);
}

void TFormParametrageFraisParEleve::LoadFraisEleve()
{
    FreeListBoxObjects(ListBoxFraisEleve);
    // Read again at every load, so the next add or withdrawal starts from the pupil's rows as
    // stored now.
    m_fraisLus = ParametrageFraisParEleve::FraisLus(Matricule);
    fillList(ListBoxFraisEleve,
             ParametrageFraisParEleve::FraisEleve(Matricule, ParametrageFraisParEleve::IdsFromListe(ListeIDFrais)));
}

void TFormParametrageFraisParEleve::LoadFraisNiveau()
{
    FreeListBoxObjects(ListBoxFraisNiveau);
    fillList(ListBoxFraisNiveau, ParametrageFraisParEleve::FraisNiveau(
                                     Matricule, Code_Niveau, ParametrageFraisParEleve::IdsFromListe(ListeIDFrais)));
}

std::shared_ptr<TCFrais> TFormParametrageFraisParEleve::getSelectedFraisNiveau() const
{
    return selectedFee(ListBoxFraisNiveau);
}

std::shared_ptr<TCFrais> TFormParametrageFraisParEleve::getSelectedFraisEleve() const
{
    return selectedFee(ListBoxFraisEleve);
}

void TFormParametrageFraisParEleve::BitBtn1Click()
{
    const std::shared_ptr<TCFrais> frais = getSelectedFraisNiveau();
    if (!frais) {
        MessageDialogs::Error(QStringLiteral("Aucun Frais sélectionné pour être ajouté à un élève"), this);
        return;
    }
    // The pupil's rows could not be read at the last load, so he is told as deleted elsewhere and
    // nothing is given.
    if (!m_fraisLus) {
        MessageDialogs::Error(RecordLock::DeletedElsewhere(QStringLiteral("Cet élève")), this);
        return;
    }
    const auto give = [&] {
        ParametrageFraisParEleve::AjouterFrais(*frais, {Matricule, Nom, Prenom}, m_session.Annee, m_session.Login,
                                               *m_fraisLus);
    };
    // SaveFromForm tells the user of any failure; the lists are reloaded in both cases so they
    // match what is stored.
    const bool saved = SaveFromForm(give, givingFailure(this));
    if (saved)
        PlaySuccessSound();
    reloadLists();
}

void TFormParametrageFraisParEleve::BitBtn2Click()
{
    const std::shared_ptr<TCFrais> frais = getSelectedFraisEleve();
    if (!frais) {
        MessageDialogs::Error(QStringLiteral("Aucun Frais sélectionné pour suppression"), this);
        return;
    }
    using Retrait = ParametrageFraisParEleve::Retrait;
    // Starts as a plain deletion; RetirerFrais reports which way the withdrawal went.
    Retrait outcome = Retrait::Supprime;
    if (!m_fraisLus) {
        MessageDialogs::Error(RecordLock::DeletedElsewhere(QStringLiteral("Cet élève")), this);
        return;
    }
    const auto withdraw = [&] {
        ParametrageFraisParEleve::RetirerFrais(*frais, {Matricule, Nom, Prenom}, m_session.Annee, m_session.Login,
                                               *m_fraisLus, outcome);
    };
    // A withdrawal that had begun cancelling his rows (the fee holds only
    // cancelled receipts) is told as a withdrawal from the level is, without the sound.
    const auto told = [&] {
        // Given as a function, so the outcome is read after the failed work has run, not when the
        // command started.
        return outcome == Retrait::Annule
                   ? FormSaveFailure{.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"),
                                     .parent = this,
                                     .failureSound = false}
                   : givingFailure(this);
    };
    if (!SaveFromForm(withdraw, told)) {
        reloadLists();
        return;
    }
    // Valid payments block the withdrawal: it is told as a warning, without the sound, and the
    // lists are left as they are.
    if (outcome == Retrait::VersementsValides) {
        MessageDialogs::Warning(QStringLiteral("Il y a des Versements VALIDES pour ce Frais effectués par cet élève\r\n"
                                               "Impossible de le retirer parmi les frais de l'élève."),
                                this);
        return;
    }
    PlaySuccessSound();
    reloadLists();
}

void TFormParametrageFraisParEleve::reloadLists()
{
    try {
        // The pupil's list comes first and also rereads m_fraisLus. An error stops before the
        // level's list is loaded and is shown.
        LoadFraisEleve();
        LoadFraisNiveau();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

#include "moc_UnitParametrageFraisParEleve.cpp"
