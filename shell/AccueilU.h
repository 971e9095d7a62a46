#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

// The main window. Its public fields hold the logged-in user's context, read by
// every form through the global Accueil.
class TAccueil : public QMainWindow {
    Q_OBJECT
public:
    explicit TAccueil(QWidget* parent = nullptr);

    QString Annee;
    QString Login;
    QStringList Droits;
    bool AnneeActive = false;
    bool CanEditArchive = false;
    QString Serveur;
    QString Port;
    QString Utilisateur;
    QString MotDePasse;
};

extern TAccueil* Accueil;
