/*
 * Fills a combo box with the year's accounts, optionally only the active ones and after a "Tout"
 * entry; accounts whose names match under NameKey show their login as well, so they can be told
 * apart.
 */
#include "data/CVFonctions.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/text/NameKey.h"
#include "data/text/NameScripts.h"
#include "data/ui/EntityCombos.h"

#include <QHash>

void TCUtilisateur::LoadCombobox(QComboBox* comboBox, const QString& annee, bool onlyActif,
                                 bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    const QList<std::shared_ptr<TCUtilisateur>> utilisateurs = ListUtilisateurs(annee, onlyActif);
    const QString all = QStringLiteral("Tout");
    const auto allEntry = withAllOption ? std::make_shared<TCUtilisateur>(all, QString(), QStringLiteral("0"),
                                                                          all, QStringLiteral("0"))
                                        : nullptr;
    // Staff may be namesakes: an account whose name reads as another's is
    // shown with its login, so that a right is never given to the wrong one.
    QHash<QString, int> bearers;
    // Names are counted by key before any label is built, so each label knows whether its name is
    // shared.
    for (const auto& utilisateur : utilisateurs)
        ++bearers[NameKey::Of(utilisateur->GetNom())];
    const auto shown = [&](const TCUtilisateur& utilisateur) {
        // Every listed account was counted, so a count below 2 means a name held once, which shows
        // bare.
        if (bearers.value(NameKey::Of(utilisateur.GetNom())) < 2)
            return utilisateur.GetNom();
        // For example, two accounts named alike with logins a1 and b2 show as "Name (a1)" and
        // "Name (b2)", each login passed through NameScripts::ShownCode.
        return utilisateur.GetNom() + QStringLiteral(" (") + NameScripts::ShownCode(utilisateur.GetLogin())
               + QLatin1Char(')');
    };
    Entity::AddItemsAfterAll(comboBox, all, allEntry, utilisateurs, shown);
}

void TCUtilisateur::FreeCombobox(QComboBox* comboBox)
{
    FreeComboBoxObjects(comboBox);
}
