/*
 * Loads students' bitmap photos from a folder. Fichiers lists the candidate entries, Matricule
 * takes the key from each file name, and Charger reads each file within the size limit and passes
 * its bytes to enregistrer, which saves them through SaveCall behind a student-locked door. Any
 * AppError on a file, including one enregistrer rethrows, goes to echec and the loop goes on. Only
 * a door refusal ends the run early, and Resume turns the Bilan into the closing text.
 */
#include "students/bulk/ChargementPhotos.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "platform/sql/AppError.h"
#include "platform/ui/BitmapFile.h"

#include <QDir>

QFileInfoList ChargementPhotos::Fichiers(const QString& dossier)
{
    // Name filters ignore letter case by default, and folders are listed too so that Charger can
    // skip them itself.
    return QDir(dossier).entryInfoList({QStringLiteral("*.bmp")},
                                       QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden
                                           | QDir::System,
                                       QDir::Name);
}

QString ChargementPhotos::Matricule(const QFileInfo& fichier)
{
    QString matricule;
    // The matricule is the file name up to its first '.', so 12A045.rentree.bmp gives 12A045.
    CopyUntilChar(fichier.fileName(), QLatin1Char('.'), matricule);
    return matricule;
}

ChargementPhotos::Issue ChargementPhotos::enregistrer(const QString& login, const QString& matricule,
                                                      const QByteArray& photo, QString& refus)
{
    // A photo row for a matricule that is no student would later stop his
    // enrolment or a class import on the key.
    const RecordLock eleve = SchoolRecord::Student(matricule);
    // entered separates a failure before the door let the write through from one after it, since
    // only the first kind can be a refusal handled here.
    bool entered = false;
    try {
        SaveCall(Write::StudentPhotosLoading, login).Run([&](GuardedWrite& door) {
            door.NamingLocked(eleve).Enter();
            entered = true;
            // ON DUPLICATE KEY UPDATE replaces an existing photo row, so reloading a folder
            // overwrites earlier photos instead of failing on the key.
            KVDataModule->Year().run(QStringLiteral("INSERT INTO photos (matricule, photo) VALUES (?, ?) "
                                                    "ON DUPLICATE KEY UPDATE photo = VALUES(photo)"),
                                     {matricule, photo});
        });
    } catch (const AppError& error) {
        // A server failure, even on the door's reads, costs only this file.
        if (entered || error.serverCode())
            throw;
        // A student who is gone is recognised by comparing the message text with the lock's
        // goneMessage, and any other refusal before entering stops the run.
        if (error.message() == eleve.goneMessage)
            return Issue::NoStudent;
        refus = error.message();
        return Issue::Refused;
    }
    return Issue::Saved;
}

ChargementPhotos::Bilan ChargementPhotos::Charger(
    const QString& login, const QFileInfoList& fichiers,
    const std::function<void(const QString&, const QString&)>& echec, const std::function<bool(int, int)>& progress)
{
    Bilan bilan;
    const int total = int(fichiers.size());
    for (int done = 0; done < total; ++done) {
        // progress is asked before each file, so returning false leaves the file at index done and
        // all after it unread.
        if (progress && !progress(done, total)) {
            bilan.interrompu = true;
            return bilan;
        }
        const QFileInfo& fichier = fichiers.at(done);
        // Folders and oversized files are skipped before counting, so trouvees counts only the
        // files that are taken.
        if (fichier.isDir() || fichier.size() > TailleMaximale)
            continue;
        ++bilan.trouvees;
        try {
            // Photos are stored as whole bitmaps: anything else is refused
            // here, and a device or a pipe is not even read.
            const BitmapFileContent photo = LoadBitmapFile(fichier.filePath(), TailleMaximale);
            // The limit is checked again while reading because the file can grow after the
            // listing: a 600000-byte file that reaches 700000 bytes is refused here.
            if (photo.problem == BitmapFileProblem::TooLarge)
                throw AppError(QStringLiteral("Le fichier a grandi pendant sa lecture au-delà de la taille permise."));
            if (photo.problem != BitmapFileProblem::None)
                throw AppError(photo.refusal);
            QString refus;
            switch (enregistrer(login, Matricule(fichier), photo.bytes, refus)) {
            case Issue::Saved:
                ++bilan.importees;
                break;
            case Issue::NoStudent:
                bilan.sansEleve.append(fichier.fileName());
                break;
            case Issue::Refused:
                bilan.arret = QStringLiteral("Importation arrêtée au fichier ") + fichier.fileName()
                              + QStringLiteral(" : ") + refus;
                return bilan;
            }
        } catch (const AppError& error) {
            echec(fichier.filePath(), error.message());
        }
    }
    // The last call reports completion, and its answer is ignored since no file is left.
    if (progress)
        progress(total, total);
    return bilan;
}

QString ChargementPhotos::Resume(const Bilan& bilan)
{
    QString text = QStringLiteral("Nombre de photos(BMP) trouvées : ") + QString::number(bilan.trouvees)
                   + QStringLiteral("\r\n");
    // With files found but none saved, the text says none was imported, while with none found it
    // shows the count 0.
    text += bilan.importees > 0 || bilan.trouvees == 0
                ? QStringLiteral("Nombre de photos importés: ") + QString::number(bilan.importees)
                : QStringLiteral("Aucune photo importée.");
    if (!bilan.sansEleve.isEmpty())
        text += QStringLiteral("\r\n\r\nAucun élève n'a le matricule de ces fichiers, ignorés : ")
                + bilan.sansEleve.join(QStringLiteral(", "));
    if (!bilan.arret.isEmpty())
        text += QStringLiteral("\r\n\r\n") + bilan.arret;
    if (bilan.interrompu)
        text += QStringLiteral("\r\n\r\nImportation interrompue : les fichiers suivants n'ont pas été lus.");
    return text;
}
