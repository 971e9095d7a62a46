#pragma once

#include "data/UserSession.h"
#include "shell/admin/ParameterList.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class ParameterEditorForm;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The parameters of the year, filtered by type and description; "&Modifier"
// opens the editor of the selected parameter's type.
class TFormListeParametres : public QDialog {
    Q_OBJECT
public:
    explicit TFormListeParametres(const UserSession& session, QWidget* parent = nullptr);

    QComboBox* ComboBoxTypeParametre;
    QLineEdit* Edit1;          // description filter
    QTableWidget* DBGrid1;     // description, display_val
    QPushButton* BitBtn1;      // "&Modifier"
    QPushButton* BitBtn2;      // "&Fermer"

    QString prefix;            // key prefix of the module's parameters

    void rafraichgrid();
    void BitBtn1Click();
    void ComboBoxTypeParametreChange();
    void Edit1Change();
    void DBGrid1TitleClick();

private:
    // The editor of a parameter's type; none (after its warning) when it cannot be edited.
    std::unique_ptr<ParameterEditorForm> editorFor(const ParameterRow& row);

    QList<ParameterRow> m_rows;
    const UserSession m_session;
};
