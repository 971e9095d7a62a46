#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// What a workbook reader tells the user, bounded whatever the file holds: the
// file named by its name (not its folder), every name or value taken from the
// file (a sheet's name, a part's, a shared text's index) cut to a few dozen
// characters, and the whole under a thousand characters. A sheet named with a
// million letters still makes a message that fits a box.
//
//   WorkbookMessage(path, "Le classeur %1 est refusé : la feuille « %2 » ...").value(sheet).raise();
//
// %1 is the file; %2, %3... take the values in the order given, all at once,
// so a value holding "%3" is shown as it is.
class WorkbookMessage {
public:
    // The most characters of a value a message shows, and of a whole message.
    static constexpr qsizetype ShownCharacters = 48;
    static constexpr qsizetype MaximumLength = 999;

    WorkbookMessage(const QString& path, QString text);

    // A name or value taken from the file: cut past ShownCharacters.
    WorkbookMessage& value(QStringView value);
    WorkbookMessage& number(qint64 number);
    // Words of our own (a reason, the Qt parser's), bounded with the message.
    WorkbookMessage& words(const QString& words);

    QString text() const;
    [[noreturn]] void raise() const;

    // A value as messages show it: its start and end, "…" between, when
    // longer than ShownCharacters.
    static QString Shown(QStringView value);
    // The file's name without its folder, cut as a value.
    static QString FileName(const QString& path);
    // A message cut to MaximumLength: the one bound every reader message passes.
    static QString Bounded(const QString& message);

private:
    QString m_text;
    QStringList m_values; // %1 first
};
