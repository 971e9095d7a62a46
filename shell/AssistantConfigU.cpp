/*
 * Runs the first-run setup wizard as a stack of five pages above a row of Back, Next and Quit
 * buttons. Etape holds the page shown, and BitBtn4Click sends each Next to that page's check,
 * which moves on only when the input passes and otherwise stays with a message. The year page
 * checks the central and year databases and reads the year's state. From that state Num decides
 * whether the establishment and administrator pages are needed or the wizard jumps to the last
 * page. finish saves through WizardSetup, then gives the year, login, password digest and name to
 * Accueil, sets OK and accepts. Quit asks first, then ends the program.
 */
#include "shell/AssistantConfigU.h"
#include "data/text/NameRules.h"
#include "data/text/NameScripts.h"
#include "data/text/PasswordDigest.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "shell/AccueilU.h"
#include "shell/ProductPictures.h"
#include "shell/ProgramExit.h"
#include "shell/Upassword.h"
#include "shell/WizardSetup.h"
#include "shell/admin/UserAccounts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

TAssistantConfig* AssistantConfig = nullptr;

namespace {

// These values are stack indexes: pages are added in the order Panel1, Panel5, Panel4, Panel2,
// Panel6, so Welcome is 0 and Finished is 4; reordering the page() calls would make showPage show
// the wrong panel.
enum Page { Welcome, YearPage, EstablishmentPage, AdministratorPage, Finished };

// Put before every database error message the wizard shows, both when reading the year's state and
// when saving.
const QString errorPrefix = QStringLiteral("Une erreur est survenue. \r\n");

// The new panel is appended, so its index equals the number of pages added before it.
QWidget* page(QStackedWidget* pages, const char* name)
{
    auto* panel = new QWidget(pages);
    panel->setObjectName(QLatin1String(name));
    pages->addWidget(panel);
    return panel;
}

// Bold, navy and wrapped; the size defaults to 18 pixels, while the welcome title uses 22 and the
// last page 20.
QLabel* heading(const QString& text, QWidget* parent, int pixelSize = 18)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: navy;"));
    return label;
}

} // namespace

TAssistantConfig::TAssistantConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AssistantConfig"));
    setWindowTitle(QStringLiteral("Korvalin Version 1.0 -- Assistant de Configuration"));
    // Only a title bar is requested, with no close, minimise or maximise buttons, so the wizard is
    // left through Quitter or by finishing; it also stays above other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowStaysOnTopHint);
    // The 500 pixels are split between the page stack (top 440) and the button strip (bottom 60),
    // both placed by fixed geometry below.
    setFixedSize(541, 500);
    SetFormBackground(this);

    Pages = new QStackedWidget(this);
    Pages->setGeometry(0, 0, 541, 440);

    Panel1 = page(Pages, "Panel1");
    {
        auto* layout = new QVBoxLayout(Panel1);
        layout->setContentsMargins(40, 40, 40, 20);
        layout->addWidget(
            heading(QStringLiteral("Bienvenue dans l'Assistant de configuration de Korvalin"), Panel1, 22));
        layout->addSpacing(24);
        layout->addWidget(new QLabel(QStringLiteral("Cet Assistant vous aide à :"), Panel1));
        for (const QString& line :
             {QStringLiteral("Etablir une connexion avec la base de donnée"),
              QStringLiteral("- Enregistrer toutes les informations à propos de              votre "
                             "établissement scolaire"),
              QStringLiteral("- Créer le compte administrateur"),
              QStringLiteral("- Initialiser la première session scolaire ")}) {
            auto* label = new QLabel(line, Panel1);
            label->setWordWrap(true);
            label->setIndent(16);
            layout->addWidget(label);
        }
        layout->addStretch();
        auto* logo = new QLabel(Panel1);
        logo->setPixmap(ProductLogoPicture());
        layout->addWidget(logo, 0, Qt::AlignRight);
    }

    Panel5 = page(Pages, "Panel5");
    {
        AnneeScolaireEdit = NamedEdit(Panel5, QStringLiteral("AnneeScolaireEdit"), 9);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Année scolaire :"), AnneeScolaireEdit);
        auto* layout = new QVBoxLayout(Panel5);
        layout->setContentsMargins(40, 40, 40, 20);
        layout->addWidget(heading(QStringLiteral("Année scolaire"), Panel5));
        layout->addSpacing(24);
        layout->addLayout(form);
        layout->addStretch();
    }

    Panel4 = page(Pages, "Panel4");
    {
        NomEtablissementEdit = NamedEdit(Panel4, QStringLiteral("NomEtablissementEdit"), 100);
        DeviseEdit = NamedEdit(Panel4, QStringLiteral("DeviseEdit"), 100);
        LocalisationEdit = NamedEdit(Panel4, QStringLiteral("LocalisationEdit"), 200);
        TelephoneEdit = NamedEdit(Panel4, QStringLiteral("TelephoneEdit"), 50);
        AdresseEdit = NamedEdit(Panel4, QStringLiteral("AdresseEdit"), 50);
        FaxEdit = NamedEdit(Panel4, QStringLiteral("FaxEdit"), 40);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Nom : *"), NomEtablissementEdit);
        form->addRow(QStringLiteral("Devise :"), DeviseEdit);
        form->addRow(QStringLiteral("Localisation :"), LocalisationEdit);
        form->addRow(QStringLiteral("Téléphone :"), TelephoneEdit);
        form->addRow(QStringLiteral("Adresse :"), AdresseEdit);
        form->addRow(QStringLiteral("Fax :"), FaxEdit);
        auto* layout = new QVBoxLayout(Panel4);
        layout->setContentsMargins(40, 40, 40, 20);
        layout->addWidget(heading(QStringLiteral("Informations sur votre établissement scolaire"), Panel4));
        layout->addWidget(new QLabel(
            QStringLiteral("Entrer toutes les informations demandées sur votre établissement scolaire"),
            Panel4));
        layout->addSpacing(16);
        layout->addLayout(form);
        layout->addStretch();
    }

    Panel2 = page(Pages, "Panel2");
    {
        NomUtilisateurEdit = NamedEdit(Panel2, QStringLiteral("NomUtilisateurEdit"), 30);
        NomUtilisateurEdit->setText(QStringLiteral("Administrateur"));
        LoginEdit = NamedEdit(Panel2, QStringLiteral("LoginEdit"), 30);
        LoginEdit->setText(QStringLiteral("admin"));
        MotDePasseSMEdit = NamedEdit(Panel2, QStringLiteral("MotDePasseSMEdit"), 30);
        MotDePasseSMEdit->setEchoMode(QLineEdit::Password);
        ConfirmMotDePasseEdit = NamedEdit(Panel2, QStringLiteral("ConfirmMotDePasseEdit"), 30);
        ConfirmMotDePasseEdit->setEchoMode(QLineEdit::Password);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Nom :"), NomUtilisateurEdit);
        form->addRow(QStringLiteral("Login : *"), LoginEdit);
        form->addRow(QStringLiteral("Mot de passe : *"), MotDePasseSMEdit);
        form->addRow(QStringLiteral("Confirmer mot de passe : *"), ConfirmMotDePasseEdit);
        auto* layout = new QVBoxLayout(Panel2);
        layout->setContentsMargins(40, 40, 40, 20);
        layout->addWidget(heading(QStringLiteral("Administration et sécurite des informations"), Panel2));
        layout->addWidget(new QLabel(QStringLiteral("Créer et activer le compte administrateur"), Panel2));
        layout->addSpacing(16);
        layout->addLayout(form);
        layout->addStretch();
    }

    Panel6 = page(Pages, "Panel6");
    {
        auto* layout = new QVBoxLayout(Panel6);
        layout->setContentsMargins(40, 40, 40, 20);
        layout->addStretch();
        auto* done = heading(QStringLiteral("L'Assistant a terminé la configuration de Korvalin"), Panel6, 20);
        done->setAlignment(Qt::AlignCenter);
        layout->addWidget(done);
        layout->addStretch();
    }

    BitBtn3 = NamedButton(this, QStringLiteral("BitBtn3"), QStringLiteral("&Précédent"));
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    BitBtn4 = NamedButton(this, QStringLiteral("BitBtn4"), QStringLiteral("&Suivant"));
    BitBtn4->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    BitBtn4->setLayoutDirection(Qt::RightToLeft); // glyph on the right
    BitBtn5 = NamedButton(this, QStringLiteral("BitBtn5"), QStringLiteral("&Quitter"));
    auto* buttonArea = new QWidget(this);
    buttonArea->setGeometry(0, 440, 541, 60);
    auto* buttons = new QHBoxLayout(buttonArea);
    buttons->setContentsMargins(20, 10, 20, 14);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    buttons->addSpacing(20);
    buttons->addWidget(BitBtn5);

    connect(BitBtn3, &QPushButton::clicked, this, &TAssistantConfig::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TAssistantConfig::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TAssistantConfig::BitBtn5Click);
    showPage(Welcome);
}

void TAssistantConfig::Prepare(const QString& proposedYear)
{
    AnneeScolaireEdit->setText(proposedYear);
    showPage(Welcome);
    // Until the year page decides otherwise, the establishment and administrator pages count as
    // part of the run.
    Num = true;
}

void TAssistantConfig::showPage(int page)
{
    Pages->setCurrentIndex(page);
    // Etape mirrors the stack's index, and both button handlers switch on it.
    Etape = page;
    BitBtn3->setVisible(page != Welcome);
    BitBtn4->setVisible(true);
    // On the last page Next reads "Terminer", and its click runs finish through BitBtn4Click.
    BitBtn4->setText(page == Finished ? QStringLiteral("&Terminer") : QStringLiteral("&Suivant"));
}

void TAssistantConfig::BitBtn4Click()
{
    // Only the welcome page moves on without a check; every other case may keep the wizard where
    // it is.
    switch (Etape) {
    case Welcome: showPage(YearPage); break;
    case YearPage: nextFromYearPage(); break;
    case EstablishmentPage: nextFromEstablishmentPage(); break;
    case AdministratorPage: nextFromAdministratorPage(); break;
    case Finished: finish(); break;
    }
}

void TAssistantConfig::nextFromYearPage()
{
    // The text is trimmed, so surrounding spaces reach neither the existence checks nor m_year.
    const QString year = AnneeScolaireEdit->text().trimmed();
    const WizardSetup setup(Accueil->ServerSettings(QString()));
    // The central database is checked first, then the year's, and each refusal keeps the wizard on
    // this page.
    if (!setup.CentralDatabaseExists()) {
        MessageDialogs::Information(QStringLiteral("LA BASE DE DONNEE N'EXISTE PAS"), this);
        return;
    }
    if (!setup.YearDatabaseExists(year)) {
        MessageDialogs::Information(
            QStringLiteral("LA BASE DE DONNEE POUR L'ANNEE ") + year + QStringLiteral(" N'EXISTE PAS"),
            this);
        return;
    }
    WizardYearState state;
    // Reading the state may throw; the error is shown with errorPrefix and nothing is recorded.
    try {
        state = setup.ReadYearState(year);
    } catch (const AppError& error) {
        MessageDialogs::Error(errorPrefix + error.message(), this);
        return;
    }
    // Recorded only after every check passes, so finish saves the year that was checked, not
    // whatever the field holds later.
    m_year = year;
    CONFIGURATION_IS_EMPTY = state.configurationIsEmpty;
    BD_ANNEE_COURANTE_PAS_DANS_ANNEE_SCOLAIRE = !state.yearInCentral;
    // When the year is already in the central list and its configuration is not empty, Num is
    // false, the wizard jumps to the last page, and finish sends no establishment or
    // administrator.
    Num = !state.yearInCentral || state.configurationIsEmpty;
    showPage(Num ? EstablishmentPage : Finished);
}

void TAssistantConfig::nextFromEstablishmentPage()
{
    // Only the name is required; the other establishment fields may be empty.
    if (NomEtablissementEdit->text().isEmpty()) {
        MessageDialogs::Error(QStringLiteral("Veuillez entrer le nom de l'établissement scolaire."), this);
        return;
    }
    // The establishment's texts as every name: they head every document.
    for (const QLineEdit* edit : {NomEtablissementEdit, DeviseEdit, LocalisationEdit, TelephoneEdit, AdresseEdit,
                                  FaxEdit}) {
        // Fields are checked in the listed order, and the first refusal stops the check.
        if (const QString refusal = NameRefusal(edit->text()); !refusal.isEmpty()) {
            MessageDialogs::Error(refusal, this);
            return;
        }
    }
    showPage(AdministratorPage);
}

void TAssistantConfig::nextFromAdministratorPage()
{
    // The first account is listed as every other: the same rule of what
    // shows, of what a login holds and of a person's name.
    if (ShowsFalsely(LoginEdit->text())) {
        MessageDialogs::Error(UserAccounts::InvisibleLoginMessage, this);
        return;
    }
    if (const QString refusal = NameScripts::CodeRefusal(LoginEdit->text()); !refusal.isEmpty()) {
        MessageDialogs::Error(refusal, this);
        return;
    }
    // size counts UTF-16 units, so "adm" (3) is refused and "admin" (5) passes.
    if (LoginEdit->text().size() < 4) {
        MessageDialogs::Error(QStringLiteral("Veuillez entrer un login d'au moins quatre caractères."),
                              this);
        return;
    }
    if (ShowsFalsely(NomUtilisateurEdit->text())) {
        MessageDialogs::Error(UserAccounts::InvisibleNameMessage, this);
        return;
    }
    if (const QString refusal = PersonNameRefusal(NomUtilisateurEdit->text()); !refusal.isEmpty()) {
        MessageDialogs::Error(refusal, this);
        return;
    }
    if (MotDePasseSMEdit->text().isEmpty()) {
        MessageDialogs::Error(QStringLiteral("Veuillez entrer le mot de passe de l'administrateur."),
                              this);
        return;
    }
    // Storability is checked before the confirmation, so an unstorable password is refused even
    // when both fields match.
    if (!IsStorablePassword(MotDePasseSMEdit->text())) {
        MessageDialogs::Error(UnstorablePasswordMessage(), this);
        return;
    }
    // The comparison is exact, with no trimming.
    if (MotDePasseSMEdit->text() != ConfirmMotDePasseEdit->text()) {
        MessageDialogs::Error(QStringLiteral("La confirmation du mot de passe est incorrecte."), this);
        return;
    }
    showPage(Finished);
}

void TAssistantConfig::finish()
{
    std::optional<WizardEstablishment> establishment;
    std::optional<WizardAdministrator> administrator;
    // When Num is false both optionals stay empty, and Save is given only the year.
    if (Num) {
        establishment = WizardEstablishment{NomEtablissementEdit->text(), DeviseEdit->text(),
                                            LocalisationEdit->text(), TelephoneEdit->text(),
                                            AdresseEdit->text(), FaxEdit->text()};
        administrator = WizardAdministrator{NomUtilisateurEdit->text(), LoginEdit->text(),
                                            MotDePasseSMEdit->text()};
    }
    // The settings are read again here, not kept from the year page.
    const WizardSetup setup(Accueil->ServerSettings(QString()));
    // Silent, as every refusal of the wizard's pages is.
    if (!SaveFromForm([&] { setup.Save(m_year, establishment, administrator); },
                      {.errorPrefix = errorPrefix, .parent = this, .failureSound = false}))
        return;
    // Reached only when the save succeeded; a failure leaves the wizard on its last page.
    MessageDialogs::Information(QStringLiteral("PARAMETRES ENREGISTRES AVEC SUCCES"), this);
    Accueil->SetYear(m_year, true);
    Accueil->Login = LoginEdit->text();
    // The digest is computed before the password fields are cleared below.
    Accueil->Pass = UserPasswordDigest(MotDePasseSMEdit->text());
    Accueil->Name = NomUtilisateurEdit->text();
    // Clearing leaves no clear-text password in the widgets once the main window holds the digest.
    MotDePasseSMEdit->clear();
    ConfirmMotDePasseEdit->clear();
    // OK is set before accept, so anyone reading it after the dialog closes sees that the save was
    // made.
    OK = true;
    accept();
}

void TAssistantConfig::BitBtn3Click()
{
    switch (Etape) {
    case YearPage: showPage(Welcome); break;
    case EstablishmentPage: showPage(YearPage); break;
    case AdministratorPage: showPage(EstablishmentPage); break;
    // Back mirrors Next: when Num is false the middle pages were skipped, so it returns straight
    // to the year page.
    case Finished: showPage(Num ? AdministratorPage : YearPage); break;
    default: break;
    }
}

void TAssistantConfig::BitBtn5Click()
{
    // Declining the question leaves the wizard as it was.
    if (!MessageDialogs::Confirm(
            QStringLiteral("Voulez-vous quitter le logiciel et le paramètrer plus tard?"), this))
        return;
    // When Password is set, its Quit flag is raised before the dialog is rejected and EndProgram
    // is called.
    if (Password)
        Password->Quit = true;
    reject();
    EndProgram();
}

#include "moc_AssistantConfigU.cpp"
