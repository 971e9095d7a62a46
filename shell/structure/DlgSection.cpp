/*
 * The section dialog adds a language combo to the code-and-label dialog. The chosen language is
 * checked, written with the section, shown again from a stored section and cleared for the next
 * entry. Uniqueness checks and writes go to ManageSection, as a modification when Edit is set and
 * as a creation otherwise.
 */
#include "shell/structure/DlgSection.h"
#include "data/entities/UniteCLangue.h"
#include "data/ui/EntityCombos.h"
#include "forms/FormWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

TFrmDlgSection::TFrmDlgSection(const UserSession& session, QWidget* parent)
    : TCodeLibelleDialog({QStringLiteral("Vous devez indiquer le code de la section."),
                          QStringLiteral("Vous devez indiquer le libellé de la section."),
                          QStringLiteral("Une erreur est survenue lors de la modification d'une section.\r\n"),
                          QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une section.\r\n"),
                          QStringLiteral("section")},
                         parent),
      m_sections(session)
{
    setObjectName(QStringLiteral("FrmDlgSection"));
    LabelLangue = NamedLabel(this, QStringLiteral("LabelLangue"), QStringLiteral("Langue : "));
    ComboBoxLangue = NamedDropDownList(this, QStringLiteral("ComboBoxLangue"));
    Fields()->addRow(LabelLangue, ComboBoxLangue);
}

int TFrmDlgSection::chosenLanguage() const
{
    // -1 means no language: the combo has no current TCLangue.
    const auto langue = Entity::CurrentObject<TCLangue>(ComboBoxLangue);
    return langue ? langue->GetId() : -1;
}

QString TFrmDlgSection::CheckChoices() const
{
    // A language whose shown text is blank is refused as well as no language at all.
    if (chosenLanguage() < 0 || Entity::IsBlank(ComboBoxLangue->currentText()))
        return QStringLiteral("Vous devez choisir la langue de la section.");
    return {};
}

QString TFrmDlgSection::CheckUnique(const QString& code, const QString& libelle) const
{
    return Edit ? m_sections.CheckModify(code, libelle) : m_sections.CheckCreate(code, libelle);
}

void TFrmDlgSection::Write(const QString& code, const QString& libelle)
{
    if (Edit)
        m_sections.Modify(Lue(), libelle, chosenLanguage());
    else
        m_sections.Create(code, libelle, chosenLanguage());
}

void TFrmDlgSection::ShowChoices(const RecordAsRead& section)
{
    const QVariant langue = section.value(QStringLiteral("id_langue"));
    Entity::SelectObject<TCLangue>(ComboBoxLangue, [&](const TCLangue& stored) {
        // A section with a null id_langue matches no item; toInt alone would turn null into 0 and
        // could select a language whose id is 0.
        return !langue.isNull() && stored.GetId() == langue.toInt();
    });
}

QList<QWidget*> TFrmDlgSection::ChoiceFields() const
{
    return {ComboBoxLangue};
}

void TFrmDlgSection::ClearChoices()
{
    // Index -1 leaves no item chosen, so chosenLanguage gives -1 and CheckChoices refuses the save
    // until a language is picked.
    ComboBoxLangue->setCurrentIndex(-1);
}

#include "moc_DlgSection.cpp"
