/*
 * A dialog that stores one new level with a code, a label, a section and the order the opener sets
 * in OrdreCourant. Valider hands the work to m_save, which runs save(); save checks the typed
 * values, then inserts through ManageNiveau inside SaveFromForm. When save reports success,
 * showCreated hands a TCNiveau built from the last try to NiveauCree and closes. done clears both
 * edits on every close, whether accepted or cancelled.
 */
#include "shell/structure/UnitCreateNewNiveau.h"
#include "forms/ColumnLimits.h"
#include "data/text/NameRules.h"
#include "data/CVFonctions.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCSection.h"
#include "data/ui/EntityCombos.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/ui/MessageDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormCreateNewNiveau::TFormCreateNewNiveau(const QString& login, QWidget* parent)
    : QDialog(parent), m_niveaux(login), m_save(this)
{
    setObjectName(QStringLiteral("FormCreateNewNiveau"));
    EditCode = NamedEdit(this, QStringLiteral("EditCode"), 10);
    EditNom = NamedEdit(this, QStringLiteral("EditNom"), 40);
    // The edits' lengths are capped to what the level table's columns hold.
    LimitToColumn(EditCode, QStringLiteral("niveau.code"));
    LimitToColumn(EditNom, QStringLiteral("niveau.nom"));
    EditNiveauPrecedent = NamedEdit(this, QStringLiteral("EditNiveauPrecedent"));
    // The previous level is only shown; the opener fills it and the user cannot change it.
    EditNiveauPrecedent->setReadOnly(true);
    EditNiveauPrecedent->setEnabled(false);
    ComboBoxSection = NamedDropDownList(this, QStringLiteral("ComboBoxSection"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Valider"));
    BitBtn7 = NamedButton(this, QStringLiteral("BitBtn7"), QStringLiteral("&Annuler"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Code :"), EditCode);
    fields->addRow(QStringLiteral("Libellé :"), EditNom);
    fields->addRow(QStringLiteral("Niveau précédent :"), EditNiveauPrecedent);
    fields->addRow(QStringLiteral("Section :"), ComboBoxSection);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn7);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(380, 180);

    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ConnectGuarded(BitBtn7, &QPushButton::clicked, this, [this] { close(); });
}

bool TFormCreateNewNiveau::refuse(const QString& message)
{
    PlayFailureSound();
    MessageDialogs::Plain(message, this);
    return false;
}

void TFormCreateNewNiveau::BitBtn1Click()
{
    const QString code = EditCode->text();
    const QString nom = EditNom->text();
    // Code and name are taken at click time; the lambda stores them in m_tried before saving, so
    // showCreated builds the level from the very values that were stored, also when a repeated
    // attempt finds them already saved.
    m_save.Run(TypedWorkSave::Work::Of(
        [this, code, nom] {
            m_tried = {code, nom};
            return save(code, nom);
        },
        [this] { showCreated(); }, QStringLiteral("le niveau « %1 » est enregistré.").arg(code.trimmed())));
}

bool TFormCreateNewNiveau::save(const QString& code, const QString& nom)
{
    // Checks run in this order: code, label, section, then duplicates; the first failure shows its
    // message and stops.
    const auto section = Entity::CurrentObject<TCSection>(ComboBoxSection);
    if (NameMissing(code))
        return refuse(QStringLiteral("Veuillez saisir le code du niveau"));
    if (NameMissing(nom))
        return refuse(QStringLiteral("Veuillez saisir le libellé du niveau"));
    if (!section)
        return refuse(QStringLiteral("Veuillez sélectionner une section"));
    const QString taken = QStringLiteral("Il existe un niveau portant ce Nom ou ce Code.");
    // The same text is passed to SaveFromForm as its duplicateRefusal, so a duplicate met by the
    // insert itself reads like the one found here.
    if (m_niveaux.NameOrCodeTaken(code, nom)) {
        RefuseInput(taken, MessageKind::Error, this);
        return false;
    }
    // Nothing was written, or the server may hold it: on failure the dialog stays open.
    return SaveFromForm([&] { m_niveaux.Insert(code, nom, OrdreCourant, section->GetId()); },
                        {.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"),
                         .parent = this,
                         .duplicateRefusal = taken});
}

void TFormCreateNewNiveau::showCreated()
{
    // NiveauCree is optional; the level it receives carries only code, name and order, not its
    // section or id.
    if (NiveauCree)
        NiveauCree(std::make_shared<TCNiveau>(m_tried.first, m_tried.second, OrdreCourant));
    PlaySuccessSound();
    close();
}

void TFormCreateNewNiveau::done(int result)
{
    // Clearing in done empties the edits however the dialog closes, so a reused dialog starts
    // blank.
    EditCode->clear();
    EditNom->clear();
    QDialog::done(result);
}

#include "moc_UnitCreateNewNiveau.cpp"
