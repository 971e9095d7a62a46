#pragma once

#include "data/ConnectionSettings.h"
#include "data/MarkedSave.h"
#include "data/PendingSaveMark.h"
#include "data/UserSession.h"
#include "platform/sql/SqlResult.h"
#include "students/movements/AjoutAncienEleve.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class TResultGrid;

// Brings students of a former school year into the working year: lists the
// former students not enrolled now (filtered by section, level, class, name
// or matricule, average and decision) and enrols the selected ones in a class.
class TFormAjouterAncienEleve : public QDialog {
    Q_OBJECT
public:
    TFormAjouterAncienEleve(const UserSession& session, const ConnectionSettings& serveur,
                            QWidget* parent = nullptr);
    ~TFormAjouterAncienEleve() override;

    // The opener's preparation: the former years (latest first, the first
    // chosen), the working year's sections, the filters' defaults. False,
    // after its warning, when there is no former year.
    bool Prepare();

    QString Anciene_BD;
    QString Trisens = QStringLiteral("asc");
    QString Trich = QStringLiteral("nom");

    QComboBox* ComboBoxAncienneAnneeScoalire;
    QComboBox* ComboBoxAncienneSection;
    QComboBox* ComboBoxAncienNiveau;
    QComboBox* ComboBoxAncienneClasse;
    QComboBox* ComboBoxCritereDeRecherche;
    QLineEdit* EditNomOuMatricule;
    QComboBox* ComboBoxOperateurMoyenne;
    QDoubleSpinBox* JvValidateEditMoyenne;
    QComboBox* ComboBoxDecision;
    TResultGrid* DBGrid1;
    // The selected student's name and first name, as the former year stored
    // them: the school corrects here a name the names rule refuses before
    // enrolling him (one student selected at a time).
    QLineEdit* EditNom;
    QLineEdit* EditPrenom;
    QComboBox* ComboBoxNouvelleSection;
    QComboBox* ComboBoxNouveauNiveau;
    QComboBox* ComboBoxNouvelleClasse;
    QCheckBox* CheckBoxEnregle;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void ComboBoxAncienneAnneeScoalireChange();
    void ComboBoxAncienneSectionChange();
    void ComboBoxAncienNiveauChange();
    void ComboBoxNouvelleSectionChange();
    void ComboBoxNouveauNiveauChange();
    void RefreshGrid();
    void BitBtn1Click();

private:
    QString formerYear() const;
    void clearFormerLists();
    // The name fields follow the selection: the one student's name, or
    // empty and closed for none or several.
    void showSelectedName();
    // The target follows the student chosen last (the current row when it
    // is selected, else the first selected): the section and level his
    // decision gives him, and that level's first class.
    void proposeTarget();
    // The selected students, the one alone under the name the fields hold.
    QList<AjoutAncienEleve::Ancien> selectedStudents() const;
    // What the school typed over the selected student's stored name (empty
    // when nothing): its unsaved work.
    QStringList nameCorrection() const;
    // The enrolment the server holds: told when its reply was lost or it was
    // a second try, and the list shown without its students.
    void told(const MarkedSaveOutcome& outcome, const QString& codeClasse);

    UserSession m_session;
    ConnectionSettings m_serveur;
    QString m_connexion;  // the read-only connection to the former year
    bool m_connected = false;
    bool m_preparing = false;
    PendingSaveMark m_mark;  // the enrolment asked, until it is stored
    std::optional<AjoutAncienEleve::Ancien> m_shown;  // the student whose name the fields show
    QString m_proposedFor;  // the student whose target the lists last proposed
};
