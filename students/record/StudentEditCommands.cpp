/*
 * Each permission pairs the session's CanEditArchive flag with one named right. EditStudentModally
 * shows any AppError from opening or running the form as an error dialog on owner, instead of
 * passing it on.
 */
#include "students/record/StudentEditCommands.h"

#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "students/record/modifelvU.h"
#include "students/record/StudentFormParts.h"

bool MayModifyStudent(const StudentSession& session)
{
    return session.CanEditArchive && session.HasRight(QStringLiteral("ELEVE_MODIFICATION"));
}

bool MayDeleteStudent(const StudentSession& session)
{
    return session.CanEditArchive && session.HasRight(QStringLiteral("ELEVE_SUPPRESSION"));
}

void EditStudentModally(QWidget* owner, const StudentSession& session, const QString& matricule,
                        const QString& captionSuffix)
{
    try {
        const auto form = TModifElv::Create(owner, session, matricule);
        // An empty suffix keeps the caption the form set itself.
        if (!captionSuffix.isEmpty())
            form->setWindowTitle(StudentFormCaption(captionSuffix));
        ShowModal(*form);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), owner);
    }
}
