#pragma once

#include "fees/accounts/MoneyCents.h"
#include "fees/payments/engine/OpenFees.h"
#include "platform/sql/SqlResult.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

// What a payment form showed of a student's fees: each fee it lists (those
// it collects) validly linked to his level with its catalogue amount (the
// form's "A verser"), and his valid instalment rows of every fee, each with
// his amount and the standard one (his reduction, the rows a payment is
// spread over, what he owes on all his fees). The form reads it with the figures it shows; the payment
// reads it again under the student's lock and refuses when another desk gave
// him a fee, withdrew one or changed one since, rather than record money his
// rows would not take. What was paid is not part of it: a payment made at
// another desk meanwhile is told apart by the payment itself.
class FeesAsShown {
public:
    // Nothing read: no reading agrees with it, so a payment whose form read
    // nothing is refused.
    FeesAsShown() = default;

    // His fees as stored now: the links of idsFrais to the level of his
    // class, and his rows.
    static FeesAsShown Read(const QString& matricule, const QList<int>& idsFrais);
    // The same reading as columns of another statement over his eleve row E:
    // the one that reads the totals his form shows, or the one that locks a
    // member of a group; each column is preceded by a comma. Every fee
    // validly linked to his level is read: those listed are kept here.
    static QString Columns();
    // Only its links, his level read from his row E or given by levelSql
    // (its values placed by the caller): his rows come from the open fees'
    // reading, under the payment's lock or on his form. A payment's reading
    // holds the links it read (Held) as it holds his rows, so that both are
    // read at one moment and stay so until it ends.
    enum Hold { NotHeld, Held };
    static QString LinksColumn(const QString& levelSql = {}, Hold hold = NotHeld);
    // The reading those columns gave in row. A server that cut their text
    // short (its group_concat_max_len lowered below what his rows take) is
    // read by Read's own statement instead: a reading cut short must never
    // stand for his fees.
    static FeesAsShown FromColumns(const SqlResult& row, const QString& matricule, const QList<int>& idsFrais);
    // The links LinksColumn gave in row, with his valid rows as the open
    // fees' reading read them.
    static FeesAsShown FromLinksColumn(const SqlResult& row, const QList<ValidFeeRow>& rows,
                                       const QString& matricule, const QList<int>& idsFrais);

    // The catalogue amounts of the listed fees linked to his level, summed:
    // what he is to pay before reductions ("A verser"). Counted from the
    // links this reading holds, so that the figure a form shows and a
    // payment records is the one its fees were checked against, with no
    // subquery of its own for the server to plan.
    Cents CatalogueTotal() const { return m_catalogueTotal; }

    // The labels of the fees read otherwise now than in this reading, in the
    // order of their ids; empty when both agree.
    QStringList ChangedIn(const FeesAsShown& now) const;

    // What the payment tells when the fees named changed since the form
    // showed them; `eleve` names the student (empty on his own form).
    static QString ChangedMeanwhile(const QStringList& frais, const QString& eleve = {});

private:
    static FeesAsShown read(const QString& sql, const QVariantList& values);
    // The links of the column, those of listed fees; false when its text does
    // not parse whole.
    bool readLinks(const SqlResult& row, const QList<int>& idsFrais);
    void addRow(const ValidFeeRow& row);
    void add(int idFrais, const QString& libelle, const QStringList& figures);
    void addLink(int idFrais, const QString& libelle, const QVariant& montant);

    struct Fee {
        QString libelle;
        QStringList figures;  // its catalogue amount, then each of his rows
    };
    bool m_read = false;
    Cents m_catalogueTotal = 0;
    QMap<int, Fee> m_fees;
};
