#pragma once

#include "data/UserSession.h"
#include "shell/AccueilU.h"
#include "shell/ShellFixture.h"
#include "shell/Upassword.h"

#include <QDialog>
#include <QString>
#include <QVariant>

#include <functional>

// The school-structure forms on the test databases: a session of user
// "admin" who may change the year, rows of a small school loaded on demand,
// and modal forms handed to the test instead of running their own loop.
class StructureFixture : public ShellFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    int addLangue(const QString& code, const QString& libelle);
    int addSection(const QString& code, const QString& libelle, int idLangue);
    void addNiveau(const QString& code, const QString& nom, int ordre, int idSection,
                   const QVariant& examen = {});
    void addClasse(const QString& code, const QString& lib, const QString& niv, int idLangue,
                   const QVariant& serie = {}, const QVariant& idSalle = {});
    void addEleve(const QString& mat, const QString& classe, const QString& sexe, bool enRegle);
    int addSerie(const QString& nom);
    int addExamen(const QString& nom, const QList<int>& series = {});
    int addSalle(const QString& nom, int capacite);
    int addBanque(const QString& nom, const QString& numeroCompte, const QString& etat = "V");
    void addRecu(const QString& numero, int idBanque, const QString& etat);

    // Each modal form shown next is given to the handler (in order); a form
    // without a handler is left as it was.
    void onNextForm(std::function<void(QDialog&)> handler);
    int formsShown() const { return m_formsShown; }

    // Journal rows as "libelle|operation|domaine", oldest first.
    QStringList journalRows();
    int count(const QString& table);

    UserSession session;

private:
    QList<std::function<void(QDialog&)>> m_handlers;
    int m_formsShown = 0;
};
