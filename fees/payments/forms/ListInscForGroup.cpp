/*
 * Opens the enrolled-student picker in its add-to-group mode (Appel 7) for one group, and
 * registers that opener with the group management.
 */
#include "fees/payments/forms/ListInscForGroup.h"

#include "data/entities/UniteCGroupeEleve.h"
#include "fees/payments/forms/listinscU.h"
#include "platform/ui/ModalForms.h"
#include "students/groups/GroupMemberPicker.h"
#include "students/record/StudentFormParts.h"

#include <QCheckBox>
#include <QLineEdit>

void OpenListInscForGroup(const StudentSession& session, int groupId, QWidget* parent)
{
    // A stack object shown modally, so it lives until the user closes it.
    TListInsc picker(session, parent);
    picker.Trisens = QStringLiteral("asc");
    picker.Trich = QStringLiteral("nom");
    picker.Appel = 7;
    picker.CheckBoxEleveEnRegle->setVisible(true);
    picker.CheckBoxEleveEnRegle->setEnabled(true);
    picker.CheckBoxEleveEnRegle->setChecked(false);
    picker.LoadClasses();
    picker.SetRadioGroup1ItemIndex(0);
    picker.EditRecherche->setVisible(true);
    picker.EditRecherche->setMaxLength(40);
    picker.EditRecherche->clear();
    // The group is looked up in the session's year and set before Rafraichirtab fills the list.
    picker.UnGroupeEleve = TCGroupeEleve::FindByID(groupId, session.Annee);
    picker.Rafraichirtab();
    picker.setWindowTitle(StudentFormCaption(QStringLiteral(" -- Ajouter un élève à ce groupe")));
    ShowModal(picker);
}

void InstallListInscForGroup()
{
    // Hands over a plain function pointer.
    SetGroupMemberPicker(&OpenListInscForGroup);
}
