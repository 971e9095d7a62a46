/*
 * Fills the fixed frame of the year from static plans: levels and their classes, fees with their
 * instalments and level links, then reduction reasons, banks and users. Fee, instalment and link
 * ids are given as position plus one, which later parts rely on when they look a fee up as
 * fees[idFrais - 1]. Build has to run before the students and payments, which read the lists it
 * fills.
 */
#include "dataset/SchoolCatalogue.h"

#include <algorithm>

namespace {

struct LevelPlan {
    const char* code;
    const char* nom;
    int classWeight;  // larger first years, smaller final ones
};
const LevelPlan levelPlans[] = {
    {"6E", "Sixième", 10}, {"5E", "Cinquième", 10}, {"4E", "Quatrième", 9}, {"3E", "Troisième", 9},
    {"2NDE", "Seconde", 8}, {"1ERE", "Première", 7}, {"TLE", "Terminale", 7},
};
// Must match the number of levelPlans entries; classesPerLevel and addLevelsAndClasses loop on it.
constexpr int levelCount = 7;

// Levels as bits: bit 0 is the sixth form's first year (6E).
constexpr int allLevels = 0x7F;
// 0x0F sets bits 0 to 3, 6E to 3E; 0x70 sets bits 4 to 6, 2NDE to TLE. Below, 0x08 is 3E alone and
// 0x40 TLE alone.
constexpr int lowerCycle = 0x0F;
constexpr int upperCycle = 0x70;

struct FeePlan {
    const char* libelle;
    int priorite;
    // addFees multiplies each by 100 into Cents.
    QList<int> tranches;  // in francs
    int levels;
    bool optionnel;
};

// Two fees share a priority, so the engine's order by label decides between them.
const QList<FeePlan> feePlans{
    {"Inscription", 1, {10000}, allLevels, false},
    {"Frais APE", 2, {15000}, allLevels, false},
    {"Assurance scolaire", 3, {2500}, allLevels, false},
    {"Scolarité premier cycle", 4, {40000, 30000, 20000}, lowerCycle, false},
    {"Scolarité second cycle", 4, {50000, 40000, 30000}, upperCycle, false},
    {"Tenue et badge", 5, {9000, 9000}, allLevels, false},
    {"Informatique", 6, {3000, 3000, 3000, 3000}, allLevels, false},
    {"Laboratoire", 6, {3000, 3000, 3000}, upperCycle, false},
    {"Examen BEPC", 7, {20500}, 0x08, false},
    {"Examen Baccalauréat", 7, {27500}, 0x40, false},
    {"Cantine", 8, {7500, 7500, 7500, 7500, 7500, 7500, 7500, 7500, 7500}, allLevels, true},
    {"Transport", 9, {6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000, 6000}, allLevels, true},
};

// Classes given to the levels in proportion to their weights, the rest to the first levels.
QList<int> classesPerLevel(int classCount)
{
    QList<int> counts;
    int given = 0;
    for (const LevelPlan& plan : levelPlans) {
        // The weights sum to 60, so each level gets classCount times its weight over 60, rounded
        // down, at least one. Example: 30 classes give 5, 5, 4, 4, 4, 3, 3, that is 28, and the
        // two left go to 6E and 5E. With fewer than seven classes asked every level still gets
        // one.
        counts.append(std::max(1, classCount * plan.classWeight / 60));
        given += counts.last();
    }
    // Leftovers go one each from the first level on, cycling.
    for (int i = 0; given < classCount; i = (i + 1) % levelCount, ++given)
        ++counts[i];
    return counts;
}

// A, B, ... Z, then A2, B2, ... for the rare level of more than 26 classes.
QString classLetters(int index)
{
    const QString letter(QLatin1Char(char('A' + index % 26)));
    // Index 26 gives A2, 27 gives B2.
    return index < 26 ? letter : letter + QString::number(index / 26 + 1);
}

} // namespace

void SchoolCatalogue::Build(const DatasetOptions& options, YearDataset& data)
{
    data.year = options.year;
    addLevelsAndClasses(options.classes(), data);
    addFees(options.year, data);
    addReasonsBanksUsers(options.cashiers, data);
}

void SchoolCatalogue::addLevelsAndClasses(int classCount, YearDataset& data)
{
    const QList<int> counts = classesPerLevel(classCount);
    for (int level = 0; level < levelCount; ++level) {
        const LevelPlan& plan = levelPlans[level];
        data.levels.append({QString::fromUtf8(plan.code), QString::fromUtf8(plan.nom), level + 1});
        for (int c = 0; c < counts[level]; ++c) {
            const QString name = classLetters(c);
            ClassRow classe;
            classe.code = QString::fromUtf8(plan.code) + QLatin1Char('-') + name;
            classe.lib = QString::fromUtf8(plan.nom) + QLatin1Char(' ') + name;
            classe.niveau = QString::fromUtf8(plan.code);
            // The last class of a level, when it has several, is the English-speaking one.
            classe.idLangue = (counts[level] > 1 && c == counts[level] - 1) ? 2 : 1;
            data.classes.append(classe);
        }
    }
}

void SchoolCatalogue::addFees(const QString& yearCode, YearDataset& data)
{
    const int firstYear = yearCode.left(4).toInt();
    const QDate firstDue(firstYear, 9, 30);
    for (const FeePlan& plan : feePlans) {
        FeeRow fee;
        fee.id = int(data.fees.size()) + 1;
        fee.libelle = QString::fromUtf8(plan.libelle);
        fee.priorite = plan.priorite;
        const int count = int(plan.tranches.size());
        for (int i = 0; i < count; ++i) {
            // 10000 francs become 1,000,000 cents; the fee's montant is the sum of its
            // instalments.
            const Cents montant = Cents(plan.tranches[i]) * 100;
            fee.montant += montant;
            // Spread from the end of September to the end of May.
            data.instalments.append({int(data.instalments.size()) + 1, fee.id, i + 1, montant,
                                     firstDue.addDays(qint64(i) * 243 / count)});
        }
        data.fees.append(fee);
        for (int level = 0; level < levelCount; ++level) {
            // One link per level whose bit is set, carrying the optional flag the students'
            // schedules test.
            if (plan.levels & (1 << level))
                data.feeLinks.append({int(data.feeLinks.size()) + 1, fee.id,
                                      QString::fromUtf8(levelPlans[level].code), plan.optionnel});
        }
    }
}

void SchoolCatalogue::addReasonsBanksUsers(int cashiers, YearDataset& data)
{
    // When the third field is true, valeur is a rate in hundredths of a percent, as StudentRoll
    // applies it (catalogue * valeur / 10000): 2500 is a quarter, 10000 the whole fee; otherwise
    // valeur is an amount in cents.
    data.reasons = {
        {1, QStringLiteral("Fratrie"), true, 2500},
        {2, QStringLiteral("Enfant du personnel"), true, 5000},
        {3, QStringLiteral("Bourse d'excellence"), false, 3000000},
        {4, QStringLiteral("Prise en charge totale"), true, 10000},
    };
    data.banks = {
        {1, QStringLiteral("Caisse"), QString()},
        {2, QStringLiteral("Banque Atlantique"), QStringLiteral("10005-00001-01234567801-55")},
        {3, QStringLiteral("Crédit Communautaire"), QStringLiteral("10029-00002-07654321002-13")},
    };
    // The administrator comes first, so cashier c sits at position c in users.
    data.users.append({QStringLiteral("admin"), QStringLiteral("Administrateur"), QStringLiteral("admin"),
                       QStringLiteral("ECONOMAT-192.168.1.10"), false, true});
    for (int c = 1; c <= cashiers; ++c)
        data.users.append({QStringLiteral("caisse%1").arg(c), QStringLiteral("Caissier %1").arg(c),
                           QStringLiteral("caisse%1").arg(c),
                           QStringLiteral("CAISSE%1-192.168.1.%2").arg(c).arg(20 + c), true});
}
