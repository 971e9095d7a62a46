#pragma once

#include "data/UserSession.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

// The criteria of the summary payment balance: the fees, and suspended and
// excluded students left out or not. Shows a preview.
class TFormBilanVersementResume : public QDialog {
    Q_OBJECT
public:
    TFormBilanVersementResume(const UserSession& session, QWidget* parent = nullptr);

    QListWidget* CheckListBoxFrais;
    QCheckBox* CheckAllCheckBox;
    QCheckBox* CheckBoxIgnorerEleveSuspendus;
    QPushButton* BitBtnImprimer;
    QPushButton* BitBtnFermer;

    // The opener's preparation: the fees (none ticked) and the caption.
    void Prepare();
    void RefreshListBox();
    void BitBtnImprimerClick();

private:
    UserSession m_session;
};
