#pragma once

#include <QString>

#include <functional>

// A new student's matricule is drawn when his form opens, and another
// workstation may save a student under it before he is saved: the key of
// personne then refuses him. His save is made again whole under the next free
// matricule, drawn then, so that nothing typed is lost; a few times at most,
// should other workstations keep taking the one drawn.
//
// `save` runs the whole save in its own transaction under the matricule given;
// `drawAnother` draws a free one. Returns the matricule the student was saved
// under. Any other failure, or a matricule still taken after the last try,
// goes on to the caller.
QString SaveUnderFreeMatricule(const QString& drawn, const std::function<QString()>& drawAnother,
                               const std::function<void(const QString& matricule)>& save);
