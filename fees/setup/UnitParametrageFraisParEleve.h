#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class TCFrais;

// The fees of one student among those of his level on which he has paid
// nothing: the level's fees he does not hold (left), the ones he holds
// (right), and the commands that give him a fee and withdraw one.
//
// The opener sets the student's fields and ListeIDFrais (from
// FraisAvecAucunVersement; the form is not shown when it is empty), the
// label of the right list, then calls LoadFraisEleve and LoadFraisNiveau.
class TFormParametrageFraisParEleve : public QDialog {
    Q_OBJECT
public:
    TFormParametrageFraisParEleve(const UserSession& session, QWidget* parent = nullptr);

    QString Matricule;
    QString Nom;
    QString Prenom;
    QString Code_Niveau;
    QString Code_Classe;
    // "(3,5,9)": the fees the form works on, fixed at opening.
    QString ListeIDFrais;

    QLabel* Label1;
    QListWidget* ListBoxFraisNiveau;
    QLabel* LabelFraisEleve;
    QListWidget* ListBoxFraisEleve;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    // The ids of the level's fees that have instalments and on which the
    // student has no valid payment, as "(3,5,9)"; empty when there is none.
    QString FraisAvecAucunVersement(const QString& Matricule, const QString& Code_Niveau);

    void LoadFraisEleve();
    void LoadFraisNiveau();
    std::shared_ptr<TCFrais> getSelectedFraisNiveau() const;
    std::shared_ptr<TCFrais> getSelectedFraisEleve() const;

    void BitBtn1Click();
    void BitBtn2Click();

private:
    void reloadLists();

    UserSession m_session;
    // His fees as the list shows them, compared by the next add or withdrawal.
    std::optional<RecordAsRead> m_fraisLus;
};
