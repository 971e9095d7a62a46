#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class QComboBox;
class QPushButton;
class TFeeSetupGrid;

// The fees of a level: choice of section and level, the level's valid fees,
// and the commands that attach a fee to the level and retire one from it.
class TFormParametrageFraisParNiveau : public QDialog {
    Q_OBJECT
public:
    TFormParametrageFraisParNiveau(const UserSession& session, QWidget* parent = nullptr);

    // The form as the main menu opens it: the sections, the first one's
    // levels and the first level's fees. None, after the warning, when the
    // year has no section.
    static std::unique_ptr<TFormParametrageFraisParNiveau> Prepare(const UserSession& session,
                                                                   QWidget* parent);

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    TFeeSetupGrid* DBGridFrais;
    QPushButton* BitBtnAjouter;
    QPushButton* BitBtnRetirer;
    QPushButton* BitBtnFermer;

    QString Trich;    // sort key of the grid: only "libelle" is honoured
    QString Trisens;  // "asc" or "desc"

    void Rafraichirtab();
    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void BitBtnAjouterClick();
    void BitBtnRetirerClick();

private:
    void showError(const QString& message);

    UserSession m_session;
    // The level's fees as the list shows them, compared by the next attach or withdrawal.
    std::optional<RecordAsRead> m_liensLus;
};
