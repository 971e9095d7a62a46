/*
 * A QListWidget of checkable items whose rows run parallel to m_students, so the item at row i
 * stands for m_students[i]. Add, TakeChecked and Clear change both lists together. Bulk tick
 * changes run under a QSignalBlocker and then call UpdateSelection once. Single ticks reach
 * UpdateSelection through itemChanged. Either way the bound select-all box and selection label
 * follow the count.
 */
#include "students/record/StudentCheckList.h"

#include "data/entities/UniteCEleve.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QSignalBlocker>

StudentCheckList::StudentCheckList(QWidget* parent)
    : QListWidget(parent)
{
    setFont(ListFont());
    // Recounts the ticks on every item change. Bulk changes block this signal and update once
    // instead.
    connect(this, &QListWidget::itemChanged, this, [this] { UpdateSelection(); });
}

QFont StudentCheckList::ListFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    return font;
}

QString StudentCheckList::ItemText(const TCEleve& eleve)
{
    return ItemText(eleve.GetMatricule(), eleve.GetNom(), eleve.GetPrenom());
}

QString StudentCheckList::ItemText(const QString& matricule, const QString& nom, const QString& prenom)
{
    // Pads without truncating: the matricule to 7 characters and the full name to 60, so that the
    // names line up in the monospace font. Example: "A12" becomes "A12" plus 4 spaces, then " - ".
    return matricule.leftJustified(7) + QStringLiteral(" - ") + (nom + QLatin1Char(' ') + prenom).leftJustified(60);
}

void StudentCheckList::Bind(QCheckBox* selectAll, QLabel* selection)
{
    m_selectAll = selectAll;
    m_selection = selection;
    if (m_selectAll)
        connect(m_selectAll, &QCheckBox::clicked, this, [this] { SelectAllClicked(); });
}

void StudentCheckList::Clear()
{
    // Blocked so that clearing fires no item changes. The box is unticked directly.
    const QSignalBlocker blocker(this);
    clear();
    m_students.clear();
    if (m_selectAll)
        m_selectAll->setCheckState(Qt::Unchecked);
}

void StudentCheckList::Add(std::shared_ptr<TCEleve> eleve)
{
    const QSignalBlocker blocker(this);
    // The item and the student are appended together so that their row indices stay equal.
    auto* item = new QListWidgetItem(ItemText(*eleve), this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    m_students.append(std::move(eleve));
}

bool StudentCheckList::Contains(const QString& matricule) const
{
    for (const auto& eleve : m_students)
        if (eleve->GetMatricule() == matricule)
            return true;
    return false;
}

int StudentCheckList::CheckedCount() const
{
    int checked = 0;
    for (int row = 0; row < count(); ++row)
        checked += item(row)->checkState() == Qt::Checked ? 1 : 0;
    return checked;
}

QList<std::shared_ptr<TCEleve>> StudentCheckList::Checked() const
{
    QList<std::shared_ptr<TCEleve>> checked;
    for (int row = 0; row < count(); ++row)
        if (item(row)->checkState() == Qt::Checked)
            checked.append(m_students[row]);
    return checked;
}

QList<std::shared_ptr<TCEleve>> StudentCheckList::TakeChecked()
{
    QList<std::shared_ptr<TCEleve>> taken;
    {
        const QSignalBlocker blocker(this);
        // Walks from the last row so that removing a row does not shift rows still to visit.
        // prepend keeps the result in list order.
        for (int row = count() - 1; row >= 0; --row) {
            if (item(row)->checkState() != Qt::Checked)
                continue;
            taken.prepend(m_students.takeAt(row));
            // takeItem only detaches the item; the delete frees it.
            delete takeItem(row);
        }
    }
    UpdateSelection();
    return taken;
}

void StudentCheckList::SetChecked(int row, bool checked)
{
    item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void StudentCheckList::CheckOnly(const QList<int>& rows)
{
    {
        const QSignalBlocker blocker(this);
        for (int row = 0; row < count(); ++row)
            item(row)->setCheckState(rows.contains(row) ? Qt::Checked : Qt::Unchecked);
    }
    UpdateSelection();
}

void StudentCheckList::SelectAllClicked()
{
    // A partial state has nothing to apply to the items, so it is ignored.
    if (!m_selectAll || m_selectAll->checkState() == Qt::PartiallyChecked)
        return;
    const bool all = m_selectAll->checkState() == Qt::Checked;
    {
        const QSignalBlocker blocker(this);
        for (int row = 0; row < count(); ++row)
            item(row)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    }
    // The item signals were blocked and never reached UpdateSelection, so the label is set here.
    if (m_selection)
        m_selection->setText(QStringLiteral("Sélection : ") + QString::number(all ? count() : 0));
}

void StudentCheckList::UpdateSelection()
{
    const int checked = CheckedCount();
    if (m_selectAll) {
        // Blocked so that the box emits no state signals while it follows the count. Example: 3
        // items with 2 ticked give PartiallyChecked. An empty list gives Unchecked, because the
        // zero test comes first.
        const QSignalBlocker blocker(m_selectAll);
        m_selectAll->setCheckState(checked == 0 ? Qt::Unchecked
                                   : checked == count() ? Qt::Checked
                                                        : Qt::PartiallyChecked);
    }
    if (m_selection)
        m_selection->setText(QStringLiteral("Sélection : ") + QString::number(checked));
}

#include "moc_StudentCheckList.cpp"
