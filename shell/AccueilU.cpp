#include "shell/AccueilU.h"

#include <QLabel>

TAccueil* Accueil = nullptr;

TAccueil::TAccueil(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Accueil"));
    auto* placeholder = new QLabel(QStringLiteral("ORVANE Calvorine"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
    resize(1024, 700);
}
