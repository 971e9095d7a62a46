/*
 * Completes the journal that the payment history has already filled. It adds one row for each
 * reduction, then one morning login for each user and day that have a row, then sorts everything
 * by moment. Because the logins are computed after the reductions, reduction days also get a
 * login. Sorting comes before the cut, so the rows that are dropped are the oldest.
 */
#include "dataset/JournalHistory.h"

#include <algorithm>
#include <map>

namespace {

const QString versements = QStringLiteral("Gestion des versements");

const UserRow& user(const YearDataset& data, const QString& login)
{
    for (const UserRow& row : data.users)
        if (row.login == login)
            return row;
    // A login that matches no user falls back to the first user, whose workstation is then used.
    return data.users.first();
}

} // namespace

void JournalHistory::Build(int keptRows, YearDataset& data)
{
    addReductions(data);
    addLogins(data);
    std::stable_sort(data.journal.begin(), data.journal.end(),
                     [](const JournalRow& a, const JournalRow& b) { return a.moment < b.moment; });
    // Only the latest keptRows rows remain; a stable sort keeps rows with the same moment in the
    // order they were added.
    if (data.journal.size() > keptRows)
        data.journal.remove(0, data.journal.size() - keptRows);
}

void JournalHistory::addReductions(YearDataset& data)
{
    for (const ReductionRow& reduction : data.reductions) {
        // The fee is found by position, which relies on fee ids being their position plus one.
        const FeeRow& fee = data.fees[reduction.idFrais - 1];
        data.journal.append({reduction.moment, reduction.login,
                             QStringLiteral("Réduction des frais ") + QString::number(fee.id)
                                 + QStringLiteral(" -- ") + fee.libelle + QStringLiteral(" -- ")
                                 + GeneralNumberText(FromCents(fee.montant))
                                 + QStringLiteral(" pour l'élève de matricule ") + data.students[reduction.student].mat
                                 + QStringLiteral("\r\n Montant de la réduction = ")
                                 + GeneralNumberText(FromCents(reduction.montant)),
                             user(data, reduction.login).poste, QStringLiteral("Modification"), versements});
    }
}

// A user logs in once in the morning of each day he records something.
void JournalHistory::addLogins(YearDataset& data)
{
    // The map is keyed by day and login, so several rows of one user on one day give a single
    // login.
    std::map<std::pair<qint64, QString>, QDate> days;
    for (const JournalRow& row : std::as_const(data.journal))
        days.emplace(std::make_pair(row.moment.date().toJulianDay(), row.login), row.moment.date());
    for (const auto& [key, day] : days) {
        const UserRow& row = user(data, key.second);
        const int position = int(&row - data.users.constData());
        // The minute depends on the user's position: the first user logs in at 7:10, the third at
        // 7:12.
        data.journal.append({QDateTime(day, QTime(7, 10 + position)), row.login,
                             QStringLiteral("[") + row.login
                                 + QStringLiteral("] - Calvorine - Tentative de connexion, Nombre d'essais: 1. "
                                                  "Connexion réussie."),
                             row.poste, QStringLiteral("Connexion"),
                             QStringLiteral("Administration de la Base de donnees")});
    }
}
