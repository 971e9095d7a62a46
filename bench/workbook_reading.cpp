// Workbooks that cost a reader much for what they store, generated then read
// as the student import reads them: the list of sheets, then the cells. Each
// is read in a fresh process of its own; the benchmark prints the time it
// took, the peak memory of the reading process and what reading added to it,
// and the message's length, beside the bounds each should stay within: 2 s,
// 64 Mo for the whole process, a message under 1,000 characters naming the
// file. The .xls shapes are those a file declares or repeats; the .xlsx ones
// those the workbook reader's review found (HostileWorkbooks).
//
//   bench_workbook_reading [--scale 1]   (0.01 for a quick run)

#include "platform/sql/AppError.h"
#include "platform/workbook/WorkbookReader.h"
#include "support/HeavyWorkbooks.h"
#include "support/HostileWorkbooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/wait.h>
#include <unistd.h>

namespace workbook_reading {

constexpr double SecondsBound = 2;
constexpr qint64 MemoryBound = 64 * 1024 * 1024;
constexpr qsizetype MessageBound = 1000;

struct Measure {
    double seconds = 0;
    qint64 peakBytes = 0; // the highest resident memory of the reading process
    qint64 addedBytes = 0; // what the reading added to what it held before
    QString outcome;
};

// A figure of this process's memory from /proc/self/status, in bytes:
// VmRSS now, VmHWM its peak since the program started.
qint64 memoryFigure(const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

// What one reading of the file does: its time, the peak memory it added to
// what the process held before it, and what it gave.
QString readOnce(const QString& path, const QString& how)
{
    const qint64 before = memoryFigure("VmRSS");
    QElapsedTimer timer;
    timer.start();
    QString outcome;
    try {
        if (how == u"list") {
            outcome = QStringLiteral("%1 feuille(s)").arg(WorkbookReader::Sheets(path, 5).count);
        } else if (how == u"cells") {
            const WorkbookReader workbook = WorkbookReader::Open(path);
            outcome = QStringLiteral("lu, %1 feuille(s), %2").arg(workbook.sheetCount()).arg(workbook.usedRange(0).text());
        }
    } catch (const AppError& error) {
        outcome = QStringLiteral("refusé : ") + error.message();
    }
    const qint64 peak = memoryFigure("VmHWM");
    return QString::number(timer.nsecsElapsed() / 1e9, 'f', 3) + u'\n' + QString::number(peak) + u'\n'
           + QString::number(peak - before) + u'\n' + outcome;
}

// Reads the file in a fresh process of this program, whose peak memory is
// then that reading's alone, whatever this one generated and freed.
Measure measured(const QString& program, const QString& path, const QString& how)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
        const QByteArray programBytes = QFile::encodeName(program);
        const QByteArray pathBytes = QFile::encodeName(path);
        const QByteArray howBytes = how.toUtf8();
        execl(programBytes.constData(), programBytes.constData(), "--read-once", pathBytes.constData(),
              howBytes.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const QList<QByteArray> lines = report.split('\n');
    if (lines.size() < 4)
        return {0, 0, 0, QStringLiteral("(la lecture n'a rien dit)")};
    const qsizetype outcomeAt = lines.at(0).size() + lines.at(1).size() + lines.at(2).size() + 3;
    return {lines.at(0).toDouble(), lines.at(1).toLongLong(), lines.at(2).toLongLong(),
            QString::fromUtf8(report.mid(outcomeAt))};
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" Mo");
}

} // namespace workbook_reading

int main(int argc, char* argv[])
{
    using namespace workbook_reading;
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments();
    if (arguments.value(1) == u"--read-once") {
        out << readOnce(arguments.value(2), arguments.value(3));
        return 0;
    }
    const QString program = QCoreApplication::applicationFilePath();
    const qsizetype scaleAt = arguments.indexOf(QStringLiteral("--scale"));
    const double scale = scaleAt >= 0 ? arguments.value(scaleAt + 1).toDouble() : 1.0;
    const auto scaled = [&](int count) { return qMax(2, int(count * scale)); };

    QTemporaryDir folder;
    QStringList paths;
    const QList<std::pair<QString, QByteArray>> xlsFiles{
        {"formats", HeavyWorkbooks::ManyCellFormats(scaled(100000))},
        {"sheets", HeavyWorkbooks::ManyEmptySheets(scaled(400000), scaled(20000))},
        {"packed-cells", HeavyWorkbooks::ManyPackedCells(scaled(20000), 256)},
        {"packed-cells-under-cap", HeavyWorkbooks::ManyPackedCells(scaled(1900), 256)},
        {"shared-texts", HeavyWorkbooks::ManySharedTexts(scaled(2500000))},
        {"sheet-names", HeavyWorkbooks::ManySheetNames(scaled(2600000))},
    };
    for (const auto& [name, bytes] : xlsFiles) {
        paths.append(folder.filePath(name + QStringLiteral(".xls")));
        QFile file(paths.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    for (const HostileWorkbooks::Shape& shape : HostileWorkbooks::All(scaled(1000000))) {
        paths.append(folder.filePath(QString::fromLatin1(shape.name) + QStringLiteral(".xlsx")));
        if (!XlsxPackage::Write(paths.last(), shape.parts))
            return 1;
    }
    out << "file | size | sheets listed | cells read | peak (listed / read), added | message | bounds | outcome\n";
    for (const QString& path : std::as_const(paths)) {
        const QString name = QFileInfo(path).fileName();
        const Measure listed = measured(program, path, QStringLiteral("list"));
        const Measure read = measured(program, path, QStringLiteral("cells"));
        // A refusal names the file.
        const auto named = [&](const Measure& each) {
            return !each.outcome.startsWith(QStringLiteral("refusé")) || each.outcome.contains(name);
        };
        const qint64 peak = qMax(listed.peakBytes, read.peakBytes);
        const qsizetype message = qMax(listed.outcome.size(), read.outcome.size());
        const bool within = peak <= MemoryBound && listed.seconds <= SecondsBound && read.seconds <= SecondsBound
                            && message < MessageBound && named(listed) && named(read);
        out << name << " | " << megabytes(QFileInfo(path).size()) << " | " << listed.seconds << " s | "
            << read.seconds << " s | " << megabytes(listed.peakBytes) << " / " << megabytes(read.peakBytes) << ", +"
            << megabytes(qMax(listed.addedBytes, read.addedBytes)) << " | " << message << " car. | "
            << (within ? "tenues" : "DEPASSEES") << " | " << listed.outcome.left(100) << " ; "
            << read.outcome.left(160) << "\n";
        out.flush();
    }
    return 0;
}
