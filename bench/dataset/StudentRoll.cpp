/*
 * Draws the students of the year from one random stream, in a fixed order of draws: every
 * student's class, then every identity, then every schedule, then the reductions. Each step reads
 * what earlier ones left: schedules need the classes and the catalogue's fee links, reductions
 * need the schedules. Changing the order or the number of draws in any step changes every row
 * drawn after it for the same seed.
 */
#include "dataset/StudentRoll.h"

#include <QStringList>

#include <algorithm>

namespace {

const QStringList familyNames{
    "ABENA", "ATANGANA", "BELLO", "BIYA", "DJOUMESSI", "EBODE", "ESSOMBA", "ETOUNDI", "FOTSO", "KAMGA",
    "KENFACK", "MBALLA", "MBARGA", "MENGUE", "MOUSSA", "NANA", "NDONGO", "NGONO", "NGUEMA", "NJOYA",
    "NKODO", "NOAH", "ONANA", "OWONA", "TCHOUA", "TAMBA", "WAMBA", "YOUMBI", "ZANGA", "ADAMOU",
    "BOUBA", "DIALLO", "EYENGA", "FOUDA", "HAMADOU", "KOUAM", "MANGA", "NDJOCK", "SIMO", "TAGNE",
};
const QStringList boysNames{
    "Jean", "Paul", "Pierre", "Michel", "André", "Serge", "Hervé", "Patrick", "Eric", "Alain",
    "Yves", "Arnaud", "Boris", "Cédric", "Franck", "Junior", "Landry", "Ibrahim", "Samuel", "Thierry",
};
const QStringList girlsNames{
    "Marie", "Anne", "Chantal", "Brigitte", "Sandrine", "Carine", "Nadège", "Estelle", "Aïcha", "Grâce",
    "Larissa", "Mireille", "Rose", "Sylvie", "Vanessa", "Yolande", "Josiane", "Clarisse", "Flore", "Inès",
};
const QStringList birthPlaces{"Yaoundé", "Douala", "Bafoussam", "Garoua", "Bamenda", "Ebolowa", "Kribi",
                              "Nkongsamba", "Bertoua", "Maroua"};

// Optional fees: one student in three eats at the canteen, one in five takes the bus.
constexpr int optionalTakenPerMille[] = {330, 200};

template <typename List>
const auto& pick(const List& list, DatasetRandom& random)
{
    return list[random.between(0, list.size() - 1)];
}

int levelIndex(const YearDataset& data, const QString& code)
{
    for (int i = 0; i < data.levels.size(); ++i)
        if (data.levels[i].code == code)
            return i;
    // An unknown level code counts as the first level.
    return 0;
}

} // namespace

void StudentRoll::Build(int studentCount, const SchoolCalendar& calendar, DatasetRandom random, YearDataset& data)
{
    const QList<int> classes = classOfEachStudent(studentCount, int(data.classes.size()), random);
    for (int classe : classes)
        addStudent(classe, random, data);
    for (int s = 0; s < data.students.size(); ++s)
        addSchedule(s, random, data);
    for (int s = 0; s < data.students.size(); ++s)
        if (random.chance(100))
            grantReduction(s, calendar, random, data);
}

// Class sizes vary (weights 40 to 60); students are enrolled class after class.
QList<int> StudentRoll::classOfEachStudent(int studentCount, int classCount, DatasetRandom& random)
{
    QList<qint64> weights;
    qint64 total = 0;
    for (int c = 0; c < classCount; ++c) {
        weights.append(random.between(40, 60));
        total += weights.last();
    }
    QList<int> sizes;
    int given = 0;
    for (qint64 weight : weights) {
        // Each class gets its share rounded down and the students left over go one each from the
        // first class on. Example: 10 students, weights 45, 45 and 50 give 3, 3, 3, then the tenth
        // goes to class 0: 4, 3, 3.
        sizes.append(int(studentCount * weight / total));
        given += sizes.last();
    }
    for (int c = 0; given < studentCount; c = (c + 1) % classCount, ++given)
        ++sizes[c];
    QList<int> classOf;
    for (int c = 0; c < classCount; ++c)
        classOf.append(QList<int>(sizes[c], c));
    return classOf;
}

void StudentRoll::addStudent(int classe, DatasetRandom& random, YearDataset& data)
{
    StudentRow student;
    const int number = int(data.students.size()) + 1;
    // In 2008/2009 the 42nd student gets 08E00042.
    student.mat = data.year.mid(2, 2) + QStringLiteral("E") + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
    student.sexe = random.chance(500) ? QStringLiteral("F") : QStringLiteral("M");
    student.nom = pick(familyNames, random);
    // The first name is drawn even when it is then cleared, so the draws after it stay in step.
    student.pnom = pick(student.sexe == QLatin1String("F") ? girlsNames : boysNames, random);
    // Some students have one name only, as the identity form allows.
    if (random.chance(30))
        student.pnom.clear();
    const int level = levelIndex(data, data.classes[classe].niveau);
    const int firstYear = data.year.left(4).toInt();
    // Born 11 years before the first year, one more per level, up to two more: in 2008/2009 a 6E
    // pupil is born 1995 to 1997, a TLE pupil 1989 to 1991. Days stop at 28 so every month gives a
    // valid date.
    student.naissance = QDate(firstYear - 11 - level - int(random.between(0, 2)), int(random.between(1, 12)),
                              int(random.between(1, 28)));
    student.lieu = pick(birthPlaces, random);
    student.pere = pick(familyNames, random) + QLatin1Char(' ') + pick(boysNames, random);
    student.mere = pick(familyNames, random) + QLatin1Char(' ') + pick(girlsNames, random);
    student.classe = classe;
    student.redoublant = random.chance(120);
    student.enregistrePar = QStringLiteral("admin");
    data.students.append(student);
}

void StudentRoll::addSchedule(int student, DatasetRandom& random, YearDataset& data)
{
    const QString& niveau = data.classes[data.students[student].classe].niveau;
    int optional = 0;
    for (const FeeLinkRow& link : data.feeLinks) {
        if (link.niveau != niveau)
            continue;
        // Optional links are met in the order the catalogue made them: the first optional fee of
        // his level draws at 330 per mille, every later one at 200, so the canteen, made before
        // the transport, gets the first rate.
        if (link.optionnel && !random.chance(optionalTakenPerMille[std::min(optional++, 1)]))
            continue;
        for (const InstalmentRow& instalment : data.instalments) {
            if (instalment.idFrais != link.idFrais)
                continue;
            StudentInstalmentRow row;
            row.id = int(data.studentInstalments.size()) + 1;
            row.student = student;
            row.idTranche = instalment.id;
            row.idFrais = instalment.idFrais;
            row.ordre = instalment.ordre;
            row.standard = instalment.montant;
            row.montant = instalment.montant;
            // The schedule keeps positions in studentInstalments, row id minus one, in the order
            // of his fees and their instalments.
            data.students[student].schedule.append(row.id - 1);
            data.studentInstalments.append(row);
        }
    }
}

void StudentRoll::grantReduction(int student, const SchoolCalendar& calendar, DatasetRandom& random,
                                 YearDataset& data)
{
    // Mostly on his schooling fee, the fee the reasons are meant for; now and
    // then on his canteen when he takes it.
    int idFrais = 0;
    for (int row : data.students[student].schedule) {
        const FeeRow& fee = data.fees[data.studentInstalments[row].idFrais - 1];
        // The first schooling fee met is kept; a taken canteen, tested once on its first
        // instalment, replaces it one time in five.
        if (fee.libelle.startsWith(QStringLiteral("Scolarité")) && idFrais == 0)
            idFrais = fee.id;
        if (fee.libelle == QLatin1String("Cantine") && data.studentInstalments[row].ordre == 1 && random.chance(200))
            idFrais = fee.id;
    }
    if (idFrais == 0)
        return;
    ReductionRow reduction;
    // The position in data.reasons, not the reason's id.
    reduction.reason = int(random.between(0, data.reasons.size() - 1));
    const ReasonRow& reason = data.reasons[reduction.reason];
    const Cents catalogue = data.fees[idFrais - 1].montant;
    // What the reason proposes, at most the fee: nothing of it is paid yet.
    reduction.montant = std::min(catalogue, reason.pourcentage ? catalogue * reason.valeur / 10000 : reason.valeur);
    Cents remaining = reduction.montant;
    const QList<int>& rows = data.students[student].schedule;
    // From the last instalment backwards: rows of 4,000,000, 3,000,000 and 2,000,000 lose
    // 2,000,000 then 250,000, leaving 4,000,000, 2,750,000 and 0. A full reduction zeroes every
    // row of the fee.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        StudentInstalmentRow& row = data.studentInstalments[*it];
        if (row.idFrais != idFrais || remaining == 0)
            continue;
        const Cents taken = std::min(row.montant, remaining);
        row.montant -= taken;
        remaining -= taken;
    }
    reduction.id = int(data.reductions.size()) + 1;
    reduction.idFrais = idFrais;
    reduction.student = student;
    // Within the first ten working days, between 07:15 and 07:29, before the desks open at half
    // past seven and so before any payment.
    reduction.moment = calendar.at(int(random.between(0, 9)), int(random.between(7 * 60 + 15, 7 * 60 + 29)));
    reduction.login = QStringLiteral("admin");
    data.reductions.append(reduction);
}
