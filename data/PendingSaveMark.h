#pragma once

#include <QString>

// The mark of a form's work not yet known to be saved: the same for every
// try of that work, so that a try made after a reply was lost is recognised
// when the server holds the first (see RunMarkedSave); a new one once the
// work is saved, or when the form is given other work.
class PendingSaveMark {
public:
    // The mark of this work (what it is, in a few words: a file and a
    // class, a list of matricules; empty for the form's one piece of work).
    const QString& For(const QString& work = {});
    // The work is stored: the next gets a new mark.
    void Saved();

private:
    QString m_work;
    QString m_mark;
};
