/*
 * Lists exam series with buttons to create, modify and delete them. Create and modify open
 * TEditSerieEditSerie modally, and the grid is reloaded afterwards. Origine 1 adds a pick mode: a
 * double-click sends the row's name to the waiting exam dialog and closes the form. The writable
 * flag gates only the three write buttons.
 */
#include "shell/structure/UniteSerie.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ResultGrid.h"
#include "shell/structure/UniteEditExamen.h"
#include "shell/structure/UniteEditSerie.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString dialogCaption = QStringLiteral(" -- Enregistrer des séries");

} // namespace

TFormSerie::TFormSerie(int origine, bool writable, const QString& login, QWidget* parent)
    : TGridButtonsForm(QStringLiteral("DBGrid1"), parent), Origine(origine), m_login(login), m_series(login)
{
    setObjectName(QStringLiteral("FormSerie"));
    resize(360, 320);
    DBGrid1 = Grid();
    DBGrid1->setColumns({{QStringLiteral("nom"), QStringLiteral("Nom"), 120}});
    BitBtn1 = AddButton(QStringLiteral("BitBtn1"), QStringLiteral("Créer"), [this] { BitBtn1Click(); });
    BitBtn2 = AddButton(QStringLiteral("BitBtn2"), QStringLiteral("Modifier"), [this] { BitBtn2Click(); });
    BitBtn3 = AddButton(QStringLiteral("BitBtn3"), QStringLiteral("Supprimer"), [this] { BitBtn3Click(); });
    BitBtn4 = AddButton(QStringLiteral("BitBtn4"), QStringLiteral("Fermer"), [this] { close(); });
    // The double-click is wired regardless of writable, so picking also works from a read-only
    // year.
    ConnectGuarded(DBGrid1, &TResultGrid::recordDoubleClicked, this, [this] { DBGrid1DblClick(); });
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3})
        button->setEnabled(writable);
    Rafraichgrid();
}

void TFormSerie::Rafraichgrid()
{
    DBGrid1->load(m_series.List());
}

void TFormSerie::BitBtn1Click()
{
    TEditSerieEditSerie dialog(m_login, this);
    dialog.Edit = false;
    dialog.setWindowTitle(ApplicationTitle() + dialogCaption);
    ShowModal(dialog);
    Rafraichgrid();
}

void TFormSerie::BitBtn2Click()
{
    if (RefuseWhenEmpty(DBGrid1, MessageKind::Plain, this))
        return;
    TEditSerieEditSerie dialog(m_login, this);
    // Charger reads the series by the row's num; when this returns false the dialog is never
    // shown.
    if (!OpenRecordOrTell([&] { dialog.Charger(DBGrid1->value("num").toInt()); }, [this] { Rafraichgrid(); }, this))
        return;
    dialog.setWindowTitle(ApplicationTitle() + dialogCaption);
    ShowModal(dialog);
    Rafraichgrid();
}

void TFormSerie::BitBtn3Click()
{
    // The pre-check is keyed by num, while the delete is built from the whole shown row.
    DeleteNumberedRow([this](int num) { return m_series.CheckDelete(num); },
                      [this](const SqlRow& row) { return m_series.Delete(ManageSerie::Listed(row)); },
                      [this] { Rafraichgrid(); });
}

void TFormSerie::DBGrid1DblClick()
{
    // From the menu (any Origine but 1), or on an empty grid, a double-click does nothing.
    if (Origine != 1 || DBGrid1->isEmpty())
        return;
    // Without a target dialog the form still closes, and nothing is added.
    if (FormEditExamen)
        FormEditExamen->AddSerie(DBGrid1->text("nom"));
    close();
}

#include "moc_UniteSerie.cpp"
