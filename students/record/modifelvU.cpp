/*
 * Builds and drives the edit form for one enrolled student. Create reads the stored record and
 * fills the fields through Remplir, which keeps that record in m_lue, then limits name, birth-date
 * and photo editing to the user's rights. Saving checks the fields, builds a ModificationEleve
 * with m_lue as the values it expects to overwrite, and writes it, asking again about namesakes
 * when needed. On a failure during the write, the refill handed to SaveFromForm merges the stored
 * values with what was typed. Annuler reloads the stored record, and any close restores the
 * working directory.
 */
#include "students/record/modifelvU.h"

#include "data/CVFonctions.h"
#include "forms/FormSave.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "students/record/ElevesHomonymes.h"
#include "students/record/FicheEleve.h"
#include "students/record/ModificationEleve.h"
#include "students/record/StudentFormParts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// Set by Create to the form it builds; it reads null once that form is destroyed.
QPointer<TModifElv> ModifElv;

TModifElv::TModifElv(const StudentSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("ModifElv"));
    buildForm();
    m_unsaved = new UnsavedWorkGuard(this, typedWork());
    // No filter is given, so any file can be picked.
    OpenPictureDialog1 = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QString(), nullptr,
                                            QFileDialog::DontResolveSymlinks);
    };
}

void TModifElv::buildForm()
{
    EditMatricule = NewMatriculeEdit(this);
    EditClasse = NewLineEdit(this, "EditClasse");
    // The class can only be read here and goes into the save as shown, so this form cannot move a
    // student to another class.
    EditClasse->setReadOnly(true);
    // These object names follow the order of the header's references: birth date, birthplace,
    // nationality, address, load and clear photo buttons.
    buildStudentFields(this, {"DateTimePickerDteNais", "EditLieuDeNaissance", "EditNationnalite", "MemoAdresse",
                              "BitBtnLoadPhoto", "BitBtnClearPhoto"});
    BitBtn3 = NewButton(this, "BitBtn3", QStringLiteral("&Enregistrer"));
    BitBtn3->setDefault(true);
    BitBtn4 = NewButton(this, "BitBtn4", QStringLiteral("&Annuler"));
    BitBtn5 = NewButton(this, "BitBtn5", QStringLiteral("&Fermer"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Matricule :"), EditMatricule);
    fields->addRow(QStringLiteral("Classe :"), EditClasse);
    addStudentRows(fields);
    for (QLineEdit* name : {EditNom, EditPrenom})
        name->setMinimumWidth(260);
    LayOutStudentForm(this, fields, newPhotoColumn(), {BitBtn3, BitBtn4, BitBtn5});

    connect(BitBtnLoadPhoto, &QPushButton::clicked, this, &TModifElv::BitBtnLoadPhotoClick);
    connect(BitBtnClearPhoto, &QPushButton::clicked, this, &TModifElv::BitBtnClearPhotoClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TModifElv::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TModifElv::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TModifElv::BitBtn5Click);
}

std::unique_ptr<TModifElv> TModifElv::Create(QWidget* owner, const StudentSession& session,
                                             const QString& matricule)
{
    // The student is read before any widget is built, so an unknown matricule raises AppError and
    // no form is made.
    const FicheEleve fiche = EnrolledStudent(matricule);
    auto form = std::make_unique<TModifElv>(session, owner);
    ModifElv = form.get();
    form->Rep = QDir::currentPath();
    form->Remplir(fiche);
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" - Modification d'un Elève")));
    form->Appel = 0;
    // Applied after Remplir, so read-only or disabled fields still show the stored values.
    form->applyRights();
    form->adjustSize();
    CenterForm(form.get());
    return form;
}

void TModifElv::applyRights()
{
    // Without the right, name and first name can still be selected but not edited, while the birth
    // date and the photo buttons are disabled.
    const bool names = m_session.HasRight(QStringLiteral("ELEVE_MODIFICATION_NOM"));
    EditNom->setReadOnly(!names);
    EditPrenom->setReadOnly(!names);
    DateTimePickerDteNais->setEnabled(m_session.HasRight(QStringLiteral("ELEVE_MODIFICATION_DATE_NAISSANCE")));
    const bool photo = m_session.HasRight(QStringLiteral("ELEVE_MODIFICATION_PHOTO"));
    BitBtnLoadPhoto->setEnabled(photo);
    BitBtnClearPhoto->setEnabled(photo);
}

void TModifElv::Remplir(const FicheEleve& fiche)
{
    // Replaced first: m_lue is what a save expects to find stored, and it is the baseline for the
    // same-name test.
    m_lue = fiche;
    EditMatricule->setText(fiche.Matricule);
    EditNom->setText(fiche.Nom);
    EditPrenom->setText(fiche.Prenom);
    DateTimePickerDteNais->setDate(fiche.DateNaissance);
    EditLieuDeNaissance->setText(fiche.LieuNaissance);
    // Any stored value other than "M" shows Féminin.
    if (fiche.Sexe == QLatin1String("M"))
        RadioButtonMasculinClick();
    else
        RadioButtonFemininClick();
    EditNationnalite->setText(fiche.Nationalite);
    EditTelephone->setText(fiche.Telephone);
    SetMemoText(MemoAdresse, fiche.Adresse);
    // With a stored photo, its bytes are kept as the photo to save and its picture is shown;
    // without one, the bytes are emptied and the default picture is shown.
    if (fiche.Photo) {
        keepPhoto(*fiche.Photo, StoredPicture(fiche.Photo, m_session.Photo));
    } else {
        m_photo.clear();
        showPhoto(m_session.Photo, false);
    }
    EditPere->setText(fiche.Pere);
    EditMere->setText(fiche.Mere);
    EditTuteur->setText(fiche.Tuteur);
    // The repeater flag is stored as the text "1"; anything else leaves the box unticked.
    CheckBoxRedoublant->setChecked(fiche.Redoublant == QLatin1String("1"));
    EditClasse->setText(fiche.Classe);
}

void TModifElv::BitBtnLoadPhotoClick()
{
    loadPhotoFile(OpenPictureDialog1 ? OpenPictureDialog1() : QString(), QStringLiteral(".bmp"), m_session.Image1);
}

void TModifElv::BitBtnClearPhotoClick()
{
    if (clearPhoto(QStringLiteral("Confirmez la suppression de la photo?"), m_session.Photo))
        PlayFailureSound();
}

bool TModifElv::checkBeforeSave()
{
    // A name of blanks only is no name.
    if (EditNom->text().trimmed().isEmpty()) {
        PlayFailureSound();
        MessageDialogs::Warning(QStringLiteral("Opération annulée. Veuillez saisir le nom de l'élève"), this);
        return false;
    }
    const QString birthDate = BirthDateRefusal(DateTimePickerDteNais);
    if (!birthDate.isEmpty()) {
        MessageDialogs::Warning(birthDate, this);
        return false;
    }
    QString age;
    if (!CheckStudentAge(age, DateTimePickerDteNais->date())) {
        MessageDialogs::Warning(QStringLiteral("Opération annulée, Age incorrect.\r\n") + age, this);
        return false;
    }
    // His own name kept: the namesakes he had are none of this edit's doing.
    if (ElevesHomonymes::MemeNom(EditNom->text(), EditPrenom->text(), m_lue.Nom, m_lue.Prenom)) {
        m_questionHomonymes.clear();
        return true;
    }
    return namesakesAccepted(
        ElevesHomonymes::Question(EditNom->text(), EditPrenom->text(), EditMatricule->text()));
}

bool TModifElv::namesakesAccepted(const QString& question)
{
    m_questionHomonymes = question;
    return question.isEmpty()
           || MessageDialogs::Show(MessageKind::Confirmation, question, MessageButtons::YesNo, this)
                  != MessageAnswer::No;
}

void TModifElv::BitBtn3Click()
{
    // writing tells the failure handler whether the write had begun; saved holds the result of the
    // namesake loop.
    bool writing = false;
    bool saved = false;
    const auto save = [&] {
        if (!checkBeforeSave())
            return;
        ModificationEleve modification;
        readStudentFields(modification);
        modification.Matricule = EditMatricule->text();
        modification.Classe = EditClasse->text();
        // A disabled picker, meaning the user lacks the right, tells the save to leave the stored
        // birth date alone.
        modification.ModifierDateNaissance = DateTimePickerDteNais->isEnabled();
        modification.Lue = m_lue;
        // The journal label is built once, before any retry, so a second namesake question does
        // not change it.
        const QString libelle = modification.LibelleJournal();
        writing = true;
        saved = SaveAskingAgainAboutNamesakes(
            [&] {
                // Reassigned on each run because a retry follows a new question, which
                // namesakesAccepted has already stored.
                modification.QuestionHomonymes = m_questionHomonymes;
                modification.Enregistrer(m_session.Login, libelle);
            },
            [this](const QString& question) { return namesakesAccepted(question); });
    };
    const auto told = [&]() -> FormSaveFailure {
        // Nothing is written before the save begins: the cause alone is shown.
        if (!writing)
            return {.errorPrefix = QString(), .parent = this, .failureSound = false};
        // Once writing has begun, the error follows the cancelled prefix, and refill brings in a
        // student changed elsewhere.
        return {.errorPrefix = OperationCancelledText(QString()), .parent = this,
                .refill = [this] { refillChangedElsewhere(); }};
    };
    // A successful save closes the form; a declined namesake leaves it open with the fields as
    // typed.
    if (SaveFromForm(save, told) && saved) {
        PlaySuccessSound();
        accept();
    }
}

FicheEleve TModifElv::shownFiche() const
{
    // Starting from m_lue keeps the fields this method does not set, such as matricule and class,
    // at their read values; the photo counts only while PhotoValide is set.
    FicheEleve fiche = m_lue;
    fiche.Nom = EditNom->text();
    fiche.Prenom = EditPrenom->text();
    fiche.DateNaissance = DateTimePickerDteNais->date();
    fiche.LieuNaissance = EditLieuDeNaissance->text();
    fiche.Sexe = RadioButtonMasculin->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
    fiche.Nationalite = EditNationnalite->text();
    fiche.Telephone = EditTelephone->text();
    fiche.Adresse = MemoText(MemoAdresse);
    fiche.Pere = EditPere->text();
    fiche.Mere = EditMere->text();
    fiche.Tuteur = EditTuteur->text();
    fiche.Redoublant = CheckBoxRedoublant->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    fiche.Photo = PhotoValide ? std::optional<QByteArray>(m_photo) : std::nullopt;
    return fiche;
}

void TModifElv::refillChangedElsewhere()
{
    const FicheEleve stockee = EnrolledStudent(EditMatricule->text());
    // KeepTyped compares the shown values with the old m_lue to keep the user's edits over the
    // stored ones. Remplir then sets m_lue to the merged record, so the next line resets it to the
    // stored one, which is what the next save must find.
    Remplir(FicheEleve::KeepTyped(m_lue, shownFiche(), stockee));
    m_lue = stockee;
}

void TModifElv::BitBtn4Click()
{
    try {
        // Charger returns none when the student is no longer found; the fields then stay as they
        // are.
        const std::optional<FicheEleve> fiche = FicheEleve::Charger(EditMatricule->text());
        if (fiche) {
            Remplir(*fiche);
            // The stored student again: nothing typed is left to lose.
            m_unsaved->MarkSaved();
        }
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

void TModifElv::BitBtn5Click()
{
    // Closes only when the guard allows it: nothing typed to lose, or the user agrees.
    if (m_unsaved->UserAgreesToClose())
        reject();
}

void TModifElv::done(int result)
{
    // Only the directory is restored here; no other form is refreshed.
    if (!Rep.isEmpty())
        QDir::setCurrent(Rep);
    QDialog::done(result);
}

#include "moc_modifelvU.cpp"
