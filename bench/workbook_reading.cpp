// Workbooks that cost a reader much for what they store, generated then read
// as the student import reads them: the list of sheets, then the cells. Each
// is read in a process of its own, which prints the time it took and the
// peak memory it added, beside the bound each should stay within: a few
// seconds, and a small multiple of the file's size.
//
//   bench_workbook_reading [--scale 1]   (0.01 for a quick run)

#include "platform/sql/AppError.h"
#include "platform/workbook/WorkbookReader.h"
#include "support/HeavyWorkbooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double SecondsBound = 5;
constexpr qint64 MemoryMultiple = 4;
constexpr qint64 MemoryAllowance = 32 * 1024 * 1024;

struct Measure {
    double seconds = 0;
    qint64 peakBytes = 0; // the process's highest resident memory
    QString outcome;
};

// Runs `reading` in a child process: its time, its peak memory and what it
// said, sent back through a pipe.
Measure measured(const std::function<QString()>& reading)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        QElapsedTimer timer;
        timer.start();
        QString outcome;
        try {
            outcome = reading();
        } catch (const AppError& error) {
            outcome = QStringLiteral("refusé : ") + error.message();
        }
        const QByteArray report = QByteArray::number(timer.nsecsElapsed() / 1e9, 'f', 3) + '\n' + outcome.toUtf8();
        (void)!::write(pipeEnds[1], report.constData(), size_t(report.size()));
        _exit(0);
    }
    close(pipeEnds[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const qsizetype line = report.indexOf('\n');
    return {report.left(line).toDouble(), qint64(usage.ru_maxrss) * 1024, QString::fromUtf8(report.mid(line + 1))};
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" Mo");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments();
    const qsizetype scaleAt = arguments.indexOf(QStringLiteral("--scale"));
    const double scale = scaleAt >= 0 ? arguments.value(scaleAt + 1).toDouble() : 1.0;
    const auto scaled = [&](int count) { return qMax(2, int(count * scale)); };

    QTemporaryDir folder;
    const QList<std::pair<QString, QByteArray>> files{
        {"formats", HeavyWorkbooks::ManyCellFormats(scaled(100000))},
        {"sheets", HeavyWorkbooks::ManyEmptySheets(scaled(400000), scaled(20000))},
        {"packed-cells", HeavyWorkbooks::ManyPackedCells(scaled(20000), 256)},
        {"packed-cells-under-cap", HeavyWorkbooks::ManyPackedCells(scaled(1900), 256)},
        {"shared-texts", HeavyWorkbooks::ManySharedTexts(scaled(2500000))},
        {"sheet-names", HeavyWorkbooks::ManySheetNames(scaled(2600000))},
    };
    // What the idle child holds: the figures are what reading adds to it.
    const qint64 idle = measured([] { return QString(); }).peakBytes;
    out << "idle child: " << megabytes(idle) << "\n";
    out << "file | size | sheets listed | cells read | peak added (listed / read) | bound | outcome\n";
    for (const auto& [name, bytes] : files) {
        const QString path = folder.filePath(name + QStringLiteral(".xls"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
        file.close();
        const Measure listed = measured([&] {
            const WorkbookSheetList sheets = WorkbookReader::Sheets(path, 5);
            return QStringLiteral("%1 feuille(s)").arg(sheets.count);
        });
        const Measure read = measured([&] {
            const WorkbookReader workbook = WorkbookReader::Open(path);
            return QStringLiteral("lu, %1 feuille(s), %2").arg(workbook.sheetCount()).arg(workbook.usedRange(0).text());
        });
        const qint64 bound = MemoryMultiple * bytes.size() + MemoryAllowance;
        const qint64 added = qMax(listed.peakBytes, read.peakBytes) - idle;
        const bool within = added <= bound && listed.seconds <= SecondsBound && read.seconds <= SecondsBound;
        out << name << " | " << megabytes(bytes.size()) << " | " << listed.seconds << " s | " << read.seconds
            << " s | " << megabytes(qMax<qint64>(0, listed.peakBytes - idle)) << " / "
            << megabytes(qMax<qint64>(0, read.peakBytes - idle)) << " | " << megabytes(bound) << ", "
            << SecondsBound << " s " << (within ? "tenue" : "DEPASSEE") << " | " << listed.outcome << " ; "
            << read.outcome.left(160) << "\n";
        out.flush();
    }
    return 0;
}
