#include "data/KVDataModuleU.h"
#include "shell/AccueilU.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ORVANE Calvorine 2019"));

    TAccueil accueil;
    Accueil = &accueil;
    accueil.setWindowTitle(QApplication::applicationName());

    TKVDataModule dataModule;
    KVDataModule = &dataModule;

    accueil.show();
    return app.exec();
}
