#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

// The first-run wizard: opened by the start-up when the central list of school
// years is empty, it installs the first year, the establishment and the first
// administrator.
class TAssistantConfig : public QDialog {
    Q_OBJECT
public:
    explicit TAssistantConfig(QWidget* parent = nullptr);

    // Pages, one shown at a time.
    QStackedWidget* Pages;
    QWidget* Panel1;  // welcome
    QWidget* Panel5;  // school year
    QWidget* Panel4;  // establishment
    QWidget* Panel2;  // administrator
    QWidget* Panel6;  // finished

    QLineEdit* AnneeScolaireEdit;
    QLineEdit* NomEtablissementEdit;
    QLineEdit* DeviseEdit;
    QLineEdit* LocalisationEdit;
    QLineEdit* TelephoneEdit;
    QLineEdit* AdresseEdit;
    QLineEdit* FaxEdit;
    QLineEdit* NomUtilisateurEdit;
    QLineEdit* LoginEdit;
    QLineEdit* MotDePasseSMEdit;
    QLineEdit* ConfirmMotDePasseEdit;
    QPushButton* BitBtn3;  // "&Précédent"
    QPushButton* BitBtn4;  // "&Suivant" / "&Terminer"
    QPushButton* BitBtn5;  // "&Quitter"

    int Etape = 0;
    bool Num = false;  // the establishment and administrator pages are part of the run
    bool OK = false;   // the installation was saved
    bool CONFIGURATION_IS_EMPTY = false;
    bool BD_ANNEE_COURANTE_PAS_DANS_ANNEE_SCOLAIRE = false;

    // Puts the proposed year in its field and shows the welcome page.
    void Prepare(const QString& proposedYear);

    void BitBtn4Click();
    void BitBtn3Click();
    void BitBtn5Click();

private:
    void showPage(int page);
    void nextFromYearPage();
    void nextFromEstablishmentPage();
    void nextFromAdministratorPage();
    void finish();

    QString m_year; // the year checked on the year page
};

extern TAssistantConfig* AssistantConfig;
