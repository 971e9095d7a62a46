/*
 * Lists the year's student groups, narrowed by a name search, and opens the group payment form for
 * a double-clicked group. PreparePourVersement must run before the dialog is shown: it sets Appel
 * to 0, fetches the ids of the groups that still owe for this login, and reads the list.
 * RafraicheGroupeEleve builds its query from the search text and from that id list. After each
 * payment, the id list is fetched again and the list is reread, because a group that has paid may
 * drop out of it.
 */
#include "fees/payments/forms/UnitListGroupeEleve.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/entities/UniteCGroupeEleve.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/payments/engine/BalanceQueries.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/forms/UnitVersementParGroupe.h"
#include "fees/payments/engine/VersementParGroupe.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormWidgets.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/SqlRunner.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ResultGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString TFormListGroupeEleve::AucunGroupe =
    QStringLiteral("Aucun groupe d'élèves n'est enregistré.\nCréez d'abord les groupes : "
                   "Scolarité > Gestion des groupes d'élèves.");

TFormListGroupeEleve::TFormListGroupeEleve(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormListGroupeEleve"));
    EditRecherche = NamedEdit(this, QStringLiteral("EditRecherche"));
    UnsavedWorkGuard::NotWork(EditRecherche);  // a search: no work to keep
    SetUpperCaseSearch(EditRecherche);
    DBGrid1 = new TResultGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("nom_groupeeleve"), QStringLiteral("Groupe"), 360}});
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Recherche"), this));
    search->addWidget(EditRecherche);
    LabelAucunGroupe = new QLabel(AucunGroupe, this);
    LabelAucunGroupe->setObjectName(QStringLiteral("LabelAucunGroupe"));
    LabelAucunGroupe->setWordWrap(true);
    LabelAucunGroupe->hide();
    BitBtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtnFermer->setObjectName(QStringLiteral("BitBtnFermer"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1);
    layout->addWidget(LabelAucunGroupe);
    layout->addLayout(RightButtonRow({BitBtnFermer}));
    resize(420, 420);
    UnsavedWorkGuard::CloseOnClick(BitBtnFermer, this);
    // Each keystroke rereads the list from the database.
    ConnectGuarded(EditRecherche, &QLineEdit::textChanged, this, [this] { RafraicheGroupeEleve(); });
    ConnectGuarded(DBGrid1, &TResultGrid::recordDoubleClicked, this, [this] { DBGrid1DblClick(); });
}

void TFormListGroupeEleve::PreparePourVersement()
{
    Appel = 0;
    ListeIdStudentGroups = getListeIrregularStudentGroups(m_session.Login);
    EditRecherche->show();
    EditRecherche->clear();
    RafraicheGroupeEleve();
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - Liste de élèves groupes d'élèves"));
}

void TFormListGroupeEleve::RafraicheGroupeEleve()
{
    // "WHERE 1" lets each later condition begin with AND, whether or not the search or the id
    // filter applies.
    QString sql = QStringLiteral("SELECT G.id_groupeeleve, G.nom_groupeeleve\nFROM  groupeeleve G\nWHERE 1 ");
    QVariantList values;
    const QString recherche = EditRecherche->text().trimmed();
    if (!recherche.isEmpty()) {
        sql += QStringLiteral("\nAND  G.nom_groupeeleve LIKE ?");
        // The typed text goes through EscapeLikePattern, is wrapped in % and is bound as a
        // parameter, so it matches anywhere in the name: "CM" finds "GROUPE CM2".
        values.append(QLatin1Char('%') + EscapeLikePattern(recherche) + QLatin1Char('%'));
    }
    // An empty or blank id list adds no condition, so every group is listed. The condition is
    // built on the same value list, after the search pattern, so placeholders and values stay in
    // step.
    if (Appel == 0 && !ListeIdStudentGroups.trimmed().isEmpty())
        sql += QStringLiteral("\nAND ") + FeeIdCondition(QStringLiteral("G.id_groupeeleve"),
                                                          ParseFeeIdList(ListeIdStudentGroups), values);
    sql += QStringLiteral("\nORDER BY G.nom_groupeeleve asc");
    DBGrid1->load(KVDataModule->Year().run(sql, values));
    // The hint shows only when the grid is empty and the table holds no group at all. An empty
    // result caused by the search or by the owing filter keeps it hidden.
    LabelAucunGroupe->setVisible(
        DBGrid1->isEmpty()
        && KVDataModule->Year().run(QStringLiteral("SELECT COUNT(*) AS n FROM groupeeleve")).value("n").toInt() == 0);
}

void TFormListGroupeEleve::DBGrid1DblClick()
{
    // An empty grid has no current row to read a group id from.
    if (DBGrid1->isEmpty()) {
        MessageDialogs::Warning(QStringLiteral("Aucun élève sélectionné"), this);
        return;
    }
    // Only the payment call (Appel 0) opens a payment. With any other Appel, a double click does
    // nothing.
    if (Appel != 0)
        return;
    payForGroup(DBGrid1->value(QStringLiteral("id_groupeeleve")).toInt());
    // What the group owes has changed: so may the list.
    ListeIdStudentGroups = getListeIrregularStudentGroups(m_session.Login);
    RafraicheGroupeEleve();
}

void TFormListGroupeEleve::payForGroup(int idGroupe)
{
    // Only students with exclu '0' are counted. With none, no payment form opens.
    const SqlResult students = KVDataModule->Year().run(
        QStringLiteral("SELECT COUNT(*) AS n From Eleve E WHERE E.exclu='0' AND E.id_groupeeleve = ?"), {idGroupe});
    if (students.value(QStringLiteral("n")).toInt() == 0) {
        MessageDialogs::Information(QStringLiteral("Aucun élève dans ce groupe"), this);
        return;
    }
    // A group not found for the session's year ends here without a message.
    std::shared_ptr<TCGroupeEleve> groupe = TCGroupeEleve::FindByID(idGroupe, m_session.Annee);
    if (!groupe)
        return;
    // GroupeEleve is set, the banks are loaded and the components are initialised, in that order,
    // before the modal show. The caller rereads the list only after the form closes.
    TFormVersementParGroupe form(m_session, this);
    form.GroupeEleve = groupe;
    form.LoadListeBanque();
    form.initComponents();
    form.setWindowTitle(ApplicationTitle() + QStringLiteral(" -- Effectuer un versement pour un groupe d'elève"));
    ShowModal(form);
}

#include "moc_UnitListGroupeEleve.cpp"
