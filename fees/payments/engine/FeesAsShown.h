#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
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
    // The same on the level niveau, his class's as his lock read it: his
    // row is read once by the payment.
    static FeesAsShown ReadOnLevel(const QString& matricule, const QList<int>& idsFrais, const QVariant& niveau);

    // The labels of the fees read otherwise now than in this reading, in the
    // order of their ids; empty when both agree.
    QStringList ChangedIn(const FeesAsShown& now) const;

    // What the payment tells when the fees named changed since the form
    // showed them; `eleve` names the student (empty on his own form).
    static QString ChangedMeanwhile(const QStringList& frais, const QString& eleve = {});

private:
    static FeesAsShown read(const QString& sql, const QVariantList& values);

    struct Fee {
        QString libelle;
        QStringList figures;  // its catalogue amount, then each of his rows
    };
    bool m_read = false;
    QMap<int, Fee> m_fees;
};
