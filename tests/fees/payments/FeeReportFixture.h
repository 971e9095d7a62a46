/*
 * Builds on PaymentFixture's school to lay down the hand-worked figures listed below, then routes
 * every dialog, preview, print and folder choice into the fixture, so cases can read back what was
 * asked, shown or printed. SetUp runs the base setup first, then adds levels, classes, cashiers,
 * banks, fees, instalment rows, receipts and reductions in that order, because each insert refers
 * to rows made before it. receipt writes one receipt's header, its allocation rows and its fee
 * lines. texts and text read printed items back from a captured document. TearDown unhooks every
 * handler before the base teardown.
 */
#pragma once

#include "data/UserSession.h"
#include "fees/payments/PaymentFixture.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/workbook/WorkbookFolderDialog.h"

#include <QTemporaryDir>

// A school whose payment figures are worked out by hand:
//
// sections FR (6E order 1: 6EA, 6EB; 5E order 2: 5EA, 5EB empty) and EN (F1: F1A);
// fees Pension 60 000 (30 000 + 20 000 + 10 000) on 6E, 5E, F1 and Tenue
// 10 000 (5 000 + 5 000) on 6E;
// students ABENA 6EA (both fees), BELLO 6EA (Pension reduced by 20 000 to
// 30 000 + 10 000 + 0), CHOUA 6EB (suspended), DIKA 5EA, EKANI F1A;
// receipts of October 2011 (bank 1 the cash desk, bank 2 BICEC):
//   00001/12 ABENA 03/10 caisse1 35 000: Pension 30 000 + Tenue 5 000
//   00002/12 BELLO 05/10 caisse2 30 000: Pension 25 000, 5 000 not allotted
//   00003/12 CHOUA 10/10 caisse1 20 000: Pension, through BICEC "BQ-77"
//   00004/12 DIKA  31/10 caisse1 10 000: Pension, cancelled
//   00005/12 EKANI 01/11 caisse1 15 000: Pension (November)
//   00006/12 ABENA 31/10 caisse1  5 000: Tenue (a Pension line of 0)
// reductions: BELLO 20 000 on Pension ("Enfant du personnel"), ABENA 2 000
// on Tenue ("Bourse").
class FeeReportFixture : public PaymentFixture {
protected:
    // The login of BELLO's receipt 00002/12; SetUp gives it the same payment and cancellation
    // rights as the base cashier.
    static inline const QString Cashier2 = QStringLiteral("caisse2");

    void SetUp() override
    {
        // Must run first: it makes section 1, level 6E, class 6EA and caisse1, which every insert
        // below refers to.
        PaymentFixture::SetUp();
        year("INSERT INTO section (id, code, libelle) VALUES (2, 'EN', 'Anglophone')");
        // 5E joins section 1 after 6E with order 2; F1 takes order 1 in the new section 2, so each
        // section's levels start at 1.
        year("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('5E', 'Cinquième', 2, 1), "
             "('F1', 'Form one', 1, 2)");
        year("UPDATE niveau SET nom = 'Sixième' WHERE code = '6E'");
        addClass("6EB", "6E");
        addClass("5EA", "5E");
        addClass("5EB", "5E");
        addClass("F1A", "F1");
        year("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français')");
        year("UPDATE classe SET id_langue = 1");
        year("INSERT INTO utilisateur (login, pass, nom) VALUES (?, SHA1('x'), 'Caissier Deux')", {Cashier2});
        grantRights(Cashier2, {SessionRights::Payment, SessionRights::Cancellation});
        addBank(1, "Caisse");
        addBank(2, "BICEC");
        // addFee links the pension to 6E only, and pension.link keeps that 6E row; the loop adds
        // the 5E and F1 links so DIKA and EKANI owe it too.
        pension = addFee("Pension", "60000", 1, {"30000", "20000", "10000"});
        for (const char* niveau : {"5E", "F1"})
            year("INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (?, ?)", {pension.id, niveau});
        // Priority 2 ranks the uniform after the pension; it is linked to 6E only, but only ABENA
        // is given rows for it.
        tenue = addFee("Tenue", "10000", 2, {"5000", "5000"});
        addStudent("ABENA", "ABENA");
        addStudent("BELLO", "BELLO");
        // exclu '2' makes CHOUA the suspended student of the list above.
        addStudent("CHOUA", "CHOUA", "6EB", "2");
        addStudent("DIKA", "DIKA", "5EA");
        addStudent("EKANI", "EKANI", "F1A");
        const QList<int> abenaPension = owe("ABENA", pension);
        const QList<int> abenaTenue = owe("ABENA", tenue);
        // BELLO's rows carry the reduced amounts: 60 000 less 20 000 gives 30 000 + 10 000 + 0,
        // matching the reduction_frais row inserted further down.
        const QList<int> bello = owe("BELLO", pension, {"30000", "10000", "0"});
        const QList<int> choua = owe("CHOUA", pension);
        const QList<int> dika = owe("DIKA", pension);
        const QList<int> ekani = owe("EKANI", pension);
        // Allocation rows take instalment row ids from owe, and fee lines take frais_niveau links;
        // ABENA's 35 000 splits into 30 000 on the first Pension row and 5 000 on the first Tenue
        // row.
        receipt("00001/12", "ABENA", "2011-10-03", Cashier, "35000", {{abenaPension[0], "30000"}, {abenaTenue[0], "5000"}},
                {{pension.link, "30000"}, {tenue.link, "5000"}});
        receipt("00002/12", "BELLO", "2011-10-05", Cashier2, "30000", {{bello[0], "25000"}}, {{pension.link, "25000"}});
        // Bank 2 with reference BQ-77, where the other receipts take bank 1 and their own number
        // as reference.
        receipt("00003/12", "CHOUA", "2011-10-10", Cashier, "20000", {{choua[0], "20000"}}, {{pension.link, "20000"}},
                "V", 2, "BQ-77");
        // Etat 'A' marks the receipt cancelled while its allocation and fee rows stay in place.
        receipt("00004/12", "DIKA", "2011-10-31", Cashier, "10000", {{dika[0], "10000"}}, {{pension.link, "10000"}}, "A");
        receipt("00005/12", "EKANI", "2011-11-01", Cashier, "15000", {{ekani[0], "15000"}}, {{pension.link, "15000"}});
        // Pays Tenue's second row; the Pension line of 0 still writes its own recu_frais row.
        receipt("00006/12", "ABENA", "2011-10-31", Cashier, "5000", {{abenaTenue[1], "5000"}},
                {{pension.link, "0"}, {tenue.link, "5000"}});
        year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant, motif) VALUES (?, 'BELLO', 20000, "
             "'Enfant du personnel'), (?, 'ABENA', 2000, 'Bourse')",
             {pension.id, tenue.id});
        year("INSERT INTO configuration (nom_fr, nom_en) VALUES ('LYCEE DE NORDVILLE', 'NORDVILLE HIGH SCHOOL')");

        session.Annee = Year;
        session.Login = Cashier;
        // Records each message text and answers Yes to yes/no questions and Ok to the rest, so no
        // dialog waits for a user.
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request.text);
            return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
        });
        SetPreviewHandler([this](ReportPrintable& document) { previews.append(document.prepare()); });
        SetPrintHandler([this](ReportPrintable& document) { prints.append(document.prepare()); });
        WorkbookFolderDialog::SetChooser([this](const QString&) { return folder.path(); });
    }

    void TearDown() override
    {
        // The installed hooks capture this; clearing them before the base teardown keeps a later
        // case from calling into a destroyed fixture.
        WorkbookFolderDialog::SetChooser({});
        SetPreviewHandler({});
        SetPrintHandler({});
        MessageDialogs::SetAnswerer({});
        PaymentFixture::TearDown();
    }

    void receipt(const QString& numero, const QString& mat, const QString& date, const QString& login,
                 const QString& montant, const QList<QPair<int, QString>>& versements,
                 const QList<QPair<int, QString>>& lignes, const QString& etat = "V", int banque = 1,
                 const QString& reference = {})
    {
        // The hour is fixed at 09:00, and the receipt number also fills numero_quitancier when no
        // reference is given.
        year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, `date`, heure, login_utilisateur, etat, "
             "id_banque, numero_quitancier) VALUES (?, ?, ?, ?, '09:00', ?, ?, ?, ?)",
             {numero, mat, montant, QDate::fromString(date, Qt::ISODate), login, etat, banque,
              reference.isEmpty() ? numero : reference});
        for (const auto& [row, amount] : versements)
            year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES (?, ?, ?)", {numero, row, amount});
        for (const auto& [link, amount] : lignes)
            year("INSERT INTO recu_frais (numero_recu, id_frais_niveau, montant_du_versement) VALUES (?, ?, ?)",
                 {numero, link, amount});
    }

    // The texts an item prints, page after page.
    static QStringList texts(const ReportDocument& document, const QString& name)
    {
        // Collected in page order, then item order within a page; a name printed on no page gives
        // an empty list.
        QStringList list;
        for (const ReportPage& page : document.pages)
            for (const ReportPrintedItem& item : page.itemsNamed(name))
                list.append(item.text);
        return list;
    }
    static QString text(const ReportDocument& document, const QString& name)
    {
        // value(0) gives an empty QString when no item of that name was printed.
        return texts(document, name).value(0);
    }

    Fee pension;
    Fee tenue;
    UserSession session;
    QStringList messages;
    // Filled by the preview and print handlers, in the order documents were prepared.
    QList<ReportDocument> previews;
    QList<ReportDocument> prints;
    QTemporaryDir folder;
};
