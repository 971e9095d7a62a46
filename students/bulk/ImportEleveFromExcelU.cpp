/*
 * Dialog that imports a student list from a spreadsheet into a class. The user picks or types a
 * file, says whether the rows carry matricules and whether duplicates are ignored, and chooses the
 * class. BitBtn1Click builds a StudentImport from these choices and runs importList through
 * SaveFromForm. importList loads and validates the file, confirms any rows left out, then writes
 * them under a progress dialog, using a mark keyed by the work text. A successful write marks the
 * form saved and reports the counts.
 */
#include "students/bulk/ImportEleveFromExcelU.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCClasse.h"
#include "data/ui/EntityCombos.h"
#include "forms/ColumnLimits.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "forms/MarkedSaveTold.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "platform/ui/WorkProgress.h"
#include "students/bulk/StudentImport.h"
#include "students/record/StudentFormParts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Index 0 is "Oui"; the callers read currentIndex() == 0 as yes.
QComboBox* newYesNo(QWidget* parent, const QString& name)
{
    QComboBox* combo = NamedDropDownList(parent, name);
    combo->addItems({QStringLiteral("Oui"), QStringLiteral("Non")});
    combo->setCurrentIndex(0);
    return combo;
}

} // namespace

TImportEleveFromExcel::TImportEleveFromExcel(const StudentSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("ImportEleveFromExcel"));
    // A fixed-size dialog with a title, system menu and minimize button, and no maximize button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
    buildForm();
    OpenDialog1 = [this] {
        // The working folder stays where it was.
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("Excel 2003 (*.xls);;Excel 2007 (*.xlsx)"));
    };
}

void TImportEleveFromExcel::buildForm()
{
    Label2 = NamedLabel(this, QStringLiteral("Label2"), QStringLiteral("Elèves avec matricule"));
    ComboBoxMatriculePresent = newYesNo(this, QStringLiteral("ComboBoxMatriculePresent"));
    Label3 = NamedLabel(this, QStringLiteral("Label3"), QStringLiteral("Ignorer les doublons"));
    ComboBoxIgnoreBouble = newYesNo(this, QStringLiteral("ComboBoxIgnoreBouble"));
    Label4 = NamedLabel(this, QStringLiteral("Label4"), QStringLiteral("Classe :"));
    ComboBoxClasse = NamedDropDownList(this, QStringLiteral("ComboBoxClasse"));
    Label1 = NamedLabel(this, QStringLiteral("Label1"), QStringLiteral("Nom du fichier :"));
    // A path may be typed or pasted as well as chosen with "Parcourir": the
    // import reads what the field shows.
    EditNomDuFichierAImporter = NamedEdit(this, QStringLiteral("EditNomDuFichierAImporter"));
    LimitToLength(EditNomDuFichierAImporter, 4096);  // the longest path the system takes
    UnsavedWorkGuard::NotWork(EditNomDuFichierAImporter);  // chosen again in a moment: nothing to keep
    EditNomDuFichierAImporter->setMinimumWidth(320);
    BitBtn3 = NamedButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Parcourir"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Importer"));
    BitBtn1->setDefault(true);
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Fermer"));

    auto* fields = new QFormLayout;
    fields->addRow(Label2, ComboBoxMatriculePresent);
    fields->addRow(Label3, ComboBoxIgnoreBouble);
    fields->addRow(Label4, ComboBoxClasse);
    auto* file = new QHBoxLayout;
    file->addWidget(EditNomDuFichierAImporter, 1);
    file->addWidget(BitBtn3);
    fields->addRow(Label1, file);
    LayOutFieldsOverButtons(this, fields, {BitBtn1, BitBtn2});

    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// Loads the session year's classes and selects the first, so a class is current unless the year
// has none.
std::unique_ptr<TImportEleveFromExcel> TImportEleveFromExcel::Create(QWidget* owner, const StudentSession& session)
{
    auto form = std::make_unique<TImportEleveFromExcel>(session, owner);
    form->EditNomDuFichierAImporter->clear();
    TCClasse::LoadComboboxClasse(form->ComboBoxClasse, session.Annee, QString(), false);
    Entity::SelectFirstItem(form->ComboBoxClasse);
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" - Importation de la liste des élèves")));
    form->adjustSize();
    CenterForm(form.get());
    return form;
}

void TImportEleveFromExcel::BitBtn3Click()
{
    // A cancelled picker returns an empty string, which clears the field.
    EditNomDuFichierAImporter->setText(OpenDialog1());
}

// The trimmed path is written back, so StudentImport and the work key both use the same text. The
// file is checked before the class.
void TImportEleveFromExcel::BitBtn1Click()
{
    // Blanks typed around a path are no part of it.
    EditNomDuFichierAImporter->setText(EditNomDuFichierAImporter->text().trimmed());
    if (EditNomDuFichierAImporter->text().isEmpty()) {
        MessageDialogs::Warning(QStringLiteral("Aucun fichier sélectionné."), this);
        return;
    }
    const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse);
    if (!classe) {
        MessageDialogs::Warning(QStringLiteral("Aucune classe sélectionnée."), this);
        return;
    }
    // Both flags are true when their combo shows "Oui".
    StudentImport import({EditNomDuFichierAImporter->text(), ComboBoxMatriculePresent->currentIndex() == 0,
                          ComboBoxIgnoreBouble->currentIndex() == 0, classe->GetCode(), m_session.Annee,
                          m_session.Login});
    // A second import of this list into this class, after its reply was
    // lost, is the same work.
    const QString work = QStringList{EditNomDuFichierAImporter->text(), classe->GetCode(),
                                     ComboBoxMatriculePresent->currentText(), ComboBoxIgnoreBouble->currentText()}
                             .join(QLatin1Char('|'));
    // count is set only inside the lambda. It stays empty when importList stops on a finding, a
    // refusal or a cancellation, so those cases are never treated as a success.
    std::optional<StudentImportCount> count;
    if (SaveFromForm([&] { count = importList(import, work); },
                     {.errorPrefix = OperationCancelledText(QString()), .parent = this})
        && count) {
        m_mark.Saved();
        PlaySuccessSound();
        // The plain summary shows only when TellStoredDespiteLostReply returns false.
        if (!TellStoredDespiteLostReply({count->how, {}}, StudentImport::Importee(*count), this))
            MessageDialogs::Information(StudentImport::Summary(*count), this);
    }
    // Runs whatever the outcome of the import.
    KVDataModule->CloseAllDataSet();
}

// Validate runs only when Load reports nothing, and any finding is shown with its own kind before
// stopping. Nothing is written until both have passed and any rows left out have been confirmed.
std::optional<StudentImportCount> TImportEleveFromExcel::importList(StudentImport& import, const QString& work)
{
    // A long list is read and checked whole before anything shows.
    std::optional<StudentImportFinding> finding = import.Load();
    if (!finding)
        finding = import.Validate();
    if (finding) {
        MessageDialogs::Show(finding->kind, finding->text, MessageButtons::Ok, this);
        return std::nullopt;
    }
    if (const std::optional<QString> question = import.RowsLeftOut();
        question && !MessageDialogs::Confirm(*question, this)) {
        MessageDialogs::Information(QStringLiteral("Importation abandonnée : aucun élève n'a été enregistré."), this);
        return std::nullopt;
    }
    // Any answer other than No counts as yes.
    const auto ask = [this](const QString& question) {
        return MessageDialogs::Show(MessageKind::Confirmation, question, MessageButtons::YesNo, this)
               != MessageAnswer::No;
    };
    // Only StudentImportCancelled is caught here; other exceptions leave importList.
    try {
        // The progress closes as the work ends, however it ends: the
        // message that follows must not show over a dialog still open.
        WorkProgress progress(QStringLiteral("Importation des élèves..."), int(import.rows().size()), this);
        // The progress counts one step per row, and the mark is bound to the work key built in
        // BitBtn1Click.
        return import.Write(ask, progress.callback(), m_mark.For(work));
    } catch (const StudentImportCancelled&) {
        MessageDialogs::Information(QStringLiteral("Importation annulée : aucun élève n'a été enregistré."), this);
        return std::nullopt;
    }
}

void TImportEleveFromExcel::BitBtn2Click()
{
    close();
}

#include "moc_ImportEleveFromExcelU.cpp"
