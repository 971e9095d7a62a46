/*
 * Runs a caller's save under a matricule and, when a person took that matricule meanwhile, draws
 * another and runs the whole save again.
 */
#include "data/entities/FreeMatriculeSave.h"

#include "data/EntitySupport.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"

namespace {

constexpr int Attempts = 3;

// Whether a person now holds the matricule: the refusal came from him, not
// from some other key.
bool takenMeanwhile(const AppError& error, const QString& matricule)
{
    // A duplicate entry on some other key, with the matricule still free, does not count as taken.
    return error.serverCode() == ServerErrorText::DuplicateEntry
           && !Entity::Query(QStringLiteral("SELECT mat FROM personne WHERE mat = ?"), {matricule}).isEmpty();
}

} // namespace

QString SaveUnderFreeMatricule(const QString& drawn, const std::function<QString()>& drawAnother,
                               const std::function<void(const QString& matricule)>& save)
{
    QString matricule = drawn;
    for (int attempt = 1;; ++attempt) {
        try {
            save(matricule);
            return matricule;
        } catch (const AppError& error) {
            // The third failure, or any failure not caused by the matricule, is rethrown
            // unchanged.
            if (attempt == Attempts || !takenMeanwhile(error, matricule))
                throw;
        }
        matricule = drawAnother();
    }
}
