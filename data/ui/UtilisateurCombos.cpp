#include "data/CVFonctions.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/ui/EntityCombos.h"

void TCUtilisateur::LoadCombobox(QComboBox* comboBox, const QString& annee, bool onlyActif,
                                 bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    const QList<std::shared_ptr<TCUtilisateur>> utilisateurs = ListUtilisateurs(annee, onlyActif);
    const QString all = QStringLiteral("Tout");
    const auto allEntry = withAllOption ? std::make_shared<TCUtilisateur>(all, QString(), QStringLiteral("0"),
                                                                          all, QStringLiteral("0"))
                                        : nullptr;
    Entity::AddItemsAfterAll(comboBox, all, allEntry, utilisateurs, &TCUtilisateur::GetNom);
}

void TCUtilisateur::FreeCombobox(QComboBox* comboBox)
{
    FreeComboBoxObjects(comboBox);
}
