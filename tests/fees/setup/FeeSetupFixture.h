#pragma once

#include "data/UserSession.h"
#include "fees/setup/FeeSetupModal.h"
#include "platform/ui/MessageDialogs.h"
#include "support/DatabaseTest.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

// The fee set-up cases: one section, message boxes answered (Yes unless a
// case says otherwise) and recorded, and the dialogs the forms open handed in
// turn to the actions a case queues, as a user would act on them.
class FeeSetupFixture : public DatabaseTest {
protected:
    using DialogAction = std::function<void(QDialog&)>;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request);
            return request.buttons == MessageButtons::YesNo ? confirmAnswer : MessageAnswer::Ok;
        });
        SetFeeSetupModalHandler([this](QDialog& dialog) { return runDialog(dialog); });
        year("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français')");
        year("INSERT INTO section (id, code, libelle, id_langue) VALUES (1, 'FR', 'Francophone', 1)");
        session.Annee = Year;
        session.Login = QStringLiteral("econome");
        session.AnneeActive = true;
        session.CanEditArchive = true;
        // The saves read the account as stored: it holds the fee set-up rights.
        grantRights(session.Login, {QStringLiteral("PARAMETRE_FRAIS_PAR_NIVEAU"),
                                    QStringLiteral("PARAMETRE_FRAIS_PAR_ELEVE"),
                                    QStringLiteral("REDUCTION_FRAIS_PAR_ELEVE"),
                                    QStringLiteral("CREATION_DES_FRAIS_EXIGIBLES")});
    }

    void TearDown() override
    {
        EXPECT_TRUE(dialogActions.isEmpty()) << "dialogs expected but never opened: " << dialogActions.size();
        SetFeeSetupModalHandler({});
        MessageDialogs::SetAnswerer({});
        DatabaseTest::TearDown();
    }

    // The next dialog a form opens gets this action; it is then closed unless
    // the action closed it.
    void whenDialogOpens(DialogAction action) { dialogActions.append(std::move(action)); }

    void addLevel(const QString& code, int ordre = 1)
    {
        year("INSERT INTO niveau (code, nom, ordre, id_section) VALUES (?, ?, ?, 1)", {code, code + " nom", ordre});
    }
    void addClass(const QString& code, const QString& niveau)
    {
        year("INSERT INTO classe (code, lib, niv) VALUES (?, ?, ?)", {code, code + " lib", niveau});
    }
    void addStudent(const QString& mat, const QString& classe, const QString& enRegle = "1")
    {
        year("INSERT INTO personne (mat, nom, pnom, typ) VALUES (?, ?, 'Jean', 'élève')", {mat, "Nom " + mat});
        year("INSERT INTO eleve (mat, idclasse, en_regle) VALUES (?, ?, ?)", {mat, classe, enRegle});
    }
    void addUser(const QString& login, const QString& nom, const QString& etat = "1")
    {
        year("INSERT INTO utilisateur (login, pass, nom, etat) VALUES (?, SHA1('x'), ?, ?)", {login, nom, etat});
    }

    // A catalogue fee with its instalments (orders 1..n, due from 15/10/2011 a month apart).
    struct Fee {
        int id = 0;
        QList<int> tranches;
    };
    Fee addFee(const QString& libelle, const QList<int>& instalments, int priorite = 1)
    {
        int total = 0;
        for (int amount : instalments)
            total += amount;
        Fee fee;
        fee.id = year("INSERT INTO frais (libelle, montant, priorite) VALUES (?, ?, ?)", {libelle, total, priorite})
                     .lastInsertId.toInt();
        for (int i = 0; i < instalments.size(); ++i)
            fee.tranches.append(year("INSERT INTO tranche (id_frais, ordre, montant, date_limite_payement) "
                                     "VALUES (?, ?, ?, ?)",
                                     {fee.id, i + 1, instalments[i], QDate(2011, 10 + i, 15)})
                                    .lastInsertId.toInt());
        return fee;
    }
    int link(const Fee& fee, const QString& niveau, const QString& etat = "V", const QString& optionnel = "0")
    {
        return year("INSERT INTO frais_niveau (id_frais, code_niveau, optionnel, etat) VALUES (?, ?, ?, ?)",
                    {fee.id, niveau, optionnel, etat})
            .lastInsertId.toInt();
    }
    // The student's rows of a fee at the standard amounts.
    void owe(const QString& mat, const Fee& fee, const QString& etat = "V")
    {
        for (int tranche : fee.tranches)
            year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) "
                 "SELECT ?, id, montant, ? FROM tranche WHERE id = ?",
                 {mat, etat, tranche});
    }
    // A receipt of the student in the state given, paying amount on his first
    // row of the fee, with its line on the link.
    void receipt(const QString& numero, const QString& mat, int linkId, const Fee& fee, int amount,
                 const QString& etat = "V")
    {
        year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, etat, date, heure) "
             "VALUES (?, ?, ?, ?, '2011-10-01', '08:00:00')",
             {numero, mat, amount, etat});
        year("INSERT INTO recu_frais (numero_recu, id_frais_niveau, montant_du_versement) VALUES (?, ?, ?)",
             {numero, linkId, amount});
        year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) "
             "SELECT ?, id, ? FROM tranche_eleve WHERE mat_eleve = ? AND id_tranche = ?",
             {numero, amount, mat, fee.tranches.first()});
    }

    // An amount as the tests compare it: two decimals, whatever the driver hands back.
    static QString money(const QVariant& value) { return QString::number(value.toDouble(), 'f', 2); }

    QString enRegle(const QString& mat)
    {
        return year("SELECT en_regle FROM eleve WHERE mat = ?", {mat}).text("en_regle");
    }
    int count(const QString& sql, const QVariantList& values = {})
    {
        const SqlResult rows = year(sql, values);
        return rows.isEmpty() ? 0 : rows.rows.first().value(0).toInt();
    }
    QStringList journalLabels()
    {
        QStringList labels;
        const SqlResult rows = year("SELECT libelle FROM journal ORDER BY numero");
        for (int row = 0; row < rows.size(); ++row)
            labels.append(rows.text(row, "libelle"));
        return labels;
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageRequest& request : messages)
            texts.append(request.text);
        return texts;
    }
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }

    UserSession session;
    QList<MessageRequest> messages;
    MessageAnswer confirmAnswer = MessageAnswer::Yes;
    QStringList dialogsOpened;  // object names, in order
    QStringList dialogTitles;

private:
    int runDialog(QDialog& dialog)
    {
        dialogsOpened.append(dialog.objectName());
        dialogTitles.append(dialog.windowTitle());
        if (dialogActions.isEmpty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
            return QDialog::Rejected;
        }
        const DialogAction action = dialogActions.takeFirst();
        dialog.setResult(QDialog::Rejected);
        action(dialog);
        return dialog.result();
    }

    QList<DialogAction> dialogActions;
};
