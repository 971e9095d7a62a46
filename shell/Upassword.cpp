/*
 * The login dialog, which also drives the program's start-up. The constructor builds a frameless
 * fixed-size form and starts a 10 ms one-shot timer whose handler reads the configuration file.
 * That handler connects to the central database, requires one active year or runs the first-run
 * wizard when no year exists, connects to the year and then shows the form. Changing the year
 * combo reconnects to that year's database and only then updates Accueil and m_shownYear, so the
 * login always runs against the year shown. Valider passes the typed login to LoginService and
 * acts on each field of the outcome. The form closes only while PeutFermer is set, and Escape does
 * nothing.
 */
#include "shell/Upassword.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolYear.h"
#include "data/ServerRequirement.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/SoundPlayer.h"
#include "shell/AccueilU.h"
#include "shell/AssistantConfigU.h"
#include "shell/ConfigFile.h"
#include "shell/LoginService.h"
#include "shell/ProgramExit.h"
#include "shell/StartUp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

TPassword* Password = nullptr;

namespace {

const QString connectionFailure =
    QStringLiteral("Impossible de se connecter au serveur de base de données.\r\n");

// A connection of the start-up refused: by the program when the server is not
// one it runs on (its message names the versions), by no server at all when
// none answers at the configured address (the message names it), else by the
// server with the configured settings.
QString wrongSettings(const AppError& error)
{
    if (dynamic_cast<const UnsupportedServer*>(&error))
        return error.message();
    // serverCode is optional and is checked before it is dereferenced.
    if (error.serverCode() && ServerErrorText::IsUnreachable(*error.serverCode()))
        return error.message();
    return connectionFailure + QStringLiteral("Paramètres de connexion incorrectes.\r\n\r\n")
           + error.message();
}

} // namespace

TPassword::TPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Password"));
    // Without a window frame, the one-pixel border comes from the style sheet set below.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(350, 240);
    QFont formFont(QStringLiteral("TeX Gyre Pagella"));
    formFont.setPixelSize(16);
    setFont(formFont);
    SetFormBackground(this);
    setStyleSheet(QStringLiteral("TPassword { border: 1px solid #5a7fa8; }"));

    auto* heading = new QLabel(QStringLiteral("Entrer votre identifiant..."), this);
    QFont headingFont = formFont;
    headingFont.setBold(true);
    headingFont.setItalic(true);
    heading->setFont(headingFont);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));

    ComboBoxAnnees = new QComboBox(this);
    ComboBoxAnnees->setObjectName(QStringLiteral("ComboBoxAnnees"));
    ComboBoxUtilisateurs = new QComboBox(this);
    ComboBoxUtilisateurs->setObjectName(QStringLiteral("ComboBoxUtilisateurs"));
    ComboBoxUtilisateurs->setEditable(true);
    // The login is typed into the editable combo and read through currentText, and NoInsert keeps
    // typed logins out of its list.
    ComboBoxUtilisateurs->setInsertPolicy(QComboBox::NoInsert);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setMaxLength(30);

    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Valider"));
    BitBtn1->setDefault(true);
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Annuler"));
    BitBtn3 = NamedButton(this, QStringLiteral("BitBtn3"), QStringLiteral("&Quitter"));

    auto* top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(icon);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Année :"), ComboBoxAnnees);
    fields->addRow(QStringLiteral("Login :"), ComboBoxUtilisateurs);
    fields->addRow(QStringLiteral("Mot de passe :"), Edit2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    // Code that fills or resets the combo blocks its signals with QSignalBlocker, so only a user's
    // choice reaches ComboBoxAnneesChange and its reconnection.
    connect(ComboBoxAnnees, &QComboBox::currentIndexChanged, this, &TPassword::ComboBoxAnneesChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TPassword::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TPassword::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TPassword::BitBtn3Click);

    // The default runs the real wizard, and Timer1Timer calls only this member, never runWizard
    // directly.
    RunFirstRunWizard = [this] { return runWizard(); };

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // The 10 ms one-shot timer lets the constructor return before any file or database work, so
    // start-up runs from the event loop.
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TPassword::Timer1Timer);
    Timer1->start();
}

void TPassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each showing blocks closing again and restarts the attempt count, so after a logout the next
    // user gets a fresh count.
    PeutFermer = false;
    NbTentativesConnexion = 0;
    // After a logout: start-up has just listed them at the first showing.
    if (Deconnexion)
        refreshYears();
    CenterForm(this);
}

void TPassword::refreshYears()
{
    try {
        const QList<SchoolYearRow> years = StartUp::ListYears();
        // The combo keeps only the year codes, so the connection is closed once they are read.
        KVDataModule->CloseKorvalinConnection();
        const QSignalBlocker blocker(ComboBoxAnnees);
        ComboBoxAnnees->clear();
        for (const SchoolYearRow& year : years) {
            ComboBoxAnnees->addItem(year.code);
            // Opening the next year makes this one a former year.
            if (year.code == m_shownYear)
                Accueil->SetYear(year.code, year.active);
        }
        // If m_shownYear is no longer listed, findText gives -1 and the combo shows no selection.
        ComboBoxAnnees->setCurrentIndex(ComboBoxAnnees->findText(m_shownYear));
    } catch (const AppError& error) {
        MessageDialogs::Error(QStringLiteral("Une erreur est survenue : \r\n") + error.message(), this);
    }
}

void TPassword::closeEvent(QCloseEvent* event)
{
    // PeutFermer becomes true only after a successful login or when the configuration file is
    // missing.
    if (PeutFermer)
        event->accept();
    else
        event->ignore();
}

void TPassword::reject()
{
    // Escape neither closes nor hides the login form.
}

bool TPassword::runWizard()
{
    auto* wizard = new TAssistantConfig(this);
    // The global AssistantConfig points at the wizard only while it runs and is cleared before the
    // delete, so no caller sees a deleted wizard.
    AssistantConfig = wizard;
    QString year;
    // SchoolYearFromServerDate fills year through its reference argument, and the wizard is
    // prepared with that code.
    SchoolYearFromServerDate(year);
    wizard->Prepare(year);
    wizard->exec();
    const bool saved = wizard->OK;
    AssistantConfig = nullptr;
    delete wizard;
    return saved;
}

void TPassword::Timer1Timer()
{
    Quit = false;
    Timer1->stop();

    // With no configuration file, PeutFermer is set first so that close() is accepted, then the
    // program ends.
    if (!QFileInfo::exists(ConfigPath)) {
        MessageDialogs::Warning(QStringLiteral("Vous devez untilier ORVANE Tolvex pour installer le "
                                               "serveur de base de données avant de poursuivre."),
                                this);
        PeutFermer = true;
        close();
        EndProgram();
        return;
    }
    const ConfigFileValues config = ReadConfigFile(ConfigPath);
    Accueil->BaseDeDonneesKV = config.name;
    Accueil->Serveur = config.server;
    Accueil->Port = config.port;
    Accueil->Utilisateur = config.user;
    Accueil->MotDePasse = config.password;

    try {
        // The inner try gives a failed central connection its own message and ends the program,
        // while the outer one catches errors from counting and reading the years.
        try {
            StartUp::ConnectCentral(Accueil->ServerSettings(Accueil->BaseDeDonneesKV));
        } catch (const AppError& error) {
            MessageDialogs::Error(wrongSettings(error), this);
            EndProgram();
            return;
        }
        // No year at all means a first run: the wizard must save or the program ends. Otherwise
        // exactly one active year is required, and zero or two active years end the program.
        if (StartUp::CountYears() <= 0) {
            if (!RunFirstRunWizard()) {
                EndProgram();
                return;
            }
        } else {
            if (StartUp::CountActiveYears() != 1) {
                MessageDialogs::Error(
                    QStringLiteral("Il y'a des incohérences au niveau de la base de données. Pour "
                                   "assurer un bon fonctionnement de votre application, vous devez "
                                   "contacter votre fournisseur"),
                    this);
                EndProgram();
                return;
            }
            Accueil->SetYear(StartUp::ActiveYear(), true);
        }
        KVDataModule->CloseAllDataSet();
    } catch (const AppError& error) {
        MessageDialogs::Error(QStringLiteral("Une erreur est survenue : \r\n") + error.message(), this);
        return;
    }

    try {
        // The year connection opens on the year now held in Accueil->Annee, and m_shownYear
        // records it right after.
        StartUp::ConnectYear(Accueil->ServerSettings(QString()), Accueil->Annee);
    } catch (const AppError& error) {
        MessageDialogs::Error(wrongSettings(error), this);
        EndProgram();
        return;
    }
    m_shownYear = Accueil->Annee;
    if (Quit) {
        EndProgram();
        return;
    }
    InitData();
    // The main window is hidden while the login form is shown.
    Accueil->hide();
    show();
}

void TPassword::InitData()
{
    const QList<SchoolYearRow> years = StartUp::ListYears();
    QString active;
    {
        const QSignalBlocker blocker(ComboBoxAnnees);
        ComboBoxAnnees->clear();
        for (const SchoolYearRow& year : years) {
            ComboBoxAnnees->addItem(year.code);
            if (year.active)
                active = year.code;
        }
        // The active year is selected, or the first row when no year is active; signals are
        // blocked, so the year connection already opened stays as it is.
        const int index = ComboBoxAnnees->findText(active);
        ComboBoxAnnees->setCurrentIndex(index >= 0 ? index : 0);
    }
    if (ComboBoxUtilisateurs->count() > 0)
        ComboBoxUtilisateurs->setCurrentIndex(0);
    KVDataModule->CloseKorvalinConnection();
}

void TPassword::selectYear(const QString& code)
{
    const QSignalBlocker blocker(ComboBoxAnnees);
    // Puts the combo back without firing ComboBoxAnneesChange, which would otherwise run again on
    // its own revert.
    ComboBoxAnnees->setCurrentIndex(ComboBoxAnnees->findText(code));
}

void TPassword::ComboBoxAnneesChange()
{
    // The year fields and the combo change only once the year connection names
    // the chosen year's database: a login never runs against another year.
    const QString code = ComboBoxAnnees->currentText();
    try {
        const std::optional<SchoolYearRow> year = StartUp::FindYear(code);
        // A code the central database no longer lists puts the combo back on m_shownYear.
        if (!year) {
            KVDataModule->CloseAllDataSet();
            selectYear(m_shownYear);
            return;
        }
        const ConnectionSettings server = Accueil->ServerSettings(QString());
        // The code's format and a test connection to its database are checked before the working
        // year connection is switched.
        if (!IsSchoolYearCode(code)
            || !TestConnection(YearDatabaseName(code), server.user, server.password, server.server,
                               server.port)) {
            MessageDialogs::Error(connectionFailure
                                      + QStringLiteral("L'année scolaire sélectionnée n'est pas valide."),
                                  this);
            selectYear(m_shownYear);
            return;
        }
        try {
            StartUp::ConnectYear(server, code);
        } catch (const AppError&) {
            // If switching fails, the year connection goes back to m_shownYear, so it still names
            // the year shown. For example, a year whose database refuses the connection leaves
            // Accueil's year and m_shownYear unchanged and the combo back on it.
            StartUp::ConnectYear(server, m_shownYear);
            MessageDialogs::Error(connectionFailure
                                      + QStringLiteral("Veuillez vérifier les paramètres de connexion."),
                                  this);
            selectYear(m_shownYear);
            return;
        }
        // Only after a successful switch do Accueil's year, m_shownYear and the combo agree on the
        // new year.
        Accueil->SetYear(year->code, year->active);
        m_shownYear = year->code;
        KVDataModule->CloseAllDataSet();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
        selectYear(m_shownYear);
    }
}

void TPassword::BitBtn1Click()
{
    LoginRequest request;
    request.login = ComboBoxUtilisateurs->currentText();
    request.password = Edit2->text();
    // The year comes from Accueil, which ComboBoxAnneesChange keeps equal to the year shown.
    request.annee = Accueil->Annee;
    request.anneeActive = Accueil->AnneeActive;
    LoginOutcome outcome;
    try {
        // The count is raised before the attempt, so an attempt that throws still counts.
        request.attempt = ++NbTentativesConnexion;
        outcome = LoginService::Attempt(request);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
        return;
    }
    // Outcome fields are applied in order: sound, password reset, message, program end, and only
    // then the success check. A refused login with a message shows it and returns.
    if (outcome.failureSound)
        PlayFailureSound();
    if (outcome.clearPassword) {
        Edit2->clear();
        Edit2->setFocus();
    }
    if (!outcome.message.isEmpty())
        MessageDialogs::Error(outcome.message, this);
    if (outcome.endsProgram) {
        EndProgram();
        return;
    }
    if (outcome.result != LoginResult::Success)
        return;

    Deconnexion = false;
    try {
        // If opening the session throws, PeutFermer stays false and the form stays up for another
        // try.
        Accueil->OpenSession(outcome.login, outcome);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
        return;
    }
    SoundPlayer::PlayAsync(QStringLiteral("son/ouverture.wav"));
    // Closing is allowed once the session is open, then the form hides and the main window takes
    // the screen.
    PeutFermer = true;
    hide();
    // Filling the screen does not depend on a window manager being there to maximise.
    if (const QScreen* screen = Accueil->screen())
        Accueil->setGeometry(screen->availableGeometry());
    Accueil->showMaximized();
}

void TPassword::BitBtn2Click()
{
    Edit2->clear();
    ComboBoxUtilisateurs->setFocus();
    // Annuler clears only the password and puts the combo back on its first login, if there is
    // one.
    if (ComboBoxUtilisateurs->count() > 0)
        ComboBoxUtilisateurs->setCurrentIndex(0);
}

void TPassword::BitBtn3Click()
{
    if (MessageDialogs::Confirm(QStringLiteral("Êtes-vous sûr de vouloir fermer le logiciel?"), this))
        EndProgram();
}

#include "moc_Upassword.cpp"
