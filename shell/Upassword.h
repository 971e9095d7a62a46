#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

// The login form: it runs the program's start-up, lists the school years and
// logs a user in. Shown again when the user logs out of the main window.
class TPassword : public QDialog {
    Q_OBJECT
public:
    explicit TPassword(QWidget* parent = nullptr);

    QComboBox* ComboBoxAnnees;
    QComboBox* ComboBoxUtilisateurs; // the login is typed here
    QLineEdit* Edit2;                // the password
    QPushButton* BitBtn1;            // "&Valider"
    QPushButton* BitBtn2;            // "&Annuler"
    QPushButton* BitBtn3;            // "&Quitter"
    QTimer* Timer1;                  // the one-shot start-up

    bool PeutFermer = false;   // the form may be closed
    bool Deconnexion = false;  // the user has logged out and not logged in again
    bool Quit = false;         // the first-run wizard was quit
    int NbTentativesConnexion = 0;

    // The configuration file read at start-up.
    QString ConfigPath;
    // Runs the first-run wizard modally; true when it saved. Tests replace it.
    std::function<bool()> RunFirstRunWizard;

    void Timer1Timer();
    void InitData();
    void ComboBoxAnneesChange();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool runWizard();
    void selectYear(const QString& code);
    // Lists the years as the central database holds them now (a year opened
    // by tools/new-year.sh since the last showing included); the year shown
    // stays selected, with its state as it stands.
    void refreshYears();

    QString m_shownYear; // the year whose database the year connection names
};

extern TPassword* Password;
