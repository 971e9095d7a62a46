/*
 * Builds the year's expense rows in memory from the fixed list of headings and the calendar's
 * working days. Categories and charges are numbered in list order; then each day draws whether it
 * has expenses, how many, and which lines each one has. The generator is taken by value, so these
 * draws do not advance the caller's generator.
 */
#include "dataset/ExpenseRows.h"

#include <QSet>

namespace {

struct Heading {
    const char* categorie;
    qint64 plafond;  // F CFA; 0: no ceiling
    QList<const char*> charges;
};

const QList<Heading> headings{
    {"Fournitures de bureau", 3000000, {"Papier", "Encre", "Craie", "Registres", "Classeurs"}},
    {"Entretien", 2500000, {"Nettoyage", "Plomberie", "Electricité (travaux)", "Peinture"}},
    {"Salaires", 0, {"Vacataires", "Gardiens", "Personnel d'appui"}},
    {"Services", 4000000, {"Eau", "Electricité", "Téléphone", "Internet"}},
    {"Activités", 1500000, {"Sport", "Fête de fin d'année", "Examens blancs"}},
    {"Transport", 0, {"Carburant", "Réparations véhicule"}},
};

} // namespace

void ExpenseRows::Build(const SchoolCalendar& calendar, DatasetRandom random, YearDataset& data)
{
    for (const Heading& heading : headings) {
        const int categorie = int(data.expenseCategories.size()) + 1;
        // Ceilings are in francs and are multiplied by 100 into cents; a ceiling of 0 stays 0.
        data.expenseCategories.append({categorie, QString::fromUtf8(heading.categorie), heading.plafond * 100});
        for (const char* charge : heading.charges)
            data.charges.append({int(data.charges.size()) + 1, QString::fromUtf8(charge), categorie,
                                 random.chance(600)});
    }
    const int chargeCount = int(data.charges.size());
    for (int day = 0; day < calendar.dayCount(); ++day) {
        if (!random.chance(700))
            continue;
        const QDate date = calendar.day(day);
        const int expensesOfDay = int(random.between(1, 3));
        for (int e = 0; e < expensesOfDay; ++e) {
            const int id = int(data.expenses.size()) + 1;
            // Ids run across the whole year, so the seventeenth expense becomes "<year>/17".
            data.expenses.append({id, QString::number(date.year()) + QLatin1Char('/') + QString::number(id), date});
            QSet<int> used;
            const int lines = int(random.between(1, 4));
            for (int l = 0; l < lines; ++l) {
                const int charge = int(random.between(1, chargeCount));
                // A charge drawn twice is skipped, so an expense can have fewer lines than were
                // drawn.
                if (used.contains(charge))
                    continue;
                used.insert(charge);
                // Steps of 2500 cents give amounts of 25 francs each, from 500 to 200000 francs.
                data.expenseLines.append({charge, id, random.between(20, 8000) * 2500});
            }
        }
    }
}
