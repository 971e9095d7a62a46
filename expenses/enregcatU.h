#pragma once

#include "data/UserSession.h"
#include "forms/TypedWorkSave.h"

#include <QDialog>
#include <QString>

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
    // The new category's id; 0 when it is not stored.
    int save(const QString& lib);
    // Hands the category stored under `id` to the charge form's list and closes.
    void showSaved(int id);
    void addToList(int id, const QString& lib);

    UserSession m_session;
    QComboBox* m_categories;
    QString m_tried;       // the label of the last try, which a redo may find stored
    TypedWorkSave m_save;  // the category typed, until it is stored
};
