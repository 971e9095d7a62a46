#pragma once

#include <QDialog>
#include <QList>

// A list form with an edit panel below its list: in list mode the panel is out
// of view and the list controls work; in edit mode the panel shows and the
// list controls (grid, search, list buttons) are disabled until the panel is
// left. Closing the form closes the data module's shared datasets.
class TListEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TListEditForm(QWidget* parent = nullptr);

    bool InEditMode() const { return m_editMode; }
    // Height of the form's inside, as the layouts give it.
    void SetClientHeight(int height);

protected:
    void SetEditPanel(QWidget* panel) { m_panel = panel; }
    void SetListControls(const QList<QWidget*>& controls) { m_listControls = controls; }

    // Both centre the form on the screen once the height is set.
    void EnterEditMode(int clientHeight);
    void LeaveEditMode(int clientHeight);

    void done(int result) override;

private:
    void setListControlsEnabled(bool enabled);

    QWidget* m_panel = nullptr;
    QList<QWidget*> m_listControls;
    bool m_editMode = false;
};
