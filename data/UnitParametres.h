#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>

// One named option of a school year (table parametres). Every type but images
// keeps its value as text; an image parameter ("IM") keeps a picture. Values
// are read from the database on every call: nothing is cached.
class TParametre {
public:
    // Type code of image parameters; every other code is a text value.
    static inline const QString TypeImage = QStringLiteral("IM");

    // A text parameter (no picture).
    TParametre(const QString& nom, const QString& valeurText, const QString& description,
               const QString& typeParam);
    // An image parameter (empty text).
    TParametre(const QString& nom, const QString& description, const QString& typeParam,
               const QImage& valeurBlob);
    // Both values, as the parameter editors take the edited row.
    TParametre(const QString& nom, const QString& valeurText, const QString& description,
               const QString& typeParam, const QImage& valeurBlob);

    const QString& GetNom() const { return Nom; }
    void SetNom(const QString& nom) { Nom = nom; }
    const QString& GetValeurText() const { return ValeurText; }
    void SetValeurText(const QString& valeurText) { ValeurText = valeurText; }
    const QImage& GetValeurBlob() const { return ValeurBlob; }
    void SetValeurBlob(const QImage& valeurBlob) { ValeurBlob = valeurBlob; }
    const QString& GetDescription() const { return Description; }
    void SetDescription(const QString& description) { Description = description; }
    const QString& GetTypeParam() const { return TypeParam; }
    void SetTypeParam(const QString& typeParam) { TypeParam = typeParam; }

    // The picture held by a blob column (a saved bitmap); no picture for no bytes.
    static QImage ImageFromBlob(const QByteArray& bytes);

    // The row of the key in the year's parameters, or nullptr when absent.
    static std::unique_ptr<TParametre> GetByNom(const QString& anneeScolaire, const QString& nom);
    // The key's value; the default only when the key has no row (an empty
    // value, or a value of the other kind, gives an empty result).
    static QString GetParamValueText(const QString& anneeScolaire, const QString& nom,
                                     const QString& defaultValue);
    // The values of several keys in one statement, each as GetParamValueText
    // gives it: keyed by the name asked, its default when the key has no row.
    static QHash<QString, QString> GetParamValueTexts(const QString& anneeScolaire,
                                                      const QHash<QString, QString>& defaults);
    static QImage GetParamValueBlob(const QString& anneeScolaire, const QString& nom,
                                    const QImage& defaultValue = QImage());

    // Inserts the key's row, or updates it when present. Only the column of the
    // parameter's kind is written; the other keeps its value. The text-message
    // gateway credentials are stored enciphered.
    static void Update(const QString& anneeScolaire, const QString& nom, const QString& valeurText,
                       const QString& description, const QString& typeParam,
                       const QImage& valeurBlob);
    static void Update(const QString& anneeScolaire, const TParametre& parametre);

private:
    QString Nom;
    QString ValeurText;
    QImage ValeurBlob;
    QString Description;
    QString TypeParam;
};
