/*
 * Edits one enrolled student in a dialog. Create loads his stored record, fills the fields through
 * Remplir and then limits them by the session's rights; Annuler reloads the same record through
 * Remplir. The photo is two pieces of state that move together: m_photo holds the bytes, and
 * PhotoValide says whether they count as a photo, which is the only case in which a save sends
 * them. A save runs the checks, builds a ModificationEleve with its journal label, writes it under
 * the session's login and closes the dialog.
 */
#include "students/modifelvU.h"

#include "data/CVFonctions.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"
#include "students/ElevesHomonymes.h"
#include "students/FicheEleve.h"
#include "students/ModificationEleve.h"
#include "students/StudentFormParts.h"
#include "students/StudentPhotoFile.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Create sets this to the latest form. As a QPointer it reads null once that form is deleted,
// which WA_DeleteOnClose does when the form closes.
QPointer<TModifElv> ModifElv;

namespace {

// An AppError gives its own message; any other exception's what() is decoded from the local 8-bit
// encoding.
QString errorText(const std::exception& error)
{
    const auto* appError = dynamic_cast<const AppError*>(&error);
    return appError ? appError->message() : QString::fromLocal8Bit(error.what());
}

} // namespace

// Only builds the widgets and the default picture dialog; Create, not this constructor, fills the
// fields and applies the rights.
TModifElv::TModifElv(const StudentSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("ModifElv"));
    buildForm();
    // The default picker has no caption, folder or filter and leaves symbolic links unresolved; it
    // returns an empty path when the user cancels.
    OpenPictureDialog1 = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QString(), nullptr,
                                            QFileDialog::DontResolveSymlinks);
    };
}

void TModifElv::buildForm()
{
    EditMatricule = NewLineEdit(this, "EditMatricule");
    EditMatricule->setReadOnly(true);
    // The matricule is the key that Annuler reloads by and that the namesake check and the save
    // use, so it can be neither typed in nor focused.
    EditMatricule->setEnabled(false);
    EditClasse = NewLineEdit(this, "EditClasse");
    EditClasse->setReadOnly(true);
    EditNom = NewLineEdit(this, "EditNom", 40);
    ForceUpperCase(EditNom);
    EditPrenom = NewLineEdit(this, "EditPrenom", 40);
    DateTimePickerDteNais = NewDatePicker(this, "DateTimePickerDteNais");
    EditLieuDeNaissance = NewLineEdit(this, "EditLieuDeNaissance", 40);
    RadioButtonMasculin = new QRadioButton(QStringLiteral("Masculin"), this);
    RadioButtonMasculin->setObjectName(QStringLiteral("RadioButtonMasculin"));
    RadioButtonFeminin = new QRadioButton(QStringLiteral("Féminin"), this);
    RadioButtonFeminin->setObjectName(QStringLiteral("RadioButtonFeminin"));
    EditNationnalite = NewLineEdit(this, "EditNationnalite", 30);
    EditPere = NewLineEdit(this, "EditPere", 60);
    EditMere = NewLineEdit(this, "EditMere", 60);
    EditTuteur = NewLineEdit(this, "EditTuteur", 60);
    EditTelephone = NewLineEdit(this, "EditTelephone", 30);
    MemoAdresse = NewMemo(this, "MemoAdresse");
    MemoAdresse->setFixedHeight(60);
    CheckBoxRedoublant = new QCheckBox(QStringLiteral("Redoublant"), this);
    CheckBoxRedoublant->setObjectName(QStringLiteral("CheckBoxRedoublant"));
    // Returns the picture label and hands back the surrounding group box through Panel1, which the
    // photo column lays out.
    Image1 = NewPhotoPanel(this, "Panel1", QStringLiteral("( Photo )"), 160, &Panel1);
    BitBtnLoadPhoto = NewButton(this, "BitBtnLoadPhoto", QStringLiteral("&Charger la photo"));
    BitBtnClearPhoto = NewButton(this, "BitBtnClearPhoto", QStringLiteral("&Supprimer la photo"));
    BitBtn3 = NewButton(this, "BitBtn3", QStringLiteral("&Enregistrer"));
    BitBtn3->setDefault(true);
    BitBtn4 = NewButton(this, "BitBtn4", QStringLiteral("&Annuler"));
    BitBtn5 = NewButton(this, "BitBtn5", QStringLiteral("&Fermer"));

    QHBoxLayout* birth = NewBirthRow(this, DateTimePickerDteNais, EditLieuDeNaissance);
    QHBoxLayout* sex = NewSexRow(RadioButtonMasculin, RadioButtonFeminin);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Matricule :"), EditMatricule);
    fields->addRow(QStringLiteral("Classe :"), EditClasse);
    fields->addRow(QStringLiteral("Nom(s) :"), EditNom);
    fields->addRow(QStringLiteral("Prénom(s) :"), EditPrenom);
    fields->addRow(QStringLiteral("Né(e) le :"), birth);
    fields->addRow(QStringLiteral("Sexe :"), sex);
    fields->addRow(QStringLiteral("Nationalité :"), EditNationnalite);
    fields->addRow(QStringLiteral("Nom du père :"), EditPere);
    fields->addRow(QStringLiteral("Nom de la mère :"), EditMere);
    fields->addRow(QStringLiteral("Nom du tuteur :"), EditTuteur);
    fields->addRow(QStringLiteral("Téléphone :"), EditTelephone);
    fields->addRow(QStringLiteral("Adresse :"), MemoAdresse);
    fields->addRow(QString(), CheckBoxRedoublant);
    for (QWidget* field : {static_cast<QWidget*>(EditNom), static_cast<QWidget*>(EditPrenom)})
        field->setMinimumWidth(260);

    auto* photo = new QVBoxLayout;
    photo->addWidget(Panel1);
    photo->addWidget(BitBtnLoadPhoto);
    photo->addWidget(BitBtnClearPhoto);
    photo->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(fields, 1);
    body->addLayout(photo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn5);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // The dialog takes the size of its layout and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The slots are plain public methods, so a click and a direct call run the same path.
    connect(RadioButtonMasculin, &QRadioButton::clicked, this, &TModifElv::RadioButtonMasculinClick);
    connect(RadioButtonFeminin, &QRadioButton::clicked, this, &TModifElv::RadioButtonFemininClick);
    connect(BitBtnLoadPhoto, &QPushButton::clicked, this, &TModifElv::BitBtnLoadPhotoClick);
    connect(BitBtnClearPhoto, &QPushButton::clicked, this, &TModifElv::BitBtnClearPhotoClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TModifElv::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TModifElv::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TModifElv::BitBtn5Click);
}

// Loads first, so an unknown matricule throws before any dialog exists. After that the order
// matters: the working directory is saved for done, and the fields are filled before applyRights
// so the rights act on the loaded values. The size is fitted and the form centred only once its
// content is in place.
TModifElv* TModifElv::Create(QWidget* owner, const StudentSession& session, const QString& matricule)
{
    const std::optional<FicheEleve> fiche = FicheEleve::Charger(matricule);
    if (!fiche)
        throw AppError(QStringLiteral("Impossible de trouver un élève avec ce matricule : ") + matricule);
    auto* form = new TModifElv(session, owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    ModifElv = form;
    form->Rep = QDir::currentPath();
    form->Remplir(*fiche);
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" - Modification d'un Elève")));
    form->Appel = 0;
    form->applyRights();
    form->adjustSize();
    CenterForm(form);
    return form;
}

// Names become read-only rather than disabled, so they stay readable and selectable. The save
// sends the date picker's enabled state as ModifierDateNaissance, so without the right the stored
// date is marked as not to be changed.
void TModifElv::applyRights()
{
    const bool names = m_session.HasRight(QStringLiteral("ELEVE_MODIFICATION_NOM"));
    EditNom->setReadOnly(!names);
    EditPrenom->setReadOnly(!names);
    DateTimePickerDteNais->setEnabled(m_session.HasRight(QStringLiteral("ELEVE_MODIFICATION_DATE_NAISSANCE")));
    const bool photo = m_session.HasRight(QStringLiteral("ELEVE_MODIFICATION_PHOTO"));
    BitBtnLoadPhoto->setEnabled(photo);
    BitBtnClearPhoto->setEnabled(photo);
}

// Annuler also uses this to reload, so it resets every field and the photo state. Any sex other
// than "M", an empty one included, shows Féminin. Stored bytes that do not decode still count as a
// photo: they are kept with PhotoValide set, so a save resends them, while the session's default
// picture is shown.
void TModifElv::Remplir(const FicheEleve& fiche)
{
    EditMatricule->setText(fiche.Matricule);
    EditNom->setText(fiche.Nom);
    EditPrenom->setText(fiche.Prenom);
    DateTimePickerDteNais->setDate(fiche.DateNaissance);
    EditLieuDeNaissance->setText(fiche.LieuNaissance);
    if (fiche.Sexe == QLatin1String("M"))
        RadioButtonMasculinClick();
    else
        RadioButtonFemininClick();
    EditNationnalite->setText(fiche.Nationalite);
    EditTelephone->setText(fiche.Telephone);
    SetMemoText(MemoAdresse, fiche.Adresse);
    if (fiche.Photo) {
        QPixmap picture;
        picture.loadFromData(*fiche.Photo);
        m_photo = *fiche.Photo;
        showPhoto(picture.isNull() ? m_session.Photo : picture, true);
    } else {
        m_photo.clear();
        showPhoto(m_session.Photo, false);
    }
    EditPere->setText(fiche.Pere);
    EditMere->setText(fiche.Mere);
    EditTuteur->setText(fiche.Tuteur);
    CheckBoxRedoublant->setChecked(fiche.Redoublant == QLatin1String("1"));
    EditClasse->setText(fiche.Classe);
}

// Display and flag change together, so what is shown and what a save sends stay in step.
void TModifElv::showPhoto(const QPixmap& picture, bool valide)
{
    ShowPicture(Image1, picture);
    PhotoValide = valide;
}

// Both buttons are set explicitly, so Remplir can choose the sex without a click.
void TModifElv::RadioButtonMasculinClick()
{
    RadioButtonMasculin->setChecked(true);
    RadioButtonFeminin->setChecked(false);
}

void TModifElv::RadioButtonFemininClick()
{
    RadioButtonFeminin->setChecked(true);
    RadioButtonMasculin->setChecked(false);
}

// An empty path means the dialog was cancelled, and nothing changes. PhotoValide drops before the
// file is read. Any refusal, by format, by size or by an AppError from the loader, therefore
// leaves no photo to send, and the session's Image1 picture is shown instead. Only an accepted
// file replaces the bytes.
void TModifElv::BitBtnLoadPhotoClick()
{
    const QString path = OpenPictureDialog1 ? OpenPictureDialog1() : QString();
    if (path.isEmpty())
        return;
    PhotoValide = false;
    const auto refuse = [this](const QString& message) {
        ShowPicture(Image1, m_session.Image1);
        PlayFailureSound();
        MessageDialogs::Error(message, this);
    };
    QByteArray bytes;
    QImage picture;
    try {
        switch (StudentPhotoFile::Load(path, bytes, picture)) {
        case StudentPhotoFile::Verdict::WrongFormat:
            refuse(QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension .bmp"));
            return;
        case StudentPhotoFile::Verdict::TooLarge:
            refuse(QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko."));
            return;
        case StudentPhotoFile::Verdict::Accepted:
            break;
        }
    } catch (const AppError& error) {
        refuse(error.message());
        return;
    }
    m_photo = bytes;
    showPhoto(QPixmap::fromImage(picture), true);
}

// Any answer but Ok keeps the photo. Otherwise the bytes stay in m_photo, but with PhotoValide
// false the save leaves them out.
void TModifElv::BitBtnClearPhotoClick()
{
    if (MessageDialogs::Show(MessageKind::Confirmation, QStringLiteral("Confirmez la suppression de la photo?"),
                             MessageButtons::OkCancel, this)
        != MessageAnswer::Ok)
        return;
    PlayFailureSound();
    showPhoto(m_session.Photo, false);
}

// Stops at the first failing check. CheckStudentAge fills age with the reason shown to the user.
// The namesake question is built with the student's own matricule. An empty question means there
// is nothing to ask; otherwise any answer but No lets the save go on.
bool TModifElv::checkBeforeSave()
{
    // A name of blanks only is no name.
    if (EditNom->text().trimmed().isEmpty()) {
        PlayFailureSound();
        MessageDialogs::Warning(QStringLiteral("Opération annulée. Veuillez saisir le nom de l'élève"), this);
        return false;
    }
    QString age;
    if (!CheckStudentAge(age, DateTimePickerDteNais->date())) {
        MessageDialogs::Warning(QStringLiteral("Opération annulée, Age incorrect.\r\n") + age, this);
        return false;
    }
    const QString question = ElevesHomonymes::Question(EditNom->text(), EditPrenom->text(), EditMatricule->text());
    return question.isEmpty()
           || MessageDialogs::Show(MessageKind::Confirmation, question, MessageButtons::YesNo, this)
                  != MessageAnswer::No;
}

// Works in two stages with their own error handling. Building the change, checks and journal label
// included, may throw any std::exception before anything is written, and then only the cause is
// shown. A failure in Enregistrer is reported as a cancelled operation, with a failure sound. Only
// a successful write plays the success sound and closes through accept.
void TModifElv::BitBtn3Click()
{
    ModificationEleve modification;
    QString libelle;
    try {
        if (!checkBeforeSave())
            return;
        modification.Matricule = EditMatricule->text();
        modification.Nom = EditNom->text();
        modification.Prenom = EditPrenom->text();
        modification.Nationalite = EditNationnalite->text();
        modification.Telephone = EditTelephone->text();
        modification.Adresse = MemoText(MemoAdresse);
        modification.Sexe = RadioButtonMasculin->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
        modification.Pere = EditPere->text();
        modification.Mere = EditMere->text();
        modification.Tuteur = EditTuteur->text();
        modification.LieuNaissance = EditLieuDeNaissance->text();
        modification.Redoublant = CheckBoxRedoublant->isChecked();
        modification.DateNaissance = DateTimePickerDteNais->date();
        modification.ModifierDateNaissance = DateTimePickerDteNais->isEnabled();
        modification.Classe = EditClasse->text();
        // Without PhotoValide the change carries no photo bytes at all.
        if (PhotoValide)
            modification.Photo = m_photo;
        libelle = modification.LibelleJournal();
    } catch (const std::exception& error) {
        // Nothing is written yet: the cause alone is shown.
        MessageDialogs::Error(errorText(error), this);
        return;
    }
    try {
        modification.Enregistrer(m_session.Login, libelle);
    } catch (const std::exception& error) {
        PlayFailureSound();
        MessageDialogs::Error(OperationCancelledText(errorText(error)), this);
        return;
    }
    PlaySuccessSound();
    accept();
}

// Reloads the stored record, discarding every edit. If the student is no longer found, the fields
// stay as they are; only AppError is caught here.
void TModifElv::BitBtn4Click()
{
    try {
        const std::optional<FicheEleve> fiche = FicheEleve::Charger(EditMatricule->text());
        if (fiche)
            Remplir(*fiche);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

void TModifElv::BitBtn5Click()
{
    reject();
}

// Every close comes through here: accept, reject, and closing the window, which QDialog turns into
// reject. A form built without Create has an empty Rep and leaves the working directory alone.
void TModifElv::done(int result)
{
    if (!Rep.isEmpty())
        QDir::setCurrent(Rep);
    QDialog::done(result);
}
