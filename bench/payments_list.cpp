// How long the bursar waits for the payments list on a large year: the
// generated year (dataset/YearDatasetBuilder.h, 3,000 students and about
// 20,000 receipts by default), the list opened as "Versement > Consulter"
// opens it (every class, fee and state, ordered by amount: its first screen
// of rows), then read to its end as a scroll to the last row reads it,
// narrowed by a name, by a class and fee, then sorted on each of its columns,
// both ways, and read to its end in that order. Each is done several times;
// the first opening (cold caches) is printed apart.
//
//   bench_payments_list [--seed 1] [--year 2007/2008] [--school-students 3000]
//                       [--runs 10] [--schema PATH/db/year.sql]

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchOptions.h"
#include "BenchTimings.h"
#include "dataset/DatasetOptions.h"
#include "dataset/YearDatasetBuilder.h"
#include "fees/payments/forms/ListeVersementModel.h"
#include "fees/payments/forms/UnitListeVersement.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "students/record/StudentSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <iterator>

namespace payments_list {

using Options = Bench::Options;

Options parseOptions(const QStringList& arguments)
{
    return Bench::ParseOptions(arguments, QStringLiteral("2007/2008"), 10);
}

// The bursar of the generated year, in the active year, with the list's rights.
StudentSession bursarSession(const QString& year)
{
    StudentSession session;
    session.Annee = year;
    session.Login = QStringLiteral("caisse1");
    session.Droits = {QStringLiteral("VERSEMENT_AJOUT"), QStringLiteral("VERSEMENT_ANNULE"),
                      QStringLiteral("VERSEMENT_REIMPRIMER"), QStringLiteral("ELEVE_IMPRESSION")};
    session.AnneeActive = true;
    session.CanEditArchive = true;
    return session;
}

using Bench::Timings;

// Times one step, run `runs` times on a freshly opened list.
Timings measure(const StudentSession& session, int runs, const std::function<void(TFormListeVersement&)>& step,
                int& rows)
{
    Timings timings;
    Bench::Stopwatch timer;
    for (int run = 0; run < runs; ++run) {
        TFormListeVersement form(session);
        if (step) {
            form.Preparer(true);
            timer.start();
            step(form);
        } else {
            timer.start();
            form.Preparer(true);
        }
        timings.add(timer);
        rows = form.Rows().size();
    }
    return timings;
}

void print(QTextStream& out, const char* what, const Timings& timings, const int& rows)
{
    out << what << " (" << rows << " rows): first " << timings.first() << " ms, then median " << timings.median()
        << " ms, worst " << timings.worst() << " ms" << timings.statementsText() << "\n";
}

void clickTitle(TFormListeVersement& form, int column)
{
    Q_EMIT form.DBGrid1->horizontalHeader()->sectionClicked(column);
}

void readToEnd(TFormListeVersement& form)
{
    QAbstractItemModel* model = form.DBGrid1->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
}

// Each column's title clicked once (going up) and twice (going down): the
// first screen in that order, then the list read to its end in it.
void printSortedByEachColumn(QTextStream& out, const StudentSession& session, int runs)
{
    const int columns = int(std::size(ListeVersementModel::Columns));
    for (int column = 0; column < columns; ++column) {
        const QString title = QString::fromUtf8(ListeVersementModel::Columns[column].title);
        for (const int clicks : {1, 2}) {
            const QString what = QStringLiteral("sorted by \"%1\" %2").arg(title, clicks == 1 ? "up" : "down");
            const auto sort = [column, clicks](TFormListeVersement& form) {
                for (int click = 0; click < clicks; ++click)
                    clickTitle(form, column);
            };
            int rows = 0;
            print(out, what.toUtf8().constData(), measure(session, runs, sort, rows), rows);
            print(out, (what + QStringLiteral(", read to its end")).toUtf8().constData(),
                  measure(session, runs,
                          [&sort](TFormListeVersement& form) {
                              sort(form);
                              readToEnd(form);
                          },
                          rows),
                  rows);
        }
    }
}

} // namespace payments_list

int main(int argc, char* argv[])
{
    using namespace payments_list;
    return Bench::RunOffscreen(argc, argv, [](const QStringList& arguments, QTextStream& out) {
        const Options options = parseOptions(arguments);
        TKVDataModule module;
        Bench::OpenGeneratedYear(module, options, out);

        // The form is built and filled, never shown: the figures are the work
        // behind the window, not a window manager's.
        SetModalFormHandler([](QDialog&) { return int(QDialog::Rejected); });
        MessageDialogs::SetAnswerer([](const MessageRequest&) { return MessageAnswer::Ok; });
        const StudentSession session = bursarSession(options.dataset.year);

        int rows = 0;
        print(out, "payments list opened", measure(session, options.runs, {}, rows), rows);
        // What scrolling to the last row reads, piece after piece.
        print(out, "payments list read to its end",
              measure(session, options.runs,
                      readToEnd,
                      rows),
              rows);
        print(out, "searched by a name (one lower-case key typed)",
              measure(session, options.runs, [](TFormListeVersement& form) { form.EditRecherche->insert("a"); },
                      rows),
              rows);
        print(out, "one class and one fee",
              measure(session, options.runs,
                      [](TFormListeVersement& form) {
                          form.ComboBoxClasse->setCurrentIndex(1);
                          form.ComboBoxFrais->setCurrentIndex(std::min(1, form.ComboBoxFrais->count() - 1));
                      },
                      rows),
              rows);
        printSortedByEachColumn(out, session, options.runs);
        // The statement and the reading of its rows alone, without the form.
        Timings query;
        Bench::Stopwatch timer;
        for (int run = 0; run < options.runs; ++run) {
            timer.start();
            rows = ListeVersements::Liste(ListeVersementsCriteres()).size();
            query.add(timer);
        }
        print(out, "list statement alone", query, rows);
        SetModalFormHandler({});
        KVDataModule = nullptr;
        return 0;
    });
}
