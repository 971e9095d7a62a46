#include "data/ColumnLengths.h"
#include "fees/setup/FeeSetupModal.h"
#include "forms/FeeNumberEdit.h"
#include "forms/ColumnLimits.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "shell/AccueilU.h"
#include "shell/FrenchInterface.h"
#include "shell/ShellFixture.h"
#include "shell/admin/JournalU.h"
#include "support/UserClosing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <iostream>
#include <memory>

// Every window the menu opens, and every window and edit panel those open
// from their "Nouveau", "Modifier", "Ajouter" and "Editer" buttons, from the
// "+" beside a field and from a double click on their list, is walked as a
// user walks it: a character is typed in each field that takes typed work,
// then Escape, the window's close button and each of its Fermer buttons are
// pressed in turn. Each must ask before it drops the typing, and keep it on
// "Non". Each of those fields must stop a user at its column's length (a
// number at its column's range), or at a limit the form states for a text it
// keeps in no column. A window reached here that takes typed input without
// the guard, or a field without its limit, fails the walk.

namespace {

// Stands for the workstation's document viewer.
class SilentDocumentViewer : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl&) {}
};

QString captionOf(const QAbstractButton* button)
{
    return button->text().remove(QLatin1Char('&')).trimmed();
}

// The window's own buttons a user presses to close it (or its edit panel).
QList<QAbstractButton*> closeButtons(QDialog& form)
{
    QList<QAbstractButton*> found;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (button->window() == &form && button->isVisible() && button->isEnabled()
            && (captionOf(button) == QLatin1String("Fermer") || captionOf(button) == QLatin1String("Quitter")))
            found.append(button);
    return found;
}

// The buttons that open an entry: another window or the form's edit panel.
QList<QAbstractButton*> entryOpeners(QDialog& form)
{
    QList<QAbstractButton*> found;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const QString caption = captionOf(button);
        if (button->window() == &form && button->isVisible() && button->isEnabled()
            && (caption.startsWith(QLatin1String("Nouve")) || caption.startsWith(QLatin1String("Modifier"))
                || caption.startsWith(QLatin1String("Ajouter")) || caption.startsWith(QLatin1String("Editer"))
                // Beside a field: creates what the field chooses from.
                || caption == QLatin1String("+")))
            found.append(button);
    }
    return found;
}

QString textOf(const QWidget* field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(field))
        return text->toPlainText();
    return {};
}

void setTextOf(QWidget* field, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->setPlainText(text);
}

QString fieldName(const QWidget* field)
{
    const QWidget* named = field->objectName().isEmpty() ? field->parentWidget() : field;
    return named ? named->objectName() : QString();
}

class TypedWorkWalkTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        UseFrenchInterface(*QCoreApplication::instance());
        addYear(Year, true);
        setEstablishment(QStringLiteral("Collège de la Saisie"));
        addUserWithEveryRight(QStringLiteral("admin"), QStringLiteral("tout"));
        addWhatTheWholeMenuNeeds();
        addSmallYear(QStringLiteral("admin"));
        // What the expense and parameter windows open their entries on.
        year("INSERT INTO charge (id, lib, id_categorie, reguliere) VALUES (1, 'Craie', 1, 'O')");
        const int depense = year("INSERT INTO depense (numero_depense, date_depense) VALUES ('00001', CURDATE())")
                                .lastInsertId.toInt();
        year("INSERT INTO lignedepense (id_depense, id_charge, mtant) VALUES (?, 1, 5000)", {depense});
        year("INSERT INTO parametres (nom, valeur_text, type_param, description) "
             "VALUES ('CALVORINE_TITRE', 'Reçu', 'CH', 'Titre')");
        year("INSERT INTO motif_reduction (motif, typeReduction, valeurReduction) "
             "VALUES ('Bourse', 'Pourcentage', '0.25')");
        startUp();
        login(QStringLiteral("admin"), QStringLiteral("tout"));
        standInForTheWorkstation();
    }

    void TearDown() override
    {
        SetModalFormHandler({});
        SetFeeSetupModalHandler({});
        SetPreviewHandler({});
        SetPrintHandler({});
        WorkbookFolderDialog::SetChooser({});
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        Journal = nullptr;
        journalViewer.reset();
        qunsetenv("ORVANE_CALCULATOR");
        ShellFixture::TearDown();
    }

    void standInForTheWorkstation()
    {
        qputenv("ORVANE_CALCULATOR", "true");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
        journalViewer = std::make_unique<TJournal>(accueil.get());
        Journal = journalViewer.get();
        SetPreviewHandler([](ReportPrintable&) {});
        SetPrintHandler([](ReportPrintable&) {});
        WorkbookFolderDialog::SetChooser([](const QString&) { return QString(); });
        // Every question is declined as Return declines it: nothing is
        // deleted, printed or left.
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            asked.append(request.text);
            return request.defaultAnswer;
        });
        const auto walk = [this](QDialog& form) {
            inspect(form);
            return int(QDialog::Rejected);
        };
        SetModalFormHandler(walk);
        SetFeeSetupModalHandler(walk);
    }

    // What the user meets in one window, then in what it opens.
    void inspect(QDialog& form)
    {
        const QString className = QString::fromLatin1(form.metaObject()->className());
        // Qt's own dialogs (printer, files) are not ours to guard.
        if (className.startsWith(QLatin1Char('Q')) || depth >= 3)
            return;
        const QString where = className + QStringLiteral(" \"") + form.windowTitle() + QLatin1Char('"');
        if (seen.contains(where) && depth > 0)
            return;
        seen.insert(where);
        windows.append(where);
        ++depth;
        form.show();
        if (QTest::qWaitForWindowExposed(&form)) {
            checkTypedWork(form, where);
            openEntries(form, where);
        }
        --depth;
        form.hide();
    }

    // Each entry opener in turn: a window it opens is inspected through the
    // modal hook; an edit panel it opens is checked here, then left.
    void openEntries(QDialog& form, const QString& where)
    {
        const QList<QAbstractButton*> openers = entryOpeners(form);
        for (QAbstractButton* opener : openers) {
            if (!form.isVisible() || !opener->isVisible() || !opener->isEnabled())
                continue;
            const QString label = where + QStringLiteral(" > ") + captionOf(opener);
            QTest::mouseClick(opener, Qt::LeftButton);
            if (form.isVisible()) {
                checkTypedWork(form, label);
                // What the panel itself opens (a level created beside its list).
                for (QAbstractButton* inner : entryOpeners(form))
                    if (!openers.contains(inner) && form.isVisible() && inner->isVisible() && inner->isEnabled())
                        QTest::mouseClick(inner, Qt::LeftButton);
                for (QAbstractButton* closer : closeButtons(form))
                    if (closer->parentWidget() != &form)
                        QTest::mouseClick(closer, Qt::LeftButton);  // leaves the panel
            }
        }
        if (!form.isVisible())
            form.show();
        for (auto* list : form.findChildren<QTableView*>()) {
            if (!form.isVisible() || list->window() != &form || !list->isVisible() || !list->isEnabled()
                || !list->model() || list->model()->rowCount() == 0)
                continue;
            // The first cell in view: a list may hide its key column.
            int column = 0;
            while (column < list->model()->columnCount() - 1 && list->isColumnHidden(column))
                ++column;
            const QModelIndex first = list->model()->index(0, column);
            list->setCurrentIndex(first);
            const QPoint at = list->visualRect(first).center();
            // A double click is a press, then a second press that doubles it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        }
    }

    void checkTypedWork(QDialog& form, const QString& where)
    {
        checkGridCells(form, where);
        QList<QWidget*> fields;
        for (QWidget* field : UnsavedWorkGuard::TypedFields(&form))
            if (field->isEnabled())
                fields.append(field);
        for (QWidget* field : fields)
            checkLength(field, where);
        if (fields.isEmpty())
            return;
        QStringList before;
        for (QWidget* field : fields)
            before.append(textOf(field));
        for (QWidget* field : fields) {
            const QString was = textOf(field);
            QTest::keyClicks(field, QStringLiteral("7"));
            if (textOf(field) == was)
                QTest::keyClicks(field, QStringLiteral("a"));
        }
        QStringList typed;
        for (QWidget* field : fields)
            typed.append(textOf(field));
        if (typed == before) {
            faults.append(where + QStringLiteral(": nothing could be typed"));
            return;
        }

        std::vector<UserClosing::Way> ways = {{"Escape", UserClosing::PressEscape},
                                              {"close button", UserClosing::PressCloseButton}};
        for (QAbstractButton* closer : closeButtons(form))
            ways.push_back({"Fermer", [closer](QWidget&) { QTest::mouseClick(closer, Qt::LeftButton); }});
        for (const UserClosing::Way& way : ways) {
            asked.clear();
            way.close(form);
            const QString fault = where + QStringLiteral(": ") + QLatin1String(way.name);
            if (!form.isVisible()) {
                faults.append(fault + QStringLiteral(" dropped the typing without a question"));
                form.show();
                break;  // the panel or the window is gone with what was typed
            }
            if (asked != QStringList{UnsavedWorkGuard::Question})
                faults.append(fault + QStringLiteral(" asked ") + asked.join(QStringLiteral(" / ")));
            QStringList kept;
            for (QWidget* field : fields)
                kept.append(textOf(field));
            if (kept != typed)
                faults.append(fault + QStringLiteral(": \"Non\" did not keep the typing"));
        }
        // Back to what the window showed: it closes without a question.
        for (qsizetype i = 0; i < fields.size(); ++i)
            setTextOf(fields[i], before[i]);
    }

    // A field stops the user at its column's length: it is limited, and a
    // field bound to a column is limited to no more than that column holds.
    void checkLength(QWidget* field, const QString& where)
    {
        const QString name = where + QLatin1Char('.') + fieldName(field);
        const QString column = LimitingColumn(field);
        int limit = 0;
        if (const auto* edit = qobject_cast<const QLineEdit*>(field))
            limit = edit->maxLength() < 32767 ? edit->maxLength() : 0;
        else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
            limit = PlainTextLimit(plain);
        if (limit == 0)
            lengthFaults.append(name + QStringLiteral(" has no limit"));
        if (column.isEmpty()) {
            if (!LimitStated(field))
                lengthFaults.append(name + QStringLiteral(" names neither its column nor a stated limit"));
            return;
        }
        if (const auto* number = qobject_cast<const TFeeNumberEdit*>(field)) {
            const qint64 largest = ColumnLengths::LargestScaled(column, number->Decimals());
            if (largest <= 0)
                lengthFaults.append(name + QStringLiteral(" names ") + column + QStringLiteral(", no number column"));
            else if (number->LargestScaled() > largest)
                lengthFaults.append(name + QStringLiteral(" takes more than ") + column + QStringLiteral(" holds"));
            return;
        }
        const int length = ColumnLengths::Of(column);
        if (length <= 0)
            lengthFaults.append(name + QStringLiteral(" names ") + column + QStringLiteral(", no text column"));
        else if (limit > length)
            lengthFaults.append(name + QStringLiteral(" takes %1 characters, ").arg(limit) + column
                                + QStringLiteral(" holds %1").arg(length));
    }

    // Every editable cell of the window's grids: its editor is limited as a
    // field is, and what is typed into it stops at its column.
    void checkGridCells(QDialog& form, const QString& where)
    {
        for (QAbstractItemView* grid : form.findChildren<QAbstractItemView*>()) {
            // A grid's headers are views of its model too, never edited.
            if (grid->window() != &form || !grid->isVisible() || !grid->model() || qobject_cast<QHeaderView*>(grid)
                || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
                continue;
            QAbstractItemModel* model = grid->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex cell = model->index(row, column);
                    if (model->flags(cell).testFlag(Qt::ItemIsEditable))
                        checkCellEditor(grid, cell, where + QStringLiteral(".%1[%2,%3]").arg(fieldName(grid)).arg(row).arg(column));
                }
            }
        }
    }

    void checkCellEditor(QAbstractItemView* grid, const QModelIndex& cell, const QString& where)
    {
        ++cellsChecked;
        grid->openPersistentEditor(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        if (!editor) {
            lengthFaults.append(where + QStringLiteral(" has no line editor"));
            grid->closePersistentEditor(cell);
            return;
        }
        checkLength(editor, where);
        const QString column = LimitingColumn(editor);
        const auto* number = qobject_cast<const TFeeNumberEdit*>(editor);
        editor->clear();
        QTest::keyClicks(editor, QString(40, number ? u'9' : u'a'));
        if (number) {
            qint64 scale = 1;
            for (int i = 0; i < number->Decimals(); ++i)
                scale *= 10;
            const qsizetype wholeDigits = QString::number(ColumnLengths::LargestScaled(column, number->Decimals()) / scale).size();
            const qsizetype typed = editor->text().count(QRegularExpression(QStringLiteral("[0-9]")));
            if (typed > wholeDigits)
                lengthFaults.append(where + QStringLiteral(" takes %1 digits, ").arg(typed) + column
                                    + QStringLiteral(" holds %1").arg(wholeDigits));
        } else if (!column.isEmpty() && editor->text().size() > ColumnLengths::Of(column)) {
            lengthFaults.append(where + QStringLiteral(" takes %1 characters, ").arg(editor->text().size()) + column
                                + QStringLiteral(" holds %1").arg(ColumnLengths::Of(column)));
        }
        grid->closePersistentEditor(cell);
    }

    SilentDocumentViewer viewer;
    std::unique_ptr<TJournal> journalViewer;
    QStringList asked;
    QStringList windows;
    QStringList faults;
    QStringList lengthFaults;
    QSet<QString> seen;
    int depth = 0;
    int cellsChecked = 0;
};

// Every command item under the menu bar, depth first in display order.
void collect(const QList<QAction*>& actions, QList<QAction*>& items)
{
    for (QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
            continue;
        if (action->menu())
            collect(action->menu()->actions(), items);
        else
            items.append(action);
    }
}

TEST_F(TypedWorkWalkTest, EveryWindowAsksBeforeDroppingTypedWorkAndStopsTypingAtItsColumnsLength)
{
    ASSERT_TRUE(accueil->isVisible()) << lastMessage().toStdString();
    QList<QAction*> items;
    collect(accueil->menuBar()->actions(), items);
    ASSERT_GT(items.size(), 50);
    for (QAction* item : items) {
        seen.clear();
        item->trigger();
    }
    std::cout << "Typed work walk: " << windows.size() << " windows and panels walked" << std::endl;
    for (const QString& window : windows)
        std::cout << "  " << window.toStdString() << std::endl;
    EXPECT_EQ(faults, QStringList());
    EXPECT_EQ(lengthFaults, QStringList());
    // The expense grid's amount cell, at least, was met.
    EXPECT_GT(cellsChecked, 0);
    EXPECT_TRUE(accueil->isVisible());
}

} // namespace

#include "TypedWorkWalkTest.moc"
