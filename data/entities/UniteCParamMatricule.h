#pragma once

#include <QString>

#include <memory>

class QComboBox;

// One matricule format (a row of generation_matricule) and the generator of
// new matricules. A format has up to three parts, prefix, infix and suffix,
// each "#" (absent), "*" (generated from a character class: "2" digits, "1"
// capital letters, anything else both, with its minimum and maximum lengths)
// or a fixed text. A generated digit suffix with SuffixeSerie "0" is a running
// number, SuffixeMax digits wide, counted over the format's scope.
class TCParamMatricule {
public:
    TCParamMatricule() = default;
    TCParamMatricule(int id, const QString& prefixe, int prefixeMin, int prefixeMax,
                     const QString& prefixeChar, const QString& infixe, int infixeMin, int infixeMax,
                     const QString& infixeChar, const QString& suffixe, int suffixeMin, int suffixeMax,
                     const QString& suffixeChar, const QString& suffixeSerie, const QString& level,
                     const QString& codeEntite);
    TCParamMatricule(const QString& prefixe, int prefixeMin, int prefixeMax, const QString& prefixeChar,
                     const QString& infixe, int infixeMin, int infixeMax, const QString& infixeChar,
                     const QString& suffixe, int suffixeMin, int suffixeMax, const QString& suffixeChar,
                     const QString& suffixeSerie, const QString& level, const QString& codeEntite);
    TCParamMatricule(const QString& prefixe, int prefixeMin, int prefixeMax, const QString& prefixeChar,
                     const QString& infixe, int infixeMin, int infixeMax, const QString& infixeChar,
                     const QString& suffixe, int suffixeMin, int suffixeMax, const QString& suffixeChar,
                     const QString& suffixeSerie, const QString& level);

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const QString& GetPrefixe() const { return Prefixe; }
    void SetPrefixe(const QString& prefixe) { Prefixe = prefixe; }
    int GetPrefixeMin() const { return PrefixeMin; }
    void SetPrefixeMin(int prefixeMin) { PrefixeMin = prefixeMin; }
    int GetPrefixeMax() const { return PrefixeMax; }
    void SetPrefixeMax(int prefixeMax) { PrefixeMax = prefixeMax; }
    const QString& GetPrefixeChar() const { return PrefixeChar; }
    void SetPrefixeChar(const QString& prefixeChar) { PrefixeChar = prefixeChar; }
    const QString& GetInfixe() const { return Infixe; }
    void SetInfixe(const QString& infixe) { Infixe = infixe; }
    int GetInfixeMin() const { return InfixeMin; }
    void SetInfixeMin(int infixeMin) { InfixeMin = infixeMin; }
    int GetInfixeMax() const { return InfixeMax; }
    void SetInfixeMax(int infixeMax) { InfixeMax = infixeMax; }
    const QString& GetInfixeChar() const { return InfixeChar; }
    void SetInfixeChar(const QString& infixeChar) { InfixeChar = infixeChar; }
    const QString& GetSuffixe() const { return Suffixe; }
    void SetSuffixe(const QString& suffixe) { Suffixe = suffixe; }
    int GetSuffixeMin() const { return SuffixeMin; }
    void SetSuffixeMin(int suffixeMin) { SuffixeMin = suffixeMin; }
    int GetSuffixeMax() const { return SuffixeMax; }
    void SetSuffixeMax(int suffixeMax) { SuffixeMax = suffixeMax; }
    const QString& GetSuffixeChar() const { return SuffixeChar; }
    void SetSuffixeChar(const QString& suffixeChar) { SuffixeChar = suffixeChar; }
    const QString& GetSuffixeSerie() const { return SuffixeSerie; }
    void SetSuffixeSerie(const QString& suffixeSerie) { SuffixeSerie = suffixeSerie; }
    const QString& GetLevel() const { return Level; }
    void SetLevel(const QString& level) { Level = level; }
    const QString& GetCodeEntite() const { return CodeEntite; }
    void SetCodeEntite(const QString& codeEntite) { CodeEntite = codeEntite; }

    // Formats are not listed in combo boxes: both do nothing.
    static void LoadCombobox(QComboBox* combobox);
    static void FreeCombobox(QComboBox* combobox);

    // The format of one scope (level "0" with "####" for the whole school,
    // "1" section, "2" level, "3" class, with the scope's code), nullptr when
    // none. A lookup that fails on the database counts as no format.
    static std::unique_ptr<TCParamMatricule> FindByLevelCodeEntite(const QString& level,
                                                                   const QString& codeEntite);
    // The scopes of a level and of a class (generation_matricule.level).
    static inline const QString LevelScope = QStringLiteral("2");
    static inline const QString ClassScope = QStringLiteral("3");
    // Inside the deletion of the level or class `codeEntite` (its scope):
    // its format goes with it, so that one created later under the same code
    // does not inherit it.
    static void DeleteOfScope(const QString& level, const QString& codeEntite);

    // The first format whose code_entite is codeEntite, whatever its level.
    static std::unique_ptr<TCParamMatricule> FindByCodeEntite(const QString& codeEntite);

    // The built-in format, used when no format applies: the two digits of the
    // year's end (12 for 2011/2012), one capital letter, a 3-digit running number.
    static TCParamMatricule BuiltIn(const QString& annee);

    // A matricule made by the format. Unless sample, no person has it yet
    // (read on the year connection, so rows of an open transaction count).
    // A sample still reads the running number. Raises when the format has no
    // free matricule left.
    static QString Generate(const TCParamMatricule& param, bool sample);
    // A matricule for a new student of the class: the class's format, else its
    // level's, else its section's, else the school's, else the built-in one.
    static QString Generate(const QString& codeClasse, const QString& annee, bool sample);
    // The format that applies to the class, by the same order of scopes.
    static TCParamMatricule ForClasse(const QString& codeClasse, const QString& annee);

private:
    int Id = 0;
    QString Prefixe;
    int PrefixeMin = 0;
    int PrefixeMax = 0;
    QString PrefixeChar;
    QString Infixe;
    int InfixeMin = 0;
    int InfixeMax = 0;
    QString InfixeChar;
    QString Suffixe;
    int SuffixeMin = 0;
    int SuffixeMax = 0;
    QString SuffixeChar;
    QString SuffixeSerie;
    QString Level;
    QString CodeEntite;
};
