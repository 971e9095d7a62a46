// A fuzz target for one workbook reader (the .xlsx one when WORKBOOK_FUZZ_XLSX
// is 1, else the .xls one): bytes in, read as a workbook file both ways the
// import reads one (the list of sheets, then the whole), whatever they hold.
// The readers' own sources are built into it under the address and
// undefined-behaviour sanitizers: a crash, a sanitizer's report, or a message
// that does not name the file in under 1,000 characters stops it.
//
// LLVMFuzzerTestOneInput is its entry for a coverage-guided fuzzer (clang's
// -fsanitize=fuzzer, with ORVANE_LIBFUZZER defined). Without one, its own main
// reads a fixed number of inputs made from the seeds (the hostile shapes at a
// small scale, the heavy .xls ones, and the workbooks the spreadsheet programs
// saved) by a mutator of a fixed seed, so that the suite runs the same inputs
// every time:
//
//   fuzz_workbook_xlsx [--runs 2000] [--seed 98]

#include "platform/sql/AppError.h"
#include "platform/workbook/CompoundFile.h"
#include "platform/workbook/WorkbookReader.h"
#include "support/HeavyWorkbooks.h"
#include "support/HostileWorkbooks.h"
#include "support/XlsxPackage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <random>

#include <unzip.h>

namespace {

QString scratchPath(const QString& name)
{
    static QTemporaryDir folder;
    return folder.filePath(name);
}

bool writeBytes(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size();
}

// A message of the readers: it names the file, in under 1,000 characters.
void checkMessage(const QString& message, const QString& path)
{
    if (message.size() < 1000 && message.contains(QFileInfo(path).fileName()))
        return;
    fprintf(stderr, "Message hors de ses bornes (%lld caractères) : %s\n", static_cast<long long>(message.size()),
            qPrintable(message.left(300)));
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = scratchPath(QStringLiteral("classeur-essai.xlsx"));
    if (!writeBytes(path, QByteArrayView(data, qsizetype(size))))
        abort();
    try {
        WorkbookReader::Sheets(path, 5);
        const WorkbookReader workbook = WorkbookReader::Open(path);
        for (int sheet = 0; sheet < workbook.sheetCount(); ++sheet)
            workbook.cellText(sheet, workbook.usedRange(sheet).lastRow, workbook.usedRange(sheet).lastColumn);
    } catch (const AppError& error) {
        checkMessage(error.message(), path);
    }
    return 0;
}

#ifndef ORVANE_LIBFUZZER
namespace {

// What a seed is made of: an .xlsx package's parts, or an .xls workbook
// stream, mutated where the readers read, then packed as a file again; or
// the file's own bytes, mutated as they are.
struct Seed {
    XlsxPackage::Parts parts;
    QByteArray stream;
    QString streamName;
    QByteArray file;
};

using Random = std::mt19937;

int below(Random& random, int bound)
{
    return bound <= 0 ? 0 : int(random() % unsigned(bound));
}

// Pieces that make a reader count, nest, look up or end: XML tokens, numbers
// at the edge of their type, record headers.
const QList<QByteArray>& dictionary()
{
    static const QList<QByteArray> pieces{
        "<a>", "</a>", "<c>", "</c>", "<c t=\"s\">", "<v>", "</v>", "<row>", "<si><t>", "</t></si>", "<is><t>",
        "<xf numFmtId=\"164\"/>", "<numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/>", "<!DOCTYPE a [<!ENTITY e \"x\">]>",
        "&e;", "&amp;", "<![CDATA[", "]]>", "<!--", "-->", "r=\"XFD1048576\"", "r=\"A0\"", "99999999999", "-1",
        "4294967295", "_x0000_", "\xFF\xFF", "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80", "\xFC\x00", "\x3C\x00", "\x85\x00",
        "\x09\x08", "\x0A\x00",
    };
    return pieces;
}

void mutate(QByteArray& bytes, Random& random)
{
    const int edits = 1 + below(random, 4);
    for (int edit = 0; edit < edits; ++edit) {
        const int at = below(random, int(bytes.size()) + 1);
        switch (below(random, 7)) {
        case 0:
            if (at < bytes.size())
                bytes[at] = char(bytes[at] ^ char(1 << below(random, 8)));
            break;
        case 1:
            if (at < bytes.size())
                bytes[at] = char(QByteArrayView("\x00\xFF\x7F\x80\x01", 5)[below(random, 5)]);
            break;
        case 2:
            bytes.insert(at, dictionary().at(below(random, int(dictionary().size()))));
            break;
        case 3:
            bytes.remove(at, below(random, 64));
            break;
        case 4: {
            // A run of the bytes repeated: lengths, counts and nesting grow.
            const QByteArray run = bytes.mid(at, 1 + below(random, 16));
            bytes.insert(at, HostileWorkbooks::Repeated(run, 1 + below(random, 200)));
            break;
        }
        case 5:
            bytes.truncate(at);
            break;
        default: {
            static const quint32 edges[] = {0, 0xFFFFFFFF, 0x7FFFFFFF, 0xFFFE, 1};
            if (at + 4 <= bytes.size())
                std::memcpy(bytes.data() + at, &edges[below(random, 5)], 4);
            break;
        }
        }
    }
}

QByteArray packed(const XlsxPackage::Parts& parts)
{
    const QString path = scratchPath(QStringLiteral("paquet.xlsx"));
    QFile::remove(path);
    if (!XlsxPackage::Write(path, parts))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray original(const Seed& seed)
{
    if (!seed.file.isEmpty())
        return seed.file;
    return packed(seed.parts);
}

// The seed mutated: its file's bytes now and then, else where the reader
// reads (a part's XML, the records of the workbook stream), packed again.
QByteArray mutated(const Seed& seed, Random& random)
{
    if (below(random, 4) == 0 || (seed.parts.isEmpty() && seed.stream.isEmpty())) {
        QByteArray bytes = original(seed);
        mutate(bytes, random);
        return bytes;
    }
    if (!seed.stream.isEmpty()) {
        QByteArray stream = seed.stream;
        mutate(stream, random);
        return XlsBytes::CompoundFile(stream, seed.streamName, below(random, 2) ? 9 : 12);
    }
    XlsxPackage::Parts parts = seed.parts;
    mutate(parts[below(random, int(parts.size()))].second, random);
    return packed(parts);
}

#if WORKBOOK_FUZZ_XLSX
// The parts of a zip package saved by a spreadsheet program.
XlsxPackage::Parts partsOf(const QString& path)
{
    XlsxPackage::Parts parts;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    for (int at = zip ? unzGoToFirstFile(zip) : UNZ_END_OF_LIST_OF_FILE; at == UNZ_OK; at = unzGoToNextFile(zip)) {
        char name[256];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        QByteArray bytes(qsizetype(info.uncompressed_size), '\0');
        unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size()));
        unzCloseCurrentFile(zip);
        parts.append({QByteArray(name), bytes});
    }
    if (zip)
        unzClose(zip);
    return parts;
}
#endif

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<Seed> seeds()
{
    QList<Seed> seeds;
    const QDir fixtures(QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/workbooks"));
#if WORKBOOK_FUZZ_XLSX
    for (const HostileWorkbooks::Shape& shape : HostileWorkbooks::All(2000))
        seeds.append({shape.parts, {}, {}, {}});
    for (const QString& name : fixtures.entryList({QStringLiteral("*.xlsx")}))
        seeds.append({partsOf(fixtures.filePath(name)), {}, {}, fileBytes(fixtures.filePath(name))});
#else
    const QList<QByteArray> heavy{HeavyWorkbooks::ManyCellFormats(40), HeavyWorkbooks::ManyEmptySheets(40, 6),
                                  HeavyWorkbooks::ManyPackedCells(20, 12), HeavyWorkbooks::ManySharedTexts(3000),
                                  HeavyWorkbooks::ManySheetNames(200)};
    QList<QByteArray> files = heavy;
    for (const QString& name : fixtures.entryList({QStringLiteral("*.xls")}))
        files.append(fileBytes(fixtures.filePath(name)));
    for (const QByteArray& file : std::as_const(files)) {
        // The workbook stream, where most of what the reader reads is.
        Seed seed{{}, {}, {}, file};
        try {
            QBuffer device;
            device.setData(file);
            device.open(QIODevice::ReadOnly);
            const CompoundFile container(device, QStringLiteral("graine.xls"));
            for (const QString& name : {QStringLiteral("Workbook"), QStringLiteral("Book")}) {
                if (seed.stream.isEmpty() && container.contains(name))
                    seed = {{}, container.stream(name), name, file};
            }
        } catch (const AppError&) {
        }
        seeds.append(seed);
    }
#endif
    return seeds;
}

} // namespace

int main(int argc, char* argv[])
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    const auto option = [&](const char* name, int fallback) {
        const qsizetype at = arguments.indexOf(QString::fromLatin1(name));
        return at >= 0 ? arguments.value(at + 1).toInt() : fallback;
    };
    const int runs = option("--runs", 2000);
    Random random(unsigned(option("--seed", 98)));
    const QList<Seed> all = seeds();
    // Every seed is read as it is first.
    for (const Seed& seed : all) {
        const QByteArray bytes = original(seed);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
    for (int run = 0; run < runs; ++run) {
        const QByteArray bytes = mutated(all.at(below(random, int(all.size()))), random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
    printf("%lld graines, %d entrées lues\n", static_cast<long long>(all.size()), runs);
    return 0;
}
#endif
