#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Students' photos loaded in bulk from a folder of bitmaps named by
// matricule (12A045.bmp, or 12A045.rentree.bmp: the name up to the first
// "."). Each photo is saved in its own transaction, through the door of
// writes (the account as stored holding the photo right, the student locked
// and still there): a file that fails costs only itself, and a refused
// account stops the run, as it would refuse every file after it.
class ChargementPhotos {
public:
    // Larger files are passed over without a word.
    static constexpr qint64 TailleMaximale = 616448;

    struct Bilan {
        int trouvees = 0;  // files taken: not folders, not too large
        int importees = 0; // photos saved
        QStringList sansEleve; // files whose matricule is no student of the year
        bool interrompu = false;
        QString arret;  // the account or its right refused meanwhile: why the run stopped
    };

    // The folder's own entries matching "*.bmp" (any case), folders included
    // (they are passed over later); its subfolders are not read.
    static QFileInfoList Fichiers(const QString& dossier);

    // The matricule a file stands for.
    static QString Matricule(const QFileInfo& fichier);

    // Saves each file as its student's photo, replacing the one he had.
    // echec hears of a file that could not be saved (its path and why) and
    // the run goes on; a refusal of login's account or right, as stored,
    // stops it (Bilan::arret); progress sees (files done, total) and stops
    // the run when it returns false, after the file in hand.
    static Bilan Charger(const QString& login, const QFileInfoList& fichiers,
                         const std::function<void(const QString& chemin, const QString& cause)>& echec,
                         const std::function<bool(int, int)>& progress = {});

    // The closing message's text.
    static QString Resume(const Bilan& bilan);

private:
    enum class Issue { Saved, NoStudent, Refused };
    // Saves one photo; Refused, with the door's message in `refus`, when the
    // account or its right is refused.
    static Issue enregistrer(const QString& login, const QString& matricule, const QByteArray& photo,
                             QString& refus);
};
