#pragma once

#include "data/UserSession.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "support/DatabaseTest.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The expense cases: a user who manages expenses in a year he may modify,
// message boxes answered (Yes unless a case says otherwise) and recorded,
// dialogs handed in turn to the actions a case queues, and previews kept as
// prepared documents.
class ExpenseFixture : public DatabaseTest {
protected:
    using DialogAction = std::function<void(QDialog&)>;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request);
            if (onMessage)
                onMessage(request);
            return request.buttons == MessageButtons::YesNo ? confirmAnswer : MessageAnswer::Ok;
        });
        SetModalFormHandler([this](QDialog& dialog) { return runDialog(dialog); });
        SetPreviewHandler([this](ReportPrintable& report) { previews.append(report.prepare()); });
        session.Annee = Year;
        session.Login = QStringLiteral("econome");
        session.Droits = {QStringLiteral("NOTE_IMPRESSION")};
        session.AnneeActive = true;
        session.CanEditArchive = true;
        // Writes check the account as stored, not only the session.
        grantRights(session.Login, session.Droits);
    }

    void TearDown() override
    {
        EXPECT_TRUE(dialogActions.isEmpty()) << "dialogs expected but never opened: " << dialogActions.size();
        SetPreviewHandler({});
        SetModalFormHandler({});
        MessageDialogs::SetAnswerer({});
        DatabaseTest::TearDown();
    }

    void whenDialogOpens(DialogAction action) { dialogActions.append(std::move(action)); }

    int addCategory(const QString& lib, double plafond = 0)
    {
        return year("INSERT INTO catcharge (lib, plafond_depense) VALUES (?, ?)", {lib, plafond}).lastInsertId.toInt();
    }
    int addCharge(const QString& lib, int categorie, const QString& reguliere = "O")
    {
        return year("INSERT INTO charge (lib, id_categorie, reguliere) VALUES (?, ?, ?)", {lib, categorie, reguliere})
            .lastInsertId.toInt();
    }
    // An expense with its lines (charge, amount).
    int addExpense(const QString& numero, const QDate& date, const QList<QPair<int, double>>& lines)
    {
        const int id = year("INSERT INTO depense (numero_depense, date_depense) VALUES (?, ?)", {numero, date})
                           .lastInsertId.toInt();
        for (const auto& line : lines)
            year("INSERT INTO lignedepense (id_charge, id_depense, mtant) VALUES (?, ?, ?)",
                 {line.first, id, line.second});
        return id;
    }

    // A student (exclu "0" active, "1" excluded, "2" suspended) owing one
    // instalment of each fee given; returns nothing, the rows are found by
    // matricule and fee.
    void addStudent(const QString& mat, const QString& exclu = "0")
    {
        year("INSERT INTO personne (mat, nom, pnom, typ) VALUES (?, ?, 'Jean', 'élève')", {mat, "Nom " + mat});
        year("INSERT INTO eleve (mat, idclasse, en_regle, exclu) VALUES (?, '6EA', '0', ?)", {mat, exclu});
    }
    int addFee(const QString& libelle, int montant)
    {
        const int id = year("INSERT INTO frais (libelle, montant, priorite) VALUES (?, ?, 1)", {libelle, montant})
                           .lastInsertId.toInt();
        year("INSERT INTO tranche (id_frais, ordre, montant, date_limite_payement) VALUES (?, 1, ?, '2011-10-15')",
             {id, montant});
        return id;
    }
    // A receipt of the student on a day, paying `amount` on his instalment of the fee.
    void pay(const QString& numero, const QString& mat, int fee, const QDate& day, double amount,
             const QString& etat = "V")
    {
        SqlResult rows = year("SELECT TE.id FROM tranche_eleve TE INNER JOIN tranche T ON T.id = TE.id_tranche "
                              "WHERE TE.mat_eleve = ? AND T.id_frais = ?",
                              {mat, fee});
        int row = rows.isEmpty() ? 0 : rows.value("id").toInt();
        if (row == 0)
            row = year("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) "
                       "SELECT ?, id, montant, 'V' FROM tranche WHERE id_frais = ?",
                       {mat, fee})
                      .lastInsertId.toInt();
        year("INSERT INTO recu (numero, mat_eleve, date, heure, etat, montant_du_versement) "
             "VALUES (?, ?, ?, '08:00:00', ?, ?)",
             {numero, mat, day, etat, amount});
        year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES (?, ?, ?)", {numero, row, amount});
    }

    int count(const QString& sql, const QVariantList& values = {})
    {
        const SqlResult rows = year(sql, values);
        return rows.isEmpty() ? 0 : rows.rows.first().value(0).toInt();
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageRequest& request : messages)
            texts.append(request.text);
        return texts;
    }
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }

    // The keyboard and the mouse as a user drives them, in a window shown and active.
    static void showActive(QWidget& window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static void typeIntoFocus(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void pressInFocus(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    static QString focusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // A click to the right of a date field's text: the caret stands after its last character.
    static void clickAfterText(QDateEdit* field)
    {
        auto* edit = field->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    }

    UserSession session;
    QList<MessageRequest> messages;
    std::function<void(const MessageRequest&)> onMessage;
    MessageAnswer confirmAnswer = MessageAnswer::Yes;
    QList<ReportDocument> previews;
    QStringList dialogsOpened;

private:
    int runDialog(QDialog& dialog)
    {
        dialogsOpened.append(dialog.objectName());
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
