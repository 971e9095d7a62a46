#pragma once

#include "data/PendingSaveMark.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The save of the work a form's user typed (a new user, a group, a fee, a
// level, a payment for a group...), held by the form for as long as it is
// open. The work keeps one mark from its first try until its outcome is
// known: every save the form's handler runs writes it (SaveCall
// takes it; a save that writes marks of its own derives them from it). When
// a try's reply was lost and the server could not say what it kept, the
// next click asks the server first: a server holding the work tells the user
// it was already recorded, runs what the form shows after a save and stores
// nothing again (not even the form's checks run, which would now find the
// user's own record and call it a duplicate).
class TypedWorkSave {
public:
    // Asks the server whether it holds the work by the marks its try wrote
    // (UnsettledSaves::MarksWritten: the work's own mark, or those a save
    // writing marks of its own wrote in its rows), never by what the form
    // reads again since: what the save stored it under, nothing when it
    // holds nothing. Raises AppError when it cannot be asked.
    using Finder = std::function<std::optional<QString>(const QStringList& marksWritten)>;

    // By default the mark a save writes in marque_enregistrement (SaveMark).
    explicit TypedWorkSave(QWidget* form, Finder finder = {});

    struct Work {
        // The form's handler: its checks, its save, what it shows once saved.
        std::function<void()> save;
        // What the form shows once the work is saved (lists read again, the
        // form closed or cleared), for an earlier try found stored under `key`.
        std::function<void(const QString& key)> shownSaved;
        // What the server holds, in the user's words, from the key it was
        // stored under ("le groupe « AUTRES » est enregistré.").
        std::function<QString(const QString& key)> recorded;
        // After an outcome the server could not tell, and before a try made
        // again when it holds nothing: what the form shows read again from
        // the server (figures, lists). Its failure is not told: the server
        // may still be out of reach.
        std::function<void()> reread;

        // The usual form: `save` runs the form's checks and save and says
        // whether it stored; `shownSaved` is what the form shows once its work
        // is stored, by this try or by one found stored; `recorded` names it
        // as typed at the click.
        static Work Of(const std::function<bool()>& save, const std::function<void()>& shownSaved,
                       const QString& recorded, std::function<void()> reread = {});
    };
    void Run(const Work& work);

    // The mark of the work being typed, for a save that writes marks of its own.
    const QString& Mark() { return m_mark.For(); }
    // Whether the outcome of the last try is unknown.
    bool Unsettled() const;

private:
    // True once the work was found stored and told; false to go on.
    bool foundStored(const Work& work);
    void reread(const Work& work) const;

    QWidget* m_form;
    Finder m_finder;
    PendingSaveMark m_mark;
    std::function<QString(const QString& key)> m_unsettledRecorded;  // of the try whose outcome is unknown
};
