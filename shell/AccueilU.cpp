/*
 * Builds and runs the main window. The constructor lays out the client area, builds the menu from
 * MainMenuTree and creates four owner-drawn status panels. It then starts three timers and
 * registers the commands. Menu actions are kept by component name in m_items and commands in
 * m_commands; every menu action and two side buttons go through RunMenuCommand, so a name without
 * a command does nothing. OpenSession, run after a login, fills the user context, shows the
 * establishment's identity and applies menu visibility. Resizing and the timers keep the layout,
 * scrolling and clock current.
 */
#include "shell/AccueilU.h"
#include "data/JournalConstants.h"
#include "data/JournalWriter.h"
#include "forms/ApplicationTitle.h"
#include "platform/ui/FormBackground.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "shell/AccueilLayout.h"
#include "shell/AccueilMenuCommands.h"
#include "shell/admin/JournalU.h"
#include "shell/AmountText.h"
#include "shell/AProposU.h"
#include "shell/tools/CalculatorCommand.h"
#include "shell/tools/ConvertisseurImagesU.h"
#include "shell/EstablishmentIdentity.h"
#include "shell/FrenchDate.h"
#include "shell/LoginService.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuVisibility.h"
#include "shell/PrinterChoice.h"
#include "shell/ProductPictures.h"
#include "shell/ProgramExit.h"
#include "shell/StatusPanel.h"
#include "shell/Upassword.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QUrl>

// Starts null; forms reach the session context through it once it is assigned.
TAccueil* Accueil = nullptr;

namespace {

// Icon file for each status panel index 0–3, looked up under images/; PaintStatusBar draws no icon
// when the file is missing.
const QStringList panelIcons = {QStringLiteral("etab.bmp"), QStringLiteral("utilisateur.bmp"),
                                QStringLiteral("date.bmp"), QStringLiteral("heure.bmp")};

// Pixel size rather than point size, so the text keeps its size in pixels whatever the screen's
// resolution.
QFont fontOf(const QString& family, int pixelSize, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Created hidden at a fixed size with centred content; it holds a picture without showing it in
// this window.
QLabel* hiddenPicture(QWidget* parent, const char* name, const QSize& size)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setFixedSize(size);
    picture->setAlignment(Qt::AlignCenter);
    picture->hide();
    return picture;
}

} // namespace

// OpenDocument defaults to QDesktopServices::openUrl and can be replaced to change how the manual
// is opened.
TAccueil::TAccueil(QWidget* parent) : QMainWindow(parent), OpenDocument(&QDesktopServices::openUrl)
{
    setObjectName(QStringLiteral("Accueil"));
    setWindowTitle(ApplicationTitle());
    setFont(fontOf(QStringLiteral("TeX Gyre Pagella"), 15, true));
    resize(1076, 735);
    // buildMenu fills m_items, which MenuItem and ApplyMenuVisibility read later. buildStatusBar
    // ends with applyStatusPanelWidths, which reads width(), so it runs after resize.
    buildWindow();
    buildMenu();
    buildStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TAccueil::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &TAccueil::Timer2Timer);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(200);
    // Fires once, 200 ms after start, to set the panel widths again once the window has reached
    // its shown width.
    Timer3->setSingleShot(true);
    connect(Timer3, &QTimer::timeout, this, &TAccueil::Timer3Timer);
    Timer1->start();
    Timer2->start();
    Timer3->start();

    // Last, once buildWindow and buildMenu have created everything the commands may touch.
    RegisterMainMenuCommands(*this);
}

void TAccueil::buildWindow()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("ClientArea"));
    SetFormBackground(area);
    setCentralWidget(area);

    Photo = hiddenPicture(area, "Photo", {160, 160});
    Photo->setPixmap(MissingPhotoPicture());
    Image1 = hiddenPicture(area, "Image1", {105, 105});
    // Image1 scales the missing-photo picture into 105×105, while Photo shows it unscaled, centred
    // in 160×160.
    Image1->setScaledContents(true);
    Image1->setPixmap(MissingPhotoPicture());
    ImageLogo = hiddenPicture(area, "ImageLogo", {160, 160});
    ImageLogoModule = hiddenPicture(area, "ImageLogoModule", {292, 117});
    ImageLogoModule->setPixmap(ProductLogoPicture());

    ImageSpashScreen = new QLabel(area);
    ImageSpashScreen->setObjectName(QStringLiteral("ImageSpashScreen"));
    ImageSpashScreen->setPixmap(SplashPicture());
    // Placed by FormResize, which centres it right of the side shape.
    ImageSpashScreen->resize(598, 348);

    LabelNomLogiciel = new QLabel(area);
    LabelNomLogiciel->setObjectName(QStringLiteral("LabelNomLogiciel"));
    LabelNomLogiciel->setFont(fontOf(QStringLiteral("Liberation Serif"), 64));
    LabelNomLogiciel->setStyleSheet(QStringLiteral("color: navy;"));
    LabelNomLogiciel->setAlignment(Qt::AlignCenter);
    LabelNomLogiciel->setText(QStringLiteral("ORVANE CALVORINE"));

    Label1 = new QLabel(area);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(fontOf(QStringLiteral("Liberation Serif"), 64));
    Label1->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
    // Starts at the window's right edge (1076 after resize) and scrolls left; its y stays 8.
    Label1->move(width(), 8);
    Label2 = new QLabel(area);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(fontOf(QStringLiteral("Liberation Serif"), 48));
    Label2->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
    // Starts just right of the side shape and scrolls right; FormResize sets its y near the
    // bottom.
    Label2->move(SideShapeWidth, 0);

    // The side shape stays above the scrolling lines, which pass behind it.
    Shape1 = new QFrame(area);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    QPalette shape = Shape1->palette();
    shape.setColor(QPalette::Window, QColor(208, 231, 253));
    Shape1->setPalette(shape);
    // Window height for now; FormResize then sets it to the client area's height.
    Shape1->setGeometry(0, 0, SideShapeWidth, height());

    // Children of Shape1, so their geometry is relative to it and they stay above the scrolling
    // labels with it.
    const auto sideButton = [this](const char* name, int top, int height) {
        auto* button = new QPushButton(Shape1);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(10, top, 110, height);
        return button;
    };
    // BitBtnEleve and BitBtnJournal are hidden until ApplyMenuVisibility shows them along with
    // their menu items; BitBtn6 and BitBtn9 are not hidden here.
    BitBtnEleve = sideButton("BitBtnEleve", 20, 80);
    BitBtnJournal = sideButton("BitBtnJournal", 132, 80);
    BitBtn6 = sideButton("BitBtn6", 554, 40);
    BitBtn6->setText(QStringLiteral("Déconnexion"));
    BitBtn9 = sideButton("BitBtn9", 616, 40);
    BitBtn9->setText(QStringLiteral("Quitter"));
    BitBtnEleve->hide();
    BitBtnJournal->hide();
    BitBtnEleve->setIconSize({32, 32});
    BitBtnJournal->setIconSize({32, 32});
    // These two run the command registered for the menu item's name, whichever subsystem supplied
    // it. The other two call their handlers directly.
    connect(BitBtnEleve, &QPushButton::clicked, this,
            [this] { RunMenuCommand(QStringLiteral("ScolariteEleveConsulterMenuItem")); });
    connect(BitBtnJournal, &QPushButton::clicked, this,
            [this] { RunMenuCommand(QStringLiteral("AdministrationJournalMenuItem")); });
    connect(BitBtn6, &QPushButton::clicked, this, &TAccueil::FichierDeconnexionMenuItemClick);
    connect(BitBtn9, &QPushButton::clicked, this, &TAccueil::FichierQuitterMenuItemClick);
}

void TAccueil::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QHash<QString, QMenu*> menus;
    // An entry is a submenu when some other entry names it as parent, and an empty parent puts it
    // on the menu bar. A parent must come before its children in MainMenuTree, because menus.value
    // gives null for a parent not yet built.
    QSet<QString> parents;
    for (const MainMenuEntry& entry : MainMenuTree())
        parents.insert(entry.parent);

    for (const MainMenuEntry& entry : MainMenuTree()) {
        QAction* item = nullptr;
        if (parents.contains(entry.name)) {
            QMenu* menu = entry.parent.isEmpty() ? bar->addMenu(entry.caption)
                                                 : menus.value(entry.parent)->addMenu(entry.caption);
            menu->setObjectName(entry.name);
            menus.insert(entry.name, menu);
            item = menu->menuAction();
        } else if (entry.isSeparator()) {
            item = menus.value(entry.parent)->addSeparator();
        } else {
            item = menus.value(entry.parent)->addAction(entry.caption);
            const QString name = entry.name;
            // The name is captured by value and looked up at click time, so commands registered
            // after buildMenu still apply.
            connect(item, &QAction::triggered, this, [this, name] { RunMenuCommand(name); });
        }
        // Separators and submenus are stored too. For a duplicate name, the last entry's action
        // stays in m_items.
        item->setObjectName(entry.name);
        m_items.insert(entry.name, item);
    }
    // Null when MainMenuTree has no entry of that name.
    MenuVersementNouveau = MenuItem(QStringLiteral("MenuVersementNouveau"));
    ScolariteEleveNouveauMenuItem = MenuItem(QStringLiteral("ScolariteEleveNouveauMenuItem"));
}

void TAccueil::buildStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(30);
    StatusBar1->setFont(fontOf(QStringLiteral("TeX Gyre Pagella"), 16));
    StatusBar1->setStyleSheet(QStringLiteral("QStatusBar { background: white; }"
                                             "QStatusBar::item { border: none; }"));
    // Four panels side by side; the last one takes what the others leave.
    auto* strip = new QWidget(StatusBar1);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const auto paint = [this](QPainter& painter, int panel, const QRect& rect) {
        PaintStatusBar(painter, panel, rect);
    };
    // Panels 0–2 get fixed widths from applyStatusPanelWidths. Panel 3 has stretch 1 and a minimum
    // of 50, so it takes what is left.
    for (int panel = 0; panel < 4; ++panel) {
        // Each panel paints through PaintStatusBar with its own index.
        auto* widget = new TStatusPanel(panel, paint, strip);
        widget->setMinimumHeight(24);
        layout->addWidget(widget, panel == 3 ? 1 : 0);
        m_panels.append(widget);
    }
    StatusBar1->addWidget(strip, 1);
    applyStatusPanelWidths();
}

QAction* TAccueil::MenuItem(const QString& name) const
{
    // Null for a name that is not in the menu.
    return m_items.value(name);
}

void TAccueil::SetMenuCommand(const QString& itemName, std::function<void()> command)
{
    // Replaces any command already stored under the name.
    m_commands.insert(itemName, std::move(command));
}

void TAccueil::RunMenuCommand(const QString& itemName)
{
    const auto command = m_commands.constFind(itemName);
    // Skips both an unknown name and an empty std::function, so either does nothing.
    if (command != m_commands.constEnd() && *command)
        (*command)();
}

ConnectionSettings TAccueil::ServerSettings(const QString& database) const
{
    // Brace order is server, database, user, port, password; it has to match how
    // ConnectionSettings takes its members.
    return {Serveur, database, Utilisateur, Port, MotDePasse};
}

void TAccueil::SetYear(const QString& code, bool active)
{
    Annee = code;
    AnneeActive = active;
    // Example: code 2011/2012 gives bd_2011_2012. The copy matters because replace changes its
    // string in place, and Annee must keep its slash.
    BaseDeDonnees = QStringLiteral("bd_") + QString(code).replace(QLatin1Char('/'), QLatin1Char('_'));
}

void TAccueil::OpenSession(const QString& login, const LoginOutcome& outcome)
{
    Login = login;
    Pass = outcome.passwordDigest;
    Name = outcome.name;
    // Always reset to false by this path, whatever the previous session held.
    IsEnseignant = false;
    Droits = outcome.rights;
    CanEditArchive = outcome.canEditArchive;

    const EstablishmentIdentity identity = LoadEstablishmentIdentity(Annee);
    // A null logo clears the label, so an earlier session's logo does not stay.
    if (identity.logo.isNull())
        ImageLogo->clear();
    else
        ImageLogo->setPixmap(QPixmap::fromImage(identity.logo));
    // Rebuilt from BaseApplicationTitle each time, so the establishment's name is not appended
    // again on a second login.
    SetApplicationTitle(BaseApplicationTitle() + QStringLiteral(" - ") + identity.nomFr);
    Label1->setText(identity.nameLine);
    // adjustSize gives the new text's width, which the scrolling wrap uses.
    Label1->adjustSize();
    Label2->setText(identity.mottoLine);
    Label2->adjustSize();
    setWindowTitle(ApplicationTitle());

    ApplyMenuVisibility({Droits, CanEditArchive, FeesPaidInMultipleBanks(Annee)});
    setSideButton(BitBtnEleve, QStringLiteral("Elèves"), QStringLiteral("images/inscription.bmp"),
                  QStringLiteral("Cliquer ici pour la consultation des inscriptions."));
    setSideButton(BitBtnJournal, QStringLiteral("Journal"), QStringLiteral("images/journal.bmp"),
                  QStringLiteral("Cliquer ici pour la consultation du Journal des Evènements du "
                                 "Système."));
    // Repaints every panel, because panels 0 and 1 draw Label1, Login and Annee, which this call
    // changed.
    for (TStatusPanel* panel : m_panels)
        panel->update();
}

void TAccueil::setSideButton(QPushButton* button, const QString& caption,
                             const QString& pictureFile, const QString& hint)
{
    button->setText(caption);
    // A missing picture file gives no icon rather than an empty one.
    button->setIcon(QFileInfo::exists(pictureFile) ? QIcon(pictureFile) : QIcon());
    button->setToolTip(hint);
}

void TAccueil::ApplyMenuVisibility(const MenuVisibilityContext& context)
{
    const QHash<QString, bool> rules = ComputeMenuVisibility(context);
    for (auto rule = rules.cbegin(); rule != rules.cend(); ++rule)
        m_items.value(rule.key())->setVisible(rule.value());
    // Each side button follows the visibility just given to its menu item.
    BitBtnEleve->setVisible(MenuItem(QStringLiteral("ScolariteEleveConsulterMenuItem"))->isVisible());
    BitBtnJournal->setVisible(MenuItem(QStringLiteral("AdministrationJournalMenuItem"))->isVisible());
}

QString TAccueil::remplace(const QString& ch) const
{
    return RemoveThousandsSeparators(ch);
}

void TAccueil::Quit()
{
    // The stop is journalled before EndProgram.
    JournalWriter::SessionEvent(Login,
                                QStringLiteral("[") + Login + QStringLiteral("] - Calvorine - Arrêt de l'application"),
                                QStringLiteral("Arrêt"), JournalConstants::AdministrationDomain());
    EndProgram();
}

QString TAccueil::AfficheDate() const
{
    return FrenchLongDate(QDate::currentDate());
}

QString TAccueil::StatusPanelText(int panel) const
{
    switch (panel) {
    // Panel 0 repeats the establishment's scrolling name line.
    case 0: return Label1->text();
    case 1: return Login + QStringLiteral(" ---- Année académique ") + Annee;
    case 2: return AfficheDate();
    // Any index above 2 gives the current time to the second; Timer2 repaints it each second.
    default: return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    }
}

void TAccueil::PaintStatusBar(QPainter& painter, int panel, const QRect& rect)
{
    painter.fillRect(rect, Qt::white);
    painter.setPen(QColor(192, 192, 192));
    // Shrunk by one pixel so the 1-pixel border stays inside rect.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    const QString iconFile = QStringLiteral("images/") + panelIcons.value(panel);
    if (QFileInfo::exists(iconFile))
        painter.drawPixmap(rect.left() + 10, rect.top() + 2, QPixmap(iconFile));
    painter.setPen(Qt::black);
    painter.setFont(StatusBar1->font());
    // The text starts 39 pixels in, right of the icon drawn at 10.
    painter.drawText(QRect(rect.left() + 39, rect.top(), rect.width() - 39, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, StatusPanelText(panel));
}

void TAccueil::Timer1Timer()
{
    // 15 pixels left every 100 ms. Once x is no longer above 130 − width, the label is behind the
    // shape and jumps to the area's right edge. Example: width 400, x −255 steps to −270, which is
    // not above −270, so the label jumps.
    Label1->move(NextLeftwardPosition(Label1->x(), Label1->width(), centralWidget()->width()),
                 Label1->y());
    // 15 pixels right each tick. Once x reaches the area width, the label restarts at 130 − width,
    // just hidden behind the shape.
    Label2->move(NextRightwardPosition(Label2->x(), Label2->width(), centralWidget()->width()),
                 Label2->y());
}

void TAccueil::Timer2Timer()
{
    // Only the date and time panels change by the second.
    m_panels[2]->update();
    m_panels[3]->update();
}

void TAccueil::Timer3Timer()
{
    Timer3->stop();
    applyStatusPanelWidths();
}

void TAccueil::applyStatusPanelWidths()
{
    // Uses the window's width rather than the central widget's.
    const QList<int> widths = StatusPanelWidths(width());
    for (int panel = 0; panel < 3; ++panel)
        m_panels[panel]->setFixedWidth(qMax(0, widths[panel]));
    m_panels[3]->setMinimumWidth(widths[3]);
}

void TAccueil::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TAccueil::FormResize()
{
    const QWidget* area = centralWidget();
    const int areaWidth = area->width();
    const int areaHeight = area->height();
    Shape1->setGeometry(0, 0, SideShapeWidth, areaHeight);
    // Centres the splash in the area right of the side shape. Example: area 1076 wide and picture
    // 598 give (1076 − 130 − 598) / 2 + 130 = 304.
    ImageSpashScreen->move((areaWidth - SideShapeWidth - ImageSpashScreen->width()) / 2
                               + SideShapeWidth,
                           (areaHeight - ImageSpashScreen->height()) / 2);
    LabelNomLogiciel->setGeometry(SideShapeWidth, ImageSpashScreen->y() - 90,
                                  areaWidth - SideShapeWidth, 80);
    // Keeps its scrolling x and moves to 8 pixels above the area's bottom.
    Label2->move(Label2->x(), areaHeight - Label2->height() - 8);
    applyStatusPanelWidths();
    // Raised last so the side shape stays above the scrolling labels and the splash.
    Shape1->raise();
}

void TAccueil::FichierDeconnexionMenuItemClick()
{
    if (!MessageDialogs::Confirm(QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter?"), this))
        return;
    JournalWriter::SessionEvent(Login, QStringLiteral("[") + Login + QStringLiteral("] - Calvorine - Déconnexion"),
                                QStringLiteral("Déconnexion"), JournalConstants::AdministrationDomain());
    // The disconnection is journalled first. Without a Password window, nothing more happens and
    // the main window stays shown.
    if (!Password)
        return;
    // With Deconnexion set, closeEvent skips both the confirmation and EndProgram if this window
    // is later closed.
    Password->Deconnexion = true;
    Password->Edit2->clear();
    hide();
    Password->show();
}

void TAccueil::FichierQuitterMenuItemClick()
{
    if (MessageDialogs::Confirm(QStringLiteral("Êtes-vous sûr de vouloir fermer ORVANE Calvorine?"),
                                this))
        Quit();
}

void TAccueil::closeEvent(QCloseEvent* event)
{
    // After a disconnection, a close is accepted without asking and the program goes on. Otherwise
    // the user must confirm and EndProgram runs. The rights are cleared whenever the close is
    // accepted.
    const bool loggedOut = Password && Password->Deconnexion;
    if (!loggedOut
        && !MessageDialogs::Confirm(QStringLiteral("Êtes-vous sûr de vouloir fermer ORVANE Calvorine ?"),
                                    this)) {
        event->ignore();
        return;
    }
    event->accept();
    Droits.clear();
    if (!loggedOut)
        EndProgram();
}

void TAccueil::AideMenuItemClick()
{
    const QFileInfo manual(QStringLiteral("Calvorine manual.pdf"));
    // A relative path, so it is looked up in the current working directory.
    if (!manual.exists()) {
        MessageDialogs::Warning(
            QStringLiteral("Le fichier d'aide  \"Calvorine manual.pdf\" est introuvable."), this);
        return;
    }
    // The shell's own failure message told nothing; the usual cause is a
    // workstation without a PDF reader, and the file can still be copied or
    // opened elsewhere from where it lies.
    if (!OpenDocument(QUrl::fromLocalFile(manual.absoluteFilePath())))
        MessageDialogs::Error(QStringLiteral("Aucun programme de ce poste n'ouvre les fichiers PDF : "
                                             "le manuel ne peut pas être affiché.\r\n"
                                             "Le manuel se trouve dans le fichier :\r\n")
                                  + QDir::toNativeSeparators(manual.absoluteFilePath()),
                              this);
}

void TAccueil::Calculatrice1Click()
{
    // Nothing starts for an empty command. Otherwise the program runs detached, independent of
    // this window.
    const QString calculator = CalculatorCommand();
    if (!calculator.isEmpty())
        QProcess::startDetached(calculator, {});
}

void TAccueil::Configurationdelimpression1Click()
{
    ChoosePrinter(this);
}

void TAccueil::OutilsConvertisseurdimagesMenuItemClick()
{
    // A stack instance, shown modally and destroyed when this handler returns.
    TConvertisseurImageForm converter(this);
    ShowModal(converter);
}

void TAccueil::MenuItemAProposClick()
{
    // The box exists only during ShowModal, so APropos points at it for that time and is set back
    // to null afterwards.
    TAPropos box(this);
    APropos = &box;
    // The picture and version text are set before showing, so FormShow centres the version label
    // on the logo.
    box.SetPicture(ImageLogoModule->pixmap());
    box.LabelVersion->setText(QStringLiteral("2019.0.8"));
    ShowModal(box);
    APropos = nullptr;
}

void TAccueil::AdministrationJournalMenuItemClick()
{
    // The viewer created at start-up is reused, its filters set back for the chosen year.
    if (!Journal)
        return;
    // The viewer's filters are reset to the current year before each showing; with no viewer,
    // nothing happens.
    Journal->ResetForYear(Annee);
    ShowModal(*Journal);
}

#include "moc_AccueilU.cpp"
