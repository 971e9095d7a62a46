/*
 * Lets the user choose an exam and series and prints their candidates in the BAC/Probatoire
 * layout. The combos and check box it uses are built and loaded by CandidateListOptions. Create
 * loads the lists for the session's year before the dialog is shown. Changing the exam reloads its
 * series. The print button reads the candidates and hands them to the base's print with the
 * session's year.
 */
#include "students/exams/ClasseSerieU.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "students/exams/ImprimeBordereauExamen.h"
#include "students/record/StudentFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TClasseSerie::TClasseSerie(const StudentSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("ClasseSerie"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(build(this));
    Button1 = NewButton(this, "Button1", QStringLiteral("&Imprimer"));
    Button1->setDefault(true);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    // Connected only after build has run, because the exam combo and the check box read when
    // printing come from the base and do not exist before then.
    connect(ComboBoxExamen, &QComboBox::currentIndexChanged, this, &TClasseSerie::ComboBoxExamenChange);
    connect(Button1, &QPushButton::clicked, this, &TClasseSerie::Button1Click);
}

std::unique_ptr<TClasseSerie> TClasseSerie::Create(QWidget* owner, const StudentSession& session)
{
    auto form = std::make_unique<TClasseSerie>(session, owner);
    if (!form->load(session.Annee, false, owner))
        return nullptr;
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" - Sélectionner l'examen et la série")));
    CenterForm(form.get());
    return form;
}

void TClasseSerie::ComboBoxExamenChange()
{
    loadSeries(m_session.Annee);
    // Nothing can be printed for an exam without series: the user is sent to register them.
    if (seriesMissing(this))
        close();
}

void TClasseSerie::Button1Click()
{
    if (!examen() || !serie()) {
        MessageDialogs::Warning(QStringLiteral("Veuillez sélectionner un examen et une série."), this);
        return;
    }
    try {
        // Every candidate, whatever his status, and always in the BAC/Probatoire layout.
        const QList<CandidaturesExamen::Candidature> candidats
            = CandidaturesExamen::Candidats(examen(), serie(), CheckBoxElevesEnRegleUniquement->isChecked());
        if (candidats.isEmpty()) {
            MessageDialogs::Warning(QStringLiteral("Aucun élève candidat à cet examen.\r\nBV saisir les fiches si "
                                                   "cela n'a pas encore été fait"),
                                    this);
            KVDataModule->CloseAllDataSet();
            return;
        }
        TFormImprimeBordereauExamen report;
        // The report object lives only for this call. It is the BAC/Probatoire layout whatever
        // exam is chosen; the other print dialog is the one that lets the user pick BEPC.
        print(report, candidats, m_session.Annee, this);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

#include "moc_ClasseSerieU.cpp"
