/*
 * Builds a rights dialog with one check box per entry of RightBoxes(), placed on the tabs
 * described by RightsPages(), and keeps the chosen user's granted keys in ListeDroit. Choosing a
 * user reads his stored rights into m_lue and ListeDroit. Each click goes through the rights
 * rules, which may add or drop other keys, and then the boxes and select-all boxes are redrawn
 * from ListeDroit alone. Saving first asks AccountAuthority whether the logged-in user may give
 * that set, then replaces the stored rights against m_lue and reads them again.
 */
#include "shell/admin/AttributionDroitsU.h"
#include "data/CVFonctions.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/ui/EntityCombos.h"
#include "forms/FormWidgets.h"
#include "forms/FormSave.h"
#include "platform/sql/AppError.h"
#include "platform/ui/FormBackground.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/SelectAllCheckBox.h"
#include "shell/admin/AccountRefusal.h"
#include "data/RightsCatalogue.h"
#include "shell/admin/RightsRules.h"
#include "shell/admin/UserRights.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// The marks tab is long enough to need two columns.
int columnsOf(const RightsPage& page)
{
    return page.innerCaption == QLatin1String("Notes") ? 2 : 1;
}

// A text in single quotes with its own quotes doubled, as the question shows a name.
QString quoted(const QString& text)
{
    // The copy is needed because replace works in place; d'Art gives 'd''Art'.
    QString doubled = text;
    return QLatin1Char('\'') + doubled.replace(QLatin1Char('\''), QStringLiteral("''"))
           + QLatin1Char('\'');
}

} // namespace

TAttributionDroitsForm::TAttributionDroitsForm(const QString& byLogin, QWidget* parent)
    : QDialog(parent), m_byLogin(byLogin)
{
    setObjectName(QStringLiteral("AttributionDroitsForm"));
    SetFormBackground(this);
    resize(820, 620);

    ComboBoxUtilisateur = new QComboBox(this);
    ComboBoxUtilisateur->setObjectName(QStringLiteral("ComboBoxUtilisateur"));
    ComboBoxUtilisateur->setMinimumWidth(300);
    PageContro = new QTabWidget(this);
    PageContro->setObjectName(QStringLiteral("PageContro"));
    PageContro->tabBar()->setExpanding(false);
    buildPages();
    bindRightFields();

    ButtonEnregistrerCalvorine = NamedButton(this, QStringLiteral("ButtonEnregistrerCalvorine"),
                                             QStringLiteral("Enregistrer"));
    ButtonEnregistrerCalvorine->setDefault(true);
    Button1 = NamedButton(this, QStringLiteral("Button1"), QStringLiteral("Fermer"));
    ButtonEnregistrer = NamedButton(this, QStringLiteral("ButtonEnregistrer"),
                                    QStringLiteral("Enregistrer"));
    ButtonFermer = NamedButton(this, QStringLiteral("ButtonFermer"), QStringLiteral("Fermer"));
    // The second pair lies under the first one; only one pair is seen.
    ButtonEnregistrer->hide();
    ButtonFermer->hide();

    auto* user = new QHBoxLayout;
    user->addWidget(new QLabel(QStringLiteral("Utilisateur"), this));
    user->addWidget(ComboBoxUtilisateur);
    user->addStretch();
    QHBoxLayout* buttons =
        RightButtonRow({ButtonEnregistrerCalvorine, Button1, ButtonEnregistrer, ButtonFermer});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(user);
    layout->addWidget(PageContro, 1);
    layout->addLayout(buttons);

    // activated is emitted only on the user's own choice, not when code fills or changes the list,
    // so filling the combo loads no rights by itself.
    connect(ComboBoxUtilisateur, &QComboBox::activated, this,
            &TAttributionDroitsForm::ComboBoxUtilisateurChange);
    for (QPushButton* save : {ButtonEnregistrerCalvorine, ButtonEnregistrer})
        connect(save, &QPushButton::clicked, this, &TAttributionDroitsForm::ButtonEnregistrerClick);
    for (QPushButton* close : {Button1, ButtonFermer})
        connect(close, &QPushButton::clicked, this, &TAttributionDroitsForm::ButtonFermerClick);
}

QWidget* TAttributionDroitsForm::pageWidget(int page, QTabWidget*& innerTabs)
{
    // Pages that share a tabName must follow one another and carry an inner caption, because an
    // existing tab is found by object name and innerTabs is reused as the previous call left it.
    const RightsPage& description = RightsPages().at(page);
    QWidget* tab = nullptr;
    for (int index = 0; index < PageContro->count(); ++index) {
        if (PageContro->widget(index)->objectName() == description.tabName)
            tab = PageContro->widget(index);
    }
    if (!tab) {
        tab = new QWidget(PageContro);
        tab->setObjectName(description.tabName);
        PageContro->addTab(tab, description.tabCaption);
        innerTabs = nullptr;
        if (!description.innerCaption.isEmpty()) {
            innerTabs = new QTabWidget(tab);
            (new QVBoxLayout(tab))->addWidget(innerTabs);
        }
    }
    if (description.innerCaption.isEmpty())
        return tab;
    // A page with an inner caption gets its own inner tab under the shared QTabWidget, and the
    // caller's grid goes on that inner widget.
    auto* inner = new QWidget(innerTabs);
    innerTabs->addTab(inner, description.innerCaption);
    return inner;
}

void TAttributionDroitsForm::buildPages()
{
    QTabWidget* innerTabs = nullptr;
    QTabWidget* calvorineTabs = nullptr;
    for (int page = 0; page < RightsPages().size(); ++page) {
        const RightsPage& description = RightsPages().at(page);
        QWidget* widget = pageWidget(page, innerTabs);
        auto* grid = new QGridLayout(widget);
        QList<QCheckBox*> pageBoxes;
        // m_boxes is later indexed with catalogue indexes; these match only while RightBoxes()
        // lists its boxes grouped by ascending page, because this loop appends them page by page.
        for (int index = 0; index < RightBoxes().size(); ++index) {
            const RightBox& right = RightBoxes().at(index);
            if (right.page != page)
                continue;
            auto* box = new QCheckBox(right.caption, widget);
            box->setObjectName(right.objectName);
            box->setProperty("rightKey", right.key);
            // The lambda keeps the catalogue index, so CheckBoxClick finds both the RightBox and,
            // through the same order, its widget.
            connect(box, &QCheckBox::clicked, this, [this, index] { CheckBoxClick(index); });
            m_boxes.append(box);
            pageBoxes.append(box);
        }
        // One column, filled from the top (two for the marks tab).
        const int columns = columnsOf(description);
        // rows is the ceiling of boxes over columns: 7 boxes in 2 columns give 4 rows, and box 5
        // lands at row 1, column 1. An empty page gives 0 rows, and the placing loop, with its
        // division, never runs.
        const int rows = (int(pageBoxes.size()) + columns - 1) / columns;
        for (int placed = 0; placed < pageBoxes.size(); ++placed)
            grid->addWidget(pageBoxes.at(placed), placed % rows, placed / rows);
        // The stretch row under the boxes keeps them at the top; the select-all box goes one row
        // lower, in the last column.
        grid->setRowStretch(rows, 1);
        SelectAllCheckBox* selectAll = nullptr;
        if (!description.selectAllName.isEmpty()) {
            selectAll = new SelectAllCheckBox(widget);
            selectAll->setObjectName(description.selectAllName);
            grid->addWidget(selectAll, rows + 1, columns - 1, Qt::AlignRight | Qt::AlignBottom);
            connect(selectAll, &QCheckBox::clicked, this, [this, page] { SelectAllClick(page); });
        }
        // Null is appended for a page without a select-all box, so m_selectAll stays indexed by
        // page.
        m_selectAll.append(selectAll);
        // innerTabs still points at this tab's inner tabs here, so after the last Calvorine page
        // calvorineTabs holds them; it must not be null when the form selects its last inner tab.
        if (description.tabName == QLatin1String("TabSheetCalvorine"))
            calvorineTabs = innerTabs;
    }
    const auto tab = [this](const char* name) { return PageContro->findChild<QWidget*>(name); };
    TabSheetBases = tab("TabSheetBases");
    TabSheetEleve = tab("TabSheetEleve");
    TabSheetCalvorine = tab("TabSheetCalvorine");
    TabSheetSelvarin = tab("TabSheetSelvarin");
    TabSheetZarvendel = tab("TabSheetZarvendel");
    TabSheetAutres = tab("TabSheetAutres");
    TabSheetAdministrateur = tab("TabSheetAdministrateur");
    // The form opens on the expenses box of "ORVANE Calvorine".
    PageContro->setCurrentWidget(TabSheetCalvorine);
    calvorineTabs->setCurrentIndex(calvorineTabs->count() - 1);
}

QList<QWidget*> TAttributionDroitsForm::TabSheets() const
{
    return {TabSheetBases,    TabSheetEleve,  TabSheetCalvorine,     TabSheetSelvarin,
            TabSheetZarvendel, TabSheetAutres, TabSheetAdministrateur};
}

QList<QCheckBox*> TAttributionDroitsForm::BoxesOf(const QString& key) const
{
    QList<QCheckBox*> boxes;
    for (QCheckBox* box : m_boxes) {
        // A key may have several boxes, so every match is collected; the list is empty for an
        // unknown key.
        if (box->property("rightKey").toString() == key)
            boxes.append(box);
    }
    return boxes;
}

QString TAttributionDroitsForm::currentLogin() const
{
    const auto user = Entity::CurrentObject<TCUtilisateur>(ComboBoxUtilisateur);
    return user ? user->GetLogin() : QString();
}

void TAttributionDroitsForm::showRights()
{
    for (QCheckBox* box : m_boxes) {
        // Signals are blocked while ticking so the redraw cannot feed back into the handlers;
        // every box of a key follows the same membership test.
        const QSignalBlocker blocker(box);
        box->setChecked(ListeDroit.contains(box->property("rightKey").toString()));
    }
}

void TAttributionDroitsForm::showSelectAllStates()
{
    // Per page: how many of its boxes are ticked, out of how many.
    QList<int> ticked(m_selectAll.size(), 0);
    QList<int> total(m_selectAll.size(), 0);
    for (int index = 0; index < RightBoxes().size(); ++index) {
        const int page = RightBoxes().at(index).page;
        ++total[page];
        if (m_boxes.at(index)->isChecked())
            ++ticked[page];
    }
    // Ticked when the whole page is, unticked when none is, half-ticked between.
    for (int page = 0; page < m_selectAll.size(); ++page) {
        if (SelectAllCheckBox* selectAll = m_selectAll.at(page))
            selectAll->setCheckState(ticked[page] == 0              ? Qt::Unchecked
                                     : ticked[page] == total[page] ? Qt::Checked
                                                                   : Qt::PartiallyChecked);
    }
}

void TAttributionDroitsForm::UpdateRights(const QString& Login)
{
    try {
        m_lue = UserRights::Read(Login);
        ListeDroit = UserRights::Load(Login);
    } catch (const AppError& error) {
        // On a failed read both are cleared, so the boxes show nothing and a save, finding no
        // m_lue, only retries this read.
        m_lue.reset();
        ListeDroit.clear();
        MessageDialogs::Error(error.message(), this);
    }
    // Remember takes the rights just read as the baseline of the edited fields, through the
    // getters bound in bindRightFields.
    m_fields.Remember();
    // Initialized is off during the redraw so CheckBoxClick and SelectAllClick ignore anything
    // raised while the boxes are being set.
    SwitchInitializedTo(false);
    showRights();
    showSelectAllStates();
    SwitchInitializedTo(true);
}

void TAttributionDroitsForm::bindRightFields()
{
    for (const RightBox& box : RightBoxes()) {
        const QString key = box.key;
        // The getter and setter work on ListeDroit itself, so a key shown by two boxes has two
        // fields over the same membership.
        m_fields.AddField([this, key] { return ListeDroit.contains(key); },
                          [this, key](const QVariant& held) {
                              // removeAll before the append keeps each key at most once, whichever
                              // way the value goes.
                              ListeDroit.removeAll(key);
                              if (held.toBool())
                                  ListeDroit.append(key);
                          });
    }
}

void TAttributionDroitsForm::SwitchInitializedTo(bool Value)
{
    Initialized = Value;
}

void TAttributionDroitsForm::ComboBoxUtilisateurChange()
{
    UpdateRights(currentLogin());
}

void TAttributionDroitsForm::CheckBoxClick(int boxIndex)
{
    if (!Initialized)
        return;
    // ApplyRightBoxClick returns the whole new set, because ticking or unticking one right may
    // bring in or take away others; the full redraw shows those too.
    ListeDroit = ApplyRightBoxClick(ListeDroit, RightBoxes().at(boxIndex),
                                    m_boxes.at(boxIndex)->isChecked());
    showRights();
    showSelectAllStates();
}

void TAttributionDroitsForm::SelectAllClick(int page)
{
    SelectAllCheckBox* selectAll = m_selectAll.at(page);
    if (!Initialized || !selectAll)
        return;
    // Any state other than fully ticked is taken as clearing the page; the select-all box is then
    // reset from the page's boxes.
    ListeDroit = ApplyRightsPageClick(ListeDroit, page, selectAll->checkState() == Qt::Checked);
    showRights();
    showSelectAllStates();
}

void TAttributionDroitsForm::ButtonEnregistrerClick()
{
    const auto user = Entity::CurrentObject<TCUtilisateur>(ComboBoxUtilisateur);
    if (!user)
        return;
    const QString login = user->GetLogin();
    // An empty set is stored only after confirmation; if the user declines, the stored rights are
    // read again and his ticks are dropped.
    if (ListeDroit.isEmpty()
        && !MessageDialogs::Confirm(QStringLiteral("L'utilisateur ") + quoted(user->GetNom())
                                        + QStringLiteral(" n'aura plus de droits, voulez-vous continuer?"),
                                    this)) {
        UpdateRights(login);
        return;
    }
    // Without the record as read there is nothing to compare with, so the rights are read again
    // instead of saved.
    if (!m_lue) {
        UpdateRights(login);
        return;
    }
    // The actor's rights as stored now decide; a refusal, or rights that cannot be read, leaves
    // ListeDroit and the boxes as ticked.
    if (RefusedByAuthority(m_byLogin, login, ListeDroit, this))
        return;
    const FormSaveFailure told{
        .errorPrefix = QStringLiteral("Opération annulée. Une erreur s'est produite.\r\n"),
        .parent = this,
        .fields = &m_fields,
        .refill = [&] { UpdateRights(login); },
        // The boxes show the rights as kept: stored now, with the user's ticks over them.
        .afterFailure =
            [this] {
                showRights();
                showSelectAllStates();
            },
    };
    // Replace receives the keys as read in m_lue, the new set and the acting login; if it fails,
    // told supplies the reread and the redraw.
    if (!SaveFromForm([&] { UserRights::Replace(*m_lue, ListeDroit, m_byLogin); }, told))
        return;
    PlaySuccessSound();
    UpdateRights(login); // what the next save compares with
}

void TAttributionDroitsForm::ButtonFermerClick()
{
    close();
}

#include "moc_AttributionDroitsU.cpp"
