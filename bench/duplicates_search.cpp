// How long the duplicates search holds the window on a large year: the
// generated year (dataset/YearDatasetBuilder.h, 3,000 students by default),
// the form opened as "Scolarité > Elève > Rechercher les doublons" opens it,
// then a search typed key by key ("ZZAB"), each key timed apart. Each is done
// several times; the first (cold caches) is printed apart, each figure with the
// statements it sent.
//
//   bench_duplicates_search [--seed 1] [--year 2007/2008] [--school-students 3000]
//                           [--runs 10] [--schema PATH/db/year.sql]

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchOptions.h"
#include "BenchTimings.h"
#include "platform/ui/MessageDialogs.h"
#include "students/bulk/RechercheDesDoublonsU.h"
#include "students/record/StudentSession.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextStream>

namespace duplicates_search {

using Bench::Timings;

StudentSession secretarySession(const QString& year)
{
    StudentSession session;
    session.Annee = year;
    session.Login = QStringLiteral("secretaire");
    session.Droits = {QStringLiteral("ELEVE_MODIFICATION"), QStringLiteral("ELEVE_SUPPRESSION")};
    session.AnneeActive = true;
    session.CanEditArchive = true;
    return session;
}

} // namespace duplicates_search

int main(int argc, char* argv[])
{
    using namespace duplicates_search;
    return Bench::RunOffscreen(argc, argv, [](const QStringList& arguments, QTextStream& out) {
        const Bench::Options options = Bench::ParseOptions(arguments, QStringLiteral("2007/2008"), 10);
        TKVDataModule module;
        Bench::OpenGeneratedYear(module, options, out);
        MessageDialogs::SetAnswerer([](const MessageRequest&) { return MessageAnswer::Ok; });
        const StudentSession session = secretarySession(options.dataset.year);

        // The form is built and filled, never shown: the figures are the work
        // behind the window, not a window manager's.
        const QString typed = QStringLiteral("ZZAB");
        Timings opening, key;
        int listed = 0;
        Bench::Stopwatch timer;
        for (int run = 0; run < options.runs; ++run) {
            timer.start();
            const std::unique_ptr<TRechercheDesDoublons> form = TRechercheDesDoublons::Create(nullptr, session);
            opening.add(timer);
            listed = form->Lignes().size();
            for (const QChar letter : typed) {
                timer.start();
                form->EditRecherche->insert(QString(letter));
                key.add(timer);
            }
        }
        out << "students listed: " << listed << "\n";
        Bench::Print(out, "duplicates form opening", opening);
        Bench::Print(out, "one key typed in its search", key);
        KVDataModule = nullptr;
        return 0;
    });
}
