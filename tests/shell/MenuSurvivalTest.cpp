#include "forms/ApplicationTitle.h"
#include "shell/AccueilU.h"
#include "shell/FrenchInterface.h"
#include "shell/ShellFixture.h"
#include "shell/UserLikeCloser.h"
#include "shell/Upassword.h"
#include "shell/admin/JournalU.h"
#include "data/KVDataModuleU.h"
#include "support/ChildTestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QComboBox>
#include <QTimer>
#include <QUrl>

#include <iostream>
#include <memory>
#include <tuple>
#include <vector>

// Every command of the main window's menu, run through the program's own
// modal loops (no form handler stands in for them), its windows closed as a
// user closes them: once by Escape, once by their close button. A form that
// is deleted twice on closing takes the whole program down, so each command
// runs in a process of its own, and a crash names its command.

namespace {

const char* const itemVariable = "ORVANE_SURVIVAL_ITEM";
const char* const configVariable = "ORVANE_SURVIVAL_CONFIG";
const QString user = QStringLiteral("admin");
const QString secret = QStringLiteral("tout");

// The commands that end the session or the program when their question is
// answered Yes: the user declines, to stay in the program.
bool endsTheSession(const QString& item)
{
    return item == QLatin1String("FichierDeconnexionMenuItem") || item == QLatin1String("FichierQuitterMenuItem");
}

// The windows that open others from their buttons (or a click on their
// list's first row): those are opened and closed too before their opener.
const QMap<QString, QStringList> nestedWindows = {
    {QStringLiteral("TConsultElv"), {"BitBtnDetail", "BitBtnModifier", "BitBtnNouveau"}},
    {QStringLiteral("TParamCandidatExamenForm"), {"CheckListBoxCandidatExamen", "BitBtnEditeFiche"}},
    {QStringLiteral("TRechercheDesDoublons"), {"ButtonImprimer"}},
    {QStringLiteral("TFormCriteImpressionListeDesELeves"), {"BitBtn1"}},
    {QStringLiteral("TClasseSerie"), {"Button1"}},
    {QStringLiteral("TFormParamImprimeCandidatExamen"), {"CheckBoxElevesSelectionner", "BitBtnImprimer"}},
};

// Stands for the workstation's document viewer: the help document is not
// handed to a real one.
class QuietDocumentViewer : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl&) {}
};

// The program as its main() builds it, logged in by typing on the login form.
struct ProgramInThisProcess {
    explicit ProgramInThisProcess(const QString& configPath)
    {
        UseFrenchInterface(*QCoreApplication::instance());
        SetApplicationTitle(BaseApplicationTitle());
        QApplication::setQuitOnLastWindowClosed(false);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
        Accueil = &accueil;
        Password = &password;
        password.ConfigPath = configPath;
        password.show();
        Journal = &journal;
        KVDataModule = &dataModule;
        password.Timer1->stop();
        password.Timer1Timer();
        password.ComboBoxUtilisateurs->setEditText(user);
        password.Edit2->setText(secret);
        password.BitBtn1->click();
    }

    ~ProgramInThisProcess()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        KVDataModule = nullptr;
        Journal = nullptr;
        Password = nullptr;
        Accueil = nullptr;
    }

    QuietDocumentViewer viewer;
    TAccueil accueil;
    TPassword password;
    TJournal journal{&accueil};
    TKVDataModule dataModule;
};

void say(const QString& line)
{
    std::cout << "survival: " << line.toStdString() << std::endl;
}

// The child's part: one command, run twice, its windows closed each way.
TEST(MenuCommandSurvival, OneCommandInThisProcess)
{
    const QString item = qEnvironmentVariable(itemVariable);
    if (item.isEmpty())
        GTEST_SKIP() << "runs inside the menu survival test's own processes";
    ProgramInThisProcess program(qEnvironmentVariable(configVariable));
    ASSERT_TRUE(program.accueil.isVisible()) << "the login did not open the main window";
    QAction* command = program.accueil.menuBar()->findChild<QAction*>(item);
    if (!command)
        command = program.accueil.findChild<QAction*>(item);
    ASSERT_NE(command, nullptr) << item.toStdString();
    for (const auto way : {UserLikeCloser::Way::Escape, UserLikeCloser::Way::CloseButton}) {
        const QString wayName = way == UserLikeCloser::Way::Escape ? QStringLiteral("Escape")
                                                                   : QStringLiteral("close button");
        say(QStringLiteral("begin ") + wayName);
        UserLikeCloser closer(way, endsTheSession(item), nestedWindows);
        command->trigger();
        EXPECT_TRUE(closer.finish()) << wayName.toStdString() << ": left open "
                                     << closer.stuck().join(", ").toStdString();
        EXPECT_TRUE(program.accueil.isVisible());
        say(QStringLiteral("end %1 shown=%2 closed=%3 button=%4 windows=%5")
                .arg(wayName)
                .arg(closer.shown())
                .arg(closer.closed())
                .arg(closer.closedByButton())
                .arg(closer.seen().join(QStringLiteral(" | "))));
    }
}

// What one command's process did.
struct CommandRun {
    QString item;
    QString path;  // as the menu shows it
    std::unique_ptr<QProcess> process;
    QString output;
    QElapsedTimer clock;  // since its process started
    bool outOfTime = false;
};

class MenuSurvivalTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        UseFrenchInterface(*QCoreApplication::instance());
        addYear(Year, true);
        setEstablishment(QStringLiteral("Collège des Fenêtres"));
        addUserWithEveryRight(user, secret);
        addWhatTheWholeMenuNeeds();
        addSmallYear(user);
        QFile(folder.filePath("Calvorine manual.pdf")).open(QIODevice::WriteOnly);
        startUp();
        login(user, secret);
    }

    // Every command of the menu bar with the path the user reads to it.
    static void collect(const QList<QAction*>& actions, const QString& path, std::vector<CommandRun>& runs)
    {
        for (QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
                continue;
            // "&&" shows a single "&"; a lone one marks the shortcut letter.
            const QString text = action->text()
                                     .replace(QStringLiteral("&&"), QStringLiteral("\1"))
                                     .remove(QLatin1Char('&'))
                                     .replace(QLatin1Char('\1'), QLatin1Char('&'));
            const QString here = (path.isEmpty() ? QString() : path + QStringLiteral(" > ")) + text;
            if (action->menu())
                collect(action->menu()->actions(), here, runs);
            else
                runs.push_back({action->objectName(), here, nullptr, {}, {}, false});
        }
    }

    void start(CommandRun& run)
    {
        QProcessEnvironment environment = ChildTestEnvironment();
        environment.insert(QString::fromLatin1(itemVariable), run.item);
        environment.insert(QString::fromLatin1(configVariable), password->ConfigPath);
        environment.insert(QStringLiteral("ORVANE_CALCULATOR"), QStringLiteral("true"));
        // The photo service's export meets no server at all.
        environment.insert(QStringLiteral("ORVANE_PHOTO_SERVICE_URL"), QStringLiteral("https://127.0.0.1:1/"));
        run.process = std::make_unique<QProcess>();
        run.process->setProcessEnvironment(environment);
        run.process->setWorkingDirectory(folder.path());
        run.process->setProcessChannelMode(QProcess::MergedChannels);
        run.process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--gtest_filter=MenuCommandSurvival.OneCommandInThisProcess")});
        run.clock.start();
    }

    // Runs every command's process, a few at a time. Each has a limit of its
    // own, counted from its own start, so that a command that hangs is named
    // and stopped, while a loaded machine, however slow, only makes the whole
    // run longer (one command takes a second or two on a quiet machine; the
    // whole run, with a limit for all of it, ran out once at a load of 40).
    void runAll(std::vector<CommandRun>& runs)
    {
        constexpr int atOnce = 4;
        constexpr int limitPerCommandMs = 120000;
        std::size_t next = 0;
        QList<CommandRun*> running;
        while (next < runs.size() || !running.isEmpty()) {
            while (running.size() < atOnce && next < runs.size()) {
                start(runs[next]);
                running.append(&runs[next++]);
            }
            for (qsizetype i = running.size() - 1; i >= 0; --i) {
                CommandRun* run = running[i];
                run->process->waitForFinished(5);
                run->output += QString::fromUtf8(run->process->readAll());
                if (run->process->state() != QProcess::NotRunning && run->clock.elapsed() > limitPerCommandMs) {
                    run->outOfTime = true;
                    run->process->kill();
                    run->process->waitForFinished();
                }
                if (run->process->state() == QProcess::NotRunning)
                    running.removeAt(i);
            }
        }
    }
};

QString lastLineStarting(const QString& output, const QString& start)
{
    QString found;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(start))
            found = line;
    return found;
}

TEST_F(MenuSurvivalTest, EveryCommandSurvivesItsWindowsClosedByEscapeAndByTheirCloseButton)
{
    ASSERT_TRUE(accueil->isVisible()) << lastMessage().toStdString();
    std::vector<CommandRun> runs;
    collect(accueil->menuBar()->actions(), QString(), runs);
    ASSERT_GT(runs.size(), 50);
    runAll(runs);

    int shown = 0;
    int closed = 0;
    int byButton = 0;
    QStringList crashed;
    for (const CommandRun& run : runs) {
        const QProcess& process = *run.process;
        const bool ended = process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
        if (!ended || process.exitCode() != 0) {
            crashed.append(run.path);
            ADD_FAILURE() << run.path.toStdString() << " (" << run.item.toStdString() << ") "
                          << (run.outOfTime                                 ? "ran out of its time"
                              : process.exitStatus() == QProcess::CrashExit ? "crashed"
                                                                             : "failed")
                          << " while its windows were closed by "
                          << lastLineStarting(run.output, QStringLiteral("survival: begin ")).mid(16).toStdString()
                          << ":\n"
                          << run.output.right(3000).toStdString();
            continue;
        }
        for (const QString& line : run.output.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("survival: end ")))
                continue;
            const auto field = [&line](const char* name) {
                const QString key = QString::fromLatin1(name) + QLatin1Char('=');
                const qsizetype at = line.indexOf(key) + key.size();
                return line.mid(at, line.indexOf(QLatin1Char(' '), at) - at).toInt();
            };
            shown += field("shown");
            closed += field("closed");
            byButton += field("button");
        }
    }
    std::cout << "Menu survival: " << runs.size() << " commands run, each closed by Escape and by its close button; "
              << shown << " windows shown, " << closed << " closed (" << byButton << " by their close button)";
    if (!crashed.isEmpty())
        std::cout << "; the program died in: " << crashed.join(QStringLiteral("; ")).toStdString();
    std::cout << std::endl;
    EXPECT_EQ(crashed, QStringList());
    EXPECT_EQ(shown, closed);
    EXPECT_TRUE(accueil->isVisible());
}

} // namespace

#include "MenuSurvivalTest.moc"
