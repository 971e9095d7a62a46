/*
 * Collects the criteria of one of the four student lists and turns them into a printed, previewed
 * or exported list. Create fills the three combos with their signals blocked, and afterwards a new
 * section reloads the levels and a new level reloads the classes. BitBtn1Click gathers the choices
 * through Criteres, then either reads every row at once for the workbook or hands a shared
 * ListeDesElevesPieces to the chosen layout, which reads it a piece at a time. An empty list stops
 * with a warning before any report is made, and an AppError raised while reading is shown to the
 * user as a message.
 */
#include "students/lists/UnitCriteImpressionListeDesELeves.h"

#include "data/CVFonctions.h"
#include "data/ui/DataSetExport.h"
#include "data/EstablishmentRecord.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCSection.h"
#include "data/ui/EntityCombos.h"
#include "platform/report/ReportHooks.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroup.h"
#include "students/lists/EtatListeElevePortraitSingleColumn.h"
#include "students/lists/ListeDesElevesPieces.h"
#include "students/lists/imp_listinsc_nivU.h"
#include "students/record/StudentFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Indexed by ListeDesEleves::Document, from Provisoire at 0 to Nouveaux at 3; Create clamps the
// index into 0..3 before reading this array.
const QString headings[] = {QStringLiteral("LISTE PROVISOIRE DES ELEVES"), QStringLiteral("ELEVES INSCRITS"),
                            QStringLiteral("ELEVES INSOLVABLES"), QStringLiteral("LISTE DES NOUVEAUX ELEVES")};

// A named combo, owned by parent, at least 220 pixels wide so that long section, level and class
// names stay readable.
QComboBox* newCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(220);
    return combo;
}

QCheckBox* newCheckBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The signature lines every layout carries: the signatory's quality and the
// place with today's date.
struct Signature {
    QString responsable;
    QString localisation;
};

// Reads the establishment's record each time it is called. When no record is found, both lines
// come back as empty strings, and setting them still replaces the layouts' placeholder texts with
// blanks.
Signature signature()
{
    const EstablishmentRecord identity = EstablishmentRecord::Read();
    if (!identity.found)
        return {};
    // The quality line joins the prefix and the quality with one space. The place line is the
    // place, then " le ", then today's date in the short format.
    return {identity.prefixeQualiteResponsable + QLatin1Char(' ') + identity.qualiteResponsable,
            identity.localisation + QStringLiteral(" le ") + ShortDateText(QDate::currentDate())};
}

} // namespace

// Builds the widgets and their layout only. The combos stay empty until Create loads them, and the
// radio group starts on item 0, the two-column layout.
TFormCriteImpressionListeDesELeves::TFormCriteImpressionListeDesELeves(const StudentSession& session,
                                                                       QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormCriteImpressionListeDesELeves"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont heading = Label4->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 3);
    Label4->setFont(heading);
    ComboBoxSection = newCombo(this, "ComboBoxSection");
    ComboBoxNiveau = newCombo(this, "ComboBoxNiveau");
    ComboBoxClasse = newCombo(this, "ComboBoxClasse");
    RadioGroupFormatEtat = new TRadioGroup(QStringLiteral("Format du document"),
                                           {QStringLiteral("Deux colonnes par page"), QStringLiteral("Une colonne par age")},
                                           1, this);
    RadioGroupFormatEtat->setObjectName(QStringLiteral("RadioGroupFormatEtat"));
    RadioGroupFormatEtat->SetItemIndex(0);
    CheckBox1 = newCheckBox(this, "CheckBox1", QStringLiteral("Prévisualiser"));
    // Preview is on by default; when it is unchecked, print sends the report straight to the
    // printer.
    CheckBox1->setChecked(true);
    CheckBoxExportToExcel = newCheckBox(this, "CheckBoxExportToExcel", QStringLiteral("Exporter vers Excel"));
    CheckBoxStudentWithoutPicture
        = newCheckBox(this, "CheckBoxStudentWithoutPicture", QStringLiteral("Eleves sans photo"));
    BitBtn1 = NewButton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn1->setDefault(true);
    BitBtn2 = NewButton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Section :"), ComboBoxSection);
    fields->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    fields->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label4, 0, Qt::AlignHCenter);
    layout->addLayout(fields);
    layout->addWidget(RadioGroupFormatEtat);
    for (QCheckBox* box : {CheckBox1, CheckBoxExportToExcel, CheckBoxStudentWithoutPicture})
        layout->addWidget(box);
    layout->addLayout(buttons);

    // Only the section and level combos have handlers, and they form a cascade: section, then
    // levels, then classes. The class combo's choice is read only by Criteres.
    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this,
            &TFormCriteImpressionListeDesELeves::ComboBoxSectionChange);
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this,
            &TFormCriteImpressionListeDesELeves::ComboBoxNiveauChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormCriteImpressionListeDesELeves::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

std::unique_ptr<TFormCriteImpressionListeDesELeves>
TFormCriteImpressionListeDesELeves::Create(QWidget* owner, const StudentSession& session,
                                           ListeDesEleves::Document document)
{
    auto form = std::make_unique<TFormCriteImpressionListeDesELeves>(session, owner);
    form->AppName = QStringLiteral("ORVANE Calvorine ");
    form->DocumentToPrint = document;
    // qBound keeps an out-of-range document inside the four headings: 5 shows the last heading and
    // -1 the first.
    form->Label4->setText(headings[qBound(0, int(document), 3)]);
    form->RadioGroupFormatEtat->SetItemIndex(0);
    {
        // Signals are blocked while loading, so the cascading handlers do not reload levels and
        // classes halfway through. The levels are loaded for every section (-1) and the classes
        // for every level (empty code), each combo then set to its first item, index 0, which
        // Criteres reads as no restriction.
        const QSignalBlocker quietSection(form->ComboBoxSection);
        const QSignalBlocker quietLevel(form->ComboBoxNiveau);
        const QSignalBlocker quietClass(form->ComboBoxClasse);
        TCSection::LoadCombobox(form->ComboBoxSection, session.Annee, true);
        TCNiveau::LoadComboboxNiveau(form->ComboBoxNiveau, session.Annee, -1, true);
        TCClasse::LoadComboboxClasse(form->ComboBoxClasse, session.Annee, QString(), true);
        for (QComboBox* combo : {form->ComboBoxSection, form->ComboBoxNiveau, form->ComboBoxClasse})
            Entity::SelectFirstItem(combo);
    }
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" - Sélectionner une classe")));
    form->adjustSize();
    CenterForm(form.get());
    return form;
}

// Reloads the levels of the chosen section. On index 0 (every section) the level combo keeps its
// items and only goes back to its first item. Because the level combo's signals are blocked,
// ComboBoxNiveauChange does not run here and the class combo keeps its items.
void TFormCriteImpressionListeDesELeves::ComboBoxSectionChange()
{
    const QSignalBlocker quiet(ComboBoxNiveau);
    const auto section = ComboBoxSection->currentIndex() > 0 ? Entity::CurrentObject<TCSection>(ComboBoxSection)
                                                             : nullptr;
    if (section)
        TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, m_session.Annee, section->GetId(), true);
    Entity::SelectFirstItem(ComboBoxNiveau);
}

// Reloads the classes of the chosen level, or on index 0 leaves them and selects the first item.
// With the class combo's signals blocked, selecting its first item triggers nothing.
void TFormCriteImpressionListeDesELeves::ComboBoxNiveauChange()
{
    const QSignalBlocker quiet(ComboBoxClasse);
    const auto niveau = ComboBoxNiveau->currentIndex() > 0 ? Entity::CurrentObject<TCNiveau>(ComboBoxNiveau) : nullptr;
    if (niveau)
        TCClasse::LoadComboboxClasse(ComboBoxClasse, m_session.Annee, niveau->GetCode(), true);
    Entity::SelectFirstItem(ComboBoxClasse);
}

// Each combo is read on its own. Index 0 leaves its field at the default (IdSection 0, empty codes
// and names), which ListeDesEleves takes as every section, level or class. A level and a class can
// both be set.
ListeDesEleves::Critere TFormCriteImpressionListeDesELeves::Criteres() const
{
    ListeDesEleves::Critere c;
    c.Document = DocumentToPrint;
    c.Annee = m_session.Annee;
    c.SansPhoto = CheckBoxStudentWithoutPicture->isChecked();
    if (ComboBoxSection->currentIndex() > 0)
        if (const auto section = Entity::CurrentObject<TCSection>(ComboBoxSection)) {
            c.IdSection = section->GetId();
            c.LibelleSection = section->GetLibelle();
        }
    if (ComboBoxNiveau->currentIndex() > 0)
        if (const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau)) {
            c.CodeNiveau = niveau->GetCode();
            c.NomNiveau = niveau->GetNom();
        }
    if (ComboBoxClasse->currentIndex() > 0)
        if (const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse)) {
            c.CodeClasse = classe->GetCode();
            c.LibelleClasse = classe->GetLibelle();
        }
    return c;
}

void TFormCriteImpressionListeDesELeves::BitBtn1Click()
{
    const ListeDesEleves::Critere critere = Criteres();
    try {
        // The workbook path reads every row at once through Lire and does not use the pieces.
        if (CheckBoxExportToExcel->isChecked()) {
            const SqlResult rows = ListeDesEleves::Lire(critere);
            if (rows.isEmpty()) {
                tellNobodyListed();
                return;
            }
            // bounded(1000) gives 0 to 999, which NomFichierExport writes as the file name's three
            // final digits; the date comes from the server, not the local clock.
            const QString fileName = ListeDesEleves::NomFichierExport(
                GetServerDateTime(), int(QRandomGenerator::global()->bounded(1000)));
            ExportListToExcel(rows, fileName, ListeDesEleves::Titre(critere), ListeDesEleves::ColonnesExport());
            return;
        }
        // Read a piece at a time as the pages are laid out: the first page
        // of the whole school's list shows without waiting for the rest.
        const auto pieces = std::make_shared<ListeDesElevesPieces>(critere);
        // isEmpty reads and keeps the first piece, so this test costs no extra statement: piece(0)
        // starts the layout from that kept piece.
        if (pieces->isEmpty()) {
            tellNobodyListed();
            return;
        }
        print(ListeDesElevesPieces::Source(pieces), critere);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

// Warns the user and closes every data set of the data module; both paths of BitBtn1Click call it
// when nothing is read.
void TFormCriteImpressionListeDesELeves::tellNobodyListed()
{
    MessageDialogs::Warning(QStringLiteral("Aucun élève ne respecte ces critères."), this);
    KVDataModule->CloseAllDataSet();
}

// Both layouts get the year, the title and the signature lines before their data, so all are in
// place by the time the report runs its BeforePrint. The preview check box chooses between a modal
// preview and direct printing.
void TFormCriteImpressionListeDesELeves::print(const ReportDataSource& students, const ListeDesEleves::Critere& critere)
{
    const Signature lines = signature();
    const QString title = ListeDesEleves::Titre(critere);
    const auto output = [this](ReportPrintable& report) {
        if (CheckBox1->isChecked())
            PreviewModal(report, this);
        else
            PrintDirect(report);
    };
    // Item 0 is the two-column layout; every other item uses the one-column portrait report.
    if (RadioGroupFormatEtat->ItemIndex() == 0) {
        // One class keeps the class list's own layout; wider lists add the class column.
        std::unique_ptr<Timp_listinsc_classe> report = critere.CodeClasse.isEmpty()
                                                           ? std::make_unique<Timp_listinsc_niv>()
                                                           : std::make_unique<Timp_listinsc_classe>();
        report->Annee = m_session.Annee;
        report->QRLabel1->setText(title);
        report->QRLabelResponsable->setText(lines.responsable);
        report->QRLabelLocalisation->setText(lines.localisation);
        report->SetDataSet(students);
        output(report->QuickRep1);
        return;
    }
    TFormEtatListeElevePortraitSingleColumn report;
    report.Annee = m_session.Annee;
    // typeliste names the most specific choice: 0 for a class, 1 for a level, 2 for a section, 3
    // for the whole school. For example, a section with neither level nor class gives 2.
    report.typeliste = !critere.CodeClasse.isEmpty() ? 0 : !critere.CodeNiveau.isEmpty() ? 1 : critere.IdSection != 0 ? 2 : 3;
    report.QRLabel1->setText(title);
    report.QRLabelResponsable->setText(lines.responsable);
    report.QRLabelLocalisation->setText(lines.localisation);
    report.SetDataSet(students);
    output(report.QuickRep1);
}

#include "moc_UnitCriteImpressionListeDesELeves.cpp"
