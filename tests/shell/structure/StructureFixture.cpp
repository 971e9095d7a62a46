/*
 * Sets up each structure test with an "admin" session that holds the year and the structure
 * rights, copies that session into the home window, and routes every modal form through a queue of
 * test handlers. Each add helper inserts one row through year(), and most of them return the new
 * row's key by reading the table's highest key back. journalRows and count read the database back
 * for assertions. SetUp must run before any helper, and TearDown removes the form and preview
 * handlers before the base fixture ends.
 */
#include "shell/structure/StructureFixture.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/ModalForms.h"
#include "shell/AccueilU.h"

void StructureFixture::SetUp()
{
    ShellFixture::SetUp();
    session.Annee = Year;
    session.Login = QStringLiteral("admin");
    session.CanEditArchive = true;
    session.AnneeActive = true;
    session.Droits = {QStringLiteral("GESTION_NIVEAUX"), QStringLiteral("GESTION_CLASSES"),
                      QStringLiteral("GESTION_SECTIONS")};
    // The saves read the account as stored: it holds every structure right.
    grantRights(session.Login, {QStringLiteral("GESTION_NIVEAUX"), QStringLiteral("GESTION_CLASSES"),
                                QStringLiteral("GESTION_SECTIONS"), QStringLiteral("GESTION_SALLE_DE_CLASSE"),
                                QStringLiteral("PARAM_EXAMENS_SERIES"), QStringLiteral("CREATION_DES_FRAIS_EXIGIBLES")});
    // The home window gets the same year, login, archive flag, active-year flag and rights as
    // session, so forms opened from it and forms given session act as the same user.
    accueil->Annee = session.Annee;
    accueil->Login = session.Login;
    accueil->CanEditArchive = session.CanEditArchive;
    accueil->AnneeActive = session.AnneeActive;
    accueil->Droits = session.Droits;
    // Every modal form is counted as shown, whether or not a handler is queued. Handlers are used
    // first in, first out, one per form. Each form then returns Rejected, whatever its handler did
    // to it.
    SetModalFormHandler([this](QDialog& form) {
        ++m_formsShown;
        if (!m_handlers.isEmpty())
            m_handlers.takeFirst()(form);
        return int(QDialog::Rejected);
    });
}

void StructureFixture::TearDown()
{
    // The handlers are cleared before the base teardown, so no lambda holding this outlives the
    // fixture.
    SetModalFormHandler({});
    SetPreviewHandler({});
    ShellFixture::TearDown();
}

int StructureFixture::addLangue(const QString& code, const QString& libelle)
{
    year("INSERT INTO langue (code, libelle) VALUES (?, ?)", {code, libelle});
    // The new id is read back as the table's highest id. That is the row just inserted only while
    // ids grow and no other connection inserts in between. The same holds for each add helper that
    // returns a key this way.
    return year("SELECT MAX(id) AS id FROM langue").value("id").toInt();
}

int StructureFixture::addSection(const QString& code, const QString& libelle, int idLangue)
{
    year("INSERT INTO section (code, libelle, id_langue) VALUES (?, ?, ?)", {code, libelle, idLangue});
    return year("SELECT MAX(id) AS id FROM section").value("id").toInt();
}

void StructureFixture::addNiveau(const QString& code, const QString& nom, int ordre, int idSection,
                                 const QVariant& examen)
{
    // A default QVariant becomes a null of type int, so examen is stored as NULL when the caller
    // gives none.
    year("INSERT INTO niveau (code, nom, ordre, id_section, examen) VALUES (?, ?, ?, ?, ?)",
         {code, nom, ordre, idSection, examen.isValid() ? examen : QVariant(QMetaType::fromType<int>())});
}

void StructureFixture::addClasse(const QString& code, const QString& lib, const QString& niv, int idLangue,
                                 const QVariant& serie, const QVariant& idSalle)
{
    // A typed null is bound for a missing serie or idSalle, in the same way as addNiveau's examen.
    const QVariant none(QMetaType::fromType<int>());
    year("INSERT INTO classe (code, lib, niv, id_langue, serie, id_salle) VALUES (?, ?, ?, ?, ?, ?)",
         {code, lib, niv, idLangue, serie.isValid() ? serie : none, idSalle.isValid() ? idSalle : none});
}

void StructureFixture::addEleve(const QString& mat, const QString& classe, const QString& sexe, bool enRegle)
{
    // The class code is stored in idclasse, and the flag as the text "1" or "0".
    year("INSERT INTO eleve (mat, sexe, idclasse, en_regle) VALUES (?, ?, ?, ?)",
         {mat, sexe, classe, enRegle ? "1" : "0"});
}

int StructureFixture::addSerie(const QString& nom)
{
    year("INSERT INTO series (nom) VALUES (?)", {nom});
    return year("SELECT MAX(num) AS num FROM series").value("num").toInt();
}

int StructureFixture::addExamen(const QString& nom, const QList<int>& series)
{
    year("INSERT INTO examens (nom) VALUES (?)", {nom});
    // The exam's number is read back first so each series in the list can be linked to it. An
    // empty list leaves the exam with no series.
    const int num = year("SELECT MAX(num) AS num FROM examens").value("num").toInt();
    for (int serie : series)
        year("INSERT INTO examens_series (num_examen, num_serie) VALUES (?, ?)", {num, serie});
    return num;
}

int StructureFixture::addSalle(const QString& nom, int capacite)
{
    year("INSERT INTO salle (nom, capacite) VALUES (?, ?)", {nom, capacite});
    return year("SELECT MAX(id) AS id FROM salle").value("id").toInt();
}

int StructureFixture::addBanque(const QString& nom, const QString& numeroCompte, const QString& etat)
{
    year("INSERT INTO banque (nom, numero_compte, etat) VALUES (?, ?, ?)", {nom, numeroCompte, etat});
    return year("SELECT MAX(id) AS id FROM banque").value("id").toInt();
}

void StructureFixture::addRecu(const QString& numero, int idBanque, const QString& etat)
{
    // Every receipt is made out to student E1, whatever the test loaded.
    year("INSERT INTO recu (numero, mat_eleve, etat, id_banque) VALUES (?, 'E1', ?, ?)", {numero, etat, idBanque});
}

void StructureFixture::onNextForm(std::function<void(QDialog&)> handler)
{
    m_handlers.append(std::move(handler));
}

QStringList StructureFixture::journalRows()
{
    // Rows keep journal()'s order. Each becomes three columns joined with '|', and an empty column
    // gives two adjacent bars.
    const SqlResult rows = journal();
    QStringList texts;
    for (int row = 0; row < rows.size(); ++row)
        texts << rows.text(row, "libelle") + '|' + rows.text(row, "operation") + '|' + rows.text(row, "domaine");
    return texts;
}

int StructureFixture::count(const QString& table)
{
    // The table name is pasted into the SQL text, so callers pass a literal table name.
    return year(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table)).value("n").toInt();
}
