/*
 * Recognises a save the server already holds by its mark. Also gives the message for a save
 * refused because this workstation's own earlier lost save changed the record.
 */
#include "data/MarkedSave.h"

#include "data/SaveMark.h"
#include "data/UnsettledSaves.h"

QString OwnLostSaveChangedTheRecord()
{
    return QStringLiteral("Votre enregistrement précédent, dont la réponse s'était perdue, avait bien été fait : "
                          "la fiche a changé depuis son ouverture, et rien n'a été enregistré cette fois.\r\n"
                          "La fiche montre maintenant ses valeurs enregistrées, vos propres saisies conservées ; "
                          "vérifiez-la puis enregistrez de nouveau si besoin.");
}

std::optional<MarkedSaveOutcome> FindSavedBefore(const QString& mark)
{
    const std::optional<QString> key = SaveMark::Find(mark);
    if (!key)
        return std::nullopt;
    // Found means settled, so the mark is dropped from UnsettledSaves before the key is returned.
    UnsettledSaves::Forget(mark);
    return MarkedSaveOutcome{MarkedSaveOutcome::How::SavedBefore, *key};
}
