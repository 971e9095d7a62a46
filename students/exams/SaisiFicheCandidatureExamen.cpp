/*
 * Edits the EPS and optional-test choices of one candidacy and saves them after a confirmation.
 * Ouvrir must be called before the dialog is shown: it keeps the candidacy, the state read at
 * opening and whether the exam is a BEPC, and sets the radio groups from the stored codes.
 * Validate runs save through m_save, and on success showSaved plays a sound and accepts. For a
 * BEPC, the second optional test is disabled and left as stored.
 */
#include "students/exams/SaisiFicheCandidatureExamen.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"

#include "data/CVFonctions.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroup.h"
#include "students/exams/CandidaturesExamen.h"
#include "students/record/StudentFormParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormSaisiFicheCandidatureExamen::TFormSaisiFicheCandidatureExamen(const StudentSession& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_save(this)
{
    setObjectName(QStringLiteral("FormSaisiFicheCandidatureExamen"));
    EPSRadioGroup = new TRadioGroup(QStringLiteral("EPS"), CandidaturesExamen::LibellesEPS(), 1, this);
    EPSRadioGroup->setObjectName(QStringLiteral("EPSRadioGroup"));
    EF1RadioGroup = new TRadioGroup(QStringLiteral("Epreuve Facultative 1"), CandidaturesExamen::LibellesEF1(), 2, this);
    EF1RadioGroup->setObjectName(QStringLiteral("EF1RadioGroup"));
    EF2RadioGroup = new TRadioGroup(QStringLiteral("Epreuve Facultative 2"), CandidaturesExamen::LibellesEF2(), 2, this);
    EF2RadioGroup->setObjectName(QStringLiteral("EF2RadioGroup"));
    // Defaults only until Ouvrir sets the groups from the candidacy.
    EPSRadioGroup->SetItemIndex(0);
    EF1RadioGroup->SetItemIndex(3);
    EF2RadioGroup->SetItemIndex(4);
    BitBtn1 = NewButton(this, "BitBtn1", QStringLiteral("&Valider"));
    BitBtn1->setDefault(true);
    BitBtn2 = NewButton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EPSRadioGroup);
    layout->addWidget(EF1RadioGroup);
    layout->addWidget(EF2RadioGroup);
    layout->addLayout(buttons);
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSaisiFicheCandidatureExamen::Ouvrir(TCEleveExamen* candidature)
{
    // Only the pointer is kept, so save writes the choices straight into the caller's candidacy
    // object.
    CEleveExamen = candidature;
    // The state at opening, handed to Enregistrer together with the new values at save.
    m_lue = CandidaturesExamen::Lue(*candidature);
    ExamenBEPC = CandidaturesExamen::EstBEPC(candidature->GetExamen().get());
    EF2RadioGroup->setEnabled(!ExamenBEPC);
    EPSRadioGroup->SetItemIndex(CandidaturesExamen::EPSIndex(candidature->GetEPS()));
    // The first optional test's index depends on the exam type, and the same flag is passed back
    // to CodeEF1 when saving.
    EF1RadioGroup->SetItemIndex(CandidaturesExamen::EF1Index(candidature->GetEpreuveFacultative1(), ExamenBEPC));
    if (!ExamenBEPC)
        EF2RadioGroup->SetItemIndex(CandidaturesExamen::EF2Index(candidature->GetEpreuveFacultative2()));
    setWindowTitle(StudentFormCaption(QStringLiteral("Edition de la fiche de candidature à un examen")));
}

void TFormSaisiFicheCandidatureExamen::BitBtn1Click()
{
    // Without Ouvrir there is no candidacy, and the click does nothing.
    if (!CEleveExamen)
        return;
    const QString eleve = CEleveExamen->GetEleve()->GetMatricule();
    // The save and the success handler are passed as lambdas, and the message names the student by
    // matricule.
    m_save.Run(TypedWorkSave::Work::Of(
        [this] { return save(); }, [this] { showSaved(); },
        QStringLiteral("la fiche de candidature de l'élève %1 est enregistrée.").arg(eleve)));
}

bool TFormSaisiFicheCandidatureExamen::save()
{
    // The radio indices are turned back into codes on the object before the question, which
    // describes the object as changed.
    CEleveExamen->SetEPS(CandidaturesExamen::CodeEPS(EPSRadioGroup->ItemIndex()));
    CEleveExamen->SetEpreuveFacultative1(CandidaturesExamen::CodeEF1(EF1RadioGroup->ItemIndex(), ExamenBEPC));
    // The BEPC has no second optional test: the stored one is written back.
    if (!ExamenBEPC)
        CEleveExamen->SetEpreuveFacultative2(CandidaturesExamen::CodeEF2(EF2RadioGroup->ItemIndex()));
    // The labels as chosen: the BEPC's "ESF" stores no code.
    const CandidaturesExamen::Choix choix{CandidaturesExamen::LibellesEPS().value(EPSRadioGroup->ItemIndex()),
                                          CandidaturesExamen::LibellesEF1().value(EF1RadioGroup->ItemIndex()),
                                          CandidaturesExamen::LibellesEF2().value(EF2RadioGroup->ItemIndex())};
    if (!MessageDialogs::Confirm(CandidaturesExamen::QuestionEnregistrement(*CEleveExamen, choix), this))
        return false;
    const auto save = [&] {
        // Recorded under the session's login, with the label built from the chosen labels and the
        // state read at opening.
        CandidaturesExamen::Enregistrer(m_session.Login, *CEleveExamen,
                                        CandidaturesExamen::LibelleEnregistrement(*CEleveExamen, choix), m_lue);
    };
    // Another workstation entered him for this exam a moment ago.
    return SaveFromForm(save, {.errorPrefix = QStringLiteral("Une erreur est survenue : \r\n"),
                               .parent = this,
                               .duplicateRefusal = QStringLiteral("Cet élève est déjà candidat à cet examen.")});
}

void TFormSaisiFicheCandidatureExamen::showSaved()
{
    PlaySuccessSound();
    // Accepting closes the card, and the candidate list that opened it re-reads its rows
    // afterwards.
    accept();
}

#include "moc_SaisiFicheCandidatureExamen.cpp"
