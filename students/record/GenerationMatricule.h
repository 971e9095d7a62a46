#pragma once

#include <QString>

class TCParamMatricule;

// What the matricule format editor does to the table generation_matricule:
// one row per scope (level, code_entite), updated when it exists.
class GenerationMatricule {
public:
    // The longest text a part can hold (prefixe, infixe, suffixe) and the
    // longest matricule a student can have (personne.mat).
    static constexpr int LongueurPartie = 20;
    static constexpr int LongueurMatricule = 30;

    // Why the generator could never make a matricule of this format, or
    // nothing: a generated part needs 1 <= min <= max <= LongueurPartie, a
    // fixed part at most LongueurPartie characters, and the longest matricule
    // the format makes must fit in LongueurMatricule characters.
    static QString VerifierLongueurs(const TCParamMatricule& format);

    // The id of the scope's stored format, 0 when it has none. Raises AppError
    // when it cannot be read (a save must not then add a second row).
    static int IdDuFormat(const QString& level, const QString& codeEntite);

    // Stores the format for its scope: the existing row is updated, otherwise
    // one is inserted. One statement, outside any transaction.
    static void Enregistrer(const TCParamMatricule& format);
};
