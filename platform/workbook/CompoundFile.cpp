#include "platform/workbook/CompoundFile.h"
#include "platform/workbook/WorkbookDamaged.h"

#include <QSet>
#include <QtEndian>

namespace {

constexpr qint64 HeaderSize = 512;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr int HeaderTableEntries = 109;
constexpr int MiniSectorSize = 64;
constexpr qint64 DirectoryEntrySize = 128;
constexpr quint8 StreamEntry = 2;
constexpr quint8 RootEntry = 5;

} // namespace

CompoundFile::CompoundFile(QIODevice& device, QString path)
    : m_device(device), m_size(device.size()), m_path(std::move(path))
{
    if (m_device.seek(0))
        m_header = m_device.read(HeaderSize);
    if (m_header.size() < HeaderSize)
        damaged(QStringLiteral("en-tête incomplet"));
    m_sectorShift = qFromLittleEndian<quint16>(m_header.constData() + 0x1E);
    if (m_sectorShift != 9 && m_sectorShift != 12)
        damaged(QStringLiteral("taille de secteur %1").arg(m_sectorShift));
    readAllocation();
    readDirectory();
}

void CompoundFile::damaged(const QString& what) const
{
    WorkbookDamaged(m_path, what);
}

quint32 CompoundFile::u32(qint64 at) const
{
    return qFromLittleEndian<quint32>(m_header.constData() + at);
}

// The header fills the file's first sector, whatever its size: 512 bytes,
// or the 4,096 of a container of larger sectors, padded after the header's own.
qint64 CompoundFile::sectorCount() const
{
    const qint64 size = qint64(1) << m_sectorShift;
    return qMax<qint64>(0, (m_size - size + size - 1) >> m_sectorShift);
}

// A last sector cut short reads as far as the file goes.
QByteArray CompoundFile::sector(quint32 number) const
{
    if (qint64(number) >= sectorCount())
        damaged(QStringLiteral("secteur %1 hors du fichier").arg(number));
    QByteArray bytes;
    appendSectors(bytes, number, 1);
    return bytes;
}

void CompoundFile::appendSectors(QByteArray& bytes, quint32 first, qint64 count) const
{
    const qint64 size = qint64(1) << m_sectorShift;
    if (!m_device.seek((qint64(first) + 1) * size))
        damaged(QStringLiteral("secteur %1 illisible").arg(first));
    const qsizetype start = bytes.size();
    bytes.resize(start + count * size);
    const qint64 got = m_device.read(bytes.data() + start, count * size);
    bytes.resize(start + qMax<qint64>(got, 0));
}

QList<quint32> CompoundFile::chain(const QList<quint32>& table, quint32 start, const QString& what) const
{
    QList<quint32> sectors;
    for (quint32 at = start; at != EndOfChain;) {
        // A chain longer than the table has entries runs in a loop.
        if (qint64(at) >= table.size() || sectors.size() >= table.size())
            damaged(QStringLiteral("chaîne de secteurs de %1 rompue").arg(what));
        sectors.append(at);
        at = table.at(at);
    }
    return sectors;
}

QByteArray CompoundFile::chainBytes(quint32 start, qint64 size, const QString& what) const
{
    QByteArray bytes;
    if (start == EndOfChain || size == 0)
        return bytes;
    // A size checked against the file's is taken at once: grown sector by
    // sector, a stream as large as the file was copied as it grew.
    if (size > 0 && size <= m_size)
        bytes.reserve(size + (qint64(1) << m_sectorShift));
    // Sectors that follow each other in the file are read in one go.
    const QList<quint32> numbers = chain(m_fat, start, what);
    for (qsizetype at = 0; at < numbers.size() && (size < 0 || bytes.size() < size);) {
        qsizetype run = 1;
        while (at + run < numbers.size() && numbers.at(at + run) == numbers.at(at) + run
               && (size < 0 || bytes.size() + (run << m_sectorShift) < size))
            ++run;
        if (qint64(numbers.at(at)) + run > sectorCount())
            damaged(QStringLiteral("secteur %1 hors du fichier").arg(qMax(numbers.at(at), quint32(sectorCount()))));
        appendSectors(bytes, numbers.at(at), run);
        at += run;
    }
    if (size >= 0 && bytes.size() < size)
        damaged(QStringLiteral("%1 plus court que déclaré").arg(what));
    // Cut in place: a copy of its start would be a second stream.
    if (size >= 0)
        bytes.truncate(size);
    return bytes;
}

QList<quint32> CompoundFile::readTable(const QByteArray& bytes) const
{
    QList<quint32> table;
    table.reserve(bytes.size() / 4);
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4)
        table.append(qFromLittleEndian<quint32>(bytes.constData() + at));
    return table;
}

// The allocation table's sectors are listed in the header, then in a chain
// of list sectors; each is read once, and only within the file.
void CompoundFile::readAllocation()
{
    const qint64 sectorSize = qint64(1) << m_sectorShift;
    QList<quint32> tableSectors;
    for (int i = 0; i < HeaderTableEntries; ++i) {
        const quint32 number = u32(0x4C + 4 * i);
        if (number != FreeSector && number != EndOfChain)
            tableSectors.append(number);
    }
    QSet<quint32> listsSeen;
    for (quint32 list = u32(0x44); list != EndOfChain && list != FreeSector;) {
        if (listsSeen.contains(list))
            damaged(QStringLiteral("liste des secteurs en boucle"));
        listsSeen.insert(list);
        const QByteArray listBytes = sector(list);
        const qint64 entries = sectorSize / 4 - 1;
        for (qint64 i = 0; i < entries && 4 * i + 4 <= listBytes.size(); ++i) {
            const quint32 number = qFromLittleEndian<quint32>(listBytes.constData() + 4 * i);
            if (number != FreeSector && number != EndOfChain)
                tableSectors.append(number);
        }
        list = listBytes.size() >= sectorSize ? qFromLittleEndian<quint32>(listBytes.constData() + sectorSize - 4)
                                               : EndOfChain;
    }
    if (tableSectors.size() > sectorCount())
        damaged(QStringLiteral("table d'allocation plus grande que le fichier"));
    QByteArray table;
    for (quint32 number : tableSectors)
        table += sector(number);
    m_fat = readTable(table);
}

void CompoundFile::readDirectory()
{
    const QByteArray directory = chainBytes(u32(0x30), -1, QStringLiteral("répertoire"));
    for (qint64 at = 0; at + DirectoryEntrySize <= directory.size(); at += DirectoryEntrySize) {
        const char* raw = directory.constData() + at;
        const int nameBytes = qMin<int>(qFromLittleEndian<quint16>(raw + 0x40), 64);
        Entry entry;
        entry.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw), qMax(0, nameBytes / 2 - 1));
        entry.type = quint8(raw[0x42]);
        entry.start = qFromLittleEndian<quint32>(raw + 0x74);
        // Files of 512-byte sectors keep only the low half of the size.
        entry.size = m_sectorShift == 9 ? qFromLittleEndian<quint32>(raw + 0x78) : qFromLittleEndian<quint64>(raw + 0x78);
        m_entries.append(entry);
    }
    if (m_entries.isEmpty() || m_entries.first().type != RootEntry)
        damaged(QStringLiteral("répertoire sans racine"));
    if (m_entries.first().size > quint64(m_size))
        damaged(QStringLiteral("mini-flux plus grand que le fichier"));
    m_miniStream = chainBytes(m_entries.first().start, qint64(m_entries.first().size), QStringLiteral("mini-flux"));
    m_miniFat = readTable(chainBytes(u32(0x3C), -1, QStringLiteral("table des mini-secteurs")));
}

const CompoundFile::Entry* CompoundFile::find(const QString& name) const
{
    for (const Entry& entry : m_entries) {
        if (entry.type == StreamEntry && entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

bool CompoundFile::contains(const QString& name) const
{
    return find(name) != nullptr;
}

QByteArray CompoundFile::stream(const QString& name) const
{
    const Entry* entry = find(name);
    if (!entry)
        return {};
    // No stream holds more than the file: a size beyond it is a lie.
    if (entry->size > quint64(m_size))
        damaged(QStringLiteral("flux %1 plus grand que le fichier").arg(name));
    const qint64 size = qint64(entry->size);
    if (size >= qint64(u32(0x38)))
        return chainBytes(entry->start, size, name);
    QByteArray bytes;
    for (quint32 number : chain(m_miniFat, entry->start, name)) {
        if ((qint64(number) + 1) * MiniSectorSize > m_miniStream.size())
            damaged(QStringLiteral("mini-secteur %1 hors du mini-flux").arg(number));
        bytes += m_miniStream.mid(qint64(number) * MiniSectorSize, MiniSectorSize);
        if (bytes.size() >= size)
            break;
    }
    if (bytes.size() < size)
        damaged(QStringLiteral("flux %1 plus court que déclaré").arg(name));
    return bytes.left(size);
}
