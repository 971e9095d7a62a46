/*
 * Runs the card picker dialog. The level, class, matricule, name, standing and photo filters are
 * gathered into an ElevesDesCartes::Filtre, and the paged model Available reads that filter a
 * piece at a time, with its head count kept in m_total. Ticked rows move down into the
 * StudentCheckList: Coches reads the ticked students again through the same filter, so an "all"
 * tick also covers rows never loaded. Each move reads the available list again, and its filter
 * leaves out the students already chosen. Generating loads each chosen student's photo and hands
 * the list to the identity card or the access card report. Prepare must run after construction, so
 * the combos are filled before the first read.
 */
#include "students/cards/SelectEleve.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/EntitySupport.h"
#include "data/EstablishmentRecord.h"
#include "data/KVDataModuleU.h"
#include "data/UnitParametres.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCEleve.h"
#include "data/entities/UniteCNiveau.h"
#include "data/ui/EntityCombos.h"
#include "fees/payments/engine/BalanceQueries.h"
#include "students/cards/UnitCarteAcce.h"
#include "forms/FormWidgets.h"
#include "platform/report/ReportHooks.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/PiecewiseCheckModel.h"
#include "platform/ui/SelectAllCheckBox.h"
#include "students/cards/CarteScolaireStandardU.h"
#include "students/record/StudentCheckList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Passed as the count to getListeFraisParEleve for each student printed on an access card.
constexpr int feesOnACard = 4;

// Shorthand for the year's text parameters read for the identity card header; defaut is handed
// through unchanged as the fallback.
QString parametre(const QString& annee, const QString& nom, const QString& defaut = QString())
{
    return TParametre::GetParamValueText(annee, nom, defaut);
}

// A picture of the identity row, else the parameter an earlier installation
// kept it in: always the school's own, never the product's.
QImage schoolPicture(const QImage& stored, const QString& annee, const QString& parameter)
{
    // A null stored picture falls back to the blob parameter. A non-null one is used as it is,
    // whatever the parameter holds.
    return stored.isNull() ? TParametre::GetParamValueBlob(annee, parameter) : stored;
}

void setImage(ReportItem& item, const QImage& image)
{
    // A null image clears the item rather than being set into it.
    if (image.isNull())
        item.clearImage();
    else
        item.setImage(image);
}

} // namespace

// Builds the widgets, the paged model and the layouts, and wires the signals. Nothing is read from
// the database here; that is left to Prepare.
TSelectEleveForm::TSelectEleveForm(const StudentSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("SelectEleveForm"));
    ComboBoxNiveau = NamedDropDownList(this, QStringLiteral("ComboBoxNiveau"));
    ComboBoxClasse = NamedDropDownList(this, QStringLiteral("ComboBoxClasse"));
    EditMatricule = NamedEdit(this, QStringLiteral("EditMatricule"), 30);
    UnsavedWorkGuard::NotWork(EditMatricule);  // a search: no work to keep
    SetUpperCaseSearch(EditMatricule);
    EditNom = NamedEdit(this, QStringLiteral("EditNom"), 60);
    UnsavedWorkGuard::NotWork(EditNom);  // a search: no work to keep
    CheckBoxElevesEnRegleUniquement = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxElevesEnRegleUniquement->setObjectName(QStringLiteral("CheckBoxElevesEnRegleUniquement"));
    // Checked from the start, matching Filtre's own default, so the first list holds only students
    // in good standing.
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    CheckBoxEleveAvecPhotos = new QCheckBox(QStringLiteral("Uniquement les élèves ayant une photo"), this);
    CheckBoxEleveAvecPhotos->setObjectName(QStringLiteral("CheckBoxEleveAvecPhotos"));
    // The model gets the mat column by name and a text builder that formats each loaded row from
    // its mat, nom and pnom columns through StudentCheckList::ItemText. Both lists therefore show
    // a student the same way.
    Available = new PiecewiseCheckModel(
        QStringLiteral("mat"),
        [](const SqlResult& rows, int row) {
            return StudentCheckList::ItemText(rows.text(row, QStringLiteral("mat")), rows.text(row, QStringLiteral("nom")),
                                              rows.text(row, QStringLiteral("pnom")));
        },
        this);
    CheckListBoxAvailable = new QListView(this);
    CheckListBoxAvailable->setObjectName(QStringLiteral("CheckListBoxAvailable"));
    CheckListBoxAvailable->setFont(StudentCheckList::ListFont());
    CheckListBoxAvailable->setUniformItemSizes(true);
    // Uniform sizes spare the view from measuring each row as the model grows piece by piece.
    CheckListBoxAvailable->setModel(Available);
    CheckBoxSelectAllAvailable = new SelectAllCheckBox(this);
    CheckBoxSelectAllAvailable->setObjectName(QStringLiteral("CheckBoxSelectAllAvailable"));
    CheckListBoxSelected = new StudentCheckList(this);
    CheckListBoxSelected->setObjectName(QStringLiteral("CheckListBoxSelected"));
    CheckBoxSelectAllSelected = new SelectAllCheckBox(this);
    CheckBoxSelectAllSelected->setObjectName(QStringLiteral("CheckBoxSelectAllSelected"));
    ButtonDown = NamedButton(this, QStringLiteral("ButtonDown"), QStringLiteral("Down"));
    ButtonUp = NamedButton(this, QStringLiteral("ButtonUp"), QStringLiteral("Up"));
    LabelTotal = NamedLabel(this, QStringLiteral("LabelTotal"), QStringLiteral("Total : 0"));
    LabelSelection = NamedLabel(this, QStringLiteral("LabelSelection"), QStringLiteral("Sélection : 0"));
    ButtonTransferer = NamedButton(this, QStringLiteral("ButtonTransferer"), QStringLiteral("&Générer"));
    ButtonFermer = NamedButton(this, QStringLiteral("ButtonFermer"), QStringLiteral("&Fermer"));
    // One counter for both lists: it shows what the list last ticked holds ticked.
    CheckListBoxSelected->Bind(CheckBoxSelectAllSelected, LabelSelection);
    // Every tick change in the available list recounts it and overwrites LabelSelection, the label
    // the selected list also writes through Bind.
    connect(Available, &PiecewiseCheckModel::ticksChanged, this, [this] { showAvailableTicks(); });
    connect(CheckBoxSelectAllAvailable, &QCheckBox::clicked, this, [this] {
        // Only a fully checked or unchecked state becomes "all ticked" or "none". A partial state,
        // which showAvailableTicks sets for a mixed selection, changes nothing.
        if (CheckBoxSelectAllAvailable->checkState() != Qt::PartiallyChecked)
            Available->setAllTicked(CheckBoxSelectAllAvailable->checkState() == Qt::Checked);
    });
    // Later pieces are read by the model itself as the view asks for rows, outside any method
    // here. Their failures therefore arrive through this signal.
    connect(Available, &PiecewiseCheckModel::readFailed, this,
            [this](const QString& message) { MessageDialogs::Error(message, this); });

    // Level and class go on the first grid row, matricule and name on the second, and the two
    // check boxes on the third.
    auto* filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Niveau : "), this), 0, 0);
    filters->addWidget(ComboBoxNiveau, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Classe :"), this), 0, 2);
    filters->addWidget(ComboBoxClasse, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("Matricule :"), this), 1, 0);
    filters->addWidget(EditMatricule, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("Noms : "), this), 1, 2);
    filters->addWidget(EditNom, 1, 3);
    filters->addWidget(CheckBoxElevesEnRegleUniquement, 2, 1);
    filters->addWidget(CheckBoxEleveAvecPhotos, 2, 3);
    auto* moves = new QHBoxLayout;
    moves->addStretch();
    moves->addWidget(ButtonDown);
    moves->addWidget(ButtonUp);
    moves->addStretch();
    auto* labels = new QHBoxLayout;
    labels->addWidget(LabelTotal);
    labels->addStretch();
    labels->addWidget(LabelSelection);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(CheckBoxSelectAllAvailable);
    layout->addWidget(CheckListBoxAvailable, 1);
    layout->addLayout(moves);
    layout->addWidget(CheckBoxSelectAllSelected);
    layout->addWidget(CheckListBoxSelected, 1);
    layout->addLayout(labels);
    layout->addLayout(RightButtonRow({ButtonTransferer, ButtonFermer}));
    resize(700, 720);

    ConnectGuarded(ComboBoxNiveau, &QComboBox::activated, this, [this] { ComboBoxNiveauChange(); });
    // The class combo, both search edits and both check boxes read the list again from its first
    // piece with the ticks cleared. The level combo first reloads its classes.
    ConnectGuarded(ComboBoxClasse, &QComboBox::activated, this, [this] { RefreshCheckListBoxAvailable(); });
    ConnectGuarded(EditMatricule, &QLineEdit::textChanged, this, [this] { RefreshCheckListBoxAvailable(); });
    ConnectGuarded(EditNom, &QLineEdit::textChanged, this, [this] { RefreshCheckListBoxAvailable(); });
    ConnectGuarded(CheckBoxElevesEnRegleUniquement, &QCheckBox::clicked, this,
                   [this] { RefreshCheckListBoxAvailable(); });
    ConnectGuarded(CheckBoxEleveAvecPhotos, &QCheckBox::clicked, this, [this] { RefreshCheckListBoxAvailable(); });
    connect(ButtonDown, &QPushButton::clicked, this, [this] { ButtonDownClick(); });
    connect(ButtonUp, &QPushButton::clicked, this, [this] { ButtonUpClick(); });
    ConnectGuarded(ButtonTransferer, &QPushButton::clicked, this, [this] { ButtonTransfererClick(); });
    connect(ButtonFermer, &QPushButton::clicked, this, [this] { close(); });
}

void TSelectEleveForm::Prepare()
{
    {
        // Signals are blocked while the levels load, so no handler runs on a half-filled combo.
        // ComboBoxNiveauChange is then called once, explicitly.
        const QSignalBlocker blocker(ComboBoxNiveau);
        TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, m_session.Annee, -1, false);
        Entity::SelectFirstItem(ComboBoxNiveau);
    }
    // Loads the selected level's classes and reads its available students.
    ComboBoxNiveauChange();
    LabelSelection->setText(QStringLiteral("Sélection : 0"));
}

void TSelectEleveForm::ComboBoxNiveauChange()
{
    {
        const QSignalBlocker blocker(ComboBoxClasse);
        const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
        TCClasse::LoadComboboxClasse(ComboBoxClasse, m_session.Annee, niveau ? niveau->GetCode() : QString(), true);
        // Index 0 is the entry for every class of the level, so filtre() falls back to the level's
        // code.
        ComboBoxClasse->setCurrentIndex(0);
    }
    RefreshCheckListBoxAvailable();
}

ElevesDesCartes::Filtre TSelectEleveForm::filtre() const
{
    ElevesDesCartes::Filtre filtre;
    // Only a real class, at index above 0, sets CodeClasse. Otherwise the level's code is used.
    // With no level, neither code is set, and the filter lists nobody.
    if (ComboBoxClasse->currentIndex() > 0)
        filtre.CodeClasse = Entity::CurrentObject<TCClasse>(ComboBoxClasse)->GetCode();
    else if (const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau))
        filtre.CodeNiveau = niveau->GetCode();
    filtre.EnRegleUniquement = CheckBoxElevesEnRegleUniquement->isChecked();
    filtre.AvecPhotoUniquement = CheckBoxEleveAvecPhotos->isChecked();
    filtre.Matricule = EditMatricule->text();
    filtre.Nom = EditNom->text();
    // The students already chosen go into Choisis, so the list's statement leaves them out. This
    // is why each move down or up reads the list again.
    for (const auto& eleve : CheckListBoxSelected->Students())
        filtre.Choisis.insert(eleve->GetMatricule());
    return filtre;
}

void TSelectEleveForm::RefreshCheckListBoxAvailable()
{
    // Any filter change starts the ticks over. A kept "all but some" rule would otherwise apply to
    // a different set of students.
    readAvailable(false);
}

// The head count and the first piece: two statements, whatever the level holds.
void TSelectEleveForm::readAvailable(bool keepTicks)
{
    // The filter is taken once and captured by value in the piece reader. Later pieces are
    // therefore read with the same filter as the count, even if the widgets change before the next
    // refresh.
    const ElevesDesCartes::Filtre shown = filtre();
    if (!keepTicks)
        Available->setAllTicked(false);
    // The loaded rows are dropped before the new count and the first piece are read.
    Available->setRows(SqlResult());
    // Zeroed first, so that if Effectif throws, m_total does not keep the previous list's count
    // against an emptied model.
    m_total = 0;
    m_total = ElevesDesCartes::Effectif(shown);
    // Suite gets the rows read so far and a row count. The first request asks for FirstPieceRows
    // rows, 200 unless the opener changes it, and later pieces come as the model needs them.
    Available->open([shown](const SqlResult& read, int count) { return ElevesDesCartes::Suite(shown, read, count); },
                    FirstPieceRows);
    LabelTotal->setText(QStringLiteral("Total : ") + QString::number(m_total));
    // Recounts the ticks against the new total and sets the select-all box to match.
    showAvailableTicks();
}

void TSelectEleveForm::showAvailableTicks()
{
    // count(m_total) turns the tick rule into a number of students. With "all" ticked except 3 of
    // 250 it gives 247; with 5 rows ticked one by one it gives 5.
    const qsizetype ticked = Available->ticks().count(m_total);
    {
        // Blocked so that matching the box to the ticks sends nothing back into the model.
        const QSignalBlocker blocker(CheckBoxSelectAllAvailable);
        // With a total of 0 and nothing ticked, the first test wins and the box shows Unchecked.
        CheckBoxSelectAllAvailable->setCheckState(ticked == 0         ? Qt::Unchecked
                                                  : ticked == m_total ? Qt::Checked
                                                                      : Qt::PartiallyChecked);
    }
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(ticked));
}

// The ticked students are read through the list's filter: with "all" ticked,
// those never scrolled into view are chosen too.
void TSelectEleveForm::ButtonDownClick()
{
    // Each row carries every column the TCEleve below needs. The last constructor argument is left
    // empty; studentsWithPhotos sets each photo before printing.
    const SqlResult rows = ElevesDesCartes::Coches(filtre(), Available->ticks());
    for (int i = 0; i < rows.size(); ++i) {
        // Reads one text column of row i.
        const auto text = [&](const char* column) { return rows.text(i, QLatin1String(column)); };
        CheckListBoxSelected->Add(std::make_shared<TCEleve>(
            TCPersonne(text("mat"), text("nom"), text("pnom"), text("nat"), text("tel"), text("adr")), text("pere"),
            text("mere"), text("lnais"), text("classe"), text("sexe"),
            rows.value(i, QStringLiteral("dnais")).toDate(), QByteArray()));
    }
    // The list is read again only when something moved: the new Choisis drops the moved students,
    // and the ticks start over.
    if (!rows.isEmpty())
        readAvailable(false);
    CheckListBoxSelected->UpdateSelection();
}

// Those put back come back unticked, in their place in the list's order,
// and the students ticked there stay ticked. Under "all" ticked, which would
// tick them too, the ticks start over: whether each of them is listed, and
// so counted, only the list's statement knows.
void TSelectEleveForm::ButtonUpClick()
{
    // TakeChecked removes the ticked students from the chosen list. Once they are out of Choisis,
    // the next read lists them again.
    const QList<std::shared_ptr<TCEleve>> back = CheckListBoxSelected->TakeChecked();
    if (back.isEmpty())
        return;
    // Passing !all() keeps ticks that name students one by one and drops an "all" rule.
    readAvailable(!Available->ticks().all());
}

void TSelectEleveForm::ButtonTransfererClick()
{
    // At least one chosen student is needed; the warning returns before any card is built.
    if (CheckListBoxSelected->count() == 0) {
        MessageDialogs::Warning(QStringLiteral("Vous devez sélectionner au moins un élève."), this);
        return;
    }
    // documentToPrint is set by the opener: true prints access cards, false prints identity cards.
    if (documentToPrint)
        printStudentAccessCard();
    else
        printStudentIDCard();
}

QList<std::shared_ptr<TCEleve>> TSelectEleveForm::studentsWithPhotos()
{
    QList<std::shared_ptr<TCEleve>> eleves;
    for (const auto& eleve : CheckListBoxSelected->Students()) {
        // One query per chosen student, run on the year's connection.
        const SqlResult photo = KVDataModule->Year().run(
            QStringLiteral("select photo from Photos where matricule = ?"), {eleve->GetMatricule()});
        eleve->SetPhoto(photo.value(QStringLiteral("photo")).toByteArray());
        // The same shared students are returned, now carrying photos. Because the pointers are
        // shared, the chosen list holds the photos too.
        eleves.append(eleve);
    }
    return eleves;
}

void TSelectEleveForm::printStudentIDCard()
{
    const QString annee = m_session.Annee;
    // Who the school is comes from its identity row, as on every other paper.
    const EstablishmentRecord identity = EstablishmentRecord::Read(annee);
    TCarteScolaireStandard card;
    // Both names of the school on one line, French then English, separated by a slash.
    card.SchoolName = identity.nomFr + QLatin1Char('/') + identity.nomEn;
    card.SIDCardText = QStringLiteral("CARTE D'IDENTITE SCOLAIRE/STUDENT ID CARD");
    // Each header line, in French and in English, is a year parameter with a fixed default text.
    card.titre1FR = parametre(annee, QStringLiteral("ORVANE_HEADER_TILTE_1_FR"), QStringLiteral("REPUBLIQUE DU CAMEROUN"));
    card.titre2FR = parametre(annee, QStringLiteral("ORVANE_HEADER_TILTE_2_FR"), QStringLiteral("Paix-Travail-Patrie"));
    card.titre3FR = parametre(annee, QStringLiteral("ORVANE_HEADER_TILTE_3_FR"),
                              QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES"));
    card.titre1EN = parametre(annee, QStringLiteral("ORVANE_HEADER_TILTE_1_EN"), QStringLiteral("REPUBLIC OF CAMEROON"));
    card.titre2EN = parametre(annee, QStringLiteral("ORVANE_HEADER_TILTE_2_EN"), QStringLiteral("Peace-Work-Fatherland"));
    card.titre3EN = parametre(annee, QStringLiteral("ORVANE_HEADER_TILTE_3_EN"),
                              QStringLiteral("MINISTRY OF SECONDARY EDUCATION"));
    card.SchoolYear = annee;
    card.QualiteResponsable
        = EstablishmentRecord::QualityWithPrefix(identity.prefixeQualiteResponsable, identity.qualiteResponsable);
    // Civility and name are joined by a space, so an empty civility leaves a leading space.
    card.NomResponsable = identity.civiliteResponsable + QLatin1Char(' ') + identity.nomResponsable;
    setImage(card.SignatureTmpQRImage,
             schoolPicture(identity.signature, annee, QStringLiteral("ORVANE_SIGNATURE_RESPONSABLE")));
    setImage(card.QRImageLogoTmp, schoolPicture(identity.logo, annee, QStringLiteral("ORVANE_LOGO_ETABLISSEMENT")));
    // The stamp has no place in the identity row: it stays a parameter.
    setImage(card.QRImageSchoolStampTmp, TParametre::GetParamValueBlob(annee, QStringLiteral("ORVANE_STAMP_SCHOOL")));
    card.ListeDesEleves = studentsWithPhotos();
    // card is a local object. Its report is shown modally and is destroyed when this method
    // returns.
    PreviewModal(card.QuickRep1, this);
}

void TSelectEleveForm::printStudentAccessCard()
{
    const QString annee = m_session.Annee;
    // The access card takes the school's address fields from the identity row rather than the
    // header parameters the identity card uses.
    const EstablishmentRecord identity = EstablishmentRecord::Read(annee);
    TFormCarteAcce card;
    card.NomEtablissementFR = identity.nomFr;
    card.NomEtablissementEN = identity.nomEn;
    card.AnneeScolaire = annee;
    card.Telephone = identity.telephone;
    card.Localisation = identity.localisation;
    card.BoitePostale = identity.boitePostale;
    setImage(card.QRImageLogoTmp, schoolPicture(identity.logo, annee, QStringLiteral("ORVANE_LOGO_ETABLISSEMENT")));
    // Each student goes on the card list, and his fee lines are stored by matricule, where
    // fillCard looks them up.
    for (const auto& eleve : studentsWithPhotos()) {
        card.ListeDesEleves.append(eleve);
        card.ListeDesFrais.insert(eleve->GetMatricule(), getListeFraisParEleve(eleve->GetMatricule(), feesOnACard));
    }
    PreviewModal(card.QuickRep1, this);
}

#include "moc_SelectEleve.cpp"
