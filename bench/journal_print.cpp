// How long the printed audit journal takes for a large year: 10,000 rows
// prepared into pages, then written as a PDF. The rows are made in memory in
// the shape the journal query returns, one label in seven long enough to wrap.
//
//   build-x/bench/bench_journal_print [rows] [pdf file to keep]

#include "platform/report/ReportRenderer.h"
#include "shell/admin/ImprimeJournalU.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QList<QVariantMap> journalRows(int count)
{
    const QStringList operations = {"Ajout", "Modification", "Suppression", "Connexion", "Impression"};
    const QStringList domaines = {"Gestion des eleves", "Gestion des versements", "Gestion des elements de base",
                                  "Administration de la Base de donnees"};
    const QString longTail = QStringLiteral(" : 12K001, 12K002, 12K003, 12K004, 12K005, 12K006, 12K007, 12K008, "
                                            "12K009, 12K010, 12K011, 12K012, 12K013, 12K014, 12K015, 12K016");
    QList<QVariantMap> rows;
    rows.reserve(count);
    const QDateTime start(QDate(2011, 9, 1), QTime(7, 30));
    for (int i = 0; i < count; ++i) {
        QString libelle = QStringLiteral("Versement de 25 000 F pour l'élève 12K%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
        if (i % 7 == 0)
            libelle = QStringLiteral("Suppression des élèves") + longTail;
        const QDateTime moment = start.addSecs(qint64(i) * 97 * 60);
        rows.append({{"numero", i + 1},
                     {"date_heure", moment},
                     {"utilisateur", i % 3 ? QStringLiteral("caissier%1").arg(i % 3) : QStringLiteral("admin")},
                     {"domaine", domaines.at(i % domaines.size())},
                     {"operation", operations.at(i % operations.size())},
                     {"poste", QStringLiteral("CAISSE-%1-192.168.1.%2").arg(i % 4).arg(20 + i % 4)},
                     {"libelle", libelle}});
    }
    return rows;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    QTextStream out(stdout);

    TImprimeJournal journal(ReportDataSource::FromRows(journalRows(count)));
    journal.SetTitre(QString(), QString());
    journal.SetPeriode(QDate(2011, 9, 1), QDate(2012, 6, 30));
    const QList<std::pair<const char*, QString>> header = {
        {"QRLabelNomEtablissementFrancais", QStringLiteral("LYCEE DE NORDVILLE")},
        {"QRLabelNomEtablissementAnglais", QStringLiteral("NORDVILLE HIGH SCHOOL")},
        {"QRLabelDeviseFrancais", QStringLiteral("Travail-Succès")},
        {"QRLabelDeviseAnglais", QStringLiteral("Work-Success")},
        {"QRLabelBoitePostaleTelephoneVilleFrancais", QStringLiteral("B.P. 77 Tél. 222 Nordville")},
        {"QRLabelBoitePostaleTelephoneVilleAnglais", QStringLiteral("P.O. Box 77 Phone 222 Nordville")},
        {"QRLabelAnneeScolaireFrancais", QStringLiteral("Année scolaire: 2011/2012")},
        {"QRLabelAnneeScolaireAnglais", QStringLiteral("Academic year: 2011/2012")},
    };
    for (const auto& [name, text] : header)
        journal.QuickRep1.findItem(QString::fromLatin1(name))->setText(text);

    QElapsedTimer timer;
    timer.start();
    const ReportDocument document = journal.QuickRep1.prepare();
    const qint64 prepareMs = timer.elapsed();
    out << "journal rows: " << count << "\n";
    out << "pages: " << document.pageCount() << "\n";
    out << "prepare: " << prepareMs << " ms\n";
    out.flush();

    QTemporaryDir folder;
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : folder.filePath(QStringLiteral("journal.pdf"));
    timer.restart();
    ReportRenderer::WritePdf(document, path);
    out << "write PDF: " << timer.elapsed() << " ms (" << QFileInfo(path).size() / 1024 << " KiB)\n";
    // What the preview's "save as PDF" and savePdf do: prepare again, then write.
    timer.restart();
    journal.QuickRep1.savePdf(path);
    out << "savePdf (prepare + write): " << timer.elapsed() << " ms\n";
    return 0;
}
