// How long a cashier waits for the enrolled-student picker and the payment
// form on a large year: the generated year (dataset/YearDatasetBuilder.h,
// 3,000 students by default), the picker opened as "Versement > Nouveau pour
// un élève" opens it (every class, the students who still owe), then the
// payment form of students from its list, as a double click opens it. Each is
// opened several times; the first opening (cold caches) is printed apart.
//
//   bench_forms_opening [--seed 1] [--year 2006/2007] [--school-students 3000]
//                       [--runs 10] [--schema PATH/db/year.sql]

#include "BenchDatabase.h"
#include "BenchMain.h"
#include "BenchOptions.h"
#include "BenchTimings.h"
#include "dataset/DatasetOptions.h"
#include "dataset/YearDatasetBuilder.h"
#include "fees/payments/forms/ListInscActions.h"
#include "fees/payments/engine/ListeInscrits.h"
#include "fees/payments/forms/listinscU.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "students/record/StudentSession.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace forms_opening {

using Options = Bench::Options;

Options parseOptions(const QStringList& arguments)
{
    return Bench::ParseOptions(arguments, QStringLiteral("2006/2007"), 10);
}

// A cashier of the generated year, allowed every fee, in the active year.
StudentSession cashierSession(const QString& year)
{
    StudentSession session;
    session.Annee = year;
    session.Login = QStringLiteral("caisse1");
    session.Droits = {QStringLiteral("VERSEMENT_AJOUT")};
    session.AnneeActive = true;
    session.CanEditArchive = true;
    return session;
}

// The picker as the payment command prepares it.
std::unique_ptr<TListInsc> openPicker(const StudentSession& session)
{
    auto picker = std::make_unique<TListInsc>(session);
    picker->Appel = 4;
    picker->Trisens = QStringLiteral("asc");
    picker->Trich = QStringLiteral("nom");
    picker->LoadClasses();
    picker->SetRadioGroup1ItemIndex(0);
    picker->Rafraichirtab();
    return picker;
}

using Bench::Timings;

} // namespace forms_opening

int main(int argc, char* argv[])
{
    using namespace forms_opening;
    return Bench::RunOffscreen(argc, argv, [](const QStringList& arguments, QTextStream& out) {
        const Options options = parseOptions(arguments);
        const QString& year = options.dataset.year;
        TKVDataModule module;
        Bench::OpenGeneratedYear(module, options, out);

        // Forms are built and filled, never shown: the figures are the work
        // behind the window, not a window manager's.
        SetModalFormHandler([](QDialog&) { return int(QDialog::Rejected); });
        MessageDialogs::SetAnswerer([](const MessageRequest&) { return MessageAnswer::Ok; });
        const StudentSession session = cashierSession(year);

        Timings picker;
        SqlResult listed;
        Bench::Stopwatch timer;
        for (int run = 0; run < options.runs; ++run) {
            timer.start();
            const std::unique_ptr<TListInsc> form = openPicker(session);
            picker.add(timer);
            listed = form->Rows();
        }
        out << "picker rows: " << listed.size() << "\n";
        Bench::Print(out, "enrolled-student picker", picker);

        Timings payment;
        for (int run = 0; run < options.runs && run < listed.size(); ++run) {
            const EleveInscrit eleve = EleveInscrit::FromRow(listed, run * (listed.size() / options.runs));
            timer.start();
            ListInscActions::Versement(nullptr, session, eleve);
            payment.add(timer);
        }
        Bench::Print(out, "payment form", payment);
        SetModalFormHandler({});
        KVDataModule = nullptr;
        return 0;
    });
}
