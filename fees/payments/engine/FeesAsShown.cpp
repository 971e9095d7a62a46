#include "fees/payments/engine/FeesAsShown.h"
#include "data/entities/FeeLinkedToLevel.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/MoneyCents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

// The listed fees validly linked to his class's level ('N', each once, as
// the form's totals count it), then his valid rows of every fee ('E': a fee
// given to him that the form did not list is a change too), in a fixed order
// so that two readings of the same rows compare equal line by line. levelSql
// gives his level; its values are already in values.
QString readingSql(const QString& matricule, const QString& levelSql, const QList<int>& ids, QVariantList& values)
{
    QString sql = QStringLiteral("SELECT 'N' AS part, F.id AS frais, NULL AS ligne, F.montant AS montant, "
                                 "NULL AS standard, F.libelle AS libelle FROM frais F WHERE ")
                  + FeeLinkedToLevel(QStringLiteral("F.id"), levelSql) + QStringLiteral(" AND ");
    sql += FeeIdCondition(QStringLiteral("F.id"), ids, values);
    values.append(matricule);
    sql += QStringLiteral(" UNION ALL SELECT 'E', T.id_frais, TE.id, TE.montant, T.montant, F.libelle "
                          "FROM tranche_eleve TE INNER JOIN tranche T ON T.id = TE.id_tranche "
                          "LEFT JOIN frais F ON F.id = T.id_frais WHERE TE.etat = 'V' AND TE.mat_eleve = ?");
    return sql + QStringLiteral(" ORDER BY part DESC, frais, ligne");
}

QString amount(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("-") : QString::number(CentsOf(value));
}

// One fee's figure as both readings write it: its part ('N' for its link,
// 'E' for one of his rows), his row's id (none for a link, which the rows'
// union reads as 0: ids start at 1), its amount and the standard one.
QStringList figure(const QString& part, const QVariant& ligne, const QVariant& montant, const QVariant& standard)
{
    const qlonglong id = ligne.isNull() ? 0 : ligne.toLongLong();
    return {part, id == 0 ? QString() : QString::number(id), amount(montant), amount(standard)};
}

// The columns' reading: the same parts as readingSql, each a JSON array of
// arrays (amounts as decimal text, so that they convert exactly), in the
// same order. His level is his class's, read from his row E as his lock
// reads it. The links are every valid link of his level, each fee once (a
// level holds one valid link per fee), read by its key: the listed fees are
// kept by readLinks. Naming them in the statement cost the server more
// than the rest of the column (an estimate per listed fee and a subquery per
// fee).
const QString levelOfE = QStringLiteral("(SELECT C.niv FROM classe C WHERE C.code = E.idclasse)");

QString linksColumn(const QString& levelSql, FeesAsShown::Hold hold = FeesAsShown::NotHeld)
{
    // A subquery of a locking read is read unlocked unless it says so itself.
    return QStringLiteral(", (SELECT CONCAT('[', GROUP_CONCAT(JSON_ARRAY(F.id, CAST(F.montant AS CHAR), F.libelle) "
                          "ORDER BY F.id), ']') FROM frais_niveau LNK INNER JOIN frais F ON F.id = LNK.id_frais "
                          "WHERE LNK.code_niveau = ")
           + levelSql + QStringLiteral(" AND LNK.etat = 'V'")
           + (hold == FeesAsShown::Held ? QStringLiteral(" LOCK IN SHARE MODE") : QString())
           + QStringLiteral(") AS frais_montres_niveau");
}

const QString rowsColumn = QStringLiteral(
    ", (SELECT CONCAT('[', GROUP_CONCAT(JSON_ARRAY(T.id_frais, TE.id, CAST(TE.montant AS CHAR), "
    "CAST(T.montant AS CHAR), F.libelle) ORDER BY T.id_frais, TE.id), ']') "
    "FROM tranche_eleve TE INNER JOIN tranche T ON T.id = TE.id_tranche LEFT JOIN frais F ON F.id = T.id_frais "
    "WHERE TE.etat = 'V' AND TE.mat_eleve = E.mat) AS frais_montres_tranches");

// A column's arrays; none when it is NULL (nothing to list), nothing at all
// when its text does not parse whole (cut short by the server).
std::optional<QJsonArray> arraysOf(const SqlResult& row, const char* column)
{
    const QVariant value = row.value(column);
    if (value.isNull())
        return QJsonArray();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(row.text(column).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return document.array();
}

// A JSON value as the row reading's column would hold it.
QVariant columnValue(const QJsonValue& value)
{
    return value.isNull() ? QVariant() : value.toVariant();
}

} // namespace

FeesAsShown FeesAsShown::Read(const QString& matricule, const QList<int>& idsFrais)
{
    QVariantList values{matricule};
    return read(readingSql(matricule, StudentLevelSql(), idsFrais, values), values);
}

QString FeesAsShown::Columns()
{
    return linksColumn(levelOfE) + rowsColumn;
}

QString FeesAsShown::LinksColumn(const QString& levelSql, Hold hold)
{
    return linksColumn(levelSql.isEmpty() ? levelOfE : levelSql, hold);
}

bool FeesAsShown::readLinks(const SqlResult& row, const QList<int>& idsFrais)
{
    const std::optional<QJsonArray> links = arraysOf(row, "frais_montres_niveau");
    if (!links)
        return false;
    m_read = true;
    for (const QJsonValue& link : *links) {
        const QJsonArray l = link.toArray();
        if (idsFrais.contains(l.at(0).toInt()))
            addLink(l.at(0).toInt(), l.at(2).toString(), columnValue(l.at(1)));
    }
    return true;
}

void FeesAsShown::addRow(const ValidFeeRow& row)
{
    add(row.idFrais, row.libelle, figure(QStringLiteral("E"), row.idTrancheEleve, row.montant, row.standard));
}

FeesAsShown FeesAsShown::FromColumns(const SqlResult& row, const QString& matricule, const QList<int>& idsFrais)
{
    FeesAsShown reading;
    const std::optional<QJsonArray> rows = arraysOf(row, "frais_montres_tranches");
    if (!rows || !reading.readLinks(row, idsFrais))
        return Read(matricule, idsFrais);
    for (const QJsonValue& line : *rows) {
        const QJsonArray r = line.toArray();
        reading.addRow({r.at(0).toInt(), r.at(1).toInt(), columnValue(r.at(2)), columnValue(r.at(3)),
                        r.at(4).toString()});
    }
    return reading;
}

FeesAsShown FeesAsShown::FromLinksColumn(const SqlResult& row, const QList<ValidFeeRow>& rows,
                                         const QString& matricule, const QList<int>& idsFrais)
{
    FeesAsShown reading;
    if (!reading.readLinks(row, idsFrais))
        return Read(matricule, idsFrais);
    // In the order the columns read them: by fee, then by row.
    QList<ValidFeeRow> ordered = rows;
    std::sort(ordered.begin(), ordered.end(), [](const ValidFeeRow& a, const ValidFeeRow& b) {
        return std::tie(a.idFrais, a.idTrancheEleve) < std::tie(b.idFrais, b.idTrancheEleve);
    });
    for (const ValidFeeRow& line : std::as_const(ordered))
        reading.addRow(line);
    return reading;
}

FeesAsShown FeesAsShown::read(const QString& sql, const QVariantList& values)
{
    const SqlResult rows = KVDataModule->Year().run(sql, values);
    FeesAsShown reading;
    reading.m_read = true;
    for (int row = 0; row < rows.size(); ++row) {
        const int idFrais = rows.value(row, "frais").toInt();
        if (rows.text(row, "part") == QLatin1String("N"))
            reading.addLink(idFrais, rows.text(row, "libelle"), rows.value(row, "montant"));
        else
            reading.addRow({idFrais, rows.value(row, "ligne").toInt(), rows.value(row, "montant"),
                            rows.value(row, "standard"), rows.text(row, "libelle")});
    }
    return reading;
}

void FeesAsShown::addLink(int idFrais, const QString& libelle, const QVariant& montant)
{
    // Each listed fee is read once however many links it has: a year whose
    // links were never made unique may hold two valid ones (a NULL amount
    // counts for nothing, as in a sum).
    if (m_fees.contains(idFrais))
        return;
    m_catalogueTotal += CentsOf(montant);
    add(idFrais, libelle, figure(QStringLiteral("N"), {}, montant, {}));
}

void FeesAsShown::add(int idFrais, const QString& libelle, const QStringList& figures)
{
    Fee& fee = m_fees[idFrais];
    fee.libelle = libelle;
    fee.figures.append(figures.join(QLatin1Char('|')));
}

QStringList FeesAsShown::ChangedIn(const FeesAsShown& now) const
{
    // A form that read nothing agrees with no reading.
    if (!m_read)
        return {QStringLiteral("frais non lus par le formulaire")};
    QList<int> ids = m_fees.keys() + now.m_fees.keys();
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList changed;
    for (const int id : std::as_const(ids)) {
        const Fee shown = m_fees.value(id);
        const Fee stored = now.m_fees.value(id);
        if (shown.figures != stored.figures)
            changed.append(stored.libelle.isEmpty() ? shown.libelle : stored.libelle);
    }
    return changed;
}

QString FeesAsShown::ChangedMeanwhile(const QStringList& frais, const QString& eleve)
{
    const QString who = eleve.isEmpty() ? QStringLiteral("Les frais de cet élève")
                                        : QStringLiteral("Les frais de l'élève %1").arg(eleve);
    return who
           + QStringLiteral(" ont été changés à un autre poste depuis l'ouverture de ce formulaire (%1) : un frais "
                            "lui a été attribué ou retiré, ou son montant a changé. Rien n'a été enregistré.\r\n"
                            "Le formulaire montre maintenant ce qui est enregistré : vérifiez le montant puis "
                            "enregistrez de nouveau.")
                 .arg(frais.join(QStringLiteral(", ")));
}
