#pragma once

#include "data/RecordAsRead.h"
#include "data/UnitParametres.h"
#include "data/UserSession.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// What the four parameter editors share: the key and the description shown
// above the value, "&Enregistrer" and "&Fermer", the parameter being edited,
// and the save of its value.
class ParameterEditorForm : public QDialog {
    Q_OBJECT
public:
    ParameterEditorForm(QWidget* parent, const TParametre& parametre, const UserSession& session);

    QLabel* LabelNom;
    QLabel* LabelDescription;
    QPushButton* BitBtn1;   // "&Enregistrer"
    QPushButton* BitBtn2;   // "&Fermer"

    TParametre Parametre;
    // The parameter as read when the editor opened: its save writes nothing
    // over another workstation's change since.
    std::optional<RecordAsRead> Lu;

    virtual void BitBtn1Click() = 0;

    // Parameters are the establishment's settings: they change under the
    // right of its global parameters, in a year that may be modified.
    static inline const QString RightKey = QStringLiteral("PARAM_GLOBAUX");
    static bool MayChange(const UserSession& session);
    static inline const QString NotAllowedMessage =
        QStringLiteral("Vous n'êtes pas autorisé à modifier les paramètres de cette année scolaire.");

protected:
    // Where an editor puts its value control.
    QVBoxLayout* ValueArea() const { return m_valueArea; }
    // Writes Parametre (and what alongside runs with it) in one transaction;
    // success sound and close, or failure sound and the error, the editor open.
    // When another workstation changed the parameter since it was read, the
    // user is told and the value he chose stays shown, to be saved again.
    void Save(const std::function<void()>& alongside = {});
    QString Annee() const;
    QString Login() const;

private:
    // "&Enregistrer": refused at once without the right, whatever the editor,
    // and for a parameter that repeats the establishment's identity.
    void saveClicked();

    QVBoxLayout* m_valueArea;
    const UserSession m_session;
};
