#pragma once

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QRandomGenerator;
class TCParamMatricule;

// What matricules drawn together know besides the server: what it told them
// (who holds a candidate, the highest matricule of a stem) and what they drew
// themselves, which counts as written for every matricule drawn after it.
struct MatriculeLedger {
    // Read from the server, case-folded keys.
    QSet<QString> heldOnFile;
    QHash<QString, QString> highestOnFile; // stem → its highest matricule, empty when none

    // Drawn so far, and the highest of each stem looked up, these included.
    QStringList drawn;
    QSet<QString> drawnFolded;
    QHash<QString, QString> highestSeen;
};

// Builds candidates by one format until one is acceptable. Alone, it asks
// the server about each candidate (read on the year connection, so rows of an
// open transaction count); with a ledger it asks only what the ledger does not
// know yet, and the caller checks the holders of what it drew.
class MatriculeGenerator {
public:
    MatriculeGenerator(const TCParamMatricule& param, bool sample, QRandomGenerator& random,
                       MatriculeLedger* ledger = nullptr);

    // A matricule made by the format; raises AppError when it leaves none free.
    QString generate();

private:
    struct Part {
        QString text;
        int min = 0;
        int max = 0;
        QString charClass;

        bool absent() const;
        bool generated() const;
        QString build(QRandomGenerator& random) const;
    };

    void measure(const Part& part);
    QString candidate(const QString& matricule) const;
    QString nextInSequence(const QString& stem) const;
    long long firstNumber(const QString& stem) const;
    QString highestOnFile(const QString& stem) const;
    QString highestInLedger(const QString& stem) const;
    bool countsForStem(const QString& matricule, const QString& foldedStem) const;
    QString sequenceQuery() const;
    QVariantList sequenceValues(const QString& stem) const;
    bool taken(const QString& matricule) const;
    void record(const QString& matricule);

    Part m_prefix;
    Part m_infix;
    Part m_suffix;
    QString m_level;
    QString m_codeEntite;
    bool m_sample;
    bool m_sequence;
    QRandomGenerator& m_random;
    MatriculeLedger* m_ledger;
    int m_minLength = 0;
    int m_maxLength = 0;
    QString m_pattern; // what the server's REGEXP looks for
    QRegularExpression m_patternExpression;
};
