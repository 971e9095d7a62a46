/*
 * Prints the main menu's lists of classes, levels, fees, charges and banks. Each handler asks for
 * confirmation, builds the report layout bound to the data module's shared ClientDataSetDonnees1,
 * fills that dataset with the list's SQL and shows a modal preview. Each Load function replaces
 * whatever the shared dataset held, and the rows are loaded after the layout is built and before
 * the preview.
 */
#include "shell/MainWindowPrintedLists.h"
#include "data/KVDataModuleU.h"
#include "expenses/impr_listchargeU.h"
#include "fees/setup/UniteImprimeListeFrais.h"
#include "forms/ApplicationTitle.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/MessageDialogs.h"
#include "shell/structure/imp_listclasseU.h"
#include "shell/structure/UniteImprimeListeBanque.h"
#include "shell/structure/UniteImprimeListeNiveau.h"

#include <QDate>

#include <functional>

namespace MainWindowPrintedLists {

namespace {

const QString confirmation = QStringLiteral("Confirmez-vous l'opération?");

// Closing first lets open run the new statement on a dataset that may still hold earlier rows.
void load(const QString& sql)
{
    KVDataModule->ClientDataSetDonnees1.close();
    KVDataModule->ClientDataSetDonnees1.open(sql);
}

// Once the user confirms: the list's layout bound to the shared dataset, its
// rows loaded, any finishing touch, and the preview.
template <typename Layout>
void previewAfterConfirmation(const QString& annee, QWidget* parent, void (*loadRows)(),
                              const QString& question = confirmation,
                              const std::function<void(Layout&)>& finish = {})
{
    // A refusal returns before the shared dataset is touched.
    if (!MessageDialogs::Confirm(question, parent))
        return;
    // The layout lives only for this call and is destroyed after the modal preview closes.
    Layout layout(annee, ReportDataSource::FromDataSet(KVDataModule->ClientDataSetDonnees1));
    loadRows();
    // Only the charge list passes a finishing step.
    if (finish)
        finish(layout);
    PreviewModal(layout.QuickRep1, parent);
}

} // namespace

void LoadClassList()
{
    // Classes with students are counted by the first half; the others, with
    // zero counts, by the second. Every listed column is grouped on, so the
    // statement holds under ONLY_FULL_GROUP_BY.
    load(QStringLiteral(
        "(SELECT count(*) AS effectif, C.code, C.lib, N.ordre, N.nom AS niveau,\n"
        "SUM(IF(E.en_regle = '1', 1, 0)) AS en_regle, \n"
        "SUM(if(E.sexe = 'F' and E.en_regle = '1', 1, 0)) AS Fille_en_regle,\n"
        "SUM(if(E.sexe = 'M' and E.en_regle = '1', 1, 0)) AS Garcon_en_regle,\n"
        "SUM(if(E.sexe = 'M', 1, 0)) AS Garcon,\n"
        "SUM(if(E.sexe = 'F', 1, 0)) AS Fille\n"
        "FROM Classe C INNER JOIN eleve E ON E.idclasse = C.code INNER JOIN niveau N ON N.code = C.niv\n"
        "GROUP BY C.code, C.lib, N.ordre, N.nom)\n"
        "UNION\n"
        "(SELECT (0) AS effectif, C.code, C.lib, N.ordre, N.nom AS niveau,\n"
        "(0) AS en_regle, (0) AS Fille_en_regle, (0) AS Garcon_en_regle, \n"
        "(0) AS Garcon, (0) AS Fille\n"
        "FROM Classe C INNER JOIN niveau N ON N.code = C.niv\n"
        "WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.idclasse = C.code))\n"
        "ORDER BY ordre ASC, lib ASC, code ASC"));
}

void LoadLevelList()
{
    // The right joins keep levels with no classes and classes with no students. COUNT(E.mat)
    // counts only rows that carry a student, while COUNT(distinct C.code) counts empty classes
    // too. For example, a level with one class of 3 students and one empty class gives effectif 3
    // and nombre_de_classe 2; the IF sums read the empty class's NULLs as 0.
    load(QStringLiteral("SELECT COUNT(E.mat) AS effectif, N.code, N.nom, N.ordre,\n"
                        "SUM(IF(E.en_regle = '1', 1, 0)) AS en_regle,\n"
                        "SUM(if(E.sexe = 'F' and E.en_regle = '1', 1, 0)) AS fille_en_regle,\n"
                        "SUM(if(E.sexe = 'M' and E.en_regle = '1', 1, 0)) AS garcon_en_regle,\n"
                        "SUM(if(E.sexe = 'M', 1, 0)) AS garcon,\n"
                        "SUM(if(E.sexe = 'F', 1, 0)) AS fille,\n"
                        "COUNT(distinct C.code) AS nombre_de_classe\n"
                        "FROM eleve E\n"
                        "RIGHT JOIN classe C ON E.idclasse = C.code\n"
                        "RIGHT JOIN niveau N ON N.code = C.niv\n"
                        "GROUP BY N.code, N.nom, N.ordre\n"
                        "ORDER BY N.ordre ASC, nom ASC, code ASC\n"));
}

void LoadFeeList()
{
    // The inner join gives one row per instalment, so a fee with no instalment is not listed. Rows
    // are ordered by fee name, then by instalment order.
    load(QStringLiteral(
        "SELECT F.libelle, F.montant, T.montant AS tranche, T.date_limite_payement, T.ordre, T.id_frais\n"
        "FROM frais F INNER JOIN tranche T ON F.id = T.id_frais\n"
        "ORDER BY F.libelle ASC, T.ordre ASC"));
}

void LoadChargeList()
{
    // The comma join with its WHERE clause acts as an inner join, so a charge without a matching
    // category is left out.
    load(QStringLiteral("select C.lib as nom_charge, T.lib as nom_categorie from Charge C, Catcharge T\n"
                        "where C.id_categorie=T.id order by T.lib asc, C.lib asc"));
}

void LoadBankList()
{
    // Only banks in state 'V' are printed, whatever filter the bank form is showing.
    load(QStringLiteral("SELECT B.nom, B.numero_compte, B.etat\n"
                        "FROM banque B  WHERE B.etat = 'V' \n"
                        "ORDER BY B.nom ASC"));
}

QString ChargeListTitle(const QDate& day)
{
    // For example, 4 February 2019 gives "Liste des charges au 04/02/2019".
    return QStringLiteral("Liste des charges au ") + day.toString(QStringLiteral("dd/MM/yyyy"));
}

void Listedesclasses1Click(const QString& annee, QWidget* parent)
{
    previewAfterConfirmation<Timp_listclasse>(annee, parent, &LoadClassList);
}

void Listedesniveaux1Click(const QString& annee, QWidget* parent)
{
    previewAfterConfirmation<TFormImprimeListeNiveau>(annee, parent, &LoadLevelList);
}

void Listedesfrais1Click(const QString& annee, QWidget* parent)
{
    previewAfterConfirmation<TFormImprimeListeFrais>(annee, parent, &LoadFeeList);
}

void Charges1Click(const QString& annee, QWidget* parent)
{
    // The charge list asks its own question. Its title, with today's date, and its preview caption
    // are set after the rows load.
    previewAfterConfirmation<Timpr_listcharge>(
        annee, parent, &LoadChargeList, QStringLiteral("Voulez-vous vraiment effectuer cette opération?"),
        [](Timpr_listcharge& layout) {
            layout.TitreQRLabel->setText(ChargeListTitle(QDate::currentDate()));
            layout.QuickRep1.setCaption(ApplicationTitle() + QStringLiteral(" -- ")
                                        + QStringLiteral("Impression de la liste des charges."));
        });
}

void Listedesbanques1Click(const QString& annee, QWidget* parent)
{
    previewAfterConfirmation<TFormImprimeListeBanque>(annee, parent, &LoadBankList);
}

} // namespace MainWindowPrintedLists
