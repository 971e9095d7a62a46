/*
 * Keeps one replaceable chooser in a function-local static; while it is set, Choose() asks it
 * instead of opening the system's folder dialog.
 */
#include "platform/workbook/WorkbookFolderDialog.h"

#include <QFileDialog>

namespace {

WorkbookFolderDialog::Chooser& chooser()
{
    static WorkbookFolderDialog::Chooser instance;
    return instance;
}

} // namespace

QString WorkbookFolderDialog::Choose(const QString& caption, QWidget* parent)
{
    if (chooser())
        return chooser()(caption);
    return QFileDialog::getExistingDirectory(parent, caption, QString(), QFileDialog::ShowDirsOnly);
}

void WorkbookFolderDialog::SetChooser(Chooser newChooser)
{
    chooser() = std::move(newChooser);
}
