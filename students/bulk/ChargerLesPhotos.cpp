/*
 * Imports student photos in bulk. The user picks a folder, and ChargementPhotos lists its files
 * and saves each one while a progress dialog runs, reporting each failure as it happens. A summary
 * then shows, its kind set by how many of the files found were imported.
 */
#include "students/bulk/ChargerLesPhotos.h"

#include "platform/ui/MessageDialogs.h"
#include "platform/ui/WorkProgress.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "students/bulk/ChargementPhotos.h"

#include <QDir>

void ChargerLesPhotos(const QString& login, QWidget* parent)
{
    const QString dossier = WorkbookFolderDialog::Choose(QStringLiteral("Iporter à partir du répertoire : "), parent);
    // An empty path is taken as a failed choice, so nothing is read.
    if (dossier.isEmpty()) {
        MessageDialogs::Error(QStringLiteral("Impossible d'ouvrir le repertoire"), parent);
        return;
    }
    const QFileInfoList fichiers = ChargementPhotos::Fichiers(dossier);
    // Returning here keeps the summary from ever seeing zero files found.
    if (fichiers.isEmpty()) {
        MessageDialogs::Warning(QStringLiteral("Aucun fichier trouvé."), parent);
        return;
    }
    ChargementPhotos::Bilan bilan;
    {
        // The inner scope destroys the progress before the summary is shown.
        WorkProgress progress(QStringLiteral("Chargement des photos..."), int(fichiers.size()), parent);
        const auto echec = [parent](const QString& chemin, const QString& cause) {
            MessageDialogs::Error(QStringLiteral("Erreur lors de l'enregistrement de la photo ")
                                      + QDir::toNativeSeparators(chemin) + QStringLiteral("\r\n") + cause,
                                  parent);
        };
        bilan = ChargementPhotos::Charger(login, fichiers, echec, progress.callback());
    }
    // With all found files imported the summary is an information, with some a warning, and with
    // none an error. For example, 12 found and 9 imported gives a warning.
    const MessageKind kind = bilan.trouvees == bilan.importees ? MessageKind::Information
                             : bilan.importees > 0            ? MessageKind::Warning
                                                              : MessageKind::Error;
    MessageDialogs::Show(kind, ChargementPhotos::Resume(bilan), MessageButtons::Ok, parent);
}
