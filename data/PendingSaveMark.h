#pragma once

#include <QString>

// The mark of a form's work not yet known to be saved: the same for every
// try of that work, so that a try made after a reply was lost is recognised
// when the server holds the first (see SaveCall); a new one once the
// work is saved, or when the form is given other work.
class PendingSaveMark {
public:
    // The mark of this work (what it is, in a few words: a file and a
    // class, a list of matricules; empty for the form's one piece of work).
    const QString& For(const QString& work = {});
    // The work is stored: the next gets a new mark.
    void Saved();
    // The mark drawn and not yet saved (empty when none).
    const QString& Drawn() const { return m_mark; }

    // While one lives, every save (SaveCall) writes the mark of its
    // PendingSaveMark rather than one drawn for that one try, and a commit
    // told saves it: the form's typed work keeps its mark until its outcome
    // is known, whatever plain class runs the save.
    class InUse {
    public:
        explicit InUse(PendingSaveMark& pending);
        ~InUse();
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;

    private:
        PendingSaveMark* m_previous;
    };
    // The one in use now; none outside a form's save.
    static PendingSaveMark* Current();

private:
    QString m_work;
    QString m_mark;
};
