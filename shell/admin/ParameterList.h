#pragma once

#include <functional>

#include "data/RecordAsRead.h"
#include "data/UnitParametres.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A parameter as the list shows it.
struct ParameterRow {
    QString nom;
    QString valeurText;
    QByteArray valeurBlob;
    QString typeParam;
    QString description;
    QString displayVal; // "(IMAGE)", "Oui/Vrai"/"Non/Faux" or the text
};

// The parameters of the year that the administrator may change.
class ParameterList {
public:
    // The type filter's entries: caption and code ("Tous" has no code).
    static const QList<std::pair<QString, QString>>& TypeFilters();

    // The displayed parameters whose key begins with the prefix or with
    // "ORVANE", of one type (every type for an empty code), whose description
    // contains the filter (everything for a blank filter).
    static QList<ParameterRow> Read(const QString& prefix, const QString& typeCode,
                                    const QString& descriptionFilter);

    // The allowed values of a list-of-values parameter, in the table's order.
    static QStringList AllowedValues(const QString& nom);
    // One parameter as its editor shows it (value, description, type); AppError
    // when it is gone.
    static RecordAsRead ReadOne(const QString& nom);
    // Writes the parameter's value (with what `alongside` writes, in one
    // save) for login,
    // still active and holding "Paramètres globaux" as stored; the parameter
    // as its editor read it is compared first (RecordChangedElsewhere, or
    // AppError when it is gone), and nothing is written over another
    // workstation's change.
    static void Save(const QString& annee, const QString& login, const std::optional<RecordAsRead>& read,
                     const TParametre& parametre, const std::function<void()>& alongside = {});
    // Inside the save of one of the two cancellation users' parameters
    // (`nom`), the account chosen: locked and checked again, so that one
    // deactivated or deleted at another desk meanwhile is refused (AppError)
    // and nothing is written, then the choice journalled. An empty choice (a
    // login the editor refused) writes nothing here.
    static void JournalCancellationUser(const QString& annee, const QString& login, const QString& nom,
                                        const QString& chosen);
    static inline const QString InactiveCancellationUser =
        QStringLiteral("Cette utilisateur n'est pas un utilisateur actif reconnu par le systeme");
    // That parameter as a row of the list.
    static ParameterRow RowOf(const RecordAsRead& parametre);
};
