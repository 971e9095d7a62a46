#pragma once

#include "data/UserSession.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Adds an expense category from the charge form without leaving it: the new
// category joins the charge form's category list at once.
class Tenregcat : public QDialog {
    Q_OBJECT
public:
    // categories: the charge form's list, which receives the new category.
    Tenregcat(const UserSession& session, QComboBox* categories, QWidget* parent = nullptr);

    QLineEdit* CategorieEdit;
    QPushButton* BitBtn1; // Enregistrer
    QPushButton* BitBtn2; // Annuler

    void BitBtn1Click();

private:
    void addToList(int id, const QString& lib);

    UserSession m_session;
    QComboBox* m_categories;
};
