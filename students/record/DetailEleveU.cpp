/*
 * A read-only dialog that shows one enrolled student's record. Create loads the record first, then
 * builds the dialog, points the global DetailEleve at it, fills it through Remplir, sets its
 * caption, sizes and centres it, and hands ownership to the caller. The constructor makes every
 * field read-only and lays the fields out beside a photo column. Remplir takes everything from the
 * FicheEleve except the photo fallback, which comes from the session. The close button only
 * accepts the dialog.
 */
#include "students/record/DetailEleveU.h"

#include "data/CVFonctions.h"
#include "students/record/FicheEleve.h"
#include "students/record/StudentFormParts.h"
#include "students/record/StudentIdentityRows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Set by Create to the most recent form. QPointer turns null by itself once that dialog is
// destroyed.
QPointer<TDetailEleve> DetailEleve;

TDetailEleve::TDetailEleve(const StudentSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("DetailEleve"));
    // Every single-line field gets the same read-only setup and a minimum width of 300 pixels.
    const auto readOnly = [this](const char* name) {
        QLineEdit* edit = NewLineEdit(this, name);
        edit->setReadOnly(true);
        edit->setMinimumWidth(300);
        return edit;
    };
    Edit1 = readOnly("Edit1");
    Edit2 = readOnly("Edit2");
    Edit3 = readOnly("Edit3");
    Edit4 = readOnly("Edit4");
    Edit5 = readOnly("Edit5");
    Edit6 = readOnly("Edit6");
    Edit7 = readOnly("Edit7");
    Edit8 = readOnly("Edit8");
    Edit9 = readOnly("Edit9");
    Edit10 = readOnly("Edit10");
    Memo1 = NewMemo(this, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(60);
    Edit11 = readOnly("Edit11");
    Image1 = NewPhotoPanel(this, "Panel1", QStringLiteral("(Photo)"), 160, &Panel1);
    BitBtn1 = NewButton(this, "BitBtn1", QStringLiteral("&Fermer"));
    BitBtn1->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Matricule :"), Edit1);
    // The ten identity widgets are passed in this order. Matricule comes before them and class
    // after them.
    StudentIdentityRows{Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Memo1}.addTo(fields);
    fields->addRow(QStringLiteral("Classe :"), Edit11);
    auto* photoCaption = new QLabel(QStringLiteral("Photo :"), this);
    LayOutStudentForm(this, fields, NewPhotoColumn({photoCaption, Panel1}), {BitBtn1});
    connect(BitBtn1, &QPushButton::clicked, this, &TDetailEleve::BitBtn1Click);
}

std::unique_ptr<TDetailEleve> TDetailEleve::Create(QWidget* owner, const StudentSession& session,
                                                   const QString& matricule)
{
    // The record is read before the dialog exists, so a failed lookup leaves no dialog behind.
    const FicheEleve fiche = EnrolledStudent(matricule);
    auto form = std::make_unique<TDetailEleve>(session, owner);
    DetailEleve = form.get();
    form->Remplir(fiche);
    // The caption is " -- Détails concernant l'élève " followed by name, first names and
    // matricule, separated by single spaces, then passed through StudentFormCaption.
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" -- Détails concernant l'élève ") + fiche.Nom
                                            + QLatin1Char(' ') + fiche.Prenom + QLatin1Char(' ')
                                            + fiche.Matricule));
    // Sized before centring, so CenterForm works from the filled form's final size.
    form->adjustSize();
    CenterForm(form.get());
    return form;
}

void TDetailEleve::Remplir(const FicheEleve& fiche)
{
    Edit1->setText(fiche.Matricule);
    Edit2->setText(fiche.Nom);
    Edit3->setText(fiche.Prenom);
    // Date, then " A ", then place. With no place, the text still ends in " A ".
    Edit4->setText(ShortDateText(fiche.DateNaissance) + QStringLiteral(" A ") + fiche.LieuNaissance);
    // Only exactly "M" reads Masculin. Any other value, including "m" or an empty one, shows
    // Féminin.
    Edit5->setText(fiche.Sexe == QLatin1String("M") ? QStringLiteral("Masculin") : QStringLiteral("Féminin"));
    Edit6->setText(fiche.Nationalite);
    Edit7->setText(fiche.Pere);
    Edit8->setText(fiche.Mere);
    Edit9->setText(fiche.Tuteur);
    Edit10->setText(fiche.Telephone);
    SetMemoText(Memo1, fiche.Adresse);
    Edit11->setText(fiche.Classe);
    // StoredPicture receives both the student's photo, which may be absent, and the session's
    // Photo.
    ShowPicture(Image1, StoredPicture(fiche.Photo, m_session.Photo));
}

void TDetailEleve::BitBtn1Click()
{
    accept();
}

#include "moc_DetailEleveU.cpp"
