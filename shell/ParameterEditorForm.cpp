/*
 * A dialog for editing one TParametre: its name in bold, its wrapping description, a value area
 * and two buttons. Save writes the parameter for the current year inside a transaction, optionally
 * together with extra work, and closes only when that succeeds. Annee and Login read the main
 * window and give empty strings when there is none.
 */
#include "shell/ParameterEditorForm.h"
#include "shell/AccueilU.h"
#include "shell/FormBackground.h"
#include "shell/TransactionalSave.h"
#include "data/CVFonctions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ParameterEditorForm::ParameterEditorForm(QWidget* parent, const TParametre& parametre)
    : QDialog(parent), Parametre(parametre), m_valueArea(new QVBoxLayout)
{
    SetFormBackground(this);
    resize(520, 240);
    LabelNom = new QLabel(parametre.GetNom(), this);
    LabelNom->setObjectName(QStringLiteral("LabelNom"));
    QFont bold = LabelNom->font();
    bold.setBold(true);
    LabelNom->setFont(bold);
    LabelDescription = new QLabel(parametre.GetDescription(), this);
    LabelDescription->setObjectName(QStringLiteral("LabelDescription"));
    LabelDescription->setWordWrap(true);
    BitBtn1 = new QPushButton(QStringLiteral("&Enregistrer"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Neither button is auto-default, so pressing Enter in the value area does not trigger Save or
    // Close.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelNom);
    layout->addWidget(LabelDescription);
    // Stretch factor 1 gives the value area all the spare height when the dialog is resized.
    layout->addLayout(m_valueArea, 1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The update and `alongside` run in the same SaveInTransaction call; alongside may be empty, in
// which case only the parameter is written.
void ParameterEditorForm::Save(const std::function<void()>& alongside)
{
    const bool saved = SaveInTransaction(
        [&] {
            TParametre::Update(Annee(), Parametre);
            if (alongside)
                alongside();
        },
        QStringLiteral("Une erreure est survenue\r\n"), this);
    if (saved) {
        // On failure neither the sound nor accept happens, so the dialog stays open for another
        // try.
        PlaySuccessSound();
        accept();
    }
}

// Empty when no main window exists, in which case Update receives an empty year.
QString ParameterEditorForm::Annee()
{
    return Accueil ? Accueil->Annee : QString();
}

QString ParameterEditorForm::Login()
{
    return Accueil ? Accueil->Login : QString();
}
