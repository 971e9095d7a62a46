// Turns the French guide (HTML) into the PDF that Aide > Sommaire opens.
//
//   orvane-manual GUIDE.html OUTPUT.pdf

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

// Converts an HTML guide into an A4 portrait PDF with 20 mm margins, laid out by QTextDocument. It
// exits with 2 on a wrong argument count, 1 if the guide cannot be read or no output file exists
// afterwards, and 0 otherwise.
int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // Index 0 is the program name, so three entries mean exactly two user arguments.
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: orvane-manual GUIDE.html OUTPUT.pdf\n");
        return 2;
    }
    QFile guide(arguments.at(1));
    if (!guide.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    QTextDocument document;
    // The bytes are always decoded as UTF-8.
    document.setHtml(QString::fromUtf8(guide.readAll()));

    QPdfWriter pdf(arguments.at(2));
    pdf.setTitle(QStringLiteral("ORVANE Calvorine — Guide de démarrage"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    document.print(&pdf);
    // The output file's existence is the only success check after printing.
    return QFile::exists(arguments.at(2)) ? 0 : 1;
}
