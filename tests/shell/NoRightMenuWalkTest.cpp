#include "fees/setup/FeeSetupModal.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/ModalForms.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "shell/AccueilU.h"
#include "shell/FrenchInterface.h"
#include "shell/ShellFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QUrl>

namespace {

// Stands for the workstation's document viewer: opens nothing.
class NoViewer : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl&) {}
};

// A user holding no right walks every menu item he can reach and, in every
// form it opens (and the forms those open), fills the empty fields, picks the
// first row and entry, and presses every enabled button that does more than
// close, answering Yes to every question: nothing may be written anywhere.
// The twin of the administrator's walk of the whole menu.
class NoRightMenuWalkTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        UseFrenchInterface(*QCoreApplication::instance());
        addYear(Year, true);
        setEstablishment(QStringLiteral("Collège du Menu"));
        addUser(QStringLiteral("caisse"), QStringLiteral("caisse"));
        // A school at work, so that every list has a row to change or delete.
        year("INSERT INTO parametres (nom, valeur_text, type_param, description, display) VALUES "
             "('CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK', '1', 'B', 'Plusieurs banques', '1'), "
             "('CALVORINE_TITRE', 'Reçu', 'CH', 'Titre', '1')");
        year("INSERT INTO parametre_etat (format_bulletin, titre_recu) VALUES (NULL, 'REÇU')");
        addSchoolStructure();
        // A language and a section that nothing uses: each could be deleted.
        year("INSERT INTO langue (id, code, libelle) VALUES (2, 'EN', 'Anglais')");
        year("INSERT INTO section (id, code, libelle, id_langue) VALUES (2, 'TEC', 'Technique', 2)");
        year("INSERT INTO banque (id, nom) VALUES (1, 'Caisse')");
        year("INSERT INTO frais (id, libelle, montant, priorite) VALUES (1, 'Pension', 30000, 1)");
        year("INSERT INTO tranche (id_frais, ordre, montant, date_limite_payement) "
             "VALUES (1, 1, 30000, '2011-10-15')");
        year("INSERT INTO frais_niveau (id_frais, code_niveau, optionnel, etat) VALUES (1, '6E', '0', 'V')");
        year("INSERT INTO motif_reduction (motif, typeReduction, valeurReduction) "
             "VALUES ('Bourse', 'Montant variable', 10000), ('Fratrie', 'Pourcentage', 0.25)");
        startUp();
        login(QStringLiteral("caisse"), QStringLiteral("caisse"));
        previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
        previousCalculator = qgetenv("ORVANE_CALCULATOR");
        qputenv("ORVANE_CALCULATOR", "true");
        // The photo service's export is tried against no server at all.
        previousPhotoService = qgetenv("ORVANE_PHOTO_SERVICE_URL");
        qputenv("ORVANE_PHOTO_SERVICE_URL", "https://127.0.0.1:1/");
    }

    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        restore("ORVANE_CALCULATOR", previousCalculator);
        restore("ORVANE_PHOTO_SERVICE_URL", previousPhotoService);
        QDir::setCurrent(previousFolder);
        ShellFixture::TearDown();
    }

    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    // The checksum of every table of the central database and of the year
    // databases, by qualified name.
    QMap<QString, QString> everyTable()
    {
        QMap<QString, QString> sums;
        const SqlResult tables =
            central("SELECT table_schema, table_name FROM information_schema.tables "
                    "WHERE table_type = 'BASE TABLE' AND (table_schema = 'orvane' OR table_schema LIKE 'bd\\_%') "
                    "ORDER BY 1, 2");
        for (int row = 0; row < tables.size(); ++row) {
            const QString name = QStringLiteral("`%1`.`%2`").arg(tables.text(row, "table_schema"),
                                                                 tables.text(row, "table_name"));
            const SqlResult sum = central(QStringLiteral("CHECKSUM TABLE %1").arg(name));
            sums.insert(name, sum.text("Checksum"));
        }
        return sums;
    }

    // The items the user can reach: each with its menus shown and enabled.
    static void reachable(const QList<QAction*>& actions, QList<QAction*>& items)
    {
        for (QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
                continue;
            if (action->menu())
                reachable(action->menu()->actions(), items);
            else
                items.append(action);
        }
    }

    // What a user could do in a form to reach a write: a row chosen in each
    // list, the first entry of each list not set, a digit added to each field
    // (so that a save shows even where the field held a value).
    static void fillIn(QDialog& form)
    {
        for (QAbstractItemView* view : form.findChildren<QAbstractItemView*>()) {
            if (!view->model() || view->model()->rowCount() == 0)
                continue;
            view->setCurrentIndex(view->model()->index(0, 0));
            if (auto* table = qobject_cast<QTableView*>(view))
                table->selectRow(0);
        }
        for (QComboBox* box : form.findChildren<QComboBox*>())
            if (box->isEnabled() && box->currentIndex() < 0 && box->count() > 0)
                box->setCurrentIndex(0);
        for (QLineEdit* edit : form.findChildren<QLineEdit*>())
            if (edit->isEnabled() && !edit->isReadOnly() && !edit->parent()->inherits("QComboBox"))
                edit->setText(edit->text() + QStringLiteral("1"));
    }

    static bool onlyCloses(const QPushButton* button)
    {
        const QString caption = button->text().remove(QLatin1Char('&'));
        return caption == QLatin1String("Fermer") || caption == QLatin1String("Annuler")
               || caption == QLatin1String("Quitter");
    }

    // The program's own forms, two levels deep; Qt's dialogs (the printer's)
    // are left alone.
    int tryEveryButton(QDialog& form)
    {
        const QString name = QString::fromLatin1(form.metaObject()->className());
        opened.append(name);
        if (depth >= 2 || !name.startsWith(QLatin1Char('T')) || ownPasswordForms.contains(name))
            return QDialog::Rejected;
        ++depth;
        fillIn(form);
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            if (button->isHidden() || !button->isEnabled() || onlyCloses(button))
                continue;
            pressed.append(name + "." + button->objectName());
            button->click();
            fillIn(form);
        }
        --depth;
        return QDialog::Rejected;
    }

    // A dialog that runs its own loop (a file chooser) is closed at once.
    static void closeAnyModalDialog()
    {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    }

    NoViewer viewer;
    QString previousFolder;
    QByteArray previousCalculator;
    QByteArray previousPhotoService;
    int depth = 0;
    QStringList opened;
    QStringList pressed;
    // His own password is his to change.
    const QStringList ownPasswordForms{QStringLiteral("TModifPassUser")};
};

TEST_F(NoRightMenuWalkTest, AUserHoldingNoRightWritesNothingWhateverHeOpensAndPresses)
{
    ASSERT_TRUE(accueil->isVisible()) << lastMessage().toStdString();
    const QMap<QString, QString> before = everyTable();

    QList<QAction*> items;
    reachable(accueil->menuBar()->actions(), items);
    const auto handler = [this](QDialog& form) { return tryEveryButton(form); };
    SetModalFormHandler(handler);
    SetFeeSetupModalHandler(handler);
    SetPreviewHandler([](ReportPrintable&) {});
    WorkbookFolderDialog::SetChooser([](const QString&) { return QString(); });
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, &watchdog, &closeAnyModalDialog);
    watchdog.start(50);
    QStringList walked;
    for (QAction* item : items) {
        const QString name = item->objectName();
        walked.append(name);
        // Staying logged in is his choice to make.
        const bool leaves = name == QLatin1String("FichierDeconnexionMenuItem")
                            || name == QLatin1String("FichierQuitterMenuItem");
        answers = leaves ? QList<MessageAnswer>{MessageAnswer::No} : QList<MessageAnswer>{};
        item->trigger();
    }
    watchdog.stop();
    SetModalFormHandler({});
    SetFeeSetupModalHandler({});
    SetPreviewHandler({});
    WorkbookFolderDialog::SetChooser({});

    // He reached the lists that anyone may read.
    for (const char* form : {"TFormLangue", "TFormSection", "TFormGestionMotifReduction", "TFormParametreEtat",
                             "TFormListeParametres"})
        EXPECT_TRUE(opened.contains(QString::fromLatin1(form))) << form << " " << walked.join(' ').toStdString();
    EXPECT_TRUE(accueil->isVisible());
    EXPECT_EQ(programEnds, 0);

    const QMap<QString, QString> after = everyTable();
    QStringList changed;
    for (auto table = before.cbegin(); table != before.cend(); ++table)
        if (after.value(table.key()) != table.value())
            changed.append(table.key());
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_EQ(changed, QStringList()) << "pressed: " << pressed.join(' ').toStdString()
                                      << "\nsaid: " << messageTexts().join(" / ").toStdString();
}

} // namespace

#include "NoRightMenuWalkTest.moc"
