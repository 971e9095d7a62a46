#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class WorkProgress;

// The progress of a long document being prepared, then written or printed:
// shown once the document reaches LongDocumentPages pages, with "Annuler",
// which stops the work by raising ReportCancelled (a file being written is
// then never put in place). A short document shows nothing.
class ReportOutputProgress {
public:
    static constexpr int LongDocumentPages = 20;

    explicit ReportOutputProgress(QWidget* parent = nullptr);
    ~ReportOutputProgress();
    ReportOutputProgress(const ReportOutputProgress&) = delete;
    ReportOutputProgress& operator=(const ReportOutputProgress&) = delete;

    // One more page prepared (count so far); the total is not known yet.
    void pagePrepared(int count);
    // The step of ReportRenderer while it puts out a document of `pages`
    // pages: false once the user has cancelled.
    std::function<bool(int done, int total)> output(const QString& label, int pages);

private:
    void show(const QString& label, int total);
    // Steps come at most every few tenths of a second: each lets the window
    // answer, which costs more than a page.
    bool step(int done, int total);

    QWidget* m_parent;
    QString m_label;
    std::unique_ptr<WorkProgress> m_progress;
    QElapsedTimer m_sinceStep;
};
