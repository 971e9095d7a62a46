/*
 * Dialog that moves ticked students from one class of the session's year into another class. The
 * source combo drives a student list read from the year database and filtered by good standing and
 * by a name search; the destination combo only loads that class's subjects. Both subject lists are
 * kept in members so that the save can match the source class's tests to the destination's. A
 * click on Transférer goes through m_save, which runs transfer(). transfer() checks the choices,
 * asks for confirmation, hands the ticked students to TransfertEleves inside SaveFromForm, then
 * reports who was moved and re-reads the list.
 */
#include "students/movements/TransfertEleve.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCEleve.h"
#include "data/ui/EntityCombos.h"
#include "students/movements/TransfertEleves.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/SelectAllCheckBox.h"
#include "students/record/StudentCheckList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormTransfertEleve::TFormTransfertEleve(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_save(this)
{
    setObjectName(QStringLiteral("FormTransfertEleve"));
    setWindowTitle(QStringLiteral("Transfert d'élèves"));
    ComboBoxClasseDepart = NamedDropDownList(this, QStringLiteral("ComboBoxClasseDepart"));
    ComboBoxClasseDestination = NamedDropDownList(this, QStringLiteral("ComboBoxClasseDestination"));
    EditRecherche = NamedEdit(this, QStringLiteral("EditRecherche"), 60);
    UnsavedWorkGuard::NotWork(EditRecherche);  // a search: no work to keep
    CheckBoxElevesSelectionner = new SelectAllCheckBox(this);
    CheckBoxElevesSelectionner->setObjectName(QStringLiteral("CheckBoxElevesSelectionner"));
    CheckBoxElevesEnRegleUniquement = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxElevesEnRegleUniquement->setObjectName(QStringLiteral("CheckBoxElevesEnRegleUniquement"));
    // Checked at start, so the first list shows only students in good standing; clicking it
    // re-reads the list through refreshWithTotal.
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    ButtonSelectionAleatoire
        = NamedButton(this, QStringLiteral("ButtonSelectionAleatoire"), QStringLiteral("Sélctionner au &hasard"));
    JvValidateEditNombre = new QSpinBox(this);
    JvValidateEditNombre->setObjectName(QStringLiteral("JvValidateEditNombre"));
    // 0 is allowed in the box but refused by ButtonSelectionAleatoireClick, which needs a value
    // from 1 to the number of students listed.
    JvValidateEditNombre->setRange(0, 100000);
    CheckListBoxEleves = new StudentCheckList(this);
    CheckListBoxEleves->setObjectName(QStringLiteral("CheckListBoxEleves"));
    LabelTotal = NamedLabel(this, QStringLiteral("LabelTotal"), QStringLiteral("Total : 0"));
    LabelSelection = NamedLabel(this, QStringLiteral("LabelSelection"), QStringLiteral("Sélection : 0"));
    // transfer() treats an Unchecked state of this box as nothing ticked in the list it is bound
    // to.
    CheckListBoxEleves->Bind(CheckBoxElevesSelectionner, LabelSelection);
    CandidatsSelectionne = NamedButton(this, QStringLiteral("CandidatsSelectionne"), QStringLiteral("&Transférer"));
    ButtonFermer = NamedButton(this, QStringLiteral("ButtonFermer"), QStringLiteral("&Fermer"));

    auto* classes = new QFormLayout;
    classes->addRow(QStringLiteral("De la classe : "), ComboBoxClasseDepart);
    classes->addRow(QStringLiteral("Vers la classe : "), ComboBoxClasseDestination);
    classes->addRow(QStringLiteral("Nom de l'élève :"), EditRecherche);
    auto* options = new QHBoxLayout;
    options->addWidget(CheckBoxElevesSelectionner);
    options->addWidget(CheckBoxElevesEnRegleUniquement);
    options->addStretch();
    options->addWidget(JvValidateEditNombre);
    options->addWidget(ButtonSelectionAleatoire);
    auto* labels = new QHBoxLayout;
    labels->addWidget(LabelTotal);
    labels->addStretch();
    labels->addWidget(LabelSelection);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(classes);
    layout->addLayout(options);
    layout->addWidget(CheckListBoxEleves, 1);
    layout->addLayout(labels);
    layout->addLayout(RightButtonRow({CandidatsSelectionne, ButtonFermer}));
    resize(640, 560);

    // Only the source combo re-reads the list; the destination combo just reloads its subjects,
    // which are used later to match tests.
    ConnectGuarded(ComboBoxClasseDepart, &QComboBox::activated, this, [this] { ComboBoxClasseDepartChange(); });
    ConnectGuarded(ComboBoxClasseDestination, &QComboBox::activated, this,
                   [this] { ComboBoxClasseDestinationChange(); });
    ConnectGuarded(CheckBoxElevesEnRegleUniquement, &QCheckBox::clicked, this, [this] { refreshWithTotal(); });
    ConnectGuarded(EditRecherche, &QLineEdit::textChanged, this, [this] { refreshWithTotal(); });
    connect(ButtonSelectionAleatoire, &QPushButton::clicked, this, [this] { ButtonSelectionAleatoireClick(); });
    ConnectGuarded(CandidatsSelectionne, &QPushButton::clicked, this, [this] { CandidatsSelectionneClick(); });
    connect(ButtonFermer, &QPushButton::clicked, this, [this] { close(); });
}

void TFormTransfertEleve::Prepare()
{
    // Both combos list the same classes of the session's year, so the same class can be chosen
    // twice; transfer() refuses that.
    TCClasse::LoadComboboxClasse(ComboBoxClasseDepart, m_session.Annee, QString(), false);
    TCClasse::LoadComboboxClasse(ComboBoxClasseDestination, m_session.Annee, QString(), false);
    Entity::SelectFirstItem(ComboBoxClasseDepart);
    Entity::SelectFirstItem(ComboBoxClasseDestination);
    // Subjects of both classes are loaded first; the source handler also fills the list and its
    // total.
    ComboBoxClasseDestinationChange();
    ComboBoxClasseDepartChange();
    // Reset once the list is filled for the first time.
    LabelSelection->setText(QStringLiteral("Sélection : 0"));
}

void TFormTransfertEleve::ComboBoxClasseDepartChange()
{
    const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasseDepart);
    // With no class chosen, the subject list is empty; transfer() refuses a missing source anyway.
    ListeMatieresClasseDepart = classe ? TransfertEleves::MatieresDeClasse(classe->GetCode()) : QStringList();
    refreshWithTotal();
}

void TFormTransfertEleve::ComboBoxClasseDestinationChange()
{
    const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasseDestination);
    // The list is not re-read: which students are listed depends on the source class alone. A
    // source subject missing from this list sends every test of that subject to the unmatched
    // list, and the transfer deletes the marks on those tests.
    ListeMatieresClasseDestination = classe ? TransfertEleves::MatieresDeClasse(classe->GetCode()) : QStringList();
}

void TFormTransfertEleve::refreshWithTotal()
{
    RefreshCheckListBoxEleves();
    // Counts the rows shown after the filters, not the class's full roll.
    LabelTotal->setText(QStringLiteral("Total : ") + QString::number(CheckListBoxEleves->count()));
}

void TFormTransfertEleve::RefreshCheckListBoxEleves()
{
    const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasseDepart);
    // With no source class, the list is emptied without a query.
    if (!classe) {
        CheckListBoxEleves->Clear();
        return;
    }
    // Only students with exclu = '0' are listed; redoublant and en_regle come back as Oui/Non for
    // display.
    QString sql = QStringLiteral(
        "SELECT P.mat, P.nom, P.pnom, IF(redoublant = '1', 'Oui', 'Non') AS redoublant, "
        "IF(E.en_regle = '1', 'Oui', 'Non') AS en_regle, E.sexe\n"
        "FROM personne P INNER JOIN eleve E ON E.mat = P.mat\n"
        "WHERE E.idclasse = ? AND E.exclu = '0'\n");
    QVariantList values{classe->GetCode()};
    if (CheckBoxElevesEnRegleUniquement->isChecked())
        sql += QStringLiteral("AND E.en_regle = '1'   \n");
    if (!EditRecherche->text().trimmed().isEmpty()) {
        // Matches against "NOM PRENOM", trimmed and upper-cased. A missing first name is read as
        // empty, so CONCAT does not yield NULL and drop the row.
        sql += QStringLiteral("AND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE ?\n");
        // The trimmed text is wrapped in %, so it may fall anywhere in the full name; it fills the
        // second placeholder, after the class code.
        values.append(QStringLiteral("%") + EscapeLikePattern(EditRecherche->text().trimmed()) + QStringLiteral("%"));
    }
    // Read before the list is emptied: a server out of reach leaves it as it was.
    const SqlResult rows = KVDataModule->Year().run(sql + QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC"), values);
    CheckListBoxEleves->Clear();
    for (int i = 0; i < rows.size(); ++i)
        CheckListBoxEleves->Add(std::make_shared<TCEleve>(
            rows.text(i, QStringLiteral("mat")), rows.text(i, QStringLiteral("nom")),
            rows.text(i, QStringLiteral("pnom")), rows.text(i, QStringLiteral("redoublant")),
            rows.text(i, QStringLiteral("en_regle")), rows.text(i, QStringLiteral("sexe"))));
    CheckListBoxEleves->UpdateSelection();
}

void TFormTransfertEleve::ButtonSelectionAleatoireClick()
{
    const int listed = CheckListBoxEleves->count();
    // With nothing listed, it returns silently without a warning.
    if (listed == 0)
        return;
    const int k = JvValidateEditNombre->value();
    // Example: with 12 listed, asking for 15 is refused with "entre 1 et 12"; 0, the box's
    // minimum, is refused too.
    if (k < 1 || k > listed) {
        MessageDialogs::Warning(QStringLiteral("Le nombre d'élèves à sélectionner est incorrecte.\r\n"
                                               "Il doit être compris entre 1 et ")
                                    + QString::number(listed),
                                this);
        return;
    }
    // Ticks only the rows whose indices the draw returns, drawn between 0 and listed − 1, the
    // list's row range.
    CheckListBoxEleves->CheckOnly(RandomDistinctIntegers(0, listed - 1, k));
}

void TFormTransfertEleve::CandidatsSelectionneClick()
{
    // A transfer whose outcome the server could not tell is asked about
    // first: held, it is told, made no second time, and the list shows the
    // students where the server holds them.
    const QString classes = classesChosen();
    m_save.Run({[this] { transfer(); }, [this](const QString&) { refreshWithTotal(); },
                [classes](const QString&) {
                    return QStringLiteral("le transfert des élèves %1 est enregistré.").arg(classes);
                },
                [this] { refreshWithTotal(); }});
}

QString TFormTransfertEleve::classesChosen() const
{
    const auto source = Entity::CurrentObject<TCClasse>(ComboBoxClasseDepart);
    const auto destination = Entity::CurrentObject<TCClasse>(ComboBoxClasseDestination);
    // A missing class gives an empty code in the text instead of a null dereference.
    return QStringLiteral("de la classe de %1 vers la classe de %2")
        .arg(source ? source->GetCode() : QString(), destination ? destination->GetCode() : QString());
}

void TFormTransfertEleve::transfer()
{
    // Tested first, so a click with nothing ticked is refused before any other question.
    if (CheckBoxElevesSelectionner->checkState() == Qt::Unchecked) {
        MessageDialogs::Warning(QStringLiteral("Vous devez sélectionner au moins un élève."), this);
        return;
    }
    const auto source = Entity::CurrentObject<TCClasse>(ComboBoxClasseDepart);
    const auto destination = Entity::CurrentObject<TCClasse>(ComboBoxClasseDestination);
    if (!destination) {
        MessageDialogs::Warning(QStringLiteral("Vous devez sélectionner la classe de destination."), this);
        return;
    }
    // A missing source is reported the same way as two identical classes.
    if (!source || source->GetCode() == destination->GetCode()) {
        MessageDialogs::Warning(QStringLiteral("Vous devez sélectionner des classes différentes."), this);
        return;
    }
    // The confirmation comes after every check on the combos and before the ticked students are
    // read.
    if (!MessageDialogs::Confirm(QStringLiteral("Confirmez-vous ce tranfert?"), this))
        return;
    const QList<std::shared_ptr<TCEleve>> eleves = CheckListBoxEleves->Checked();
    // The students handed over are the ones Checked() returns, so an empty result stops here even
    // when the box state allowed it.
    if (eleves.isEmpty()) {
        MessageDialogs::Warning(QStringLiteral("Veuillez sélectionner les élèves à transférer"), this);
        return;
    }
    TransfertEleves::Resultat resultat;
    // The tests are matched inside the save, not when the combos changed, so they are read as they
    // stand at transfer time, using the subject lists the combo handlers loaded.
    const auto transferer = [&] {
        const TransfertEleves::CorrespondanceNotes notes = TransfertEleves::Correspondance(
            source->GetCode(), destination->GetCode(), ListeMatieresClasseDepart, ListeMatieresClasseDestination);
        resultat = TransfertEleves::Transferer(eleves, *source, *destination, notes, m_session.Login,
                                               m_session.Annee);
    };
    // On failure the prefixed error is shown and the method stops here; resultat stays empty.
    if (!SaveFromForm(transferer, {.errorPrefix = QStringLiteral("Une erreur est survenue : \r\n"),
                                   .parent = this}))
        return;
    // When nobody is accepted, Transferer has changed no class, moved no mark and written no
    // journal row.
    if (resultat.acceptes.isEmpty()) {
        MessageDialogs::Error(
            QStringLiteral("Veuillez annuler tous les versements effectués par ces élèves avant de les transférer"),
            this);
        return;
    }
    // Shown only now: the transfer is committed.
    MessageDialogs::Information(TransfertEleves::Resume(int(eleves.size()), resultat.refuses), this);
    // Re-reads the source class, so the moved students leave the list.
    refreshWithTotal();
}

#include "moc_TransfertEleve.cpp"
