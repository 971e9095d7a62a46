#pragma once

#include "data/ConnectionSettings.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QPainter;
class QPushButton;
class QStatusBar;
class QTimer;
class TStatusPanel;
struct LoginOutcome;
struct MenuVisibilityContext;

// The main window. Its public fields hold the logged-in user's context, read
// by every form through the global Accueil; it carries the main menu, the
// status bar and the side buttons.
class TAccueil : public QMainWindow {
    Q_OBJECT
public:
    explicit TAccueil(QWidget* parent = nullptr);

    // Login state, in the order the rest of the program knows it.
    QString Annee;               // chosen school year, e.g. 2011/2012
    bool AnneeActive = false;    // the chosen year is the active one
    bool CanEditArchive = false; // the chosen year may be modified
    QString Login;
    QString Pass;                // digest of the password typed at login (never the password)
    QString Name;                // utilisateur.nom
    QString Utilisateur;         // database account (configuration file)
    QString MotDePasse;          // its password
    QString Serveur;
    QString BaseDeDonnees;       // the chosen year's database
    QString Port;
    QString BaseDeDonneesKV;     // the central database named by the configuration file
    QStringList Droits;          // the user's right keys
    bool IsEnseignant = false;

    // Pictures other forms copy or print.
    QLabel* Photo;            // stands for a missing student photo
    QLabel* Image1;           // second stock picture of the student forms
    QLabel* ImageLogo;        // the establishment's logo, set at login
    QLabel* ImageLogoModule;  // the product's logo

    QLabel* Label1;           // establishment's names, scrolling left
    QLabel* Label2;           // mottos, scrolling right
    QStatusBar* StatusBar1;
    QFrame* Shape1;
    QPushButton* BitBtnEleve;
    QPushButton* BitBtnJournal;
    QPushButton* BitBtn6;     // "Déconnexion"
    QPushButton* BitBtn9;     // "Quitter"
    QLabel* ImageSpashScreen;
    QLabel* LabelNomLogiciel;
    QTimer* Timer1;           // label scrolling, 100 ms
    QTimer* Timer2;           // date and time, 1000 ms
    QTimer* Timer3;           // panel widths, once after 200 ms

    // Menu items read by other forms.
    QAction* MenuVersementNouveau;
    QAction* ScolariteEleveNouveauMenuItem;

    // The menu item of a component name (a submenu's item for a menu).
    QAction* MenuItem(const QString& name) const;
    // Connects an item's command; the item (and a side button repeating it)
    // then runs it. Items without a command do nothing.
    void SetMenuCommand(const QString& itemName, std::function<void()> command);
    // Whether a menu item has a command: every item of the menu should.
    bool HasMenuCommand(const QString& itemName) const { return m_commands.contains(itemName); }
    void RunMenuCommand(const QString& itemName);

    // The server of the configuration file, with the database given.
    ConnectionSettings ServerSettings(const QString& database) const;
    // The chosen school year: Annee, AnneeActive and BaseDeDonnees.
    void SetYear(const QString& code, bool active);
    // Hands a successful login over: the user's context, the establishment's
    // identity, the title, the menus and the side buttons.
    void OpenSession(const QString& login, const LoginOutcome& outcome);
    // Shows or hides the menu items that have a rule, and the side buttons with them.
    void ApplyMenuVisibility(const MenuVisibilityContext& context);

    QString remplace(const QString& ch) const;
    void Quit();
    QString AfficheDate() const;
    void PaintStatusBar(QPainter& painter, int panel, const QRect& rect);
    QString StatusPanelText(int panel) const;

    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void FormResize();

    // How Aide > Sommaire opens the help document: the desktop's program for
    // PDF files; false when the workstation has none (or it fails to start).
    std::function<bool(const QUrl&)> OpenDocument;

    void FichierDeconnexionMenuItemClick();
    void FichierQuitterMenuItemClick();
    void AideMenuItemClick();
    void Calculatrice1Click();
    void Configurationdelimpression1Click();
    void OutilsConvertisseurdimagesMenuItemClick();
    void MenuItemAProposClick();
    void AdministrationJournalMenuItemClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenu();
    void buildWindow();
    void buildStatusBar();
    void applyStatusPanelWidths();
    // Caption, picture and hint; ApplyMenuVisibility shows the button with its item.
    void setSideButton(QPushButton* button, const QString& caption, const QString& pictureFile,
                       const QString& hint);

    QHash<QString, QAction*> m_items;
    QHash<QString, std::function<void()>> m_commands;
    QList<TStatusPanel*> m_panels;
};

extern TAccueil* Accueil;
