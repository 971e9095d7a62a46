/*
 * Brings chosen students of a former school year into a class of the working year. Prepare fills
 * the former years and starts a chain of handlers, year then section then level then class, each
 * of which clears the next list under a QSignalBlocker and then calls the next handler itself,
 * ending in RefreshGrid. The former year is read over this dialog's own named connection, and
 * RefreshGrid reads nothing until m_connected is set. Grid selection drives showSelectedName,
 * which fills the name fields for a single student, and proposeTarget, which fills the destination
 * lists. BitBtn1Click checks and asks, then enrols through SaveFromForm under a pending mark, and
 * told refreshes the list.
 */
#include "students/movements/UAjouterAncienEleve.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCSection.h"
#include "data/ui/EntityCombos.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "forms/MarkedSaveTold.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ResultGrid.h"
#include "students/movements/AjoutAncienEleve.h"
#include "students/record/StudentFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <set>

// The connection name carries a fresh UUID, so each open dialog gets its own former-year
// connection and closing one does not drop another's.
TFormAjouterAncienEleve::TFormAjouterAncienEleve(const UserSession& session, const ConnectionSettings& serveur,
                                                 QWidget* parent)
    : QDialog(parent), m_session(session), m_serveur(serveur),
      m_connexion(QStringLiteral("SQLConnectionAnneeScolaire-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setObjectName(QStringLiteral("FormAjouterAncienEleve"));
    ComboBoxAncienneAnneeScoalire = NamedDropDownList(this, QStringLiteral("ComboBoxAncienneAnneeScoalire"));
    ComboBoxAncienneSection = NamedDropDownList(this, QStringLiteral("ComboBoxAncienneSection"));
    ComboBoxAncienNiveau = NamedDropDownList(this, QStringLiteral("ComboBoxAncienNiveau"));
    ComboBoxAncienneClasse = NamedDropDownList(this, QStringLiteral("ComboBoxAncienneClasse"));
    ComboBoxCritereDeRecherche = NamedDropDownList(this, QStringLiteral("ComboBoxCritereDeRecherche"));
    ComboBoxCritereDeRecherche->addItems({QStringLiteral("Noms"), QStringLiteral("Matricule")});
    EditNomOuMatricule = NamedEdit(this, QStringLiteral("EditNomOuMatricule"), 40);
    UnsavedWorkGuard::NotWork(EditNomOuMatricule);  // a search: no work to keep
    SetUpperCaseSearch(EditNomOuMatricule);
    ComboBoxOperateurMoyenne = NamedDropDownList(this, QStringLiteral("ComboBoxOperateurMoyenne"));
    // The chosen operator's index goes to the list filter as filtre.operateur, and Prepare starts
    // it on the last entry.
    ComboBoxOperateurMoyenne->addItems(AjoutAncienEleve::Operateurs);
    JvValidateEditMoyenne = new QDoubleSpinBox(this);
    JvValidateEditMoyenne->setObjectName(QStringLiteral("JvValidateEditMoyenne"));
    JvValidateEditMoyenne->setDecimals(2);
    // The value is the average that the operator compares with (filtre.moyenne). It is limited to
    // 0–20 and starts at 9.
    JvValidateEditMoyenne->setRange(0, 20);
    JvValidateEditMoyenne->setValue(9);
    ComboBoxDecision = NamedDropDownList(this, QStringLiteral("ComboBoxDecision"));
    ComboBoxDecision->addItems(AjoutAncienEleve::Decisions);
    // The index is passed as filtre.decision. ComboBoxAncienneAnneeScoalireChange may move it to
    // AucuneDecision when the former year has no marks.
    ComboBoxDecision->setCurrentIndex(0);
    DBGrid1 = new TResultGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Several students can be enrolled in one save. The name fields only open when exactly one is
    // selected.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setColumns({{QStringLiteral("mat"), QStringLiteral("Matricule"), 80},
                         {QStringLiteral("nomp"), QStringLiteral("Nom(s) et Prénom(s)"), 370},
                         {QStringLiteral("classe"), QStringLiteral("Classe"), 80},
                         {QStringLiteral("moyenne"), QStringLiteral("Moyenne"), 70},
                         {QStringLiteral("decision"), QStringLiteral("decision"), 205}});
    EditNom = NamedEdit(this, QStringLiteral("EditNom"), 100);
    EditPrenom = NamedEdit(this, QStringLiteral("EditPrenom"), 100);
    ComboBoxNouvelleSection = NamedDropDownList(this, QStringLiteral("ComboBoxNouvelleSection"));
    ComboBoxNouveauNiveau = NamedDropDownList(this, QStringLiteral("ComboBoxNouveauNiveau"));
    ComboBoxNouvelleClasse = NamedDropDownList(this, QStringLiteral("ComboBoxNouvelleClasse"));
    CheckBoxEnregle = new QCheckBox(QStringLiteral("En règle ?"), this);
    CheckBoxEnregle->setObjectName(QStringLiteral("CheckBoxEnregle"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Enregistrer"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));

    auto* former = new QFormLayout;
    former->addRow(QStringLiteral("Année scolaire :"), ComboBoxAncienneAnneeScoalire);
    former->addRow(QStringLiteral("Section :"), ComboBoxAncienneSection);
    former->addRow(QStringLiteral("Niveau :"), ComboBoxAncienNiveau);
    former->addRow(QStringLiteral("Classe :"), ComboBoxAncienneClasse);
    auto* search = new QHBoxLayout;
    search->addWidget(ComboBoxCritereDeRecherche);
    search->addWidget(EditNomOuMatricule, 1);
    former->addRow(QStringLiteral("Rechercher :"), search);
    auto* average = new QHBoxLayout;
    average->addWidget(ComboBoxOperateurMoyenne);
    average->addWidget(JvValidateEditMoyenne);
    average->addWidget(ComboBoxDecision, 1);
    former->addRow(QStringLiteral("Moyenne :"), average);
    auto* name = new QHBoxLayout;
    name->addWidget(EditNom, 1);
    name->addWidget(new QLabel(QStringLiteral("Prénom(s) :"), this));
    name->addWidget(EditPrenom, 1);
    auto* target = new QFormLayout;
    target->addRow(QStringLiteral("Nom :"), name);
    target->addRow(QStringLiteral("Section :"), ComboBoxNouvelleSection);
    target->addRow(QStringLiteral("Niveau :"), ComboBoxNouveauNiveau);
    target->addRow(QStringLiteral("Enregistrer cet élève en classe de :"), ComboBoxNouvelleClasse);
    target->addRow(QString(), CheckBoxEnregle);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(former);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(target);
    layout->addLayout(RightButtonRow({BitBtn1, BitBtn2}));
    resize(900, 700);

    // The year list reacts to currentIndexChanged, so changes made in code count too. The other
    // lists use activated, which only fires on the user's choice, which is why the handlers call
    // each other explicitly when they reload a list.
    ConnectGuarded(ComboBoxAncienneAnneeScoalire, &QComboBox::currentIndexChanged, this,
                   [this] { ComboBoxAncienneAnneeScoalireChange(); });
    ConnectGuarded(ComboBoxAncienneSection, &QComboBox::activated, this, [this] { ComboBoxAncienneSectionChange(); });
    ConnectGuarded(ComboBoxAncienNiveau, &QComboBox::activated, this, [this] { ComboBoxAncienNiveauChange(); });
    // The class, decision and operator filters need no cascade: any change only rereads the list.
    for (QComboBox* filter : {ComboBoxAncienneClasse, ComboBoxDecision, ComboBoxOperateurMoyenne})
        ConnectGuarded(filter, &QComboBox::activated, this, [this] { RefreshGrid(); });
    ConnectGuarded(JvValidateEditMoyenne, &QDoubleSpinBox::valueChanged, this, [this] { RefreshGrid(); });
    ConnectGuarded(EditNomOuMatricule, &QLineEdit::textChanged, this, [this] { RefreshGrid(); });
    // The typed text is dropped so that a name is not searched as a matricule, or a matricule as a
    // name.
    ConnectGuarded(ComboBoxCritereDeRecherche, &QComboBox::activated, this, [this] {
        EditNomOuMatricule->clear();
        RefreshGrid();
    });
    ConnectGuarded(ComboBoxNouvelleSection, &QComboBox::activated, this, [this] { ComboBoxNouvelleSectionChange(); });
    ConnectGuarded(ComboBoxNouveauNiveau, &QComboBox::activated, this, [this] { ComboBoxNouveauNiveauChange(); });
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
    // A change of selection renews both the name fields and the proposed target.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        showSelectedName();
        proposeTarget();
    });
    // The target also follows the current row when the set of selected rows stays the same,
    // because proposeTarget prefers the current row when it is selected.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { proposeTarget(); });
    // Its only typed work is a name corrected: choosing students and filters is not.
    new UnsavedWorkGuard(this, [this] { return nameCorrection(); });
    // Nothing is selected yet, so the name fields start empty and disabled.
    showSelectedName();
}

TFormAjouterAncienEleve::~TFormAjouterAncienEleve()
{
    // Closes the former-year connection opened under this dialog's own name.
    AjoutAncienEleve::Deconnecter(m_connexion);
}

bool TFormAjouterAncienEleve::Prepare()
{
    // The years before the working year. The first one listed becomes the year chosen below.
    const QStringList annees = AjoutAncienEleve::AnneesAnterieures(m_session.Annee);
    if (annees.isEmpty()) {
        MessageDialogs::Warning(QStringLiteral("Aucune ancienne année scolaire.\r\n"
                                               "Vous êtes à votre première année avec le projet ORVANE"),
                                this);
        return false;
    }
    // The list is read once the filters are all set, not at each step.
    m_preparing = true;
    {
        // Filling the list without signals keeps its handler from running on each added item. The
        // handler is then called once, and while m_preparing is set its RefreshGrid returns at
        // once.
        const QSignalBlocker blocker(ComboBoxAncienneAnneeScoalire);
        ComboBoxAncienneAnneeScoalire->addItems(annees);
        ComboBoxAncienneAnneeScoalire->setCurrentIndex(0);
    }
    ComboBoxAncienneAnneeScoalireChange();
    // The destination lists always come from the working year, whatever former year is chosen.
    TCSection::LoadCombobox(ComboBoxNouvelleSection, m_session.Annee, false);
    Entity::SelectFirstItem(ComboBoxNouvelleSection);
    ComboBoxNouvelleSectionChange();
    // The last operator is the default.
    ComboBoxOperateurMoyenne->setCurrentIndex(ComboBoxOperateurMoyenne->count() - 1);
    ComboBoxCritereDeRecherche->setCurrentIndex(0);
    EditNomOuMatricule->clear();
    CheckBoxEnregle->setChecked(false);
    CheckBoxEnregle->setEnabled(false);
    setWindowTitle(StudentFormCaption(QStringLiteral(" - Ajout d'anciens élèves")));
    // With every filter now set, the single RefreshGrid below reads the list once.
    m_preparing = false;
    RefreshGrid();
    return true;
}

QString TFormAjouterAncienEleve::formerYear() const
{
    // This is empty when the year list has no item, and ComboBoxAncienneAnneeScoalireChange then
    // stops before connecting.
    return ComboBoxAncienneAnneeScoalire->currentText();
}

void TFormAjouterAncienEleve::clearFormerLists()
{
    for (QComboBox* list : {ComboBoxAncienneSection, ComboBoxAncienNiveau, ComboBoxAncienneClasse}) {
        const QSignalBlocker blocker(list);
        list->clear();
    }
    // An empty result empties the grid. showSelectedName then closes the name fields because no
    // row is left.
    DBGrid1->load(SqlResult());
    showSelectedName();
}

void TFormAjouterAncienEleve::showSelectedName()
{
    const QModelIndexList rows = DBGrid1->selectionModel()->selectedRows();
    m_shown.reset();
    // The name is shown only for exactly one selected row that lies inside the loaded result.
    if (rows.size() == 1 && rows.first().row() < DBGrid1->result().size())
        m_shown = AjoutAncienEleve::FromRow(DBGrid1->result(), rows.first().row());
    EditNom->setText(m_shown ? m_shown->nom : QString());
    EditPrenom->setText(m_shown ? m_shown->pnom : QString());
    EditNom->setEnabled(m_shown.has_value());
    EditPrenom->setEnabled(m_shown.has_value());
}

void TFormAjouterAncienEleve::proposeTarget()
{
    const QItemSelectionModel* selection = DBGrid1->selectionModel();
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty()) {
        m_proposedFor.clear();
        return;
    }
    const QModelIndex current = selection->currentIndex();
    // The current row wins when it is selected; otherwise the smallest selected row is used.
    // Example: rows 5 and 2 selected with the current row on 7, which is not selected, gives row
    // 2.
    int row = rows.first().row();
    if (current.isValid() && selection->isRowSelected(current.row()))
        row = current.row();
    else
        for (const QModelIndex& index : rows)
            row = std::min(row, index.row());
    // The proposal is left as it was, and m_proposedFor is not changed.
    if (row >= DBGrid1->result().size())
        return;
    const AjoutAncienEleve::Ancien eleve = AjoutAncienEleve::FromRow(DBGrid1->result(), row);
    // The same student again, for instance when the selection grows around him, keeps whatever
    // target the user set by hand.
    if (eleve.mat == m_proposedFor)
        return;
    // This is set before the reading, so a failed reading is not repeated until another student is
    // chosen.
    m_proposedFor = eleve.mat;
    try {
        const std::unique_ptr<TCNiveau> niveau = AjoutAncienEleve::NiveauPropose(eleve, m_session.Annee);
        if (!niveau || !niveau->GetSection()) {
            // Nothing to propose: no target at all rather than the one
            // proposed for the student chosen before.
            ComboBoxNouveauNiveau->setCurrentIndex(-1);
            ComboBoxNouveauNiveauChange();
            return;
        }
        const int idSection = niveau->GetSection()->GetId();
        // The section must be chosen first: its handler reloads the levels and resets them to the
        // first, and only then can the proposed level be picked by code.
        Entity::SelectObject<TCSection>(ComboBoxNouvelleSection,
                                        [&](const TCSection& section) { return section.GetId() == idSection; });
        ComboBoxNouvelleSectionChange();
        Entity::SelectObject<TCNiveau>(ComboBoxNouveauNiveau,
                                       [&](const TCNiveau& level) { return level.GetCode() == niveau->GetCode(); });
        ComboBoxNouveauNiveauChange();
    } catch (const AppError& error) {
        // Only a proposal: the lists stay as they were, the reading's failure told.
        MessageDialogs::Error(error.message(), this);
    }
}

QStringList TFormAjouterAncienEleve::nameCorrection() const
{
    // An empty list means nothing is unsaved: no single student is shown, or both fields still
    // hold his stored name.
    if (!m_shown || (EditNom->text() == m_shown->nom && EditPrenom->text() == m_shown->pnom))
        return {};
    return {EditNom->text(), EditPrenom->text()};
}

QList<AjoutAncienEleve::Ancien> TFormAjouterAncienEleve::selectedStudents() const
{
    // The set lists the rows in grid order, whatever order they were selected in.
    std::set<int> rows;
    for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows())
        rows.insert(index.row());
    QList<AjoutAncienEleve::Ancien> eleves;
    for (int row : rows)
        eleves.append(AjoutAncienEleve::FromRow(DBGrid1->result(), row));
    // The typed name replaces the stored one only when the one selected student is the one the
    // fields show, and it is trimmed.
    if (eleves.size() == 1 && m_shown && m_shown->mat == eleves.first().mat) {
        eleves.first().nom = EditNom->text().trimmed();
        eleves.first().pnom = EditPrenom->text().trimmed();
    }
    return eleves;
}

void TFormAjouterAncienEleve::ComboBoxAncienneAnneeScoalireChange()
{
    // Any year change first drops the former lists, the grid and the connection flag, so that a
    // failure below leaves an empty dialog rather than the previous year's data.
    clearFormerLists();
    m_connected = false;
    Anciene_BD.clear();
    if (formerYear().isEmpty())
        return;
    // The database of the chosen year. An empty name means there is nothing to connect to, and the
    // grid stays empty.
    const QString base = AjoutAncienEleve::BaseAnterieure(formerYear());
    if (base.isEmpty())
        return;
    Anciene_BD = base;
    // The server is tested first, so that an unreachable server gets its own message before the
    // named connection is opened.
    if (!TestConnection(base, m_serveur.user, m_serveur.password, m_serveur.server, m_serveur.port)) {
        MessageDialogs::Error(QStringLiteral("Impossible de se connecter au serveur de base de données.\r\n"
                                             "Veuillez vérifier les paramètres de connexion."),
                              this);
        return;
    }
    try {
        AjoutAncienEleve::Connecter(m_connexion, m_serveur, base);
        m_connected = true;
        // A year without marks has no promoted student to list: the list
        // starts on every former student rather than empty.
        if (AjoutAncienEleve::SansNotes(m_connexion))
            ComboBoxDecision->setCurrentIndex(AjoutAncienEleve::AucuneDecision);
        {
            // Same pattern as in Prepare: fill silently, then run the section handler once.
            const QSignalBlocker blocker(ComboBoxAncienneSection);
            TCSection::LoadCombobox(ComboBoxAncienneSection, formerYear(), false);
            Entity::SelectFirstItem(ComboBoxAncienneSection);
        }
        ComboBoxAncienneSectionChange();
    } catch (const std::exception& error) {
        MessageDialogs::Error(QStringLiteral("Impossible de se connecter au serveur de base de données pouir l'année "
                                             "scolaire ")
                                  + formerYear() + QStringLiteral(".\r\nVeuillez vérifier les paramètres de connexion.")
                                  + QStringLiteral("\r\n") + ErrorText(error),
                              this);
    }
}

void TFormAjouterAncienEleve::ComboBoxAncienneSectionChange()
{
    {
        const QSignalBlocker blocker(ComboBoxAncienNiveau);
        ComboBoxAncienNiveau->clear();
        if (const auto section = Entity::CurrentObject<TCSection>(ComboBoxAncienneSection)) {
            // Levels are matched between years by section and code.
            TCNiveau::LoadComboNiveauBySection(ComboBoxAncienNiveau, m_session.Annee, section->GetId());
            Entity::SelectFirstItem(ComboBoxAncienNiveau);
        }
    }
    ComboBoxAncienNiveauChange();
}

void TFormAjouterAncienEleve::ComboBoxAncienNiveauChange()
{
    {
        const QSignalBlocker blocker(ComboBoxAncienneClasse);
        ComboBoxAncienneClasse->clear();
        if (const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxAncienNiveau)) {
            // Classes are read from the former year by the chosen level's code, which is how a
            // level of the working year finds the former classes.
            TCClasse::LoadComboboxClasse(ComboBoxAncienneClasse, formerYear(), niveau->GetCode(), false);
            Entity::SelectFirstItem(ComboBoxAncienneClasse);
        }
    }
    RefreshGrid();
}

void TFormAjouterAncienEleve::ComboBoxNouvelleSectionChange()
{
    {
        const QSignalBlocker blocker(ComboBoxNouveauNiveau);
        ComboBoxNouveauNiveau->clear();
        if (const auto section = Entity::CurrentObject<TCSection>(ComboBoxNouvelleSection)) {
            TCNiveau::LoadComboNiveauBySection(ComboBoxNouveauNiveau, m_session.Annee, section->GetId());
            Entity::SelectFirstItem(ComboBoxNouveauNiveau);
        }
    }
    ComboBoxNouveauNiveauChange();
}

void TFormAjouterAncienEleve::ComboBoxNouveauNiveauChange()
{
    const QSignalBlocker blocker(ComboBoxNouvelleClasse);
    ComboBoxNouvelleClasse->clear();
    if (const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNouveauNiveau)) {
        TCClasse::LoadComboboxClasse(ComboBoxNouvelleClasse, m_session.Annee, niveau->GetCode(), false);
        Entity::SelectFirstItem(ComboBoxNouvelleClasse);
    }
}

void TFormAjouterAncienEleve::RefreshGrid()
{
    // During Prepare the reading waits for its final RefreshGrid.
    if (m_preparing)
        return;
    // Without a former-year connection the grid is only emptied.
    if (!m_connected) {
        DBGrid1->load(SqlResult());
        showSelectedName();
        return;
    }
    AjoutAncienEleve::Filtre filtre;
    // A level or class with no current item leaves its code at the filter's default.
    if (const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxAncienNiveau))
        filtre.codeNiveau = niveau->GetCode();
    if (const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxAncienneClasse))
        filtre.codeClasse = classe->GetCode();
    // Index 1 is "Matricule" in the order the criteria were added.
    filtre.parMatricule = ComboBoxCritereDeRecherche->currentIndex() == 1;
    filtre.texte = EditNomOuMatricule->text();
    filtre.operateur = ComboBoxOperateurMoyenne->currentIndex();
    filtre.moyenne = JvValidateEditMoyenne->value();
    filtre.decision = ComboBoxDecision->currentIndex();
    // Trich and Trisens are public and hold the sort column and direction. They start as "nom" and
    // "asc".
    filtre.trich = Trich;
    filtre.trisens = Trisens;
    DBGrid1->load(AjoutAncienEleve::Liste(m_connexion, m_session.Annee, filtre));
    showSelectedName();
}

void TFormAjouterAncienEleve::BitBtn1Click()
{
    const QList<AjoutAncienEleve::Ancien> choisis = selectedStudents();
    // Both cases are refused the same way: no row selected, or an empty grid.
    if (choisis.isEmpty() || DBGrid1->isEmpty()) {
        MessageDialogs::Warning(QStringLiteral("Vous devez sélectionner au moins un élève."), this);
        return;
    }
    const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxNouvelleClasse);
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNouveauNiveau);
    if (!classe || !niveau) {
        MessageDialogs::Error(choisis.size() == 1 ? QStringLiteral("Vous devez sélectionner la nouvelle classe pour "
                                                                "l'élève sélectionné.")
                                               : QStringLiteral("Vous devez sélectionner la nouvelle classe pour les "
                                                                "élèves sélectionnés."),
                              this);
        return;
    }
    const auto ancienNiveau = Entity::CurrentObject<TCNiveau>(ComboBoxAncienNiveau);
    // Without a former level chosen there is no level to compare with: each
    // student's own former level then decides whether he repeats.
    const int ordreAncien = ancienNiveau ? ancienNiveau->GetOrdre() : 0;
    const int ordreNouveau = niveau->GetOrdre();
    if (ancienNiveau) {
        // Each check asks on its own. Example: former order 5 with new order 3 asks both
        // questions, 4 to 3 asks only the first, and 3 to 5 asks only the second.
        if (ordreAncien > ordreNouveau
            && !MessageDialogs::Confirm(QStringLiteral("Vous avez sélectionné un classe qui est d'un niveau inférieure "
                                                       "à celui de l'ancienne classe.\r\nVoulez-vous continuer?"),
                                        this))
            return;
        if (std::abs(ordreAncien - ordreNouveau) > 1
            && !MessageDialogs::Confirm(QStringLiteral("L'ancienne classe et la nouvelle classe se trouvent à des "
                                                       "niveaux d'études  qui ne se suivent pas.\r\nVoulez-vous "
                                                       "continuer?"),
                                        this))
            return;
    }
    QStringList selected;
    for (const AjoutAncienEleve::Ancien& eleve : choisis)
        selected.append(eleve.mat);
    // Sorting makes the mark key independent of selection order. Example: class C1 with B and A
    // selected gives "C1:A,B", so a retry of the same enrolment finds the same mark.
    selected.sort();
    const QString& mark = m_mark.For(classe->GetCode() + QLatin1Char(':') + selected.join(QLatin1Char(',')));
    try {
        // A second try of an enrolment whose reply was lost: recognised
        // before its students could be refused as enrolled elsewhere.
        if (const std::optional<MarkedSaveOutcome> before = FindSavedBefore(mark)) {
            told(*before, classe->GetCode());
            return;
        }
        // A name the rule refuses is told, naming him, before any question.
        for (const AjoutAncienEleve::Ancien& eleve : choisis) {
            if (const QString refus = AjoutAncienEleve::NomRefuse(eleve); !refus.isEmpty()) {
                MessageDialogs::Error(refus, this);
                return;
            }
        }
        // Namesakes on file before the questions: one saved since at another
        // desk refuses the enrolment, naming him.
        const QSet<QString> homonymesVus = AjoutAncienEleve::HomonymesVus(choisis);
        QList<AjoutAncienEleve::Ancien> eleves;
        for (const AjoutAncienEleve::Ancien& eleve : choisis) {
            // Enrolled from another workstation since the list was read: he
            // would be his own namesake, then refused by the key of personne.
            if (AjoutAncienEleve::DejaInscrit(eleve.mat)) {
                MessageDialogs::Warning(AjoutAncienEleve::DejaInscritTexte(eleve), this);
                continue;
            }
            const QStringList homonymes = AjoutAncienEleve::Homonymes(eleve);
            // Declining the namesake question only skips this student; the others are still
            // enrolled.
            if (!homonymes.isEmpty()
                && !MessageDialogs::Confirm(QStringLiteral("Il esiste un ou plusieurs élèves ayant le même nom :\r\n")
                                                + homonymes.join(QStringLiteral("\r\n"))
                                                + QStringLiteral("\r\n\r\nVoulez-vous quand même enregistrer cet "
                                                                 "élève?"),
                                            this))
                continue;
            eleves.append(eleve);
        }
        // When every student was skipped, nothing is saved and nothing more is said.
        if (eleves.isEmpty())
            return;
        MarkedSaveOutcome outcome;
        // The former level's order is 0 when no former level was chosen, as set above. The
        // namesakes seen before the questions go with the save.
        const auto inscrire = [&] {
            outcome = AjoutAncienEleve::Inscrire(eleves, Anciene_BD, classe->GetCode(), ordreNouveau, ordreAncien,
                                                 m_session.Login, mark, homonymesVus);
        };
        // SaveFromForm has already reported the failure with this prefix. The data module's
        // datasets are then closed.
        if (!SaveFromForm(inscrire, {.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"),
                                     .parent = this})) {
            KVDataModule->CloseAllDataSet();
            return;
        }
        told(outcome, classe->GetCode());
    } catch (const AppError& error) {
        // A reading around the enrolment failed (the students on file before
        // it, the list after it); the enrolment's own failure is told above.
        KVDataModule->CloseAllDataSet();
        RefuseInput(OperationCancelledText(error.message()), MessageKind::Error, this);
    }
}

void TFormAjouterAncienEleve::told(const MarkedSaveOutcome& outcome, const QString& codeClasse)
{
    // The pending mark now stands for a stored enrolment, so the next enrolment gets a new one.
    m_mark.Saved();
    // The enrolment is reported, including when its reply was lost. The list read afterwards no
    // longer shows its students.
    TellStoredDespiteLostReply(outcome, AjoutAncienEleve::Inscrits(outcome.key, codeClasse), this);
    PlaySuccessSound();
    RefreshGrid();
}

#include "moc_UAjouterAncienEleve.cpp"
