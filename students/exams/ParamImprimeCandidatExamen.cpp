#include "students/exams/ParamImprimeCandidatExamen.h"

#include "data/CVFonctions.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SelectAllCheckBox.h"
#include "students/exams/ImprimeBordereauExamen.h"
#include "students/exams/ImprimeBordereauExamenBEPC.h"
#include "students/record/StudentFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

TFormParamImprimeCandidatExamen::TFormParamImprimeCandidatExamen(const StudentSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormParamImprimeCandidatExamen"));
    QLayout* options = build(this);
    CheckListBoxCandidatExamen = new QListWidget(this);
    CheckListBoxCandidatExamen->setObjectName(QStringLiteral("CheckListBoxCandidatExamen"));
    CheckListBoxCandidatExamen->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    CheckListBoxCandidatExamen->setMinimumSize(760, 320);
    CheckBoxElevesSelectionner = new SelectAllCheckBox(this);
    CheckBoxElevesSelectionner->setObjectName(QStringLiteral("CheckBoxElevesSelectionner"));
    CheckBoxElevesSelectionner->setText(QStringLiteral("Tout sélectionner"));
    LabelSelection = new QLabel(QStringLiteral("Sélection : 0"), this);
    LabelSelection->setObjectName(QStringLiteral("LabelSelection"));
    RadioGroupFormat = new TRadioGroup(QStringLiteral("Format"), {QStringLiteral("BAC/Probatoire"), QStringLiteral("BEPC")},
                                       2, this);
    RadioGroupFormat->setObjectName(QStringLiteral("RadioGroupFormat"));
    RadioGroupFormat->SetItemIndex(0);
    BitBtnImprimer = NewButton(this, "BitBtnImprimer", QStringLiteral("&Imprimer"));
    BitBtnFermer = NewButton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    auto* selection = new QHBoxLayout;
    selection->addWidget(CheckBoxElevesSelectionner);
    selection->addWidget(LabelSelection);
    selection->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RadioGroupFormat);
    buttons->addStretch();
    buttons->addWidget(BitBtnImprimer);
    buttons->addWidget(BitBtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(selection);
    layout->addWidget(CheckListBoxCandidatExamen, 1);
    layout->addLayout(buttons);

    connect(ComboBoxExamen, &QComboBox::currentIndexChanged, this, [this] {
        loadSeries(m_session.Annee);
        RefreshCheckListBoxCandidats();
    });
    connect(ComboBoxSerie, &QComboBox::currentIndexChanged, this,
            &TFormParamImprimeCandidatExamen::RefreshCheckListBoxCandidats);
    connect(CheckBoxElevesSelectionner, &QCheckBox::clicked, this, [this] {
        selectAll(CheckBoxElevesSelectionner->checkState() != Qt::Unchecked);
    });
    connect(CheckListBoxCandidatExamen, &QListWidget::itemChanged, this, &TFormParamImprimeCandidatExamen::showSelection);
    connect(BitBtnImprimer, &QPushButton::clicked, this, &TFormParamImprimeCandidatExamen::BitBtnImprimerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

std::unique_ptr<TFormParamImprimeCandidatExamen>
TFormParamImprimeCandidatExamen::Create(QWidget* owner, const StudentSession& session)
{
    auto form = std::make_unique<TFormParamImprimeCandidatExamen>(session, owner);
    if (!form->load(session.Annee, true, owner))
        return nullptr;
    form->RefreshCheckListBoxCandidats();
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" - Sélectionner l'examen et la série")));
    CenterForm(form.get());
    return form;
}

void TFormParamImprimeCandidatExamen::RefreshCheckListBoxCandidats()
{
    try {
        m_candidats = CandidaturesExamen::Candidats(examen(), serie(), CheckBoxElevesEnRegleUniquement->isChecked());
    } catch (const AppError& error) {
        m_candidats.clear();
        MessageDialogs::Error(error.message(), this);
    }
    const QSignalBlocker quiet(CheckListBoxCandidatExamen);
    CheckListBoxCandidatExamen->clear();
    for (const CandidaturesExamen::Candidature& c : m_candidats) {
        auto* item = new QListWidgetItem(CandidaturesExamen::TexteCandidat(*c), CheckListBoxCandidatExamen);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

int TFormParamImprimeCandidatExamen::NBCandidatSelectionne() const
{
    int ticked = 0;
    for (int i = 0; i < CheckListBoxCandidatExamen->count(); ++i)
        ticked += CheckListBoxCandidatExamen->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return ticked;
}

void TFormParamImprimeCandidatExamen::selectAll(bool ticked)
{
    {
        const QSignalBlocker quiet(CheckListBoxCandidatExamen);
        for (int i = 0; i < CheckListBoxCandidatExamen->count(); ++i)
            CheckListBoxCandidatExamen->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    CheckBoxElevesSelectionner->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(NBCandidatSelectionne()));
}

void TFormParamImprimeCandidatExamen::showSelection()
{
    const int ticked = NBCandidatSelectionne();
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(ticked));
    CheckBoxElevesSelectionner->setCheckState(ticked == 0                                    ? Qt::Unchecked
                                              : ticked == CheckListBoxCandidatExamen->count() ? Qt::Checked
                                                                                              : Qt::PartiallyChecked);
}

void TFormParamImprimeCandidatExamen::BitBtnImprimerClick()
{
    QList<CandidaturesExamen::Candidature> chosen;
    for (int i = 0; i < CheckListBoxCandidatExamen->count() && i < m_candidats.size(); ++i)
        if (CheckListBoxCandidatExamen->item(i)->checkState() == Qt::Checked)
            chosen.append(std::make_shared<TCEleveExamen>(*m_candidats[i]));
    if (chosen.isEmpty()) {
        MessageDialogs::Warning(QStringLiteral("Aucun candidat sélectionné.\r\nBV Sélectionner les candidats"), this);
        return;
    }
    std::unique_ptr<TBordereauCandidats> report;
    if (RadioGroupFormat->ItemIndex() == 1)
        report = std::make_unique<TFormImprimeBordereauExamenBEPC>();
    else
        report = std::make_unique<TFormImprimeBordereauExamen>();
    try {
        print(*report, chosen, m_session.Annee, this);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}
