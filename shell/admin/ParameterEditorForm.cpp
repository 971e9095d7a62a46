/*
 * Base dialog of the parameter editors: the parameter's name in bold and its description above a
 * value area each editor fills, and the two buttons. Enregistrer goes through saveClicked, which
 * refuses without the right or for an identity parameter before the editor's BitBtn1Click runs.
 * Editors then call Save, which writes through ParameterList::Save with Lu as the record to
 * compare against.
 */
#include "shell/admin/ParameterEditorForm.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/CVFonctions.h"
#include "data/RecordLock.h"
#include "forms/FormWidgets.h"
#include "forms/FormSave.h"
#include "platform/ui/MessageDialogs.h"
#include "shell/admin/IdentityParameters.h"
#include "shell/admin/ParameterList.h"

#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>

ParameterEditorForm::ParameterEditorForm(QWidget* parent, const TParametre& parametre,
                                         const UserSession& session)
    : QDialog(parent), Parametre(parametre), m_valueArea(new QVBoxLayout), m_session(session)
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
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Enregistrer"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelNom);
    layout->addWidget(LabelDescription);
    layout->addLayout(m_valueArea, 1);
    layout->addLayout(RightButtonRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &ParameterEditorForm::saveClicked);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (UnsavedWorkGuard::UserAgreesToClose(this))
            reject();
    });
}

void ParameterEditorForm::Save(const std::function<void()>& alongside)
{
    // Another desk's change: the one value the editor changes is the user's,
    // it stays shown, and the next save compares with the parameter as
    // stored now.
    const FormSaveFailure told{.errorPrefix = QStringLiteral("Une erreure est survenue\r\n"),
                               .parent = this,
                               .refill = [this] { Lu = Lu->RereadAfterFailure(); }};
    // Annee and Login come from the session the editor was opened with.
    if (SaveFromForm([&] { ParameterList::Save(Annee(), Login(), Lu, Parametre, alongside); }, told)) {
        PlaySuccessSound();
        accept();
    } else if (!Lu) {
        MessageDialogs::Error(RecordLock::DeletedElsewhere(QStringLiteral("Ce paramètre")), this);
        reject();
    }
}

bool ParameterEditorForm::MayChange(const UserSession& session)
{
    // Both the right and a modifiable year are required.
    return session.HasRight(RightKey) && session.CanEditArchive;
}

void ParameterEditorForm::saveClicked()
{
    // Each refusal plays the failure sound and warns before the editor's own save code runs.
    if (!MayChange(m_session)) {
        PlayFailureSound();
        MessageDialogs::Warning(NotAllowedMessage, this);
        return;
    }
    if (IdentityParameters::Covers(Parametre.GetNom())) {
        PlayFailureSound();
        MessageDialogs::Warning(IdentityParameters::EditedByTheIdentityForm, this);
        return;
    }
    BitBtn1Click();
}

QString ParameterEditorForm::Annee() const
{
    return m_session.Annee;
}

QString ParameterEditorForm::Login() const
{
    return m_session.Login;
}

#include "moc_ParameterEditorForm.cpp"
