#pragma once

#include "data/SessionRights.h"
#include "platform/ui/MessageDialogs.h"
#include "students/record/StudentSession.h"
#include "support/BitmapBytes.h"
#include "support/DatabaseTest.h"
#include "support/RowHolder.h"

#include <QBuffer>
#include <QFile>
#include <QPixmap>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

// A small school for the student cases: one French section with levels 6E and
// 5E, classes 6A, 6B (level 6E) and 5A (level 5E), and helpers for fees,
// students and marks. Messages are recorded and answered from a queue (Yes
// and Ok when it is empty).
class StudentFixture : public DatabaseTest {
public:
    // A plain picture, and the same as BMP bytes.
    static QPixmap picture(const QColor& color)
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(color);
        return pixmap;
    }

    static QByteArray bitmapBytes(const QColor& color, int width = 8, int height = 8)
    {
        return bmpBytes(width, height, color);
    }

protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request);
            if (!answers.isEmpty())
                return answers.takeFirst();
            return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
        });
        const int langue = year("INSERT INTO langue (code, libelle) VALUES ('FR', 'Français')").lastInsertId.toInt();
        sectionId = year("INSERT INTO section (code, libelle, id_langue) VALUES ('FR', 'Francophone', ?)", {langue})
                        .lastInsertId.toInt();
        year("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, ?), "
             "('5E', 'Cinquième', 2, ?)",
             {sectionId, sectionId});
        year("INSERT INTO classe (code, lib, niv, id_langue, effectif) VALUES ('6A', 'Sixième A', '6E', ?, 0), "
             "('6B', 'Sixième B', '6E', ?, 0), ('5A', 'Cinquième A', '5E', ?, 0)",
             {langue, langue, langue});
        session.Annee = Year;
        session.Login = QStringLiteral("secretaire");
        grantRights(session.Login, {SessionRights::StudentEdit, SessionRights::StudentDeletion,
                                    SessionRights::StudentName, SessionRights::StudentBirthDate,
                                    SessionRights::StudentPhoto, "ELEVE_CONSULTATION", "SAISIS_FICHE_CANDIDATS_EXAMEN",
                                    "PARAMETRES_FORMAT_MATRICULE", "ELEVE_AJOUT", "AJOUT_ANCIEN_ELEVE",
                                    "ELEVE_TRANSFERT"});
        session.AnneeActive = true;
        session.CanEditArchive = true;
        session.NouveauVisible = true;
        session.Photo = picture(Qt::gray);
        session.Image1 = picture(Qt::darkGray);
    }

    void TearDown() override
    {
        MessageDialogs::SetAnswerer({});
        for (const QString& trigger : triggers)
            year(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger));
        DatabaseTest::TearDown();
    }

    // A fee of a level with its instalments; returns the instalment ids.
    QList<int> addFee(const QString& libelle, const QString& niveau, const QList<double>& instalments,
                      const QString& optionnel = "0", const QString& etat = "V")
    {
        double total = 0;
        for (double amount : instalments)
            total += amount;
        const int frais = year("INSERT INTO frais (libelle, montant, priorite) VALUES (?, ?, 1)", {libelle, total})
                              .lastInsertId.toInt();
        year("INSERT INTO frais_niveau (id_frais, code_niveau, optionnel, etat) VALUES (?, ?, ?, ?)",
             {frais, niveau, optionnel, etat});
        QList<int> ids;
        for (int i = 0; i < instalments.size(); ++i)
            ids.append(year("INSERT INTO tranche (id_frais, ordre, montant) VALUES (?, ?, ?)",
                            {frais, i + 1, instalments[i]})
                           .lastInsertId.toInt());
        return ids;
    }

    struct Student {
        QString mat;
        QString nom;
        QString pnom;
        QString classe = QStringLiteral("6A");
        QString sexe = QStringLiteral("M");
        QString enRegle = QStringLiteral("0");
        QString exclu = QStringLiteral("0");
    };

    void addStudent(const Student& s)
    {
        year("INSERT INTO personne (mat, nom, pnom, nat, typ) VALUES (?, ?, ?, 'Camerounaise', 'élève')",
             {s.mat, s.nom, s.pnom});
        year("INSERT INTO eleve (mat, sexe, dnais, lnais, idclasse, en_regle, exclu) "
             "VALUES (?, ?, '2000-05-06', 'Douala', ?, ?, ?)",
             {s.mat, s.sexe, s.classe, s.enRegle, s.exclu});
        year("INSERT INTO photos (matricule) VALUES (?)", {s.mat});
    }

    // A receipt of the student paying amount on one of his instalment rows.
    void pay(const QString& mat, const QString& numero, double amount, const QString& etat = "V")
    {
        year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, etat) VALUES (?, ?, ?, ?)",
             {numero, mat, amount, etat});
        const int row = year("SELECT MIN(id) AS id FROM tranche_eleve WHERE mat_eleve = ?", {mat}).value("id").toInt();
        year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES (?, ?, ?)", {numero, row, amount});
    }

    // What a deletion refused over a student's valid receipts tells.
    static QString validReceiptsRefusal(const QString& mat, const QString& receipts, const QString& total)
    {
        return "Impossible de supprimer l'élève " + mat + " : il détient " + receipts + ", pour un total de " + total
               + ".\r\nAnnulez d'abord ces reçus (Scolarité > Versement > Consulter) ou suspendez l'élève.";
    }

    int count(const QString& sql, const QVariantList& values = {})
    {
        const SqlResult result = year(sql, values);
        return result.isEmpty() ? 0 : result.rows[0].value(0).toInt();
    }

    // The student's optional texts that are not stored as an empty text:
    // "column=NULL" for a NULL, "column=value" for any other text. The sibling
    // programs sharing these tables look for '' and never for NULL.
    QStringList textsNotEmpty(const QString& mat)
    {
        static const char* const columns[] = {"P.pnom", "P.tel", "P.adr", "E.lnais",
                                              "E.sexe", "E.pere", "E.mere", "E.tuteur"};
        QStringList found;
        for (const char* column : columns) {
            const SqlResult row = year(QStringLiteral("SELECT %1 IS NULL AS absent, %1 = '' AS vide, %1 AS valeur "
                                                      "FROM personne P JOIN eleve E ON E.mat = P.mat WHERE P.mat = ?")
                                           .arg(QLatin1String(column)),
                                       {mat});
            if (row.value("absent").toInt() == 1)
                found.append(QLatin1String(column) + QStringLiteral("=NULL"));
            else if (row.value("vide").toInt() != 1)
                found.append(QLatin1String(column) + u'=' + row.text("valeur"));
        }
        return found;
    }

    int effectif(const QString& classe)
    {
        return year("SELECT effectif FROM classe WHERE code = ?", {classe}).value("effectif").toInt();
    }

    // Makes every insert into a table fail with the server's message "refus".
    void refuseInserts(const QString& table)
    {
        const QString trigger = QStringLiteral("refuse_%1").arg(table);
        year(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'")
                 .arg(trigger, table));
        triggers.append(trigger);
    }

    // A file of the given size in the case's temporary folder: a real bitmap
    // padded with zero bytes (readers ignore what follows the pixels).
    QString photoFile(const QString& name, qint64 size)
    {
        QByteArray bytes = bitmapBytes(Qt::red);
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Another desk enrolling a student of that name at this instant, by
    // whatever path: its name's lock taken as every save giving a student
    // his name takes it, the student written, committed after a while.
    static std::unique_ptr<RowHolder> namesakeEnrolledAtAnotherDesk(const QString& mat, const QString& nom,
                                                                    const QString& prenom, const QString& classe)
    {
        const QString key = QString(nom + prenom).remove(QLatin1Char(' '));
        return std::make_unique<RowHolder>(
            QList<RowHolder::Statement>{
                {"INSERT INTO marque_enregistrement (marque, objet) VALUES (CONCAT('=', LEFT(?, 19)), 'verrou')",
                 {key}},
                {"DELETE FROM marque_enregistrement WHERE marque = CONCAT('=', LEFT(?, 19))", {key}},
                {"INSERT INTO personne (mat, nom, pnom) VALUES (?, ?, ?)", {mat, nom, prenom}},
                {"INSERT INTO eleve (mat, sexe, dnais, lnais, idclasse) VALUES (?, 'M', '2004-01-01', 'Douala', ?)",
                 {mat, classe}}},
            std::chrono::milliseconds(1500), RowHolder::Ending::Commit);
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageRequest& request : messages)
            texts.append(request.text);
        return texts;
    }

    int sectionId = 0;
    StudentSession session;
    QList<MessageRequest> messages;
    QList<MessageAnswer> answers;
    QStringList triggers;
    QTemporaryDir folder;
};
