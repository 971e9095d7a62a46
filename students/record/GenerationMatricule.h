#pragma once

#include "data/RecordAsRead.h"

#include <QString>

#include <optional>

class TCParamMatricule;

// What the matricule format editor does to the table generation_matricule:
// one row per scope (level, code_entite), updated when it exists.
class GenerationMatricule {
public:
    // The longest text a part can hold (prefixe, infixe, suffixe) and the
    // longest matricule a student can have (personne.mat).
    static constexpr int LongueurPartie = 20;
    static constexpr int LongueurMatricule = 30;
    // The scope of the whole school (generation_matricule.level).
    static inline const QString WholeSchoolLevel = QStringLiteral("0");
    static inline const QString FormatChangedElsewhere =
        RecordAsRead::ChangedElsewhere(QStringLiteral("le format de matricule de cette portée"));

    // Why the generator could never make a matricule of this format, or
    // nothing: a generated part needs 1 <= min <= max <= LongueurPartie, a
    // fixed part at most LongueurPartie characters, and the longest matricule
    // the format makes must fit in LongueurMatricule characters.
    static QString VerifierLongueurs(const TCParamMatricule& format);

    // The id of the scope's stored format, 0 when it has none. Raises AppError
    // when it cannot be read (a save must not then add a second row).
    static int IdDuFormat(const QString& level, const QString& codeEntite);

    // The scope's format as the form shows it (or its absence), read with it,
    // with the section, level or class it belongs to; none when that record
    // is gone. The whole school's is its own row; none when it has none.
    static std::optional<RecordAsRead> FormatLu(const QString& level, const QString& codeEntite);

    // Stores the format for its scope in one transaction: the account's right
    // as stored, then the format compared with formatLu under its section's,
    // level's or class's lock (another desk's format, or the record deleted,
    // writes nothing); the existing row is updated, otherwise one is inserted.
    // Another desk's first format stored at the same instant makes the
    // scope's unique key refuse it (AppError, IsDuplicateKey).
    static void Enregistrer(const QString& login, const TCParamMatricule& format,
                            const std::optional<RecordAsRead>& formatLu);

private:
    static std::optional<RecordAsRead> wholeSchoolFormatRead(const QString& codeEntite, const QString& parts);
    static void ecrire(const TCParamMatricule& format);
};
