#include "data/CVFonctions.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/ui/EntityCombos.h"

void TCUtilisateur::LoadCombobox(QComboBox* comboBox, const QString& annee, bool onlyActif,
                                 bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    const QList<std::shared_ptr<TCUtilisateur>> utilisateurs = ListUtilisateurs(annee, onlyActif);
    if (withAllOption) {
        const QString all = QStringLiteral("Tout");
        Entity::AddItem(comboBox, all,
                        std::make_shared<TCUtilisateur>(all, QString(), QStringLiteral("0"), all,
                                                        QStringLiteral("0")));
    }
    Entity::AddItems(comboBox, utilisateurs, &TCUtilisateur::GetNom);
    Entity::SelectFirstItem(comboBox);
}

void TCUtilisateur::FreeCombobox(QComboBox* comboBox)
{
    FreeComboBoxObjects(comboBox);
}
