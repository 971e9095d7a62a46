#pragma once

#include <QList>
#include <QFont>
#include <QListWidget>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class TCEleve;

// A check list of students: one item per student, "%-7s - %-60s" of the
// matricule and the name followed by the first name, each holding its
// student. Kept in step with a "Tout sélectionner" box (none, some or all
// ticked) and a "Sélection : n" label.
class StudentCheckList : public QListWidget {
    Q_OBJECT
public:
    explicit StudentCheckList(QWidget* parent = nullptr);

    static QString ItemText(const TCEleve& eleve);
    static QString ItemText(const QString& matricule, const QString& nom, const QString& prenom);
    // The fixed-width font that keeps the names in one column.
    static QFont ListFont();

    // The box and label this list keeps in step (either may be null).
    void Bind(QCheckBox* selectAll, QLabel* selection);

    void Clear();
    void Add(std::shared_ptr<TCEleve> eleve);
    bool Contains(const QString& matricule) const;
    const QList<std::shared_ptr<TCEleve>>& Students() const { return m_students; }

    int CheckedCount() const;
    QList<std::shared_ptr<TCEleve>> Checked() const;
    // Removes the ticked students and hands them back, in list order.
    QList<std::shared_ptr<TCEleve>> TakeChecked();
    void SetChecked(int row, bool checked);
    // Ticks exactly the rows given.
    void CheckOnly(const QList<int>& rows);

    // The select-all box was clicked: all ticks or unticks every item.
    void SelectAllClicked();
    // Ticks changed: the box and label follow.
    void UpdateSelection();

private:
    QList<std::shared_ptr<TCEleve>> m_students;
    QCheckBox* m_selectAll = nullptr;
    QLabel* m_selection = nullptr;
};
