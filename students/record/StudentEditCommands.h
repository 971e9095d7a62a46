#pragma once

#include "students/record/StudentSession.h"

#include <QString>

class QWidget;

// The commands on one student that several lists offer (the consultation form,
// the duplicate search), with the same rules wherever they are offered.

// A student of the year may be changed or deleted only by a user holding the
// right, and only in a year that may still be modified.
bool MayModifyStudent(const StudentSession& session);
bool MayDeleteStudent(const StudentSession& session);

// Opens the edit form on the student and returns when it closes. The form
// reads the student's stored rows itself (his photo included) and applies the
// finer rights (name, birth date, photo). A student no longer on file gives
// the error message; captionSuffix, when given, replaces the form's own.
void EditStudentModally(QWidget* owner, const StudentSession& session, const QString& matricule,
                        const QString& captionSuffix = {});
