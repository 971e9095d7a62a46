#pragma once

#include "platform/report/ReportDocument.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;

// Draws prepared pages: on any painter, into an image, into a PDF file, on a
// printer. The painter's device gives the scale (its dots per inch), so fonts
// sized in points come out right everywhere.
class ReportRenderer {
public:
    // Told after each page put out (pages done, total); returning false stops
    // the output there: ReportCancelled is raised, a file is not put in place
    // and a print job is aborted.
    using Progress = std::function<bool(int done, int total)>;

    static void PaintPage(QPainter& painter, const ReportPage& page);
    // The page on a white image at a resolution in dots per inch.
    static QImage RenderPage(const ReportPage& page, int dotsPerInch);
    // Raises AppError when the file cannot be written.
    static void WritePdf(const ReportDocument& document, const QString& path, const Progress& progress = {});
    // Every page on a printer already chosen; its page layout follows the pages.
    static void PrintDocument(const ReportDocument& document, QPrinter& printer, const Progress& progress = {});

    // Paper and orientation of a page, without margins.
    static QPageLayout PageLayoutOf(const ReportPage& page);
};
