#include "dataset/PaymentHistory.h"
#include "dataset/PaymentLedger.h"

#include <algorithm>

namespace {

constexpr Cents fiveHundredFrancs = 50000;
constexpr int openingDays = 25;  // working days in which first payments fall
constexpr int closingDays = 15;   // nothing is paid in the last working days of June
constexpr int firstMinute = 7 * 60 + 30;
constexpr int lastMinute = 15 * 60 + 59;

QList<int> cashiers(const YearDataset& data)
{
    QList<int> positions;
    for (int u = 0; u < data.users.size(); ++u)
        if (data.users[u].cashier)
            positions.append(u);
    return positions;
}

// The share of what he owes a student will have paid by June, in percent.
int paidShare(DatasetRandom& random)
{
    const qint64 draw = random.between(0, 999);
    if (draw < 50)
        return 0;
    if (draw < 100)
        return int(random.between(5, 30));
    if (draw < 450)
        return int(random.between(30, 95));
    return 100;
}

// Each of his actions after the one before it, to the minute.
void keepIncreasing(QList<QDateTime>& moments)
{
    std::sort(moments.begin(), moments.end());
    for (int i = 1; i < moments.size(); ++i)
        if (moments[i] <= moments[i - 1])
            moments[i] = moments[i - 1].addSecs(60);
}

QString journalAmount(Cents cents)
{
    return GeneralNumberText(FromCents(cents));
}

} // namespace

void PaymentHistory::Build(const SchoolCalendar& calendar, DatasetRandom random, int receiptsPerStudent,
                           YearDataset& data)
{
    QList<Action> actions;
    for (int s = 0; s < data.students.size(); ++s)
        planStudent(s, receiptsPerStudent, calendar, random, data, actions);
    std::stable_sort(actions.begin(), actions.end(), [](const Action& a, const Action& b) {
        if (a.moment != b.moment)
            return a.moment < b.moment;
        return a.student != b.student ? a.student < b.student : a.sequence < b.sequence;
    });
    play(actions, data);
}

void PaymentHistory::planStudent(int student, int receiptsAllowed, const SchoolCalendar& calendar,
                                 DatasetRandom& random, const YearDataset& data, QList<Action>& actions)
{
    Cents owed = 0;
    for (int row : data.students[student].schedule)
        owed += data.studentInstalments[row].montant;
    const int share = paidShare(random);
    const Cents target = share == 100 ? owed : owed * share / 100 / fiveHundredFrancs * fiveHundredFrancs;
    const int drawn = share == 100 ? int(random.between(3, 13)) : int(random.between(1, 11));
    const int count = std::min(drawn, receiptsAllowed);
    // What the payments leave of his receipts goes to mistaken ones.
    int mistakesAllowed = receiptsAllowed - count;
    const QList<Cents> parts = share == 0 ? QList<Cents>() : amounts(target, count, random);
    QList<QDateTime> moments = paymentMoments(int(parts.size()), reductionMoment(student, calendar, data),
                                              calendar, random);

    const QList<int> desks = cashiers(data);
    int sequence = 0;
    for (int i = 0; i < parts.size(); ++i) {
        Action pay;
        pay.student = student;
        pay.moment = moments[i];
        pay.montant = parts[i];
        pay.cashier = desks[random.between(0, desks.size() - 1)];
        // About one payment in seven is a bank deposit brought with its slip.
        if (random.chance(140)) {
            pay.idBanque = int(random.between(2, data.banks.size()));
            pay.reference = QString::number(random.between(100000, 999999));
        }
        if (random.chance(16) && mistakesAllowed > 0) {
            --mistakesAllowed;
            addMistake(pay, sequence, random, actions);
            // The later payments of the plan stay after the right one.
            for (int j = i + 1; j < moments.size(); ++j)
                moments[j] = std::max(moments[j], pay.moment.addSecs(60 * (j - i)));
        }
        pay.sequence = sequence++;
        actions.append(pay);
    }
}

// A wrong amount keyed, cancelled within minutes; the right payment then
// comes a few minutes after the cancellation.
void PaymentHistory::addMistake(Action& pay, int& sequence, DatasetRandom& random, QList<Action>& actions)
{
    Action wrong = pay;
    wrong.sequence = sequence++;
    wrong.montant = pay.montant + fiveHundredFrancs * random.between(1, 20);
    Action cancel = wrong;
    cancel.sequence = sequence++;
    cancel.cancel = true;
    cancel.moment = wrong.moment.addSecs(60 * random.between(1, 15));
    pay.moment = cancel.moment.addSecs(60 * random.between(1, 10));
    actions.append(wrong);
    actions.append(cancel);
}

// His reduction, if any, comes before his first payment.
QDateTime PaymentHistory::reductionMoment(int student, const SchoolCalendar& calendar, const YearDataset& data)
{
    for (const ReductionRow& reduction : data.reductions)
        if (reduction.student == student)
            return reduction.moment;
    return calendar.at(0, 0);
}

// The first payment in the weeks of the opening, the others any day until
// mid-June, each at a minute of the desks' opening hours.
QList<QDateTime> PaymentHistory::paymentMoments(int count, const QDateTime& notBefore,
                                                const SchoolCalendar& calendar, DatasetRandom& random)
{
    const int lastDay = std::max(0, calendar.dayCount() - closingDays - 1);
    const int firstDay = int(random.between(0, std::min(openingDays, lastDay)));
    QList<QDateTime> moments;
    for (int i = 0; i < count; ++i) {
        const int day = i == 0 ? firstDay : int(random.between(firstDay, lastDay));
        moments.append(std::max(calendar.at(day, int(random.between(firstMinute, lastMinute))),
                                notBefore.addSecs(60)));
    }
    keepIncreasing(moments);
    return moments;
}

// The target split in parts of about the same size, rounded to 500 francs and
// now and then to the franc; the last part takes what is left.
QList<Cents> PaymentHistory::amounts(Cents target, int count, DatasetRandom& random)
{
    QList<Cents> parts;
    Cents given = 0;
    for (int i = 0; i < count - 1; ++i) {
        const Cents even = (target - given) / (count - i);
        Cents part = even * random.between(70, 130) / 100 / fiveHundredFrancs * fiveHundredFrancs;
        if (random.chance(25) && part > fiveHundredFrancs)
            part -= random.between(1, 499) * 100;
        part = std::min(part, target - given);
        if (part > 0)
            parts.append(part);
        given += part;
    }
    if (target > given)
        parts.append(target - given);
    return parts;
}

void PaymentHistory::play(const QList<Action>& actions, YearDataset& data)
{
    PaymentLedger ledger(data);
    for (const Action& action : actions) {
        const StudentRow& student = data.students[action.student];
        const UserRow& cashier = data.users[action.cashier];
        const QString nomPrenom = student.nom + QLatin1Char(' ') + student.pnom;
        if (action.cancel) {
            const int r = ledger.CancelLatest(action.student);
            if (r < 0)
                continue;
            data.journal.append({action.moment, cashier.login,
                                 QStringLiteral("Annulation du versement N° : ") + data.receipts[r].numero
                                     + QStringLiteral(" de l'élève [") + student.mat + QStringLiteral("->")
                                     + nomPrenom + QStringLiteral("] -- Montant  ")
                                     + journalAmount(data.receipts[r].montant),
                                 cashier.poste, QStringLiteral("Modification"),
                                 QStringLiteral("Gestion des versements")});
            continue;
        }
        // A wrong amount is keyed no higher than what the form shows him owing.
        const Cents montant = std::min(action.montant, ledger.Owed(action.student));
        const int r = ledger.Pay(action.student, montant, action.moment, cashier.login, action.idBanque,
                                 action.reference);
        if (r < 0)
            continue;
        data.journal.append({action.moment, cashier.login,
                             QStringLiteral("Enregistrement du versement de l'élève ") + student.mat
                                 + QStringLiteral(" - ") + nomPrenom + QStringLiteral("\r\nDe la classe de : ")
                                 + data.classes[student.classe].code
                                 + QStringLiteral("\r\nMontant du versement : ") + journalAmount(montant)
                                 + QStringLiteral("\r\nNuméro de reçcu : ") + data.receipts[r].numero,
                             cashier.poste, QStringLiteral("Ajout"), QStringLiteral("Gestion des versements")});
    }
}
